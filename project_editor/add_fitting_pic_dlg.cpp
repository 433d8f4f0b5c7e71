/*
 * A modal dialog that shows the PNG pictures of a source folder as a paged grid of tickable cells
 * and passes the ticks to an AddFittingPics core, which does the listing, paging and adding. The
 * constructor builds the widgets, starts the core with the mode and part, then sizes the grid from
 * the picture panel's client area. Painting, clicks and mouse motion on that panel map pixels to
 * entry indices through the same margins and the core's first visible entry. Buttons go through
 * RunCommand, and Confirm runs the add, shows any problems and ends the dialog only when something
 * changed.
 */
#include "project_editor/add_fitting_pic_dlg.h"

#include <algorithm>
#include <cstdio>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/renderer.h>
#include <wx/stattext.h>

#include "platform/text.h"
#include "platform/ui/dialog_end.h"
#include "platform/ui/message_box.h"
#include "project_editor/shell_tree_ctrl.h"

namespace fs = std::filesystem;

namespace project_editor {

namespace {

// Room for five columns and four rows of cells plus 10 pixels, so LayoutGrid finds a 5 by 4 grid
// with a 5-pixel margin on each side when the panel's client size is the size asked for.
constexpr int kAreaWidth = 5 * kPictureCellWidth + 10;
constexpr int kAreaHeight = 4 * kPictureCellHeight + 10;

}  // namespace

// A process-wide function, empty unless set, that ChooseFolder runs on the folder dialog once that
// dialog's modal loop has started; returning a reference lets callers set or clear it.
std::function<void(CFolderTreeDlg&)>& CAddFittingPicDlg::FolderDialogHook() {
    static std::function<void(CFolderTreeDlg&)> hook;
    return hook;
}

CAddFittingPicDlg::CAddFittingPicDlg(wxWindow* parent, AddPicturesMode mode, int part)
    : wxDialog(parent, kIdAddPicturesDialog,
               wxString::FromUTF8(mode == AddPicturesMode::AddToCategory ? "添加试衣图片" : "批量添加替换试衣图片")),
      m_files(std::make_unique<PictureFileOps>()) {
    CProjectStore& store = CProjectStore::Instance();
    // m_files is already built in the initializer list, and the core keeps references to *m_files,
    // m_sizes and the store, so all three must outlive it.
    m_core = std::make_unique<AddFittingPics>(store, m_sizes, *m_files);
    const bool add = mode == AddPicturesMode::AddToCategory;

    m_area = new wxPanel(this, kIdPictureArea, wxPoint(10, 10), wxSize(kAreaWidth, kAreaHeight));
    m_area->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_area->SetCursor(wxCursor(wxCURSOR_HAND));
    // The buffered DC needs the wxBG_STYLE_PAINT set above; DrawPictures fills the whole client
    // area itself, so no background erase is needed.
    m_area->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_area);
        DrawPictures(dc);
    });
    m_area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { ClickPictures(e.GetPosition()); });
    // The hand cursor shows only over a cell that holds an entry; elsewhere the panel falls back
    // to the default cursor.
    m_area->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        m_area->SetCursor(EntryAt(e.GetPosition()) >= 0 ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    });

    const int cx = 20 + kAreaWidth;
    int y = 10;
    // Places a 160-pixel-wide button at the current y in the right-hand column and moves y down by
    // its height plus an 8-pixel gap.
    auto button = [&](int id, const char* text, int h = 28) {
        auto* b = new wxButton(this, id, wxString::FromUTF8(text), wxPoint(cx, y), wxSize(160, h));
        y += h + 8;
        return b;
    };
    button(kIdConfirmAdd, add ? "确认添加" : "添加替换", 34);
    new wxButton(this, kIdPreviousPictures, "<<", wxPoint(cx, y), wxSize(50, 28));
    m_page = new wxStaticText(this, kIdPicturePage, "1", wxPoint(cx + 60, y + 6), wxSize(40, 20), wxALIGN_CENTRE_HORIZONTAL);
    new wxButton(this, kIdNextPictures, ">>", wxPoint(cx + 110, y), wxSize(50, 28));
    y += 40;
    // In the add mode this button renames the category chosen in the combo box to the text typed
    // there; in the other mode it only labels the box and is disabled below.
    button(kIdCategoryName, add ? "分类名:" : "操作控制");
    // Editable when adding, so a category name can be typed; read-only in the other mode, where it
    // holds the two replace choices filled in below.
    m_combo = new wxComboBox(this, kIdCategoryCombo, "", wxPoint(cx, y), wxSize(160, -1), 0, nullptr,
                             add ? wxCB_DROPDOWN : wxCB_READONLY);
    y += 40;
    m_hide = new wxCheckBox(this, kIdHideAdded, wxString::FromUTF8("隐藏已加"), wxPoint(cx, y));
    m_hide->SetValue(true);
    y += 32;
    m_reference = new wxStaticText(this, kIdReplaceReference, "", wxPoint(cx, y), wxSize(160, 40), wxST_ELLIPSIZE_END);
    m_reference->Show(!add);
    // Spans the bottom of the dialog and shows the source folder's path; clicking it picks a new
    // folder only in the add-or-replace mode.
    m_source = new wxButton(this, kIdSourceFolder, "", wxPoint(10, 20 + kAreaHeight), wxSize(kAreaWidth + 170, 28),
                            wxBU_LEFT);
    SetClientSize(cx + 170, 60 + kAreaHeight);
    if (wxWindow* w = FindWindow(kIdCategoryName); w && !add) w->Disable();

    // Start must run before LayoutGrid and UpdateControls: it fixes the mode, part and source
    // folder and lists the entries, and the grid set by LayoutGrid is what PageNumber divides by.
    m_core->Start(mode, part);
    LayoutGrid();
    if (add) {
        for (const auto& [row, name] : m_core->Categories()) m_combo->Append(wxString::FromUTF8(name));
        if (!m_combo->IsListEmpty()) m_combo->SetSelection(0);
    } else {
        // Choice index 0 makes Confirm replace the category's items; index 1, selected at start,
        // only adds.
        m_combo->Append(wxString::FromUTF8("替换全部"));
        m_combo->Append(wxString::FromUTF8("只添加"));
        m_combo->SetSelection(1);
        m_reference->SetLabel(wxString::FromUTF8(m_core->ReferenceText()));
    }
    // wxID_CANCEL is passed on with Skip so cancel handling elsewhere can end the dialog; every
    // other button id goes to RunCommand, which ignores ids it does not know.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == wxID_CANCEL) e.Skip();
        else RunCommand(e.GetId());
    });
    // The dialog has no cancel button: Escape and the close box leave it
    // without adding anything.
    platform::ui::CancelOnEscapeAndClose(*this);
    // Changing the hide box relists the folder and returns to page 1; List rebuilds the entries,
    // so all current ticks are lost.
    m_hide->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        m_core->SetHideAdded(e.IsChecked());
        UpdateControls();
    });
    UpdateControls();
    CentreOnParent();
}

