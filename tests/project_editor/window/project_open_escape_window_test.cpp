// Escape in "创建或打开项目" (the stage editor's project table) through the X
// server: wherever the keyboard is in the dialog, the table or the name
// field, Escape ends it as Cancel; nothing is opened or created.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <wx/app.h>
#include <wx/textctrl.h>

#include "platform/ui/message_box.h"
#include "project_editor/pavanel_frame.h"
#include "project_editor/pavanel_session.h"
#include "project_editor/pavanel_view.h"
#include "project_editor/project_grids.h"
#include "project_editor/project_open_dlg.h"
#include "project_editor/project_store.h"
#include "project_editor/stage_slot.h"
#include "project_editor/sys_set_info.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"

namespace fs = std::filesystem;
using namespace project_editor;

namespace {

// Walks wxTopLevelWindows and returns the first CProjectOpenDlg that is shown, or nullptr. The
// script's first step reads nullptr as "not open yet" and its last step reads it as "closed".
CProjectOpenDlg* ShownProjectDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CProjectOpenDlg*>(w); d && d->IsShown()) return d;
    return nullptr;
}

TEST(ProjectOpenDialogKeys, EscapeCancelsTheDialogWhereverTheKeyboardIs) {
    testsupport::TempDir base;
    // Each demo folder or file is copied whole into the temporary base. A missing fixture stops
    // the test before any window exists.
    for (const char* part : {"KZV网页项目文件", "2010秋冬女装", "春夏通勤搭配", "服饰搭配sysproj", "KZV背景图片",
                             "sysSetInfo.sy3", "KZVSYSPIC"}) {
        const fs::path from = testsupport::DemoBase() / fs::path(part);
        ASSERT_TRUE(testsupport::FixtureExists(from));
        fs::copy(from, base / fs::path(part), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The working directory is the copied base, so relative paths resolve inside the copy and
    // never in the demo itself.
    testsupport::ScopedCwd cwd(base.path());
    platform::ui::MessageBoxRecorder boxes;
    // All three singletons are reset before the frame is built, so the store starts on the project
    // read from these copies and not on state left by an earlier test.
    CProjectStore::ResetInstance();
    StageSlotTable::ResetInstance();
    CSysSetInfo::ResetInstance();
    auto* frame = new CMainFrame(base.path());
    frame->ShowMaximised();
    // Lets the maximised frame show and load its project before the store's name is checked.
    testsupport::PumpEvents(400);
    CProjectStore& store = CProjectStore::Instance();
    ASSERT_EQ(store.ProjectName(), "2010秋冬女装");

    // Where the keyboard is when Escape comes: the table, after a click on
    // the other project's row (which picks it); the name field, after a new
    // name was typed into it.
    enum class Where { Table, NameField };
    // Each pass opens the dialog anew. The name-field pass therefore starts from the same open
    // project as the table pass.
    for (Where where : {Where::Table, Where::NameField}) {
        SCOPED_TRACE(where == Where::Table ? "table" : "name field");
        CProjectOpenDlg* dlg = nullptr;
        wxTextCtrl* name = nullptr;
        bool escapeSent = false;
        // Start is called before OpenProjectTable because that call blocks in the dialog's modal
        // loop. The script's Then and Do steps have to run while it waits.
        testsupport::XInputScript script;
        script
            .Then([&] {
                dlg = ShownProjectDialog();
                if (!dlg) return false;
                name = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(kIdProjectName));
                return name != nullptr;
            })
            .Do([&] {
                if (where == Where::Table) {
                    // Column 1 of data row 1. The pointer goes to the cell's centre: a rect from
                    // left 10 to right 110 gives x = 60.
                    const grid::Rect r = dlg->grid().CellRect(1, 1);  // 春夏通勤搭配
                    testsupport::XPointTo(&dlg->grid(), wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
                    testsupport::XLeftClick();
                } else {
                    testsupport::XPointTo(name);
                    testsupport::XLeftClick();
                }
            })
            .Then([&] {
                // Before Escape is sent, a click on the row must have copied that row's name into
                // the name field, or a click on the field must have given it focus.
                if (where == Where::Table) return name->GetValue() == wxString::FromUTF8("春夏通勤搭配");
                return wxWindow::FindFocus() == name;
            })
            .Do([&] {
                if (where == Where::NameField) testsupport::XType("newshow");
            })
            .Then([&] { return where == Where::Table || name->GetValue() == "newshow"; })
            .Do([&] {
                testsupport::XPressKey(WXK_ESCAPE);
                escapeSent = true;
            })
            .Then([] { return ShownProjectDialog() == nullptr; });
        // A stuck step ends the dialog with wxID_ABORT rather than Cancel. A timeout therefore
        // also fails the result check and cannot pass as Cancel.
        script.onTimeout = [] {
            if (CProjectOpenDlg* d = ShownProjectDialog(); d && d->IsModal()) d->EndModal(wxID_ABORT);
        };
        script.Start();
        const int result = frame->view()->OpenProjectTable();
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(escapeSent);
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(store.ProjectName(), "2010秋冬女装");
        // Neither a project file nor a folder named after the typed text may appear.
        EXPECT_FALSE(fs::exists(base.path() / "KZV网页项目文件" / "newshow.dm3"));
        EXPECT_FALSE(fs::exists(base.path() / "newshow"));
    }
    EXPECT_TRUE(boxes.shown().empty());
    // The frame is destroyed and events are pumped while the working directory and temp base still
    // exist.
    frame->Destroy();
    testsupport::PumpEvents(50);
}

}  // namespace
