/*
 * Shows the rows of a measure::CSizeDatabase as a grid, with text columns edited in place and icon
 * columns for a row's flags. Every per-row callback is bounded by m_shown, the database's size
 * count, which RefreshRowsAt reads again after each change. Typed text reaches the database in
 * OnCellTextChanged. Before an edit changes a kept size file, MayChangeChart asks to start a new
 * chart. A refused edit shows a message and leaves its text in m_editError. RowOperation commits a
 * pending edit before inserting, deleting or titling a row, then moves the current cell to the row
 * it acted on.
 */
#include "measure_market/size_chart_grid.h"

#include "measure_market/grid_edit_commit.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace {

// Row colours in GetRowColors, where a later rule wins: even rows, then title rows, then rows past
// the shown ones, then the current row.
constexpr grid::ColorRef kEvenRow = 0xD2FFFF;
constexpr grid::ColorRef kTitleRow = 0xC8FFC8;
constexpr grid::ColorRef kPastShown = 0xC8C8C8;
constexpr grid::ColorRef kCurrentRow = 0xDCDC00;

struct ColumnSpec {
    int width;
    const char* caption;
    // text picks a left-aligned single-line edit column. Otherwise the column draws a 15-pixel
    // icon from m_icons.
    bool text;
};
constexpr ColumnSpec kColumns[] = {
    {16, "--", false},        {100, "服饰类型", true}, {100, "国家标准", true}, {100, "S/L/M标注", true},
    {100, "欧码标注", true},  {100, "北美标注", true}, {18, "--", false},       {18, "季", false},
    {370, "服饰参数", true},  {450, "备注", true},
};

// A column is editable text only where the database has a field slot for it.
bool IsTextColumn(int column) { return measure::FieldSlotIndex(column) >= 0; }

}  // namespace

CSizeChartGrid::CSizeChartGrid(measure::CSizeDatabase& db, const std::filesystem::path& base) : m_db(db) {
    // The name, bodies and sizes are loaded before the columns are built. ParseAllSizes follows
    // once the row count is set.
    m_db.CopyTrimmedName(base);
    m_db.LoadBodies();
    m_db.LoadSizes();
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        const ColumnSpec& s = kColumns[c];
        InsertColumn(s.width, s.caption, s.text ? (grid::kDtLeft | grid::kDtSingleLine | 4) : 5, 0x8025, 0, 0, 0);
        if (s.text)
            SetColumnControl(c, grid::kEditorEdit, 0x40000080, 0);
        else
            SetColumnMetrics(c, 15, 15, grid::kIconImageList);
    }
    platform::ui::LoadImageListStrip(m_icons, kSizeChartBitmap, 15, wxColour(0, 128, 128));
    // The grid always has kSizeChartGridRows rows. Those at or past m_shown are drawn grey and
    // have no text.
    SetRowCount(kSizeChartGridRows, 0);
    m_db.ParseAllSizes();
    const grid::ColorRef colours[5] = {0xFF0000, 0x000080, 0x808000, 0x000080, 0x808000};
    // Colours go to columns 1 to 5 only: column 1 takes colours[0], column 5 takes colours[4].
    for (int c = 1; c <= 5; ++c) SetColumnColor(c, colours[c - 1]);
    SetDefaultCellMetrics(999, 36);
    m_shown = m_db.GetSizeCount();
}

void CSizeChartGrid::RefreshRows() { RefreshRowsAt(GetCurrentDataRow()); }

void CSizeChartGrid::RefreshRowsAt(int row) {
    m_shown = m_db.GetSizeCount();
    if (WindowExists()) {
        // The column is kept, and row is a data row, so the fixed rows are added to it.
        SetCurrentCell(GetCurrentColumn(), GetFixedRowCount() + row);
        RecalcLayout();
        Refresh(false);
    }
}

