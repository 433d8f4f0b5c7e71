// The stage canvas's state machines. A press in select mode either grabs the
// caption, selects a part (the parent is told) or arms a drag of the current
// part; the drag starts only once the pointer is more than 2 px away in both
// directions. With the move-reference option the drag moves the reference
// picture, or every part of the project (records and slots) at once, and the
// project is saved. The drawing tools feed the item list: two-point shapes
// through a rubber band, polylines and outlines one segment per press.
#include "project_editor/stage_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/number_text.h"
#include "project_editor/project_file.h"

namespace fs = std::filesystem;

namespace project_editor {

namespace {

// Skips leading spaces only, and succeeds once at least one digit is read. Trailing text is
// ignored, so " 12px" gives 12. A leading '-' is accepted; a '+' is not.
bool ParseInt(const std::string& text, long long& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    const auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr != b;
}

// Gives the drawing-list item letter for a tool. Tools without one, including freehand (Motion
// adds 'A' itself), get 0.
char ToolItem(int tool) {
    switch (tool) {
        case kToolRectangle: return 'B';
        case kToolEllipse: return 'C';
        case kToolArrow: return 'E';
        case kToolPolyline: return 'A';
        case kToolOutline: return 'D';
        default: return 0;
    }
}

// Gives the rubber-band shape. Polyline, outline and any other tool get a plain line 'L'.
char ToolBand(int tool) {
    switch (tool) {
        case kToolRectangle: return 'R';
        case kToolEllipse: return 'C';
        case kToolArrow: return 'A';
        default: return 'L';
    }
}

// Uses the straight-line distance and is strictly greater: (0,0) to (6,8) is exactly 10, so with
// limit 10 it is not far.
bool FarFrom(Point a, Point b, int limit) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy) > limit;
}

}  // namespace

StageCanvasControl::StageCanvasControl(CProjectStore& store, StageSlotTable& slots, StageDrawing& drawing)
    : m_store(store), m_slots(slots), m_drawing(drawing) {}

void StageCanvasControl::SetMode(int tool) {
    m_tool = tool;
    // The phase is reset so a half-drawn shape's state does not carry into the new tool. Any
    // rubber band stays until EndMode or a right press ends it.
    m_phase = 0;
}

bool StageCanvasControl::EndMode() {
    // In select mode (tool <= 0) there is nothing to end, so the call reports false.
    if (m_tool <= 0) return false;
    m_tool = kToolSelect;
    m_phase = 0;
    m_drawing.EndRubberBand();
    return true;
}

// Text that fails to parse or is out of range is ignored, but the index is still accepted. Caption
// height must lie in 1..999. The colours are masked to 24 bits, e.g. 0x1FFFFFF gives 0xFFFFFF.
// Only indices 0 to 3 return true.
bool StageCanvasControl::SetText(int index, const std::string& text) {
    long long v = 0;
    switch (index) {
        case 0:
            if (ParseInt(text, v) && v > 0 && v < 1000) m_captionHeight = static_cast<int>(v);
            return true;
        case 1: m_caption = text; return true;
        case 2:
            if (ParseInt(text, v) && v >= 0) m_captionColour = static_cast<std::uint32_t>(v) & 0xFFFFFF;
            return true;
        case 3:
            if (ParseInt(text, v) && v >= 0) m_background = static_cast<std::uint32_t>(v) & 0xFFFFFF;
            return true;
        default: return false;
    }
}

bool StageCanvasControl::SetValue(int index, const std::string& text) {
    if (index == 1) {
        long long v = 0;
        // C++ % keeps the sign, so -450 becomes -90.
        if (ParseInt(text, v)) m_refAngle = static_cast<int>(v % 360);
        return true;
    }
    if (index == 2) {
        char* end = nullptr;
        const double v = platform::ReadDecimal(text.c_str(), &end);
        // Accepts a scale only when some text was read and the value lies strictly between 0 and
        // 100.
        if (end != text.c_str() && v > 0 && v < 100) m_refScale = v;
        return true;
    }
    return false;
}

