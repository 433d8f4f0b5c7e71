// The builder in any desktop locale: the font dialog for the stage caption
// is the toolkit's own and opens titled "选择字体", with its buttons and its
// search hint in Chinese whatever the desktop's language; a whole scale
// chosen from the scale combo reads "0.75" as three quarters while the
// process writes a decimal comma. The build also runs the font dialog's
// test under other desktop locales (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/message_box.h"
#include "project_editor/pavanel_frame.h"
#include "project_editor/pavanel_view.h"
#include "project_editor/project_store.h"
#include "project_editor/stage_canvas.h"
#include "project_editor/sys_set_info.h"
#include "tests/project_editor/dm3_reader.h"
#include "tests/support/decimal_comma.h"
#include "tests/support/desktop_dialog_texts.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"

namespace fs = std::filesystem;
using namespace project_editor;

namespace {

// Class name of the toolkit's font chooser; the test uses it to find the dialog, read its texts
// and cancel it.
constexpr const char* kFontChooser = "GtkFontChooserDialog";

// Integer midpoint of a rectangle, rounded toward zero: left 10 and right 21 give x 15.
wxPoint Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Each test gets a fresh copy of the demo data and a new frame, with the store, slot table and
// settings singletons reset, so nothing carries over from an earlier test.
class PavanelLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Each demo entry must exist before it is copied; a missing fixture stops SetUp at the
        // ASSERT before anything is copied over it.
        for (const char* part : {"KZV网页项目文件", "2010秋冬女装", "服饰搭配sysproj", "sysSetInfo.sy3"}) {
            ASSERT_TRUE(testsupport::FixtureExists(testsupport::DemoBase() / fs::path(part)));
            fs::copy(testsupport::DemoBase() / fs::path(part), m_base / fs::path(part), fs::copy_options::recursive);
        }
        // The working directory moves into the copy before the singletons are reset and the frame
        // is built over it.
        m_cwd = std::make_unique<testsupport::ScopedCwd>(m_base.path());
        CProjectStore::ResetInstance();
        StageSlotTable::ResetInstance();
        CSysSetInfo::ResetInstance();
        m_frame = new CMainFrame(m_base.path());
        m_frame->ShowMaximised();
        // Screen positions from ClientToScreen are only used after this wait, so the clicks below
        // land on the placed frame.
        testsupport::WaitUntilPlaced(m_frame);
        m_view = m_frame->view();
    }
    void TearDown() override {
        // Destroy defers deletion of a top-level window; the pump lets that happen before the next
        // test resets the singletons.
        if (m_frame) m_frame->Destroy();
        testsupport::PumpEvents(100);
    }

    testsupport::TempDir m_base;
    std::unique_ptr<testsupport::ScopedCwd> m_cwd;
    // Records message boxes instead of showing them; both tests expect none to have appeared.
    platform::ui::MessageBoxRecorder m_boxes;
    CMainFrame* m_frame = nullptr;
    CPavanelView* m_view = nullptr;
};

TEST_F(PavanelLocale, TheCaptionsFontDialogSpeaksChinese) {
    const Rect area = m_view->fontRect();
    ASSERT_GT(area.right, area.left);
    testsupport::DesktopDialogWords words;
    // The script reads the dialog's words once it shows a title, cancels the dialog, then waits
    // until it is gone; onTimeout cancels it so a dialog left open cannot block the test.
    testsupport::XInputScript script(200, 20000);
    script
        .Then([&] {
            words = testsupport::DesktopDialogTexts(kFontChooser);
            return words.found && !words.title.empty();
        })
        .Do([] { testsupport::CancelDesktopDialogs(kFontChooser); })
        .Then([] { return !testsupport::DesktopDialogShown(kFontChooser); });
    script.onTimeout = [] { testsupport::CancelDesktopDialogs(kFontChooser); };
    // Started before the click because the font dialog is modal: the script must already run to
    // read and close it while the click's handler waits.
    script.Start();
    testsupport::ClickAtScreen(m_view->ClientToScreen(Centre(area)));
    // Pumps until the script finishes or times out; only then are the collected words checked.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return script.done() || script.timedOut(); }, 25000));
    EXPECT_FALSE(script.timedOut()) << "no font dialog";

    EXPECT_EQ(words.title, "选择字体");
    // Chinese labels present and English ones absent, so a partly translated dialog fails one of
    // the two loops.
    for (const char* text : {"取消(C)", "选择(S)", "搜索字体名"}) EXPECT_TRUE(words.Has(text)) << text;
    for (const char* english : {"Cancel", "Select", "Search font name"}) EXPECT_FALSE(words.Has(english)) << english;
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_F(PavanelLocale, AWholeScaleOfTheComboReadsItsPointUnderADecimalComma) {
    CProjectStore& store = CProjectStore::Instance();
    int part = -1;
    for (int i = 0; i < store.PartCount() && part < 0; ++i)
        if (store.Part(i).RowType() != 'T' && store.Part(i).RowType() != 'K' && store.Part(i).Width() >= 100) part = i;
    ASSERT_GE(part, 0) << "the demo project has no part to scale";
    const float scale = store.Part(part).Scale();
    const std::int32_t width = store.Part(part).Width();

    // Switches the process to a decimal-comma locale while this object lives; ok() is false when
    // that locale cannot be set.
    testsupport::DecimalComma comma;
    ASSERT_TRUE(comma.ok()) << "de_DE.UTF-8 is not generated (tools/setup.sh)";
    testsupport::ClickAtScreen(m_view->ClientToScreen(Centre(m_view->wholeScaleRect())));
    // Whole scale must be on before the combo choice, because the scaling below goes through it
    // and the choice turns it off again.
    ASSERT_TRUE(m_view->editor().wholeScale()) << "the click on the caption did not turn whole scale on";
    // Under the comma locale these checks pass only if the item's text is taken as three quarters.
    m_view->ComboSelected(kIdReferenceScale, 2);  // "0.75"
    EXPECT_FALSE(m_view->editor().wholeScale());
    EXPECT_FLOAT_EQ(store.Part(part).Scale(), scale * 0.75f);
    // The stored width is truncated, not rounded: width 201 gives 150.75, expected as 150.
    EXPECT_EQ(store.Part(part).Width(), static_cast<std::int32_t>(width * 0.75));
}

}  // namespace
