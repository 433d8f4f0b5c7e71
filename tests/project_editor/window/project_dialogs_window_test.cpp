// Pavanel's project dialogs on a copy of the demo base directory under a
// real X server, opened from the view's own commands: a new project made
// from the women's reference template (read back by the independent
// reader), files imported into it, a basic project replaced, a part's
// parameters and face picture edited, a background picked and backgrounds
// converted. Screens go to screens/pavanel-dialog-*.png.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "platform/files.h"
#include "platform/image/picture_io.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_dialog.h"
#include "project_editor/pavanel_frame.h"
#include "project_editor/pavanel_view.h"
#include "project_editor/picture_list_dlgs.h"
#include "project_editor/project_dialogs.h"
#include "project_editor/project_grids.h"
#include "project_editor/project_open_dlg.h"
#include "project_editor/project_param_dlg.h"
#include "project_editor/shell_tree_ctrl.h"
#include "project_editor/stage_wnd.h"
#include "tests/project_editor/dm3_reader.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_on_screen.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/support/x_window_state.h"

namespace fs = std::filesystem;
using namespace project_editor;

namespace {

const char* const kSeries = "2010秋冬女装";

// Runs `act` on the first shown dialog of type T once it is open, then
// opens it with `open`; the dialog is cancelled afterwards if `act` left it open.
template <class T>
bool WithDialog(const std::function<void()>& open, const std::function<void(T&)>& act) {
    // A single-shot timer is the only way to reach a modal dialog, because open() does not return
    // until the dialog closes; the timer fires inside the dialog's own event loop 700 ms after it
    // starts.
    wxTimer timer;
    bool seen = false;
    // Each top-level window is tried with dynamic_cast, and the first shown one of type T is used.
    // The timer fires only once, so a dialog that is not shown at that moment is never acted on,
    // and seen stays false.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<T*>(w); dlg && dlg->IsShown()) {
                seen = true;
                // Lets the dialog finish laying out and painting before act reads its controls or
                // takes screenshots.
                testsupport::PumpEvents(200);
                act(*dlg);
                // If act already closed the dialog, for example through a command that ends it,
                // IsModal is false and nothing more is done. Otherwise the dialog is cancelled so
                // that open() can return.
                if (dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
                return;
            }
    });
    timer.StartOnce(700);
    open();
    return seen;
}

class ProjectDialogsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the fixture early when the demo base directory lacks the women's template, which
        // every test reads from.
        ASSERT_TRUE(testsupport::FixtureExists(testsupport::DemoBase() / "试衣搭配模板SYSMDL" / "女装模板" / "女装.dm3"));
        // Only these top-level entries are copied into the temporary base, recursively.
        // overwrite_existing lets an entry that is already present be replaced rather than throw.
        for (const char* part : {"KZV网页项目文件", kSeries, "服饰搭配sysproj", "KZV背景图片", "sysSetInfo.sy3",
                                 "KZVSYSPIC", "试衣搭配模板SYSMDL", "服饰搭配基本项目"}) {
            fs::copy(testsupport::DemoBase() / fs::path(part), m_base / fs::path(part),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        m_screens = testsupport::ScreensDir();
        fs::create_directories(m_screens);
        // Relative paths used by the program resolve inside the temporary copy for as long as the
        // fixture holds this object.
        m_cwd = std::make_unique<testsupport::ScopedCwd>(m_base.path());
        // The singletons are reset before the frame is built, so the frame starts from fresh
        // project, stage and settings state and not from whatever an earlier test left behind.
        CProjectStore::ResetInstance();
        StageSlotTable::ResetInstance();
        CSysSetInfo::ResetInstance();
        BasicProjectFolder().clear();
        // The frame loads the copied base. After the pump, the view is taken from the frame and
        // not built separately.
        m_frame = new CMainFrame(m_base.path());
        m_frame->ShowMaximised();
        testsupport::PumpEvents(400);
        m_view = m_frame->view();
    }
    void TearDown() override {
        // Both hooks are cleared because their lambdas capture a finished test's locals by
        // reference, and a later dialog would otherwise call into them.
        ProjectFolderDialogHook() = nullptr;
        CProjectParamDlg::ListDialogHook() = nullptr;
        // wx defers a top-level window's deletion to idle time, and the pump that follows lets
        // that deletion happen before the next test.
        if (m_frame) m_frame->Destroy();
        testsupport::PumpEvents(50);
    }
    // Raises and repaints the window, then pumps events so its pixels reach the server before the
    // screenshot is saved as pavanel-dialog-<name>.png.
    void Shot(wxWindow* w, const std::string& name) {
        w->Raise();
        w->Refresh();
        testsupport::PumpEvents(200);
        EXPECT_TRUE(testsupport::SaveWindowScreenshot(w, (m_screens / ("pavanel-dialog-" + name + ".png")).string()));
    }
    // Scans the store's parts in order and returns the index of the first part whose picture name
    // matches, or -1 if none does.
    int PartNamed(const std::string& picture) {
        CProjectStore& store = CProjectStore::Instance();
        for (int i = 0; i < store.PartCount(); ++i)
            if (store.Part(i).PictureName() == picture) return i;
        return -1;
    }

    testsupport::TempDir m_base;
    fs::path m_screens;
    std::unique_ptr<testsupport::ScopedCwd> m_cwd;
    // Boxes are recorded unless a test lets the real ones show (reset).
    std::unique_ptr<platform::ui::MessageBoxRecorder> m_recorder = std::make_unique<platform::ui::MessageBoxRecorder>();
    platform::ui::MessageBoxRecorder& m_boxes = *m_recorder;
    CMainFrame* m_frame = nullptr;
    CPavanelView* m_view = nullptr;
};

