// The project chooser under a real X server: mode 0 opened right of a point,
// the web project picked with the mouse and opened; its names not editable
// by a second click and typed keys; a room background
// previewed and chosen; and "构建网上供客户下载的文件" from the client's menu:
// a project picked and packed, the package read back whole by a reader of the
// package layout written here, and the message the user sees. Screens go to
// screens/fitting-frame-chooser*.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/timer.h>

#include "controls/grid_ctrl.h"
#include "fitting_room/project_chooser.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "project_editor/project_file.h"
#include "shell/base_directory.h"
#include "shell/client_shell.h"
#include "shell/data_package.h"
#include "shell/deferred_request.h"
#include "shell/main_frame.h"
#include "shell/pack_chooser_hook.h"
#include "shell/sys_info.h"
#include "tests/fitting_room/window/chooser_driver.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_test_util.h"
#include "tests/support/user_input.h"
#include "tests/support/x_window_state.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace fs = std::filesystem;
using namespace fitting_room;
using testsupport::ReadAll;
using testsupport::TempDir;
using choosertest::ChooserDriver;

namespace {

// Fills a buffer where byte i is (i * 7 + seed * 31) mod 256, so each seed gives its own contents
// and a packed entry can be matched to its source file. For example, seed 1 starts 31, 38, 45, and
// seed 2 starts 62, 69.
std::vector<unsigned char> Bytes(int seed, std::size_t size) {
    std::vector<unsigned char> b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<unsigned char>(i * 7 + static_cast<std::size_t>(seed) * 31);
    return b;
}

// Serializes a project with a single part. The part name is the only thing that differs between
// the three projects written in MakeBase.
std::vector<unsigned char> ProjectBytes(const char* part) {
    auto project = std::make_unique<project_editor::ProjectFile>();
    project->SetPartCount(1);
    project->parts[0].SetName(part);
    const auto bytes = project_editor::WriteProjectBytes(*project);
    return {bytes.begin(), bytes.end()};
}

// Paints a gradient: red falls from 200 toward 120 down the image, green is fixed at 150 + tone,
// and blue rises from 90 toward 210 across it. With h = 520, the last row gets red 200 - 519 * 80
// / 520 = 121. The ASSERT_TRUE only returns from this helper, so a failed save does not stop the
// caller.
void SaveJpeg(const fs::path& p, int w, int h, int tone) {
    wxImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetRGB(x, y, 200 - y * 80 / h, 150 + tone, 90 + x * 120 / w);
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(img.SaveFile(wxString::FromUTF8(p.string()), wxBITMAP_TYPE_JPEG));
}

// Three web projects, one with its folder of pictures, sounds and show
// pictures; room and platform backgrounds.
void MakeBase(const TempDir& base) {
    // Only 春季新款 gets a folder of pictures, sounds and show pictures; 秋装 has none, which the
    // failure test relies on. The empty 空白.png must not become an entry. The upload folder is
    // created empty so the pack has somewhere to write.
    const fs::path web = "KZV网页项目文件";
    base.write(web / "春季新款.dm3", ProjectBytes("红色上衣"));
    base.write(web / "网页试衣项目.dm3", ProjectBytes("蓝色长裙"));
    base.write(web / "秋装.dm3", ProjectBytes("风衣"));
    const fs::path p = fs::path("服饰搭配自定试衣项目") / "春季新款";
    base.write(p / "试衣及按钮图片" / "红色上衣.png", Bytes(1, 23000));
    base.write(p / "试衣及按钮图片" / "按钮A.png", Bytes(2, 900));
    base.write(p / "试衣及按钮图片" / "空白.png", std::vector<unsigned char>{});
    base.write(p / "音乐及语音" / "欢迎.wav", Bytes(3, 4100));
    base.write(p / "展示及说明图片" / "说明.jpg", Bytes(4, 12345));
    fs::create_directories(base / "服饰搭配上传数据专区");
    SaveJpeg(base / "服饰搭配背景图" / "试衣间背景图.jpg", 460, 520, 0);
    SaveJpeg(base / "服饰搭配背景图" / "试衣间背景图海边.jpg", 800, 500, 60);
    SaveJpeg(base / "服饰搭配背景图" / "试衣平台背景.jpg", 800, 600, 30);
}

// Builds the path for a screenshot name under the screens directory.
std::string Screen(const char* name) { return (testsupport::ScreensDir() / name).string(); }

// Each test gets a fresh base and a shown 1200x800 parent frame at the origin, under which the
// chooser opens.
class ProjectChooserWindow : public ::testing::Test {
protected:
    void SetUp() override {
        MakeBase(base);
        parent = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(1200, 800));
        parent->Show();
        // Pumps events so the parent is mapped before any chooser is run over it.
        testsupport::PumpEvents(150);
    }
    void TearDown() override {
        parent->Destroy();
        testsupport::PumpEvents(50);
    }
    // The driver is built by the caller before this runs, because RunProjectChooser returns only
    // once the dialog has ended. A timeout is only an EXPECT, so the result is still returned and
    // checked.
    ChooserResult Run(ChooserMode mode, int x, int y, ChooserDriver& driver) {
        ChooserRequest request;
        request.mode = mode;
        request.x = x;
        request.y = y;
        request.base = base.path();
        const ChooserResult r = RunProjectChooser(parent, request);
        EXPECT_FALSE(driver.timedOut);
        return r;
    }
    TempDir base;
    wxFrame* parent = nullptr;
};

