// The web page dialog opened from Pavanel's "创建搭配网页" on a copy of the demo
// base directory, and published sites in headless Chromium on a loopback HTTP
// server: no console error, every picture loads, a click on a thumbnail
// dresses the model (the garment's own pixels appear at its place). Screens:
// screens/pavanel-dialog-web*.png and screens/web-*.png.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include "platform/files.h"
#include "platform/image/picture_io.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_dialog.h"
#include "project_editor/pavanel_frame.h"
#include "project_editor/pavanel_view.h"
#include "project_editor/shell_tree_ctrl.h"
#include "project_editor/project_store.h"
#include "project_editor/stage_slot.h"
#include "project_editor/sys_set_info.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/support/x_window_state.h"
#include "tests/web_publish/browser_support.h"
#include "web_publish/build_web_page_dlg.h"
#include "web_publish/picture_work_wx.h"
#include "web_publish/web_site_build.h"

namespace fs = std::filesystem;
using namespace project_editor;
using namespace web_publish;

namespace {

// The series project that the demo's settings open first: the first test checks that the store's
// project name equals it once the frame is open.
const char* const kSeries = "2010秋冬女装";
// SetUp copies it into each test's base, and the video-page test stores it as the series name
// before the frame opens.
const char* const kVideoProject = "秋冬新品视频";  // the demo's project for the video page

// Percent-encodes every byte of the UTF-8 text except ASCII letters, digits and / . _ - (checked
// on the byte as unsigned char, in the default C locale), so a Chinese path works in a URL; for
// example "a b/视" becomes "a%20b/" followed by three %XX groups, one for each byte of the
// character.
std::string UrlPath(const std::string& utf8) {
    std::string out;
    // Room for "%XX" plus the terminating zero that snprintf writes.
    char buf[4];
    for (unsigned char c : utf8) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            // Two upper-case hex digits per byte: byte 0x2F would be kept as '/', but byte 0x20
            // becomes "%20".
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// The entry the page shows first in its first tab (the lowest category after
// the model's), and points of its garment's opaque pixels on the stage with
// their colours.
struct GarmentProbe {
    // Stays -1 when no published entry has a category above the model's; the tests assert it is at
    // least zero.
    int entry = -1;
    // Stage coordinates as {x, y}; index i here matches index i in colours.
    std::vector<std::array<int, 2>> points;
    // The picture's own red, green and blue at that point, compared later with what Chromium
    // shows.
    std::vector<std::array<int, 3>> colours;
};

// Finds the entry that the page's first tab shows first, using the same collect-then-count-rule
// list the build publishes, and samples opaque pixels of its picture mapped onto the stage.
GarmentProbe ProbeFirstGarment(const ProjectFile& project, const fs::path& base) {
    GarmentProbe probe;
    PublishList list = CollectPublishList(project);
    ApplyCountRule(list);
    // Starts higher than the low categories, so the first entry with kind 1 or more replaces it;
    // the strict < keeps the earliest entry among entries of equal kind.
    int best = 99;
    for (int e = 0; e < list.count; ++e) {
        // Kind is the category letter minus 'A'; kind 0 (the model's category) and letters below
        // 'A' fail the kind >= 1 test, and the comma sets both best and the entry.
        const int kind = static_cast<unsigned char>(project.parts.at(list.at(e).part).Category()) - 'A';
        if (kind >= 1 && kind < best) best = kind, probe.entry = e;
    }
    // No garment: the probe goes back empty and the caller's ASSERT_GE on entry fails.
    if (probe.entry < 0) return probe;
    const PartRecord& part = project.parts.at(static_cast<std::size_t>(list.at(probe.entry).part));
    // The picture is the part's name plus ".png" in the project's picture folder, resolved against
    // the base directory.
    const fs::path picture = StoredFolderPath(project.header.PictureFolder(), base) / (part.PictureName() + ".png");
    const wxImage image = platform::image::LoadPicture(picture);
    // A probe with an entry but no points comes back for an unreadable picture, one without alpha,
    // or a scaled part, because the mapping below assumes one picture pixel per stage pixel;
    // ExpectDressedInBrowser then fails on its empty-points assertion.
    if (!image.IsOk() || !image.HasAlpha() || part.Scale() != 1.0f) return probe;
    // A grid over the picture: opaque pixels only, inside the 460 x 520 stage.
    for (int gy = 1; gy < 8 && probe.points.size() < 12; ++gy) {
        for (int gx = 1; gx < 6; ++gx) {
            // For a 300 x 400 picture, gx = 1 and gy = 1 give px = 50 and py = 50.
            const int px = image.GetWidth() * gx / 6, py = image.GetHeight() * gy / 8;
            // Only fully opaque pixels are used, so that the browser colour can be compared
            // without blending against the stage.
            if (image.GetAlpha(px, py) != 255) continue;
            // A project keeps the corner of the square around the picture.
            const int w = image.GetWidth(), h = image.GetHeight();
            // The square's side is the larger dimension and the picture sits centred in it: a 300
            // wide, 400 high picture gets (400 - 300) / 2 = 50 added to x and nothing to y, so px
            // = 50 lands at stage x X() + 100.
            const int sx = part.X() + (h > w ? (h - w) / 2 : 0) + px, sy = part.Y() + (w > h ? (w - h) / 2 : 0) + py;
            // Points that fall off the stage are dropped rather than clipped.
            if (sx < 0 || sy < 0 || sx >= 460 || sy >= 520) continue;
            probe.points.push_back({sx, sy});
            probe.colours.push_back({image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py)});
        }
    }
    return probe;
}

// The largest single-channel difference: (10,20,30) against (15,18,50) gives max(5, 2, 20) = 20.
int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Whether the toolkit's drop-down of a choice control is open.
bool DropDownShown(wxChoice* choice) {
    using Get = void (*)(void*, const char*, ...);
    // Resolved once, through symbols already loaded into the process; if the lookup fails, get is
    // null and the drop-down is always reported closed.
    static const auto get = reinterpret_cast<Get>(::dlsym(RTLD_DEFAULT, "g_object_get"));
    int shown = 0;
    // Reads the widget's "popup-shown" property into an int; the nullptr ends the variadic
    // name/value list.
    if (get && choice->GetHandle()) get(choice->GetHandle(), "popup-shown", &shown, nullptr);
    return shown != 0;
}

// Opens the choice's drop-down with a click through the X server, goes
// `down` entries down with the arrow key and chooses with Enter.
void ChooseThroughX(wxChoice* choice, int down) {
    // The pointer is moved onto the control and clicked through the X server, so the real toolkit
    // opens the drop-down.
    testsupport::XPointTo(choice);
    testsupport::XLeftClick();
    // A fatal assertion here returns only from this helper; callers follow it with their own
    // waits, which then fail or time out.
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return DropDownShown(choice); })) << "the drop-down opens";
    // Events keep being delivered for a while after the drop-down reports shown, before any key is
    // sent.
    testsupport::DeliverEvents(150);
    // With down = 0 only Enter is pressed, which picks the highlighted entry again; one test uses
    // that to count a pick of the same template.
    for (int i = 0; i < down; ++i) {
        testsupport::XPressKey(WXK_DOWN);
        testsupport::DeliverEvents(60);
    }
    // After Enter the helper waits until the property reports the drop-down closed, so the caller
    // sees the choice's new selection.
    testsupport::XPressKey(WXK_RETURN);
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return !DropDownShown(choice); })) << "the drop-down closes";
}

