// The project chooser dialog: the list grid over the rectangle of 1005, the
// chosen name (1006), "打开"/"开始构建" (1007), "透明" (1008, room
// backgrounds only) and the background preview (1072).
#include "fitting_room/project_chooser.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/utils.h>
#include <wx/dcbuffer.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "controls/grid_ctrl.h"
#include "platform/image/picture_io.h"
#include "platform/ui/colour.h"
#include "platform/ui/messages.h"
#include "platform/ui/resources.h"
#include "shell/base_directory.h"
#include "shell/data_package.h"

namespace fs = std::filesystem;

namespace fitting_room {

namespace {

// Resource id of the icon strip that the list grid loads into its image list, cut into 15-pixel
// icons.
constexpr int kBitmapListIcons = 154;
// Window style bits that the grid's PreCreateWindow adjusts: the border is cleared and the client
// edge is swapped for a static edge.
constexpr long kWsBorder = 0x00800000;
constexpr long kWsExClientEdge = 0x00000200;
constexpr long kWsExStaticEdge = 0x00020000;
// Backgrounds used by GetRowColors for the current data row and for rows at or past the last name,
// and the fill behind the preview picture.
constexpr grid::ColorRef kCurrentRowColour = 0xDCDC00;
constexpr grid::ColorRef kPastEndColour = 0xBCBCBC;
constexpr grid::ColorRef kPreviewFill = 0xDEDEDE;
constexpr long kValueCellStyle = 0x40000080;

// The dialog's layout, in pixels of its client area.
constexpr int kMargin = 8;
// With these, the client area is kGridWidth + 2 * kMargin = 364 wide. Its height follows the stack
// of controls built in the DlgSelfProject constructor.
constexpr int kGridWidth = 348;
constexpr int kGridHeight = 300;
constexpr int kPreviewHeight = 180;
constexpr int kNameHeight = 22;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 28;
constexpr int kGaugeHeight = 8;
constexpr int kPercentWidth = 40;

}  // namespace

// The list of names: an icon column and the names.
class CProjectListGrid : public CZYKGridCtrl {
public:
    // Keeps a pointer to rows owned by the dialog. Column 0 shows each row's icon and column 1 its
    // name.
    explicit CProjectListGrid(ProjectListRows* rows) : m_rows(rows) {
        InsertColumn(22, "--", 5, 0x8025, 0, 0, 0);
        SetColumnMetrics(0, 15, 15, grid::kIconImageList);
        InsertColumn(260, "名称", 4 | grid::kDtSingleLine | grid::kDtEndEllipsis, 0x8025, 0, 0, 0);
        // The names are for choosing: no cell takes typed text.
        for (int c = 0; c < GetCoreValue(); ++c) SetColumnControl(c, grid::kEditorValue, kValueCellStyle, 0);
        SetColumnColor(1, 0xFF0000);
        for (int c : {4, 5, 6}) SetColumnColor(c, 0x808080);
        SetDefaultCellMetrics(999, 46);
        platform::ui::LoadImageListStrip(m_icons, kBitmapListIcons, 15, wxColour(0, 128, 128));
    }

    // The rows clip the names to ProjectListRows::kCapacity first. The grid's row count is
    // therefore taken from m_rows rather than from names, so it never exceeds the rows held.
    void SetRows(const std::vector<std::string>& names) {
        m_rows->SetRows(names);
        SetRowCount(m_rows->count(), 0);
        RecalcLayout();
        Refresh();
    }