TEST_F(ProjectChooserWindow, PickingTheWebProjectInMode0) {
    ChooserDriver driver("网页试衣项目", 1007, Screen("fitting-frame-chooser.png"));
    driver.probeWrongTag = true;
    const ChooserResult r = Run(ChooserMode::Project, 900, 60, driver);
    EXPECT_FALSE(driver.seen.openEnabledByWrongTag);
    EXPECT_EQ(driver.seen.chosenByWrongTag, "");
    EXPECT_EQ(driver.seen.caption, wxString::FromUTF8("自选试衣项目"));
    // The rows are not in the order the files were written; they follow the byte order of the
    // UTF-8 names (春 E6, 秋 E7 A7, 网 E7 BD).
    EXPECT_EQ(driver.seen.rows, (std::vector<std::string>{"春季新款", "秋装", "网页试衣项目"}));
    // GetRight is the last pixel column, x + width - 1, hence the + 1.
    EXPECT_EQ(driver.seen.rect.GetRight() + 1, 900);  // right edge at x
    EXPECT_EQ(driver.seen.rect.GetTop(), 60);
    EXPECT_FALSE(driver.seen.openEnabledBefore);  // nothing chosen yet
    EXPECT_TRUE(driver.seen.openEnabledAfter);
    EXPECT_EQ(driver.seen.openLabel, wxString::FromUTF8("打开"));
    EXPECT_EQ(driver.seen.chosenText, wxString::FromUTF8("网页试衣项目"));
    EXPECT_FALSE(driver.seen.transparentShown);
    EXPECT_EQ(r.outcome, ChooserOutcome::Project);
    EXPECT_EQ(r.name, "网页试衣项目");

    // Closing without opening leaves everything as it was.
    ChooserDriver cancel("秋装", wxID_CANCEL, "");
    EXPECT_EQ(Run(ChooserMode::Project, 900, 60, cancel).outcome, ChooserOutcome::Cancelled);
    EXPECT_TRUE(cancel.pressed);
}