// The place in the published list of the part with this picture.
int EntryOf(const ProjectFile& project, const std::string& picture) {
    // The list is built exactly as in ProbeFirstGarment, so the returned place matches the page's
    // data-entry numbers; -1 when no entry has that picture name.
    PublishList list = CollectPublishList(project);
    ApplyCountRule(list);
    for (int e = 0; e < list.count; ++e)
        if (project.parts.at(static_cast<std::size_t>(list.at(e).part)).PictureName() == picture) return e;
    return -1;
}

// The clicks that play an entry's voice on the fitting room page: its
// category's tab, its thumbnail, then "听介绍" (the first button of its actions).
std::string VoiceClicks(const ProjectFile& project, const std::string& picture) {
    const int e = EntryOf(project, picture);
    PublishList list = CollectPublishList(project);
    const int kind = project.parts.at(static_cast<std::size_t>(list.at(e).part)).Category() - 'A';
    // The three selectors are joined with "||" in click order; for kind 2 and entry 5 the result
    // is .kzv-tab[data-kind="2"]||.kzv-thumb[data-entry="5"]||.kzv-actions button.
    return ".kzv-tab[data-kind=\"" + std::to_string(kind) + "\"]||.kzv-thumb[data-entry=\"" + std::to_string(e) +
           "\"]||.kzv-actions button";
}

// False when the tail is longer than the text; an empty tail always matches.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Opens the page, clicks the probe's thumbnail and checks what a visitor sees.
void ExpectDressedInBrowser(const fs::path& outputFolder, const std::string& pageFolder, const std::string& page,
                            const GarmentProbe& probe, const fs::path& shot) {
    // Serves the output folder over loopback HTTP for the lifetime of this function.
    testsupport::HttpTestServer server(outputFolder);
    ASSERT_TRUE(server.running());
    // Page folder and page name are percent-encoded together, and the "/" between them is kept.
    const std::string url = server.url("/site/" + UrlPath(pageFolder + "/" + page + ".htm"));
    // The thumbnail to click, chosen by the same entry number the probe found.
    const std::string selector = ".kzv-thumb[data-entry=\"" + std::to_string(probe.entry) + "\"]";
    // The report carries stage colours at the probe points before and after the click, the console
    // errors, the broken pictures and the worn entries.
    const testsupport::BrowserReport r = testsupport::CheckPageInBrowser(url, shot, selector, probe.points);
    ASSERT_TRUE(r.driven) << r.failure;
    // The streamed message, front() included, is only evaluated when the expectation fails, so it
    // never reads an empty vector.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_TRUE(r.broken.empty()) << r.broken.front();
    // The probe's entry must be among the entries the page reports as worn after the click.
    EXPECT_NE(std::find(r.worn.begin(), r.worn.end(), probe.entry), r.worn.end()) << "the garment is worn";
    // One colour before and after is needed per probe point before they are indexed below; a probe
    // without points fails the next line.
    ASSERT_EQ(r.after.size(), probe.points.size());
    ASSERT_FALSE(probe.points.empty());
    int changed = 0;
    for (std::size_t i = 0; i < probe.points.size(); ++i) {
        // After the click every point must be within 10 per channel of the garment picture's own
        // colour.
        EXPECT_LE(Distance(r.after[i], probe.colours[i]), 10)
            << "garment pixel at stage " << probe.points[i][0] << "," << probe.points[i][1];
        // Counts the points whose colour before the click was more than 40 away, proving that the
        // click itself put the garment there rather than finding it already worn.
        changed += Distance(r.before[i], probe.colours[i]) > 40;
    }
    EXPECT_GT(changed, 0) << "the click changed the stage";
}

class WebPageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp stops the test body from running, so a missing demo fixture
        // fails the test before anything is copied.
        ASSERT_TRUE(testsupport::FixtureExists(testsupport::DemoBase() / "KZV网页项目模板" / "网页试衣间[下标]模板"));
        // Copies the demo's project files, both projects, the system project, the templates and
        // the settings file into the temporary base, recursively and overwriting.
        for (const char* part : {"KZV网页项目文件", kSeries, kVideoProject, "服饰搭配sysproj", "KZV网页项目模板", "sysSetInfo.sy3"})
            fs::copy(testsupport::DemoBase() / fs::path(part), m_base / fs::path(part),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_screens = testsupport::ScreensDir();
        fs::create_directories(m_screens);
        // From here on, relative paths resolve against the test's base directory.
        m_cwd = std::make_unique<testsupport::ScopedCwd>(m_base.path());
        // The store, slot table and settings singletons are reset so that no state carries over
        // from an earlier test.
        CProjectStore::ResetInstance();
        StageSlotTable::ResetInstance();
        CSysSetInfo::ResetInstance();
        // The web page button runs the real command against the view's base directory.
        CPavanelView::WebPageCommand() = [](CPavanelView& view) { RunWebPageCommand(&view, view.base()); };
        // Each page the build would open is recorded and reported as opened; the tests compare
        // m_opened with the path of the built page.
        SetPageOpener([this](const std::string& target, std::string*) {
            m_opened.push_back(target);
            return true;
        });
        platform::image::EnsureImageHandlers();
    }
    void TearDown() override {
        // Top-level wx windows are deleted on idle after Destroy, so events are pumped afterwards
        // to let that happen.
        if (m_frame) m_frame->Destroy();
        testsupport::PumpEvents(50);
        // The hooks are cleared because the tests' lambdas capture locals by reference; the folder
        // dialog hook is not cleared here, so the test that sets it clears it itself.
        WebPageDialogHook() = nullptr;
        CPavanelView::WebPageCommand() = nullptr;
    }
    void OpenFrame() {
        // The frame opens on the temporary base, which carries the copied demo settings, and
        // events are pumped until it has laid out.
        m_frame = new CMainFrame(m_base.path());
        m_frame->ShowMaximised();
        testsupport::PumpEvents(300);
    }

    testsupport::TempDir m_base;
    fs::path m_screens;
    std::unique_ptr<testsupport::ScopedCwd> m_cwd;
    // Boxes are recorded unless a test lets the real ones show (reset).
    std::unique_ptr<platform::ui::MessageBoxRecorder> m_recorder = std::make_unique<platform::ui::MessageBoxRecorder>();
    // A reference into the recorder: after a test resets m_recorder it dangles, so the tests that
    // show real boxes never use m_boxes.
    platform::ui::MessageBoxRecorder& m_boxes = *m_recorder;
    CMainFrame* m_frame = nullptr;
    // The pages passed to the page opener, in order.
    std::vector<std::string> m_opened;
};

