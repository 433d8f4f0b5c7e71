// Our own popup menus on a desktop with a window manager (openbox): a menu,
// and the sub-menu it opens, is a popup that the manager does not handle
// (override-redirect, of the menu type, not among its windows), mapped at
// once where it was asked for, and never made the active window: the owner
// stays the manager's active window while the menu holds the keyboard and
// answers its keys, as with the toolkit's own menus, and has the focus again
// once the menu is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "platform/popup_menu_model.h"
#include "platform/ui/popup_menu.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/support/wm_desktop.h"
#include "tests/support/x_window_state.h"

namespace {

using testsupport::TestDesktop;
using testsupport::WindowLook;

std::string Text(const wxPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// How the desktop holds an open menu window.
struct MenuSeen {
    bool seen = false;
    bool overrideRedirect = false;
    bool managed = true;
    std::vector<std::string> types;
    wxPoint at;
    unsigned long active = 0;
    bool keyboard = false;
};

MenuSeen SeeMenu(wxWindow* menu) {
    MenuSeen s;
    const unsigned long x = testsupport::XWindowOf(menu);
    const WindowLook look = TestDesktop()->Look(x);
    s.seen = look.viewable;
    s.overrideRedirect = look.overrideRedirect;
    const std::vector<unsigned long> managed = TestDesktop()->ManagedWindows();
    s.managed = std::find(managed.begin(), managed.end(), x) != managed.end();
    s.types = look.types;
    s.at = look.client.GetPosition();
    s.active = TestDesktop()->ActiveWindow();
    s.keyboard = platform::ui::ActivePopupMenuHasKeyboard();
    return s;
}

TEST(PopupMenuUnderWindowManager, IsAnUnmanagedPopupAndTheOwnerKeepsTheFocus) {
    ASSERT_NE(TestDesktop(), nullptr);
    EXPECT_EQ(TestDesktop()->ManagerName(), "Openbox");
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("菜单的主人"), wxPoint(300, 200), wxSize(640, 420));
    owner->Show();
    const unsigned long ownerX = testsupport::XWindowOf(owner);
    // The manager gives a new window the focus.
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return TestDesktop()->ActiveWindow() == ownerX && owner->IsActive(); }));
    testsupport::WaitUntilPlaced(owner);

    const auto item = [](int id, const char* text) {
        platform::PopupItem it;
        it.id = id;
        it.text = text;
        return it;
    };
    platform::PopupItem exportItem = item(0, "导出(&E)");
    exportItem.children = {item(201, "图片(&P)"), item(202, "文字(&T)")};
    platform::PopupMenuModel model({item(100, "打开(&O)"), exportItem, item(102, "退出(&X)")});
    const wxPoint at = owner->ClientToScreen(wxPoint(40, 60));
    MenuSeen menu, submenu;
    wxWindow* menuWindow = nullptr;
    testsupport::XInputScript script(100, 20000);
    script
        .Then([&] {
            menuWindow = platform::ui::ActivePopupMenuWindow();
            if (!menuWindow || !TestDesktop()->Look(testsupport::XWindowOf(menuWindow)).viewable ||
                !platform::ui::ActivePopupMenuHasKeyboard())
                return false;
            testsupport::DeliverEvents(300);  // what a manager would do to it has happened by now
            menu = SeeMenu(menuWindow);
            return true;
        })
        // Down twice reaches 导出; Right opens its sub-menu.
        .Do([] { testsupport::XPressKey(WXK_DOWN); })
        .Do([] { testsupport::XPressKey(WXK_DOWN); })
        .Do([] { testsupport::XPressKey(WXK_RIGHT); })
        .Then([&] {
            wxWindow* sub = platform::ui::ActivePopupMenuWindow();
            if (!sub || sub == menuWindow || !TestDesktop()->Look(testsupport::XWindowOf(sub)).viewable ||
                !platform::ui::ActivePopupMenuHasKeyboard())
                return false;
            testsupport::DeliverEvents(300);
            submenu = SeeMenu(sub);
            return true;
        })
        .Do([] { testsupport::XPressKey('t'); });
    script.onTimeout = [] {
        if (auto* open = dynamic_cast<wxDialog*>(platform::ui::ActivePopupMenuWindow())) open->EndModal(wxID_CANCEL);
    };
    script.Start();
    const int chosen = platform::ui::TrackPopupMenu(owner, model, at);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(chosen, 202);

    for (const MenuSeen* s : {&menu, &submenu}) {
        SCOPED_TRACE(s == &menu ? "the menu" : "its sub-menu");
        EXPECT_TRUE(s->seen);
        EXPECT_TRUE(s->overrideRedirect);
        EXPECT_FALSE(s->managed);
        EXPECT_EQ(s->types, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
        EXPECT_EQ(s->active, ownerX) << "the manager made another window active";
        EXPECT_TRUE(s->keyboard);
    }
    EXPECT_EQ(Text(menu.at), Text(at));
    EXPECT_EQ(TestDesktop()->ActiveWindow(), ownerX);
    EXPECT_TRUE(testsupport::DeliverUntil([&] { return owner->IsActive(); }, 3000));
    owner->Destroy();
    testsupport::PumpEvents(100);
}

}  // namespace
