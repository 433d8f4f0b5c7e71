/*
 * Connects the process's picture cache to the photo engine and the material drawing, and hosts the
 * canvas window that shows the result. CachedEnginePictures turns each decoded file into the
 * engine's packed pixels and refuses JPEGs that were cut short. CachedMaterialPictures keeps one
 * scaled ARGB surface per material file. Mouse events become CanvasInput values that Mouse hands
 * to the CanvasControl, and Act applies the reaction that comes back: cursor, repaint and notices.
 * A paint composes m_surface through the control, copies it with the pointer outlines, draws the
 * caption with a DC and blits the bitmap once; Render builds the same picture off screen for
 * grabs.
 */
#include "image_editor/fitting_canvas_wnd.h"

#include <system_error>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "image_editor/jpeg_check.h"
#include "image_editor/material_table.h"
#include "picture_controls/surface_image.h"
#include "platform/files.h"
#include "platform/image/picture_cache.h"
#include "platform/ui/colour.h"
#include "platform/ui/resources.h"

namespace image_editor {

namespace fs = std::filesystem;

namespace {
// As large as the picture files the suite reads at all.
constexpr std::size_t kMaxCheckedBytes = 256u * 1024 * 1024;
// The head-sticker forms' cursors: plain, feathered, bright edge.
constexpr int kStickerCursors[3] = {185, 186, 187};
}  // namespace

// --- pictures ------------------------------------------------------------------------

bool CachedEnginePictures::Exists(const fs::path& path) {
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A conversion is cached per path together with the address of the cache's decoded image, so it is
// redone only when the cache hands out a different image object. A damaged result is kept as a
// null picture, so later calls fail at once without reading the file again. Each successful call
// returns its own copy of the picture.
std::optional<Picture> CachedEnginePictures::Load(const fs::path& path) {
    auto img = platform::image::CachedPicture(path);
    if (!img || !img->IsOk()) return std::nullopt;
    // operator[] creates an empty slot for a new path; its null source never equals a live image,
    // so the first call always converts.
    Converted& slot = m_converted[path.string()];
    if (slot.source != img.get()) {
        // Looked at once for each decoding of the file.
        slot = {img.get(), nullptr};
        // At most kMaxCheckedBytes are read; a read that yields nothing counts as damaged, the
        // same as a JPEG with no end marker.
        const auto bytes = platform::ReadWholeFile(path, kMaxCheckedBytes);
        if (!bytes || JpegCutShort(*bytes)) return std::nullopt;
        auto pic = std::make_shared<Picture>();
        pic->width = img->GetWidth();
        pic->height = img->GetHeight();
        // The cast to size_t comes before the multiplication, so large pictures do not overflow
        // int.
        pic->pixels.resize(static_cast<std::size_t>(pic->width) * pic->height);
        const unsigned char* rgb = img->GetData();
        for (std::size_t i = 0; i < pic->pixels.size(); ++i)
            pic->pixels[i] = rgb[3 * i] | (rgb[3 * i + 1] << 8) | (rgb[3 * i + 2] << 16);
        slot.picture = pic;
    }
    if (!slot.picture) return std::nullopt;
    return *slot.picture;
}

// The checks run from cheapest to strictest, so a file gets the first problem that applies:
// Missing, then NotPicture, then Damaged from Load's length check.
PictureProblem CachedEnginePictures::ProblemOf(const fs::path& path) {
    if (!Exists(path)) return PictureProblem::Missing;
    auto img = platform::image::CachedPicture(path);
    if (!img || !img->IsOk()) return PictureProblem::NotPicture;
    if (!Load(path)) return PictureProblem::Damaged;
    return PictureProblem::None;
}

// One entry is kept per path. It is reused while the cache's image and the requested size are
// unchanged; any other size rebuilds it in place. The returned pointer stays valid, but a later
// call with a different size changes what it points to. A non-positive size or an undecodable file
// gives nullptr.
const Surface* CachedMaterialPictures::Scaled(const fs::path& picture, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto img = platform::image::CachedPicture(picture);
    if (!img || !img->IsOk()) return nullptr;
    Entry& e = m_scaled[picture.string()];
    if (e.source == img.get() && e.width == width && e.height == height) return &e.surface;
    wxImage scaled = img->Scale(width, height, wxIMAGE_QUALITY_BICUBIC);
    Surface s = Surface::WithArgb(width, height, 0);
    const unsigned char* rgb = scaled.GetData();
    const unsigned char* alpha = scaled.HasAlpha() ? scaled.GetAlpha() : nullptr;
    for (int y = 0; y < height; ++y) {
        platform::raster::Argb* row = s.Row(y);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            // A picture without an alpha channel is drawn fully opaque.
            const unsigned a = alpha ? alpha[i] : 255u;
            // The layout is the reverse of the engine's: alpha in the top byte, then red, green
            // and blue. For example, a=255 with bytes (0x10, 0x20, 0x30) gives 0xFF102030.
            row[x] = (a << 24) | (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
        }
    }
    e = Entry{img.get(), width, height, std::move(s)};
    return &e.surface;
}

std::pair<int, int> CachedMaterialPictures::NaturalSize(const fs::path& picture) {
    const auto size = platform::image::PictureSize(picture);
    if (!size) return {0, 0};
    return {size->x, size->y};
}

// --- window ------------------------------------------------------------------------------

CFittingCanvasWnd::CFittingCanvasWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_STATIC | wxWANTS_CHARS, "fitting_canvas"),
      m_control(Engine(), EditorDrawing(), Materials()) {
    // The engine keeps a pointer to this member; the destructor clears it again, because the
    // member dies with the window.
    Engine().SetPictureSource(&m_enginePictures);
    Engine().ClearPhoto();
    // Index 0, 1 and 2 hold the plain, feathered and bright-edge cursors, in the order Act
    // expects.
    for (int i = 0; i < 3; ++i) m_stickerCursors[i] = platform::ui::LoadCursorResource(kStickerCursors[i]);
    // wxBG_STYLE_PAINT means there is no background erase; OnPaint covers the whole client area
    // with its bitmap.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize c = GetClientSize();
    // The control learns the first size here, before any size event arrives.
    m_control.SetCanvasSize(c.x, c.y);
    Bind(wxEVT_PAINT, &CFittingCanvasWnd::OnPaint, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                      wxEVT_RIGHT_DOWN, wxEVT_LEFT_DCLICK})
        Bind(type, &CFittingCanvasWnd::OnMouse, this);
    // Every resize passes the new client size to the control and repaints. Skip lets the default
    // size handling run as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        const wxSize s = GetClientSize();
        m_control.SetCanvasSize(s.x, s.y);
        Refresh();
        e.Skip();
    });
}