CAddFittingPicDlg::~CAddFittingPicDlg() = default;

// Whole cells only: columns and rows come from integer division of the client size (the core
// clamps each to at least 1), and the leftover pixels are split evenly to centre the grid.
// Example: a width of 5 cells plus 10 pixels gives 5 columns and m_marginX = 5.
void CAddFittingPicDlg::LayoutGrid() {
    const wxSize s = m_area->GetClientSize();
    m_core->SetGrid(s.x / kPictureCellWidth, s.y / kPictureCellHeight);
    m_marginX = (s.x - m_core->columns() * kPictureCellWidth) / 2;
    m_marginY = (s.y - m_core->rows() * kPictureCellHeight) / 2;
}

// Refreshes everything that depends on the core's paging and source folder; call it after any
// change to them.
void CAddFittingPicDlg::UpdateControls() {
    m_page->SetLabel(wxString::Format("%d", m_core->PageNumber()));
    m_source->SetLabel(wxString::FromUTF8(m_core->sourceFolder().string()));
    m_area->Refresh();
}

// The entry's offset k from the first visible entry gives column k % columns and row k / columns.
// Example: 5 columns, first 20, entry 27 gives k = 7, column 2, row 1.
wxPoint CAddFittingPicDlg::CellOrigin(int entry) const {
    const int k = entry - m_core->first();
    return {m_marginX + k % m_core->columns() * kPictureCellWidth, m_marginY + k / m_core->columns() * kPictureCellHeight};
}

