// The photo-edit dialog. Control places are fixed pixels on a 1040 x 680
// client area laid out after the dialog's template: the canvas at the left
// with the upper tool row above it and the drawing tools below, the material
// list or magnifier panel at the right with its combos above and its buttons
// below. All decisions live in PhotoEditController; this file only builds,
// forwards and paints.
#include "image_editor/photo_edit_dlg.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/settings.h>

#include "image_editor/camera_sys_info.h"
#include "image_editor/edit_sub_dialogs.h"
#include "image_editor/fitting_canvas_wnd.h"
#include "picture_controls/color_swatch_button.h"
#include "picture_controls/hover_button.h"
#include "picture_controls/icon_menu.h"
#include "picture_controls/icon_static.h"
#include "picture_controls/my_color_sel_dlg.h"
#include "picture_controls/surface_image.h"
#include "platform/files.h"
#include "platform/image/picture_cache.h"
#include "platform/image/picture_io.h"
#include "platform/ui/colour.h"
#include "platform/ui/dialog_end.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"

namespace image_editor {

namespace fs = std::filesystem;
using platform::ui::ToColour;

namespace {

// Besides naming the dialog at construction, this text starts the window title that SetUpControls
// extends with "< photo path >".
constexpr const char* kTitle = "图片编辑[试衣平台]";
// ChoosePicture passes this label and the patterns on the next line through
// platform::CaseBlindWildcard to build the file dialog's filter.
constexpr const char* kPictureLabel = "图形文件(*.bmp,*.jpg,*.png,*.gif)";
constexpr const char* kPicturePatterns = "*.bmp;*.jpg;*.png;*.gif";
// With the 368 x 440 panel, three 120-pixel columns take 360 pixels, leaving a 4-pixel margin each
// side, and 440 / 140 gives 3 rows, so 9 cells; kMaxMaterialCells only caps a much taller panel.
constexpr int kMaterialCellW = 120, kMaterialCellH = 140, kMaxMaterialCells = 400;
// Thickness of the magnifier's four scroll strips; DrawPanel paints them and OnPanelMouse
// hit-tests them with the same 36 and 26 pixel insets, so the two must change together.
constexpr int kStrip = 6;

// R takes edges (left, top, right, bottom); W turns them into a wxRect of position plus width and
// height.
Rect R(int l, int t, int r, int b) { return {l, t, r, b}; }
wxRect W(const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }
// Half-open test: the right and bottom edges are outside, so two touching cells never both claim a
// pixel.
bool In(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The day's date in the picture caption; wxDateTime months count from zero, hence the +1, and %2d
// pads a one-digit month or day with a space.
std::string DateCaption() {
    const wxDateTime now = wxDateTime::Now();
    char text[64];
    std::snprintf(text, sizeof text, "%4d年%2d月%2d日", now.GetYear(), static_cast<int>(now.GetMonth()) + 1,
                  static_cast<int>(now.GetDay()));
    return text;
}

}  // namespace

// A function-local static gives one hooks object for the whole process, built on first use; each
// hook that is left empty makes the dialog fall back to its real modal UI.
PhotoEditDialogHooks& PhotoEditHooks() {
    static PhotoEditDialogHooks hooks;
    return hooks;
}

// Build must run before SetUpControls, which uses the controller, canvas and combos that Build
// creates.
CPhotoEditDlg::CPhotoEditDlg(wxWindow* parent, const fs::path& base)
    : wxDialog(parent, 148, wxString::FromUTF8(kTitle), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS, kPhotoEditDlgName),
      m_base(base) {
    Build();
    SetUpControls();
}

CPhotoEditDlg::~CPhotoEditDlg() {
    m_tip.HideTip();
    // The engine outlives the dialog: its boxes must not go to a window that
    // is gone.
    Engine().SetMessageSink({});
    // Cleared so a canvas paint arriving during teardown no longer calls RedrawPanel on this
    // dialog.
    m_canvas->onPainted = nullptr;
}

void CPhotoEditDlg::Build() {
    // The fixed pixel rectangles below assume exactly this client size.
    SetClientSize(1040, 680);
    // Paint-style background is what wxAutoBufferedPaintDC in OnPaint needs; DrawFace fills the
    // whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Canvas 640 x 500, panel 368 x 440, preview 52 x 60, background check box 90 x 24.
    m_canvasRect = R(8, 72, 648, 572);
    m_panelRect = R(664, 104, 1032, 544);
    m_previewRect = R(596, 6, 648, 66);
    m_bgRect = R(70, 20, 160, 44);

    m_canvas = new CFittingCanvasWnd(this, 1054, wxPoint(m_canvasRect.left, m_canvasRect.top),
                                     wxSize(m_canvasRect.Width(), m_canvasRect.Height()));
    // The controller takes the canvas's control, so the canvas must exist first, and the callbacks
    // bound below use the controller, so it must exist before them.
    m_controller = std::make_unique<PhotoEditController>(Engine(), m_canvas->control(), EditorDrawing(), Materials(),
                                                         Reader(), *this);
    m_canvas->onNotice = [this](const CanvasNotice& n) { OnNotice(n); };
    // The magnifier shows the canvas as it is: whatever changed the canvas
    // (a wand click, a tone command, a stroke) is seen in its cells too.
    m_canvas->onPainted = [this] {
        if (!m_controller->panelShowsMaterials()) RedrawPanel();
    };
    // The engine's own boxes ("请注意,当前图片不存在") open over this dialog.
    Engine().SetMessageSink([this](const platform::MessageRequest& r) { return Message(r); });
    // Dragging every part on the canvas shifts the reader's parts by the same offset.
    m_canvas->control().onMoveAllParts = [](int dx, int dy) { Reader().MoveParts(dx, dy); };

    m_bgCheck = new wxCheckBox(this, 1065, wxString::FromUTF8("背景图片"), wxPoint(m_bgRect.left, m_bgRect.top),
                               wxSize(m_bgRect.Width(), m_bgRect.Height()));
    // An 8-pixel strip under the check box that only displays the engine's background colour; it
    // stays disabled and RedrawTools keeps its colour current.
    m_bgCheckSwatch = new CColorSwatchButton(this, wxID_ANY, wxEmptyString, wxPoint(m_bgRect.left, m_bgRect.bottom + 2),
                                             wxSize(m_bgRect.Width(), 8));
    m_bgCheckSwatch->SetColor(Engine().backgroundColour());
    m_bgCheckSwatch->Disable();
    m_makeup = new wxButton(this, 1069, wxString::FromUTF8("化装盒"), wxPoint(340, 28), wxSize(64, 28));
    // Hidden until the controller calls ShowMakeupButton.
    m_makeup->Hide();

    m_materialCheck = new wxCheckBox(this, 1068, wxString::FromUTF8("素材(服装)"), wxPoint(664, 10), wxSize(120, 24));
    m_labelMaterial = new CIconStatic(this, 1059, wxPoint(664, 40), wxSize(44, 24));
    m_labelMaterial->SetHintText("素材:");
    m_labelMaterial->SetBkColor(0xF2D3C1);
    m_labelMaterial->SetFillStyle(9);
    m_project = new wxChoice(this, 1055, wxPoint(712, 38), wxSize(200, -1));
    m_labelCategory = new CIconStatic(this, 1057, wxPoint(664, 74), wxSize(76, 24));
    m_labelCategory->SetHintText("项目分类:");
    m_category = new wxChoice(this, 1058, wxPoint(744, 72), wxSize(168, -1));

    // One child window serves two modes: the material grid or the magnifier, chosen by
    // panelShowsMaterials; its painting and mouse input go through DrawPanel and OnPanelMouse.
    m_panel = new wxWindow(this, 1056, wxPoint(m_panelRect.left, m_panelRect.top),
                           wxSize(m_panelRect.Width(), m_panelRect.Height()), wxBORDER_NONE, "material_panel");
    m_panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_panel);
        DrawPanel(dc);
    });
    for (auto t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN})
        m_panel->Bind(t, &CPhotoEditDlg::OnPanelMouse, this);

    m_preview = new wxWindow(this, 1067, wxPoint(m_previewRect.left, m_previewRect.top),
                             wxSize(m_previewRect.Width(), m_previewRect.Height()), wxBORDER_SIMPLE, "material_preview");
    m_preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_preview);
        DrawPreview(dc);
    });
    m_preview->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ClickPreview(); });

    m_hint = new CIconStatic(this, 1066, wxPoint(8, 648), wxSize(640, 24));
    m_hint->SetHintText("-----");

    m_pageBack = new wxButton(this, 1071, "Button1", wxPoint(664, 552), wxSize(80, 28));
    m_pageForward = new wxButton(this, 1072, "Button2", wxPoint(752, 552), wxSize(80, 28));
    m_pageBack->SetLabel(wxString::FromUTF8("上一页"));
    m_pageForward->SetLabel(wxString::FromUTF8("下一页"));
    // Returns the new button so the callers below can keep m_delete and m_materialMode; the others
    // are kept only by the dialog as their parent.
    auto hover = [this](int id, const char* text, int x, int y, int w) {
        return new CHoverButton(this, id, wxString::FromUTF8(text), wxPoint(x, y), wxSize(w, 28));
    };
    hover(1073, "整体移动", 840, 552, 92);
    hover(1074, "激活素材", 940, 552, 92);
    m_delete = hover(1075, "删除素材", 664, 590, 90);
    hover(1083, "全清", 762, 590, 90);
    // Carries wxID_OK, yet PressButton turns that id into cmd::kMaterialMode instead of ending the
    // dialog.
    m_materialMode = hover(wxID_OK, "移动缩放", 860, 590, 84);
    new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消"), wxPoint(952, 590), wxSize(80, 28));

    Bind(wxEVT_PAINT, &CPhotoEditDlg::OnPaint, this);
    // Only clicks and motion over the dialog's own face arrive here, which is where the tool rows
    // are drawn.
    Bind(wxEVT_LEFT_DOWN, &CPhotoEditDlg::OnMouse, this);
    Bind(wxEVT_MOTION, &CPhotoEditDlg::OnMouse, this);
    // Leaving the dialog forgets the tool under the pointer, so coming back
    // onto the same tool shows its tip again.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        m_toolUnder = -1;
        m_tip.HideTip();
    });
    // Only the direction is used: any positive rotation is one step up, any negative one step
    // down, whatever its size; the canvas's wheel events take the same path.
    auto wheel = [this](wxMouseEvent& e) {
        if (e.GetWheelRotation() != 0) Wheel(e.GetWheelRotation() > 0);
    };
    Bind(wxEVT_MOUSEWHEEL, wheel);
    m_canvas->Bind(wxEVT_MOUSEWHEEL, wheel);
    // Shift is swallowed here and refreshes the canvas cursor when the controller's ShiftKey
    // reports true; every other key is skipped on to normal handling.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_SHIFT) {
            if (m_controller->ShiftKey()) m_canvas->ShowModeCursor();
            return;
        }
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { PressButton(e.GetId()); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetCheck(e.GetId(), e.IsChecked()); });
    // The chosen text is handed over by name and SelectProject looks the index up again, so
    // programmatic calls and combo picks share one path.
    m_project->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectProject(m_project->GetStringSelection().utf8_string()); });
    m_category->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectCategory(m_category->GetStringSelection().utf8_string()); });
    // The tip window is created last, once its parent is fully built.
    m_tip.Create(this);
}