    // Only column 0 draws an image. Its index comes from the row's flag, and rows outside the list
    // fall back to kIconPlain.
    void GetCellInfo(int column, int row, GridImageListDraw& info, bool) override {
        if (column != 0) return;
        info.imageList = &m_icons;
        info.index = m_rows->IconIndex(row);
    }
    // Only column 1 has text. ProjectListRows::Name returns an empty string for rows past the end,
    // so those rows draw blank.
    GridCellText GetCellText(int column, int row) const override {
        if (column == 1) return {m_rows->Name(row), -1};
        return {};
    }
    // The colours are written into the single mutable m_colours and returned by reference, so each
    // call overwrites what the previous call returned. Rows past the last name get kPastEndColour.
    // The current data row overrides that with kCurrentRowColour in every state, selected
    // included.
    const GridCellColors& GetRowColors(int column, int row) const override {
        const GridCellColors& base = CZYKGridCtrl::GetRowColors(column, row);
        GridCellColors& c = m_colours;
        c = base;
        if (row >= m_rows->count()) c.cellBackground = c.currentBackground = kPastEndColour;
        if (row == GetCurrentDataRow()) c.cellBackground = c.currentBackground = c.selectedBackground = kCurrentRowColour;
        return c;
    }
    // The base handler runs before m_lastRow is updated. Since m_lastRow starts at 0, making row 0
    // current first raises no onRowChanged, and neither does staying on the same row; only a
    // change of row repaints and notifies.
    void OnCurrentCellChanged(int column, int row) override {
        const int before = m_lastRow;
        CZYKGridCtrl::OnCurrentCellChanged(column, row);
        m_lastRow = row;
        if (before == row) return;
        Refresh(false);
        // A row made current by the keyboard is chosen as a click chooses it.
        if (onRowChanged) onRowChanged();
    }

    // Told when another row becomes current (a click or a key).
    std::function<void()> onRowChanged;
    void OnCellChangedHook(int column, int row) override { CZYKGridCtrl::OnCellChangedHook(column, row); }
    // After the base class sets its styles, this drops the plain border and replaces the client
    // edge with a static edge.
    void PreCreateWindow(long& exStyle, long& style) override {
        CZYKGridCtrl::PreCreateWindow(exStyle, style);
        style &= ~kWsBorder;
        exStyle = (exStyle & ~kWsExClientEdge) | kWsExStaticEdge;
    }

private:
    ProjectListRows* m_rows;
    wxImageList m_icons;
    // Scratch space for GetRowColors; it is mutable because that method is const.
    mutable GridCellColors m_colours;
    int m_lastRow = 0;  // the grid starts on its first row
};

namespace {

// Control 1072: the chosen background, centred on a grey field.
class BackgroundPreview : public wxPanel {
public:
    // wxBG_STYLE_PAINT together with wxAutoBufferedPaintDC leaves the whole client area to Paint,
    // which fills it before drawing.
    BackgroundPreview(wxWindow* parent, const wxRect& rect) : wxPanel(parent, 1072, rect.GetPosition(), rect.GetSize()) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            Paint(dc);
        });
    }
    // Reloads the picture and repaints at once, with Refresh then Update. If the loaded image is
    // not ok, Paint draws only the grey field.
    void Show(const fs::path& picture) {
        m_picture = platform::image::LoadPicture(picture);
        Refresh();
        Update();
    }
    // Fills the client area with kPreviewFill, then draws the picture in the rectangle given by
    // PreviewPlacement, rescaling only when that size differs from the picture's own.
    void Paint(wxDC& dc) {
        const wxSize size = GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(platform::ui::ToColour(kPreviewFill)));
        dc.DrawRectangle(0, 0, size.x, size.y);
        if (!m_picture.IsOk()) return;
        const PreviewRect r = PreviewPlacement(size.x, size.y, m_picture.GetWidth(), m_picture.GetHeight());
        // PreviewPlacement returns zero sizes when the area is 6 pixels or less across or the
        // picture has no size.
        if (r.width <= 0 || r.height <= 0) return;
        wxImage scaled = m_picture;
        if (r.width != scaled.GetWidth() || r.height != scaled.GetHeight())
            scaled = m_picture.Scale(r.width, r.height, wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(scaled), r.x, r.y, true);
    }

private:
    wxImage m_picture;
};

}  // namespace