TEST_F(WebPageWindow, DemoProjectPublishedFromPavanelDressesInChromium) {
    OpenFrame();
    CPavanelView* view = m_frame->view();
    // The copied demo settings open the series project.
    ASSERT_EQ(CProjectStore::Instance().ProjectName(), kSeries);
    ASSERT_TRUE(view->control(kIdWebPage)->IsEnabled());
    bool seen = false;
    // Runs with the dialog already shown; seen proves that the command reached the dialog.
    WebPageDialogHook() = [&](CBuildWebPageDlg& dlg) {
        seen = true;
        testsupport::PumpEvents(200);
        // No videos in the project: mode 9, the two fitting rooms only.
        EXPECT_EQ(dlg.mode(), kFittingRoomOnlyMode);
        auto* combo = static_cast<wxChoice*>(dlg.control(kIdTemplateCombo));
        ASSERT_EQ(combo->GetCount(), 2u);
        EXPECT_EQ(combo->GetString(0).utf8_string(), "网页试衣间[下标]模板");
        EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.control(kIdPageFolder))->GetValue().utf8_string(), "2010试衣间");
        // No template pick has been counted yet.
        EXPECT_EQ(dlg.changeCount(), 0);
        EXPECT_TRUE(testsupport::SaveWindowScreenshot(&dlg, (m_screens / "pavanel-dialog-web.png").string()));
        // The other template: its name becomes the page folder.
        dlg.OnSelTemplate(1);
        EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.control(kIdPageFolder))->GetValue().utf8_string(), "网页试衣间[上标]模板");
        EXPECT_EQ(dlg.changeCount(), 1);
        // Back to the first template; the page folder is overwritten next anyway.
        dlg.OnSelTemplate(0);
        static_cast<wxTextCtrl*>(dlg.control(kIdPageFolder))->SetValue(wxString::FromUTF8("秋冬试衣间"));
        // Into this test's base directory (the demo's settings name the build's).
        static_cast<wxTextCtrl*>(dlg.control(kIdOutputFolder))
            ->SetValue(wxString::FromUTF8((m_base.path() / "KZV输出的网页").string()));
        static_cast<wxCheckBox*>(dlg.control(kIdTestAfterBuild))->SetValue(true);
        // wxCheckBox::SetValue sends no event, so the checkbox event is processed by hand for the
        // dialog's handler to see the tick.
        wxCommandEvent tick(wxEVT_CHECKBOX, kIdTestAfterBuild);
        dlg.ProcessWindowEvent(tick);
        testsupport::PumpEvents(100);
        EXPECT_TRUE(testsupport::SaveWindowScreenshot(&dlg, (m_screens / "pavanel-dialog-web-filled.png").string()));
        // The build runs from inside the hook while the dialog is still up.
        dlg.OnStartBuild();
    };
    view->RunCommand(kIdWebPage);
    ASSERT_TRUE(seen);
    // The message reads front() only on failure, when a box was shown.
    EXPECT_TRUE(m_boxes.shown().empty()) << m_boxes.shown().front().text;
    const fs::path output = m_base.path() / "KZV输出的网页";
    const fs::path page = output / "秋冬试衣间" / "kzvDress.htm";
    // With test-after-build ticked, exactly one page is opened: kzvDress.htm in the chosen page
    // folder under the chosen output folder.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], page.string());
    EXPECT_EQ(LastBuiltPageFolder(), "秋冬试衣间");
    // The settings keep the dialog's choices.
    CSysSetInfo stored;
    stored.SetBaseDir(m_base.path());
    ASSERT_EQ(stored.Load(), CSysSetInfo::LoadResult::Loaded);
    EXPECT_EQ(stored.GetField(CSysSetInfo::kPageFolder), "秋冬试衣间");
    EXPECT_EQ(stored.GetField(CSysSetInfo::kTemplateName), "网页试衣间[下标]模板");
    // The program's own record took them over: saving it later keeps them.
    EXPECT_EQ(CSysSetInfo::Instance().GetField(CSysSetInfo::kPageFolder), "秋冬试衣间");
    // Saving through the singleton with its current series name rewrites the file; the reload
    // after it shows that the page folder survives that save.
    ASSERT_TRUE(CSysSetInfo::Instance().SetSeriesName(CSysSetInfo::Instance().GetSeriesName()));
    ASSERT_EQ(stored.Load(), CSysSetInfo::LoadResult::Loaded);
    EXPECT_EQ(stored.GetField(CSysSetInfo::kPageFolder), "秋冬试衣间");

    // The browser is required only after the dialog part has been checked.
    ASSERT_TRUE(testsupport::BrowserAvailable()) << "chromium and chromedriver are not installed (tools/setup.sh installs them)";
    // The probe uses the project the store holds after the build, the same one that was published.
    const GarmentProbe probe = ProbeFirstGarment(CProjectStore::Instance().Project(), m_base.path());
    ASSERT_GE(probe.entry, 0);
    ExpectDressedInBrowser(output, "秋冬试衣间", "kzvDress", probe, m_screens / "web-pavanel-dressed.png");
}

