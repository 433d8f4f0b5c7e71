// The photo-edit dialog's background picture, pointer outlines and picture
// files as a user meets them through the X server: real clicks on the tools,
// their menus and the 背景图片 box, a real drag, wheel notches and Shift on the
// canvas, the right button; what the canvas shows is read back from the
// screen and compared with what the engine stores. Screenshots
// build/screens/editor-background-*.png and editor-outline-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include "image_editor/edit_sub_dialogs.h"
#include "image_editor/fitting_canvas_wnd.h"
#include "image_editor/photo_edit_dlg.h"
#include "platform/files.h"
#include "platform/image/picture_io.h"
#include "platform/ui/message_box_dialog.h"
#include "platform/ui/popup_menu.h"
#include "tests/image_editor/window/editor_reset.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/support/x_window_state.h"

namespace fs = std::filesystem;
using namespace image_editor;

namespace {

constexpr int kWheelUp = 4, kWheelDown = 5, kRightButton = 3;

wxPoint CentreOf(wxWindow* w, const Rect& r) {
    return w->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

// A step that clicks the item of `text` in the shown popup menu once it is
// there (and closes a menu without it, failing the test).
testsupport::XInputScript::Step ClickMenuItem(const std::string& text) {
    return [text] {
        wxWindow* win = platform::ui::ActivePopupMenuWindow();
        const platform::PopupMenuModel* menu = platform::ui::ActivePopupMenuModel();
        if (!win || !win->IsShown() || !menu) return false;
        for (int i = 0; i < static_cast<int>(menu->items().size()); ++i)
            if (menu->items()[static_cast<std::size_t>(i)].text == text) {
                const platform::PopupRect r = menu->ItemRect(i);
                testsupport::XClickAtScreen(win->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
                return true;
            }
        ADD_FAILURE() << "no " << text << " in the menu";
        testsupport::XPressKey(WXK_ESCAPE);
        return true;
    };
}

// Shift pressed and released on the X server's keyboard.
void PressShift() {
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_SHIFT);
    sim.KeyUp(WXK_SHIFT);
}

ColorRef Ref(const wxImage& img, int x, int y) {
    return static_cast<ColorRef>(img.GetRed(x, y)) | (static_cast<ColorRef>(img.GetGreen(x, y)) << 8) |
           (static_cast<ColorRef>(img.GetBlue(x, y)) << 16);
}
int Contrast(ColorRef a, ColorRef b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The background picture: every pixel tells where it lies in the picture.
wxImage PositionPicture(int w, int h) {
    wxImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetRGB(x, y, 20 + x * 200 / w, 20 + y * 200 / h, 140);
    return img;
}

class PhotoEditBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::FixtureExists(testsupport::DemoBase() / "服饰搭配拍照图片/演示照片.png"));
        fs::copy(testsupport::DemoBase(), tmp.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        cwd = std::make_unique<testsupport::ScopedCwd>(tmp.path());
        PhotoEditHooks() = {};
        editortest::ResetEditor(tmp.path());
        // The file choosers answer with `picked` (they are driven through
        // the X server in the pictures test).
        PhotoEditHooks().choosePicture = [this](const fs::path&) -> std::optional<fs::path> { return picked; };
    }
    void TearDown() override {
        if (dlg) dlg->Destroy();
        testsupport::PumpEvents(100);
        PhotoEditHooks() = {};
        cwd.reset();
    }
    void Open() {
        dlg = new CPhotoEditDlg(nullptr, tmp.path());
        dlg->Show();
        dlg->Raise();
        testsupport::WaitUntilPlaced(dlg);
        testsupport::DeliverEvents(200);
    }
    const ToolButton& Tool(int code) const {
        for (const ToolButton& t : dlg->controller().tools())
            if (t.code == code) return t;
        throw std::runtime_error("no such tool");
    }
    // Clicks the tool, then runs the script (its first step picks the item).
    bool ToolMenu(int code, testsupport::XInputScript& script) {
        script.Start();
        testsupport::XClickAtScreen(CentreOf(dlg, Tool(code).rect));
        const bool done = testsupport::DeliverUntil([&] { return script.done() || script.timedOut(); }, 30000);
        testsupport::DeliverEvents(200);
        return done && script.done();
    }
    bool ToolMenu(int code, const std::string& item) {
        testsupport::XInputScript script(120, 10000);
        script.Then(ClickMenuItem(item));
        return ToolMenu(code, script);
    }
    // A click on the 背景图片 box, waiting until it shows the new state.
    void ClickBackgroundBox() {
        auto* box = dynamic_cast<wxCheckBox*>(dlg->FindWindow(1065));
        ASSERT_NE(box, nullptr);
        const bool was = box->GetValue();
        testsupport::XClickAtScreen(box->GetScreenRect().GetPosition() + wxPoint(8, box->GetSize().y / 2));
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return box->GetValue() != was; }, 5000));
        testsupport::DeliverEvents(300);
    }
    // What the X server shows of the canvas's client area.
    wxImage Canvas() {
        testsupport::DeliverEvents(150);
        CFittingCanvasWnd& c = dlg->canvas();
        return testsupport::GrabScreenArea(wxRect(c.ClientToScreen(wxPoint(0, 0)), c.GetClientSize()));
    }
    wxPoint OnScreen(int x, int y) { return dlg->canvas().ClientToScreen(wxPoint(x, y)); }
    // The samples of the picture shown at natural size at (left, top) that
    // the screen shows otherwise (clear of the valid area's outline).
    int Misplaced(const wxImage& shown, const wxImage& pic, int left, int top) {
        int wrong = 0;
        for (const auto& [px, py] : {std::pair{40, 30}, std::pair{150, 100}, std::pair{280, 60}, std::pair{120, 190},
                                    std::pair{295, 195}, std::pair{10, 150}}) {
            const int x = left + px, y = top + py;
            if (x >= shown.GetWidth() || y >= shown.GetHeight()) {
                ++wrong;
                continue;
            }
            wrong += Ref(shown, x, y) != Ref(pic, px, py);
        }
        return wrong;
    }

    testsupport::TempDir tmp;
    std::unique_ptr<testsupport::ScopedCwd> cwd;
    CPhotoEditDlg* dlg = nullptr;
    fs::path picked;
};