// "自选试衣项目" (dialog 153).
class DlgSelfProject : public wxDialog, public platform::ui::MessageReceiver {
public:
    // Builds the controls top to bottom at a running top: the grid from 8 to 308, the name text,
    // the optional preview, then the row of buttons. Without a preview the buttons sit at y 340
    // and the client area is 364x376; with one they sit at 528 and it is 364x564. Place comes last
    // because it reads the window width that SetClientSize sets.
    DlgSelfProject(wxWindow* parent, ChooserMode mode, int x, int y, fs::path base, ChooserSetup setup,
                   ProjectPacker pack)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8(setup.caption), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE),
          m_mode(mode),
          m_base(std::move(base)),
          m_setup(std::move(setup)),
          m_pack(std::move(pack)) {
        SetName("DlgSelfProject");
        int top = kMargin;
        m_grid = new CProjectListGrid(&m_rows);
        m_grid->Create(0, 0x50000000 | grid::kStyleRowSelect,
                       wxRect(kMargin, top, kGridWidth, kGridHeight), this, 1005);
        top += kGridHeight + 6;
        m_nameText = new wxStaticText(this, 1006, "", wxPoint(kMargin, top + 3), wxSize(kGridWidth, kNameHeight - 3),
                                      wxST_NO_AUTORESIZE);
        top += kNameHeight + 4;
        if (m_setup.previewBackground) {
            m_preview = new BackgroundPreview(this, wxRect(kMargin, top, kGridWidth, kPreviewHeight));
            top += kPreviewHeight + 8;
        }
        const int right = kMargin + kGridWidth;
        auto* cancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消"),
                                    wxPoint(right - kButtonWidth, top), wxSize(kButtonWidth, kButtonHeight));
        // Open stays disabled until ChooseCurrentRow accepts a row, and as the default button it
        // answers Enter.
        m_open = new wxButton(this, 1007, wxString::FromUTF8(m_setup.openLabel),
                              wxPoint(right - 2 * kButtonWidth - 8, top), wxSize(kButtonWidth, kButtonHeight));
        m_open->Disable();
        m_open->SetDefault();
        if (m_setup.showTransparent)
            new wxButton(this, 1008, wxString::FromUTF8(std::string(kTransparentLabel)), wxPoint(kMargin, top),
                         wxSize(kButtonWidth, kButtonHeight));
        m_cancel = cancel;
        if (m_mode == ChooserMode::Pack) {
            // How far a pack is, left of the buttons; shown while it runs.
            const int width = m_open->GetPosition().x - 8 - kMargin;
            m_gauge = new wxGauge(this, wxID_ANY, 100, wxPoint(kMargin, top + (kButtonHeight - kGaugeHeight) / 2),
                                  wxSize(width - kPercentWidth - 4, kGaugeHeight), wxGA_HORIZONTAL | wxGA_SMOOTH);
            m_percent = new wxStaticText(this, wxID_ANY, "", wxPoint(kMargin + width - kPercentWidth, top + 5),
                                         wxSize(kPercentWidth, kButtonHeight - 10), wxST_NO_AUTORESIZE | wxALIGN_RIGHT);
            m_gauge->Hide();
            m_percent->Hide();
        }
        top += kButtonHeight + kMargin;
        SetClientSize(kGridWidth + 2 * kMargin, top);

        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); }, 1007);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTransparent(); }, 1008);
        // While a pack runs the dialog stays: it ends with the pack.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            // Only a vetoable close is refused. One that cannot be vetoed goes on, and the
            // destructor then waits for the pack thread.
            if (m_packer.joinable() && e.CanVeto()) {
                e.Veto();
                return;
            }
            e.Skip();
        });
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            // Escape is swallowed while the pack thread runs, so it cannot reach the Cancel path;
            // every other key passes on.
            if (m_packer.joinable() && e.GetKeyCode() == WXK_ESCAPE) return;
            e.Skip();
        });

        // Rows come from the setup's folder and pattern, at most kMaxChooserNames of them, and the
        // rows' capacity clips them again.
        m_grid->SetRows(ListChooserTitles(m_setup.folder, m_setup.pattern));
        m_grid->onRowChanged = [this] { ChooseCurrentRow(); };
        Place(parent, x, y);
    }

    // Joins a pack thread still running and ends a busy cursor still begun, so neither outlives
    // the dialog.
    ~DlgSelfProject() override {
        if (m_packer.joinable()) m_packer.join();
        if (m_busy) wxEndBusyCursor();
    }

    const ChooserResult& result() const { return m_result; }
    CProjectListGrid* grid() const { return m_grid; }

    // The grid's notify message is a second route to ChooseCurrentRow, beside onRowChanged. The
    // m_chosenRow check there keeps the two routes from acting twice on the same row.
    std::intptr_t OnPrivateMessage(unsigned id, std::uintptr_t wparam, std::intptr_t) override {
        if (id == grid::kMsgGridNotify && wparam == grid::kGridNotifyTag) ChooseCurrentRow();
        return 0;
    }