// The list's names are not for editing: a second click on the chosen name
// (after the double-click time) and typed keys show no editor over the cell
// on the X server, and the name stays as it is, on the screen and when the
// row is opened.
TEST_F(ProjectChooserWindow, TheNameCellTakesNoTypedText) {
    // The flags start true, so a script that never reaches its check fails the expectations
    // instead of passing by default.
    wxDialog* dlg = nullptr;
    CZYKGridCtrl* grid = nullptr;
    wxStaticText* chosen = nullptr;
    bool editorShown = true, editing = true;
    std::string textAfter;
    wxString chosenAfter;
    wxLongLong firstClick = 0;
    // Gives the centre of the name cell in column 1 of the given row, in grid coordinates.
    const auto rowCentre = [&](int row) {
        const grid::Rect r = grid->CellRect(1, row);
        return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    // An in-place editor would be a child window of the grid, so this asks the X server whether
    // any child is viewable.
    const auto anyEditorOnScreen = [&] {
        for (wxWindow* child : grid->GetChildren())
            if (testsupport::XStateOf(child).viewable) return true;
        return false;
    };
    testsupport::XInputScript script;
    // Waits until the chooser exists, its grid and label are found by id, and the dialog is
    // viewable on the X server before any input is sent.
    script
        .Then([&] {
            dlg = choosertest::FindChooser();
            if (!dlg) return false;
            grid = dynamic_cast<CZYKGridCtrl*>(dlg->FindWindow(1005));
            chosen = dynamic_cast<wxStaticText*>(dlg->FindWindow(1006));
            return grid && chosen && testsupport::XStateOf(dlg).viewable;
        })
        .Do([&] { testsupport::XPointTo(grid, rowCentre(2)); })  // 网页试衣项目
        .Do([&] {
            testsupport::XLeftClick();
            firstClick = wxGetLocalTimeMillis();
        })
        .Then([&] { return grid->GetCurrentDataRow() == 2 && wxGetLocalTimeMillis() - firstClick > 800; })
        .Do([] { testsupport::XLeftClick(); })
        .Do([] { testsupport::XType("abc"); })
        .Do([] { testsupport::XPressKey(WXK_RETURN); })
        .Then([&] {
            // Lets the typed keys and the Return press be handled before the editor, the cell text
            // and the label are read.
            testsupport::DeliverEvents(300);
            editorShown = anyEditorOnScreen();
            editing = grid->IsEditing();
            textAfter = grid->GetCellText(1, 2).text;
            chosenAfter = chosen->GetLabel();
            testsupport::SaveWindowScreenshot(dlg, Screen("fitting-frame-chooser-typed.png"));
            return true;
        })
        .Do([&] { testsupport::XPointTo(dlg->FindWindow(1007)); })
        .Do([] { testsupport::XLeftClick(); });
    // On timeout the dialog is ended with cancel, so RunProjectChooser returns and the test fails
    // instead of hanging.
    script.onTimeout = [&] {
        if (dlg) dlg->EndModal(wxID_CANCEL);
    };
    script.Start();
    ChooserRequest request;
    request.mode = ChooserMode::Project;
    request.x = 1000;
    request.y = 100;
    request.base = base.path();
    const ChooserResult r = RunProjectChooser(parent, request);
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(editorShown) << "an editor came up over the name";
    EXPECT_FALSE(editing);
    EXPECT_EQ(textAfter, "网页试衣项目");
    EXPECT_EQ(chosenAfter, wxString::FromUTF8("网页试衣项目"));
    EXPECT_EQ(r.outcome, ChooserOutcome::Project);
    EXPECT_EQ(r.name, "网页试衣项目");
}

// In this mode the top-left corner sits at the given point, unlike project mode, where the right
// edge sits at x.
TEST_F(ProjectChooserWindow, ARoomBackgroundIsPreviewedAndChosen) {
    ChooserDriver driver("试衣间背景图海边", 1007, Screen("fitting-frame-chooser-background.png"));
    const ChooserResult r = Run(ChooserMode::RoomBackground, 120, 70, driver);
    EXPECT_EQ(driver.seen.caption, wxString::FromUTF8("试衣间背景图"));
    // The platform background is in the same folder but is not offered in room mode.
    EXPECT_EQ(driver.seen.rows, (std::vector<std::string>{"试衣间背景图", "试衣间背景图海边"}));
    EXPECT_EQ(driver.seen.rect.GetTopLeft(), wxPoint(120, 70));
    EXPECT_TRUE(driver.seen.transparentShown);
    EXPECT_EQ(r.outcome, ChooserOutcome::RoomBackground);
    EXPECT_EQ(r.path, base / "服饰搭配背景图" / "试衣间背景图海边.jpg");

    // The second button gives the transparent outcome under a fixed name, whatever row is chosen.
    ChooserDriver transparent("试衣间背景图", 1008, "");
    const ChooserResult t = Run(ChooserMode::RoomBackground, 120, 70, transparent);
    EXPECT_EQ(t.outcome, ChooserOutcome::TransparentBackground);
    EXPECT_EQ(t.name, "kzv_透明试衣间背景");

    ChooserDriver platformPick("试衣平台背景", 1007, "");
    // Platform mode offers no transparent choice.
    const ChooserResult p = Run(ChooserMode::PlatformBackground, 120, 70, platformPick);
    EXPECT_FALSE(platformPick.seen.transparentShown);
    EXPECT_EQ(p.outcome, ChooserOutcome::PlatformBackground);
    EXPECT_EQ(p.path, base / "服饰搭配背景图" / "试衣平台背景.jpg");
}

// ---- a reader of the package layout, on its own ----

std::int32_t I32(const std::vector<unsigned char>& b, std::size_t at) {
    // Reads four bytes little-endian: the loop starts at the highest byte and shifts it up. Bytes
    // 10 01 00 00 give 0x110 = 272. b.at throws if the field runs past the end.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

// One entry read back: its kind letter, its name as raw GBK bytes, and a copy of its data.
struct ReadEntry {
    char kind;
    std::string nameGbk;
    std::vector<unsigned char> data;
};

// Header at 0 (magic "Aa ", name at 14, count 196, directory 200, pool 204,
// pool size 208), 32-byte entries (kind, name length, size at 8, data offset
// at 12, pool offset at 16), names in the pool unterminated.
bool ReadPackage(const std::vector<unsigned char>& b, std::string* packageName, std::vector<ReadEntry>* out) {
    // The file must be at least as long as the 316-byte header that the data follows.
    if (b.size() < 316 || b[0] != 'A' || b[1] != 'a' || b[2] != ' ') return false;
    *packageName = std::string(reinterpret_cast<const char*>(&b[14]));
    const std::int32_t count = I32(b, 196), dir = I32(b, 200), pool = I32(b, 204), poolSize = I32(b, 208);
    // The directory must start after the header and its count * 32 bytes must fit in the file.
    if (count < 1 || dir < 316 || static_cast<std::size_t>(dir) + static_cast<std::size_t>(count) * 32 > b.size())
        return false;
    // The name pool must follow the directory directly and run exactly to the end of the file.
    if (pool != dir + count * 32 || static_cast<std::size_t>(pool) + static_cast<std::size_t>(poolSize) != b.size())
        return false;
    // Each entry's data must start where the previous entry's ended. With sizes 5 and 7, the
    // offsets must be 316 and 321, and the directory must start at 328.
    std::int64_t next = 316;  // data back to back from the header on
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t e = static_cast<std::size_t>(dir) + static_cast<std::size_t>(i) * 32;
        // The name length is a signed byte, so lengths above 127 read as negative and are rejected
        // along with zero.
        const auto nameLength = static_cast<signed char>(b[e + 1]);
        const std::int32_t size = I32(b, e + 8), offset = I32(b, e + 12), nameAt = I32(b, e + 16);
        // The data must end before the directory, and the name must lie wholly inside the pool.
        if (offset != next || size < 0 || offset + size > dir || nameLength <= 0 || nameAt < 0 ||
            nameAt + nameLength > poolSize)
            return false;
        next += size;
        ReadEntry entry;
        entry.kind = static_cast<char>(b[e]);
        entry.nameGbk.assign(reinterpret_cast<const char*>(&b[static_cast<std::size_t>(pool + nameAt)]),
                             static_cast<std::size_t>(nameLength));
        entry.data.assign(b.begin() + offset, b.begin() + offset + size);
        out->push_back(std::move(entry));
    }
    // Any gap between the last data and the directory makes the package unreadable.
    return next == dir;
}

std::string Gbk(const std::string& utf8) {
    // Converts UTF-8 to GBK so expected names compare byte for byte with the names in the pool.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // GBK takes at most two bytes per character where UTF-8 takes one to three, so twice the input
    // plus 4 always fits.
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // ol is the space iconv left unused, so this trims the output to what was written.
    out.resize(out.size() - ol);
    return out;
}

class BuildForDownloadCommand : public ::testing::Test {
protected:
    // The shell keeps global state (deferred requests, system info, the data package, the base
    // directory and the pack hook), so each test resets it before starting the client.
    void SetUp() override {
        MakeBase(base);
        shell::ResetDeferred();
        shell::ResetSysInfo();
        shell::ResetDataPackage();
        shell::SetBaseDirectory(base.path());
        // Routes the build command's project choice to the pack chooser; one test replaces this
        // hook with its own.
        shell::SetPackChooser([](wxWindow* parent) { return RunPackChooser(parent); });
        frame = client.Start();
        ASSERT_NE(frame, nullptr);
        frame->ShowMaximised();
        testsupport::PumpEvents(200);
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        testsupport::PumpEvents(50);
        // Clears the hook and the deferred requests so the next test does not inherit them.
        shell::SetPackChooser({});
        shell::ResetDeferred();
    }
    TempDir base;
    ClientShell client;
    CMainFrame* frame = nullptr;
};

TEST_F(BuildForDownloadCommand, PacksThePickedProjectAndSaysWhere) {
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(MenuItemId(ID_BUILD_DOWNLOAD_FILES)));
    // The recorder must exist before the command runs so it captures the box the command shows.
    platform::ui::MessageBoxRecorder boxes;
    ChooserDriver driver("春季新款", 1007, Screen("fitting-frame-chooser-pack.png"));
    frame->RunCommand(ID_BUILD_DOWNLOAD_FILES);
    EXPECT_FALSE(driver.timedOut);
    // The pack chooser labels its confirm button differently from project mode.
    EXPECT_EQ(driver.seen.openLabel, wxString::FromUTF8("开始构建"));

    const fs::path package = base / "服饰搭配上传数据专区" / "春季新款.rar";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "网上供客户下载的文件已构建: " + package.string());
    EXPECT_EQ(boxes.shown()[0].icon, platform::MbIcon::Information);

    std::string name;
    std::vector<ReadEntry> entries;
    ASSERT_TRUE(ReadPackage(ReadAll(package), &name, &entries));
    EXPECT_EQ(name, Gbk("春季新款"));
    // The project file first, then each folder's files in name order; the
    // empty picture has no data to carry and no entry.
    const fs::path p = base / "服饰搭配自定试衣项目" / "春季新款";
    struct Want {
        char kind;
        std::string name;
        fs::path file;
    };
    // Six files exist but five are wanted: the empty picture is left out, and the size check below
    // proves it. The project entry is named without its .dm3 extension.
    const std::vector<Want> want = {
        {'H', "春季新款", base / "KZV网页项目文件" / "春季新款.dm3"},
        {'A', "按钮A.png", p / "试衣及按钮图片" / "按钮A.png"},
        {'A', "红色上衣.png", p / "试衣及按钮图片" / "红色上衣.png"},
        {'B', "欢迎.wav", p / "音乐及语音" / "欢迎.wav"},
        {'C', "说明.jpg", p / "展示及说明图片" / "说明.jpg"},
    };
    // Only the first entry's kind is checked by position; the rest are found by name, so their
    // order after the project file is not checked.
    std::map<std::string, const ReadEntry*> byName;
    for (const ReadEntry& e : entries) byName[e.nameGbk] = &e;
    ASSERT_EQ(entries.size(), want.size());
    EXPECT_EQ(entries[0].kind, 'H');
    for (const Want& w : want) {
        SCOPED_TRACE(w.name);
        const auto it = byName.find(Gbk(w.name));
        ASSERT_NE(it, byName.end());
        EXPECT_EQ(it->second->kind, w.kind);
        EXPECT_EQ(it->second->data, ReadAll(w.file));
    }
}