// Members are destroyed in reverse order, so m_surface goes before m_control; the control's
// pointer to it is cleared first so that it does not dangle.
CFittingCanvasWnd::~CFittingCanvasWnd() {
    if (HasCapture()) ReleaseMouse();
    m_control.SetSurface(nullptr);
    Engine().SetPictureSource(nullptr);
}

void CFittingCanvasWnd::ComposeSurface(bool forGrab) {
    const wxSize c = GetClientSize();
    // A 0×0 client area, for example a minimised window, still gets a 1×1 surface.
    const int w = std::max(c.x, 1), h = std::max(c.y, 1);
    // The surface is recreated and filled with the background colour only when the size changes;
    // otherwise the control paints over the old one.
    if (m_surface.width() != w || m_surface.height() != h) m_surface = Surface(w, h, Engine().backgroundColour());
    m_control.SetSurface(&m_surface);
    const CanvasReaction r = m_control.Paint(m_surface, &m_materials, forGrab);
    // The lambda captures a copy of the reaction. Notices raised while painting are handled after
    // the paint returns, not inside it.
    if (!r.notices.empty()) CallAfter([this, r] { Act(r); });
}

void CFittingCanvasWnd::DrawCaption(wxDC& dc) {
    TextItem& t = m_control.textItem();
    if (t.caption.empty()) return;
    // The face is tried first, and a font that fails falls back to the default face at the same
    // size. The pixel size is then set so SizeValue counts pixels, not points.
    wxFont font(wxFontInfo(t.SizeValue()).FaceName(wxString::FromUTF8(t.fontFace)));
    if (!font.IsOk()) font = wxFont(wxFontInfo(t.SizeValue()));
    font.SetPixelSize(wxSize(0, t.SizeValue()));
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(platform::ui::ToColour(t.colour));
    const wxString text = wxString::FromUTF8(t.caption);
    const wxSize ext = dc.GetMultiLineTextExtent(text);
    dc.DrawText(text, t.offsetX, t.offsetY);
    // The box is built from the multi-line extent. For example, an offset of (10, 20) and an
    // extent of 80×30 give {10, 20, 90, 50}.
    t.box = {t.offsetX, t.offsetY, t.offsetX + ext.x, t.offsetY + ext.y};
}

wxImage CFittingCanvasWnd::ShownImage() {
    // This works on a copy, so the outlines never reach m_surface.
    Surface shown = m_surface;
    m_control.PaintPointerOutlines(shown);
    return picture_controls::SurfaceToImage(shown);
}

wxImage CFittingCanvasWnd::Render(bool forGrab) {
    ComposeSurface(forGrab);
    // A grab takes the plain surface; the screen picture also carries the pointer outlines.
    wxBitmap bmp(forGrab ? picture_controls::SurfaceToImage(m_surface) : ShownImage());
    {
        // The memory DC is closed at the end of the block, which releases the bitmap before
        // ConvertToImage reads it.
        wxMemoryDC dc(bmp);
        DrawCaption(dc);
    }
    wxImage out = bmp.ConvertToImage();
    // A grab composed the surface with the grab flag, so it is composed again for the next paint.
    if (forGrab) ComposeSurface(false);  // the surface again as the window shows it
    return out;
}