TEST_F(WebPageWindow, RefusedBuildEndsWithFailureAndOpensNothing) {
    OpenFrame();
    // A project with one publishable part.
    CProjectStore& store = CProjectStore::Instance();
    // Clearing picture names from part 2 onward leaves too few pictures to publish.
    for (int i = 2; i < store.PartCount(); ++i) store.Part(i).SetPictureName("");
    WebPageDialogHook() = [&](CBuildWebPageDlg& dlg) {
        static_cast<wxCheckBox*>(dlg.control(kIdTestAfterBuild))->SetValue(true);
        dlg.OnStartBuild();
    };
    // The command is called directly, not through the button; its report tells how the build
    // ended.
    const auto report = RunWebPageCommand(m_frame->view(), m_base.path());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, BuildOutcome::TooFewPictures);
    // The refusal shows exactly one box, recorded rather than displayed.
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].text, "图片数不能少于两张!");
    EXPECT_EQ(m_boxes.shown()[0].caption, "Lumora软件");
    // Nothing is opened even though test-after-build was ticked.
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(WebPageWindow, OfferedTemplatesFollowTheModeAndTheStoredChoice) {
    // The demo installs the two fitting rooms and the video page; a stored
    // template that is not installed gives way to the first one offered.
    struct Case { int mode; std::string index, name; unsigned entries; std::string shown; int kept; };
    const Case cases[] = {
        {0, "1", "", 3, "网页试衣间[上标]模板", 1},
        {0, "10", "", 3, "视频播放模板", 10},
        {kFittingRoomOnlyMode, "10", "", 2, "网页试衣间[下标]模板", 0},  // mode 9: the two fitting rooms
        {0, "3", "", 3, "网页试衣间[下标]模板", 0},                      // "家居搭配模板A" is not installed
        {0, "0", "网页试衣间[上标]模板", 3, "网页试衣间[上标]模板", 1},   // the stored name wins
        {0, "0", "体验模式A类", 3, "网页试衣间[下标]模板", 0},
        {0, "0", "没有这个模板", 3, "网页试衣间[下标]模板", 0},
    };
    for (const Case& c : cases) {
        CSysSetInfo settings;
        settings.SetBaseDir(m_base.path());
        // The result of Load is not checked; the fields set next are saved in any case.
        settings.Load();
        settings.SetField(CSysSetInfo::kTemplateIndex, c.index);
        settings.SetField(CSysSetInfo::kTemplateName, c.name);
        // Initial layer "0" in every case, hence the expected "0:初层为普通(视频)".
        settings.SetField(CSysSetInfo::kInitialLayer, "0");
        // Saved before the dialog exists, because the dialog reads the settings file during
        // OnInitDialog.
        ASSERT_TRUE(settings.Save());
        CBuildWebPageDlg dlg(nullptr, m_base.path());
        // The mode is set before OnInitDialog, which decides the offered templates from it.
        dlg.SetMode(c.mode);
        dlg.OnInitDialog();
        auto* combo = static_cast<wxChoice*>(dlg.control(kIdTemplateCombo));
        // Each failure message names the case by its stored index and name.
        EXPECT_EQ(combo->GetCount(), c.entries) << c.index << c.name;
        EXPECT_EQ(combo->GetStringSelection().utf8_string(), c.shown) << c.index << c.name;
        EXPECT_EQ(dlg.templateIndex(), c.kept) << c.index << c.name;
        EXPECT_EQ(static_cast<wxChoice*>(dlg.control(kIdInitialLayer))->GetStringSelection().utf8_string(),
                  "0:初层为普通(视频)");
        EXPECT_EQ(dlg.changeCount(), 0);
        // The thumbnail of the chosen template is painted inside its area.
        wxBitmap bmp(200, 240);
        {
            // The DC lives in its own block, so the bitmap is released from it before
            // ConvertToImage.
            wxMemoryDC dc(bmp);
            dlg.DrawThumbnail(dc);
        }
        const wxImage shot = bmp.ConvertToImage();
        // The centre of the 200 x 240 area must not be the frame colour, so something was painted
        // there.
        EXPECT_FALSE(shot.GetRed(100, 120) == 0x64 && shot.GetGreen(100, 120) == 0xA6 && shot.GetBlue(100, 120) == 0xA6)
            << "thumbnail drawn";
        EXPECT_EQ(shot.GetRed(0, 0), 0x64);  // the frame colour 0xA6A664
        // The dialog was made without a parent, so it is destroyed here in every case.
        dlg.Destroy();
    }
}