bool StageCanvasControl::LoadPictureFile(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // Only a non-empty regular file is taken. Its size is reset to 0x0, and with a zero size
    // ReferenceGeometry sets only the clip.
    if (ec || size == 0 || !fs::is_regular_file(path, ec)) return false;
    m_refPath = path;
    m_refLoaded = 'Y';
    m_refW = m_refH = 0;
    return true;
}

void StageCanvasControl::ClearPicture() {
    // A full clear also drops the drawing items and the current slot. ClearPicture2 forgets only
    // the reference picture.
    ClearPicture2();
    m_drawing.Clear();
    m_slots.SetCurrent(kNoSlot);
}

void StageCanvasControl::ClearPicture2() {
    m_refPath.clear();
    m_refLoaded = ' ';
    m_refW = m_refH = 0;
}

void StageCanvasControl::BeginLineMode() {
    // Arms a rectangle selection: the next plain left press records its start corner.
    m_rectState = kRectArmed;
    m_rectMark = 'N';
}

bool StageCanvasControl::HitTestSlots(Point p) {
    const int n = m_store.PartCount();
    // When lock is 1 and a valid slot is current, no other slot can be selected by clicking.
    if (m_lock == 1 && StageSlotTable::ValidSlot(m_slots.Current())) return false;
    // Front first: slot 0 is drawn last, so it is what the user sees and clicks.
    int hit = kNoSlot;
    for (int s = 0; s < kStageSlotCount; ++s) {
        if (!m_slots.Occupied(s, n)) continue;
        if (m_slots.Slot(s).Box(Origin()).Contains(p)) {
            hit = s;
            break;
        }
    }
    // Reports true only when the selection changes. Clicking the current slot returns false, so
    // SelectPress arms a drag of it instead.
    if (hit == kNoSlot || hit == m_slots.Current()) return false;
    m_slots.SetCurrent(hit);
    return true;
}

void StageCanvasControl::SelectPress(Point p, CanvasReaction& r) {
    // Priority order: the caption box first, then a newly hit slot (the parent is notified),
    // otherwise a drag is armed.
    if (!m_captionRect.empty() && m_captionRect.Contains(p)) {
        m_drag = kDragCaptionPressed;
    } else if (HitTestSlots(p)) {
        r.notify = kNotifySlotSelected;
        r.repaint = true;
    } else {
        m_drag = kDragPressed;
    }
    m_press = p;
    // With move-reference on, every press arms a stage drag, even over the caption or a newly
    // selected slot.
    if (m_moveReference == 1) m_drag = kDragPressed;
}

// Phase 0 is idle, 1 means anchored by a press, and 2 means the pointer has moved since. A
// two-point shape finishes on a press in phase 2. An arrow item gets no points here.
void StageCanvasControl::ToolDown(Point p, CanvasReaction& r) {
    switch (m_tool) {
        case kToolFreehand:
            m_press = p;
            m_phase = 1;
            break;
        case kToolRectangle:
        case kToolEllipse:
        case kToolArrow:
            if (m_phase == 0) {
                m_press = p;
                m_phase = 1;
                m_drawing.BeginRubberBand(ToolBand(m_tool), p.x, p.y);
            } else if (m_phase == 2) {
                m_drawing.MoveRubberBand(p.x, p.y);
                m_drawing.EndRubberBand();
                m_phase = 0;
                m_drawing.AddItem(ToolItem(m_tool));
                if (m_tool != kToolArrow) {
                    m_drawing.AddPoint(m_press.x, m_press.y);
                    m_drawing.AddPoint(p.x, p.y);
                }
                m_drawing.EndItem();
                r.repaint = true;
            }
            break;
        case kToolPolyline:
        case kToolOutline:
            if (m_phase == 0) {
                m_press = p;
                m_phase = 1;
                m_polyCount = 0;
                // A small box around the first point; a later press inside it closes the outline.
                if (m_tool == kToolOutline) m_closeRect = Rect{p.x - 3, p.y - 3, p.x + 4, p.y + 4};
                m_drawing.BeginRubberBand('L', p.x, p.y);
            } else if (m_phase == 2) {
                m_drawing.EndRubberBand();
                // Closing needs at least one finished segment, so the second press cannot close on
                // the start.
                if (m_tool == kToolOutline && m_polyCount >= 1 && m_closeRect.Contains(p)) {
                    // Closing press: the outline ends on its first point exactly.
                    m_drawing.AddPoint(m_press.x, m_press.y);
                    m_drawing.EndItem();
                    m_tool = kToolSelect;
                    m_phase = 0;
                    r.cursor = CanvasCursor::Arrow;
                    r.repaint = true;
                    break;
                }
                m_phase = 1;
                // The first segment also writes the start point. Each later press adds one point
                // and restarts the band from there.
                if (m_polyCount == 0) {
                    m_drawing.AddItem(ToolItem(m_tool));
                    m_drawing.AddPoint(m_press.x, m_press.y);
                }
                m_drawing.AddPoint(p.x, p.y);
                ++m_polyCount;
                m_drawing.BeginRubberBand('L', p.x, p.y);
                r.repaint = true;
            }
            break;
        default: break;
    }
}