private:
    // The grid's current row, when it holds a name, is the chosen one.
    void ChooseCurrentRow() {
        // Rows outside the list give nullopt and change nothing, so the last choice, name text and
        // preview stay as they were.
        const auto chosen = m_rows.Chosen(m_grid->GetCurrentDataRow());
        if (!chosen) return;
        if (*chosen == m_chosenRow) return;
        m_chosenRow = *chosen;
        m_chosenName = m_rows.Name(*chosen);
        m_open->Enable();
        m_nameText->SetLabel(wxString::FromUTF8(m_chosenName));
        // The preview reads <name>.jpg in the background folder under the base directory. The
        // background modes list that folder with .jpg patterns, so the name is the stem of a
        // listed file.
        if (m_preview) m_preview->Show(BackgroundPicturePath(m_base, m_chosenName));
    }

    // Centred ignores x and y. The other placements go through ChooserTopLeft with the full window
    // width, not the client width.
    void Place(wxWindow* parent, int x, int y) {
        if (m_setup.placement == ChooserPlacement::Centred) {
            CentreOnParent();
            return;
        }
        const ChooserPoint p = ChooserTopLeft(m_setup.placement, x, y, GetSize().x);
        Move(p.x, p.y);
        (void)parent;
    }

    // Does nothing before a row is chosen or while a pack runs. Modes other than Pack decide at
    // once with ChooseName on the window thread and close with OK.
    void OnOpen() {
        if (m_chosenRow < 0 || m_packer.joinable()) return;
        if (m_mode == ChooserMode::Pack) {
            StartPack();
            return;
        }
        m_result = ChooseName(m_mode, m_base, m_chosenName, m_pack);
        EndModal(wxID_OK);
    }

    // The pack runs on a thread of its own while the dialog shows how far it
    // is and the pointer shows that the program is busy; the dialog closes
    // with OK when it has ended.
    void StartPack() {
        SetTitle(wxString::FromUTF8(std::string(kPackingCaption)));
        m_open->Disable();
        // Cancel and the grid are disabled so the choice cannot change or be dropped mid-pack.
        // With the close veto and the Escape filter, the dialog can then only end through
        // OnPacked.
        m_cancel->Disable();
        m_grid->Disable();
        m_gauge->SetValue(0);
        m_percent->SetLabel("0%");
        m_gauge->Show();
        m_percent->Show();
        wxBeginBusyCursor();
        m_busy = true;
        // The thread works on copies of the mode, base, name and packer. It touches the dialog
        // only through m_progress, m_progressPosted and CallAfter.
        m_packer = std::thread([this, mode = m_mode, base = m_base, name = m_chosenName, pack = m_pack] {
            const PackProgress progress = [this](std::uint64_t done, std::uint64_t total) {
                m_progress = PackPercent(done, total);
                // exchange(true) lets only one ShowProgress be queued at a time. Further reports
                // just overwrite m_progress until ShowProgress clears the flag and reads the
                // latest value.
                if (!m_progressPosted.exchange(true)) CallAfter([this] { ShowProgress(); });
            };
            ChooserResult result = ChooseName(mode, base, name, pack, progress);
            // Posting the result is the thread's last step, so OnPacked's join waits at most for
            // the lambda to return.
            CallAfter([this, result = std::move(result)] { OnPacked(result); });
        });
    }

    // Clears the flag before reading m_progress, so a report arriving afterwards queues a fresh
    // update. An unchanged value leaves the gauge and label untouched.
    void ShowProgress() {
        m_progressPosted = false;
        const int percent = m_progress;
        if (m_gauge->GetValue() == percent) return;
        m_gauge->SetValue(percent);
        m_percent->SetLabel(wxString::Format("%d%%", percent));
    }

    // Joins the finished thread first, so m_packer is no longer joinable when the dialog closes.
    // It then shows the final percentage, ends the busy cursor and closes with OK whether the pack
    // succeeded or failed; m_result carries the outcome.
    void OnPacked(const ChooserResult& result) {
        m_packer.join();
        ShowProgress();
        m_busy = false;
        wxEndBusyCursor();
        m_result = result;
        EndModal(wxID_OK);
    }

    // Closes with OK without needing a chosen row. The result's name is kTransparentBackground.
    void OnTransparent() {
        m_result = ChooseTransparent();
        m_chosenName = m_result.name;
        EndModal(wxID_OK);
    }

    ChooserMode m_mode;
    fs::path m_base;
    ChooserSetup m_setup;
    ProjectPacker m_pack;
    ProjectListRows m_rows;
    CProjectListGrid* m_grid = nullptr;
    wxStaticText* m_nameText = nullptr;
    wxButton* m_open = nullptr;
    wxButton* m_cancel = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_percent = nullptr;
    BackgroundPreview* m_preview = nullptr;
    std::thread m_packer;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_progressPosted{false};
    bool m_busy = false;
    // Stays -1 until a row is chosen, and OnOpen does nothing while it is -1.
    int m_chosenRow = -1;
    std::string m_chosenName;
    ChooserResult m_result;
};

