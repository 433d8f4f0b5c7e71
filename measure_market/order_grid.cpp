/*
 * Shows the process-wide order table in a grid: a check column plus nine text columns, one row per
 * line, and after the last line a total row. Display is pulled from the table on each paint
 * through GetCellText, GetCellFormat and GetRowColors, so the grid keeps no copy of the lines.
 * Edits come back through OnCellTextChanged, which validates them and stores only the check,
 * quantity, size, colour and note columns. Every public action commits any open edit first, then
 * changes the table and calls Changed, which repaints and notifies onLinesChanged.
 */
#include "measure_market/order_grid.h"

#include <wx/window.h>

#include "platform/text.h"
#include "platform/ui/message_box.h"

using namespace measure_market;

namespace {
// Grid column numbers: 0 is the check box, and 1 to 9 follow the constructor's columns list (code,
// name, price, quantity, unit, amount, size, colour, note).
constexpr int kColumnChecked = 0;
constexpr int kColumnQuantity = 4;
constexpr int kColumnSize = 7;
constexpr int kColumnColour = 8;
constexpr int kColumnNote = 9;
}  // namespace

COrderGrid::COrderGrid() {
    // The check column is inserted first, so the nine text columns that follow get the numbers
    // 1..9 that GetCellText switches on.
    InsertColumn(30, "复核", 5, 0x8025, grid::kDfcButton, grid::kDfcsFlat, 0);
    SetColumnControl(kColumnChecked, grid::kEditorCheck, 0x40008003, 0);
    const struct {
        int width;
        const char* caption;
    } columns[] = {{100, "代码"}, {160, "名称"}, {90, "单价"}, {60, "数量"}, {50, "单位"},
                   {90, "合价"},  {60, "尺码"},  {100, "颜色"}, {170, "备注"}};
    for (const auto& c : columns) {
        const int column = InsertColumn(c.width, c.caption, 0x8025, 0x8025, 0, 0, 0);
        SetColumnControl(column, grid::kEditorEdit, 0x40000080, 0);
    }
    SetColumnColor(1, 0xFF0000);
    SetColumnColor(2, 0x000080);
    SetColumnColor(3, 0x808000);
    SetDefaultCellMetrics(999, 36);
    SetRowCount(kOrderGridRows, 0);
}

bool COrderGrid::AddLine(const OrderLineInput& in, char tag, const std::string& picturePath) {
    // Commits an open edit into the row it was typed in before the table changes.
    EndEdit(true);
    // A full table returns false here, with nothing changed and no repaint.
    if (!OrderLines().AddLine(in, tag, picturePath)) return false;
    const int row = OrderLines().count() - 1;
    RecalcLayout();
    // Moves the current cell to the first data column of the new row and scrolls it into view.
    SetCurrentCell(GetFixedColumnCount() + 1, GetFixedRowCount() + row);
    EnsureVisible(1, row);
    Changed();
    return true;
}

bool COrderGrid::GetSelectedLine(SelectedLine* out) {
    const int r = GetCurrentDataRow();
    if (r < 0 || r >= OrderLines().count()) return false;
    out->line = OrderLines().line(r);
    out->picturePath = OrderLines().picturePath(r);
    return true;
}

// Gives the picture path of line index (no note text); false for the total row or any index
// outside the lines.
bool COrderGrid::GetLineNote(int index, std::string* path) const {
    if (index < 0 || index >= OrderLines().count()) return false;
    *path = OrderLines().picturePath(index);
    return true;
}

bool COrderGrid::HasSelectedLine() const {
    const int r = GetCurrentDataRow();
    return r >= 0 && r < OrderLines().count();
}

bool COrderGrid::DeleteSelectedLine() {
    // A value typed into the row is kept or dropped with it, never moved
    // onto the next line.
    EndEdit(true);
    if (!OrderLines().DeleteLine(GetCurrentDataRow())) return false;
    Changed();
    return true;
}

OrderTotal COrderGrid::UpdateTotal() {
    EndEdit(true);
    const OrderTotal t = OrderLines().UpdateTotal();
    Changed();
    return t;
}

OrderWriteResult COrderGrid::WriteOrderFile(const std::filesystem::path& base, const std::string& orderNo,
                                            const std::string& orderer, const std::string& contact,
                                            const platform::MessageSink& messages) {
    EndEdit(true);
    return measure_market::WriteOrderFile(OrderLines(), base, orderNo, orderer, contact, messages);
}

void COrderGrid::Reload() {
    CancelEdit();
    Changed();
}

void COrderGrid::Changed() {
    Refresh(false);
    if (onLinesChanged) onLinesChanged();
}