void CFittingCanvasWnd::OnPaint(wxPaintEvent&) {
    // The paint DC is created before the guard, so the event is always answered with a paint DC
    // even when the paint is skipped.
    wxPaintDC dc(this);
    // This guard keeps a paint from starting while another paint is running.
    if (m_painting) return;
    m_painting = true;
    ComposeSurface(false);
    wxBitmap bmp(ShownImage());
    {
        wxMemoryDC mem(bmp);
        DrawCaption(mem);
    }
    dc.DrawBitmap(bmp, 0, 0, false);
    m_painting = false;
    // onPainted runs after the flag is cleared, so it may trigger another paint.
    if (onPainted) onPainted();
}

// The kind picks the control method, and the control's reaction goes through Act just as a real
// mouse event's would.
void CFittingCanvasWnd::Mouse(int kind, const CanvasInput& in) {
    CanvasReaction r;
    switch (kind) {
        case kLeftDown: r = m_control.LeftDown(in); break;
        case kLeftUp: r = m_control.LeftUp(in); break;
        case kMove: r = m_control.Move(in); break;
        case kMiddleDown: r = m_control.MiddleDown(in); break;
        case kMiddleUp: r = m_control.MiddleUp(in); break;
        case kRightDown: r = m_control.RightDown(in); break;
        default: break;
    }
    Act(r);
}

void CFittingCanvasWnd::ShowModeCursor() {
    CanvasReaction r;
    r.cursor = m_control.ModeCursor();
    Act(r);
}

void CFittingCanvasWnd::Act(const CanvasReaction& r) {
    // Keep leaves both the recorded cursor and the window's cursor unchanged.
    if (r.cursor != CanvasCursor::Keep) m_shownCursor = r.cursor;
    switch (r.cursor) {
        case CanvasCursor::Keep: break;
        case CanvasCursor::StickerPlain: SetCursor(m_stickerCursors[0]); break;
        case CanvasCursor::StickerFeather: SetCursor(m_stickerCursors[1]); break;
        case CanvasCursor::StickerBright: SetCursor(m_stickerCursors[2]); break;
        case CanvasCursor::Arrow: SetCursor(*wxSTANDARD_CURSOR); break;
        case CanvasCursor::Hand: SetCursor(wxCursor(wxCURSOR_HAND)); break;
        case CanvasCursor::Wand: SetCursor(wxCursor(wxCURSOR_MAGNIFIER)); break;
        case CanvasCursor::Makeup: SetCursor(wxCursor(wxCURSOR_PAINT_BRUSH)); break;
        case CanvasCursor::MakeupNoSample: SetCursor(wxCursor(wxCURSOR_NO_ENTRY)); break;
        // All three brush sizes share the bullseye cursor.
        case CanvasCursor::Brush3:
        case CanvasCursor::Brush6:
        case CanvasCursor::Brush9: SetCursor(wxCursor(wxCURSOR_BULLSEYE)); break;
        // Any other cursor value shows the cross.
        default: SetCursor(wxCursor(wxCURSOR_CROSS)); break;
    }
    // Refresh(false) repaints without erasing the background.
    if (r.repaint) Refresh(false);
    // Notices are passed on in order, and only when a handler is set; otherwise they are dropped.
    for (const CanvasNotice& n : r.notices)
        if (onNotice) onNotice(n);
}

void CFittingCanvasWnd::OnMouse(wxMouseEvent& e) {
    CanvasInput in;
    in.x = e.GetX();
    in.y = e.GetY();
    // Ctrl and the dialog's toggle both count as Alt.
    in.alt = e.AltDown() || e.ControlDown() || m_reverseToggle;
    in.left = e.LeftIsDown();
    in.middle = e.MiddleIsDown();
    const wxEventType t = e.GetEventType();
    // A double click acts as a second press. Capturing on the press keeps drag events coming when
    // the pointer leaves the window; the capture is released on the left button's release.
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        SetFocus();
        if (!HasCapture()) CaptureMouse();
        Mouse(kLeftDown, in);
    } else if (t == wxEVT_LEFT_UP) {
        if (HasCapture()) ReleaseMouse();
        Mouse(kLeftUp, in);
    } else if (t == wxEVT_MOTION) {
        Mouse(kMove, in);
    } else if (t == wxEVT_MIDDLE_DOWN) {
        Mouse(kMiddleDown, in);
    } else if (t == wxEVT_MIDDLE_UP) {
        Mouse(kMiddleUp, in);
    } else if (t == wxEVT_RIGHT_DOWN) {
        Mouse(kRightDown, in);
    }
}

}  // namespace image_editor