// With videos in the project the dialog offers the installed templates:
// the two fitting rooms, one more layout a shop installed and the video page
// (not a template folder without its page). Picks through the X server's
// mouse and keys: choosing the template shown sets the page folder to its
// name, as choosing another one does; giving up stores nothing.
TEST_F(WebPageWindow, TheDialogOffersTheInstalledTemplatesAndEveryPickSetsThePageFolder) {
    const fs::path templates = m_base.path() / "KZV网页项目模板";
    // A copied fitting room counts as an installed template; the folder made next has only a
    // jsFile folder and no page, and must not be offered.
    fs::copy(templates / "网页试衣间[下标]模板", templates / "体验模式A类", fs::copy_options::recursive);
    fs::create_directories(templates / "说明书模式" / "jsFile");
    OpenFrame();
    // Any file in the project's videodb folder makes this a project with videos, which is why a
    // fourth template appears.
    const fs::path videos = ProjectFolderOf(CProjectStore::Instance().Project(), m_base.path()) / "videodb";
    // write takes a path relative to the base, hence the relative path.
    m_base.write(fs::relative(videos / "走秀.webm", m_base.path()), "video");
    bool seen = false;
    std::vector<std::string> entries, folders;
    int result = wxID_NONE;
    WebPageDialogHook() = [&](CBuildWebPageDlg& dlg) {
        seen = true;
        // Waits until the X server reports the dialog viewable, so that the real clicks reach it.
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return testsupport::XStateOf(&dlg).viewable; }));
        testsupport::DeliverEvents(200);
        auto* combo = static_cast<wxChoice*>(dlg.control(kIdTemplateCombo));
        auto* folder = static_cast<wxTextCtrl*>(dlg.control(kIdPageFolder));
        // Copied out for the checks made after the dialog has closed.
        for (unsigned i = 0; i < combo->GetCount(); ++i) entries.push_back(combo->GetString(i).utf8_string());
        EXPECT_EQ(combo->GetSelection(), 0);
        folders.push_back(folder->GetValue().utf8_string());
        // The entry shown, chosen again from the drop-down.
        ChooseThroughX(combo, 0);
        // Waits until the page folder has left "2010试衣间", that is, until the re-pick has been
        // handled.
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return folder->GetValue() != wxString::FromUTF8(folders.back()); }));
        folders.push_back(folder->GetValue().utf8_string());
        EXPECT_EQ(dlg.changeCount(), 1);
        // The video page, three entries down.
        ChooseThroughX(combo, 3);
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return combo->GetSelection() == 3; }));
        testsupport::DeliverEvents(100);
        folders.push_back(folder->GetValue().utf8_string());
        EXPECT_EQ(dlg.templateIndex(), kVideoTemplateIndex);
        EXPECT_EQ(dlg.changeCount(), 2) << "one pick, one change";
        EXPECT_TRUE(testsupport::SaveWindowScreenshot(&dlg, (m_screens / "pavanel-dialog-web-templates.png").string()));
        testsupport::ClickOn(dlg.control(wxID_CANCEL));
        // Read inside the hook, straight after the Cancel click.
        result = dlg.GetReturnCode();
    };
    testsupport::ClickOn(m_frame->view()->control(kIdWebPage));
    // Done once the hook has run and no web page dialog is shown any more.
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return seen && !testsupport::FindShownDialog<CBuildWebPageDlg>(); }));
    EXPECT_EQ(entries, (std::vector<std::string>{"网页试衣间[下标]模板", "网页试衣间[上标]模板", "体验模式A类", "视频播放模板"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"2010试衣间", "网页试衣间[下标]模板", "视频播放模板"}));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(m_boxes.shown().empty());
    CSysSetInfo stored;
    stored.SetBaseDir(m_base.path());
    ASSERT_EQ(stored.Load(), CSysSetInfo::LoadResult::Loaded);
    // Cancel stores nothing: the page folder keeps the demo's value and the template name stays
    // empty.
    EXPECT_EQ(stored.GetField(CSysSetInfo::kPageFolder), "2010试衣间");
    EXPECT_EQ(stored.GetField(CSysSetInfo::kTemplateName), "");
}

TEST_F(WebPageWindow, HostileTextsAndTheOtherTemplatesWorkInChromium) {
    ASSERT_TRUE(testsupport::BrowserAvailable()) << "chromium and chromedriver are not installed (tools/setup.sh installs them)";
    CProjectStore& store = CProjectStore::Instance();
    // The store is opened without a frame; only the build and the browser are tested here.
    store.SetBaseDir(m_base.path());
    ASSERT_TRUE(store.Open(kSeries));
    ProjectFile& project = store.Project();
    // Texts that break a careless writer, on every part.
    for (int i = 0; i < project.PartCount(); ++i) {
        PartRecord& p = project.parts.at(static_cast<std::size_t>(i));
        // Rows of type 'T' keep their texts.
        if (p.RowType() == 'T') continue;
        // Quotes, backslashes, a newline and a closing script tag in every name, with the index
        // appended so that each name differs.
        p.SetName("\"引号\" \\反斜杠\\\n换行</script>" + std::to_string(i));
        // Odd parts get "----" and even parts "5-".
        p.SetPrice(i % 2 ? "----" : "5-");
        p.SetWebLink("javascript:alert('x')");
        p.SetVoiceText("say\"\n.wav");
        // A zero character as the animation letter.
        p.SetAnimationShowLetter('\0');
    }
    const GarmentProbe probe = ProbeFirstGarment(project, m_base.path());
    ASSERT_GE(probe.entry, 0);
    WxPictureWork pictures;
    WebSiteBuild build(m_base.path(), project, pictures);
    WebPageSettings s;
    s.outputFolder = (m_base.path() / "站点").string();
    s.pageFolder = "上标";
    s.pageName = "试衣";
    s.templateName = "网页试衣间[上标]模板";
    s.templateIndex = 1;
    s.texts = {"123\"</script>", "http://shop.example.com/", "", "1:初层为主面"};  // the model worn first
    BuildReport r = build.Build(s);
    ASSERT_TRUE(r.ok()) << r.message;
    // An empty result from the Node check of the generated script is the pass.
    EXPECT_EQ(testsupport::NodeCheck(r.siteFolder / "java1jsfile" / "Cloths_1.0_kzv.js"), "");
    ExpectDressedInBrowser(m_base.path() / "站点", "上标", "试衣", probe, m_screens / "web-hostile-texts.png");

    // The video page of the same project, with a video.
    m_base.write(fs::path(kSeries) / "videodb" / "clip.webm", "not really a video");
    for (int i = 0; i < project.PartCount(); ++i)
        if (project.parts.at(static_cast<std::size_t>(i)).Category() == 'A') project.parts.at(static_cast<std::size_t>(i)).SetVoiceText("clip.webm");
    s.pageFolder = "视频";
    s.templateName = "视频播放模板";
    s.templateIndex = kVideoTemplateIndex;
    // The same build object publishes the video page into another page folder of the same output.
    r = build.Build(s);
    ASSERT_TRUE(r.ok()) << r.message;
    testsupport::HttpTestServer server(m_base.path() / "站点");
    const testsupport::BrowserReport v =
        testsupport::CheckPageInBrowser(server.url("/site/" + UrlPath("视频/试衣.htm")), m_screens / "web-video.png",
                                        ".kzv-thumb");
    ASSERT_TRUE(v.driven) << v.failure;
    EXPECT_TRUE(v.errors.empty()) << v.errors.front();
    EXPECT_TRUE(v.broken.empty()) << v.broken.front();
}

