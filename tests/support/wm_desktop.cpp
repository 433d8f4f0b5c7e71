// The desktop's processes are started with fork and exec (not posix_spawn) so
// that each child asks the kernel to end it when the test process goes: a
// test that crashes leaves no X server or window manager behind. The display
// number is the first free one of a range (SUITE_WM_DISPLAYS, "first-last",
// or 300-339): a number that a live server holds is passed over, and a
// server that cannot take its number (another one took it meanwhile) makes
// the next number tried.
#include "tests/support/wm_desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <cstdlib>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/temp_dir.h"
#include "tests/support/window_test_util.h"

// POSIX has programs declare this themselves; Spawn copies the inherited environment from it
// before adding its own entries.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace testsupport {

namespace {

// Null until a test main calls SetTestDesktop, and null again once it clears it.
WmDesktop* g_testDesktop = nullptr;

// Starts `argv` with `env` added to (and replacing in) the environment, in
// `dir` when given, its output into `log` when given. The child ends with
// this process.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& dir = {},
            const fs::path& log = {}) {
    // The child's environment is the inherited one minus every variable that `env` names, followed
    // by `env` itself. For example, "DISPLAY=:300" drops an inherited "DISPLAY=:0".
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool replaced = false;
        // The compared prefix is the name together with its '=', so "HOME=" does not match
        // "HOMEDIR=...". Each entry of `env` is expected to be in NAME=value form.
        for (const std::string& n : env)
            if (v.compare(0, n.find('=') + 1, n, 0, n.find('=') + 1) == 0) replaced = true;
        if (!replaced) environment.push_back(v);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    // The argument and environment pointers have to be built before fork, because the child may
    // only make async-signal-safe calls. The copy gives non-const buffers for the exec.
    std::vector<std::string> argCopy = argv;
    for (std::string& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string where = dir.string(), logPath = log.string();
    const pid_t parent = getpid();
    // The parent gets the child's pid back, or -1 when fork fails. Callers treat any value <= 0 as
    // not started.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe after fork until the exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl ran, the death signal will never come, so the child ends
    // itself instead of outliving the test.
    if (getppid() != parent) _exit(127);
    if (!where.empty() && chdir(where.c_str()) != 0) _exit(127);
    if (!logPath.empty()) {
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
    }
    // execvpe searches PATH using the new environment. Exit status 127 marks a child that never
    // reached its program.
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
}

// Whether the child has ended (reaped then); its status in `status`.
bool Ended(pid_t pid, int* status = nullptr) {
    // WNOHANG makes this a poll: r is 0 while the child still runs.
    int s = 0;
    const pid_t r = waitpid(pid, &s, WNOHANG);
    if (r == pid && status) *status = s;
    // ECHILD means the child has already been reaped or is not ours. Both count as ended, so a
    // second call after reaping still answers true.
    return r == pid || (r < 0 && errno == ECHILD);
}

// Asks politely first, then forces: SIGTERM, polling every 10 ms for up to `waitMs`, then SIGKILL
// and a blocking reap. Setting `pid` to -1 makes any later Stop on the same variable do nothing.
void Stop(pid_t& pid, int waitMs = 5000) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
    while (!Ended(pid) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Ended(pid)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

// The process that holds display `n` by its lock file (0 for none).
pid_t LockHolder(int n) {
    // The lock file holds the server's pid as text. Leading blanks are skipped by >>, and an
    // unreadable file gives 0.
    std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
    long pid = 0;
    if (!(lock >> pid)) return 0;
    return static_cast<pid_t>(pid);
}

// Whether a live server holds display `n` (a lock left by a server that was
// killed names a process that is gone; Xvfb takes such a number over).
bool DisplayInUse(int n) {
    // No lock file means the number is free.
    if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) return false;
    const pid_t pid = LockHolder(n);
    // A lock without a readable pid counts as taken. A pid that kill(…, 0) reaches, or that exists
    // but belongs to another user (EPERM), also counts as taken. Only ESRCH, meaning no such
    // process, frees the number.
    return pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH;
}

// "400-409" gives 400 to 409. A malformed value, a first number <= 0, or "9-5" falls back to
// 300-339.
std::pair<int, int> DisplayRange() {
    if (const char* r = std::getenv("SUITE_WM_DISPLAYS")) {
        int first = 0, last = 0;
        if (std::sscanf(r, "%d-%d", &first, &last) == 2 && first > 0 && last >= first) return {first, last};
    }
    return {300, 339};
}

// `count` is in 32-bit units. Xlib hands format-32 data back as an array of long whatever the
// platform's long size, so it can be read as longs here. Any other format, or a missing property,
// gives an empty vector.
std::vector<long> CardinalsOf(Display* d, Window w, const char* property, long count = 64) {
    std::vector<long> out;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, count, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        out.assign(values, values + items);
    }
    if (data) XFree(data);
    return out;
}