void CPhotoEditDlg::SetUpControls() {
    // Camera settings are loaded only when nothing has set their base folder yet, so a second
    // dialog reuses what the first one loaded.
    m_controller->SetBaseDir(m_base);
    CCameraSysInfo& info = CCameraSysInfo::Instance();
    if (info.BaseDir().empty()) {
        info.SetBaseDir(m_base);
        info.LoadOrCreate();
    }
    // The magnifier: a sixth of the panel, with its four scroll strips.
    Engine().SetMagnifierRect({0, 0, m_panelRect.Width(), m_panelRect.Height()});
    // A sixth of the panel each way: 368 / 6 = 61 by 440 / 6 = 73.
    Engine().SetMagnifierSize(m_panelRect.Width() / 6, m_panelRect.Height() / 6);
    m_controller->Layout({m_bgRect, m_previewRect, m_canvasRect});
    // Projects: the titles of the basic projects; the first one is read.
    const auto titles = m_controller->ProjectTitles();
    for (const std::string& t : titles) m_project->Append(wxString::FromUTF8(t));
    if (!titles.empty()) {
        m_project->SetSelection(0);
        // Only the first title is read now; later choices come through SelectProject.
        m_controller->ChooseProject(titles.front());
    }
    // Filled after ChooseProject, because Reader().Categories() reflects the project just chosen.
    FillCategories();
    // Both combos stay disabled until the material check box is ticked (SetCheck, id 1068).
    m_project->Disable();
    m_category->Disable();
    // The background picture.
    fs::path bg = m_base / fs::path(std::string("kzvEcamsys背景图片")) / fs::path(std::string("背景图001.jpg"));
    // Camera text setting 301, when not empty, overrides the default background picture path.
    if (const std::string remembered = info.GetSetText(301); !remembered.empty()) bg = remembered;
    Engine().SetBackgroundPath(bg);
    // The caption on the picture: today's date.
    m_canvas->control().textItem().caption = DateCaption();
    // The canvas is told its real client size rather than the requested rectangle, which can
    // differ.
    const wxSize c = m_canvas->GetClientSize();
    m_canvas->control().SetCanvasSize(c.x, c.y);
    std::string title(kTitle);
    title += "< ";
    title += m_controller->originalPhoto().string();
    title += " >";
    SetTitle(wxString::FromUTF8(title));
    // Runs after ChooseProject so the cells pick up the first project's listed parts.
    LayoutGrid();
    CentreOnScreen();
}