// An empty initial-layer text gives the script "Init0FaceCtrl:-49": a valid
// value the page takes as "not the main layer first", as -1. The model is a
// tab of its own then, and Chromium shows the page without an error.
TEST_F(WebPageWindow, AnEmptyInitialLayerPublishesMinus49AndThePageWorksInChromium) {
    ASSERT_TRUE(testsupport::BrowserAvailable()) << "chromium and chromedriver are not installed (tools/setup.sh installs them)";
    CProjectStore& store = CProjectStore::Instance();
    store.SetBaseDir(m_base.path());
    ASSERT_TRUE(store.Open(kSeries));
    WxPictureWork pictures;
    WebSiteBuild build(m_base.path(), store.Project(), pictures);
    WebPageSettings s;
    s.outputFolder = (m_base.path() / "站点").string();
    s.pageFolder = "初层";
    s.pageName = "试衣";
    s.templateName = "网页试衣间[下标]模板";
    s.templateIndex = 0;
    // An empty fourth text is the empty initial layer.
    s.texts = {"12345", "http://shop.example.com/", "", ""};
    const BuildReport r = build.Build(s);
    ASSERT_TRUE(r.ok()) << r.message;
    const fs::path script = r.siteFolder / "java1jsfile" / "Cloths_1.0_kzv.js";
    EXPECT_EQ(testsupport::NodeCheck(script), "");
    std::ifstream in(script, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The trailing comma is part of the match, so a longer number such as -490 does not pass.
    EXPECT_NE(text.find("Init0FaceCtrl:-49,"), std::string::npos);

    testsupport::HttpTestServer server(m_base.path() / "站点");
    ASSERT_TRUE(server.running());
    const testsupport::BrowserReport v = testsupport::CheckPageInBrowser(
        server.url("/site/" + UrlPath("初层/试衣.htm")), m_screens / "web-initial-layer-empty.png", ".kzv-thumb");
    ASSERT_TRUE(v.driven) << v.failure;
    EXPECT_TRUE(v.errors.empty()) << v.errors.front();
    EXPECT_TRUE(v.broken.empty()) << v.broken.front();
    // At least one entry is worn after the click on the first thumbnail.
    EXPECT_FALSE(v.worn.empty()) << "a click on the first thumbnail dresses the stage";
}

// The demo's video project published from Pavanel with the video page, as a
// shop does it, by mouse and keys through the X server: every entry names a
// video that was copied, so the build says nothing, and the next dialog shows
// the template chosen. In Chromium the page's video plays: its time advances.
TEST_F(WebPageWindow, TheDemoVideoPagePublishedFromPavanelPlaysItsVideoInChromium) {
    ASSERT_TRUE(testsupport::BrowserAvailable()) << "chromium and chromedriver are not installed (tools/setup.sh installs them)";
    {
        // In its own block, so the settings are written before the frame reads them.
        CSysSetInfo settings;
        settings.SetBaseDir(m_base.path());
        ASSERT_EQ(settings.Load(), CSysSetInfo::LoadResult::Loaded);
        // Storing the video project as the series makes the frame open it.
        ASSERT_TRUE(settings.SetSeriesName(kVideoProject));
    }
    OpenFrame();
    ASSERT_EQ(CProjectStore::Instance().ProjectName(), kVideoProject);
    bool seen = false;
    int mode = -1;
    std::vector<std::string> entries;
    WebPageDialogHook() = [&](CBuildWebPageDlg& dlg) {
        seen = true;
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return testsupport::XStateOf(&dlg).viewable; }));
        testsupport::DeliverEvents(200);
        mode = dlg.mode();
        auto* combo = static_cast<wxChoice*>(dlg.control(kIdTemplateCombo));
        for (unsigned i = 0; i < combo->GetCount(); ++i) entries.push_back(combo->GetString(i).utf8_string());
        // Two down from entry 0 reaches the video page, the third of three entries.
        ChooseThroughX(combo, 2);
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return dlg.templateIndex() == kVideoTemplateIndex; }));
        auto* test = static_cast<wxCheckBox*>(dlg.control(kIdTestAfterBuild));
        // The checkbox is clicked through the X server, and the next line waits for its value to
        // change.
        testsupport::ClickOn(test);
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return test->GetValue(); }));
        testsupport::ClickOn(dlg.control(kIdStartBuild));
    };
    testsupport::ClickOn(m_frame->view()->control(kIdWebPage));
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return seen && !testsupport::FindShownDialog<CBuildWebPageDlg>(); }));
    EXPECT_EQ(mode, 0) << "a project with videos";
    EXPECT_EQ(entries, (std::vector<std::string>{"网页试衣间[下标]模板", "网页试衣间[上标]模板", "视频播放模板"}));
    EXPECT_TRUE(m_boxes.shown().empty()) << m_boxes.shown().front().text;
    const fs::path output = m_base.path() / "KZV输出的网页";
    // The page folder takes the template's name, because picking a template sets it.
    const fs::path site = output / "视频播放模板";
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], (site / "kzvDress.htm").string());
    // Each of the four demo videos must be copied into the site's videodb folder.
    for (const char* video : {"风衣走秀.webm", "开衫走秀.webm", "礼服走秀.webm", "连衣裙走秀.webm"})
        EXPECT_TRUE(platform::FileExists(site / "videodb" / video)) << video;

    // The next dialog shows the template chosen, its name as the page folder.
    std::string shown, folder;
    // Reset so that the wait below proves the second dialog was seen.
    seen = false;
    WebPageDialogHook() = [&](CBuildWebPageDlg& dlg) {
        seen = true;
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return testsupport::XStateOf(&dlg).viewable; }));
        shown = static_cast<wxChoice*>(dlg.control(kIdTemplateCombo))->GetStringSelection().utf8_string();
        folder = static_cast<wxTextCtrl*>(dlg.control(kIdPageFolder))->GetValue().utf8_string();
        testsupport::ClickOn(dlg.control(wxID_CANCEL));
    };
    testsupport::ClickOn(m_frame->view()->control(kIdWebPage));
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return seen && !testsupport::FindShownDialog<CBuildWebPageDlg>(); }));
    EXPECT_EQ(shown, "视频播放模板");
    EXPECT_EQ(folder, "视频播放模板");

    // The page shows its first entry (the deepest layer first: the evening
    // dress) on the screen; played, its video runs.
    testsupport::HttpTestServer server(output);
    ASSERT_TRUE(server.running());
    const testsupport::BrowserReport r = testsupport::CheckPageInBrowser(
        server.url("/site/" + UrlPath("视频播放模板/kzvDress.htm")), m_screens / "web-video-playing.png", "", {}, true);
    ASSERT_TRUE(r.driven) << r.failure;
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_TRUE(r.broken.empty()) << r.broken.front();
    ASSERT_EQ(r.media.size(), 1u);
    EXPECT_EQ(r.media[0].tag, "video");
    EXPECT_EQ(r.media[0].error, 0);
    EXPECT_GE(r.media[0].time, 0.5) << "the video plays";
    // The src is compared in its percent-encoded form, as the page requests it.
    EXPECT_TRUE(EndsWith(r.media[0].src, UrlPath("videodb/礼服走秀.webm"))) << r.media[0].src;
}