// A 300 x 200 picture chosen while 背景图片 is unticked is not drawn; ticked,
// it shows at the canvas's top left. "移动缩放旋转背景图" with no photo starts
// it at that place and size, a drag moves it, a wheel notch scales it, Shift
// turns the wheel to turning, and the right button keeps it exactly as it
// showed last.
TEST_F(PhotoEditBackgroundTest, TheBackgroundPictureMovesFromItsOwnPlaceAndStaysWhereItIsLeft) {
    const wxImage pic = PositionPicture(300, 200);
    picked = tmp / "kzvEcamsys背景图片" / "背景300.png";
    ASSERT_TRUE(platform::image::SavePicture(pic, picked, platform::image::PictureFormat::Png));
    Open();
    CPhotoEngine& e = Engine();
    ASSERT_FALSE(e.photoPresent());
    ASSERT_FALSE(e.backgroundShown());

    ASSERT_TRUE(ToolMenu(tool::kBackground, "选择装入背景图"));
    wxImage shown = Canvas();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(Misplaced(shown, pic, 1, 1), 6) << "the picture shows while 背景图片 is unticked";
    EXPECT_EQ(Ref(shown, 150, 100), e.backgroundColour());

    ClickBackgroundBox();
    ASSERT_TRUE(e.backgroundLoaded());
    EXPECT_EQ(Misplaced(Canvas(), pic, 1, 1), 0) << "not at the top left at its natural size";

    ASSERT_TRUE(ToolMenu(tool::kBackground, "移动缩放旋转背景图"));
    ASSERT_EQ(dlg->controller().specialMode(), special::kDragPicture);
    EXPECT_EQ(e.drawRect(), (Rect{1, 1, 301, 201}));
    EXPECT_EQ(Misplaced(Canvas(), pic, 1, 1), 0) << "the picture did not stay in view when its move started";

    {
        testsupport::XDrag drag(OnScreen(150, 100));
        drag.MoveTo(OnScreen(250, 180));
        drag.Release();
    }
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return e.drawRect() == Rect{101, 81, 401, 281}; }, 5000))
        << "the drag moved it to " << e.drawRect().left << "," << e.drawRect().top;
    EXPECT_EQ(Misplaced(Canvas(), pic, 101, 81), 0);
    EXPECT_EQ(Ref(Canvas(), 50, 50), kPanelColour);  // where it was

    testsupport::XClickAtScreen(OnScreen(200, 150), kWheelUp);
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return e.drawRect().Width() == 307; }, 5000));
    EXPECT_EQ(e.drawRect(), (Rect{101, 81, 408, 286}));  // 300 x 1.0256, 200 x 1.0256
    shown = Canvas();
    EXPECT_NE(Ref(shown, 101 + 305, 81 + 100), kPanelColour);
    EXPECT_EQ(Ref(shown, 101 + 308, 81 + 100), kPanelColour);
    EXPECT_NE(Ref(shown, 101 + 150, 81 + 203), kPanelColour);
    EXPECT_EQ(Ref(shown, 101 + 150, 81 + 206), kPanelColour);
    ASSERT_TRUE(testsupport::SaveWindowScreenshot(dlg, testsupport::Screen("editor-background-move.png")));

    // Shift: the wheel turns it, one degree a notch; Shift again: it scales.
    dlg->canvas().SetFocus();
    PressShift();
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return dlg->controller().wheelSubMode() == kWheelRotate; }, 5000));
    EXPECT_EQ(dlg->hintShown(), "按住左键，移动光标拖移当前图片.滚轮旋转(Shift切换缩放).右键结束.");
    for (int i = 0; i < 3; ++i) testsupport::XClickAtScreen(OnScreen(200, 150), kWheelDown);
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return e.rotation() == -3; }, 5000));
    EXPECT_EQ(e.drawRect(), (Rect{101, 81, 408, 286}));
    PressShift();
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return dlg->controller().wheelSubMode() == kWheelScale; }, 5000));

    // The right button keeps what shows: the turned, scaled picture where it is.
    const wxImage before = Canvas();
    testsupport::XClickAtScreen(OnScreen(200, 150), kRightButton);
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return dlg->controller().specialMode() == 0; }, 5000));
    EXPECT_EQ(dlg->hintShown(), "---");
    EXPECT_EQ(e.rotation(), 0);
    const Rect kept = e.backgroundArea();
    EXPECT_LE(kept.left, 101);
    EXPECT_LE(kept.top, 81);
    EXPECT_GE(kept.right, 408);
    EXPECT_GE(kept.bottom, 286);
    const wxImage after = Canvas();
    const Rect v = e.GetPhotoArea();  // its dotted outline is drawn only outside the move
    auto onOutline = [&](int x, int y) {
        return ((x == v.left + 1 || x == v.right - 2) && y >= v.top + 1 && y <= v.bottom - 2) ||
               ((y == v.top + 1 || y == v.bottom - 2) && x >= v.left + 1 && x <= v.right - 2);
    };
    int differ = 0, compared = 0;
    for (int y = 0; y < std::min(before.GetHeight(), after.GetHeight()); ++y)
        for (int x = 0; x < std::min(before.GetWidth(), after.GetWidth()); ++x) {
            if (onOutline(x, y)) continue;
            ++compared;
            differ += Ref(before, x, y) != Ref(after, x, y);
        }
    EXPECT_EQ(differ, 0) << "of " << compared << " pixels";
    // And the store holds what shows.
    for (const auto& [x, y] : {std::pair{250, 180}, std::pair{120, 100}, std::pair{390, 270}})
        EXPECT_EQ(e.BackgroundPixelAt(x - e.x0(), y - e.y0()), Ref(after, x, y)) << x << "," << y;
    ASSERT_TRUE(testsupport::SaveWindowScreenshot(dlg, testsupport::Screen("editor-background-kept.png")));
}

