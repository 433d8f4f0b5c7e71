// The two programs' main windows on a desktop with a window manager
// (openbox, as Debian sets it up) and a panel along the top, so that the
// work area is not the screen: each program, the real executable started in
// a copy of the demo base, shows its main window with the frame the manager
// draws around it covering the work area, the panel left uncovered, and the
// window the active one. Fittora's frame has no title bar (a border alone,
// the same on every side); Pavanel's keeps its caption. Screenshot:
// screens/wm-fittora-openbox.png.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <wx/image.h>

#include "shell/main_frame.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wm_desktop.h"

namespace fs = std::filesystem;
using testsupport::WindowLook;

namespace {

std::string Text(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A copy of the demo base and a home folder of its own, for one start.
struct Place {
    testsupport::TempDir where;
    fs::path base = where / "演示目录", home = where / "home";
    Place() {
        fs::copy(testsupport::DemoBase(), base, fs::copy_options::recursive);
        fs::create_directories(home);
    }
};

// Whether the pixels of `image` are all of one colour (nothing drawn there).
bool Plain(const wxImage& image) {
    const unsigned char* p = image.GetData();
    const std::size_t n = static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    for (std::size_t i = 1; i < n; ++i)
        if (p[3 * i] != p[0] || p[3 * i + 1] != p[1] || p[3 * i + 2] != p[2]) return false;
    return true;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

struct Case {
    const char* program;
    const char* title;  // the main window's title once it stands, or empty for any
    bool caption;       // whether the manager draws a title bar over it
    const char* screenshot;
};

TEST(MainWindowUnderWindowManager, CoversTheWorkAreaAndLeavesThePanel) {
    testsupport::WmDesktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    EXPECT_EQ(desktop.ManagerName(), "Openbox");
    const wxRect area = desktop.WorkArea();
    ASSERT_EQ(Text(area), Text(wxRect(0, desktop.panel().height, desktop.screen().width,
                                      desktop.screen().height - desktop.panel().height)));
    const wxImage panelBefore = desktop.Grab(desktop.panel());
    ASSERT_TRUE(testsupport::FixtureExists(testsupport::DemoBase() / "sysSetInfo.sy3"));

    const Case cases[] = {
        {"Fittora", kFixedFrameTitle, false, "wm-fittora-openbox.png"},
        {"Pavanel", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const fs::path program = testsupport::BuildDir() / "bin" / c.program;
        ASSERT_TRUE(testsupport::FixtureExists(program));
        Place place;
        testsupport::DesktopProgram run(desktop, program, place.base, place.home);
        ASSERT_GT(run.pid(), 0);
        unsigned long window = 0;
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                window = desktop.WindowOf(run.pid(), c.title);
                return window != 0 || !run.running();
            },
            30000));
        ASSERT_NE(window, 0u) << "no main window came up (status " << run.status() << ")";

        // The frame stands over the work area once the manager has mapped it
        // and the program has put it there; it does not move on.
        WindowLook look;
        testsupport::WaitFor([&] {
            look = desktop.Look(window);
            return look.hasExtents && look.frame() == area;
        });
        EXPECT_EQ(Text(look.frame()), Text(area)) << "the window itself at " << Text(look.client);
        EXPECT_TRUE(testsupport::WaitFor([&] { return desktop.ActiveWindow() == window; }, 5000))
            << "another window is the active one";
        if (c.caption) {
            EXPECT_GT(look.top, look.bottom) << "no title bar";
        } else {
            EXPECT_EQ(look.top, look.bottom) << "a title bar";
            EXPECT_EQ(look.left, look.right);
            EXPECT_EQ(look.top, look.left);
            EXPECT_LE(look.top, 4) << "more than a border";
        }
        // Nothing covers the panel.
        EXPECT_TRUE(SamePixels(desktop.Grab(desktop.panel()), panelBefore)) << "something was drawn over the panel";

        // The window paints down to its bottom (Fittora's status strip,
        // Pavanel's view): no band of a window laid out for less.
        const wxRect nearBottom(area.x + 8, area.GetBottom() - 10, area.width - 16, 1);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !Plain(desktop.Grab(nearBottom)); }))
            << "nothing drawn 10 pixels above the bottom of the work area";
        if (c.screenshot) {
            const wxImage shot = desktop.Grab(desktop.screen());
            ASSERT_TRUE(shot.IsOk());
            EXPECT_TRUE(shot.SaveFile(testsupport::Screen(c.screenshot), wxBITMAP_TYPE_PNG));
        }
        EXPECT_TRUE(run.running()) << "the program ended (status " << run.status() << ")";
    }
}

}  // namespace