// The series project published as a fitting room with one voice in a format
// browsers do not play: the site is built and opened, and a real message box
// names that voice. In Chromium the demo's own voice plays from "听介绍";
// the other one says "语音不能播放", as the box said.
TEST_F(WebPageWindow, DemoVoicesPlayInChromiumAndAVoiceBrowsersCannotPlayIsNamed) {
    ASSERT_TRUE(testsupport::BrowserAvailable()) << "chromium and chromedriver are not installed (tools/setup.sh installs them)";
    OpenFrame();
    CProjectStore& store = CProjectStore::Instance();
    // The project's sound folder, where voice files are looked up.
    const fs::path sounds = m_base.path() / kSeries / "音乐及语音";
    // The explicit length keeps all sixteen bytes, the zero bytes among them, which a plain string
    // literal would cut short.
    m_base.write(fs::relative(sounds / "条纹衫介绍.wma", m_base.path()),
                 std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16));
    int striped = -1;
    for (int i = 0; i < store.PartCount(); ++i)
        if (store.Part(i).PictureName() == "海魂条纹衫") striped = i;
    ASSERT_GE(striped, 0);
    store.Part(striped).SetVoiceText("条纹衫介绍.wma");
    // The recorder is dropped so that real boxes show; m_boxes is not used again in this test.
    m_recorder.reset();  // the real boxes

    std::string boxText;
    bool boxViewable = false;
    testsupport::XInputScript answer(100, 30000);
    // The script waits until a message box is viewable, then keeps its text, saves a picture of
    // its screen area and answers it with Enter.
    answer.Then([] {
              auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
              return box && testsupport::XStateOf(box).viewable;
          })
        .Do([&] {
            auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
            boxText = box->text();
            boxViewable = true;
            testsupport::GrabScreenArea(testsupport::XStateOf(box).screen)
                .SaveFile(testsupport::Screen("pavanel-web-voices-named.png"), wxBITMAP_TYPE_PNG);
            testsupport::XPressKey(WXK_RETURN);
        });
    // If the box never gets answered in time, it is closed so the build can finish.
    answer.onTimeout = [] {
        if (auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()) box->EndModal(wxID_OK);
    };
    bool seen = false;
    WebPageDialogHook() = [&](CBuildWebPageDlg& dlg) {
        seen = true;
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return testsupport::XStateOf(&dlg).viewable; }));
        auto* test = static_cast<wxCheckBox*>(dlg.control(kIdTestAfterBuild));
        testsupport::ClickOn(test);
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return test->GetValue(); }));
        // The script starts just before the build is started, so its wait covers the box the build
        // shows.
        answer.Start();
        testsupport::ClickOn(dlg.control(kIdStartBuild));
    };
    testsupport::ClickOn(m_frame->view()->control(kIdWebPage));
    // A longer wait than the default, for a build followed by a box.
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return seen && answer.done() && !testsupport::FindShownDialog<CBuildWebPageDlg>(); }, 40000));
    EXPECT_TRUE(boxViewable);
    EXPECT_EQ(boxText,
              "网页已经建立, 但以下语音在浏览器里不能播放 (网页上的“听介绍”会说“语音不能播放”):\n"
              "  海魂条纹衫: 条纹衫介绍.wma (浏览器不能播放这种格式)\n"
              "浏览器能播放 mp3、ogg 和 wav 格式的语音: 请把语音换成这些格式, 放进项目的“音乐及语音”, "
              "再在“试衣图片参数”的“语音文件”里选它。");
    const fs::path site = m_base.path() / "KZV输出的网页" / "2010试衣间";
    ASSERT_EQ(m_opened.size(), 1u) << "the site is built and opened";
    EXPECT_EQ(m_opened[0], (site / "kzvDress.htm").string());
    // The voice browsers cannot play is still copied into the site.
    for (const char* voice : {"开衫介绍.wav", "风衣介绍.wav", "条纹衫介绍.wma"})
        EXPECT_TRUE(platform::FileExists(site / "sound" / voice)) << voice;

    testsupport::HttpTestServer server(m_base.path() / "KZV输出的网页");
    ASSERT_TRUE(server.running());
    const std::string url = server.url("/site/" + UrlPath("2010试衣间/kzvDress.htm"));
    const ProjectFile& project = store.Project();
    testsupport::BrowserReport r = testsupport::CheckPageInBrowser(
        url, m_screens / "web-voice-playing.png", VoiceClicks(project, "驼色风衣"), {}, true);
    ASSERT_TRUE(r.driven) << r.failure;
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    // A playable voice leaves no note on the page.
    EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    ASSERT_EQ(r.media.size(), 1u);
    EXPECT_EQ(r.media[0].tag, "audio");
    EXPECT_EQ(r.media[0].error, 0);
    EXPECT_GE(r.media[0].time, 0.5) << "the voice plays";
    EXPECT_TRUE(EndsWith(r.media[0].src, UrlPath("sound/风衣介绍.wav"))) << r.media[0].src;

    r = testsupport::CheckPageInBrowser(url, m_screens / "web-voice-not-playing.png", VoiceClicks(project, "海魂条纹衫"),
                                        {}, true);
    ASSERT_TRUE(r.driven) << r.failure;
    // The unplayable voice gives exactly the one note the box promised.
    EXPECT_EQ(r.notes, (std::vector<std::string>{"语音不能播放"}));
    ASSERT_EQ(r.media.size(), 1u);
    // The audio element reports a media error for it.
    EXPECT_NE(r.media[0].error, 0);
}