void CSizeChartGrid::ReloadRows() {
    // Any edit in progress is cancelled so its text is not handed in to the rows just reloaded.
    CancelEdit();
    m_db.LoadSizes();
    RefreshRows();
}

bool CSizeChartGrid::MayChangeChart() {
    // Only a kept size file needs asking. A Yes starts a new chart and shows its rows, and a No
    // refuses the change.
    if (!m_db.sizeFileKept()) return true;
    const auto answer = platform::ui::ShowMessage(measure::kAskNewChart, platform::MbButtons::YesNo,
                                                  platform::MbIcon::Question, "特别提示", this);
    if (answer != platform::MbResult::Yes) return false;
    m_db.StartNewChart();
    RefreshRows();
    return true;
}

int CSizeChartGrid::RowOperation(int op) {
    // A pending cell edit is committed first. If the commit fails, nothing is done and -1 is
    // returned.
    if (!measure::CommitGridEdit(*this)) return -1;
    // An insert into a full chart is refused unless the size file is kept.
    if (op == measure::kRowInsert && m_db.GetStoredRowCount() >= measure::kMaxSizeRows && !m_db.sizeFileKept()) {
        m_editError = kTextChartFull;
        platform::ui::ShowMessage(m_editError, platform::MbButtons::Ok, platform::MbIcon::Exclamation, "特别提示", this);
        return -1;
    }
    // The current cell follows the row acted on: after an insert the new row
    // (it takes the stored place of the row it went before), after a delete
    // the row that moved up into the deleted one's place, after a title the
    // row itself; an insert or delete shows the whole chart again.
    const int displayRow = GetCurrentDataRow();
    // The stored row is taken before the edit, because the edit changes which display row a stored
    // row has.
    const int stored = m_db.StoredRowOf(displayRow);
    const int result = m_db.EditSizeRow(op, displayRow);
    if (result != measure::kRowOpDone) return result;
    // -1 means the stored row is not shown, and then the current cell stays on displayRow.
    const int row = m_db.DisplayRowOf(stored);
    RefreshRowsAt(row >= 0 ? row : displayRow);
    return result;
}

bool CSizeChartGrid::ToggleAtCurrentCell() {
    const int column = GetCurrentDataColumn(), row = GetCurrentDataRow();
    // Only the sex and digit flag columns of a shown row can toggle.
    if ((column != measure::kCharSex && column != measure::kCharDigit) || row < 0 || row >= m_shown) return false;
    // A toggle result of ' ' means nothing changed.
    if (m_db.ToggleSizeFlag(row, column) == ' ') return false;
    GoToRow(row);
    return true;
}

GridCellText CSizeChartGrid::GetCellText(int column, int row) const {
    if (row < 0 || row >= m_shown || !IsTextColumn(column)) return {};
    return {m_db.GetSizeField(row, column), -1};
}

std::string CSizeChartGrid::RefusalText(int result, int column, const std::string& text) const {
    switch (result) {
    case measure::kFieldNoRoom: return kTextPoolFull;
    // The refusal names the column by its caption.
    case measure::kFieldUnstorable: return platform::UnstorableTextMessage(kColumns[column].caption, text);
    case measure::kFieldChartFull:
        // A full chart and a missing row give different texts for the same result.
        return m_db.GetStoredRowCount() >= measure::kMaxSizeRows ? kTextChartFull : kTextNoRowThere;
    case measure::kFieldNoNewRow: return kTextParametersFirst;
    default: return {};
    }
}

