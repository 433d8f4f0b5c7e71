// Tranzel's save dialog for "下载" is the toolkit's own file chooser: under a
// window manager (openbox, started on this test's X server for the test) it
// is titled "另存为" and shows its buttons, columns and places in Chinese,
// whatever the desktop's language; it opens in the base folder, whose
// Chinese name it shows as it is, with the package's name preset. The
// build also runs this test under other desktop locales (see
// tests/CMakeLists.txt). Screen: screens/tranzel-save-dialog.png.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/listbox.h>

#include "platform/ui/message_box.h"
#include "tests/support/desktop_dialog_texts.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/transfer/window/simulated_click.h"
#include "transfer/tranzel_dlg.h"
#include "transfer/tranzel_texts.h"

#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kChooser = "GtkFileChooserDialog";

bool WindowManagerRunning() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool running = XGetWindowProperty(display, DefaultRootWindow(display),
                                            XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                            AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
                         items == 1;
    if (data) XFree(data);
    XCloseDisplay(display);
    return running;
}

// openbox on this test's X server while the object lives; it ends with this
// process, should the test not come back.
class WindowManager {
public:
    WindowManager() {
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        m_running = m_pid > 0 && testsupport::PumpUntil(WindowManagerRunning, 10000);
    }
    ~WindowManager() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        testsupport::PumpUntil([] { return !WindowManagerRunning(); }, 5000);
    }
    bool running() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

TEST(TranzelSaveDialog, SpeaksChineseUnderAWindowManagerAndOpensInTheBaseFolder) {
    testsupport::TempDir where, remote;
    const fs::path base = where / "下载目录";
    fs::create_directories(base);
    testsupport::ScopedCwd cwd(base);
    remote.write("web/DressDLoad2010/春装.rar", testsupport::PatternBytes(1000));
    ::setenv("GSETTINGS_BACKEND", "memory", 1);  // the chooser's own settings stay in this process
    testsupport::FtpTestServer server(remote.path(), "shop", "secret");
    ASSERT_TRUE(server.running());
    platform::ui::MessageBoxRecorder boxes;

    WindowManager manager;
    ASSERT_TRUE(manager.running()) << "openbox did not start (tools/setup.sh installs it)";
    auto* dlg = new CTranzelDlg(nullptr, base);
    dlg->SetAccount(server.server(), "shop", "secret");
    dlg->Show();
    testsupport::WaitUntilPlaced(dlg);
    transfertest::Click(dlg->queryButton());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->busy() && dlg->list()->GetCount() == 1; }));
    transfertest::Click(dlg->list(), wxPoint(30, 8));
    ASSERT_TRUE(dlg->downloadButton()->IsEnabled());

    // The dialog is modal: what it shows is read from a timer inside it,
    // once the window manager has framed it and its folder is listed; then
    // it is cancelled.
    testsupport::DesktopDialogWords words;
    wxRect inner;
    testsupport::XInputScript script(200, 30000);
    script
        .Then([&] {
            words = testsupport::DesktopDialogTexts(kChooser);
            const std::vector<std::string> rows = testsupport::DesktopChooserTexts();
            return words.found && words.outer.height > 0 &&
                   std::find(rows.begin(), rows.end(), "演示.txt") != rows.end();
        })
        .Do([&] {
            testsupport::DeliverEvents(300);
            words = testsupport::DesktopDialogTexts(kChooser);
            inner = testsupport::DesktopDialogRect(kChooser);
            const wxImage shot = testsupport::GrabScreenArea(words.outer);
            EXPECT_TRUE(shot.IsOk() && shot.SaveFile(wxString::FromUTF8(testsupport::Screen("tranzel-save-dialog.png")),
                                                     wxBITMAP_TYPE_PNG));
            testsupport::CancelDesktopDialogs(kChooser);
        })
        .Then([] { return !testsupport::DesktopDialogShown(kChooser); });
    script.onTimeout = [] { testsupport::CancelDesktopDialogs(kChooser); };
    where.write("下载目录/演示.txt", std::string("x"));
    script.Start();
    transfertest::Click(dlg->downloadButton());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return script.done() || script.timedOut(); }, 35000));
    EXPECT_FALSE(script.timedOut()) << "the chooser never listed the base folder";

    EXPECT_EQ(words.title, "另存为");
    // The buttons as shown (the underlined letter without its mark), the
    // name with its label, the list's columns, places, and the base folder's
    // name in the path bar.
    for (const char* text : {"取消(C)", "保存(S)", "名称(N)：", "春装.rar", "名称", "大小", "修改日期", "其他位置",
                             "下载目录"})
        EXPECT_TRUE(words.Has(text)) << text;
    for (const char* english : {"Cancel", "Save", "Name", "Size", "Modified", "Other Locations", "Select a file"})
        EXPECT_FALSE(words.Has(english) || words.title == english) << english;
    // The frame is the window manager's: a title bar above the dialog.
    EXPECT_GT(inner.y, words.outer.y);
    // Cancelled: the program says so, as before.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, std::string(transfer::kNoFileName));
    dlg->Destroy();
    testsupport::PumpEvents(100);
}

}  // namespace