// The all-categories entry is always at index 0, so the selection of 0 is valid even when the
// reader returns no categories.
void CPhotoEditDlg::FillCategories() {
    m_category->Clear();
    m_category->Append(wxString::FromUTF8(std::string(kAllCategories)));
    for (const std::string& c : Reader().Categories()) m_category->Append(wxString::FromUTF8(c));
    m_category->SetSelection(0);
}

// Example with the 368 x 440 panel: margin 4, 3 rows, 9 cells; cell 4 is column 1, row 1 at (124,
// 140); its 102-pixel picture box spans 133..235 by 144..246, the caption 248..266 and the lower
// strip 266..280.
void CPhotoEditDlg::LayoutGrid() {
    m_cells.clear();
    const int w = m_panelRect.Width(), h = m_panelRect.Height();
    const int margin = std::max(0, (w - 3 * kMaterialCellW) / 2);
    m_rows = std::max(1, h / kMaterialCellH);
    const auto& listed = m_controller->listedParts();
    // A first index beyond a list that has shrunk returns to the first page.
    if (m_firstListed >= static_cast<int>(listed.size())) m_firstListed = 0;
    for (int i = 0; i < std::min(m_rows * 3, kMaxMaterialCells); ++i) {
        MaterialCell cell;
        const int col = i % 3, row = i / 3;
        const int x = margin + col * kMaterialCellW, y = row * kMaterialCellH;
        cell.cell = {x, y, x + kMaterialCellW, y + kMaterialCellH};
        const int side = static_cast<int>(kMaterialCellW * 0.85);
        cell.picture = {x + (kMaterialCellW - side) / 2, y + 4, x + (kMaterialCellW + side) / 2, y + 4 + side};
        cell.caption = {x + 2, cell.picture.bottom + 2, x + kMaterialCellW - 2, cell.picture.bottom + 20};
        cell.lower = {x + 2, cell.caption.bottom, x + kMaterialCellW - 2, y + kMaterialCellH};
        const int index = m_firstListed + i;
        // Cells past the end of the list get part -1, which painting and clicking both skip.
        cell.part = index < static_cast<int>(listed.size()) ? listed[static_cast<std::size_t>(index)] : -1;
        m_cells.push_back(cell);
    }
    // Back is hidden on the first page; forward is never hidden, and PressButton stops it at the
    // last page.
    m_pageBack->Show(m_firstListed > 0);
}