// Texts the settings record cannot hold, pasted into the dialog through the
// X server or picked with "改变输出目录", are refused with a real message box before anything is stored or
// built: the field shows its old text and the dialog stays open; the name
// typed next is built and stored.
TEST_F(WebPageWindow, TextsTheSettingsCannotHoldAreRefusedAndTheDialogStays) {
    OpenFrame();
    const fs::path settingsFile = m_base.path() / "sysSetInfo.sy3";
    // The settings file's bytes before the dialog, compared later to prove nothing was stored.
    const auto before = testsupport::ReadAll(settingsFile);
    m_recorder.reset();  // the real boxes
    CBuildWebPageDlg* dlg = nullptr;
    // Reads dlg when called, so it is only used after the first script step has set dlg.
    auto pageName = [&] { return static_cast<wxTextCtrl*>(dlg->control(kIdPageName)); };
    std::string boxText, folderBoxText, nameAfter, folderAfter;
    bool stayed = false, stored = true, built = true;
    // A folder the settings cannot name, chosen with "改变输出目录".
    const fs::path korean = m_base.path() / "한국店";
    fs::create_directories(korean);
    // Stands in for the folder tree: selects the new folder and confirms it.
    CBuildWebPageDlg::FolderDialogHook() = [&](project_editor::CFolderTreeDlg& tree) {
        EXPECT_TRUE(tree.tree().SelectFolder(korean));
        testsupport::DeliverEvents(100);
        tree.EndModal(wxID_OK);
    };
    testsupport::XInputScript script(100, 40000);
    // Each paste clicks the page name field, waits for focus, selects all, puts the text on the
    // clipboard, presses Ctrl+V and waits until the field holds the text.
    auto paste = [&](const char* text) {
        script.Do([&] {
                  testsupport::XPointTo(pageName());
                  testsupport::XLeftClick();
              })
            .Then([&] { return wxWindow::FindFocus() == pageName(); })
            .Do([text] {
                testsupport::XPressKey('a', wxMOD_CONTROL);
                if (wxTheClipboard->Open()) {
                    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
                    wxTheClipboard->Close();
                }
            })
            .Do([] { testsupport::XPressKey('v', wxMOD_CONTROL); })
            .Then([&, text] { return pageName()->GetValue() == wxString::FromUTF8(text); });
    };
    // The first step waits until the web page dialog exists and is viewable; every later step uses
    // dlg.
    script.Then([&] {
        dlg = testsupport::FindShownDialog<CBuildWebPageDlg>();
        return dlg && testsupport::XStateOf(dlg).viewable;
    });
    // Clicking "改变输出目录" runs the folder hook, and the unstorable folder must raise a box.
    script.Do([&] { testsupport::XPointTo(dlg->control(kIdChangeOutput)); testsupport::XLeftClick(); })
        .Then([] {
            auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
            return box && testsupport::XStateOf(box).viewable;
        })
        .Do([&] {
            folderBoxText = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()->text();
            testsupport::XPressKey(WXK_RETURN);
        })
        .Then([] { return !testsupport::FindShownDialog<platform::ui::MessageBoxDialog>(); })
        .Do([&] { folderAfter = static_cast<wxTextCtrl*>(dlg->control(kIdOutputFolder))->GetValue().utf8_string(); });
    paste("한국の店");
    // The Korean page name pasted just before must be refused with a box at Start.
    script.Do([&] { testsupport::XPointTo(dlg->control(kIdStartBuild)); testsupport::XLeftClick(); })
        .Then([] {
            auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
            return box && testsupport::XStateOf(box).viewable;
        })
        .Do([&] {
            boxText = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()->text();
            testsupport::XPressKey(WXK_RETURN);
        })
        .Then([] { return !testsupport::FindShownDialog<platform::ui::MessageBoxDialog>(); })
        .Do([&] {
            nameAfter = pageName()->GetValue().utf8_string();
            // The dialog counts as stayed while it is still modal and its start button is enabled.
            stayed = dlg->IsModal() && dlg->control(kIdStartBuild)->IsEnabled();
            // Any change in the file's bytes counts as stored.
            stored = testsupport::ReadAll(settingsFile) != before;
            // The default output folder must not exist yet, since nothing has been built.
            built = fs::exists(m_base.path() / "KZV输出的网页");
            EXPECT_TRUE(testsupport::SaveWindowScreenshot(dlg, (m_screens / "pavanel-dialog-web-refused.png").string()));
        });
    // A storable name is pasted next; the build must then close the dialog.
    paste("秋冬店");
    script.Do([&] { testsupport::XPointTo(dlg->control(kIdStartBuild)); testsupport::XLeftClick(); })
        .Then([] { return !testsupport::FindShownDialog<CBuildWebPageDlg>(); });
    // On timeout any box and the dialog are closed, so the test ends and reports the timeout.
    script.onTimeout = [] {
        if (auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()) box->EndModal(wxID_OK);
        if (auto* d = testsupport::FindShownDialog<CBuildWebPageDlg>()) d->EndModal(wxID_CANCEL);
    };
    // Started before the click that opens the dialog, because the script's first step waits for
    // the dialog.
    script.Start();
    testsupport::ClickOn(m_frame->view()->control(kIdWebPage));
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return script.done() || script.timedOut(); }, 45000));
    // Cleared here, because TearDown does not clear this hook.
    CBuildWebPageDlg::FolderDialogHook() = nullptr;
    EXPECT_FALSE(script.timedOut());
    // rfind at position 0 checks that the box text starts with this sentence.
    EXPECT_EQ(folderBoxText.rfind("输出目录不能保存: 其中的“한국”无法存入数据文件", 0), 0u) << folderBoxText;
    EXPECT_EQ(folderAfter, "KZV输出的网页");
    EXPECT_EQ(boxText, "网页名称不能保存: 其中的“한국”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。");
    EXPECT_EQ(nameAfter, "kzvDress") << "the field keeps its old text";
    EXPECT_TRUE(stayed) << "the dialog stays open";
    EXPECT_FALSE(stored) << "the settings are not written";
    EXPECT_FALSE(built) << "nothing is built";
    // The accepted name is built into the default page folder.
    EXPECT_TRUE(platform::FileExists(m_base.path() / "KZV输出的网页" / "2010试衣间" / "秋冬店.htm"));
    CSysSetInfo stored2;
    stored2.SetBaseDir(m_base.path());
    ASSERT_EQ(stored2.Load(), CSysSetInfo::LoadResult::Loaded);
    EXPECT_EQ(stored2.GetField(CSysSetInfo::kPageName), "秋冬店");
}

}  // namespace