// Inverse of CellOrigin: returns -1 above or left of the margins, past the grid's last column or
// row, or past the last entry, so a partly filled last page has dead cells. Example: 5 columns,
// first 20, a point in column 2 of row 1 gives entry 27 if at least 28 entries exist.
int CAddFittingPicDlg::EntryAt(wxPoint p) const {
    if (p.x < m_marginX || p.y < m_marginY) return -1;
    const int col = (p.x - m_marginX) / kPictureCellWidth, row = (p.y - m_marginY) / kPictureCellHeight;
    if (col >= m_core->columns() || row >= m_core->rows()) return -1;
    const int entry = m_core->first() + row * m_core->columns() + col;
    return entry < static_cast<int>(m_core->entries().size()) ? entry : -1;
}

void CAddFittingPicDlg::DrawPictures(wxDC& dc) {
    const wxSize s = m_area->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
    dc.DrawRectangle(0, 0, s.x, s.y);
    const int count = static_cast<int>(m_core->entries().size());
    // Only the current page is drawn: entries from first up to first + columns * rows, cut at the
    // entry count.
    const int last = std::min(count, m_core->first() + m_core->columns() * m_core->rows());
    for (int e = m_core->first(); e < last; ++e) {
        const wxPoint o = CellOrigin(e);
        const PictureEntry& entry = m_core->entries()[static_cast<std::size_t>(e)];
        // 3-D frame from (x + 5, y + 5) to (x + 85, y + 101).
        const wxRect frame(o.x + 5, o.y + 5, 81, 97);
        dc.SetBrush(wxBrush(wxColour(236, 236, 236)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(frame);
        dc.SetPen(wxPen(*wxWHITE));
        dc.DrawLine(frame.GetLeft(), frame.GetBottom(), frame.GetLeft(), frame.GetTop());
        dc.DrawLine(frame.GetLeft(), frame.GetTop(), frame.GetRight(), frame.GetTop());
        dc.SetPen(wxPen(wxColour(64, 64, 64)));
        dc.DrawLine(frame.GetRight(), frame.GetTop(), frame.GetRight(), frame.GetBottom());
        dc.DrawLine(frame.GetLeft(), frame.GetBottom(), frame.GetRight() + 1, frame.GetBottom());
        // Pictures are read from the source folder by title; a missing, unreadable or empty image
        // leaves the cell with its frame, title and tick box only.
        const fs::path file = m_core->sourceFolder() / fs::path(entry.title + ".png");
        if (auto image = platform::image::CachedPicture(file); image && image->IsOk() && image->GetWidth() > 0 &&
                                                               image->GetHeight() > 0) {
            // Fits the picture into an 80 by 80 box keeping its aspect ratio, each side at least 1
            // pixel, centred on (x + 45, y + 45). Example: 160 by 120 gives f = 0.5 and an 80 by
            // 60 bitmap drawn at (x + 5, y + 15).
            const double f = std::min(80.0 / image->GetWidth(), 80.0 / image->GetHeight());
            const int w = std::max(1, static_cast<int>(image->GetWidth() * f));
            const int h = std::max(1, static_cast<int>(image->GetHeight() * f));
            dc.DrawBitmap(wxBitmap(image->Scale(w, h, wxIMAGE_QUALITY_HIGH)), o.x + 45 - w / 2, o.y + 45 - h / 2, true);
        }
        dc.SetTextForeground(wxColour(20, 20, 20));
        dc.SetFont(wxFont(wxFontInfo(8)));
        // The title is shortened one character at a time from the end until it fits in 60 pixels,
        // keeping at least one character.
        wxString title = wxString::FromUTF8(entry.title);
        while (title.size() > 1 && dc.GetTextExtent(title).x > 60) title.RemoveLast();
        dc.DrawText(title, o.x + 8, o.y + 86);
        // The tick box at the frame's bottom-right.
        const wxRect box(frame.GetRight() - 16, frame.GetBottom() - 16, 16, 16);
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        dc.SetBrush(wxBrush(wxColour(190, 190, 190)));
        dc.DrawRectangle(box);
        // ' ' draws an empty box; 'Y' (ticked) draws a bright green mark and any other value, such
        // as 'y' for an entry already added, a dark green one.
        if (entry.tick != ' ') {
            dc.SetPen(wxPen(entry.tick == 'Y' ? wxColour(0, 255, 0) : wxColour(0, 120, 0), 2));
            const wxPoint pts[] = {{box.x + 2, box.y + 4}, {box.x + 6, box.y + 12}, {box.x + 12, box.y + 2}};
            dc.DrawLines(3, pts);
        }
    }
}

// Only the picture area is repainted, since a tick changes neither the page nor the folder.
void CAddFittingPicDlg::ClickPictures(wxPoint p) {
    const int e = EntryAt(p);
    if (e < 0) return;
    m_core->Toggle(e);
    m_area->Refresh();
}

void CAddFittingPicDlg::SetSourceFolder(const fs::path& folder) {
    m_core->SetSourceFolder(folder);
    UpdateControls();
}

// Only the add-or-replace mode lets the folder change; in the other mode the source button does
// nothing. The hook's call is queued before ShowModal, so it runs inside the folder dialog's modal
// loop, and it looks the hook up again in case it was cleared meanwhile.
void CAddFittingPicDlg::ChooseFolder() {
    if (m_core->mode() != AddPicturesMode::AddOrReplace) return;
    CFolderTreeDlg dlg(this);
    if (!m_core->sourceFolder().empty()) dlg.tree().SelectFolder(m_core->sourceFolder());
    if (FolderDialogHook()) CallAfter([&dlg] {
        if (auto& h = FolderDialogHook()) h(dlg);
    });
    // A cancelled dialog or an empty path keeps the current folder and listing.
    if (dlg.ShowModal() == wxID_OK && !dlg.path().empty()) SetSourceFolder(dlg.path());
}

void CAddFittingPicDlg::RunCommand(int id) {
    switch (id) {
        case kIdConfirmAdd: Confirm(); break;
        // Paging moves the core's first visible entry; labels and grid are redrawn only when the
        // page really changed.
        case kIdPreviousPictures:
            if (m_core->PreviousPage()) UpdateControls();
            break;
        case kIdNextPictures:
            if (m_core->NextPage()) UpdateControls();
            break;
        case kIdSourceFolder: ChooseFolder(); break;
        case kIdCategoryName: {
            const auto cats = m_core->Categories();
            const int sel = m_combo->GetSelection();
            const std::string name = m_combo->GetValue().utf8_string();
            // The chosen row is the one selected last; typing clears the
            // selection, so the row whose name was picked stays the target.
            int row = sel >= 0 && sel < static_cast<int>(cats.size()) ? cats[static_cast<std::size_t>(sel)].first : -1;
            // With nothing selected, the first category is the target; with no categories, row
            // stays -1 and RenameCategory refuses it.
            if (row < 0 && !cats.empty()) row = cats.front().first;
            // A name the project file cannot hold: the category keeps its
            // name, and the box shows it again.
            if (const std::string refusal = platform::UnstorableTextMessage("分类名", name); !refusal.empty()) {
                for (const auto& [r, n] : cats)
                    if (r == row) m_combo->ChangeValue(wxString::FromUTF8(n));
                platform::ui::ShowMessage(refusal, platform::MbButtons::Ok, platform::MbIcon::Exclamation, {}, this);
                break;
            }
            // On success the list is rebuilt from the store so its order and names match the
            // caption rows, and the renamed row is selected again; a refused rename, such as an
            // unchanged or empty name, leaves the box as typed.
            if (m_core->RenameCategory(row, name)) {
                m_combo->Clear();
                int at = 0, i = 0;
                for (const auto& [r, n] : m_core->Categories()) {
                    m_combo->Append(wxString::FromUTF8(n));
                    if (r == row) at = i;
                    ++i;
                }
                m_combo->SetSelection(at);
            }
            break;
        }
        default: break;
    }
}

// In the add mode the combo's index maps to a caption row through Categories(), which lists
// captions in the order the box was filled; no selection gives -1, which the core refuses. In the
// other mode, choice index 0 means replace all.
void CAddFittingPicDlg::Confirm() {
    if (m_core->mode() == AddPicturesMode::AddToCategory) {
        const auto cats = m_core->Categories();
        const int sel = m_combo->GetSelection();
        int row = -1;
        if (sel >= 0 && sel < static_cast<int>(cats.size())) row = cats[static_cast<std::size_t>(sel)].first;
        m_report = m_core->AddToCategory(row);
    } else {
        m_report = m_core->AddOrReplace(m_combo->GetSelection() == 0);
    }
    // Problems and refusals are shown but keep the dialog open; the grid is repainted so entries
    // just added show their new tick, and the dialog closes with wxID_OK only when the report
    // records a change.
    const std::string problems = m_report.Problems();
    if (!problems.empty()) platform::ui::ShowMessage(problems);
    m_area->Refresh();
    if (m_report.Changed()) EndModal(wxID_OK);
}

}  // namespace project_editor