TEST_F(ProjectDialogsWindow, CreatesAProjectFromTheTemplateAndImportsFiles) {
    CProjectStore& store = CProjectStore::Instance();
    bool listed = false;
    // Opens the project table through the view's own command, the same path the toolbar takes.
    const bool seen = WithDialog<CProjectOpenDlg>([&] { m_view->RunCommand(kIdProjectTable); }, [&](CProjectOpenDlg& dlg) {
        listed = std::find(dlg.names().begin(), dlg.names().end(), kSeries) != dlg.names().end();
        // The new-project button stays disabled until a name is typed. The pump after SetValue
        // lets the change handler enable it.
        EXPECT_FALSE(dlg.FindWindow(kIdNewProject)->IsEnabled());
        static_cast<wxTextCtrl*>(dlg.FindWindow(kIdProjectName))->SetValue(wxString::FromUTF8("秋季新品"));
        testsupport::PumpEvents(50);
        EXPECT_TRUE(dlg.FindWindow(kIdNewProject)->IsEnabled());
        static_cast<wxChoice*>(dlg.FindWindow(kIdReferenceTemplate))->SetStringSelection(wxString::FromUTF8("女装模板"));
        Shot(&dlg, "1-create");
        // Creates the project from the chosen reference template. The dialog is expected to close
        // itself here, so WithDialog does not cancel it.
        dlg.RunCommand(kIdNewProject);
    });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(listed);
    EXPECT_EQ(store.ProjectName(), "秋季新品");
    EXPECT_NE(std::string(m_frame->GetTitle().utf8_str()).find("秋季新品"), std::string::npos);

    // The independent reader sees the women's template under the new name,
    // with its own picture folder.
    const fs::path dm3 = m_base.path() / "KZV网页项目文件" / "秋季新品.dm3";
    const dm3test::File file = dm3test::Read(dm3);
    const dm3test::File tpl = dm3test::Read(m_base.path() / "试衣搭配模板SYSMDL" / "女装模板" / "女装.dm3");
    ASSERT_TRUE(file.ok);
    ASSERT_TRUE(tpl.ok);
    // The new file must hold the same number of parts as the template, with the same picture names
    // in the same order. The index is streamed so that a failure names the part.
    EXPECT_EQ(file.n, tpl.n);
    for (int i = 0; i < file.n; ++i) EXPECT_EQ(file.parts[i].pictureGbk, tpl.parts[i].pictureGbk) << i;
    const auto bytes = testsupport::ReadAll(dm3);
    std::string folder;
    // Collects the NUL-terminated GBK folder string from the raw file, starting at byte 2 and
    // stopping at the first zero byte or at byte 368.
    for (std::size_t i = 2; i < 368 && bytes[i]; ++i) folder.push_back(static_cast<char>(bytes[i]));
    EXPECT_EQ(fs::path(platform::GbkToUtf8(folder)), m_base.path() / "秋季新品" / "试衣及按钮图片");
    const fs::path own = m_base.path() / "秋季新品";
    EXPECT_TRUE(fs::exists(own / "试衣及按钮图片" / "kzvphoto.png"));
    EXPECT_TRUE(fs::exists(own / "展示及说明图片" / "stageBkg003.jpg"));
    EXPECT_TRUE(fs::exists(own / "音乐及语音" / "background_music.mid"));
    // The new project's picture folder must hold exactly one more png than the template's picture
    // folder.
    EXPECT_EQ(platform::ListFiles(own / "试衣及按钮图片", "*.png").size(),
              platform::ListFiles(m_base.path() / "试衣搭配模板SYSMDL" / "女装模板" / "试衣及按钮图片", "*.png").size() + 1);
    Shot(m_frame, "2-new-project-on-stage");

    // Import: two sounds of a folder chosen in the folder tree.
    const fs::path src = m_base.path() / "素材";
    fs::create_directories(src);
    // Three files are written, and only the two sounds are expected in the list below, so the text
    // file checks that the sound filter leaves other files out.
    for (const char* f : {"欢迎.wav", "介绍.mp3", "不要.txt"}) std::ofstream(src / f) << "snd";
    // Replaces the folder dialog the import opens: the hook selects the sound folder in the tree
    // and ends the dialog with OK, with no user involved.
    ProjectFolderDialogHook() = [&](CFolderTreeDlg& tree) {
        tree.tree().SelectFolder(src);
        testsupport::PumpEvents(50);
        tree.EndModal(wxID_OK);
    };
    const bool imported = WithDialog<CProjectOpenDlg>([&] { m_view->RunCommand(kIdProjectTable); }, [&](CProjectOpenDlg& dlg) {
        auto* mode = static_cast<wxCheckBox*>(dlg.FindWindow(kIdImportMode));
        ASSERT_TRUE(mode->IsEnabled());
        mode->SetValue(true);
        // wxCheckBox::SetValue raises no event, so the command is sent by hand to switch the
        // dialog into import mode. After the switch the project list is empty and the open button
        // is disabled.
        dlg.RunCommand(kIdImportMode);
        EXPECT_FALSE(dlg.FindWindow(kIdOpenProject)->IsEnabled());
        EXPECT_TRUE(dlg.names().empty());
        static_cast<wxChoice*>(dlg.FindWindow(kIdImportKind))->SetStringSelection(wxString::FromUTF8("多媒体语音"));
        dlg.RunCommand(kIdImportKind);
        dlg.RunCommand(kIdFileFolder);
        EXPECT_EQ(dlg.names(), (std::vector<std::string>{"介绍.mp3", "欢迎.wav"}));
        // Nothing is marked right after listing, so start-import is disabled. Inverting the marks
        // marks every row, which is checked at row 0, and that enables start-import.
        EXPECT_FALSE(dlg.FindWindow(kIdStartImport)->IsEnabled());
        dlg.RunCommand(kIdInvertMarks);
        EXPECT_TRUE(dlg.grid().marked(0));
        EXPECT_TRUE(dlg.FindWindow(kIdStartImport)->IsEnabled());
        Shot(&dlg, "3-import");
        dlg.RunCommand(kIdStartImport);
        // An empty problem list means both files were copied into the project's sound folder,
        // which the checks below confirm on disk.
        EXPECT_TRUE(dlg.problems().empty());
    });
    ASSERT_TRUE(imported);
    EXPECT_TRUE(fs::exists(own / "音乐及语音" / "欢迎.wav"));
    EXPECT_TRUE(fs::exists(own / "音乐及语音" / "介绍.mp3"));
}

