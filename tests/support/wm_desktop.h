#pragma once
// A desktop of its own for tests of how the suite meets a window manager:
// an Xvfb server on a free display number, openbox (as Debian sets it up)
// managing it, and a panel along the top edge that reserves a strip of the
// screen, so that the work area is not the screen. The tests start the
// suite's programs on it (DesktopProgram) or run their own windows on it
// (the WM test main sets DISPLAY to it), and read what the X server and the
// manager hold through a connection of this object: the managed windows,
// their frames, the active window, the work area. Everything it starts ends
// with it, and with the test process should that die first.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace testsupport {

// What the X server and the window manager hold for one window.
struct WindowLook {
    bool exists = false;
    bool viewable = false;
    bool overrideRedirect = false;
    wxRect client;           // the window itself, in root coordinates
    int left = 0, right = 0, top = 0, bottom = 0;  // _NET_FRAME_EXTENTS
    bool hasExtents = false;
    std::string title;       // _NET_WM_NAME
    std::vector<std::string> types;   // _NET_WM_WINDOW_TYPE atom names
    std::vector<std::string> states;  // _NET_WM_STATE atom names
    // The window with the frame the manager draws around it.
    wxRect frame() const {
        return wxRect(client.x - left, client.y - top, client.width + left + right, client.height + top + bottom);
    }
};

class WmDesktop {
public:
    struct Options {
        int width = 1920;
        int height = 1080;
        int panel = 32;  // the height of the panel at the top; 0 for none
    };
    WmDesktop();
    explicit WmDesktop(const Options& options);
    ~WmDesktop();
    WmDesktop(const WmDesktop&) = delete;
    WmDesktop& operator=(const WmDesktop&) = delete;

    // False when the server, the manager or the panel did not come up;
    // error() says what went wrong.
    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }
    // ":N", for DISPLAY.
    const std::string& display() const { return m_display; }
    wxRect screen() const { return wxRect(0, 0, m_options.width, m_options.height); }
    // The panel's strip and the work area the manager publishes
    // (_NET_WORKAREA of the first desktop).
    wxRect panel() const { return wxRect(0, 0, m_options.width, m_options.panel); }
    wxRect WorkArea() const;
    // The manager's name (_NET_WM_NAME of its check window).
    std::string ManagerName() const;

    // The windows the manager manages (_NET_CLIENT_LIST) and the active one.
    std::vector<unsigned long> ManagedWindows() const;
    unsigned long ActiveWindow() const;
    // The shown managed window of process `pid` (titled `title` when given);
    // 0 when there is none.
    unsigned long WindowOf(pid_t pid, const std::string& title = {}) const;
    WindowLook Look(unsigned long window) const;
    // What the server shows in a rectangle of the screen.
    wxImage Grab(const wxRect& area) const;

private:
    bool StartServer();
    bool StartManager();
    bool StartPanel();

    Options m_options;
    bool m_ok = false;
    std::string m_error;
    std::string m_display;
    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::filesystem::path m_home;
    struct X;
    std::unique_ptr<X> m_x;
};

// One of the suite's programs started on a desktop, in `dir` (its base
// directory) with `home` as its home, as the desktop starts it; ended with
// SIGTERM (then SIGKILL) with the object.
class DesktopProgram {
public:
    DesktopProgram(const WmDesktop& desktop, const std::filesystem::path& program, const std::filesystem::path& dir,
                   const std::filesystem::path& home);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    pid_t pid() const { return m_pid; }
    // False once the program has ended (its status in status()).
    bool running();
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// The desktop the WM test main made for the tests of its program (null in
// other test programs).
WmDesktop* TestDesktop();
void SetTestDesktop(WmDesktop* desktop);

// Waits (sleeping a little between looks) until `done` holds or `ms` went by.
bool WaitFor(const std::function<bool()>& done, int ms = 10000);

}  // namespace testsupport