int CSizeChartGrid::OnCellTextChanged(int column, int row) {
    CGridCellControl* editor = GetColumnControl(column);
    // Columns without an editor, or without text, are left to the base grid.
    if (!editor || !IsTextColumn(column)) return CZYKGridCtrl::OnCellTextChanged(column, row);
    std::string text;
    int value = 0;
    editor->GetValue(text, value);
    // Unchanged text in an existing row is not stored again.
    if (text == m_db.GetSizeField(row, column) && row < m_shown) return CZYKGridCtrl::OnCellTextChanged(column, row);
    // Empty text typed into a kept file, or a refused new chart, throws the text away.
    if ((text.empty() && m_db.sizeFileKept()) || !MayChangeChart()) {
        // The typed text goes; the unreadable file stays as it is.
        GoToRow(row);
        return CZYKGridCtrl::OnCellTextChanged(column, row);
    }
    const int result = m_db.SetSizeField(row, column, text);
    if (result < 0) {
        // Refused: the cell keeps what it held, and the user is told why.
        m_editError = RefusalText(result, column, text);
        platform::ui::ShowMessage(m_editError, platform::MbButtons::Ok, platform::MbIcon::Exclamation, "特别提示", this);
        GoToRow(row);
        return CZYKGridCtrl::OnCellTextChanged(column, row);
    }
    m_editError.clear();
    if (result == measure::kFieldAppended) {
        // The text is stored: the editor leaves it, so that moving the current
        // cell below does not hand it in again.
        editor->SetModified(0);
        // The new row is the last stored one. Its display row is -1 when the filter hides it.
        const int added = m_db.DisplayRowOf(m_db.GetStoredRowCount() - 1);
        RefreshRowsAt(added >= 0 ? added : row);
        // Under a filter the new row is not the grey row the text was typed
        // into: once the key or click that ended the edit has moved the
        // current cell, it goes to the new row, which shows the text.
        if (added >= 0 && added != row)
            CallAfter([this, column, added] {
                // A new edit started by then is not interrupted.
                if (!IsEditing()) SetCurrentCell(GetFixedColumnCount() + column, GetFixedRowCount() + added);
            });
    }
    GoToRow(row);
    return CZYKGridCtrl::OnCellTextChanged(column, row);
}

void CSizeChartGrid::GetCellInfo(int column, int row, GridImageListDraw& info, bool) {
    if (row < 0 || row >= m_shown) return;
    info.imageList = &m_icons;
    switch (column) {
    case 0:
        // A title row shows icon 10, a marked row shows icon 11, and any other row shows none.
        if (m_db.GetSizeChar(row, measure::kCharKind) == 'T')
            info.index = 10;
        else if (m_db.GetSizeChar(row, measure::kCharMark) == 'Y')
            info.index = 11;
        break;
    // 'M' gives icon 7, and any other sex char gives icon 6.
    case 6: info.index = m_db.GetSizeChar(row, measure::kCharSex) == 'M' ? 7 : 6; break;
    case 7: {
        const char d = m_db.GetSizeChar(row, measure::kCharDigit);
        // Digits '1' to '5' show icons 1 to 5. Any other char shows no icon.
        if (d >= '1' && d <= '5') info.index = d - '0';
        break;
    }
    default: break;
    }
}

const GridCellColors& CSizeChartGrid::GetRowColors(int column, int row) const {
    m_colours = CZYKGridCtrl::GetRowColors(column, row);
    grid::ColorRef fill = m_colours.cellBackground;
    bool set = false;
    if (row % 2 == 0) fill = kEvenRow, set = true;
    if (row < m_shown && m_db.GetSizeChar(row, measure::kCharKind) == 'T') fill = kTitleRow, set = true;
    if (row >= m_shown) fill = kPastShown, set = true;
    if (row == GetCurrentDataRow()) fill = kCurrentRow, set = true;
    // Odd, shown, ordinary rows that are not current keep the base grid's colours.
    if (set) m_colours.cellBackground = m_colours.currentBackground = m_colours.selectedBackground = fill;
    return m_colours;
}

void CSizeChartGrid::OnCurrentCellChanged(int column, int row) {
    const int before = m_lastRow;
    CZYKGridCtrl::OnCurrentCellChanged(column, row);
    m_lastRow = row;
    // The current row has its own colour, so the grid is repainted only when the row changes.
    if (before != row && WindowExists()) Refresh(false);
}