TEST_F(ProjectDialogsWindow, ReplacesABasicProjectWithTheOpenOne) {
    const fs::path basic = m_base.path() / "服饰搭配基本项目";
    const bool seen = WithDialog<CReplaceBaseProjectDlg>([&] { m_view->OpenReplaceBaseProject(); },
                                                         [&](CReplaceBaseProjectDlg& dlg) {
        // The replace button is enabled on open because the demo's basic-project folder already
        // holds a project of the current kind.
        EXPECT_TRUE(dlg.replaceEnabled());  // "男装" is in the demo's basic projects
        // A folder without basic projects keeps the button disabled.
        ProjectFolderDialogHook() = [&](CFolderTreeDlg& tree) {
            tree.tree().SelectFolder(m_base.path() / "KZVSYSPIC");
            testsupport::PumpEvents(50);
            tree.EndModal(wxID_OK);
        };
        // ChooseFolder runs the folder dialog through the hook set just above, so each call picks
        // the folder chosen at that point.
        dlg.ChooseFolder();
        EXPECT_FALSE(dlg.replaceEnabled());
        ProjectFolderDialogHook() = [&](CFolderTreeDlg& tree) {
            tree.tree().SelectFolder(basic);
            testsupport::PumpEvents(50);
            tree.EndModal(wxID_OK);
        };
        dlg.ChooseFolder();
        // Kind 2 selects the children's basic project, which receives the open project's pictures.
        dlg.ChooseKind(2);  // "童装"
        EXPECT_TRUE(dlg.replaceEnabled());
        Shot(&dlg, "4-replace");
        // The confirmation box is answered Yes through the recorder, so no real box appears. Its
        // text is checked after the dialog closes.
        m_boxes.QueueAnswer(platform::MbResult::Yes);
        dlg.Confirm();
    });
    ASSERT_TRUE(seen);
    ASSERT_FALSE(m_boxes.shown().empty());
    EXPECT_EQ(m_boxes.shown().front().text, "真要用当前试衣搭配项目替换系统基本项目吗");
    // The children's basic project now holds the series project's pictures only.
    const auto own = platform::ListFiles(m_base.path() / kSeries / "试衣及按钮图片", "*");
    const auto replaced = platform::ListFiles(basic / "童装" / "试衣及按钮图片", "*");
    ASSERT_EQ(replaced.size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(replaced[i].filename(), own[i].filename());
}

TEST_F(ProjectDialogsWindow, EditsAPartsParametersAndFacePicture) {
    CProjectStore& store = CProjectStore::Instance();
    const int part = PartNamed("燕麦色开衫");
    ASSERT_GE(part, 0);
    m_view->editor().SelectPart(part);
    // Turning processing on is what enables the web-page command that opens the parameters dialog.
    m_view->CheckChanged(kIdProcessing, true);
    EXPECT_TRUE(m_view->control(kIdWebPage)->IsEnabled());
    bool listSeen = false;
    // Replaces the picture-list dialog the grid opens: the hook chooses row 0 and confirms, which
    // is what writes a picture into the first face.
    CProjectParamDlg::ListDialogHook() = [&](CPicVoiceListDlg& list) {
        listSeen = true;
        testsupport::PumpEvents(150);
        ASSERT_FALSE(list.names().empty());
        list.SelectRow(0);
        Shot(&list, "6-picture-list");
        list.Confirm();
    };
    const bool seen = WithDialog<CProjectParamDlg>([&] { m_view->RunCommand(kIdWebPage); }, [&](CProjectParamDlg& dlg) {
        EXPECT_EQ(CurrentPartIndex(), part);
        // SetStringSelection raises no event, so the command follows it. Choosing "2" has to give
        // the media grid two faces.
        auto* count = static_cast<wxChoice*>(dlg.control(kIdShowCount));
        count->SetStringSelection("2");
        dlg.RunCommand(kIdShowCount);
        EXPECT_EQ(dlg.grid().faceCount(), 2);
        // A click on the first face's "图片列表" cell opens the list.
        const grid::Rect cell = dlg.grid().CellRect(1, 0);
        testsupport::ClickAt(&dlg.grid(), wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        static_cast<wxTextCtrl*>(dlg.control(kIdGoodsName))->SetValue(wxString::FromUTF8("燕麦色羊毛开衫 \"秋\""));
        static_cast<wxTextCtrl*>(dlg.control(kIdPrice))->SetValue("268");
        static_cast<wxComboBox*>(dlg.control(kIdDepth))->SetValue("150");
        Shot(&dlg, "5-parameters");
        // Save-and-exit writes the part into the series file that is read back below.
        dlg.RunCommand(kIdSaveExit);
    });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(listSeen);
    const dm3test::File f = dm3test::Read(m_base.path() / "KZV网页项目文件" / (std::string(kSeries) + ".dm3"));
    ASSERT_TRUE(f.ok);
    const dm3test::Part& p = f.parts.at(static_cast<std::size_t>(part));
    EXPECT_EQ(platform::GbkToUtf8(p.nameGbk), "燕麦色羊毛开衫 \"秋\"");
    // The depth was typed as 150, but the file is expected to hold 99, so the typed text is not
    // stored as it stands.
    EXPECT_EQ(p.depth, 99);
    // The price typed as "268" is read back as text from the part's raw bytes at offset 504, over
    // 9 bytes.
    EXPECT_EQ(dm3test::Text(p.bytes, 504, 9), "268");
    EXPECT_EQ(p.faceBytes.at(2), '2');
    EXPECT_FALSE(store.GetFaceString(part, 1, 0).empty());
    // The face string taken from the list must be non-empty and have no dot, so it is stored
    // without a file extension.
    EXPECT_EQ(store.GetFaceString(part, 1, 0).find('.'), std::string::npos);
}

TEST_F(ProjectDialogsWindow, PicksABackgroundAndConvertsMarkedOnes) {
    const bool seen = WithDialog<CBkgPictureDlg>([&] { m_view->RunCommand(kIdBackgroundPicture); }, [&](CBkgPictureDlg& dlg) {
        // In this mode the dialog lists at least three backgrounds, and its convert button stays
        // hidden.
        ASSERT_GE(dlg.titles().size(), 3u);
        EXPECT_FALSE(dlg.FindWindow(kIdBkgConvert)->IsShown());
        dlg.ClickThumbnail(1);
        Shot(&dlg, "7-background");
        dlg.EndModal(wxID_OK);
    });
    ASSERT_TRUE(seen);
    // Picking thumbnail 1 and closing with OK makes that picture the stage's reference background.
    EXPECT_EQ(m_view->stage()->control().referencePath().filename(), "秋日街景.jpg");

    // The second mode on a folder of our own: convert stays disabled until a
    // thumbnail is marked; a bad size changes nothing; a good one rewrites
    // the marked picture at that size.
    const fs::path folder = m_base.path() / "转换";
    fs::create_directories(folder);
    const fs::path demo = m_base.path() / "KZV背景图片";
    fs::copy_file(demo / "花园.jpg", folder / "花园.jpg");
    fs::copy_file(demo / "摄影棚.jpg", folder / "摄影棚.jpg");
    // A copy named stageBkg001 is placed in the folder, and the expected titles below leave it
    // out, so the dialog must not list that file.
    fs::copy_file(demo / "花园.jpg", folder / "stageBkg001.jpg");
    // Mode 'C' is the convert mode. The folder is passed as a string ending in "/", and the dialog
    // is shown modeless so the test can drive it step by step.
    CBkgPictureDlg dlg(m_frame, (folder.string() + "/"), 'C');
    dlg.Show();
    testsupport::PumpEvents(200);
    EXPECT_EQ(dlg.titles(), (std::vector<std::string>{"摄影棚", "花园"}));
    EXPECT_FALSE(dlg.convertEnabled());
    dlg.ClickThumbnail(1);
    EXPECT_TRUE(dlg.convertEnabled());
    const auto before = testsupport::ReadAll(folder / "花园.jpg");
    // A width of "0" is refused: the file keeps its bytes, and a recorded message box is shown.
    dlg.SetSizeTexts("0", "240");
    dlg.Convert();
    EXPECT_EQ(testsupport::ReadAll(folder / "花园.jpg"), before);
    ASSERT_FALSE(m_boxes.shown().empty());
    // With 320 by 240 only the marked picture is rewritten, so converted is 1, and reloading it
    // gives exactly that size.
    dlg.SetSizeTexts("320", "240");
    dlg.Convert();
    EXPECT_EQ(dlg.lastConvert().converted, 1);
    const wxImage converted = platform::image::LoadPicture(folder / "花园.jpg");
    ASSERT_TRUE(converted.IsOk());
    EXPECT_EQ(converted.GetWidth(), 320);
    EXPECT_EQ(converted.GetHeight(), 240);
    // Three files stay after the conversion, which shows that the rewrite left no extra file
    // beside the picture.
    EXPECT_EQ(platform::ListFiles(folder, "*").size(), 3u);  // no temporary file left
    Shot(&dlg, "8-convert");
    dlg.Destroy();
}

}  // namespace

namespace {

TEST_F(ProjectDialogsWindow, DeletingAPartFromItsParametersRenumbersTheStage) {
    CProjectStore& store = CProjectStore::Instance();
    const int part = PartNamed("白色棉衬衫");
    const int later = PartNamed("藏青百褶裙");
    ASSERT_GE(part, 0);
    // The later part must come after the deleted one, so that deleting shifts its index down by
    // one.
    ASSERT_GT(later, part);
    const int n = store.PartCount();
    m_view->editor().SelectPart(later);
    // Puts the later part on the stage. Its slot is looked up with the part count from before the
    // deletion.
    m_view->RunCommand(kIdAddToStage);
    const int slot = StageSlotTable::Instance().SlotOfPart(later, n);
    ASSERT_GE(slot, 0);
    m_view->editor().SelectPart(part);
    m_view->CheckChanged(kIdProcessing, true);
    // The delete confirmation is answered Yes through the recorder before the dialog opens.
    m_boxes.QueueAnswer(platform::MbResult::Yes);
    const bool seen = WithDialog<CProjectParamDlg>([&] { m_view->RunCommand(kIdWebPage); },
                                                   [&](CProjectParamDlg& dlg) { dlg.RunCommand(kIdDeletePicture); });
    ASSERT_TRUE(seen);
    ASSERT_FALSE(m_boxes.shown().empty());
    EXPECT_EQ(m_boxes.shown().back().text, "真要删除当前图片吗?请确认!");
    EXPECT_EQ(store.PartCount(), n - 1);
    EXPECT_EQ(PartNamed("白色棉衬衫"), -1);
    // Parts after the deleted one move down by one, and the stage slot must follow. For example,
    // if part is 3 and later is 7, the slot names part 6 afterwards, which still holds the same
    // picture.
    EXPECT_EQ(StageSlotTable::Instance().Slot(slot).part, later - 1);
    EXPECT_EQ(store.Part(later - 1).PictureName(), "藏青百褶裙");
    const dm3test::File f = dm3test::Read(m_base.path() / "KZV网页项目文件" / (std::string(kSeries) + ".dm3"));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.n, n - 1);
    // The file read back must have one part fewer, and its count m must not exceed its part count
    // n.
    EXPECT_LE(f.m, f.n);
    // After the deletion no part is selected in the editor.
    EXPECT_EQ(m_view->editor().selectedPart(), -1);
}

}  // namespace