// --- painting ------------------------------------------------------------------------------

void CPhotoEditDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The flag is set before loading, so the icon list is loaded once, on the first paint, not in
    // the constructor.
    if (!m_firstPaint) {
        m_firstPaint = true;
        m_iconList.SetBaseDir(m_base);
        m_iconList.Load('B');
    }
    DrawFace(dc);
}

void CPhotoEditDlg::DrawFace(wxDC& dc) {
    const wxSize c = GetClientSize();
    dc.GradientFillLinear(wxRect(0, 0, c.x, c.y), wxColour(0xF4, 0xE6, 0xDC), wxColour(0xE2, 0xCF, 0xC4), wxSOUTH);
    for (const ToolButton& t : m_controller->tools()) {
        if (t.shown != 'Y') continue;
        // Each shown tool's picture is its name plus ".png" in the system picture folder, decoded
        // through the picture cache.
        const fs::path pic = m_base / fs::path(std::string(kSysPictureFolder)) / fs::path(t.picture + ".png");
        if (auto img = platform::image::CachedPicture(pic); img && img->IsOk())
            dc.DrawBitmap(wxBitmap(img->Scale(t.rect.Width(), t.rect.Height(), wxIMAGE_QUALITY_BICUBIC)), t.rect.left,
                          t.rect.top, true);
        else {
            // A missing or unreadable picture still leaves a grey outline, so the tool stays
            // visible and clickable.
            dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(W(t.rect));
        }
    }
}

