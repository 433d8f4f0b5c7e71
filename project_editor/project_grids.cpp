/*
 * Implements the two project-dialog grids on a shared base that draws column 0 as an icon from an
 * image strip and paints the current row and the rows past the data in their own colours. The base
 * remembers the last current row and calls onRowChanged only when the row really changes, so an
 * owner reacts once per move. CPictureFileGrid keeps its own names and a parallel vector of 'Y' or
 * ' ' marks, capped at 299 rows, and shows each mark through its icon. CMediaListGrid keeps only a
 * face count and reads every cell's text from the process-wide store for the part in
 * CurrentPartIndex, so UpdateFaceCount must run after that index changes.
 */
#include "project_editor/project_grids.h"

#include <algorithm>

#include "controls/grid_cell_controls.h"
#include "platform/ui/resources.h"
#include "project_editor/part_params.h"
#include "project_editor/project_dialogs.h"

namespace fs = std::filesystem;

namespace project_editor {

namespace {

// The resource bitmap the constructor cuts into 15 by 15 icons; IconIndex picks 0 or 1 for the
// current row and 10 or 11 for an unmarked or marked file.
constexpr int kBitmapGridIcons = 149;
// Rows the grid has before any list arrives; SetFileList later replaces this count.
constexpr int kInitialRows = 11;
constexpr grid::ColorRef kCurrentRowColour = 0xDCDC00;
constexpr grid::ColorRef kPastEndColour = 0xBCBCBC;
constexpr unsigned kHeaderFormat = 0x8025;
constexpr long kEditorStyle = 0x40000080;

}  // namespace

CProjectDialogGrid::CProjectDialogGrid() {
    // Loaded once in the constructor, so m_icons already exists whenever GetCellInfo points a cell
    // at it.
    platform::ui::LoadImageListStrip(m_icons, kBitmapGridIcons, 15, wxColour(0, 128, 128));
}

// Loops up to GetCoreValue() as it stands, so a derived constructor calls this only after its
// InsertColumn calls.
void CProjectDialogGrid::SetUpColumns() {
    // Every column holds its cell's value without a window of its own: a
    // click tells the owner, who acts on the current cell; nothing is typed in.
    for (int c = 0; c < GetCoreValue(); ++c) SetColumnControl(c, grid::kEditorValue, kEditorStyle, 0);
    // Column 0 is sized to the 15-pixel icons and draws from the image list instead of text.
    SetColumnMetrics(0, 15, 15, grid::kIconImageList);
    SetColumnColor(1, 0xFF0000);
    // The guard skips any of these columns that a grid does not have.
    for (int c : {4, 5, 6})
        if (c < GetCoreValue()) SetColumnColor(c, 0x808080);
    SetRowCount(kInitialRows, 0);
}

bool CProjectDialogGrid::CreateOver(wxWindow* parent, const wxRect& rect, int id) {
    // No window is made and false is returned when Create fails, so the layout is never
    // recalculated for a missing window.
    if (!Create(0, kProjectGridStyle, rect, parent, id)) return false;
    RecalcLayout();
    return true;
}

void CProjectDialogGrid::GetCellInfo(int column, int row, GridImageListDraw& info, bool) {
    // Only column 0 of a real row gets an image; every other cell keeps the text it gets from
    // GetCellText.
    if (column != 0 || row < 0) return;
    info.imageList = &m_icons;
    info.index = IconIndex(row, row == GetCurrentDataRow());
}

// The base colours are copied into the mutable member on each call, so the returned reference is
// valid only until the next call.
const GridCellColors& CProjectDialogGrid::GetRowColors(int column, int row) const {
    m_colours = CZYKGridCtrl::GetRowColors(column, row);
    if (row >= DataRows()) m_colours.cellBackground = m_colours.currentBackground = kPastEndColour;
    // Checked after the grey rule, so the current row's colour wins even on a row past the data.
    if (row == GetCurrentDataRow())
        m_colours.cellBackground = m_colours.currentBackground = m_colours.selectedBackground = kCurrentRowColour;
    return m_colours;
}

void CProjectDialogGrid::OnCurrentCellChanged(int column, int row) {
    // Read before the base handler runs, so a move to another column of the same row neither
    // repaints nor notifies; since m_lastRow starts at 0, the first move onto row 0 is also
    // silent.
    const int before = m_lastRow;
    CZYKGridCtrl::OnCurrentCellChanged(column, row);
    m_lastRow = row;
    if (before == row) return;
    Refresh(false);
    if (onRowChanged) onRowChanged();
}

// ---- CPictureFileGrid ----

CPictureFileGrid::CPictureFileGrid() {
    InsertColumn(22, "--", 5, kHeaderFormat, 0, 0, 0);
    InsertColumn(260, "名称", 4 | grid::kDtSingleLine | grid::kDtEndEllipsis, kHeaderFormat, 0, 0, 0);
    SetUpColumns();
    SetDefaultCellMetrics(999, 46);
}

bool CPictureFileGrid::CreateOver(wxWindow* parent, const wxRect& rect, int id) {
    if (!CProjectDialogGrid::CreateOver(parent, rect, id)) return false;
    FitNameColumn();
    return true;
}

// With a 320-wide client, no fixed columns, column 0 at 22 and a 17-pixel bar, the name column
// gets 320 - 0 - 22 - 17 = 281; if the room falls below 60, it stays at 60.
void CPictureFileGrid::FitNameColumn() {
    if (!WindowExists()) return;
    RecalcLayout();
    const grid::Size full = FullClientSize();
    // The +1 counts content exactly as tall as the client as needing the bar.
    const bool tall = GetContentSize().height + 1 > full.height;
    const int room = full.width - GetFixedColumnCount() * GetFixedColumnWidth() - std::max(0, GetColumnValue(0)) -
                     (tall ? ScrollBarSize().width : 0);
    SetColumnValue(1, std::max(kMinNameWidth, room));
    // The second layout applies the new width that the first one measured for.
    RecalcLayout();
}

void CPictureFileGrid::SetFileList(const std::vector<std::string>& names) {
    // Names past the 299th are dropped, and each kept name starts with a blank mark.
    m_names.assign(names.begin(), names.begin() + std::min<std::ptrdiff_t>(names.size(), kMaxPictureFiles));
    m_marks.assign(m_names.size(), ' ');
    SetRowCount(count(), 1);
    CancelEdit();  // the current cell shows the new list's name
    if (WindowExists()) {
        FitNameColumn();  // a vertical bar may come or go with the rows
        Refresh();
    }
}

// False when no row is current or the current row lies past the list.
bool CPictureFileGrid::GetSelectedName(int& index, std::string& name) const {
    index = GetCurrentDataRow();
    if (index < 0 || index >= count()) return false;
    name = m_names[static_cast<std::size_t>(index)];
    return true;
}

bool CPictureFileGrid::ToggleMark() {
    const int row = GetCurrentDataRow();
    // Only a click on the icon column switches a mark; on the name column the call just reports
    // AnyMarked.
    if (GetCurrentDataColumn() == 0 && row >= 0 && row < count()) {
        char& m = m_marks[static_cast<std::size_t>(row)];
        m = m == 'Y' ? ' ' : 'Y';
        if (WindowExists()) InvalidateRowBand(row);
    }
    return AnyMarked();
}

bool CPictureFileGrid::InvertMarks(int mode) {
    // For marks Y, ' ' mode 9 gives ' ', Y; any other mode gives Y, Y.
    for (char& m : m_marks) m = mode == 9 ? (m == 'Y' ? ' ' : 'Y') : 'Y';
    if (WindowExists()) Refresh();
    return AnyMarked();
}

bool CPictureFileGrid::AnyMarked() const { return std::find(m_marks.begin(), m_marks.end(), 'Y') != m_marks.end(); }

std::vector<std::string> CPictureFileGrid::MarkedNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        if (marked(i)) out.push_back(m_names[static_cast<std::size_t>(i)]);
    return out;
}