// Reads at most 1024 four-byte units, so up to 4096 bytes. Only data of the requested UTF8_STRING
// type in 8-bit format is taken; otherwise the result is empty.
std::string Utf8Property(Display* d, Window w, const char* property) {
    std::string text;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    return text;
}

std::vector<std::string> AtomNames(Display* d, Window w, const char* property) {
    std::vector<std::string> names;
    // Atoms the server cannot name are skipped, so the result can be shorter than the property.
    for (long a : CardinalsOf(d, w, property)) {
        char* name = XGetAtomName(d, static_cast<Atom>(a));
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

// X errors on a desktop's own connection (a window that went meanwhile) are
// answers, not the end of the test; those of other connections go where they
// went before.
std::vector<Display*> g_ownConnections;
XErrorHandler g_previousHandler = nullptr;
// Returning 0 from an Xlib error handler ignores the error. For a desktop's own connection, the
// failing request then just yields its failure value, such as XGetWindowAttributes returning 0.
int OnXError(Display* d, XErrorEvent* e) {
    for (Display* own : g_ownConnections)
        if (own == d) return 0;
    return g_previousHandler ? g_previousHandler(d, e) : 0;
}

}  // namespace

// Holds the Xlib connection, the panel window (0 when there is none), and the temporary home.
// Owning the home here means it is removed when the desktop goes.
struct WmDesktop::X {
    Display* display = nullptr;
    Window panel = 0;
    std::unique_ptr<TempDir> home;
};

WmDesktop* TestDesktop() { return g_testDesktop; }
void SetTestDesktop(WmDesktop* desktop) { g_testDesktop = desktop; }

// `done` is checked before the deadline, so a condition that already holds returns true without
// sleeping. False comes only after `ms` has passed.
bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

WmDesktop::WmDesktop() : WmDesktop(Options{}) {}

// The .config folder must exist before the manager starts with XDG_CONFIG_HOME pointing at it. The
// && chain runs each step only when the one before it succeeded, so m_error always describes the
// first step that failed.
WmDesktop::WmDesktop(const Options& options) : m_options(options), m_x(std::make_unique<X>()) {
    m_x->home = std::make_unique<TempDir>();
    m_home = m_x->home->path();
    fs::create_directories(m_home / ".config");
    m_ok = StartServer() && StartManager() && StartPanel();
}

// The connection is removed from g_ownConnections before it is closed, so a later connection that
// reuses its address is not mistaken for ours. The manager is stopped before the server it runs
// on.
WmDesktop::~WmDesktop() {
    if (m_x->display) {
        if (m_x->panel) XDestroyWindow(m_x->display, m_x->panel);
        std::erase(g_ownConnections, m_x->display);
        XCloseDisplay(m_x->display);
    }
    Stop(m_manager);
    Stop(m_server);
}

bool WmDesktop::StartServer() {
    // The previous handler is kept only when it is not OnXError, so a second desktop does not
    // chain the handler to itself.
    if (XErrorHandler before = XSetErrorHandler(OnXError); before != OnXError) g_previousHandler = before;
    const auto [first, last] = DisplayRange();
    // With the default options this is "1920x1080x24".
    const std::string screen =
        std::to_string(m_options.width) + "x" + std::to_string(m_options.height) + "x24";
    for (int n = first; n <= last; ++n) {
        if (DisplayInUse(n)) continue;
        const std::string name = ":" + std::to_string(n);
        // -noreset keeps the server from resetting when its last client disconnects. -nolisten tcp
        // keeps it off the network.
        m_server = Spawn({"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {}, {},
                         m_home / "xvfb.log");
        // A failed fork (-1) ends the search, because no other number would help.
        if (m_server <= 0) break;
        Display* d = nullptr;
        WaitFor(
            [&] {
                // A server that has quit, for example because another one took the number, ends
                // the wait early instead of using up the 10 s.
                if (Ended(m_server)) return true;
                d = XOpenDisplay(name.c_str());
                return d != nullptr;
            },
            10000);
        // Ours only when our server holds the number: another test may have
        // started one on it a moment before, and ours then gives up.
        if (d && !Ended(m_server) && LockHolder(n) == m_server) {
            g_ownConnections.push_back(d);
            m_x->display = d;
            m_display = name;
            return true;
        }
        if (d) XCloseDisplay(d);
        Stop(m_server, 500);
    }
    // Reached when every number was in use or every server attempt failed.
    m_error = "no X server could be started on displays :" + std::to_string(first) + " to :" + std::to_string(last);
    return false;
}

bool WmDesktop::StartManager() {
    // The manager gets the desktop's home and config folders, and its output goes to openbox.log
    // there.
    m_manager = Spawn({"openbox", "--sm-disable"},
                      {"DISPLAY=" + m_display, "HOME=" + m_home.string(),
                       "XDG_CONFIG_HOME=" + (m_home / ".config").string()},
                      m_home, m_home / "openbox.log");
    Display* d = m_x->display;
    const Atom wmSelection = XInternAtom(d, "WM_S0", False);
    const bool up = WaitFor(
        [&] {
            if (Ended(m_manager)) return true;
            // Owning the WM_S0 selection only shows that a manager has claimed screen 0. The loop
            // also waits for the EWMH check window to carry a name, so that the manager's
            // properties are in place before tests read them.
            if (XGetSelectionOwner(d, wmSelection) == None) return false;
            const std::vector<long> check = CardinalsOf(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", 1);
            return !check.empty() && !Utf8Property(d, static_cast<Window>(check[0]), "_NET_WM_NAME").empty();
        },
        15000);
    // WaitFor also returns true when the manager has exited, so up alone cannot tell success from
    // a crash.
    if (up && !Ended(m_manager)) return true;
    m_error = "the window manager (openbox) did not take the screen " + m_display;
    return false;
}

bool WmDesktop::StartPanel() {
    // An Options::panel of 0 or less means no panel.
    if (m_options.panel <= 0) return true;
    Display* d = m_x->display;
    const int s = DefaultScreen(d);
    const int w = m_options.width, h = m_options.panel;
    Window panel = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                       0, 0, 0x3A5F8C);
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum sizes, together with a user-given position, pin the panel to 0,0
    // at the full width and `panel` height.
    hints->flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints->x = 0;
    hints->y = 0;
    hints->min_width = hints->max_width = w;
    hints->min_height = hints->max_height = h;
    XSetWMNormalHints(d, panel, hints);
    XFree(hints);
    XStoreName(d, panel, "panel");
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // In EWMH _NET_WM_STRUT_PARTIAL order (left, right, top, bottom, then start/end pairs), this
    // reserves `h` rows at the top over x 0 to w-1. _NET_WM_STRUT takes only the first four
    // values.
    const long strut[12] = {0, 0, h, 0, 0, 0, 0, 0, 0, w - 1, 0, 0};
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    m_x->panel = panel;
    // A window mapped while the manager is still starting may be passed
    // over: it is mapped again until the manager has it.
    const wxRect wanted(0, h, w, m_options.height - h);
    // Up to ten unmap-and-map rounds, each waiting up to 1 s, so the panel gives up after about 10
    // s.
    for (int attempt = 0; attempt < 10; ++attempt) {
        XUnmapWindow(d, panel);
        XMapWindow(d, panel);
        XSync(d, False);
        if (WaitFor([&] { return WorkArea() == wanted; }, 1000)) return true;
    }
    const wxRect a = WorkArea();
    m_error = "the window manager did not leave the panel's strip out of the work area (" + std::to_string(a.x) + "," +
              std::to_string(a.y) + " " + std::to_string(a.width) + "x" + std::to_string(a.height) + ")";
    return false;
}

wxRect WmDesktop::WorkArea() const {
    if (!m_x->display) return {};
    // The first four values describe the first desktop: x, y, width, height. A missing or short
    // property gives an empty rectangle.
    const std::vector<long> a = CardinalsOf(m_x->display, DefaultRootWindow(m_x->display), "_NET_WORKAREA", 4);
    if (a.size() < 4) return {};
    return wxRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]));
}