// With a photo loaded the picture still starts at its own place and size
// (not in the photo's rectangle); the right button with no drag keeps it
// there unchanged, and the photo shows over it again.
TEST_F(PhotoEditBackgroundTest, WithAPhotoTheMoveStartsFromThePicturesOwnPlace) {
    const wxImage pic = PositionPicture(300, 200);
    picked = tmp / "kzvEcamsys背景图片" / "背景300.png";
    ASSERT_TRUE(platform::image::SavePicture(pic, picked, platform::image::PictureFormat::Png));
    Open();
    ASSERT_TRUE(dlg->controller().OpenPhoto(tmp / "服饰搭配拍照图片" / "演示照片.png"));
    CPhotoEngine& e = Engine();
    const Rect photo = e.GetPhotoArea();
    ASSERT_NE(photo.left, 1);
    ASSERT_TRUE(ToolMenu(tool::kBackground, "选择装入背景图"));
    ClickBackgroundBox();
    ASSERT_TRUE(ToolMenu(tool::kBackground, "移动缩放旋转背景图"));
    ASSERT_EQ(dlg->controller().specialMode(), special::kDragPicture);
    EXPECT_EQ(e.drawRect(), (Rect{1, 1, 301, 201}));
    EXPECT_EQ(Misplaced(Canvas(), pic, 1, 1), 0);
    testsupport::XClickAtScreen(OnScreen(500, 400), kRightButton);
    ASSERT_TRUE(testsupport::DeliverUntil([&] { return dlg->controller().specialMode() == 0; }, 5000));
    EXPECT_EQ(e.backgroundArea(), (Rect{1, 1, 301, 201}));
    EXPECT_EQ(e.GetPhotoArea(), photo);
    const wxImage shown = Canvas();
    // The photo over the picture where they meet, the picture left of the photo.
    EXPECT_EQ(Ref(shown, photo.left + 20, photo.top + 20), e.ColourAt(20, 20));
    EXPECT_EQ(Ref(shown, 40, 31), Ref(pic, 39, 30));
}