std::vector<std::string> CPictureFileGrid::CopyMarkedFiles(const fs::path& from, const fs::path& to,
                                                           PictureFileOps& files) const {
    return CopyNamedFiles(from, to, MarkedNames(), files);
}

GridCellText CPictureFileGrid::GetCellText(int column, int row) const {
    if (column == 1 && row >= 0 && row < count()) return {m_names[static_cast<std::size_t>(row)], -1};
    return {};
}

int CPictureFileGrid::IconIndex(int row, bool) const {
    if (row < 0 || row >= count()) return -1;
    // The current flag is ignored here, so the current file row is shown only by its colour and
    // the icon always tells the mark.
    return marked(row) ? 11 : 10;
}

// ---- CMediaListGrid ----

CMediaListGrid::CMediaListGrid() {
    InsertColumn(18, "--", 5, kHeaderFormat, 0, 0, 0);
    for (const char* caption : {"图片列表", "动画列表", "多面声音", "动画声音"})
        InsertColumn(130, caption, 4 | grid::kDtSingleLine, kHeaderFormat, 0, 0, 0);
    SetUpColumns();
    SetDefaultCellMetrics(999, 32);
    // The face count is taken from whichever part is current when the grid is made.
    m_faces = MediaFaceCount(CProjectStore::Instance(), CurrentPartIndex());
}

void CMediaListGrid::UpdateFaceCount() {
    m_faces = MediaFaceCount(CProjectStore::Instance(), CurrentPartIndex());
    CancelEdit();
    if (WindowExists()) Refresh();
}

bool CMediaListGrid::GetCurrentCell(int& row, int& column) const {
    row = GetCurrentDataRow();
    column = GetCurrentDataColumn();
    // The column is written out even when false is returned for a row at or past the face count.
    return row >= 0 && row < m_faces;
}

void CMediaListGrid::RefreshRow() {
    const int row = GetCurrentDataRow();
    CancelEdit();  // the current cell's holder takes the changed text
    if (row >= 0 && WindowExists()) InvalidateRowBand(row);
}

GridCellText CMediaListGrid::GetCellText(int column, int row) const {
    // Only the four media columns have text; column 0 is the icon column.
    if (column < 1 || column > 4) return {};
    return {MediaCellText(CProjectStore::Instance(), CurrentPartIndex(), column, row), -1};
}

CGridCellControl* CMediaListGrid::CreateCellControl(int column, int row, long style, int id) {
    CGridCellControl* editor = CZYKGridCtrl::CreateCellControl(column, row, style, id);
    // Any combo editor the base makes has ClearList called on it before the grid hands it out.
    if (auto* combo = dynamic_cast<CGridComboCell*>(editor)) combo->ClearList();
    return editor;
}

}  // namespace project_editor