namespace {

// Sends motion, press and release at the cell's centre straight to the grid's event handler,
// without going through the X server. Only the press carries a held left button.
void Click(CZYKGridCtrl* grid, int column, int row) {
    const grid::Rect cell = grid->CellRect(column, row);
    const wxPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    for (auto [type, down] : {std::pair{wxEVT_MOTION, false}, {wxEVT_LEFT_DOWN, true}, {wxEVT_LEFT_UP, false}}) {
        wxMouseEvent e(type);
        e.SetEventObject(grid);
        e.SetPosition(at);
        e.m_leftDown = down;
        grid->GetEventHandler()->ProcessEvent(e);
    }
}

TEST_F(ProjectDialogsWindow, AClickOnAListedProjectOpensIt) {
    CProjectStore& store = CProjectStore::Instance();
    // A second project expected in the demo base. Clicking its row should put its name in the name
    // field.
    std::string otherName = "春夏通勤搭配";
    const bool seen = WithDialog<CProjectOpenDlg>([&] { m_view->RunCommand(kIdProjectTable); }, [&](CProjectOpenDlg& dlg) {
        const auto& names = dlg.names();
        const auto it = std::find(names.begin(), names.end(), otherName);
        ASSERT_NE(it, names.end());
        // Column 1 is the name column, and the row is the name's index in the dialog's list.
        Click(&dlg.grid(), 1, static_cast<int>(it - names.begin()));
        testsupport::PumpEvents(50);
        EXPECT_EQ(std::string(static_cast<wxTextCtrl*>(dlg.FindWindow(kIdProjectName))->GetValue().utf8_str()), otherName);
        EXPECT_TRUE(dlg.FindWindow(kIdOpenProject)->IsEnabled());
        // Once the name of an existing project is in the field, open is enabled and new is
        // disabled.
        EXPECT_FALSE(dlg.FindWindow(kIdNewProject)->IsEnabled());
        dlg.RunCommand(kIdOpenProject);
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(store.ProjectName(), otherName);
    // Opening the project updates the store, the saved series name in the system settings and the
    // frame title together.
    EXPECT_EQ(CSysSetInfo::Instance().GetSeriesName(), otherName);
    EXPECT_NE(std::string(m_frame->GetTitle().utf8_str()).find(otherName), std::string::npos);
}

}  // namespace

namespace {

// Integer midpoint of the cell's rectangle, in the grid's client coordinates.
wxPoint CellCentre(CZYKGridCtrl& grid, int column, int row) {
    const grid::Rect cell = grid.CellRect(column, row);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

// The grid's child windows that show (an in-cell editor over a cell).
int ShownEditors(CZYKGridCtrl& grid) {
    int n = 0;
    // Adds one for each shown child window, so 0 means no in-cell editor is showing.
    for (wxWindow* child : grid.GetChildren()) n += child->IsShown();
    return n;
}

// Each column holds its value without an editor window: a click on any cell
// shows no edit box, and what is typed there and ended with Enter changes
// nothing. The media grid's "图片列表" cell opens the picture list, no other
// cell does.
TEST_F(ProjectDialogsWindow, EveryProjectGridColumnHoldsItsValueAndOnlyThePictureCellOpensTheList) {
    CProjectStore& store = CProjectStore::Instance();
    // Clicks the cell, checks that it became the current column and that its control is a plain
    // value kind with no editor window, then types and presses Enter and checks that still no
    // editor window shows.
    auto typeIntoCell = [](CZYKGridCtrl& grid, int column, int row) {
        testsupport::ClickAt(&grid, CellCentre(grid, column, row));
        EXPECT_EQ(grid.GetCurrentDataColumn(), column);
        CGridCellControl* editor = grid.GetColumnControl(column);
        ASSERT_NE(editor, nullptr) << column;
        EXPECT_EQ(editor->Kind(), grid::kEditorValue) << column;
        EXPECT_EQ(ShownEditors(grid), 0) << column;
        testsupport::TypeText("xyz");
        testsupport::PressKey(WXK_RETURN);
        EXPECT_EQ(ShownEditors(grid), 0) << column;
    };

    // The project table of "项目表".
    const bool tableSeen = WithDialog<CProjectOpenDlg>([&] { m_view->RunCommand(kIdProjectTable); }, [&](CProjectOpenDlg& dlg) {
        const std::vector<std::string> names = dlg.names();
        ASSERT_GE(names.size(), 2u);
        // The last row: Enter has no row below it to go to.
        const int last = static_cast<int>(names.size()) - 1;
        for (int column : {0, 1}) typeIntoCell(dlg.grid(), column, last);
        // The typing changed neither the list nor the name field, which still shows the last row's
        // name that the click selected.
        EXPECT_EQ(dlg.names(), names);
        EXPECT_EQ(std::string(static_cast<wxTextCtrl*>(dlg.FindWindow(kIdProjectName))->GetValue().utf8_str()),
                  names[static_cast<std::size_t>(last)]);
    });
    ASSERT_TRUE(tableSeen);

    // The part-media grid of "试衣图片参数".
    const int part = PartNamed("燕麦色开衫");
    ASSERT_GE(part, 0);
    m_view->editor().SelectPart(part);
    m_view->CheckChanged(kIdProcessing, true);
    int lists = 0;
    // Counts each time the picture list opens and cancels it at once, so only the number of
    // openings is measured.
    CProjectParamDlg::ListDialogHook() = [&](CPicVoiceListDlg& list) {
        ++lists;
        list.EndModal(wxID_CANCEL);
    };
    const bool paramsSeen = WithDialog<CProjectParamDlg>([&] { m_view->RunCommand(kIdWebPage); }, [&](CProjectParamDlg& dlg) {
        static_cast<wxChoice*>(dlg.control(kIdShowCount))->SetStringSelection("2");
        dlg.RunCommand(kIdShowCount);
        ASSERT_EQ(dlg.grid().faceCount(), 2);
        const std::string picture = store.GetFaceString(part, 1, 0);
        // Columns 0 to 4 of the first face are each typed into. Only column 1 may open the list,
        // so the count goes up by exactly one there and by zero elsewhere.
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(column);
            const int before = lists;
            typeIntoCell(dlg.grid(), column, 0);
            EXPECT_EQ(lists - before, column == 1 ? 1 : 0);
        }
        EXPECT_EQ(store.GetFaceString(part, 1, 0), picture) << "typing changed no face string";
        Shot(&dlg, "9-media-grid");
    });
    ASSERT_TRUE(paramsSeen);
    // Over all five columns the list opened exactly once.
    EXPECT_EQ(lists, 1);
}

}  // namespace

namespace {

// What the X server shows of a grid cell, inside its border lines.
wxImage ShownCell(CZYKGridCtrl& grid, int column, int row) {
    // The rectangle is shrunk by one pixel on each side, so the grabbed area holds the cell's
    // contents without its border lines.
    const grid::Rect r = grid.CellRect(column, row);
    return testsupport::GrabScreenArea(
        wxRect(grid.ClientToScreen(wxPoint(r.left + 1, r.top + 1)), wxSize(r.Width() - 2, r.Height() - 2)));
}

::testing::AssertionResult CellEndsWithDots(CZYKGridCtrl& grid, int row) {
    ::testing::AssertionResult shown = ::testing::AssertionFailure() << "never grabbed";
    // Repeats the grab for up to 3000 ms until column 1 of the row ends in dots, because painting
    // reaches the server some time after the request. The last result is returned, and if no grab
    // happened the failure reads "never grabbed".
    testsupport::DeliverUntil(
        [&] {
            const wxImage cell = ShownCell(grid, 1, row);
            shown = testsupport::EndsWithDots(cell, testsupport::GroundOf(cell));
            return static_cast<bool>(shown);
        },
        3000);
    return shown;
}

// The list of projects (and of files to import) never scrolls sideways: its
// name column takes what the window leaves it, with or without a vertical
// bar, and a name longer than that is cut with "..." inside its cell, on
// the X server as in the grid, while a short name is shown whole.
TEST_F(ProjectDialogsWindow, TheProjectListFitsItsWindowAndCutsLongNamesWithDots) {
    const std::string longProject = "2011春夏季新款女装连衣裙及配饰搭配展示与网上在线试衣间制作项目第一版";
    const fs::path projects = m_base.path() / "KZV网页项目文件";
    // A copy of the series file under a very long name is what puts a long entry into the project
    // list.
    fs::copy_file(projects / (std::string(kSeries) + ".dm3"), projects / (longProject + ".dm3"));
    const fs::path source = m_base.path() / "导入源";
    fs::create_directories(source);
    // Forty files numbered 10 to 49, so every number has two digits. Forty is more than the list
    // shows at once, so a vertical bar is needed.
    for (int i = 0; i < 40; ++i) {
        std::ofstream(source / ("春夏季新款女装连衣裙及配饰搭配展示图片与网上在线试衣间第" + std::to_string(i + 10) + "张.png")) << "x";
    }
    const bool seen = WithDialog<CProjectOpenDlg>([&] { m_view->RunCommand(kIdProjectTable); }, [&](CProjectOpenDlg& dlg) {
        CPictureFileGrid& grid = dlg.grid();
        const auto& names = dlg.names();
        const auto at = std::find(names.begin(), names.end(), longProject);
        ASSERT_NE(at, names.end());
        const int longRow = static_cast<int>(at - names.begin());
        // Any row other than the long name's row serves as the short name.
        const int shortRow = longRow == 0 ? 1 : 0;
        EXPECT_FALSE(grid.HasHorizontalBar());
        // The content plus one pixel fits within the page width, and the horizontal scroll range
        // is zero, so nothing can scroll sideways.
        EXPECT_LE(grid.GetContentSize().width + 1, grid.GetPageSize().width);
        EXPECT_EQ(grid.MaxScrollX(), 0);
        dlg.Raise();
        EXPECT_TRUE(CellEndsWithDots(grid, longRow)) << longProject;
        const wxImage whole = ShownCell(grid, 1, shortRow);
        EXPECT_FALSE(testsupport::EndsWithDots(whole, testsupport::GroundOf(whole))) << names[static_cast<std::size_t>(shortRow)];
        EXPECT_TRUE(testsupport::SaveWindowScreenshot(&dlg, (m_screens / "pavanel-dialog-long-names.png").string()));

        // The files of a folder to import: more than the list shows, so a
        // vertical bar, and still nothing to scroll sideways.
        auto* importMode = static_cast<wxCheckBox*>(dlg.FindWindow(kIdImportMode));
        ASSERT_TRUE(importMode->IsEnabled());
        importMode->SetValue(true);
        dlg.RunCommand(kIdImportMode);
        // The folder is set directly rather than through the tree dialog, and the pump lets the
        // list fill.
        dlg.SetSourceFolder(source);
        testsupport::PumpEvents(200);
        ASSERT_EQ(grid.count(), 40);
        EXPECT_TRUE(grid.HasVerticalBar());
        EXPECT_FALSE(grid.HasHorizontalBar());
        EXPECT_EQ(grid.MaxScrollX(), 0);
        EXPECT_TRUE(CellEndsWithDots(grid, 0)) << dlg.names()[0];
    });
    ASSERT_TRUE(seen);
}

}  // namespace

namespace {

// Pastes `text` into a text field through the X server: a click into it,
// Ctrl+A, the text on the clipboard and Ctrl+V, as a user brings in what the
// keyboard cannot type. Steps of a running script.
void PasteInto(testsupport::XInputScript& script, std::function<wxTextEntry*()> field,
               std::function<wxWindow*()> window, const wxString& text) {
    // The window is found through a function each time a step runs, because the dialog does not
    // exist yet when the script is built.
    script.Do([window] {
        testsupport::XPointTo(window());
        testsupport::XLeftClick();
    })
        .Then([window] { return wxWindow::FindFocus() == window(); })
        .Do([text] {
            // Ctrl+A selects the field's old text first, so Ctrl+V replaces it. The clipboard is
            // filled only if it opens, and the last step then waits until the field holds exactly
            // the text.
            testsupport::XPressKey('a', wxMOD_CONTROL);
            if (wxTheClipboard->Open()) {
                wxTheClipboard->SetData(new wxTextDataObject(text));
                wxTheClipboard->Close();
            }
        })
        .Do([] { testsupport::XPressKey('v', wxMOD_CONTROL); })
        .Then([field, text] { return field()->GetValue() == text; });
}

// Waits for the shown message box, keeps its text and closes it with Enter.
void AnswerBox(testsupport::XInputScript& script, std::vector<std::string>& texts, const std::string& shot = {}) {
    // Waits until a message box is both found and mapped on the X server before reading it, so
    // Enter goes to the box and not to the dialog below it.
    script.Then([] {
              auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
              return box && testsupport::XStateOf(box).viewable;
          })
        .Do([&texts, shot] {
            auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
            texts.push_back(box->text());
            // With a screenshot name, the box is repainted synchronously and its screen area is
            // saved as a png before Enter closes it.
            if (!shot.empty()) {
                box->Refresh();
                box->Update();
                testsupport::GrabScreenArea(testsupport::XStateOf(box).screen).SaveFile(testsupport::Screen(shot), wxBITMAP_TYPE_PNG);
            }
            testsupport::XPressKey(WXK_RETURN);
        })
        .Then([] { return !testsupport::FindShownDialog<platform::ui::MessageBoxDialog>(); });
}

// Whether the toolkit's drop-down of a combo box is open.
bool DropDownShown(wxComboBox* combo) {
    using Get = void (*)(void*, const char*, ...);
    // g_object_get is found at run time with dlsym and kept in a static. If it is missing, or the
    // combo has no native handle, the drop-down counts as closed.
    static const auto get = reinterpret_cast<Get>(::dlsym(RTLD_DEFAULT, "g_object_get"));
    int shown = 0;
    // Reads the toolkit combo box's "popup-shown" property, with a null pointer ending the
    // property list.
    if (get && combo->GetHandle()) get(combo->GetHandle(), "popup-shown", &shown, nullptr);
    return shown != 0;
}

// Opens the voice combo's drop-down through the X server and chooses the
// entry `text` with the arrow keys and Enter.
void PickVoice(testsupport::XInputScript& script, std::function<wxComboBox*()> combo, const std::string& text) {
    script.Do([combo] {
              wxComboBox* c = combo();
              const wxSize size = c->GetClientSize();
              // The click goes eight pixels inside the right edge, at half height, where the combo
              // draws its drop-down button.
              testsupport::XPointTo(c, wxPoint(size.x - 8, size.y / 2));  // its button
              testsupport::XLeftClick();
          })
        .Then([combo] { return DropDownShown(combo()); })
        .Do([combo, text] {
            // Home goes to the first entry, wherever the drop-down opened.
            testsupport::XPressKey(WXK_HOME);
            // One Down press is made for each entry before the wanted one. If the text is not
            // found, FindString returns a negative index and no key is pressed.
            const int at = combo()->FindString(wxString::FromUTF8(text));
            for (int i = 0; i < at; ++i) testsupport::XPressKey(WXK_DOWN);
        })
        .Do([] { testsupport::XPressKey(WXK_RETURN); })
        .Then([combo] { return !DropDownShown(combo()); });
}

}  // namespace

// Texts the project file cannot hold, typed (pasted) into the part's name or
// picked from the voice list, are refused with a real message box naming the
// characters; the field keeps its old text and nothing is stored. The same
// for a show picture picked for a face. The voice list offers the project's
// videos too, and one picked is stored as the part's voice text.
TEST_F(ProjectDialogsWindow, PartParametersRefuseWhatTheFileCannotHoldAndOfferTheVideos) {
    CProjectStore& store = CProjectStore::Instance();
    const int part = PartNamed("燕麦色开衫");
    ASSERT_GE(part, 0);
    // The part must start with this voice text, so the value after the refusal can be compared
    // with it.
    ASSERT_EQ(store.Part(part).VoiceText(), "开衫介绍.wav");
    const fs::path project = m_base.path() / kSeries;
    // The sound and picture names written here use characters outside those the file can hold, as
    // the expected box texts say. The video gives the voice list a webm entry from the videodb
    // folder.
    m_base.write(fs::relative(project / "音乐及语音" / "소개.wav", m_base.path()), "RIFF");
    m_base.write(fs::relative(project / "videodb" / "开衫走秀.webm", m_base.path()), "webm");
    fs::copy_file(project / "展示及说明图片" / "燕麦色开衫_展示.jpg", project / "展示及说明图片" / "정면.jpg");
    // Picks the copied picture with the refused name if the list shows it, and confirms either
    // way.
    CProjectParamDlg::ListDialogHook() = [](CPicVoiceListDlg& list) {
        testsupport::DeliverEvents(150);
        const auto& names = list.names();
        const auto it = std::find(names.begin(), names.end(), "정면.jpg");
        if (it != names.end()) list.SelectRow(static_cast<int>(it - names.begin()));
        list.Confirm();
    };
    const fs::path file = m_base.path() / "KZV网页项目文件" / (std::string(kSeries) + ".dm3");
    // The file's bytes before any step, compared later to show that the refused save wrote
    // nothing.
    const auto before = testsupport::ReadAll(file);
    m_view->editor().SelectPart(part);
    m_view->CheckChanged(kIdProcessing, true);
    // From here the real message boxes show, so the script has to find them on the X server and
    // answer them with Enter.
    m_recorder.reset();  // the real boxes

    // Each lambda finds the shown dialog again on every call, because the dialog only opens once
    // the click below runs.
    auto dlg = [] { return testsupport::FindShownDialog<CProjectParamDlg>(); };
    auto name = [dlg] { return static_cast<wxTextCtrl*>(dlg()->control(kIdGoodsName)); };
    auto voice = [dlg] { return static_cast<wxComboBox*>(dlg()->control(kIdVoice)); };
    std::vector<std::string> listed, boxes;
    std::string nameAfter, voiceAfterRefusal, voiceAfterVideo;
    bool stored = true;
    testsupport::XInputScript script(100, 40000);
    // The script's first steps wait until the dialog is mapped, then record every voice entry it
    // offers.
    script.Then([dlg] { return dlg() && testsupport::XStateOf(dlg()).viewable; })
        .Do([&] {
            for (unsigned i = 0; i < voice()->GetCount(); ++i) listed.push_back(voice()->GetString(i).utf8_string());
        });
    PasteInto(script, [name] { return static_cast<wxTextEntry*>(name()); }, name, wxString::FromUTF8("김한A"));
    // Saving with the pasted name must be refused with the first box. The name field then keeps
    // its old text, and the file keeps its bytes.
    script.Do([dlg] { testsupport::XPointTo(dlg()->control(kIdSaveExit)); testsupport::XLeftClick(); });
    AnswerBox(script, boxes, "pavanel-parameters-refused.png");
    script.Do([&] {
        nameAfter = name()->GetValue().utf8_string();
        stored = testsupport::ReadAll(file) != before;
    });
    // Picking the sound with the refused name gives the second box, and the voice field returns to
    // its old value.
    PickVoice(script, voice, "소개.wav");
    AnswerBox(script, boxes);
    script.Do([&] { voiceAfterRefusal = voice()->GetValue().utf8_string(); });
    PickVoice(script, voice, "开衫走秀.webm");
    // Waits until the video name has reached the voice field before reading it back and clicking
    // the first face's picture-list cell, whose refused pick gives the third box.
    script.Then([&] { return voice()->GetValue() == wxString::FromUTF8("开衫走秀.webm"); })
        .Do([&] {
            voiceAfterVideo = voice()->GetValue().utf8_string();
            // The first face's "图片列表" cell opens the list of show pictures.
            CMediaListGrid& grid = dlg()->grid();
            const grid::Rect cell = grid.CellRect(1, 0);
            testsupport::XPointTo(&grid, wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
            testsupport::XLeftClick();
        });
    AnswerBox(script, boxes);
    // The last save, with only the video as voice, closes the dialog, and the script ends when no
    // dialog is found.
    script.Do([&] {
            testsupport::XPointTo(dlg()->control(kIdSaveExit));
            testsupport::XLeftClick();
        })
        .Then([dlg] { return !dlg(); });
    // If the script runs out of time, any shown box and the dialog are cancelled so their modal
    // loops return and the test can report the timeout.
    script.onTimeout = [dlg] {
        if (auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()) box->EndModal(wxID_CANCEL);
        if (dlg()) dlg()->EndModal(wxID_CANCEL);
    };
    // The script is started before the click, because the click opens the dialog's modal loop and
    // the script has to run from inside it.
    script.Start();
    testsupport::ClickOn(m_view->control(kIdWebPage));  // "试衣图片参数"
    // The wait allows 45000 ms, more than the script's own timeout, so a stuck run ends through
    // onTimeout and shows as timedOut.
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return script.done() || script.timedOut(); }, 45000));
    EXPECT_FALSE(script.timedOut());