// The eraser's ring and the magnifier-area box stand out on a light, a dark,
// a mid-grey and a busy photo; once the pointer moves on, the canvas shows
// the photo again exactly as stored, and the store is the photo's file.
TEST_F(PhotoEditBackgroundTest, PointerOutlinesShowOnAnyPhotoAndLeaveItAsItWas) {
    struct Case {
        const char* name;
        std::function<void(wxImage&)> paint;
    };
    std::mt19937 random(20110807);
    const Case cases[] = {
        {"light", [](wxImage& p) { p.SetRGB(wxRect(0, 0, p.GetWidth(), p.GetHeight()), 0xF4, 0xF4, 0xF4); }},
        {"dark", [](wxImage& p) { p.SetRGB(wxRect(0, 0, p.GetWidth(), p.GetHeight()), 0x06, 0x06, 0x06); }},
        {"mid-grey", [](wxImage& p) { p.SetRGB(wxRect(0, 0, p.GetWidth(), p.GetHeight()), 0x80, 0x80, 0x80); }},
        {"busy", [&](wxImage& p) {
             unsigned char* d = p.GetData();
             for (int i = 0; i < p.GetWidth() * p.GetHeight() * 3; ++i) d[i] = static_cast<unsigned char>(random());
         }},
    };
    Open();
    CPhotoEngine& e = Engine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage photo(400, 300);
        c.paint(photo);
        const fs::path file = tmp / "服饰搭配拍照图片" / (std::string("底色_") + c.name + ".png");
        ASSERT_TRUE(platform::image::SavePicture(photo, file, platform::image::PictureFormat::Png));
        ASSERT_TRUE(dlg->controller().OpenPhoto(file));
        testsupport::DeliverEvents(200);
        const int x0 = e.x0(), y0 = e.y0();
        auto stored = [&](int x, int y) { return e.ColourAt(x - x0, y - y0); };
        // Pixels around `at` that differ from the stored photo.
        auto changedNear = [&](const wxImage& shown, wxPoint at, int reach) {
            int n = 0;
            for (int y = at.y - reach; y <= at.y + reach; ++y)
                for (int x = at.x - reach; x <= at.x + reach; ++x) n += Ref(shown, x, y) != stored(x, y);
            return n;
        };

        // The eraser's ring (radius 3): seen in each of eight directions.
        ASSERT_TRUE(ToolMenu(tool::kClearBackground, "用橡皮擦去背景"));
        const wxPoint ring(x0 + 150, y0 + 120);
        testsupport::XMovePointer(OnScreen(ring.x + 20, ring.y));  // a move there, wherever the pointer was
        testsupport::DeliverEvents(100);
        testsupport::XMovePointer(OnScreen(ring.x, ring.y));
        wxImage shown;
        int unseen = 8;
        testsupport::DeliverUntil([&] {
            shown = Canvas();
            unseen = 0;
            for (int k = 0; k < 8; ++k) {
                const double a = k * 3.14159265358979 / 4;
                int best = 0;
                for (double d = 2.0; d <= 5.5; d += 0.5) {
                    const int x = ring.x + static_cast<int>(std::lround(d * std::cos(a)));
                    const int y = ring.y + static_cast<int>(std::lround(d * std::sin(a)));
                    best = std::max(best, Contrast(Ref(shown, x, y), stored(x, y)));
                }
                unseen += best < 100;
            }
            return unseen == 0;
        }, 5000);
        EXPECT_EQ(unseen, 0) << "directions in which the ring does not stand out";
        shown.GetSubImage(wxRect(ring.x - 20, ring.y - 20, 40, 40))
            .Scale(160, 160)
            .SaveFile(wxString::FromUTF8(testsupport::Screen(std::string("editor-outline-eraser-") + c.name + ".png")),
                      wxBITMAP_TYPE_PNG);
        testsupport::XMovePointer(OnScreen(ring.x + 60, ring.y + 40));
        EXPECT_TRUE(testsupport::DeliverUntil([&] { return changedNear(Canvas(), ring, 6) == 0; }, 5000))
            << "the ring left marks where it was";

        // The magnifier-area box: each side stands out along its length.
        ASSERT_TRUE(ToolMenu(tool::kClearBackground, "设置放大图区"));
        const wxPoint box(x0 + 100, y0 + 80);
        const int w = e.GetMagnifierWidth(), h = e.GetMagnifierHeight();
        testsupport::XMovePointer(OnScreen(box.x + 20, box.y + 20));
        testsupport::DeliverEvents(100);
        testsupport::XMovePointer(OnScreen(box.x, box.y));
        int faint = -1;
        testsupport::DeliverUntil([&] {
            shown = Canvas();
            faint = 0;
            for (int i = 2; i < std::min(w, h) - 2; i += 3) {
                // Across each side, within a pixel of it.
                const wxPoint across[4][3] = {{{box.x + i, box.y - 1}, {box.x + i, box.y}, {box.x + i, box.y + 1}},
                                              {{box.x + i, box.y + h - 2}, {box.x + i, box.y + h - 1}, {box.x + i, box.y + h}},
                                              {{box.x - 1, box.y + i}, {box.x, box.y + i}, {box.x + 1, box.y + i}},
                                              {{box.x + w - 2, box.y + i}, {box.x + w - 1, box.y + i}, {box.x + w, box.y + i}}};
                for (const auto& side : across) {
                    int best = 0;
                    for (const wxPoint& p : side) best = std::max(best, Contrast(Ref(shown, p.x, p.y), stored(p.x, p.y)));
                    faint += best < 100;
                }
            }
            return faint == 0;
        }, 5000);
        EXPECT_EQ(faint, 0) << "places where the box does not stand out";
        shown.GetSubImage(wxRect(box.x - 10, box.y - 10, w + 20, h + 20))
            .Scale((w + 20) * 2, (h + 20) * 2)
            .SaveFile(wxString::FromUTF8(testsupport::Screen(std::string("editor-outline-magnifier-") + c.name + ".png")),
                      wxBITMAP_TYPE_PNG);
        testsupport::XClickAtScreen(OnScreen(box.x, box.y));  // the area chosen: the box goes
        EXPECT_TRUE(testsupport::DeliverUntil([&] { return dlg->canvas().control().toolMode() == 0; }, 5000));
        EXPECT_TRUE(testsupport::DeliverUntil([&] { return changedNear(Canvas(), box + wxPoint(w / 2, h / 2), std::max(w, h) / 2 + 2) == 0; }, 5000))
            << "the box left marks where it was";

        // Nothing of the outlines went into the store.
        int differs = 0;
        for (int row = 0; row < 300; ++row)
            for (int col = 0; col < 400; ++col)
                differs += e.ColourAt(col, row) != Ref(photo, col, row) || e.MaskAt(col, row) != mask::kKept;
        EXPECT_EQ(differs, 0);
    }
}

