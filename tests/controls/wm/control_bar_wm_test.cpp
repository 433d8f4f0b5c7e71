// A floating bar's frame on a desktop with a window manager (openbox) and a
// panel along the top: the Workspace bar (566 x 1200, docked at the top of
// a frame that fills the work area below its menu bar) is floated with its
// docking command. Its frame opens where the bar was, below the frame's menu
// bar, its width the bar's and its height cut at the bottom of the work
// area; the window manager leaves it there. A drag of its caption up onto
// the panel, and one off the right side of the screen, keep it within the
// work area.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "controls/control_bar.h"
#include "tests/controls/drag_outline_on_screen.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/support/wm_desktop.h"
#include "tests/support/x_window_state.h"

namespace {

using testsupport::TestDesktop;
using testsupport::WindowLook;

constexpr int kExtraWidth = 2 * CQxFloatFrame::kRim;
constexpr int kExtraHeight = 2 * CQxFloatFrame::kRim + CQxFloatFrame::kCaptionHeight;

std::string Text(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// What the desktop shows of a top-level window: its frame, once it is
// viewable and has stood still for a few looks.
WindowLook SettledLook(wxWindow* window) {
    WindowLook look, last;
    int still = 0;
    testsupport::DeliverUntil([&] {
        look = TestDesktop()->Look(testsupport::XWindowOf(window));
        still = look.viewable && look.frame() == last.frame() ? still + 1 : 0;
        last = look;
        return still >= 4;
    });
    return look;
}

struct WorkspaceFrame {
    wxFrame* frame = nullptr;
    wxPanel* centre = nullptr;
    CQxTabControlBar* bar = nullptr;

    explicit WorkspaceFrame(const wxRect& area) {
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("工作区"), area.GetPosition(), area.GetSize());
        auto* menus = new wxMenuBar();
        menus->Append(new wxMenu(), wxString::FromUTF8("文件管理"));
        menus->Append(new wxMenu(), wxString::FromUTF8("帮助"));
        frame->SetMenuBar(menus);
        centre = new wxPanel(frame);
        bar = new CQxTabControlBar();
        EXPECT_TRUE(bar->Create(frame, 61447, "Workspace", wxSize(566, 1200), 0x50002800u));
        frame->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { CQxControlBar::LayoutDockSite(frame, centre); });
        frame->Show();
        frame->SendSizeEvent();
        SettledLook(frame);
        testsupport::PumpEvents(200);
    }
    ~WorkspaceFrame() {
        frame->Destroy();
        testsupport::PumpEvents(100);
    }
};

TEST(FloatingBarUnderWindowManager, OpensBelowTheMenuBarWithinTheWorkAreaAndADragKeepsItThere) {
    ASSERT_NE(TestDesktop(), nullptr);
    const wxRect area = TestDesktop()->WorkArea();
    ASSERT_GT(area.y, 0) << "the panel reserves no strip";
    WorkspaceFrame f(area);
    const wxPoint barAt = f.bar->GetScreenPosition();
    const int menuBottom = f.frame->GetClientAreaOrigin().y + f.frame->ClientToScreen(wxPoint(0, 0)).y;
    ASSERT_GE(barAt.y, menuBottom);

    ASSERT_TRUE(f.bar->RunBarCommand(controls::kCmdToggleDocking));
    CQxFloatFrame* ff = f.bar->floatFrame();
    ASSERT_NE(ff, nullptr);
    const WindowLook floated = SettledLook(ff);
    const wxRect expected(barAt.x, barAt.y, 566 + kExtraWidth, area.GetBottom() + 1 - barAt.y);
    EXPECT_EQ(Text(floated.frame()), Text(expected));
    EXPECT_TRUE(area.Contains(floated.frame())) << Text(floated.frame());

    // Up onto the panel and to the left of the screen: the caption stops at
    // the top of the work area, the frame at its left edge.
    wxPoint grip = outlinetest::Grip(ff);
    {
        testsupport::XDrag drag(grip);
        drag.MoveTo(wxPoint(grip.x - 400, 2));
    }
    const WindowLook up = SettledLook(ff);
    EXPECT_EQ(Text(up.frame()), Text(wxRect(area.x, area.y, expected.width, expected.height)));

    // Off the right side (Ctrl held: over the frame's edge it would dock
    // there): the frame stops at the right edge.
    grip = outlinetest::Grip(ff);
    {
        testsupport::XDrag drag(grip, true);
        drag.MoveTo(wxPoint(area.GetRight() - 5, grip.y + 100));
    }
    const WindowLook right = SettledLook(ff);
    EXPECT_EQ(Text(right.frame()),
              Text(wxRect(area.GetRight() + 1 - expected.width, area.y + 100, expected.width, expected.height)));
    EXPECT_TRUE(f.bar->IsFloating());
}

}  // namespace