// The series project of the demo base, as a user of `make run` packs it:
// every file of its three folders (its voices among them) comes back whole.
TEST_F(BuildForDownloadCommand, PacksTheDemoSeriesProjectWithItsVoices) {
    // Uses the demo base and fails early if the fixture project is missing.
    const std::string project = "2010秋冬女装";
    const fs::path demo = testsupport::DemoBase();
    ASSERT_TRUE(testsupport::FixtureExists(demo / "KZV网页项目文件" / (project + ".dm3")));
    // The demo is copied over the test base, replacing any files of the same name.
    fs::copy(demo, base.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    platform::ui::MessageBoxRecorder boxes;
    ChooserDriver driver(project, 1007, "");
    frame->RunCommand(ID_BUILD_DOWNLOAD_FILES);
    EXPECT_FALSE(driver.timedOut);
    const fs::path package = base / "服饰搭配上传数据专区" / (project + ".rar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "网上供客户下载的文件已构建: " + package.string());

    std::string name;
    std::vector<ReadEntry> entries;
    ASSERT_TRUE(ReadPackage(ReadAll(package), &name, &entries));
    EXPECT_EQ(name, Gbk(project));
    // The expected entries come from listing the project's three folders on disk, so the test
    // follows whatever files the demo holds.
    std::map<std::string, std::pair<char, std::vector<unsigned char>>> want;
    want[Gbk(project)] = {'H', ReadAll(base / "KZV网页项目文件" / (project + ".dm3"))};
    const std::pair<const char*, char> folders[] = {{"试衣及按钮图片", 'A'}, {"音乐及语音", 'B'}, {"展示及说明图片", 'C'}};
    for (const auto& [folder, kind] : folders)
        for (const auto& e : fs::directory_iterator(base / project / folder))
            want[Gbk(e.path().filename().string())] = {kind, ReadAll(e.path())};
    ASSERT_EQ(entries.size(), want.size());
    for (const ReadEntry& e : entries) {
        const auto it = want.find(e.nameGbk);
        ASSERT_NE(it, want.end());
        EXPECT_EQ(e.kind, it->second.first);
        EXPECT_EQ(e.data, it->second.second);
    }
    // Makes sure the voice file is among the expected entries and has the sound kind.
    ASSERT_TRUE(want.count(Gbk("开衫介绍.wav")));
    EXPECT_EQ(want[Gbk("开衫介绍.wav")].first, 'B');
}

// The pack chooser driven through the X server as a user does: a row clicked,
// another reached with the arrow keys, "开始构建" clicked. The row the keys
// reached is the one packed.
TEST_F(BuildForDownloadCommand, TheRowReachedWithTheArrowKeysIsPacked) {
    platform::ui::MessageBoxRecorder boxes;
    wxDialog* dlg = nullptr;
    CZYKGridCtrl* grid = nullptr;
    wxStaticText* chosen = nullptr;
    wxString afterClick, afterKeys;
    // Gives the centre of the name cell in column 1 of the given row, as in the earlier test.
    const auto rowCentre = [&](int row) {
        const grid::Rect r = grid->CellRect(1, row);
        return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    testsupport::XInputScript script;
    script
        .Then([&] {
            dlg = choosertest::FindChooser();
            if (!dlg) return false;
            grid = dynamic_cast<CZYKGridCtrl*>(dlg->FindWindow(1005));
            chosen = dynamic_cast<wxStaticText*>(dlg->FindWindow(1006));
            return grid && chosen;
        })
        .Do([&] { testsupport::XPointTo(grid, rowCentre(2)); })  // 网页试衣项目
        .Do([] { testsupport::XLeftClick(); })
        .Then([&] {
            afterClick = chosen->GetLabel();
            return grid->GetCurrentDataRow() == 2;
        })
        .Do([] { testsupport::XKey(WXK_UP); })
        .Do([] { testsupport::XKey(WXK_UP); })
        .Then([&] {
            // Keeps waiting until the keys have moved the current row, then reads the label that
            // the keys set.
            if (grid->GetCurrentDataRow() != 0) return false;
            afterKeys = chosen->GetLabel();
            testsupport::SaveWindowScreenshot(dlg, Screen("fitting-frame-chooser-keys.png"));
            return true;
        })
        .Do([&] { testsupport::XPointTo(dlg->FindWindow(1007)); })
        .Do([] { testsupport::XLeftClick(); });
    script.onTimeout = [&] {
        if (dlg) dlg->EndModal(wxID_CANCEL);
    };
    script.Start();
    frame->RunCommand(ID_BUILD_DOWNLOAD_FILES);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(afterClick, wxString::FromUTF8("网页试衣项目"));
    EXPECT_EQ(afterKeys, wxString::FromUTF8("春季新款"));
    const fs::path package = base / "服饰搭配上传数据专区" / "春季新款.rar";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "网上供客户下载的文件已构建: " + package.string());
    // The file check confirms the package was written, not only announced.
    EXPECT_TRUE(fs::exists(package));
}

// The pointer's shape as the X server shows it where the pointer stands:
// its name when the cursor theme gave it one, and its pixels.
struct PointerShape {
    std::string name;
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const PointerShape& o) const {
        return name == o.name && width == o.width && height == o.height && pixels == o.pixels;
    }
};

PointerShape PointerShown() {
    PointerShape shape;
    // Opens a separate display connection for the query; with no display it returns an empty
    // shape.
    Display* x = XOpenDisplay(nullptr);
    if (!x) return shape;
    if (XFixesCursorImage* c = XFixesGetCursorImage(x)) {
        shape.name = c->name ? c->name : "";
        shape.width = c->width;
        shape.height = c->height;
        // The cursor image holds width * height pixels, one unsigned long each.
        shape.pixels.assign(c->pixels, c->pixels + static_cast<std::size_t>(c->width) * c->height);
        XFree(c);
    }
    XCloseDisplay(x);
    return shape;
}

// Columns of a gauge on the screen that its bar fills: those with a pixel
// that differs clearly from the empty trough at the right end of its row.
int FilledColumns(const wxImage& shot) {
    if (!shot.IsOk()) return -1;
    const int tx = shot.GetWidth() - 3;
    int filled = 0;
    for (int x = 0; x < tx; ++x) {
        bool differs = false;
        for (int y = 0; y < shot.GetHeight() && !differs; ++y)
            differs = std::abs(shot.GetRed(x, y) - shot.GetRed(tx, y)) + std::abs(shot.GetGreen(x, y) - shot.GetGreen(tx, y)) +
                          std::abs(shot.GetBlue(x, y) - shot.GetBlue(tx, y)) > 60;
        filled += differs;
    }
    return filled;
}

// A pack that takes a while (its packer waits a little at each step, as on
// a slow disk): the chooser shows on the screen how far it is, the pointer
// over it is the busy one, and it stays through a close request; then the
// message comes as before, and the package is byte for byte what a pack
// without the window writes.
TEST_F(BuildForDownloadCommand, APackShowsHowFarItIsWhileThePointerIsBusy) {
    const fs::path pictures = fs::path("服饰搭配自定试衣项目") / "春季新款" / "试衣及按钮图片";
    // Adds 30 pictures of 150000 bytes to the three already in the folder, so the pack takes many
    // steps.
    for (int i = 0; i < 30; ++i) base.write(pictures / ("图" + std::to_string(100 + i) + ".png"), Bytes(i, 150000));
    shell::SetPackChooser([this](wxWindow* parent) {
        ChooserRequest request;
        request.mode = ChooserMode::Pack;
        const ProjectPacker client = ClientPacker(base.path());
        // Wraps the client's packer and sleeps 80 ms after each progress report, which slows the
        // pack enough for the script to see it midway.
        request.packer = [client](std::string_view name, const PackProgress& progress, fs::path* package,
                                  std::string* error) {
            return client(name,
                          [&progress](std::uint64_t done, std::uint64_t total) {
                              progress(done, total);
                              std::this_thread::sleep_for(std::chrono::milliseconds(80));
                          },
                          package, error);
        };
        return PackReport(RunProjectChooser(parent, request));
    });
    platform::ui::MessageBoxRecorder boxes;

    wxDialog* dlg = nullptr;
    CZYKGridCtrl* grid = nullptr;
    wxGauge* gauge = nullptr;
    PointerShape idle, busy;
    wxImage early, later;
    int earlyValue = -1, laterValue = -1;
    wxString caption;
    bool stayed = false, busyFlag = false;
    const auto gaugeShot = [&] {
        const wxRect r = gauge->GetScreenRect();
        return testsupport::GrabScreenArea(r);
    };
    testsupport::XInputScript script(100, 30000);
    script
        .Then([&] {
            dlg = choosertest::FindChooser();
            if (!dlg) return false;
            grid = dynamic_cast<CZYKGridCtrl*>(dlg->FindWindow(1005));
            for (wxWindow* child : dlg->GetChildren())
                if (auto* g = dynamic_cast<wxGauge*>(child)) gauge = g;
            return grid && gauge && testsupport::XStateOf(dlg).viewable;
        })
        .Do([&] {
            // Row 0 holds the only project with a folder, so this pack succeeds.
            const grid::Rect r = grid->CellRect(1, 0);  // 春季新款
            testsupport::XPointTo(grid, wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        })
        .Do([] { testsupport::XLeftClick(); })
        .Then([&] { return dlg->FindWindow(1007)->IsEnabled(); })
        .Do([&] { testsupport::XPointTo(dlg->FindWindow(1007)); })
        .Then([&] {
            // Records the pointer over the button before the click, as the idle shape to compare
            // with.
            idle = PointerShown();
            testsupport::XLeftClick();
            return true;
        })
        // Under way: the bar has moved but not ended.
        .Then([&] {
            // A value from 10 to 50 means the pack is running but far from done; until then the
            // step keeps waiting.
            if (!gauge->IsShown() || gauge->GetValue() < 10 || gauge->GetValue() > 50) return false;
            earlyValue = gauge->GetValue();
            early = gaugeShot();
            busy = PointerShown();
            busyFlag = wxIsBusy();
            caption = dlg->GetTitle();
            return true;
        })
        // A close request while it packs: the dialog stays.
        .Do([&] { testsupport::PressCloseBox(dlg); })
        .Then([&] {
            // The bar must have moved at least 30 more and still be below 100, so the dialog is
            // checked while packing goes on after the close request.
            if (gauge->GetValue() < earlyValue + 30 || gauge->GetValue() >= 100) return false;
            stayed = choosertest::FindChooser() == dlg && testsupport::XStateOf(dlg).viewable;
            laterValue = gauge->GetValue();
            later = gaugeShot();
            testsupport::SaveWindowScreenshot(dlg, Screen("fitting-frame-chooser-packing.png"));
            return true;
        })
        .Then([] { return choosertest::FindChooser() == nullptr; });
    script.onTimeout = [&] {
        // Ends whichever chooser is up, so a stuck run returns instead of hanging.
        if (auto* shown = choosertest::FindChooser()) shown->EndModal(wxID_CANCEL);
    };
    script.Start();
    frame->RunCommand(ID_BUILD_DOWNLOAD_FILES);
    ASSERT_FALSE(script.timedOut());

    // Prints the measured shapes and bar values to the log, for reading alongside the screenshots.
    std::printf("pointer idle '%s' %dx%d, busy '%s' %dx%d; bar %d%% -> %d%%, filled %d -> %d columns\n",
                idle.name.c_str(), idle.width, idle.height, busy.name.c_str(), busy.width, busy.height, earlyValue,
                laterValue, FilledColumns(early), FilledColumns(later));
    EXPECT_EQ(caption, wxString::FromUTF8("正在组合输出文件,....."));
    EXPECT_FALSE(busy == idle) << "the pointer did not change while packing";
    EXPECT_TRUE(busyFlag);
    // Comparing filled columns checks the bar as drawn on screen, not only the gauge's value.
    EXPECT_GT(FilledColumns(later), FilledColumns(early));
    EXPECT_GT(FilledColumns(early), 0);
    EXPECT_TRUE(stayed);
    // Afterwards the pointer is the usual one again.
    EXPECT_FALSE(wxIsBusy());

    // The message as before, and the package as a pack without the window writes it.
    const fs::path package = base / "服饰搭配上传数据专区" / "春季新款.rar";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "网上供客户下载的文件已构建: " + package.string());
    // Packs a copy of the base with the data package alone, after removing the copied package so
    // that this pack writes a fresh one. Equal bytes show the progress window does not change what
    // is written.
    TempDir other;
    fs::copy(base.path(), other.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(other / "服饰搭配上传数据专区" / "春季新款.rar");
    shell::CDataPackage plain;
    plain.SetDirectories(other.path());
    ASSERT_TRUE(plain.Pack("春季新款")) << plain.GetLastErrorText();
    const auto written = ReadAll(package);
    std::string name;
    std::vector<ReadEntry> entries;
    ASSERT_TRUE(ReadPackage(written, &name, &entries));
    EXPECT_EQ(entries.size(), 35u);  // the project file, 32 pictures (not the empty one), a voice, a show picture
    EXPECT_TRUE(written == ReadAll(other / "服饰搭配上传数据专区" / "春季新款.rar"));
}

// 秋装 has no project folder, so the pack fails with an exclamation box and writes no package.
TEST_F(BuildForDownloadCommand, AProjectWithoutItsFolderIsReportedAndNotPacked) {
    platform::ui::MessageBoxRecorder boxes;
    ChooserDriver driver("秋装", 1007, "");
    frame->RunCommand(ID_BUILD_DOWNLOAD_FILES);
    EXPECT_FALSE(driver.timedOut);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "构建网上供客户下载的文件失败: 试衣项目目录不存在!!");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MbIcon::Exclamation);
    EXPECT_FALSE(fs::exists(base / "服饰搭配上传数据专区" / "秋装.rar"));

    // Cancelled: nothing packed, nothing said.
    ChooserDriver cancel("春季新款", wxID_CANCEL, "");
    frame->RunCommand(ID_BUILD_DOWNLOAD_FILES);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(fs::exists(base / "服饰搭配上传数据专区" / "春季新款.rar"));
}

}  // namespace