CanvasReaction StageCanvasControl::ButtonDown(CanvasButton b, Point p) {
    CanvasReaction r;
    // A right press cancels any tool and ends its band and item. In select mode it does nothing.
    if (b == CanvasButton::Right) {
        if (m_tool > 0) {
            m_tool = kToolSelect;
            m_phase = 0;
            m_drawing.EndRubberBand();
            m_drawing.EndItem();
            r.cursor = CanvasCursor::Arrow;
            r.repaint = true;
        }
        return r;
    }
    if (b == CanvasButton::Middle) {
        // A middle press does not select while a rectangle selection is armed or running.
        if (m_rectState == kRectArmed || m_rectState == kRectRunning) return r;
        SelectPress(p, r);
        return r;
    }
    // Left.
    if (m_tool > 0) {
        ToolDown(p, r);
        return r;
    }
    // A rectangle selection takes two left presses: the first fixes the start, and the second
    // reports m_rectSel and ends it. A repaint happens only if the outline was shown ('Y').
    if (m_rectState == kRectArmed) {
        m_rectStart = p;
        m_rectMark = ' ';
        m_rectState = kRectRunning;
        return r;
    }
    if (m_rectState == kRectRunning) {
        r.notify = kNotifyRectSelected;
        r.selected = m_rectSel;
        r.repaint = m_rectMark == 'Y';
        m_rectMark = ' ';
        m_rectState = kRectDone;
        return r;
    }
    SelectPress(p, r);
    return r;
}

// Only a stage drag in move-reference mode moves anything here. With a reference picture loaded,
// just its offset shifts; otherwise every part record and occupied slot shifts and the project is
// saved. A press at (100,50) released at (130,40) shifts by (30,-10).
void StageCanvasControl::ReleaseStage(Point p, CanvasReaction& r) {
    if (m_drag == kDragCaption) r.repaint = true;
    if (m_drag == kDragStage && m_moveReference == 1) {
        const int dx = p.x - m_press.x, dy = p.y - m_press.y;
        const bool moved = dx != 0 || dy != 0;
        const int n = m_store.PartCount();
        if (moved && !m_refPath.empty()) {
            m_refOffset.x += dx;
            m_refOffset.y += dy;
            r.repaint = true;
        } else if (moved && n > 0) {
            for (int i = 0; i < n; ++i) {
                PartRecord& part = m_store.Part(i);
                part.SetX(part.X() + dx);
                part.SetY(part.Y() + dy);
            }
            for (int s = 0; s < kStageSlotCount; ++s) {
                if (!m_slots.Occupied(s, n)) continue;
                m_slots.Slot(s).x += dx;
                m_slots.Slot(s).y += dy;
            }
            m_store.AddModified();
            std::string error;
            const SaveResult saved = m_store.Save(&error);
            r.saved = saved == SaveResult::Saved;
            if (saved == SaveResult::Failed) r.saveError = error.empty() ? "项目文件保存失败 !" : error;
            r.repaint = true;
        }
    }
    if (m_drag != kDragNone) r.cursor = CanvasCursor::Arrow;
    m_drag = kDragNone;
}