GridCellText COrderGrid::GetCellText(int column, int row) const {
    const OrderTable& t = OrderLines();
    // Rows past the total slot, or past the table's last record, show nothing.
    if (row < 0 || row > t.count() || row > kMaxOrderLines) return {};
    const OrderLine& l = t.line(row);
    // The row right after the lines shows only the total's name, quantity and amount, and only
    // when that record is a total.
    if (row == t.count()) {
        if (l.kind != kKindTotal) return {};
        if (column == 2) return {l.name, -1};
        if (column == kColumnQuantity) return {l.quantity, -1};
        if (column == 6) return {l.amount, -1};
        return {};
    }
    switch (column) {
        // Only the check column carries a state (1 checked, 0 not); -1 marks a cell with text
        // only.
        case 0: return {"", l.checked == kChecked ? 1 : 0};
        case 1: return {l.code, -1};
        case 2: return {l.name, -1};
        case 3: return {l.price, -1};
        case 4: return {l.quantity, -1};
        case 5: return {l.unit, -1};
        case 6: return {l.amount, -1};
        case 7: return {l.size, -1};
        case 8: return {l.colour, -1};
        case 9: return {l.note, -1};
        default: return {};
    }
}

GridCellFormat COrderGrid::GetCellFormat(int column, int row) const {
    GridCellFormat f = CZYKGridCtrl::GetCellFormat(column, row);
    if (column == kColumnChecked) {
        // Lines get their box ticked from the stored flag. Rows from count() on, which include the
        // total row, get no box.
        if (row < 0 || row >= OrderLines().count())
            f.glyphType = grid::kDfcNone;  // no box on the total line and the empty rows
        else if (OrderLines().line(row).checked == kChecked)
            f.glyphState |= grid::kDfcsChecked;
    }
    return f;
}

int COrderGrid::OnCellTextChanged(int column, int row) {
    CGridCellControl* editor = GetColumnControl(column);
    if (!editor) return 0;
    std::string text;
    int value = 0;
    editor->GetValue(text, value);
    OrderTable& t = OrderLines();
    // A text the line cannot take is refused with a word, and the cell keeps
    // what it held.
    const bool line = row >= 0 && row < t.count();
    std::string refused;
    if (line && column == kColumnQuantity && !QuantityText(text))
        refused = BadQuantityMessage(text);
    else if (line && (column == kColumnSize || column == kColumnColour || column == kColumnNote))
        refused = platform::UnstorableTextMessage(GetColumnHeader(column).caption, text);
    if (!refused.empty()) {
        platform::ui::ShowMessage(refused, platform::MbButtons::Ok, platform::MbIcon::Exclamation, "特别提示", this);
        // On refusal the base handler still runs, but nothing reaches the table, so the next paint
        // shows the stored text again.
        return CZYKGridCtrl::OnCellTextChanged(column, row);
    }
    bool changed = true;
    switch (column) {
        case kColumnChecked: t.SetChecked(row, value == 1); break;
        case kColumnQuantity: t.SetQuantity(row, text); break;
        case kColumnSize: t.SetSize(row, text); break;
        case kColumnColour: t.SetColour(row, text); break;
        case kColumnNote: t.SetNote(row, text); break;
        // Code, name, price, unit and amount edits are not stored; the cell reverts to the table's
        // text on the next paint.
        default: changed = false; break;  // the other columns are not stored
    }
    const int result = CZYKGridCtrl::OnCellTextChanged(column, row);
    // Only a quantity moves the total (SetQuantity recomputes it), so only then are the grid and
    // listeners told.
    if (changed && column == kColumnQuantity) Changed();
    return result;
}

const GridCellColors& COrderGrid::GetRowColors(int column, int row) const {
    // The colours are built in the member m_colours and returned by reference, so each call
    // overwrites what the previous one returned.
    GridCellColors& c = m_colours;
    c = CZYKGridCtrl::GetRowColors(column, row);
    auto set = [&c](grid::ColorRef colour) { c.cellBackground = c.currentBackground = colour; };
    // Later rules override earlier ones. With 3 lines and a total, row 2 takes the even colour,
    // row 3 the total colour and row 4 the past-end colour. The current row overrides them all.
    if (row % 2 == 0) set(kEvenRowColour);
    if (row >= OrderLines().count()) set(kPastEndColour);
    if (row == OrderLines().count() && OrderLines().HasTotalLine()) set(kTotalRowColour);
    if (row == GetCurrentDataRow()) {
        set(kCurrentRowColour);
        c.selectedBackground = kCurrentRowColour;
        c.selectedText = c.cellText;
    }
    return c;
}

void COrderGrid::OnCurrentCellChanged(int column, int row) {
    const int before = m_lastRow;
    CZYKGridCtrl::OnCurrentCellChanged(column, row);
    m_lastRow = row;
    // Repaints only when the row changes, so the current-row colour moves with the cursor.
    if (before != row) Refresh(false);
}