// A JPEG cut short is refused, as a photo and as a background picture, with
// a real box that says the file is damaged; the photo and background stay.
// The same file whole loads.
TEST_F(PhotoEditBackgroundTest, AJpegCutShortIsReportedAsDamagedAndNotLoaded) {
    const wxImage person = platform::image::LoadPicture(tmp / "服饰搭配拍照图片" / "演示照片.png");
    ASSERT_TRUE(person.IsOk());
    const fs::path whole = tmp / "服饰搭配拍照图片" / "整张照片.jpg";
    ASSERT_TRUE(platform::image::SavePicture(person, whole, platform::image::PictureFormat::Jpeg, 90));
    auto bytes = platform::ReadWholeFile(whole);
    ASSERT_TRUE(bytes && bytes->size() > 1000);
    const fs::path cut = tmp / "服饰搭配拍照图片" / "半截照片.jpg";
    bytes->resize(bytes->size() * 6 / 10);
    ASSERT_TRUE(platform::SaveFileAtomic(cut, *bytes));
    // The toolkit alone would show it (its lower part grey).
    ASSERT_TRUE(platform::image::LoadPicture(cut).IsOk());

    Open();
    CPhotoEngine& e = Engine();
    ASSERT_TRUE(dlg->controller().OpenPhoto(whole));
    const ColorRef corner = e.ColourAt(5, 470);
    const fs::path background = e.backgroundPath();
    struct Case {
        int tool;
        const char* item;
        const char* text;
    };
    const Case cases[] = {
        {tool::kClearBackground, "选择装入新照片", "照片文件不能装入 服饰搭配拍照图片/半截照片.jpg: 文件不完整或已损坏"},
        {tool::kBackground, "选择装入背景图", "背景图片不能装入 服饰搭配拍照图片/半截照片.jpg: 文件不完整或已损坏"},
    };
    picked = cut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string text;
        testsupport::XInputScript script(150, 15000);
        script.Then(ClickMenuItem(c.item))
            .Then([&] {
                auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
                if (!box || !testsupport::XStateOf(box).viewable) return false;
                text = box->text();
                testsupport::SaveWindowScreenshot(box, testsupport::Screen("editor-damaged-jpeg.png"));
                testsupport::XClickAtScreen(box->button(wxID_OK)->GetScreenRect().GetPosition() + wxPoint(8, 8));
                return true;
            })
            .Then([] { return testsupport::FindShownDialog<platform::ui::MessageBoxDialog>() == nullptr; });
        script.onTimeout = [] {
            if (auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()) box->EndModal(wxID_CANCEL);
        };
        EXPECT_TRUE(ToolMenu(c.tool, script)) << "no box came, or it did not close";
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(dlg->controller().originalPhoto(), whole);
        EXPECT_EQ(e.photoPath(), whole);
        EXPECT_EQ(e.ColourAt(5, 470), corner);
        EXPECT_EQ(e.backgroundPath(), background);
    }
}