std::string WmDesktop::ManagerName() const {
    if (!m_x->display) return {};
    const std::vector<long> check =
        CardinalsOf(m_x->display, DefaultRootWindow(m_x->display), "_NET_SUPPORTING_WM_CHECK", 1);
    return check.empty() ? std::string() : Utf8Property(m_x->display, static_cast<Window>(check[0]), "_NET_WM_NAME");
}

std::vector<unsigned long> WmDesktop::ManagedWindows() const {
    std::vector<unsigned long> out;
    if (!m_x->display) return out;
    // Reads at most 1024 windows, in the order the manager lists them.
    for (long w : CardinalsOf(m_x->display, DefaultRootWindow(m_x->display), "_NET_CLIENT_LIST", 1024))
        out.push_back(static_cast<unsigned long>(w));
    return out;
}

unsigned long WmDesktop::ActiveWindow() const {
    if (!m_x->display) return 0;
    const std::vector<long> a = CardinalsOf(m_x->display, DefaultRootWindow(m_x->display), "_NET_ACTIVE_WINDOW", 1);
    // 0 means that no window is active or that the property is missing.
    return a.empty() ? 0 : static_cast<unsigned long>(a[0]);
}

unsigned long WmDesktop::WindowOf(pid_t pid, const std::string& title) const {
    for (unsigned long w : ManagedWindows()) {
        const std::vector<long> p = CardinalsOf(m_x->display, w, "_NET_WM_PID", 1);
        // Windows without _NET_WM_PID are skipped. The first viewable match in _NET_CLIENT_LIST
        // order wins.
        if (p.empty() || static_cast<pid_t>(p[0]) != pid) continue;
        const WindowLook look = Look(w);
        if (look.viewable && (title.empty() || look.title == title)) return w;
    }
    return 0;
}

