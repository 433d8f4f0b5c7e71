/*
 * Hosts the fitting room: a window that paints the platform background and both garment lists, and
 * owns a child stage window for the fitting model. The constructor points the shared left and
 * right lists and the fitting model at this view's picture-size cache before the room initialises
 * them and before the stage is made. The destructor deletes the stage, then detaches the shared
 * objects from the cache. Layout is computed on the first draw and on each resize, and it sizes
 * the stage. Mouse input goes to the room or the stage, and a private message forwards its wparam
 * to the room.
 */
#include "fitting_room/dress_view.h"

#include <wx/dcclient.h>

#include "controls/mem_dc.h"
#include "fitting_room/shared_objects.h"
#include "picture_controls/picture_files.h"
#include "platform/error_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "shell/base_directory.h"

using namespace fitting_room;

namespace {

// The only private message id this view acts on; any other id is answered with 0 and nothing else
// happens.
constexpr unsigned kWmUser50 = platform::ui::kWmUser + 50;

wxRect ToWx(const Rect& r) { return wxRect(r.left, r.top, r.width(), r.height()); }

}  // namespace

CCDressCCView::CCDressCCView(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_base(shell::BaseDirectory()),
      m_room(RightGarmentList(), LeftGarmentList(), FittingModel()),
      m_handCursor(platform::ui::LoadCursorResource(kCursorHand)) {
    // The paint handler fills the whole client area itself, so no background erase runs before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    RightGarmentList().SetPictureSizes(&m_sizes);
    LeftGarmentList().SetPictureSizes(&m_sizes);
    FittingModel().SetPictureSizes(&m_sizes);
    m_room.InitSharedObjects(m_base);

    const wxSize client = GetClientSize();
    // The client size can still be zero here, so the stage starts at least 1 x 1 until LayOut
    // gives it the room's stage rectangle.
    m_stage = new CCShowGraCWnd(this, wxRect(0, 0, std::max(client.x, 1), std::max(client.y, 1)), FittingModel(),
                                RightGarmentList(), m_base, &m_sizes);

    Bind(wxEVT_PAINT, &CCDressCCView::OnPaint, this);
    Bind(wxEVT_SIZE, &CCDressCCView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CCDressCCView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CCDressCCView::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &CCDressCCView::OnWheel, this);
}

CCDressCCView::~CCDressCCView() {
    // The fitting window goes first: it reads picture sizes through this view.
    delete m_stage;
    m_stage = nullptr;
    // The shared objects outlive the view: they must not keep its size source.
    RightGarmentList().SetPictureSizes(nullptr);
    LeftGarmentList().SetPictureSizes(nullptr);
    FittingModel().SetPictureSizes(nullptr);
}

void CCDressCCView::LayOut() {
    const wxSize size = GetClientSize();
    m_layout = m_room.Layout(Rect{0, 0, size.x, size.y});
    m_laidOut = true;
    m_stage->SetSize(ToWx(m_layout.stage));
}

void CCDressCCView::DrawPlatformBackground(wxDC& dc) {
    const auto& path = FittingModel().GetPlatformBackgroundPath();
    // A path of two characters or fewer counts as no background, and so does a picture whose size
    // the cache cannot give.
    if (path.native().size() <= 2) return;
    const auto size = m_sizes.SizeOf(path);
    if (!size) return;
    const wxSize client = GetClientSize();
    const double s = CoverScale(client.x, client.y, size->w, size->h);
    m_painter.DrawPicture(dc, path, ScaledAt(0, 0, size->w, size->h, s), false);
}

void CCDressCCView::Draw(wxDC& dc) {
    // Painting can come before any size event, so the layout is made on first use.
    if (!m_laidOut) LayOut();
    DrawPlatformBackground(dc);
    PaintOps ops;
    // The left list's operations are collected before the right list's and all of them are painted
    // in one pass, so where the two overlap the right list paints on top.
    LeftGarmentList().DrawOps(ops);
    RightGarmentList().DrawOps(ops);
    m_painter.Paint(dc, ops);
}

void CCDressCCView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    CMemDC mem(dc, wxRect(0, 0, size.x, size.y));
    // Every paint starts from a grey of 0xDE in each channel, because the background picture may
    // be absent.
    mem.dc().SetBackground(wxBrush(wxColour(0xDE, 0xDE, 0xDE)));
    mem.dc().Clear();
    Draw(mem.dc());
}