// Every button and box of the editor's dialogs speaks Chinese: the photo
// dialog's 取消 closes it as Cancel did, the swatch box opened by its
// button shows 确定 and 取消.
TEST_F(PhotoEditBackgroundTest, TheEditorsDialogsButtonsAreChinese) {
    Open();
    auto latinLabels = [](wxWindow* top) {
        std::vector<std::string> found;
        std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child)) {
                    const std::string label = child->GetLabel().utf8_string();
                    if (std::any_of(label.begin(), label.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                        found.push_back(label);
                }
                walk(child);
            }
        };
        walk(top);
        return found;
    };
    EXPECT_EQ(latinLabels(dlg), std::vector<std::string>{});
    EXPECT_EQ(dlg->FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "取消");
    {
        CMakeupSwatchDlg swatches(dlg, wxDefaultPosition);
        EXPECT_EQ(swatches.FindWindow(wxID_OK)->GetLabel().utf8_string(), "确定");
        EXPECT_EQ(swatches.FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "取消");
        EXPECT_EQ(latinLabels(&swatches), std::vector<std::string>{});
        CTextItemDlg text(dlg, TextItem{}, wxPoint(100, 400));
        EXPECT_EQ(latinLabels(&text), std::vector<std::string>{});
        CPhotoSaveDlg save(dlg, tmp / "服饰搭配拍照图片" / "演示照片.png", wxPoint(100, 100));
        EXPECT_EQ(latinLabels(&save), std::vector<std::string>{});
        CFolderPickDlg folders(dlg, tmp.path());
        EXPECT_EQ(latinLabels(&folders), std::vector<std::string>{});
    }
    // The real 取消 button closes the dialog run modally.
    testsupport::XInputScript script(100, 10000);
    script.Then([] {
        wxWindow* w = testsupport::FindShownWindow(kPhotoEditDlgName);
        if (!w || !testsupport::XStateOf(w).viewable) return false;
        testsupport::XClickAtScreen(w->FindWindow(wxID_CANCEL)->GetScreenRect().GetPosition() + wxPoint(10, 10));
        return true;
    });
    script.onTimeout = [] {
        if (auto* w = dynamic_cast<wxDialog*>(testsupport::FindShownWindow(kPhotoEditDlgName))) w->EndModal(wxID_CANCEL);
    };
    dlg->Destroy();
    dlg = nullptr;
    testsupport::PumpEvents(100);
    script.Start();
    RunPhotoEditDialog(tmp.path());
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(script.timedOut()) << "取消 did not close the dialog";
}

}  // namespace