// Each call of the returned packer builds its own CDataPackage under the captured base, so packs
// share no packer state. On failure it hands back the package's last error text.
ProjectPacker ClientPacker(const fs::path& base) {
    return [base](std::string_view name, const PackProgress& progress, fs::path* package, std::string* error) {
        // An object of its own: the pack runs beside the window thread.
        shell::CDataPackage packer;
        packer.SetDirectories(base);
        if (!packer.Pack(name, progress)) {
            *error = packer.GetLastErrorText();
            return false;
        }
        *package = packer.PackagePath(name);
        return true;
    };
}

ChooserResult RunProjectChooser(wxWindow* parent, const ChooserRequest& request) {
    // An empty base means the directory that shell::BaseDirectory gives. A mode that
    // ChooserSetupFor does not know returns a Cancelled result without showing any dialog.
    const fs::path base = request.base.empty() ? shell::BaseDirectory() : request.base;
    auto setup = ChooserSetupFor(static_cast<int>(request.mode), base);
    if (!setup) return {};
    ProjectPacker pack = request.packer ? request.packer : ClientPacker(base);
    DlgSelfProject dlg(parent, request.mode, request.x, request.y, base, std::move(*setup), std::move(pack));
    // Any end other than OK, such as Cancel or closing the window, gives the default Cancelled
    // result.
    if (dlg.ShowModal() != wxID_OK) return {};
    return dlg.result();
}

// x and y stay 0, which the Centred packing mode does not use. PackReport turns a cancel into
// nullopt.
std::optional<platform::MessageRequest> RunPackChooser(wxWindow* parent) {
    ChooserRequest request;
    request.mode = ChooserMode::Pack;
    return PackReport(RunProjectChooser(parent, request));
}

ChooserRunner ProjectChooserRunner(wxWindow* parent) {
    // Each run leaves the base empty, so RunProjectChooser resolves the client's base directory on
    // every call.
    return [parent](ChooserMode mode, int x, int y) {
        ChooserRequest request;
        request.mode = mode;
        request.x = x;
        request.y = y;
        return RunProjectChooser(parent, request);
    };
}

}  // namespace fitting_room