CanvasReaction StageCanvasControl::ButtonUp(CanvasButton b, Point p) {
    CanvasReaction r;
    if (b == CanvasButton::Middle) {
        // A middle release also asks the window to release its pointer clip.
        r.releaseClip = true;
        ReleaseStage(p, r);
        return r;
    }
    if (b != CanvasButton::Left) return r;
    ReleaseStage(p, r);
    if (m_tool == kToolFreehand) {
        if (m_phase > 0) m_drawing.EndItem();
        m_phase = 0;
    } else if ((m_tool == kToolRectangle || m_tool == kToolEllipse || m_tool == kToolArrow) && m_phase == 2) {
        // Press, drag and release more than 10 px away draws the shape in one go. A shorter
        // release waits for a second press, which ToolDown finishes.
        if (FarFrom(p, m_press, 10)) {
            m_drawing.MoveRubberBand(p.x, p.y);
            m_drawing.EndRubberBand();
            m_phase = 0;
            m_drawing.AddItem(ToolItem(m_tool));
            if (m_tool != kToolArrow) {
                m_drawing.AddPoint(m_press.x, m_press.y);
                m_drawing.AddPoint(p.x, p.y);
            }
            m_drawing.EndItem();
            r.repaint = true;
        }
    }
    return r;
}

CanvasReaction StageCanvasControl::Motion(Point p, bool left, bool middle) {
    CanvasReaction r;
    if (m_tool > 0) {
        r.cursor = CanvasCursor::Tool;
        // In phase 1 the freehand item starts with the press point. Each later differing point is
        // appended, and the phase counts the points added.
        if (m_tool == kToolFreehand && m_phase > 0 && left) {
            if (m_phase == 1) {
                m_drawing.AddItem('A');
                m_drawing.AddPoint(m_press.x, m_press.y);
            }
            if (!(p == m_press)) {
                m_drawing.AddPoint(p.x, p.y);
                m_press = p;
                ++m_phase;
                r.repaint = true;
            }
        } else if (m_tool >= kToolRectangle && m_tool <= kToolOutline && m_phase > 0) {
            m_phase = 2;
            m_drawing.MoveRubberBand(p.x, p.y);
            r.repaint = true;
        }
        return r;
    }
    // With move-reference on, any motion starts the stage drag at once, with no threshold.
    if (m_moveReference == 1 && m_drag == kDragPressed) m_drag = kDragStage;
    // The pointer must move more than 2 px on both axes: a move of (3,3) starts the drag, (10,1)
    // does not.
    if ((m_drag == kDragCaptionPressed || m_drag == kDragPressed) && (left || middle) &&
        std::abs(p.x - m_press.x) > 2 && std::abs(p.y - m_press.y) > 2) {
        m_drag = m_drag == kDragCaptionPressed ? kDragCaption : kDragStage;
    }
    if (m_drag == kDragStage && m_moveReference != 1 && (left || middle)) {
        if (StageSlot* slot = m_slots.CurrentOccupied(m_store.PartCount())) {
            // The slot follows the pointer, offset by half its scaledHeight on x and half its
            // scaledWidth on y, and is clamped at the stage's width and height on the far sides.
            int x = p.x - m_stage.left - slot->scaledHeight / 2;
            int y = p.y - m_stage.top - slot->scaledWidth / 2;
            const int right = m_stage.width(), bottom = m_stage.height();
            if (x < -90) x = 0;
            if (x > right) x = right;
            if (y < -90) y = -90;
            if (y > bottom) y = bottom;
            slot->x = x;
            slot->y = y;
            r.repaint = true;
        }
        r.cursor = CanvasCursor::Drag;
    } else if (m_drag == kDragCaption && (left || middle)) {
        const int w = m_captionRect.width(), h = m_captionRect.height();
        // m_captionPos is kept relative to the stage, while m_captionRect is in canvas
        // coordinates, both centred on the pointer.
        m_captionPos = {p.x - w / 2 - m_stage.left, p.y - h / 2 - m_stage.top};
        m_captionRect = Rect::FromSize(p.x - w / 2, p.y - h / 2, w, h);
        r.repaint = true;
    }
    if (m_rectState == kRectRunning) {
        // The first motion after the start only marks 'y' and draws nothing. From the second
        // motion on, the normalised rectangle follows the pointer and is shown.
        if (m_rectMark == ' ') {
            m_rectStart = m_rectStart;  // the first move only starts the outline
            m_rectMark = 'y';
        } else {
            m_rectMark = 'Y';
            m_rectSel = Rect::Normalised(m_rectStart, p);
            r.repaint = true;
        }
    }
    return r;
}

