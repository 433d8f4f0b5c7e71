// The canvas's modes as one state machine. A tool mode (engine or drawing
// mode) takes every mouse event; without one the left or middle button arms
// the drags of the special modes and of the caption. Rubber bands and the
// brush outline are state that the next paint draws (the surface is composed
// anew every time), so nothing has to be erased by drawing it twice.
#include "image_editor/canvas_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace image_editor {

using platform::raster::Argb;
using platform::raster::Pen;
using platform::raster::PenStyle;
using platform::raster::Rop2;

namespace {
// Passed to EraseLine when Alt is held during an eraser stroke.
constexpr int kRestore = 9;  // the eraser's reverse gesture
// The distance is truncated: (0,0) to (3,4) gives 5, and (0,0) to (1,1) gives 1.
int Distance(Point a, Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
// The box is half-open: right and bottom are outside it.
bool InBox(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
// The rubber-band shape for each mode. The head sticker shares the circle's 'C', and every other
// mode gets 'R'.
char BandFor(int mode) {
    switch (mode) {
        case draw_mode::kRectangle: return 'R';
        case draw_mode::kCircle: return 'C';
        case draw_mode::kArrow: return 'A';
        case mode::kHeadSticker: return 'C';
        default: return 'R';
    }
}
// The kind of drawing item a finished band becomes. Free lines and polylines add 'A' items
// themselves.
char ItemFor(int mode) {
    switch (mode) {
        case draw_mode::kRectangle: return 'B';
        case draw_mode::kCircle: return 'C';
        case draw_mode::kArrow: return 'E';
        default: return 'A';
    }
}
}  // namespace

// The function-local static is created on the first call and then shared by every caller.
picture_controls::CDrawItemList& EditorDrawing() {
    static picture_controls::CDrawItemList list;
    return list;
}

int TextItem::SizeValue() const {
    // atoi gives 0 for text that is not a number, which clamps to 6, while "300" clamps to 200.
    const int v = std::atoi(sizeText.c_str());
    return std::clamp(v, 6, 200);
}

CanvasControl::CanvasControl(CPhotoEngine& engine, picture_controls::CDrawItemList& drawing,
                             CMaterialTable& materials)
    : m_engine(engine), m_drawing(drawing), m_materials(materials) {}

Surface& CanvasControl::Dc() {
    // An attached, non-empty surface wins. Otherwise the scratch surface is rebuilt in the
    // background colour only when the canvas size changes, at a minimum of 1×1.
    if (m_surface && !m_surface->empty()) return *m_surface;
    if (m_scratch.width() != std::max(m_width, 1) || m_scratch.height() != std::max(m_height, 1))
        m_scratch = Surface(std::max(m_width, 1), std::max(m_height, 1), m_engine.backgroundColour());
    return m_scratch;
}

bool CanvasControl::OpenPhoto(const std::filesystem::path& path) {
    Surface& dc = Dc();
    // A path shorter than four characters makes the engine capture the photo from the window
    // instead of loading a file.
    if (path.string().size() < 4) return m_engine.CapturePhotoFromWindow(dc);
    if (!m_engine.LoadPhoto(path, dc)) return false;
    m_engine.LoadPhotoFitted(dc);
    return true;
}

void CanvasControl::SetCanvasSize(int width, int height) {
    m_width = width;
    m_height = height;
    // The caption is placed 60 pixels above the canvas's bottom edge whenever the size changes.
    m_text.offsetY = height - 60;
}

bool CanvasControl::PolygonMode() const {
    return m_toolMode == mode::kCutPolygon || m_toolMode == mode::kKeepPolygon || m_toolMode == mode::kSpotlight;
}
bool CanvasControl::BrushMode() const {
    return m_toolMode == mode::kBrightenBrush || m_toolMode == mode::kDodgeBrush || m_toolMode == mode::kMakeupBrush;
}
bool CanvasControl::BandMode() const {
    return m_toolMode == draw_mode::kRectangle || m_toolMode == draw_mode::kCircle || m_toolMode == draw_mode::kArrow;
}

// Switching modes drops every half-done gesture. A positive mode also ends any special mode.
void CanvasControl::SetToolMode(int mode) {
    m_toolMode = mode;
    m_band = 0;
    m_outline = false;
    m_sampleRequest = 0;
    m_brushOutline = false;
    m_magnifierBox = false;
    m_drawing.EndRubberBand();
    if (mode > 0) m_special = 0;
    // The engine is given 0 for modes 1000 to 1005, and every other mode as it is. Paint repeats
    // this on every paint.
    m_engine.SetCanvasMode(mode >= 1000 && mode <= 1005 ? 0 : mode);
}

void CanvasControl::SetSpecialMode(int mode) {
    m_special = mode;
    // A new special mode clears any pending capture and any drag in progress.
    m_capture = 0;
    m_drag = 0;
}

CanvasReaction CanvasControl::EndToolMode() {
    CanvasReaction r;
    // When no tool mode is set, an empty reaction is returned and nothing changes.
    if (m_toolMode == 0) return r;
    m_toolMode = 0;
    m_band = 0;
    m_drawing.EndItem();
    m_drawing.EndRubberBand();
    m_brushOutline = false;
    m_magnifierBox = false;
    m_engine.SetCanvasMode(0);
    r.cursor = CanvasCursor::Arrow;
    r.repaint = true;
    return r;
}

CanvasCursor CanvasControl::ModeCursor() const {
    switch (m_toolMode) {
        case mode::kEraser:
        case mode::kBrightenBrush:
        case mode::kDodgeBrush:
            // The cursor follows the brush radius: 3 gives Brush3, 5 gives Brush6 and 7 gives
            // Brush9.
            return m_engine.radius() <= 3 ? CanvasCursor::Brush3
                   : m_engine.radius() <= 6 ? CanvasCursor::Brush6
                                            : CanvasCursor::Brush9;
        case mode::kMakeupBrush:
            return m_engine.HasMakeupSample() ? CanvasCursor::Makeup : CanvasCursor::MakeupNoSample;
        case mode::kMagicWand: return CanvasCursor::Wand;
        case mode::kHeadSticker:
            return m_engine.GetStickerForm() == 'Y'   ? CanvasCursor::StickerFeather
                   : m_engine.GetStickerForm() == 'L' ? CanvasCursor::StickerBright
                                                      : CanvasCursor::StickerPlain;
        case 0:
            // Without a tool mode, any special mode shows the hand cursor.
            return m_special == special::kNone ? CanvasCursor::Arrow : CanvasCursor::Hand;
        default: return CanvasCursor::Cross;
    }
}

// --- buttons -------------------------------------------------------------------

CanvasReaction CanvasControl::LeftDown(const CanvasInput& in) {
    CanvasReaction r;
    // Without a tool mode, the press only arms a drag.
    if (m_toolMode == 0) {
        StartDrag(in);
        return r;
    }
    const Point p{in.x, in.y};
    m_press = p;
    // m_moved becomes 'Y' in Move once the pointer leaves the press point with a button held. The
    // makeup brush's single stamp depends on it.
    m_moved = ' ';
    switch (m_toolMode) {
        case mode::kEraser:
        case mode::kBrightenBrush:
        case mode::kDodgeBrush:
            m_last = p;
            m_brushOutline = false;
            r.repaint = true;
            break;
        case mode::kMakeupBrush:
            m_last = p;
            m_brushOutline = false;
            if (in.alt) {
                // Alt asks for a makeup sample, which LeftUp takes at the press point.
                m_sampleRequest = 9;
                r.flashCursor = true;
            }
            r.cursor = ModeCursor();
            r.repaint = true;
            break;
        case mode::kMagicWand:
            m_engine.MagicWandAt(in.x, in.y);
            r.repaint = true;
            break;
        case draw_mode::kFreeLine:
            m_drawing.AddItem('A');
            m_drawing.AddPoint(in.x, in.y);
            break;
        case draw_mode::kRectangle:
        case draw_mode::kCircle:
        case draw_mode::kArrow:
            // m_band is 1 once anchored and 2 once the pointer has moved. If LeftUp did not finish
            // a short drag, moving and clicking again completes the shape from the anchor. A click
            // without a move restarts the band.
            if (m_band == 2) {
                const Point a = m_drawing.rubberBandAnchor();
                m_drawing.DrawRubberBand(in.x, in.y, 0);
                m_drawing.AddItem(ItemFor(m_toolMode));
                m_drawing.AddPoint(a.x, a.y);
                m_drawing.AddPoint(in.x, in.y);
                m_drawing.EndItem();
                m_drawing.EndRubberBand();
                m_band = 0;
            } else {
                m_drawing.BeginRubberBand(BandFor(m_toolMode), in.x, in.y);
                m_band = 1;
            }
            r.repaint = true;
            break;
        case draw_mode::kPolyline:
            // The first click starts the line, and each click adds a point and restarts the band
            // from it. Only a right click or EndToolMode ends the line.
            if (m_band <= 0) {
                m_drawing.AddItem('A');
                m_band = 1;
            }
            m_drawing.AddPoint(in.x, in.y);
            m_drawing.BeginRubberBand('L', in.x, in.y);
            r.repaint = true;
            break;
        case draw_mode::kPolygon:
            if (m_band <= 0) {
                // A first point at (100,100) gives the closing box 97–102 on each axis, so a later
                // click at (102,99) closes the polygon once it has at least two points.
                m_closeBox = {in.x - 3, in.y - 3, in.x + 3, in.y + 3};
                m_drawing.AddItem('D');
                m_drawing.AddPoint(in.x, in.y);
                m_drawing.BeginRubberBand('L', in.x, in.y);
                m_band = 1;
            } else if (InBox(m_closeBox, in.x, in.y) && m_drawing.currentItem() >= 0 &&
                       m_drawing.item(m_drawing.currentItem()).count >= 2) {
                m_drawing.EndItem();
                m_drawing.EndRubberBand();
                m_band = 0;
                m_toolMode = 0;
                r.notices.push_back({notice::kModeEnded, draw_mode::kPolygon, {}});
                r.cursor = CanvasCursor::Arrow;
            } else {
                m_drawing.AddPoint(in.x, in.y);
                m_drawing.BeginRubberBand('L', in.x, in.y);
            }
            r.repaint = true;
            break;
        // These areas finish only on a second click after a move, not on release. A box with a
        // side shorter than kMinAreaSide is ignored and the band stays open.
        case mode::kValidArea:
        case mode::kGrabRegion:
            if (m_band == 2) {
                const Point a = m_drawing.rubberBandAnchor();
                if (std::abs(in.x - a.x) >= kMinAreaSide && std::abs(in.y - a.y) >= kMinAreaSide) {
                    // The corners are normalised, so left ≤ right and top ≤ bottom whichever way
                    // the user dragged.
                    const Rect box{std::min(a.x, in.x), std::min(a.y, in.y), std::max(a.x, in.x),
                                   std::max(a.y, in.y)};
                    const int was = m_toolMode;
                    m_drawing.EndRubberBand();
                    m_band = 0;
                    m_toolMode = 0;
                    m_engine.SetCanvasMode(0);
                    if (was == mode::kValidArea) {
                        m_engine.SetPhotoArea(box.left, box.top, box.right, box.bottom);
                    } else {
                        m_engine.SetGrabArea(1, box.left, box.top, box.right, box.bottom);
                        r.notices.push_back({notice::kGrabChosen, was, box});
                    }
                    r.cursor = CanvasCursor::Arrow;
                    r.repaint = true;
                }
            } else {
                m_drawing.BeginRubberBand('R', in.x, in.y);
                m_band = 1;
            }
            break;
        case mode::kHeadSticker:
            // Each press starts a new sticker band, and LeftUp turns it into a sticker.
            m_drawing.BeginRubberBand('C', in.x, in.y);
            m_band = 1;
            break;
        case mode::kCutPolygon:
        case mode::kKeepPolygon:
        case mode::kSpotlight: {
            if (m_band <= 0) {
                // A negative band was set by MiddleDown. The engine is then given -1 with the
                // press point before the new point is added.
                if (m_band < 0) m_engine.AddPolygonPoint(-1, m_press);
                m_band = 1;
                m_outline = true;
            }
            Point q = p;
            const int res = m_engine.AddPolygonPoint(666, q);
            // When the engine reports the polygon closed, its mask is filled by mode: cut marks
            // removed, keep marks pending and commits, and spotlight fills with 'L'. The tool mode
            // then ends.
            if (res == CPhotoEngine::kPolygonClosed) {
                const int was = m_toolMode;
                if (was == mode::kCutPolygon) {
                    m_engine.FillPolygonMask(mask::kRemoved);
                } else if (was == mode::kKeepPolygon) {
                    m_engine.FillPolygonMask(mask::kPending);
                    m_engine.CommitKeepSelection();
                } else {
                    m_engine.FillPolygonMask('L');
                }
                m_toolMode = 0;
                m_band = 0;
                m_outline = false;
                m_drawing.EndRubberBand();
                m_engine.SetCanvasMode(0);
                r.notices.push_back({notice::kModeEnded, was, {}});
                r.cursor = CanvasCursor::Arrow;
            } else {
                m_drawing.BeginRubberBand('L', in.x, in.y);
            }
            r.repaint = true;
            break;
        }
        default: break;
    }
    return r;
}

CanvasReaction CanvasControl::LeftUp(const CanvasInput& in) {
    CanvasReaction r;
    // Without a tool mode, releasing the button finishes any drag.
    if (m_toolMode == 0) return DragEnd(in);
    const Point p{in.x, in.y};
    switch (m_toolMode) {
        case mode::kEraser:
            r.repaint = true;
            break;
        case mode::kBrightenBrush:
        case mode::kDodgeBrush:
            // The stroke mask built while brushing is filled when the button is released.
            m_engine.FillStrokeMask(' ');
            r.repaint = true;
            break;
        case mode::kMakeupBrush:
            m_engine.FillStrokeMask(' ');
            if (m_sampleRequest == 9) {
                // The sample is taken where the button went down.
                m_engine.SampleMakeupArea(Dc(), m_press.x, m_press.y);
                m_sampleRequest = 0;
            } else if (m_moved == ' ' && m_engine.HasMakeupSample()) {
                m_engine.StampMakeup(Dc(), in.x - m_engine.x0(), in.y - m_engine.y0(), 99);
            }
            r.cursor = ModeCursor();
            r.repaint = true;
            break;
        // Picking the magnifier ends on release, and the engine keeps the release point as the
        // origin.
        case mode::kMagnifierPick:
            m_toolMode = 0;
            m_magnifierBox = false;
            m_engine.SetCanvasMode(0);
            m_engine.SetMagnifierOrigin(in.x, in.y);
            r.notices.push_back({notice::kMagnifierChosen, mode::kMagnifierPick, {}});
            r.cursor = CanvasCursor::Arrow;
            r.repaint = true;
            break;
        case draw_mode::kFreeLine:
            m_drawing.EndItem();
            r.repaint = true;
            break;
        case draw_mode::kRectangle:
        case draw_mode::kCircle:
        case draw_mode::kArrow:
            // A drag of at least kMinBandDistance becomes a shape on release. A shorter one leaves
            // the band open for the click-move-click path in LeftDown.
            if (m_band >= 1 && Distance(m_press, p) >= kMinBandDistance) {
                m_drawing.DrawRubberBand(in.x, in.y, 0);
                m_drawing.AddItem(ItemFor(m_toolMode));
                m_drawing.AddPoint(m_press.x, m_press.y);
                m_drawing.AddPoint(in.x, in.y);
                m_drawing.EndItem();
                m_drawing.EndRubberBand();
                m_band = 0;
                r.repaint = true;
            }
            break;
        case mode::kHeadSticker:
            if (m_band >= 1 && Distance(m_press, p) >= kMinBandDistance) {
                // Holding Alt passes 9 to MakeHeadSticker instead of 0.
                m_engine.MakeHeadSticker(m_press.x, m_press.y, in.x, in.y, in.alt ? 9 : 0);
                m_drawing.EndRubberBand();
                m_band = 0;
                r.repaint = true;
            }
            break;
        default: break;
    }
    return r;
}

CanvasReaction CanvasControl::Move(const CanvasInput& in) {
    CanvasReaction r;
    const bool button = in.left || in.middle;
    if (m_toolMode == 0) {
        // Without a tool mode, a move with a button held drives the drag; otherwise it only
        // updates the cursor.
        if (button) return DragMove(in);
        r.cursor = ModeCursor();
        return r;
    }
    const Point p{in.x, in.y};
    if (button && (p.x != m_press.x || p.y != m_press.y)) m_moved = 'Y';
    switch (m_toolMode) {
        case mode::kMagnifierPick:
            // The magnifier box follows the pointer whether a button is held or not.
            m_magnifierBox = true;
            m_magnifierAt = p;
            m_engine.SetMagnifierOrigin(in.x, in.y);
            r.notices.push_back({notice::kMagnifierMoved, mode::kMagnifierPick, {}});
            r.repaint = true;
            break;
        case mode::kEraser:
            // A held left button erases from the last point to here, and Alt restores instead.
            // Without the button, the next paint draws the brush outline at the pointer.
            if (in.left) {
                m_engine.EraseLine(Dc(), m_last.x, m_last.y, in.x, in.y, in.alt ? kRestore : 0);
                m_last = p;
                m_brushOutline = false;
            } else {
                m_brushOutline = true;
                m_brushAt = p;
            }
            r.cursor = ModeCursor();
            r.repaint = true;
            break;
        case mode::kBrightenBrush:
        case mode::kDodgeBrush:
        case mode::kMakeupBrush:
            if (in.left) {
                // The makeup brush paints only with a sample and no pending sample request. m_last
                // still moves on, so the next segment starts here.
                if (m_toolMode != mode::kMakeupBrush ||
                    (m_engine.HasMakeupSample() && m_sampleRequest != 9))
                    m_engine.BrushLine(Dc(), m_last.x, m_last.y, in.x, in.y, in.alt ? 1 : 0);
                m_last = p;
                r.repaint = true;
                r.cursor = ModeCursor();
            } else {
                m_brushOutline = true;
                m_brushAt = p;
                r.repaint = true;
                r.cursor = CanvasCursor::Arrow;
            }
            break;
        case draw_mode::kFreeLine:
            if (in.left && m_drawing.currentItem() >= 0) {
                m_drawing.AddPoint(in.x, in.y);
                r.repaint = true;
            }
            break;
        case draw_mode::kRectangle:
        case draw_mode::kCircle:
        case draw_mode::kArrow:
        case mode::kValidArea:
        case mode::kGrabRegion:
            // Any move after the anchor marks the band as dragged, with or without a button. This
            // is what lets a second click finish it in LeftDown.
            if (m_band >= 1) {
                m_band = 2;
                m_drawing.DrawRubberBand(in.x, in.y, 0);
                r.repaint = true;
            }
            break;
        case draw_mode::kPolyline:
        case draw_mode::kPolygon:
        case mode::kCutPolygon:
        case mode::kKeepPolygon:
        case mode::kSpotlight:
            // The polygon bands follow the pointer between clicks without any button.
            if (m_band >= 1) {
                m_drawing.DrawRubberBand(in.x, in.y, 0);
                r.repaint = true;
            }
            break;
        case mode::kHeadSticker:
            // The sticker band grows only while the left button is held.
            if (in.left && m_band >= 1) {
                m_band = 2;
                m_drawing.DrawRubberBand(in.x, in.y, 0);
                r.repaint = true;
            } else {
                r.cursor = ModeCursor();
            }
            break;
        default: break;
    }
    return r;
}

CanvasReaction CanvasControl::MiddleDown(const CanvasInput& in) {
    CanvasReaction r;
    if (m_toolMode == 0) {
        StartDrag(in);
        return r;
    }
    if (m_toolMode == mode::kMagicWand) {
        // A middle press cancels the magic-wand selection.
        m_engine.CancelWandSelection();
        r.repaint = true;
    } else if (PolygonMode()) {
        Point q{in.x, in.y};
        // If the engine accepts the point (a result of 1 or more), the band restarts from q as the
        // engine left it. Otherwise the band ends with m_band at -1, which the next left press
        // handles.
        if (m_engine.AddPolygonPoint(111, q) >= 1) {
            m_drawing.BeginRubberBand('L', q.x, q.y);
            m_drawing.DrawRubberBand(in.x, in.y, 0);
        } else {
            m_band = -1;
            m_drawing.EndRubberBand();
        }
        r.repaint = true;
    }
    return r;
}

CanvasReaction CanvasControl::MiddleUp(const CanvasInput& in) {
    if (m_toolMode == 0) return DragEnd(in);
    return {};
}

CanvasReaction CanvasControl::RightDown(const CanvasInput&) {
    CanvasReaction r;
    if (m_toolMode == 0) {
        // Without a tool mode, a right click ends photo dragging or any special mode above 110. In
        // the picture-drag mode it instead requests the capture that the next Paint carries out
        // and ends.
        if (m_special == special::kDragPhoto || m_special > 110) {
            m_special = 0;
            m_drag = 0;
            r.notices.push_back({notice::kSpecialEnded, 1001, {}});
            r.cursor = CanvasCursor::Arrow;
            r.repaint = true;
        } else if (m_special == special::kDragPicture) {
            m_capture = kCaptureNow;
            r.repaint = true;
        }
        return r;
    }
    // With a tool mode set, the right button always ends it through EndByRightButton.
    return EndByRightButton();
}

CanvasReaction CanvasControl::EndByRightButton() {
    CanvasReaction r;
    const int was = m_toolMode;
    // Leaving the sticker mode commits the stickers made in it.
    m_engine.SetCanvasMode(0);
    // Every gesture state is cleared, and kModeEnded reports the mode that was left.
    m_toolMode = 0;
    m_band = 0;
    m_outline = false;
    m_brushOutline = false;
    m_magnifierBox = false;
    m_drawing.EndItem();
    m_drawing.EndRubberBand();
    r.cursor = CanvasCursor::Arrow;
    r.notices.push_back({notice::kModeEnded, was, {}});
    r.repaint = true;
    return r;
}

// --- drags without a tool mode ----------------------------------------------------

void CanvasControl::StartDrag(const CanvasInput& in) {
    m_dragPress = m_dragLast = {in.x, in.y};
    m_moveAll = false;
    // A press on the caption with no special mode arms a caption drag. m_drag uses 9 for that, 109
    // once the caption moves, 19 for other drags and 119 once a move-all drag moves.
    if (InBox(m_text.box, in.x, in.y) && m_special == special::kNone) {
        m_drag = 9;
        return;
    }
    m_drag = 19;
    if (m_special == special::kMoveAll) m_moveAll = true;
}

CanvasReaction CanvasControl::DragMove(const CanvasInput& in) {
    CanvasReaction r;
    if (m_drag == 0) return r;
    const int dx = in.x - m_dragLast.x, dy = in.y - m_dragLast.y;
    if (m_drag == 9 || m_drag == 109) {
        // The caption moves only when both |dx| and |dy| exceed 2, so a purely horizontal drag
        // leaves it in place. m_dragLast then keeps the start point, so small steps add up. An
        // 80×20 caption with the pointer at (200,150) goes to (160,140).
        if (std::abs(dx) > 2 && std::abs(dy) > 2) {
            const int w = m_text.box.Width(), h = m_text.box.Height();
            m_text.offsetX = in.x - w / 2;
            m_text.offsetY = in.y - h / 2;
            m_text.box = {m_text.offsetX, m_text.offsetY, m_text.offsetX + w, m_text.offsetY + h};
            m_dragLast = {in.x, in.y};
            m_drag = 109;
            r.repaint = true;
        }
        return r;
    }
    switch (m_special) {
        case special::kDragPhoto:
            // The photo moves only when |dx| exceeds 1, and a vertical-only drag does not move it.
            if (m_engine.photoPresent() && std::abs(dx) > 1) {
                m_engine.MovePhoto(dx, dy);
                m_dragLast = {in.x, in.y};
                r.repaint = true;
            }
            break;
        case special::kDragPicture:
            if (std::abs(dx) > 2) {
                m_engine.MoveDrawRect(dx, dy);
                m_dragLast = {in.x, in.y};
                r.repaint = true;
            }
            break;
        case special::kMaterial:
            if (m_materials.SelectedVisible() && std::abs(dx) > 1) {
                m_materials.MoveSelected(dx, dy, m_width, m_height);
                m_dragLast = {in.x, in.y};
                r.repaint = true;
            }
            break;
        case special::kMoveAll:
            // The live offset grows during the drag and DrawMaterials adds it to every material.
            // DragEnd makes the moves final.
            if (std::abs(dx) >= 3 || std::abs(dy) >= 3) {
                m_materials.AddOffset(dx, dy);
                m_dragLast = {in.x, in.y};
                m_drag = 119;
                r.repaint = true;
            }
            break;
        default: break;
    }
    return r;
}

CanvasReaction CanvasControl::DragEnd(const CanvasInput& in) {
    CanvasReaction r;
    // DragEnd acts only when a move-all drag actually moved. With a background picture, the offset
    // moves the background instead of the materials, and the offsets are reset either way.
    if (m_moveAll && m_drag == 119) {
        // The live offsets become the materials' positions.
        const int dx = m_materials.offsetX(), dy = m_materials.offsetY();
        (void)in;
        if (backgroundPicture.empty()) {
            if (dx != 0 || dy != 0) {
                m_materials.MoveAllBy(dx, dy);
                if (onMoveAllParts) onMoveAllParts(dx, dy);
            }
        } else {
            backgroundOffsetX += dx;
            backgroundOffsetY += dy;
        }
        m_materials.ResetOffsets();
        r.repaint = true;
    }
    m_drag = 0;
    m_moveAll = false;
    return r;
}

// --- painting -------------------------------------------------------------------

CanvasReaction CanvasControl::Paint(Surface& dc, MaterialPictures* pictures, bool forGrab) {
    CanvasReaction r;
    // A surface of another size resizes the canvas, which also moves the caption.
    if (dc.width() != m_width || dc.height() != m_height) SetCanvasSize(dc.width(), dc.height());
    dc.SetRop2(Rop2::CopyPen);
    const ColorRef fill = m_engine.backgroundShown() ? kPanelColour : m_engine.backgroundColour();
    dc.Fill(fill);
    // In the picture-drag mode, a normal paint shows only the photo and the materials. A capture
    // request is passed on once, ends the special mode and then paints the full scene.
    if (m_special == special::kDragPicture) {
        const int request = m_capture;
        m_engine.RedrawPhoto(request, dc);
        if (request == kCaptureNow) {
            m_capture = 0;
            m_special = 0;
            r.notices.push_back({notice::kSpecialEnded, 1001, {}});
            dc.Fill(fill);
        } else {
            DrawMaterials(dc, pictures);
            return r;
        }
    }
    // A background picture is loaded when it is shown: one picked while it
    // is hidden waits, and nothing of it is drawn.
    if (m_reloadBackground && m_engine.backgroundShown()) {
        m_engine.LoadBackground(dc);
        m_reloadBackground = false;
    }
    m_engine.DrawBackground(dc);
    m_engine.SetCanvasMode(m_toolMode >= 1000 && m_toolMode <= 1005 ? 0 : m_toolMode);
    m_engine.DrawMaskedPhoto(dc);
    if (PolygonMode()) m_firstBox = m_engine.DrawPolygon(dc);
    {
        // The painter lives only in this block, so its drawing is done before the materials are
        // blended.
        picture_controls::RasterDrawPainter painter(dc);
        m_drawing.DrawAll(painter);
        if (!forGrab) m_drawing.PaintRubberBand(painter);
    }
    DrawMaterials(dc, pictures);
    // Grab paints leave out the rubber band and the dotted area frame. The frame is drawn with
    // XOR, inset by one pixel, and the pen mode is then set back to copy.
    if (!forGrab) {
        const Rect v = m_engine.GetPhotoArea();
        dc.SetRop2(Rop2::XorPen);
        dc.SetPen(Pen{kValidAreaColour, 1, PenStyle::Dot});
        dc.FrameBox(v.left + 1, v.top + 1, v.right - 2, v.bottom - 2);
        dc.SetRop2(Rop2::CopyPen);
    }
    return r;
}

void CanvasControl::PaintPointerOutlines(Surface& dc) const {
    // A dark line with a light one beside it: on any photo one of the two
    // stands out (each channel lies at least half its range from one of
    // them), where a line that shifts the colours a little would vanish.
    const auto oldRop = dc.rop2();
    const auto oldPen = dc.pen();
    dc.SetRop2(Rop2::CopyPen);
    if (m_brushOutline) {
        const int rad = m_engine.radius();
        const Point c = m_brushAt;
        dc.SetPen(Pen{kOutlineDark, 1, PenStyle::Solid});
        dc.Ellipse(c.x - rad, c.y - rad, c.x + rad + 1, c.y + rad + 1);
        dc.SetPen(Pen{kOutlineLight, 1, PenStyle::Solid});
        dc.Ellipse(c.x - rad - 1, c.y - rad - 1, c.x + rad + 2, c.y + rad + 2);
    }
    if (m_magnifierBox) {
        // The magnifier box is at least 4×4 pixels, so both frames always fit inside it.
        const int w = std::max(m_engine.GetMagnifierWidth(), 4), h = std::max(m_engine.GetMagnifierHeight(), 4);
        const Point p = m_magnifierAt;
        dc.SetPen(Pen{kOutlineDark, 1, PenStyle::Solid});
        dc.FrameBox(p.x, p.y, p.x + w - 1, p.y + h - 1);
        dc.SetPen(Pen{kOutlineLight, 1, PenStyle::Solid});
        dc.FrameBox(p.x + 1, p.y + 1, p.x + w - 2, p.y + h - 2);
    }
    dc.SetRop2(oldRop);
    dc.SetPen(oldPen);
}

void CanvasControl::DrawMaterials(Surface& dc, MaterialPictures* pictures) const {
    if (!pictures) return;
    // The last slot first, so slot 1 lies in front.
    for (int slot = CMaterialTable::kSlots - 1; slot >= 0; --slot) {
        // Each material is centred on its position plus the live move-all offset and clipped pixel
        // by pixel.
        const Material& m = m_materials.at(slot);
        if (!m.visible() || m.width <= 0 || m.height <= 0) continue;
        const Surface* pic = pictures->Scaled(m.picture, m.width, m.height);
        if (!pic) continue;
        const int left = m.x + m_materials.offsetX() - m.width / 2;
        const int top = m.y + m_materials.offsetY() - m.height / 2;
        for (int y = 0; y < pic->height(); ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= dc.height()) continue;
            const Argb* src = pic->Row(y);
            Argb* dst = dc.Row(ty);
            for (int x = 0; x < pic->width(); ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= dc.width()) continue;
                const Argb s = src[x];
                const unsigned a = s >> 24;
                // A fully transparent pixel is skipped and a fully opaque one is copied. Otherwise
                // each channel is mixed with rounding: a source of 200 over 100 at alpha 128 gives
                // (25600 + 12700 + 127) / 255 = 150, and the result is made opaque.
                if (a == 0) continue;
                if (a == 255) {
                    dst[tx] = s;
                    continue;
                }
                const Argb d = dst[tx];
                auto mix = [&](int shift) {
                    const unsigned sc = (s >> shift) & 0xFF, dcv = (d >> shift) & 0xFF;
                    return ((sc * a + dcv * (255 - a) + 127) / 255) << shift;
                };
                dst[tx] = 0xFF000000u | mix(16) | mix(8) | mix(0);
            }
        }
    }
}

}  // namespace image_editor
