// The photo-edit engine. Pixels live in flat stores indexed col + row x width
// of the current photo area; every operation checks a photo position against
// that area before it touches a store, and draws through the raster surface,
// which clips on its own.
//
// The magic wand is a span flood fill (wand_fill.h): its result is the set of
// kept ('A') pixels 8-connected to the seed through kept pixels whose
// channels each lie within 8 of the seed's, which is what repeating
// whole-image passes until nothing changes converges to.
//
// Brush and eraser rings sit one row below the pointer: the ring points are
// (col + trunc(cos a x i), row + trunc(sin a x i) + 1), in double precision,
// while the pointer's pixel and its eight neighbours are on the pointer.
//
// Polygon selections are scanned from the smallest y of their points up to
// but not including the largest, each edge counting at its smaller-y end and
// not at its larger one (so a vertex gives one crossing); a pair of crossings
// fills the columns trunc(left) .. trunc(right + 0.5) - 1.
#include "image_editor/photo_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/raster/scan.h"

namespace image_editor {

namespace {

// Twelve steps of this angle make one full turn, which is why each ring in RingOffsets has twelve
// points.
constexpr double kRingStep = 0.5235988;  // 30 degrees
// The text of the message that CheckPictureFile sends to m_sink when the picture file it checks is
// not there.
constexpr const char* kMissingPicture = "请注意,当前图片不存在";

// Red is the low byte, green the next one and blue the third. Bits above bit 23 are ignored.
int R(ColorRef c) { return static_cast<int>(c & 0xFF); }
int G(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
int B(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
// Packs three channels back into a ColorRef without masking them, so each argument must already
// lie within 0..255 or it spills into the next channel.
ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
// Applies fn to red, green and blue on their own and repacks the result. fn must return values
// within 0..255, because Rgb does not clamp.
template <class Fn>
ColorRef PerChannel(ColorRef c, Fn&& fn) {
    return Rgb(fn(R(c)), fn(G(c)), fn(B(c)));
}
// Rounds toward zero, so -2.7 gives -2 and 2.7 gives 2. The ring offsets and the scaled sizes in
// this file depend on that.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// A 10% brighten that always moves a dark channel. For 5, trunc(5.5) is 5, which equals the input,
// so the result is 7. For 0 the result is 2, and for 240, trunc(264) is cut to 255.
int Brighten110(int c) {
    int n = Trunc(c * 1.1);
    if (n == c) n = c + 2;
    return std::min(n, 255);
}
// A 10% darken: 100 gives 90, 5 gives trunc(4.5) = 4, and 0 stays 0, so repeated steps settle at
// 0.
int Dodge90(int c) { return Trunc(c * 0.9); }

// The brush template: '*' where a make-up stamp may paint; centre at row 11,
// column 12.
const char* const kBrushTemplate[CPhotoEngine::kSampleSize] = {
    "                         ", "                         ", "       ***********       ",
    "      *************      ", "     ***************     ", "    *****************    ",
    "   *******************   ", "  *********************  ", "  *********************  ",
    "  *********************  ", "  *********************  ", "  **********0**********  ",
    "  *********************  ", "  *********************  ", "  *********************  ",
    "  *********************  ", "  *********************  ", "  *********************  ",
    "    *****************    ", "     ***************     ", "      *************      ",
    "                         ", "                         ",
};

// The ring points of radius i = 3..9: (trunc(cos(j x step) x i),
// trunc(sin(j x step) x i) + 1) for j = 0..11, in double, worked out once.
constexpr int kMaxRingRadius = 9;
using RingTable = std::array<std::array<Point, 12>, kMaxRingRadius + 1>;
// The table is built once, on the first call, through a function-local static. Rows 0..2 stay zero
// and are never read, because ForRing starts at radius 3.
const RingTable& RingOffsets() {
    static const RingTable table = [] {
        RingTable t{};
        // Example for radius 3: j = 0 gives (3, 1). j = 3 gives about (0, 4), because cos(pi/2) x
        // 3 is a tiny positive value that truncates to 0.
        for (int i = 3; i <= kMaxRingRadius; ++i)
            for (int j = 0; j < 12; ++j) {
                const double a = j * kRingStep;
                t[i][j] = {Trunc(std::cos(a) * i), Trunc(std::sin(a) * i) + 1};
            }
        return t;
    }();
    return table;
}

}  // namespace

// Every per-pixel store is sized for the largest allowed area up front, so later captures only
// overwrite entries and never resize. Background entries start as 0, and their mask starts blank.
CPhotoEngine::CPhotoEngine(PictureSource* pictures)
    : m_pictures(pictures),
      m_colours(kStoreEntries, kClearedColour),
      m_mask(kStoreEntries, mask::kEmpty),
      m_stroke(kStoreEntries, ' '),
      m_bgColours(kStoreEntries, 0),
      m_bgMask(kStoreEntries, ' '),
      m_fill(static_cast<std::size_t>(kMaxWidth) * kMaxHeight) {
    // Reserving the polygon, inner outline, wand seed and run lists up front means that pushes up
    // to these counts do not reallocate.
    m_poly.reserve(kMaxOutlinePoints);
    m_inner.reserve(kMaxOutlinePoints);
    m_wandSeeds.reserve(static_cast<std::size_t>(kMaxWidth) * kMaxHeight);
    m_wandRuns.reserve(static_cast<std::size_t>(kMaxWidth) * kMaxHeight / 2 + 1);
}

// Yields a picture only when a source exists, the path is not empty, the load succeeds, both sides
// are positive and the pixel count equals width x height. For example, a 10x10 picture holding 99
// pixels is rejected.
std::optional<Picture> CPhotoEngine::Decode(const std::filesystem::path& p) const {
    if (!m_pictures || p.empty()) return std::nullopt;
    auto pic = m_pictures->Load(p);
    // A failed load leaves pic empty, and the function returns that empty optional as it is.
    if (pic && (pic->width <= 0 || pic->height <= 0 ||
                pic->pixels.size() != static_cast<std::size_t>(pic->width) * pic->height))
        return std::nullopt;
    return pic;
}

// Tells apart why Decode failed. Missing is returned when no source or path exists. Otherwise the
// source's own verdict is used.
PictureProblem CPhotoEngine::ProbePicture(const std::filesystem::path& p) const {
    if (Decode(p)) return PictureProblem::None;
    if (!m_pictures || p.empty()) return PictureProblem::Missing;
    const PictureProblem why = m_pictures->ProblemOf(p);
    // When the source reports no problem although Decode still refused the picture (for example, a
    // size and pixel-count mismatch), the result is NotPicture.
    return why == PictureProblem::None ? PictureProblem::NotPicture : why;
}

// --- photo and background ------------------------------------------------

void CPhotoEngine::ClearPhoto() {
    // Only the mask and colour stores, scale, size and magnifier origin are reset. The stroke
    // store, background store and m_valid keep their contents.
    std::fill(m_mask.begin(), m_mask.end(), mask::kEmpty);
    std::fill(m_colours.begin(), m_colours.end(), kClearedColour);
    m_viewScale = 1.0;
    m_photoPresent = ' ';
    m_width = m_height = 0;
    m_magCol = m_magRow = 0;
}

// Copies what the surface shows into the colour store and marks every captured pixel as kept and
// unstroked. Sizes are clamped to 0..kMax, and m_valid is not changed here.
void CPhotoEngine::CaptureArea(Surface& dc, int x0, int y0, int width, int height) {
    m_x0 = x0;
    m_y0 = y0;
    m_width = std::clamp(width, 0, kMaxWidth);
    m_height = std::clamp(height, 0, kMaxHeight);
    for (int row = 0; row < m_height; ++row)
        for (int col = 0; col < m_width; ++col) {
            ColorRef c = dc.GetPixel(x0 + col, y0 + row);
            // Pixels the surface cannot report, such as those off the surface, take the background
            // colour, so the store never holds the invalid marker.
            if (c == platform::raster::kInvalidColor) c = m_bgColour;
            m_colours[Index(col, row)] = c;
            m_mask[Index(col, row)] = mask::kKept;
            m_stroke[Index(col, row)] = ' ';
        }
    // m_photoPresent is set even when the clamped size is 0, so the photo counts as present while
    // having no pixels.
    m_photoPresent = 'Y';
    AnyRowMayHoldSelection();
}

// Like CaptureArea, but it takes pixels straight from a decoded picture instead of from the
// surface, and it also sets m_valid to the clamped size.
void CPhotoEngine::SetPhoto(int x0, int y0, const Picture& pic) {
    m_x0 = x0;
    m_y0 = y0;
    m_width = std::min(pic.width, kMaxWidth);
    m_height = std::min(pic.height, kMaxHeight);
    for (int row = 0; row < m_height; ++row)
        for (int col = 0; col < m_width; ++col) {
            m_colours[Index(col, row)] = pic.At(col, row);
            m_mask[Index(col, row)] = mask::kKept;
            m_stroke[Index(col, row)] = ' ';
        }
    // m_valid covers only the clamped part. A 3000-wide picture gets a valid area kMaxWidth wide
    // when kMaxWidth is smaller than 3000.
    m_valid = {x0, y0, x0 + m_width, y0 + m_height};
    m_photoPresent = 'Y';
    AnyRowMayHoldSelection();
}

// Draws the picture at natural size, centred on the surface, then captures at most kMaxWidth x
// kMaxHeight of it as the photo. On a failed decode, it returns false with nothing changed.
bool CPhotoEngine::LoadPhoto(const std::filesystem::path& path, Surface& dc) {
    const auto pic = Decode(path);
    if (!pic) return false;  // the current photo and valid area stay
    m_photoPath = path;
    // Half the spare room along one axis. A box of 800 with an image of 600 gives 100. When the
    // image is larger than the box, the negative difference wraps to a huge unsigned value, so
    // half exceeds 320 and the offset is 1. A spare room above 641 also gives 1.
    auto centre = [](int box, int image) {
        const std::uint32_t half = static_cast<std::uint32_t>(box - image) / 2u;
        return half > 320u ? 1 : static_cast<int>(half);
    };
    const int x0 = centre(dc.width(), pic->width);
    const int y0 = centre(dc.height(), pic->height);
    m_showX = x0;
    m_showY = y0;
    m_naturalW = pic->width;
    m_naturalH = pic->height;
    DrawPicture(dc, *pic, x0, y0, pic->width, pic->height);
    // The clamp matches CaptureArea's, so m_valid and the stores describe the same area.
    const int w = std::min(pic->width, kMaxWidth);
    const int h = std::min(pic->height, kMaxHeight);
    m_valid = {x0, y0, x0 + w, y0 + h};
    // Capture runs after drawing, so the stores hold the picture as the surface shows it,
    // including pixels clipped off the surface, which become the background colour.
    CaptureArea(dc, x0, y0, w, h);
    return true;
}

// The path is copied first because LoadPhoto assigns m_photoPath from its argument, and passing
// the member itself would alias it.
bool CPhotoEngine::CapturePhotoFromWindow(Surface& dc) {
    const auto path = m_photoPath;
    return LoadPhoto(path, dc);
}

// Redraws the current photo file shrunk to fit m_valid while keeping its aspect ratio. The area
// must be more than 10 pixels on each side.
bool CPhotoEngine::LoadPhotoFitted(Surface& dc) {
    const int aw = m_valid.Width(), ah = m_valid.Height();
    if (aw <= 10 || ah <= 10) return false;
    const auto pic = Decode(m_photoPath);
    if (!pic) return false;
    m_naturalW = pic->width;
    m_naturalH = pic->height;
    // The scale is never below 1, so small pictures keep their size. Example: a 1600x900 picture
    // in an 800x600 area gives s = max(2, 1.5, 1) = 2, so it is drawn at 800x450.
    const double s = std::max({static_cast<double>(pic->width) / aw, static_cast<double>(pic->height) / ah, 1.0});
    // The fitted picture stands on the background colour: whatever the area
    // showed before (the photo at its natural size, when it was loaded just
    // now) is not part of it.
    dc.FillRect(m_valid.left, m_valid.top, m_valid.right, m_valid.bottom, m_bgColour);
    DrawPicture(dc, *pic, m_valid.left, m_valid.top, Trunc(pic->width / s), Trunc(pic->height / s));
    // The whole area is captured, including the background strip below or beside the scaled
    // picture, so those pixels enter the photo as kept pixels of the background colour.
    CaptureArea(dc, m_valid.left, m_valid.top, aw, ah);
    return true;
}

// Sets the rectangle that RedrawPhoto and RedrawBackgroundPicture draw into. When the redraw
// target is 111, the background's stored placement is used. Otherwise the photo's origin and
// natural size are used.
void CPhotoEngine::SetDrawRect() {
    if (m_redrawTarget == 111) {
        // A placement with no width or height means the background has not been placed yet. It is
        // placed at (1,1), at its natural size, or at 0x0 when it does not decode.
        if (m_bgPlaceW <= 0 || m_bgPlaceH <= 0) {
            // Not loaded yet: its own place and natural size.
            const auto pic = Decode(m_bgPath);
            m_bgPlaceL = m_bgPlaceT = 1;
            m_bgPlaceW = pic ? pic->width : 0;
            m_bgPlaceH = pic ? pic->height : 0;
        }
        m_drawL = m_bgPlaceL;
        m_drawT = m_bgPlaceT;
        m_drawW = m_bgPlaceW;
        m_drawH = m_bgPlaceH;
        return;
    }
    m_drawL = m_x0;
    m_drawT = m_y0;
    m_drawW = m_naturalW;
    m_drawH = m_naturalH;
}

// Only the origin moves. Size and angle are kept for the next redraw.
void CPhotoEngine::MoveDrawRect(int dx, int dy) {
    m_drawL += dx;
    m_drawT += dy;
}

// Scales the draw size by factor, truncating each side. It returns 1 on success and 0 when the
// result would be too small, in which case nothing changes.
int CPhotoEngine::ScaleDrawRect(double factor) {
    const int w = Trunc(m_drawW * factor);
    const int h = Trunc(m_drawH * factor);
    // Example: 120x80 x 0.8 gives 96x64. 96 <= 100, so the scale is refused and the rectangle
    // stays 120x80.
    if (w <= 100 || h <= 60) return 0;
    m_drawW = w;
    m_drawH = h;
    return 1;
}

// op 100 sets the angle outright, 101 steps it up by one degree and wraps 360 to 0, and 102 steps
// it down and wraps -360 to 0. Any other op only reads the angle. The current angle is returned.
int CPhotoEngine::StepRotation(int op, int value) {
    if (op == 100) m_angle = value;
    if (op == 101 && ++m_angle >= 360) m_angle = 0;
    if (op == 102 && --m_angle <= -360) m_angle = 0;
    return m_angle;
}

// Checks that the chosen file exists before a redraw. On success the code becomes m_redrawTarget,
// and code 111 routes later redraws to the background. On failure the target is unchanged and 0 is
// returned.
int CPhotoEngine::CheckPictureFile(int code) {
    const auto& p = code == 111 ? m_bgPath : m_photoPath;
    if (m_pictures && !p.empty() && m_pictures->Exists(p)) {
        m_redrawTarget = code;
        return 1;
    }
    // The message is sent only when a sink is set. It always carries a single Ok button and an
    // exclamation icon.
    if (m_sink) m_sink({kMissingPicture, {}, platform::MbButtons::Ok, platform::MbIcon::Exclamation});
    return 0;
}

// Redraws the photo file into the draw rectangle at m_angle. Code 99 then commits: it recaptures
// m_valid from the surface and zeroes the angle, so the rotation is baked into the stores.
void CPhotoEngine::RedrawPhoto(int code, Surface& dc) {
    if (m_redrawTarget == 111) {
        RedrawBackgroundPicture(code, dc);
        return;
    }
    const auto pic = Decode(m_photoPath);
    if (!pic) return;
    DrawPicture(dc, *pic, m_drawL, m_drawT, m_drawW, m_drawH, m_angle);
    // The commit captures m_valid, not the rotated bounds, so parts turned outside the valid area
    // are not kept.
    if (code == 99) {
        CaptureArea(dc, m_valid.left, m_valid.top, m_valid.Width(), m_valid.Height());
        m_angle = 0;
    }
}

// The background counterpart of RedrawPhoto. Any code other than 99 only previews the picture on
// the surface.
void CPhotoEngine::RedrawBackgroundPicture(int code, Surface& dc) {
    const auto pic = Decode(m_bgPath);
    if (!pic) return;
    DrawPicture(dc, *pic, m_drawL, m_drawT, m_drawW, m_drawH, m_angle);
    if (code != 99) return;
    // Kept where it was left, as it shows there: its bounds on the canvas.
    const Rect b = PictureBounds(m_drawL, m_drawT, m_drawW, m_drawH, m_angle);
    const int l = std::clamp(b.left, 0, dc.width()), t = std::clamp(b.top, 0, dc.height());
    const int r = std::clamp(b.right, l, dc.width()), btm = std::clamp(b.bottom, t, dc.height());
    // Each side is capped at the store maximum, matching the clamp inside CaptureBackground.
    CaptureBackground(dc, l, t, std::min(r - l, kMaxWidth), std::min(btm - t, kMaxHeight));
    // The unrotated rectangle is recorded as the new placement, so SetDrawRect starts the next
    // edit from it. Clearing the target ends the background edit.
    m_bgPlaceL = m_drawL;
    m_bgPlaceT = m_drawT;
    m_bgPlaceW = m_drawW;
    m_bgPlaceH = m_drawH;
    m_angle = 0;
    m_redrawTarget = 0;
}

// Copies a surface region into the background store, using its own row stride of m_bgW instead of
// the photo width. Every captured pixel is marked 'A'.
void CPhotoEngine::CaptureBackground(const Surface& dc, int x, int y, int width, int height) {
    m_bgX = x;
    m_bgY = y;
    m_bgW = std::clamp(width, 0, kMaxWidth);
    m_bgH = std::clamp(height, 0, kMaxHeight);
    for (int row = 0; row < m_bgH; ++row)
        for (int col = 0; col < m_bgW; ++col) {
            ColorRef c = dc.GetPixel(m_bgX + col, m_bgY + row);
            if (c == platform::raster::kInvalidColor) c = m_bgColour;
            // Entries past m_bgW x m_bgH keep older values, but they are never read, because all
            // readers bound x and y by m_bgW and m_bgH.
            m_bgColours[col + static_cast<std::size_t>(row) * m_bgW] = c;
            m_bgMask[col + static_cast<std::size_t>(row) * m_bgW] = 'A';
        }
    m_bgLoaded = 'Y';
}

// Draws the background file at (1,1) at natural size and captures it. On failure the background is
// marked as not loaded and false is returned.
bool CPhotoEngine::LoadBackground(Surface& dc) {
    const auto pic = Decode(m_bgPath);
    if (!pic) {
        m_bgLoaded = ' ';
        return false;
    }
    // The stored placement is reset here, so an earlier move or scale of the background is
    // forgotten.
    m_bgPlaceL = m_bgPlaceT = 1;
    m_bgPlaceW = pic->width;
    m_bgPlaceH = pic->height;
    DrawPicture(dc, *pic, m_bgPlaceL, m_bgPlaceT, pic->width, pic->height);
    CaptureBackground(dc, m_bgPlaceL, m_bgPlaceT, pic->width, pic->height);
    // Resets the posterize step, so the next op 103 quantizes to multiples of 2 again.
    m_quantStep = 2;
    return true;
}

// Paints the stored background pixels back at their captured place. It does nothing unless
// BackgroundActive() holds.
void CPhotoEngine::DrawBackground(Surface& dc) const {
    if (!BackgroundActive()) return;
    for (int row = 0; row < m_bgH; ++row)
        for (int col = 0; col < m_bgW; ++col)
            dc.SetPixel(m_bgX + col, m_bgY + row, m_bgColours[col + static_cast<std::size_t>(row) * m_bgW]);
}

// Maps a photo pixel to the background pixel under it on the canvas. Example: with m_x0 = 100,
// m_bgX = 1 and col = 5, x is 104. It falls back to m_bgColour when the background is inactive or
// the point lies outside it.
ColorRef CPhotoEngine::BackgroundPixelAt(int col, int row) const {
    const int x = m_x0 + col - m_bgX, y = m_y0 + row - m_bgY;
    if (BackgroundActive() && x >= 0 && y >= 0 && x < m_bgW && y < m_bgH)
        return m_bgColours[x + static_cast<std::size_t>(y) * m_bgW];
    return m_bgColour;
}

// Repaints the photo area from the stores. Only kept pixels show as photo pixels. Everything else
// shows the background unless m_bgShown is 1, in which case those surface pixels are left as they
// are.
void CPhotoEngine::DrawMaskedPhoto(Surface& dc) const {
    if (!photoPresent()) return;
    const bool sticker = m_mode == mode::kHeadSticker;
    for (int row = 0; row < m_height; ++row)
        for (int col = 0; col < m_width; ++col) {
            const char m = m_mask[Index(col, row)];
            const ColorRef c = m_colours[Index(col, row)];
            // In sticker mode, kept pixels are dimmed to 60% (200 becomes 120) and pending pixels
            // are shown at full strength, so the pending shape stands out. Pixels with other marks
            // are not drawn.
            if (sticker) {
                if (m == mask::kKept)
                    dc.SetPixel(m_x0 + col, m_y0 + row, PerChannel(c, [](int v) { return Trunc(v * 0.6); }));
                else if (m == mask::kPending)
                    dc.SetPixel(m_x0 + col, m_y0 + row, c);
            } else if (m == mask::kKept) {
                dc.SetPixel(m_x0 + col, m_y0 + row, c);
            } else if (m_bgShown != 1) {
                dc.SetPixel(m_x0 + col, m_y0 + row, BackgroundPixelAt(col, row));
            }
        }
}

// The corners can come in any order. They are sorted, so left <= right and top <= bottom.
void CPhotoEngine::SetPhotoArea(int x1, int y1, int x2, int y2) {
    m_valid = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// op 100 clears the grab rectangle to all zero. Any other op stores the sorted corners.
void CPhotoEngine::SetGrabArea(int op, int x1, int y1, int x2, int y2) {
    if (op == 100)
        m_grab = {};
    else
        m_grab = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Returns the grab rectangle once: the stored one is cleared, so a second call yields an empty
// rectangle.
Rect CPhotoEngine::TakeGrabArea() {
    const Rect r = m_grab;
    m_grab = {};
    return r;
}

// --- selections ------------------------------------------------------------

int CPhotoEngine::AddPolygonPoint(int op, Point& point) {
    // A negative op drops every point.
    if (op < 0) {
        m_poly.clear();
        return 0;
    }
    // op 666 adds a point. When more than two points exist and the new one lands within the 10x10
    // box around the first point ([x-5, x+5) and the same for y), the first point is appended
    // again and kPolygonClosed is returned instead of the count.
    if (op == 666) {
        if (m_poly.size() > 2) {
            const Point f = m_poly.front();
            // The box is half-open, so a point exactly 5 to the right of or below the first one
            // does not close the outline.
            if (point.x >= f.x - 5 && point.x < f.x + 5 && point.y >= f.y - 5 && point.y < f.y + 5) {
                m_poly.push_back(f);
                return kPolygonClosed;
            }
        }
        if (m_poly.size() < static_cast<std::size_t>(kMaxPolygonPoints)) m_poly.push_back(point);
    } else if (op == 111) {
        // op 111 removes the last point and writes the new last point back into point. With fewer
        // than 2 points it returns -1 and changes nothing.
        if (m_poly.size() < 2) return -1;
        m_poly.pop_back();
        point = m_poly.back();
    }
    return static_cast<int>(m_poly.size());
}

// Marks the first point with a raised 10x10 frame and draws the outline so far. It returns the
// frame box, or an empty rectangle when there are no points.
Rect CPhotoEngine::DrawPolygon(Surface& dc) const {
    Rect box{};
    if (m_poly.empty()) return box;
    const Point f = m_poly.front();
    box = {f.x - 5, f.y - 5, f.x + 5, f.y + 5};
    // A raised frame: yellow top and left, cyan bottom and right.
    dc.FillRect(box.left, box.top, box.right - 1, box.top + 1, 0x00FFFF);
    dc.FillRect(box.left, box.top, box.left + 1, box.bottom - 1, 0x00FFFF);
    dc.FillRect(box.right - 1, box.top, box.right, box.bottom, 0xFFFF00);
    dc.FillRect(box.left, box.bottom - 1, box.right, box.bottom, 0xFFFF00);
    // The polyline is drawn with XOR, so drawing the same outline twice removes it. The old raster
    // op and pen are restored afterwards, so the caller's drawing state is unchanged.
    if (m_poly.size() >= 2) {
        const auto oldRop = dc.rop2();
        const auto oldPen = dc.pen();
        dc.SetRop2(platform::raster::Rop2::XorPen);
        dc.SetPen({0xF4E9E9, 1, platform::raster::PenStyle::Solid});
        dc.Polyline(m_poly);
        dc.SetRop2(oldRop);
        dc.SetPen(oldPen);
    }
    return box;
}

// Applies value to every photo pixel inside the polygon. Rows are limited to the photo's rows, and
// each span is clipped to its columns. A polygon of fewer than 2 points changes nothing.
void CPhotoEngine::FillPolygonMask(int value) {
    if (m_poly.size() >= 2) {
        platform::raster::ScanPolygon(
            m_poly,
            [&](const platform::raster::Span& s) {
                // Spans come in canvas coordinates. Subtracting the photo origin turns them into
                // store coordinates, and Inside still guards each pixel.
                const int row = s.y - m_y0;
                const int from = std::max(s.x0, m_x0), to = std::min(s.x1, m_x0 + m_width);
                for (int x = from; x < to; ++x) {
                    const int col = x - m_x0;
                    if (!Inside(col, row)) continue;
                    char& m = m_mask[Index(col, row)];
                    // The sticker path (m_shapeFill 9) chooses by m_shapeValue. 9 keeps the pixel.
                    // 111 blends pixels not yet pending and then marks them pending. Any other
                    // value marks the pixel pending.
                    if (m_shapeFill == 9) {
                        if (m_shapeValue == 9) {
                            m = mask::kKept;
                        } else if (m_shapeValue != 111) {
                            m = mask::kPending;
                        } else if (m != mask::kPending) {
                            BlendRingPixel(x, s.y, col, row);
                            m = mask::kPending;
                        }
                    } else if (value == 'L') {
                        BrightenMaskedPixel(col, row);
                    } else {
                        m = static_cast<char>(value);
                    }
                    if (m == mask::kWandSelected) AnyRowMayHoldSelection();
                }
            },
            m_y0, m_y0 + m_height, platform::raster::EdgeEnd::Low);
    }
    // The polygon survives only for a sticker fill with a sticker form set. MakeHeadSticker copies
    // it into m_inner before this call and then rebuilds m_poly anyway.
    if (!(m_shapeFill == 9 && m_stickerForm != ' ')) m_poly.clear();
}

// Turns the pending shape into the photo: kept pixels become removed, then pending ones become
// kept. The order matters, because in reverse the new kept pixels would be removed as well.
void CPhotoEngine::CommitKeepSelection() {
    if (!photoPresent()) return;
    const std::size_t n = static_cast<std::size_t>(m_width) * m_height;
    for (std::size_t i = 0; i < n; ++i)
        if (m_mask[i] == mask::kKept) m_mask[i] = mask::kRemoved;
    for (std::size_t i = 0; i < n; ++i)
        if (m_mask[i] == mask::kPending) m_mask[i] = mask::kKept;
}

// Calls fn on the pointer pixel, on its eight neighbours, and then on the twelve points of every
// ring from radius 3 up to m_radius (at most 9). Example: radius 6 gives 9 + 12 x 4 = 57 calls,
// some of them on the same pixel.
template <class Fn>
void CPhotoEngine::ForRing(int col, int row, Fn&& fn) const {
    fn(col, row);
    fn(col + 1, row);
    fn(col + 1, row - 1);
    fn(col + 1, row + 1);
    fn(col - 1, row);
    fn(col - 1, row - 1);
    fn(col - 1, row + 1);
    fn(col, row - 1);
    fn(col, row + 1);
    // A radius below 3 leaves only the 3x3 block.
    for (int i = 3; i <= std::min(m_radius, kMaxRingRadius); ++i)
        for (const Point& d : RingOffsets()[i]) fn(col + d.x, row + d.y);
}

// alt 9 restores the stored photo pixel and keeps it. Any other alt shows the background there and
// marks the pixel removed. Its colour stays in the store, so a later restore brings it back.
void CPhotoEngine::EraseAt(Surface& dc, int col, int row, int alt) {
    if (!Inside(col, row)) return;
    if (alt == 9) {
        dc.SetPixel(m_x0 + col, m_y0 + row, m_colours[Index(col, row)]);
        m_mask[Index(col, row)] = mask::kKept;
    } else {
        dc.SetPixel(m_x0 + col, m_y0 + row, BackgroundPixelAt(col, row));
        m_mask[Index(col, row)] = mask::kRemoved;
    }
}

// Converts canvas coordinates to photo coordinates once. EraseAt then skips ring points outside
// the photo.
void CPhotoEngine::StampEraser(Surface& dc, int x, int y, int alt) {
    ForRing(x - m_x0, y - m_y0, [&](int c, int r) { EraseAt(dc, c, r, alt); });
}

// Stamps the eraser at each point StepSegment yields between the two canvas points.
void CPhotoEngine::EraseLine(Surface& dc, int x1, int y1, int x2, int y2, int alt) {
    StepSegment(x1, y1, x2, y2, [&](int x, int y) { StampEraser(dc, x, y, alt); });
}

// Starts a new wand selection at a canvas point. Nothing happens unless the seed is a kept photo
// pixel.
void CPhotoEngine::MagicWandAt(int x, int y) {
    const int col = x - m_x0, row = y - m_y0;
    if (!Inside(col, row) || m_mask[Index(col, row)] != mask::kKept) return;
    // The previous selection is removed for good.
    ForEachSelected([](char& m) { m = mask::kRemoved; });
    m_mask[Index(col, row)] = mask::kWandRunning;
    const ColorRef c = m_colours[Index(col, row)];
    const int ch[3] = {R(c), G(c), B(c)};
    // The range is ±8 per channel around the seed. Example: a seed of (100, 50, 200) accepts red
    // 92..108, green 42..58 and blue 192..208. The bounds are not clamped, so 0..255 limits them
    // in practice.
    for (int k = 0; k < 3; ++k) {
        m_lo[k] = ch[k] - 8;
        m_hi[k] = ch[k] + 8;
    }
    m_wandSeeds.clear();
    m_wandSeeds.push_back(static_cast<std::uint32_t>(Index(col, row)));
    FloodWand();
}

// Converts a point inside the magnifier to a canvas point: cell index plus magnifier origin plus
// photo origin.
void CPhotoEngine::MagicWandAtView(int x, int y) {
    MagicWandAt(m_x0 + m_magCol + x / kMagnifierCell, m_y0 + m_magRow + y / kMagnifierCell);
}

// Tests one pixel against the wand range. A kept pixel inside the range is marked running and 1 is
// returned. Anything outside the photo, not kept or out of range returns 0 and is untouched.
int CPhotoEngine::WandPixelInRange(int col, int row) {
    if (!Inside(col, row)) return 0;
    char& m = m_mask[Index(col, row)];
    if (m != mask::kKept) return 0;
    const ColorRef c = m_colours[Index(col, row)];
    const int r = R(c), g = G(c), b = B(c);
    if (r < m_lo[0] || r > m_hi[0] || g < m_lo[1] || g > m_hi[1] || b < m_lo[2] || b > m_hi[2]) return 0;
    m = mask::kWandRunning;
    return 1;
}

// Restarts the flood from every pixel already marked running, for example after those marks were
// set in some other way.
void CPhotoEngine::GrowWandRegion() {
    AnyRowMayHoldSelection();
    m_wandSeeds.clear();
    const std::size_t n = static_cast<std::size_t>(m_width) * m_height;
    for (std::size_t i = 0; i < n; ++i)
        if (m_mask[i] == mask::kWandRunning) m_wandSeeds.push_back(static_cast<std::uint32_t>(i));
    FloodWand();
}

// The fill gets the masks, colours, size, seeds and low bounds. The run list is passed only when
// it is known, and with nullptr otherwise.
void CPhotoEngine::FloodWand() {
    if (m_photoPresent == 'Y')
        m_fill.Run(m_mask.data(), m_colours.data(), m_width, m_height, m_wandSeeds, m_lo,
                   m_wandRunsKnown ? &m_wandRuns : nullptr);
    // Seeds are cleared even when no photo is present, so stale seeds never reach a later flood.
    m_wandSeeds.clear();
}

// Drops the current selection by turning its pixels back into kept ones.
void CPhotoEngine::CancelWandSelection() {
    ForEachSelected([](char& m) { m = mask::kKept; });
}

// Visits every selected mask entry. When the run list is known, only its runs are walked.
// Otherwise the whole photo is scanned.
template <class Fn>
void CPhotoEngine::ForEachSelected(Fn&& fn) {
    if (m_wandRunsKnown) {
        for (const WandRun& run : m_wandRuns)
            for (std::uint32_t i = run.start; i < run.start + run.length; ++i)
                if (m_mask[i] == mask::kWandSelected) fn(m_mask[i]);
    } else {
        const std::size_t n = static_cast<std::size_t>(m_width) * m_height;
        for (std::size_t i = 0; i < n; ++i)
            if (m_mask[i] == mask::kWandSelected) fn(m_mask[i]);
    }
    // Afterwards the list is emptied and marked known, so the next FloodWand passes it to the
    // fill.
    m_wandRuns.clear();
    m_wandRunsKnown = true;
}

// --- tone and make-up ------------------------------------------------------

int CPhotoEngine::AdjustBackground(int op) {
    // Works only on an active background and only for ops 101 (brighten 10%), 102 (darken 10%) and
    // 103 (posterize). Any other case returns 0.
    if (!BackgroundActive() || (op != 101 && op != 102 && op != 103)) return 0;
    if (op == 103 && m_quantStep < 2) m_quantStep = 2;
    const int s = m_quantStep;
    const std::size_t n = static_cast<std::size_t>(m_bgW) * m_bgH;
    for (std::size_t i = 0; i < n; ++i) {
        ColorRef& c = m_bgColours[i];
        if (op == 101) c = PerChannel(c, Brighten110);
        if (op == 102) c = PerChannel(c, Dodge90);
        // Posterize rounds down to a multiple of s. For v = 200 and s = 64 this gives 192.
        if (op == 103) c = PerChannel(c, [s](int v) { return s * (v / s); });
    }
    // The step doubles after each posterize and stops at 64: 2, 4, 8, 16, 32, 64, 64 and so on,
    // because 128 is set back to 64.
    if (op == 103) {
        m_quantStep *= 2;
        if (m_quantStep > 62 && m_quantStep != 64) m_quantStep = 64;
    }
    return 1;
}

// Brightens (101) or darkens (102) every photo pixel by 10%, whatever its mask mark. Other ops
// return 0.
int CPhotoEngine::AdjustPhoto(int op) {
    if (!photoPresent() || (op != 101 && op != 102)) return 0;
    for (int row = 0; row < m_height; ++row)
        for (int col = 0; col < m_width; ++col) {
            ColorRef& c = m_colours[Index(col, row)];
            c = op == 101 ? PerChannel(c, Brighten110) : PerChannel(c, Dodge90);
        }
    return 1;
}

// A blank value resets the stroke marks, so the brightening or darkening brushes can touch each
// pixel once again.
void CPhotoEngine::FillStrokeMask(char value) {
    if (photoPresent()) std::fill(m_stroke.begin(), m_stroke.end(), value);
}

// Brightens or darkens a pixel by 5% the first time the current stroke reaches it. The 'A' mark
// stops repeated stamps from stacking. The pixel is redrawn either way.
void CPhotoEngine::BrushBrightenDodge(Surface& dc, int col, int row) {
    if (!Inside(col, row)) return;
    ColorRef& c = m_colours[Index(col, row)];
    char& touched = m_stroke[Index(col, row)];
    // Brightening moves a stuck channel by 2: 10 gives trunc(10.5) = 10, so the result is 12.
    // Values are capped at 255.
    if (touched == ' ' && m_mode == mode::kBrightenBrush) {
        c = PerChannel(c, [](int v) {
            int n = Trunc(v * 1.05);
            if (n == v) n = v + 2;
            return std::min(n, 255);
        });
        touched = 'A';
    } else if (touched == ' ' && m_mode == mode::kDodgeBrush) {
        c = PerChannel(c, [](int v) {
            int n = Trunc(v * 0.95);
            if (n == v && v >= 3) n = v - 2;
            return n;
        });
        touched = 'A';
    }
    dc.SetPixel(m_x0 + col, m_y0 + row, c);
}

// The makeup brush stamps one patch. Every other mode runs the brighten or darken rule over the
// ring pattern.
void CPhotoEngine::StampBrush(Surface& dc, int x, int y, int /*alt*/) {
    const int col = x - m_x0, row = y - m_y0;
    if (m_mode == mode::kMakeupBrush) {
        StampMakeup(dc, col, row, 0);
        return;
    }
    ForRing(col, row, [&](int c, int r) { BrushBrightenDodge(dc, c, r); });
}

void CPhotoEngine::BrushLine(Surface& dc, int x1, int y1, int x2, int y2, int alt) {
    // Clearing the flag makes the first makeup stamp of a new line draw without the spacing check
    // against the previous line.
    m_stampMade = ' ';
    StepSegment(x1, y1, x2, y2, [&](int x, int y) { StampBrush(dc, x, y, alt); });
}

// Copies part of the taken sample onto the photo around (x, y) in photo coordinates. Stamps closer
// than the radius to the last one are skipped, which spaces them along a line.
void CPhotoEngine::StampMakeup(Surface& dc, int x, int y, int mode) {
    if (!m_sampleTaken) return;
    const int r = std::clamp(m_radius, 1, 9);
    // Example with r = 9: a stamp 8.7 pixels from the previous one truncates to 8 < 9, so it is
    // skipped.
    if (m_stampMade == 'Y') {
        const double dx = x - m_lastStampX, dy = y - m_lastStampY;
        if (Trunc(std::sqrt(dx * dx + dy * dy)) < r) return;
    }
    // mode 99 uses the full radius as the half-size. Otherwise it is r / 3 - 1, which gives 2 for
    // r = 9, 1 for r = 6 and 0 for r = 3.
    const int f = mode == 99 ? r : std::max(r / 3 - 1, 0);
    for (int dy = -f; dy <= f; ++dy)
        for (int dx = -f; dx <= f; ++dx) {
            const int col = x + dx, row = y + dy;
            if (!Inside(col, row)) continue;
            // Pixels are skipped where the template is blank. A distance test then keeps a rough
            // disc: (2, 1) has distance trunc(2.236) = 2, so it passes for f = 2.
            if (kBrushTemplate[11 + dy][12 + dx] == ' ') continue;
            if (Trunc(std::sqrt(static_cast<double>(dx * dx + dy * dy))) > f) continue;
            const ColorRef c = SampleAt(11 + dy, 11 + dx);
            m_colours[Index(col, row)] = c;
            dc.SetPixel(m_x0 + col, m_y0 + row, c);
        }
    m_lastStampX = x;
    m_lastStampY = y;
    m_stampMade = 'Y';
}

// Stores the surface block whose top-left corner is 11 pixels up and left of (x, y) as the makeup
// sample. Unreadable pixels become the background colour.
void CPhotoEngine::SampleMakeupArea(const Surface& dc, int x, int y) {
    m_sampleTaken = true;
    for (int r = 0; r < kSampleSize; ++r)
        for (int c = 0; c < kSampleSize; ++c) {
            ColorRef v = dc.GetPixel(x - 11 + c, y - 11 + r);
            if (v == platform::raster::kInvalidColor) v = m_bgColour;
            m_sample[r * kSampleStride + c] = v;
        }
}

// Fills the whole sample with one surface colour, so makeup stamps paint a flat colour.
void CPhotoEngine::SampleMakeupColor(const Surface& dc, int x, int y) {
    m_sampleTaken = true;
    ColorRef v = dc.GetPixel(x, y);
    if (v == platform::raster::kInvalidColor) v = m_bgColour;
    for (int r = 0; r < kSampleSize; ++r)
        for (int c = 0; c < kSampleSize; ++c) m_sample[r * kSampleStride + c] = v;
}

// Brightens a kept pixel by 30%, capped at 255: 100 gives 130 and 200 gives 255. Other pixels are
// left alone.
void CPhotoEngine::BrightenMaskedPixel(int col, int row) {
    if (!Inside(col, row) || m_mask[Index(col, row)] != mask::kKept) return;
    ColorRef& c = m_colours[Index(col, row)];
    c = PerChannel(c, [](int v) { return std::min(Trunc(v * 1.3), 255); });
}

// op 22222 grows the radius by 3 and op 11111 shrinks it by 3, within 3..9. Starting from 3, the
// radius steps through 3, 6, 9. The current radius is returned.
int CPhotoEngine::StepRadius(int op) {
    if (op == 22222) m_radius = std::min(m_radius + 3, 9);
    if (op == 11111) m_radius = std::max(m_radius - 3, 3);
    return m_radius;
}

// --- head stickers -----------------------------------------------------------

void CPhotoEngine::SetStickerForm(char c) {
    // '*' cycles the form through ' ', 'Y', 'L' and back to ' '. A value of 'Y' or 'L' goes to '
    // ', and any other stored value goes to 'L'. Any other argument is stored directly.
    if (c == '*')
        m_stickerForm = m_stickerForm == ' ' ? 'Y' : m_stickerForm == 'Y' ? 'L' : ' ';
    else
        m_stickerForm = c;
}

// Replaces m_poly with a closed outline of the ellipse, starting and ending at its rightmost
// point. A radius sum of 0 or less, or NaN, leaves the outline empty.
void CPhotoEngine::BuildEllipse(double cx, double cy, double rx, double ry) {
    m_poly.clear();
    const double m = rx > ry ? rx : ry;
    if (!(m > 0)) return;  // a zero box has no outline
    // Bigger ellipses get a larger k but a smaller angle step. Example: radius 50 gives k = 0.15
    // and t = 3.81 / 50 = 0.0762, so n = trunc(82.457 + 0.5) = 82 points between the two copies of
    // the first.
    const double k = m < 5.08 ? 0.015 : m < 7.62 ? 0.06 : m < 25.4 ? 0.075 : 0.15;
    const double t = k * 25.4 / m;
    int n = Trunc(6.283188 / t + 0.5);
    if (n == 0) n = Trunc(6.28319 / t + 0.5);
    const Point first{Trunc(cx + rx), Trunc(cy)};
    m_poly.push_back(first);
    double a = 0;
    for (int i = 1; i <= n; ++i) {
        a += t;
        m_poly.push_back({Trunc(cx + rx * std::cos(a)), Trunc(cy + ry * std::sin(a))});
        // The outline is capped at 861 points. Once it is reached, the loop stops before a full
        // turn, and only the closing copy of the first point is added.
        if (m_poly.size() > 860) break;
    }
    m_poly.push_back(first);
}

// Marks the ellipse inside the box as the sticker shape. value 9 keeps it directly, and any other
// value makes it pending for CommitKeepSelection. With form 'Y' or 'L', a ring around it is
// blended as well.
void CPhotoEngine::MakeHeadSticker(int x1, int y1, int x2, int y2, int value) {
    m_shapeValue = value;
    m_shapeFill = 9;
    // Integer halves: corners (10, 10) and (131, 90) give a centre of (70, 50) and radii of 60 and
    // 40.
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int rx = std::abs(x1 - x2) / 2, ry = std::abs(y1 - y2) / 2;
    BuildEllipse(cx, cy, rx, ry);
    // The inner outline is kept for BlendRingPixel, which measures each ring pixel's depth from
    // where its line to the centre crosses this outline.
    if (m_stickerForm != ' ') m_inner = m_poly;
    FillPolygonMask('x');
    if (value != 9 && (m_stickerForm == 'Y' || m_stickerForm == 'L')) {
        m_radX = rx;
        m_radY = ry;
        // The ring is a sixth of the smaller radius: radii 60 and 40 give 6. A ring narrower than
        // 2 is not drawn.
        const int w = std::min(rx, ry) / 6;
        m_ringWidth = w;
        if (w >= 2) {
            m_ringCx = cx;
            m_ringCy = cy;
            // The outer pass uses value 111, so pixels the inner pass already made pending are
            // skipped and only the ring is blended.
            m_shapeValue = 111;
            BuildEllipse(cx, cy, rx + w, ry + w);
            FillPolygonMask('x');
        }
    }
    // The shape state is cleared, so later polygon fills take the plain path again. m_stickerMade
    // lets leaving sticker mode commit the shape.
    m_shapeFill = 0;
    m_shapeValue = 0;
    m_poly.clear();
    m_stickerMade = true;
}

// The a–b pair is treated as a segment and p–q as an unbounded line through those points. The
// crossing is truncated into out, and out is untouched when false is returned.
bool CPhotoEngine::SegmentIntersect(double ax, double ay, double bx, double by, double px, double py, double qx,
                                    double qy, Point& out) {
    const double ex = bx - ax, ey = by - ay, lx = qx - px, ly = qy - py;
    const double det = ex * ly - ey * lx;
    // Near-parallel lines (|det| < 1e-5) count as not crossing.
    if (std::fabs(det) < 0.00001) return false;
    // t is the position along a–b, from Cramer's rule on a + t·e = p + s·l.
    const double t = ((px - ax) * ly - (py - ay) * lx) / det;
    const double x = ax + t * ex, y = ay + t * ey;
    constexpr double kEps = 1e-9;
    // Instead of a range check on t, the point is tested against a–b's bounding box with a small
    // tolerance, so crossings at the ends still count.
    if (x < std::min(ax, bx) - kEps || x > std::max(ax, bx) + kEps) return false;
    if (y < std::min(ay, by) - kEps || y > std::max(ay, by) + kEps) return false;
    out = {Trunc(x), Trunc(y)};
    return true;
}

// Returns the first edge of the inner outline, in point order, that the line from (x, y) to the
// centre crosses. An outline of fewer than 2 points never matches.
bool CPhotoEngine::FindEdgeCrossing(int x, int y, int cx, int cy, Point& out) const {
    if (m_inner.size() < 2) return false;
    for (std::size_t i = 1; i < m_inner.size(); ++i)
        if (SegmentIntersect(m_inner[i - 1].x, m_inner[i - 1].y, m_inner[i].x, m_inner[i].y, x, y, cx, cy, out))
            return true;
    return false;
}

// Blends one ring pixel by its depth into the ring. With no crossing found, depth weight 5 is
// used, which means a half blend.
void CPhotoEngine::BlendRingPixel(int x, int y, int col, int row) {
    if (!Inside(col, row)) return;
    int e = 5;
    if (m_inner.size() < 2) m_inner.clear();
    Point cross;
    if (m_ringWidth > 0 && FindEdgeCrossing(x, y, m_ringCx, m_ringCy, cross)) {
        auto dist = [&](double px, double py) { return std::hypot(px - m_ringCx, py - m_ringCy); };
        // The depth is the pixel's distance from the centre minus the crossing's distance, clamped
        // to 0..ring width.
        const int d = std::clamp(Trunc(dist(x, y)) - Trunc(dist(cross.x, cross.y)), 0, m_ringWidth);
        // Maps the depth to a weight of 1..10. With ring width 6: depth 0 gives 1, depth 3 gives
        // 5, and depth 6 gives 10.
        e = d * 9 / m_ringWidth + 1;
    }
    ColorRef& c = m_colours[Index(col, row)];
    if (m_stickerForm == 'Y') {
        const ColorRef target = BackgroundPixelAt(col, row);
        // Form 'Y' fades the photo toward the background in tenths. Weight 10 gives the background
        // pixel and weight 1 keeps 90% of the photo.
        c = Rgb(std::min(R(c) * (10 - e) / 10 + R(target) * e / 10, 255),
                std::min(G(c) * (10 - e) / 10 + G(target) * e / 10, 255),
                std::min(B(c) * (10 - e) / 10 + B(target) * e / 10, 255));
    } else if (m_stickerForm == 'L') {
        // Form 'L' replaces the pixel with m_edgeColour, darkened by 6 per weight step: weight 10
        // lowers each channel by 60, floored at 0.
        const int drop = e * 60 / 10;
        c = PerChannel(m_edgeColour, [drop](int v) { return std::max(v - drop, 0); });
    }
}

// A sticker made in this mode is committed on leaving, and the flag is then cleared, so a second
// call does nothing.
void CPhotoEngine::LeaveStickerMode() {
    if (m_stickerMade) CommitKeepSelection();
    m_stickerMade = false;
}

// Leaving sticker mode commits a made sticker. Entering it starts with no sticker made, and
// switching between other modes changes no sticker state.
void CPhotoEngine::SetCanvasMode(int newMode) {
    if (m_mode == mode::kHeadSticker && newMode != mode::kHeadSticker) LeaveStickerMode();
    if (newMode == mode::kHeadSticker && m_mode != mode::kHeadSticker) m_stickerMade = false;
    m_mode = newMode;
}

// --- magnifier ---------------------------------------------------------------

void CPhotoEngine::SetMagnifierOrigin(int x, int y) {
    // The origin stays on the photo, wherever the pointer is.
    m_magCol = std::clamp(x - m_x0, 0, std::max(m_width - 1, 0));
    m_magRow = std::clamp(y - m_y0, 0, std::max(m_height - 1, 0));
}

// Pans the magnifier by a third of its view. 101 and 102 move left and right, and 201 and 202 move
// up and down. It returns 0 when no photo is present, when the view already touches that edge, or
// for any other op.
int CPhotoEngine::StepMagnifier(int op) {
    if (!photoPresent()) return 0;
    switch (op) {
        case 101:
            if (m_magCol <= 0) return 0;
            // Example: view width 30 and origin 5 give max(5 - 10, 0) = 0, so the pan stops at the
            // photo's left edge.
            m_magCol = std::max(m_magCol - m_magViewW / 3, 0);
            return 1;
        case 102:
            // The right and down pans may push the origin past the point where the view ends at
            // the edge. Cells past the photo then show the background.
            if (m_magCol + m_magViewW >= m_width) return 0;
            m_magCol += m_magViewW / 3;
            return 1;
        case 201:
            if (m_magRow <= 0) return 0;
            m_magRow = std::max(m_magRow - m_magViewH / 3, 0);
            return 1;
        case 202:
            if (m_magRow + m_magViewH >= m_height) return 0;
            m_magRow += m_magViewH / 3;
            return 1;
        default: return 0;
    }
}

// Draws one square per photo pixel from the magnifier origin, with a grey grid line at each cell
// edge inside the rectangle. Only whole cells are drawn, so a remainder strip keeps the light grey
// fill.
void CPhotoEngine::DrawMagnifier(Surface& dc, const Rect& rect) const {
    if (!photoPresent()) return;
    dc.FillRect(rect.left, rect.top, rect.right, rect.bottom, 0xDEDEDE);
    const int cols = std::max(rect.Width() / kMagnifierCell, 0), rows = std::max(rect.Height() / kMagnifierCell, 0);
    for (int b = 0; b < rows; ++b)
        for (int a = 0; a < cols; ++a) {
            const int col = m_magCol + a, row = m_magRow + b;
            // Removed, pending and off-photo cells show the background colour under them instead
            // of the stored pixel.
            const ColorRef c = Inside(col, row) && m_mask[Index(col, row)] == mask::kKept
                                   ? m_colours[Index(col, row)]
                                   : BackgroundPixelAt(col, row);
            const int l = rect.left + a * kMagnifierCell, t = rect.top + b * kMagnifierCell;
            dc.FillRect(l, t, l + kMagnifierCell, t + kMagnifierCell, c);
        }
    for (int a = 0; a <= cols; ++a) {
        const int x = rect.left + a * kMagnifierCell;
        if (x < rect.right) dc.FillRect(x, rect.top, x + 1, rect.bottom, 0x808080);
    }
    for (int b = 0; b <= rows; ++b) {
        const int y = rect.top + b * kMagnifierCell;
        if (y < rect.bottom) dc.FillRect(rect.left, y, rect.right, y + 1, 0x808080);
    }
}

// The rectangle of cell (a, b) inside the stored magnifier rectangle, from +1 to +7 on both axes.
// It returns false for negative indices or cells that reach past the rectangle, and out is filled
// in either case.
bool CPhotoEngine::MagnifierCellRect(int a, int b, Rect& out) const {
    out = {a * kMagnifierCell + m_magRect.left + 1, b * kMagnifierCell + m_magRect.top + 1,
           a * kMagnifierCell + m_magRect.left + 7, b * kMagnifierCell + m_magRect.top + 7};
    return a >= 0 && b >= 0 && out.right <= m_magRect.right && out.bottom <= m_magRect.bottom;
}

// Fills one cell only when it lies fully inside the magnifier rectangle.
void CPhotoEngine::ShowCell(Surface& dc, int a, int b, ColorRef c) const {
    Rect r;
    if (MagnifierCellRect(a, b, r)) dc.FillRect(r.left, r.top, r.right, r.bottom, c);
}

// The magnifier version of EraseAt. It updates the mask and repaints only the cell, not the canvas
// pixel.
void CPhotoEngine::EraseAtView(Surface& dc, int a, int b, int alt) {
    const int col = a + m_magCol, row = b + m_magRow;
    if (!Inside(col, row)) return;
    if (alt == 9) {
        m_mask[Index(col, row)] = mask::kKept;
        ShowCell(dc, a, b, m_colours[Index(col, row)]);
    } else {
        m_mask[Index(col, row)] = mask::kRemoved;
        ShowCell(dc, a, b, BackgroundPixelAt(col, row));
    }
}

// Here the segment points are cell indices, not canvas pixels.
void CPhotoEngine::EraseLineView(Surface& dc, int x1, int y1, int x2, int y2, int alt) {
    StepSegment(x1, y1, x2, y2, [&](int a, int b) { EraseAtView(dc, a, b, alt); });
}

// Paints the sample colour at (10, 12) into the stored pixel. A pixel that is not kept is still
// coloured, but its cell keeps showing the background. Nothing happens before a sample is taken.
void CPhotoEngine::PaintAtView(Surface& dc, int a, int b) {
    const int col = a + m_magCol, row = b + m_magRow;
    if (!Inside(col, row) || !m_sampleTaken) return;
    m_colours[Index(col, row)] = SampleAt(10, 12);
    ShowCell(dc, a, b, m_mask[Index(col, row)] == mask::kKept ? m_colours[Index(col, row)] : BackgroundPixelAt(col, row));
}

// Paints every cell StepSegment yields between the two cell positions.
void CPhotoEngine::PaintLineView(Surface& dc, int x1, int y1, int x2, int y2) {
    StepSegment(x1, y1, x2, y2, [&](int a, int b) { PaintAtView(dc, a, b); });
}

// --- free functions ----------------------------------------------------------

namespace {
// Holds the one shared engine, created on demand by Engine().
std::unique_ptr<CPhotoEngine>& EngineSlot() {
    static std::unique_ptr<CPhotoEngine> engine;
    return engine;
}
}  // namespace

// Creates the engine on the first call and returns the same object afterwards.
CPhotoEngine& Engine() {
    auto& e = EngineSlot();
    if (!e) e = std::make_unique<CPhotoEngine>();
    return *e;
}

// Destroys the shared engine. References taken from Engine() before the reset no longer point at a
// live object, and the next Engine() call builds a new one.
void ResetEngine() { EngineSlot().reset(); }

// The integer bounding box of a w x h box turned by degrees about its centre. An empty box gives a
// zero-size rectangle at (l, t), and angle 0 gives the box itself.
Rect PictureBounds(int l, int t, int w, int h, double degrees) {
    if (w <= 0 || h <= 0) return {l, t, l, t};
    if (degrees == 0.0) return {l, t, l + w, t + h};
    const double cx = l + w / 2.0, cy = t + h / 2.0;
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double hw = w / 2.0, hh = h / 2.0;
    // Half-extents of the rotated box. For 100x50 at 90°, ex is about 25 and ey is 50, so the
    // bounds are roughly 50 wide and 100 tall. floor and ceil may add a pixel to each side.
    const double ex = std::fabs(hw * cs) + std::fabs(hh * sn), ey = std::fabs(hw * sn) + std::fabs(hh * cs);
    return {static_cast<int>(std::floor(cx - ex)), static_cast<int>(std::floor(cy - ey)),
            static_cast<int>(std::ceil(cx + ex)), static_cast<int>(std::ceil(cy + ey))};
}

// Draws pic scaled to w x h with its top-left at (l, t), then rotated by degrees about the box
// centre. Empty boxes or pictures draw nothing.
void DrawPicture(Surface& dc, const Picture& pic, int l, int t, int w, int h, double degrees) {
    if (w <= 0 || h <= 0 || pic.width <= 0 || pic.height <= 0) return;
    // With no rotation and no scaling, pixels are copied one to one, limited to the part that lies
    // on the surface.
    if (degrees == 0.0 && w == pic.width && h == pic.height) {
        const int y0 = std::max(t, 0), y1 = std::min(t + h, dc.height());
        const int x0 = std::max(l, 0), x1 = std::min(l + w, dc.width());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dc.SetPixel(x, y, pic.At(x - l, y - t));
        return;
    }
    // Inverse mapping: each surface pixel centre is turned back about the
    // box's centre and sampled bilinearly from the picture.
    const double cx = l + w / 2.0, cy = t + h / 2.0;
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double hw = w / 2.0, hh = h / 2.0;
    const Rect bounds = PictureBounds(l, t, w, h, degrees);
    const int y0 = std::max(bounds.top, 0), y1 = std::min(bounds.bottom, dc.height());
    const int x0 = std::max(bounds.left, 0), x1 = std::min(bounds.right, dc.width());
    // Picture pixels per box pixel: a 200-wide picture drawn 100 wide gives sx = 2.
    const double sx = static_cast<double>(pic.width) / w, sy = static_cast<double>(pic.height) / h;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Pixel centres are taken relative to the box centre, so the rotation pivots there.
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // Turns the point back by the angle and shifts it to box coordinates, where (0, 0) is
            // the box's top-left corner.
            const double u = px * cs + py * sn + hw, v = -px * sn + py * cs + hh;
            // Bounding-box pixels that fall outside the turned box are skipped, so the corners
            // around a rotated picture keep what the surface showed.
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            // The -0.5 aligns pixel centres. The clamp keeps edge samples inside the picture, so
            // the outermost pixels repeat there instead of reading past the edge.
            const double fx = std::clamp(u * sx - 0.5, 0.0, pic.width - 1.0);
            const double fy = std::clamp(v * sy - 0.5, 0.0, pic.height - 1.0);
            // Bilinear neighbours. At the last column or row, jx or jy equals ix or iy, so the
            // weight falls on a single pixel.
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const int jx = std::min(ix + 1, pic.width - 1), jy = std::min(iy + 1, pic.height - 1);
            const double ax = fx - ix, ay = fy - iy;
            auto mix = [&](int shift) {
                auto ch = [&](ColorRef c) { return static_cast<double>((c >> shift) & 0xFF); };
                const double top = ch(pic.At(ix, iy)) * (1 - ax) + ch(pic.At(jx, iy)) * ax;
                const double bot = ch(pic.At(ix, jy)) * (1 - ax) + ch(pic.At(jx, jy)) * ax;
                // Each channel is interpolated on its own and rounded to nearest, then shifted
                // back into place.
                return static_cast<ColorRef>(std::lround(top * (1 - ay) + bot * ay)) << shift;
            };
            dc.SetPixel(x, y, mix(0) | mix(8) | mix(16));
        }
}

}  // namespace image_editor