fs::path StageCanvasControl::PartPicture(int part) const {
    // An index outside the project's parts, an empty folder or an empty picture name all give an
    // empty path.
    if (part < 0 || part >= m_store.PartCount()) return {};
    const fs::path folder = StoredFolderPath(m_store.Header().PictureFolder(), m_store.BaseDir());
    const std::string name = m_store.Project().parts.at(static_cast<std::size_t>(part)).PictureName();
    if (folder.empty() || name.empty()) return {};
    return folder / fs::path(name + ".png");
}

// The box is the stage inset by 5 px, and fit never exceeds 1. At scale exactly 1.0 the natural
// size is used. Otherwise, for an 800x600 picture in a 390x290 box, fit = 290/600 ≈ 0.483 and
// scale 2 gives about 773x580.
void StageCanvasControl::ReferenceGeometry(int w, int h, StageScene& scene) const {
    const Rect box = m_stage.Inflate(-5);
    scene.referenceClip = box;
    if (w <= 0 || h <= 0 || box.empty()) return;
    const double fit = std::min({static_cast<double>(box.width()) / w, static_cast<double>(box.height()) / h, 1.0});
    double dw = w, dh = h;
    if (m_refScale != 1.0) {
        dw = w * fit * m_refScale;
        dh = h * fit * m_refScale;
    }
    scene.referenceX = box.left + m_refOffset.x;
    scene.referenceY = box.top + m_refOffset.y;
    scene.referenceW = dw;
    scene.referenceH = dh;
    scene.referenceAngle = m_refAngle;
}

StageScene StageCanvasControl::Scene() const {
    StageScene s;
    s.stage = m_stage;
    s.background = m_background;
    if (!m_refPath.empty()) {
        s.hasReference = true;
        s.reference = m_refPath;
        ReferenceGeometry(m_refW, m_refH, s);
    }
    const int n = m_store.PartCount();
    // Slots are added from last to first, so slot 0 comes last and is drawn on top, matching
    // HitTestSlots.
    for (int i = kStageSlotCount - 1; i >= 0; --i) {
        if (!m_slots.Occupied(i, n)) continue;
        const StageSlot& slot = m_slots.Slot(i);
        fs::path pic = PartPicture(slot.part);
        if (pic.empty()) continue;
        s.parts.push_back({std::move(pic), slot.Box(Origin())});
    }
    s.caption = m_caption;
    s.captionHeight = m_captionHeight;
    s.captionColour = m_captionColour;
    s.captionAt = {m_stage.left + m_captionPos.x, m_stage.top + m_captionPos.y};
    s.frame = m_frameOption == 1;
    s.frameRect = m_frameRect;
    s.overlay = m_overlay;
    // The focus outline shows only while a rectangle selection is running and has been drawn at
    // least once.
    s.focusRect = m_rectState == kRectRunning && m_rectMark == 'Y';
    s.focus = m_rectSel;
    s.captionFocus = m_drag == kDragCaption;
    return s;
}

}  // namespace project_editor