void CCDressCCView::OnSize(wxSizeEvent& e) {
    LayOut();
    // Repaints without erasing; Skip lets the resize go on to any other handlers.
    Refresh(false);
    e.Skip();
}

void CCDressCCView::OnLeftDown(wxMouseEvent& e) {
    const auto r = m_room.Click(Point{e.GetX(), e.GetY()});
    // Only a list whose hit code is not kHitNothing is repainted, and only within its own bounds.
    if (r.leftCode != kHitNothing) RepaintList('L');
    if (r.rightCode != kHitNothing) RepaintList('R');
    if (r.repaintStage) m_stage->RepaintStage();
}

void CCDressCCView::OnMotion(wxMouseEvent& e) {
    const bool hand = m_room.OverListItem(Point{e.GetX(), e.GetY()});
    // The cursor is set only when it changes between the hand and the standard arrow.
    if (hand == m_handShown) return;
    m_handShown = hand;
    SetCursor(hand ? m_handCursor : *wxSTANDARD_CURSOR);
}

void CCDressCCView::OnWheel(wxMouseEvent& e) {
    const int rotation = e.GetWheelRotation();
    // Only the sign of the rotation reaches the stage: +120 gives 1, -240 gives -1, and 0 stays 0.
    m_stage->HandleWheel(rotation > 0 ? 1 : rotation < 0 ? -1 : 0);
}

std::intptr_t CCDressCCView::OnPrivateMessage(unsigned id, std::uintptr_t wparam, std::intptr_t) {
    // The wparam is narrowed to a signed 32-bit request, so 0xFFFFFFFF arrives as -1.
    if (id == kWmUser50) m_room.Request(static_cast<std::int32_t>(wparam), *this);
    return 0;
}

void CCDressCCView::RepaintView() {
    Refresh(false);
    m_stage->RepaintStage();
}

void CCDressCCView::RepaintList(char list) {
    // Any letter other than 'L' selects the right list.
    const Rect& r = list == 'L' ? LeftGarmentList().bounds() : RightGarmentList().bounds();
    RefreshRect(ToWx(r), false);
}

void CCDressCCView::RepaintStage() { m_stage->RepaintStage(); }
void CCDressCCView::PhotoImported() {
    m_stage->ShowImportedPhoto();
    RepaintView();
}
void CCDressCCView::ToggleStageMenu() { m_stage->ToggleMenu(); }
void CCDressCCView::ShowStringPictures() { m_stage->ShowStringPictures(); }
void CCDressCCView::ShowPicture(const std::filesystem::path& picture) { m_stage->ShowPicture(picture); }

void CCDressCCView::ReportFailure(const std::string& text) {
    platform::ui::ShowMessage(text, platform::MbButtons::Ok, platform::MbIcon::Exclamation, "特别提示", this);
}

void CCDressCCView::SaveSnapshot() {
    char format = ' ';
    // GetSavePath also fills in the format letter that SaveStage uses.
    const auto path = FittingModel().GetSavePath(&format);
    if (!m_stage->SaveStage(path, format)) ReportFailure("照片没有保存成功!\n" + platform::UserPath(path));
}

void CCDressCCView::SaveTransparentBackground() {
    // The grab needs the stage rectangle, which exists only after a layout.
    if (!m_laidOut) LayOut();
    const auto path = FittingModel().TransparentBackgroundPath();
    const Rect& s = m_layout.stage;
    // Grabs the stage rectangle as a JPG at quality 100 and passes a drawer that paints only the
    // platform background.
    const bool saved = picture_controls::GrabScreenToFile(
        path, s.left, s.top, s.width(), s.height(), 100, "JPG", [this](wxDC& dc) { DrawPlatformBackground(dc); },
        picture_controls::GrabFormats::NoGif);
    if (!saved) ReportFailure("试衣间背景没有保存成功!\n" + platform::UserPath(path));
    // The stage and the view are repainted after the grab whether or not it saved.
    m_stage->RepaintStage();
    Refresh(false);
}