    EXPECT_NE(std::find(listed.begin(), listed.end(), "소개.wav"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "开衫走秀.webm"), listed.end()) << "the project's videos are offered";
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "商品名称不能保存: 其中的“김한”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。");
    EXPECT_EQ(boxes[1], "语音文件不能保存: 其中的“소개”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。");
    EXPECT_EQ(boxes[2], "展示图片名不能保存: 其中的“정면”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。");
    // The refused picture pick left the first face's picture name as it was.
    EXPECT_EQ(store.GetFaceString(part, 1, 0), "燕麦色开衫_展示") << "the face keeps its picture";
    EXPECT_EQ(nameAfter, "燕麦色开衫") << "the field keeps its old text";
    EXPECT_FALSE(stored) << "nothing was saved by the refused save";
    EXPECT_EQ(voiceAfterRefusal, "开衫介绍.wav");
    EXPECT_EQ(voiceAfterVideo, "开衫走秀.webm");
    const dm3test::File f = dm3test::Read(file);
    ASSERT_TRUE(f.ok);
    const dm3test::Part& p = f.parts.at(static_cast<std::size_t>(part));
    EXPECT_EQ(platform::GbkToUtf8(p.nameGbk), "燕麦色开衫");
    // The voice text is read from the part's raw bytes at offset 437, over 26 bytes, and must be
    // the video's name.
    EXPECT_EQ(platform::GbkToUtf8(dm3test::Text(p.bytes, 437, 26)), "开衫走秀.webm");
}
