// Fittora, the real program, started as a desktop in zh_CN.GB18030 starts it
// (LC_ALL and LANG set, in a base folder with a Chinese name): the show of
// 新品展台 plays with its pictures, which lie under Chinese names that are
// UTF-8 on disk. What the X server shows is checked: the show background on
// the screen with the actors drawn over it, not the empty stage. Screen:
// screens/locale-gb18030-show.png.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>

#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_test_util.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The test process's own environment, which StartIn filters and extends to build the child's.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Starts `program` in `dir` with its own home, as a desktop running in
// `locale` starts it.
pid_t StartIn(const std::string& locale, const fs::path& program, const fs::path& dir, const fs::path& home) {
    // Starts from every entry of this process's environment and drops the ones the child must get
    // anew. The prefix "LC_" removes all locale categories, so LC_ALL set below is the only one
    // the child sees.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool drop = false;
        // rfind(name, 0) == 0 is a prefix test; "drop ||" keeps a match once found.
        for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME=", "SDL_AUDIODRIVER=",
                                 "LANG=", "LANGUAGE=", "LC_", "G_FILENAME_ENCODING=", "G_BROKEN_FILENAMES="})
            drop = drop || v.rfind(name, 0) == 0;
        if (!drop) env.push_back(v);
    }
    // Appended after the filtering, so each of these names appears exactly once.
    for (const std::string& v : {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                 "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                 "XDG_DATA_HOME=" + (home / ".local/share").string(), std::string("SDL_AUDIODRIVER=dummy"),
                                 "LANG=" + locale, "LC_ALL=" + locale})
        env.push_back(v);
    // envp points into the strings held by env, so env must not change or go away before
    // posix_spawn has run.
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    // The program gets its own path as argv[0] and no arguments.
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The glibc extension makes the child change into dir before exec, so the program's relative
    // paths resolve in the copied base.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    // A failed spawn yields -1, which the caller's ASSERT_GT rejects.
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool HasShownWindow(pid_t pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // With only_if_exists set, the atom is 0 while no client has set _NET_WM_PID yet; the scan is
    // then skipped and false returned.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    bool found = false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Only direct children of the root window are examined.
    if (pidAtom && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // Reads one CARDINAL item; Xlib hands format-32 data back as longs, hence the unsigned
            // long read.
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
                XWindowAttributes a{};
                // IsViewable needs the window and all its ancestors mapped.
                found = XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable;
            }
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

// Where the picture's top-left 16 x 16 corner stands on the screen, exactly.
std::optional<wxPoint> Find(const wxImage& screen, const wxImage& picture) {
    // Only the picture's top-left 16 x 16 patch is compared, but x and y stay where the whole
    // picture fits. For a 1600 x 1000 screen and an 800 x 600 picture, x runs 0..800 and y 0..400.
    // The first exact match in row order is returned.
    constexpr int kPatch = 16;
    const int w = screen.GetWidth(), h = screen.GetHeight();
    const unsigned char* s = screen.GetData();
    const unsigned char* p = picture.GetData();
    for (int y = 0; y + picture.GetHeight() <= h; ++y)
        for (int x = 0; x + picture.GetWidth() <= w; ++x) {
            bool same = true;
            for (int dy = 0; dy < kPatch && same; ++dy)
                same = std::equal(p + 3 * dy * picture.GetWidth(), p + 3 * (dy * picture.GetWidth() + kPatch),
                                  s + 3 * ((y + dy) * w + x));
            if (same) return wxPoint(x, y);
        }
    return std::nullopt;
}

// The share of the picture's pixels that the screen shows otherwise at `at`.
double Covered(const wxImage& screen, const wxImage& picture, wxPoint at) {
    // A pixel counts when its summed channel difference exceeds 60: (20, 25, 20) gives 65 and
    // counts, (20, 20, 20) gives 60 and does not. The result is the share of the picture's pixels,
    // from 0 to 1.
    int differing = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const int sx = at.x + x, sy = at.y + y;
            differing += std::abs(screen.GetRed(sx, sy) - picture.GetRed(x, y)) +
                             std::abs(screen.GetGreen(sx, sy) - picture.GetGreen(x, y)) +
                             std::abs(screen.GetBlue(sx, sy) - picture.GetBlue(x, y)) >
                         60;
        }
    return static_cast<double>(differing) / (picture.GetWidth() * picture.GetHeight());
}

TEST(LocaleShow, FittorasShowPlaysWithItsPicturesUnderGb18030) {
    const fs::path background = testsupport::BuildDir() / "bin" / "resources" / "bitmap" / "139.png";
    ASSERT_TRUE(testsupport::FixtureExists(background));
    ASSERT_TRUE(testsupport::FixtureExists(testsupport::DemoBase() / "服饰发布展台图片" / "红裙模特.bmp"));
    wxImage stage;
    ASSERT_TRUE(stage.LoadFile(wxString::FromUTF8(background.string()), wxBITMAP_TYPE_PNG));
    testsupport::TempDir where;
    // The base folder gets a Chinese name, so the program's own paths are non-ASCII under the
    // GB18030 locale.
    const fs::path base = where / "演示目录", home = where / "home";
    fs::copy(testsupport::DemoBase(), base, fs::copy_options::recursive);
    fs::create_directories(home);

    const pid_t pid = StartIn("zh_CN.GB18030", testsupport::BuildDir() / "bin" / "Fittora", base, home);
    ASSERT_GT(pid, 0);
    bool shown = false;
    // Polls every 100 ms for up to 30 s.
    for (const auto end = Clock::now() + 30s; !shown && Clock::now() < end; std::this_thread::sleep_for(100ms))
        shown = HasShownWindow(pid);
    EXPECT_TRUE(shown) << "Fittora showed no window";

    // The show starts by itself on a first start; its poses hold a second
    // and more, and the actors walk between them.
    double best = 0;
    wxImage bestScreen;
    // Stops once at least 5 % of the background differs (actors drawn over it) or after 40 s, and
    // keeps the screen with the highest share. It only runs when a window was shown.
    for (const auto end = Clock::now() + 40s; shown && best < 0.05 && Clock::now() < end;
         std::this_thread::sleep_for(200ms)) {
        const wxImage screen = testsupport::GrabScreenArea(wxRect(0, 0, 1600, 1000));
        // A failed grab is skipped, and so is a screen where the background's corner was not
        // found.
        if (!screen.IsOk()) continue;
        if (const auto at = Find(screen, stage)) {
            const double covered = Covered(screen, stage, *at);
            if (covered > best) {
                best = covered;
                bestScreen = screen;
            }
        }
    }
    // The best screen is saved even when it stays under the threshold, so a failure can be looked
    // at.
    if (bestScreen.IsOk()) {
        EXPECT_TRUE(bestScreen.SaveFile(wxString::FromUTF8(testsupport::Screen("locale-gb18030-show.png")),
                                        wxBITMAP_TYPE_PNG));
    }
    EXPECT_GE(best, 0.05) << "the stage showed no actors over the show's background (best " << best << ")";

    // SIGTERM first, then up to 10 s of 20 ms polls; the SIGKILL and blocking wait make sure no
    // child is left behind.
    kill(pid, SIGTERM);
    int status = 0;
    bool ended = false;
    for (const auto end = Clock::now() + 10s; !ended && Clock::now() < end; std::this_thread::sleep_for(20ms))
        ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // Passes only for an end within those 10 s through a normal exit with status 0; ended stays
    // false after a SIGKILL.
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