WindowLook WmDesktop::Look(unsigned long window) const {
    WindowLook look;
    Display* d = m_x->display;
    if (!d || !window) return look;
    XWindowAttributes a{};
    // Returns 0 when the window has gone; OnXError swallows the BadWindow error on this
    // connection.
    if (!XGetWindowAttributes(d, window, &a)) return look;
    look.exists = true;
    look.viewable = a.map_state == IsViewable;
    look.overrideRedirect = a.override_redirect;
    int x = 0, y = 0;
    Window child = 0;
    // Translates the window's own origin into root coordinates, so `client` lies on the screen,
    // inside any frame.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    look.client = wxRect(x, y, a.width, a.height);
    const std::vector<long> e = CardinalsOf(d, window, "_NET_FRAME_EXTENTS", 4);
    // The four values are in EWMH order (left, right, top, bottom), which frame() adds back around
    // `client`.
    if (e.size() == 4) {
        look.hasExtents = true;
        look.left = static_cast<int>(e[0]);
        look.right = static_cast<int>(e[1]);
        look.top = static_cast<int>(e[2]);
        look.bottom = static_cast<int>(e[3]);
    }
    look.title = Utf8Property(d, window, "_NET_WM_NAME");
    look.types = AtomNames(d, window, "_NET_WM_WINDOW_TYPE");
    look.states = AtomNames(d, window, "_NET_WM_STATE");
    return look;
}

wxImage WmDesktop::Grab(const wxRect& area) const { return GrabRootArea(m_x->display, area); }

DesktopProgram::DesktopProgram(const WmDesktop& desktop, const fs::path& program, const fs::path& dir,
                               const fs::path& home) {
    // The program is run from `dir` with its own home and XDG folders. SDL gets its dummy audio
    // driver, GSettings keeps its settings in memory, and the accessibility bridge is disabled.
    // Its output is not redirected.
    m_pid = Spawn({program.string()},
                  {"DISPLAY=" + desktop.display(), "HOME=" + home.string(),
                   "XDG_CONFIG_HOME=" + (home / ".config").string(), "XDG_CACHE_HOME=" + (home / ".cache").string(),
                   "XDG_DATA_HOME=" + (home / ".local/share").string(), "SDL_AUDIODRIVER=dummy", "NO_AT_BRIDGE=1",
                   "GSETTINGS_BACKEND=memory"},
                  dir);
}

DesktopProgram::~DesktopProgram() {
    // A program that running() has already reaped is not signalled, because its pid may have been
    // reused.
    if (m_pid > 0 && m_status == -1) Stop(m_pid);
}

bool DesktopProgram::running() {
    if (m_pid <= 0) return false;
    if (m_status != -1) return false;
    int status = 0;
    // The first reap stores the exit status. Every later call returns false from m_status without
    // calling waitpid again.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        return false;
    }
    return true;
}

}  // namespace testsupport