void CPhotoEditDlg::DrawPanel(wxDC& dc) {
    const wxSize s = m_panel->GetClientSize();
    if (m_controller->panelShowsMaterials()) {
        dc.SetBrush(wxBrush(ToColour(0xF7F2EE)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, s.x, s.y);
        DrawMaterialGrid(dc);
        return;
    }
    // At least 1 x 1, so a panel with zero size still yields a valid surface.
    Surface surface(std::max(s.x, 1), std::max(s.y, 1), 0xDEDEDE);
    Engine().DrawMagnifier(surface, {0, 0, s.x, s.y});
    dc.DrawBitmap(wxBitmap(picture_controls::SurfaceToImage(surface)), 0, 0, false);
    // The four scroll strips.
    dc.SetBrush(wxBrush(wxColour(0xB0, 0xB8, 0xC8)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Left and right strips run from y = 36 to s.y - 36 (36..404 for a 440-pixel panel), top and
    // bottom from x = 26 to s.x - 26, leaving the corners free.
    dc.DrawRectangle(0, 36, kStrip, s.y - 72);
    dc.DrawRectangle(s.x - kStrip, 36, kStrip, s.y - 72);
    dc.DrawRectangle(26, 0, s.x - 52, kStrip);
    dc.DrawRectangle(26, s.y - kStrip, s.x - 52, kStrip);
}

void CPhotoEditDlg::DrawMaterialGrid(wxDC& dc) {
    const auto& project = Reader().project();
    dc.SetFont(GetFont());
    for (const MaterialCell& cell : m_cells) {
        if (cell.part < 0) continue;
        // cell.part indexes the current project's parts, as listed by the controller when
        // LayoutGrid ran.
        const auto& part = project.parts[static_cast<std::size_t>(cell.part)];
        const wxRect box = W(cell.picture);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(wxPen(wxColour(0x8B, 0x8B, 0x8B)));
        dc.DrawRectangle(box);
        dc.SetPen(wxPen(wxColour(0xFF, 0xFF, 0xFF)));
        dc.DrawLine(box.x, box.GetBottom(), box.GetRight(), box.GetBottom());
        dc.DrawLine(box.GetRight(), box.y, box.GetRight(), box.GetBottom());
        if (auto img = platform::image::CachedPicture(Reader().PicturePath(cell.part)); img && img->IsOk()) {
            const wxRect in = wxRect(box).Deflate(3);
            // Fit inside the deflated box: for a 96 x 96 inner box and a 200 x 300 image, sc =
            // min(0.48, 0.32) = 0.32, giving 64 x 96, centred 16 pixels in from the left.
            const double sc = std::min(static_cast<double>(in.width) / img->GetWidth(),
                                       static_cast<double>(in.height) / img->GetHeight());
            // At least 1 pixel each way, so a very thin picture never asks Scale for a zero size.
            const int w = std::max(1, static_cast<int>(img->GetWidth() * sc));
            const int h = std::max(1, static_cast<int>(img->GetHeight() * sc));
            dc.DrawBitmap(wxBitmap(img->Scale(w, h, wxIMAGE_QUALITY_BICUBIC)), in.x + (in.width - w) / 2,
                          in.y + (in.height - h) / 2, true);
        }
        const wxString name = wxString::FromUTF8(part.Name());
        const wxSize ext = dc.GetTextExtent(name);
        // The picked part's caption is drawn in red to mark it.
        dc.SetTextForeground(cell.part == m_controller->pickedPart() ? wxColour(0xC0, 0x20, 0x40) : *wxBLACK);
        // Centred in the caption box; a name wider than the box gets a negative offset and spills
        // out on both sides.
        dc.DrawText(name, cell.caption.left + (cell.caption.Width() - ext.x) / 2, cell.caption.top);
    }
}

void CPhotoEditDlg::DrawPreview(wxDC& dc) {
    const wxSize s = m_preview->GetClientSize();
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, s.x, s.y);
    // A part of -1 means no preview: the box stays plain white.
    if (m_previewPart < 0) return;
    auto img = platform::image::CachedPicture(Reader().PicturePath(m_previewPart));
    if (!img || !img->IsOk()) return;
    // The 1.0 bound means a small picture is never enlarged, only shrunk to fit the client area,
    // which the simple border makes smaller than 52 x 60.
    const double sc = std::min({static_cast<double>(s.x) / img->GetWidth(), static_cast<double>(s.y) / img->GetHeight(), 1.0});
    const int w = std::max(1, static_cast<int>(img->GetWidth() * sc)), h = std::max(1, static_cast<int>(img->GetHeight() * sc));
    dc.DrawBitmap(wxBitmap(img->Scale(w, h, wxIMAGE_QUALITY_BICUBIC)), (s.x - w) / 2, (s.y - h) / 2, true);
}

// --- input ------------------------------------------------------------------------------------

void CPhotoEditDlg::OnMouse(wxMouseEvent& e) {
    const int x = e.GetX(), y = e.GetY();
    if (e.GetEventType() == wxEVT_LEFT_DOWN) {
        m_tip.HideTip();
        // A press goes straight to the controller, which does its own hit testing of tools and
        // rectangles.
        m_controller->Click(x, y);
        return;
    }
    // HitTool returns 0 when the pointer is over no shown tool.
    const int code = HitTool(m_controller->tools(), x, y);
    if (code == 0) {
        m_toolUnder = -1;
        m_tip.HideTip();
        SetCursor(*wxSTANDARD_CURSOR);
        return;
    }
    SetCursor(wxCursor(wxCURSOR_HAND));
    // Moving within the same tool keeps the tip already shown instead of redrawing it.
    if (code == m_toolUnder) return;
    m_toolUnder = code;
    for (const ToolButton& t : m_controller->tools()) {
        // The grab corner shares the tip with the grab-to-clipboard button: whichever of the two
        // comes first in tools() gives the position, and the text is fixed.
        if (t.code != code && !(code == tool::kGrabCorner && t.code == tool::kGrabToClipboard)) continue;
        m_tip.HideTip();
        // Upper-row tips open under the tool; tips for the lower rows open near the tool's top.
        if (code == tool::kGrabCorner)
            m_tip.ShowTip(t.rect.right - 16, t.rect.bottom + 26, "选择图片抓取窗口");
        else if (t.row == 'U')
            m_tip.ShowTip(t.rect.right - 16, t.rect.bottom + 26, t.tip);
        else
            m_tip.ShowTip(t.rect.right - 16, t.rect.top + 10, t.tip);
        break;
    }
}

void CPhotoEditDlg::Wheel(bool up) { m_controller->Wheel(up); }

void CPhotoEditDlg::PressButton(int id) {
    switch (id) {
        case 1069: RunSwatchDialog(); break;
        case 1071:
            // Back paging stops at the first entry.
            m_firstListed = std::max(0, m_firstListed - pageSize());
            LayoutGrid();
            RedrawPanel();
            break;
        case 1072: {
            // Forward paging stops at the last page.
            const int n = static_cast<int>(m_controller->listedParts().size());
            // Example with 20 parts and a page of 9: 0 goes to 9, then 18; from 18, 27 is not
            // below 20, so it stays on 18.
            if (m_firstListed + pageSize() < n) m_firstListed += pageSize();
            LayoutGrid();
            RedrawPanel();
            break;
        }
        case wxID_OK: m_controller->Command(cmd::kMaterialMode); break;
        case 1073:
        case 1074:
        case 1075:
        // These button ids double as controller command codes and go through unchanged.
        case 1083: m_controller->Command(id); break;
        case wxID_CANCEL:
            platform::ui::EndDialog(*this, wxID_CANCEL);
            break;
        default: break;
    }
}

void CPhotoEditDlg::SetCheck(int id, bool on) {
    if (id == 1065) {
        // Setting the box again keeps it in step when SetCheck is called directly rather than from
        // a click.
        m_bgCheck->SetValue(on);
        Engine().SetBackgroundShown(on);
        // The background is reloaded only when it is turned on; turning it off just hides it.
        if (on) m_canvas->control().RequestBackgroundReload();
        RepaintCanvas();
        RedrawPanel();
    } else if (id == 1068) {
        m_materialCheck->SetValue(on);
        m_project->Enable(on);
        m_category->Enable(on);
        // This switches the panel between the material grid and the magnifier.
        m_controller->SetPanelShowsMaterials(on);
    }
}

void CPhotoEditDlg::SelectProject(const std::string& name) {
    const int i = m_project->FindString(wxString::FromUTF8(name));
    // The combo follows the name when it is listed; the controller is told either way.
    if (i != wxNOT_FOUND) m_project->SetSelection(i);
    m_controller->ChooseProject(name);
    // A new project refills the categories (back to the all-categories entry) and restarts the
    // grid at its first page.
    FillCategories();
    m_firstListed = 0;
    LayoutGrid();
    RedrawPanel();
}

void CPhotoEditDlg::SelectCategory(const std::string& name) {
    const int i = m_category->FindString(wxString::FromUTF8(name));
    if (i != wxNOT_FOUND) m_category->SetSelection(i);
    m_controller->ChooseCategory(name);
    m_firstListed = 0;
    LayoutGrid();
    RedrawPanel();
}

// Drives the panel by a synthesized press and release at one point, as a real left click would.
void CPhotoEditDlg::PanelClick(int x, int y) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_x = x;
    down.m_y = y;
    down.m_leftDown = true;
    OnPanelMouse(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.m_x = x;
    up.m_y = y;
    OnPanelMouse(up);
}

void CPhotoEditDlg::ClickPreview() {
    // A negative result means nothing was placed, and the canvas is left alone.
    if (m_controller->PlacePicked(m_canvas->materialPictures()) >= 0) m_canvas->Refresh(false);
}

void CPhotoEditDlg::OnPanelMouse(wxMouseEvent& e) {
    const int x = e.GetX(), y = e.GetY();
    const wxEventType t = e.GetEventType();
    const wxSize s = m_panel->GetClientSize();
    if (m_controller->panelShowsMaterials()) {
        if (t != wxEVT_LEFT_DOWN) return;
        for (const MaterialCell& cell : m_cells) {
            // Only the picture box of a cell reacts; clicks on its caption or lower strip do
            // nothing.
            if (cell.part < 0 || !In(cell.picture, x, y)) continue;
            m_controller->PickPart(cell.part);
            // With auto-add set to 'Y', picking a part also places it on the canvas at once.
            if (m_controller->autoAdd() == 'Y') ClickPreview();
            RedrawPanel();
            return;
        }
        return;
    }
    CPhotoEngine& engine = Engine();
    const int mode = m_canvas->control().toolMode();
    // A fresh scratch surface per event, handed to the engine's line calls below.
    Surface surface(std::max(s.x, 1), std::max(s.y, 1), 0xDEDEDE);
    if (t == wxEVT_RIGHT_DOWN) {
        std::vector<MenuEntry> entries = m_controller->PanelMenu();
        if (entries.empty()) return;
        int id = 0;
        // The icon menu is used only in makeup-brush mode and only without a trackPopup hook, so a
        // set hook sees every panel menu through TrackPopup.
        if (mode == mode::kMakeupBrush && !PhotoEditHooks().trackPopup) {
            CIconMenu menu;
            menu.LoadImageList(154);
            std::vector<picture_controls::MenuNode> nodes;
            for (const MenuEntry& m : entries) {
                picture_controls::MenuNode node;
                node.text = m.text;
                node.id = m.id;
                nodes.push_back(node);
            }
            menu.MakeOwnerDraw(nodes);
            CIconMenu::UpdateMenuUI(nodes, *this);
            id = menu.Track(this, nodes, m_panel->ClientToScreen(wxPoint(x, y)));
        } else {
            // A zero-size rectangle at the click, moved into dialog coordinates by the panel's
            // offset, so the menu opens just below the pointer.
            id = TrackPopup(entries, {m_panelRect.left + x, m_panelRect.top + y, m_panelRect.left + x, m_panelRect.top + y});
        }
        // An id of 0 means the menu was dismissed without a choice.
        if (id != 0) m_controller->Command(id);
        return;
    }
    if (t == wxEVT_LEFT_DOWN) {
        // The scroll strips.
        int op = 0;
        // Strip codes: 101 left, 102 right, 201 top, 202 bottom; the 36 and 26 pixel insets keep
        // the corners out of every strip.
        if (x < kStrip && y >= 36 && y < s.y - 36) op = 101;
        else if (x >= s.x - kStrip && y >= 36 && y < s.y - 36) op = 102;
        else if (y < kStrip && x >= 26 && x < s.x - 26) op = 201;
        else if (y >= s.y - kStrip && x >= 26 && x < s.x - 26) op = 202;
        if (op != 0) {
            // The panel is redrawn only when StepMagnifier reports 1.
            if (engine.StepMagnifier(op) == 1) RedrawPanel();
            return;
        }
        m_panelLeft = true;
        // View pixels become magnifier cells by integer division; the press cell is kept for
        // sampling while the last cell follows the stroke.
        m_panelLast = m_panelPress = {x / CPhotoEngine::kMagnifierCell, y / CPhotoEngine::kMagnifierCell};
        m_panelSampleRequest = false;
        if (mode == mode::kMagicWand) {
            engine.MagicWandAtView(x, y);
            RedrawPanel();
            RepaintCanvas();
        } else if (mode == mode::kMakeupBrush && (e.AltDown() || e.ControlDown() || m_canvas->reverseToggle())) {
            m_panelSampleRequest = true;
        }
        return;
    }
    // A middle click with the magic wand drops its current selection.
    if (t == wxEVT_MIDDLE_DOWN && mode == mode::kMagicWand) {
        engine.CancelWandSelection();
        RedrawPanel();
        RepaintCanvas();
        return;
    }
    const Point cell{x / CPhotoEngine::kMagnifierCell, y / CPhotoEngine::kMagnifierCell};
    const bool alt = e.AltDown() || e.ControlDown() || m_canvas->reverseToggle();
    if (t == wxEVT_MOTION && e.LeftIsDown() && m_panelLeft) {
        // Each move continues the stroke from the last cell to the current one; Alt, Ctrl or the
        // reverse toggle passes 9 instead of 0 as the last argument.
        if (mode == mode::kEraser)
            engine.EraseLineView(surface, m_panelLast.x, m_panelLast.y, cell.x, cell.y, alt ? 9 : 0);
        else if (mode == mode::kMakeupBrush && engine.HasMakeupSample() && !m_panelSampleRequest)
            engine.PaintLineView(surface, m_panelLast.x, m_panelLast.y, cell.x, cell.y);
        // Updated even when nothing was drawn, so the next segment starts from the pointer.
        m_panelLast = cell;
        RedrawPanel();
    } else if (t == wxEVT_LEFT_UP && m_panelLeft) {
        m_panelLeft = false;
        // The release finishes the eraser line up to the release cell.
        if (mode == mode::kEraser) engine.EraseLineView(surface, m_panelLast.x, m_panelLast.y, cell.x, cell.y, alt ? 9 : 0);
        if (mode == mode::kMakeupBrush) {
            // Every makeup-brush release fills the stroke mask, whether or not a sample was
            // requested.
            engine.FillStrokeMask(' ');
            if (m_panelSampleRequest) {
                // The canvas is rendered and sampled as shown, at the cell where the button went
                // down, offset by the engine's origin and the magnifier's position.
                Surface canvas = picture_controls::SurfaceFromImage(m_canvas->Render(true));
                // The sample is taken where the button went down.
                engine.SampleMakeupColor(canvas, engine.x0() + engine.magnifierCol() + m_panelPress.x,
                                         engine.y0() + engine.magnifierRow() + m_panelPress.y);
            }
        }
        RedrawPanel();
        RepaintCanvas();
    }
}

void CPhotoEditDlg::OnNotice(const CanvasNotice& n) { m_controller->Notice(n); }

// The hint text as shown, read back from the label.
const std::string& CPhotoEditDlg::hintShown() const { return m_hint->hintText(); }

// --- host -------------------------------------------------------------------------------------

wxPoint CPhotoEditDlg::ScreenOf(const Rect& r, bool bottom) const {
    // The rectangle's left edge at its bottom or top, in screen coordinates; popups and
    // sub-dialogs open there.
    return ClientToScreen(wxPoint(r.left, bottom ? r.bottom : r.top));
}

void CPhotoEditDlg::ShowHint(const std::string& text) {
    m_hint->SetHintText(text);
    m_hint->Refresh();
}

// Refresh(false) skips erasing: the buffered paint handlers cover the whole area themselves.
void CPhotoEditDlg::RepaintCanvas() { m_canvas->Refresh(false); }
void CPhotoEditDlg::RedrawPanel() { m_panel->Refresh(false); }

// The whole face is repainted to redraw the tools, and the swatch first takes the engine's current
// background colour.
void CPhotoEditDlg::RedrawTools() {
    m_bgCheckSwatch->SetColor(Engine().backgroundColour());
    Refresh(false);
}

int CPhotoEditDlg::TrackPopup(const std::vector<MenuEntry>& items, const Rect& at) {
    // A set hook replaces the menu entirely and returns the chosen id itself.
    if (auto& hook = PhotoEditHooks().trackPopup) return hook(items);
    std::vector<platform::PopupItem> popup;
    for (const MenuEntry& m : items) {
        platform::PopupItem item;
        item.id = m.id;
        item.text = m.text;
        popup.push_back(std::move(item));
    }
    platform::PopupMenuModel model(std::move(popup));
    return platform::ui::TrackPopupMenu(this, model, ScreenOf(at, true));
}

std::optional<ColorRef> CPhotoEditDlg::ChooseColour(ColorRef initial, const Rect& at) {
    if (auto& hook = PhotoEditHooks().chooseColour) return hook(initial);
    CCMyColorSelDlg dlg(initial, 0, this);
    const wxPoint p = ScreenOf(at, true);
    dlg.SetPosition(p.x, p.y, 0);
    // Cancel gives no colour rather than the initial one.
    if (dlg.DoModal() != wxID_OK) return std::nullopt;
    return dlg.GetColor();
}

std::optional<fs::path> CPhotoEditDlg::ChoosePicture(const fs::path& folder) {
    if (auto& hook = PhotoEditHooks().choosePicture) return hook(folder);
    // The folder is only the dialog's starting directory; the chosen file must exist.
    wxFileDialog dlg(this, wxString::FromUTF8("选择图片"), wxString::FromUTF8(folder.string()), wxEmptyString,
                     wxString::FromUTF8(platform::CaseBlindWildcard(kPictureLabel, kPicturePatterns)),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return std::nullopt;
    return fs::path(dlg.GetPath().utf8_string());
}

bool CPhotoEditDlg::GrabCanvas(const Rect& region, const fs::path& file, char format) {
    // The canvas's full render; the region is cut from it rather than from the screen.
    const wxImage all = m_canvas->Render(true);
    if (!all.IsOk()) return false;
    // The region itself, its width and height whole: the render is in the
    // canvas's client coordinates already, so no border is to be stepped over.
    wxRect r(region.left, region.top, region.Width(), region.Height());
    r.Intersect(wxRect(0, 0, all.GetWidth(), all.GetHeight()));
    // A region lying wholly outside the render, or empty, saves nothing and returns false.
    if (r.width <= 0 || r.height <= 0) return false;
    // 'J' saves JPEG; any other format letter saves BMP, in both cases at quality 100.
    const auto fmt = format == 'J' ? platform::image::PictureFormat::Jpeg : platform::image::PictureFormat::Bmp;
    return platform::image::SavePicture(all.GetSubImage(r), file, fmt, 100);
}

bool CPhotoEditDlg::CopyToClipboard(const fs::path& file) {
    const wxImage img = platform::image::LoadPicture(file);
    // When Open fails the function returns at once, so Close is called only after a successful
    // Open.
    if (!img.IsOk() || !wxTheClipboard->Open()) return false;
    wxTheClipboard->Clear();
    const bool ok = wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(img)));
    wxTheClipboard->Close();
    return ok;
}

void CPhotoEditDlg::RunPhotoSave(const fs::path& source, const Rect& at) {
    // The save dialog opens at the rectangle's top-left; a hook receives the built dialog instead
    // of it being shown.
    CPhotoSaveDlg dlg(this, source, ScreenOf(at, false));
    if (auto& hook = PhotoEditHooks().photoSave)
        hook(dlg);
    else
        dlg.ShowModal();
}

bool CPhotoEditDlg::RunTextDialog(TextItem& item, const Rect& at) {
    CTextItemDlg dlg(this, item, ScreenOf(at, false));
    // The item is replaced only when the dialog (or its hook) returns wxID_OK.
    const int r = PhotoEditHooks().textItem ? PhotoEditHooks().textItem(dlg) : dlg.ShowModal();
    if (r != wxID_OK) return false;
    item = dlg.result();
    return true;
}

void CPhotoEditDlg::RunSwatchDialog() {
    // Placed under the makeup button's lower-left corner; the canvas is refreshed afterwards
    // however the dialog closed.
    CMakeupSwatchDlg dlg(this, m_makeup->GetScreenRect().GetBottomLeft());
    if (auto& hook = PhotoEditHooks().swatches)
        hook(dlg);
    else
        dlg.ShowModal();
    m_canvas->Refresh(false);
}

void CPhotoEditDlg::ShowMakeupButton(bool shown) { m_makeup->Show(shown); }

void CPhotoEditDlg::ShowPreview(int part) {
    // A part of -1 clears the preview box.
    m_previewPart = part;
    m_preview->Refresh(false);
}

// Delete and the material-mode button are enabled or disabled together.
void CPhotoEditDlg::EnableMaterialButtons(bool enable) {
    m_delete->Enable(enable);
    m_materialMode->Enable(enable);
}

platform::MbResult CPhotoEditDlg::Message(const platform::MessageRequest& request) {
    // The result goes back to the engine through the message sink set in Build.
    return platform::ui::ShowMessage(request, this);
}

void RunPhotoEditDialog(const fs::path& base) {
    // The colour chooser's custom colours start afresh with the editor's
    // other objects (ResetEditorState).
    CCMyColorSelDlg::ResetCustomColours();
    {
        // The inner scope destroys the dialog, and its destructor detaches the engine's message
        // sink, before the picture cache is cleared below.
        CPhotoEditDlg dlg(nullptr, base);
        dlg.ShowModal();
    }
    // The pictures decoded for this call go with it, as they would with the
    // module: the host keeps running without them.
    platform::image::PictureCache::Instance().Clear();
}

}  // namespace image_editor
