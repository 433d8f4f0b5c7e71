/*
 * A dialog that keeps the FTP account and site folder, lists either the remote site folder or the
 * local upload packages, downloads a chosen remote file, uploads local ones and shows three
 * traffic graphs. Listing and downloading run one at a time on m_task. The worker's result comes
 * back through Poster onto the GUI thread, where OnListed or OnDownloaded joins the task and
 * restores the controls. Uploads run on m_job, which m_timer polls in OnTimer. m_listingMode (1
 * local, 2 remote) and m_chosenRow decide what a selection enables. Closing sets m_closing and
 * cancels both, and each completion handler then calls CloseWhenIdle.
 */
#include "transfer/tranzel_dlg.h"

#include <mutex>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/ui/colour.h"
#include "platform/ui/dialog_end.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "transfer/net_traffic_button.h"
#include "transfer/tranzel_about.h"
#include "transfer/tranzel_texts.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::ui::ColorRef kStatusColour = 0xFF0000;  // blue
// m_uploadMode holds this value while an upload runs and 0 otherwise.
constexpr int kUploadRunning = 101;
constexpr int kProgramIcon = 128;

wxString U(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

std::string Trimmed(const wxString& s) {
    wxString t = s;
    t.Trim(true).Trim(false);
    return t.utf8_string();
}

}  // namespace

// Carries worker results to the dialog while the dialog exists.
class CTranzelDlg::Poster {
public:
    explicit Poster(CTranzelDlg* dlg) : m_dlg(dlg) {}
    // The lock makes Post and Detach exclusive, so once Detach has returned no later Post queues a
    // call on the dialog. Workers hold the Poster by shared_ptr, so it outlives the dialog while
    // they run.
    void Post(std::function<void(CTranzelDlg&)> f) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_dlg) m_dlg->CallAfter([dlg = m_dlg, f = std::move(f)] { f(*dlg); });
    }
    void Detach() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_dlg = nullptr;
    }

private:
    std::mutex m_lock;
    CTranzelDlg* m_dlg;
};

CTranzelDlg::CTranzelDlg(wxWindow* parent, const fs::path& base, transfer::CNetTraffic::Source traffic,
                         transfer::CNetTraffic::FlagsSource flags)
    : m_base(base), m_settingsPath(transfer::FtpSettingsPath(base)), m_poster(std::make_shared<Poster>(this)) {
    Create(parent, 102, U(transfer::kTranzelCaption), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX, "CTranzelDlg");
    // The big and the small icon.
    const wxIcon icon = platform::ui::LoadIconResource(kProgramIcon);
    // Without the icon resource the window keeps its default icons. Otherwise the bundle holds the
    // icon and a 16x16 rescaled copy of it.
    if (icon.IsOk()) {
        wxIconBundle icons(icon);
        wxIcon small;
        small.CopyFromBitmap(wxBitmap(wxBitmap(icon).ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH)));
        icons.AddIcon(small);
        SetIcons(icons);
    }
    // The font is set before any layout, because the dialog-unit conversions below are computed
    // from the window's font.
    SetFont(wxFont(wxFontInfo(10).FaceName(platform::ui::MapFace("宋体"))));
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(407, 223));

    // The account, the site folder and the query on the left.
    m_labels[0] = new wxStaticText(this, IDC_TRANZEL_SERVER_LABEL, U("域名:"), at(7, 10), size(34, 10));
    m_server = new wxTextCtrl(this, IDC_TRANZEL_SERVER, "", at(42, 8), size(106, 13));
    m_labels[1] = new wxStaticText(this, IDC_TRANZEL_USER_LABEL, U("登录名:"), at(7, 27), size(34, 10));
    m_user = new wxTextCtrl(this, IDC_TRANZEL_USER, "", at(42, 25), size(106, 13));
    m_labels[2] = new wxStaticText(this, IDC_TRANZEL_PASSWORD_LABEL, U("口令:"), at(7, 44), size(34, 10));
    m_password = new wxTextCtrl(this, IDC_TRANZEL_PASSWORD, "", at(42, 42), size(106, 13), wxTE_PASSWORD);
    m_saveSettings = new wxButton(this, IDC_TRANZEL_SAVE_SETTINGS, U("记住设置"), at(98, 58), size(50, 14));
    new wxStaticText(this, wxID_ANY, U("网站目录:"), at(7, 79), size(34, 10));
    const wxString folders[] = {"DressDLoad2010", "DownLoad"};
    m_siteFolder = new wxComboBox(this, IDC_TRANZEL_SITE_FOLDER, transfer::kDefaultSiteFolder, at(42, 76), size(106, 14),
                                  2, folders, wxCB_DROPDOWN);
    m_query = new wxButton(this, IDC_TRANZEL_QUERY, U("网站查询"), at(7, 96), size(66, 16));
    m_exit = new wxButton(this, IDC_TRANZEL_EXIT, U("退出"), at(82, 96), size(66, 16));
    m_query->SetDefault();
    m_folderText = new wxTextCtrl(this, IDC_TRANZEL_FOLDER_TEXT, transfer::kDefaultSiteFolder, at(7, 96), size(20, 10));
    // m_folderText stays hidden, yet its edits still feed TakeControls like the account fields do.
    m_folderText->Hide();

    // The traffic graphs.
    new wxStaticBox(this, wxID_ANY, U(" 网络流量 "), at(7, 117), size(141, 100));
    m_graphs[0] = new CNetTrafficButton(this, IDC_TRANZEL_GRAPH_TOTAL, at(13, 129), size(129, 40), traffic, flags);
    m_graphs[1] = new CNetTrafficButton(this, IDC_TRANZEL_GRAPH_RECEIVED, at(13, 174), size(62, 26), traffic, flags);
    m_graphs[2] = new CNetTrafficButton(this, IDC_TRANZEL_GRAPH_SENT, at(80, 174), size(62, 26), traffic, flags);
    new wxStaticText(this, wxID_ANY, U("接收量"), at(13, 203), size(62, 10), wxALIGN_CENTRE_HORIZONTAL);
    new wxStaticText(this, wxID_ANY, U("发送量"), at(80, 203), size(62, 10), wxALIGN_CENTRE_HORIZONTAL);

    // The list and the transfers on the right.
    new wxStaticText(this, wxID_ANY, U("文件目录列表"), at(158, 8), size(100, 10));
    m_list = new wxListBox(this, IDC_TRANZEL_LIST, at(158, 20), size(242, 150), 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    m_status = new wxStaticText(this, IDC_TRANZEL_STATUS, "...", at(158, 174), size(242, 10),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    m_status->SetForegroundColour(platform::ui::ToColour(kStatusColour));
    m_listLocal = new wxButton(this, IDC_TRANZEL_LIST_LOCAL, U("显示上传文件列表"), at(158, 194), size(78, 16));
    const wxString exts[] = {"htm", "JPG", "RAR", "ZIP"};
    m_extensionBox = new wxComboBox(this, IDC_TRANZEL_EXTENSION, "*", at(240, 195), size(44, 14), 4, exts, wxCB_DROPDOWN);
    m_download = new wxButton(this, IDC_TRANZEL_DOWNLOAD, U("下载"), at(290, 194), size(52, 16));
    m_upload = new wxButton(this, IDC_TRANZEL_UPLOAD, U("上传"), at(348, 194), size(52, 16));
    // Download and upload stay disabled until a row of the matching list is chosen.
    m_download->Disable();
    m_upload->Disable();
    // Escape presses the Exit button, so it goes through RequestClose like a click. No button ends
    // the dialog as affirmative.
    SetEscapeId(IDC_TRANZEL_EXIT);
    SetAffirmativeId(wxID_NONE);

    // Graphs: total, sent, received, on the first interface that is up and
    // not a loopback (interface 0 when there is none). Each graph shows its
    // interface's name itself.
    const int types[3] = {0, 1, 2};
    const int active = m_graphs[0]->traffic().FirstActiveInterface();  // one reading for the three
    for (int i : {0, 2, 1}) {
        CNetTrafficButton* g = m_graphs[i];
        g->SetTrafficType(types[i]);
        // All three graphs report the same index, so m_interfaceText ends up as the text for
        // active.
        g->SetInterfaceNumberNotificationFunction([this](int index) { m_interfaceText = transfer::InterfaceText(index); });
        g->SelectTrafficInterface(active);
        // Type, interface and speed are only stored until Init, which then starts sampling once
        // with all three.
        g->SetUpdateSpeed(1000, 100);
        g->Init();
    }

    // Settings are read and shown before the text handlers are bound, and ChangeValue sends no
    // text event, so loading never runs TakeControls.
    ReadSettings();
    ShowMembers();

    m_timer.SetOwner(this, kUploadTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); }, kUploadTimerId);
    m_query->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnQuerySite(); });
    m_exit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestClose(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { OnSelectList(e.GetSelection()); });
    // The list tells only of a change of its selection: a click on the entry
    // that is highlighted already (after a transfer, say) chooses it again,
    // as do Space and Return on it.
    m_list->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        const int row = m_list->HitTest(e.GetPosition());
        // The row must be selected both before the click and after its handling. A click that
        // changes the selection is left to wxEVT_LISTBOX, and one that unselects the row reports
        // nothing.
        if (row != wxNOT_FOUND && m_list->IsSelected(row))
            CallAfter([this, row] {
                if (m_list->IsSelected(row)) OnSelectList(row);
            });
        e.Skip();
    });
    m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        const int row = m_list->GetSelection();
        if (e.GetModifiers() == wxMOD_NONE && row != wxNOT_FOUND && e.GetKeyCode() == WXK_SPACE) OnSelectList(row);
        e.Skip();
    });
    // Return on the list (and a double click) comes as an activation, which
    // would otherwise press the default button "网站查询" and drop the list.
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        const int row = m_list->GetSelection();
        if (row != wxNOT_FOUND) OnSelectList(row);
    });
    m_download->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDownload(); });
    m_upload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUpload(); });
    m_listLocal->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnListLocal(); });
    m_saveSettings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveSettings(); });
    // Each keystroke in any of these fields copies all three account fields into m_settings.
    for (wxTextCtrl* edit : {m_server, m_user, m_password, m_folderText})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { TakeControls(); });
    // The site folder is kept trimmed in m_settings as it is typed or picked.
    m_siteFolder->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_settings.siteFolder = Trimmed(m_siteFolder->GetValue()); });
    m_siteFolder->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        m_siteFolder->SetValue(e.GetString());
        m_settings.siteFolder = Trimmed(e.GetString());
    });
    m_extensionBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { m_extension = Trimmed(e.GetString()); });
    m_extensionBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_extension = Trimmed(m_extensionBox->GetValue()); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        OnRButtonDown();
        // The screen position is taken now; the menu is shown after this mouse event has finished.
        const wxPoint at = ClientToScreen(e.GetPosition());
        CallAfter([this, at] { ShowWindowMenu(at); });
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Alt+Space opens the same window menu at the client origin, and the key is consumed.
        if (e.GetKeyCode() == WXK_SPACE && e.GetModifiers() == wxMOD_ALT) {
            CallAfter([this] { ShowWindowMenu(ClientToScreen(wxPoint(0, 0))); });
            return;
        }
        e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            // A close that cannot wait asks nothing: what runs is cancelled,
            // and the destructor waits for it.
            m_closing = true;
            m_task.Cancel();
            m_job.Cancel();
            platform::ui::EndDialog(*this, wxID_CANCEL);
            return;
        }
        // A close that may wait is vetoed and handed to RequestClose, which may ask first and then
        // ends the dialog itself.
        e.Veto();
        RequestClose();
    });
    CentreOnScreen();
}

CTranzelDlg::~CTranzelDlg() {
    m_timer.Stop();
    // The poster is detached first, so a worker that ends now posts nothing to this dialog. Both
    // workers are then cancelled and joined before the dialog goes away.
    m_poster->Detach();
    m_task.Cancel();
    m_task.Wait();
    m_job.Cancel();
    m_job.Wait();
}

void CTranzelDlg::SetTimeouts(long connectSeconds, long lowSpeedSeconds) {
    m_connectSeconds = connectSeconds;
    m_lowSpeedSeconds = lowSpeedSeconds;
}

void CTranzelDlg::ReadSettings() { transfer::ReadFtpSettings(m_settingsPath, &m_settings); }

void CTranzelDlg::ShowMembers() {
    m_server->ChangeValue(U(m_settings.server));
    m_user->ChangeValue(U(m_settings.user));
    m_password->ChangeValue(U(m_settings.password));
    m_siteFolder->ChangeValue(U(m_settings.siteFolder));
    m_extensionBox->ChangeValue(U(m_extension));
}

void CTranzelDlg::TakeControls() {
    m_settings.server = Trimmed(m_server->GetValue());
    // Only the server is trimmed; the user name and the password keep any blanks as typed.
    m_settings.user = m_user->GetValue().utf8_string();
    m_settings.password = m_password->GetValue().utf8_string();
}

void CTranzelDlg::SetAccount(const std::string& server, const std::string& user, const std::string& password) {
    m_server->ChangeValue(U(server));
    m_user->ChangeValue(U(user));
    m_password->ChangeValue(U(password));
    // ChangeValue sends no text event, so TakeControls is called here to copy the new values into
    // m_settings.
    TakeControls();
}

void CTranzelDlg::SetSiteFolder(const std::string& folder) {
    m_siteFolder->ChangeValue(U(folder));
    // The folder is stored as given, without the trimming that typed text gets.
    m_settings.siteFolder = folder;
}

void CTranzelDlg::SetExtension(const std::string& extension) {
    m_extensionBox->ChangeValue(U(extension));
    m_extension = extension;
}

std::string CTranzelDlg::status() const { return m_status->GetLabel().utf8_string(); }

void CTranzelDlg::SetStatus(const std::string& text) { m_status->SetLabelText(U(text)); }

// busy counts any m_task work, listing included, while TransferRunning counts only downloads and
// uploads. Closing during a query therefore asks nothing but still waits for the query to end.
bool CTranzelDlg::busy() const { return m_working || m_uploadMode == kUploadRunning; }

bool CTranzelDlg::TransferRunning() const { return m_downloading || m_uploadMode == kUploadRunning; }

void CTranzelDlg::EnableServerControls(bool enable) {
    for (wxWindow* w : {static_cast<wxWindow*>(m_server), static_cast<wxWindow*>(m_user),
                        static_cast<wxWindow*>(m_password), static_cast<wxWindow*>(m_labels[0]),
                        static_cast<wxWindow*>(m_labels[1]), static_cast<wxWindow*>(m_labels[2])})
        w->Enable(enable);
}

platform::FtpSite CTranzelDlg::Site() const {
    platform::FtpSite site;
    site.server = m_settings.server;
    site.user = m_settings.user;
    site.password = m_settings.password;
    site.connectTimeoutSeconds = m_connectSeconds;
    site.lowSpeedSeconds = m_lowSpeedSeconds;
    site.session = m_ftpSession;
    return site;
}

void CTranzelDlg::FillList() {
    m_list->Clear();
    for (const auto& row : m_rows) m_list->Append(U(row.text));
    // Old row numbers no longer match the new rows, so the choice is dropped.
    m_chosenRow = -1;
}

void CTranzelDlg::OnQuerySite() {
    if (m_working || m_closing) return;
    m_rows.clear();
    FillList();
    // Mode 2: the list holds remote rows.
    m_listingMode = 2;
    m_query->Disable();
    m_download->Disable();
    SetStatus(std::string(transfer::kQueryRunning));
    auto poster = m_poster;
    platform::FtpSite site = Site();
    const std::string folder = transfer::RemoteFolder(m_settings.siteFolder);
    m_working = true;
    // The worker gets its own copies of the site and the folder and never touches the dialog. Its
    // cancel flag is put into the site, so Cancel on the task reaches the FTP call.
    const bool started = m_task.Start([poster, site, folder](const std::atomic<bool>& cancel) mutable {
        site.cancel = &cancel;
        std::vector<platform::FtpEntry> entries;
        const platform::FtpResult r = platform::FtpList(site, folder, &entries);
        poster->Post([r, entries = std::move(entries)](CTranzelDlg& d) { d.OnListed(r, entries); });
    });
    // A task that could not start is handled as a finished one with a default result.
    if (!started) OnListed({}, {});
}

void CTranzelDlg::OnListed(const platform::FtpResult& r, const std::vector<platform::FtpEntry>& entries) {
    // The task is joined before m_working is cleared, so a new task never starts while the old
    // thread is still ending.
    m_task.Wait();
    m_working = false;
    if (m_closing) {
        CloseWhenIdle();
        return;
    }
    // While an upload runs the query stays disabled; OnTimer enables it again.
    if (m_uploadMode != kUploadRunning) m_query->Enable();
    if (!r.ok()) {
        SetStatus(std::string(transfer::kQueryFailed));
        return;
    }
    m_rows = transfer::RemoteRows(entries);
    FillList();
    // An empty folder leaves no old status standing.
    SetStatus(m_rows.empty() ? std::string() : std::string(transfer::kQueryDone));
}

void CTranzelDlg::OnListLocal() {
    m_rows = transfer::LocalPackages(m_base, m_extension);
    FillList();
    // Mode 1: the list holds local packages filtered by m_extension, and the remote rows and their
    // chosen row are gone.
    m_listingMode = 1;
}

void CTranzelDlg::OnSelectList(int row) {
    m_chosenRow = row;
    const bool uploading = m_uploadMode == kUploadRunning;
    // A remote row allows only download, and only while no task runs. A local row allows upload
    // and query unless an upload runs. The server fields are locked either way. With nothing
    // listed yet (mode 0), nothing changes.
    if (m_listingMode == 2) {
        EnableServerControls(false);
        m_upload->Disable();
        m_query->Disable();
        m_download->Enable(!m_working);
    } else if (m_listingMode == 1) {
        EnableServerControls(false);
        m_upload->Enable(!uploading);
        m_query->Enable(!uploading && !m_working);
        m_download->Disable();
    }
}

void CTranzelDlg::OnDownload() {
    if (m_working || m_closing) return;
    SetStatus("");  // the last transfer's result is not this one's
    // finish restores the controls after a download that ends before it starts, as OnDownloaded
    // does after one that ran.
    auto finish = [this] {
        m_download->Disable();
        if (m_uploadMode != kUploadRunning) {
            m_upload->Enable();
            m_query->Enable();
            EnableServerControls(true);
        }
    };
    const bool chosen = m_listingMode == 2 && m_chosenRow >= 0 && m_chosenRow < static_cast<int>(m_rows.size());
    if (!chosen) {
        platform::ui::ShowMessage(std::string(transfer::kDownloadFailed), platform::MbButtons::Ok,
                                  platform::MbIcon::Stop, {}, this);
        finish();
        return;
    }
    const transfer::ListEntry entry = m_rows[static_cast<std::size_t>(m_chosenRow)];
    // A folder row returns without finish and leaves the controls as the selection set them.
    if (entry.folder) {
        platform::ui::ShowMessage(std::string(transfer::kFolderNotDownloadable), platform::MbButtons::Ok,
                                  platform::MbIcon::Stop, {}, this);
        return;
    }
    std::optional<fs::path> target;
    // When set, m_saveAsk replaces the save dialog and may return no path.
    if (m_saveAsk) {
        target = m_saveAsk(entry.text);
    } else {
        wxFileDialog dlg(this, U(transfer::kSaveDialogTitle), "", U(entry.text), wxFileSelectorDefaultWildcardStr,
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        platform::ui::AnswerAtOnce(dlg);  // the download starts as the name is confirmed
        if (dlg.ShowModal() == wxID_OK) target = fs::path(dlg.GetPath().utf8_string());
    }
    // A cancelled dialog and an empty path both end here.
    if (!target || target->empty()) {
        platform::ui::ShowMessage(std::string(transfer::kNoFileName), platform::MbButtons::Ok, platform::MbIcon::Stop,
                                  {}, this);
        finish();
        return;
    }
    // The server is asked for the entry's name, while the status shows its display text.
    const std::string remote = transfer::RemotePath(m_settings.siteFolder, entry.name);
    SetStatus(transfer::DownloadingText(transfer::RemotePath(m_settings.siteFolder, entry.text)));
    m_download->Disable();
    m_query->Disable();
    auto poster = m_poster;
    platform::FtpSite site = Site();
    m_working = true;
    // m_downloading marks this task as a transfer, so a close request now asks first.
    m_downloading = true;
    const bool started = m_task.Start([poster, site, remote, path = *target](const std::atomic<bool>& cancel) mutable {
        site.cancel = &cancel;
        const platform::FtpResult r = platform::FtpDownload(site, remote, path);
        poster->Post([r](CTranzelDlg& d) { d.OnDownloaded(r); });
    });
    if (!started) OnDownloaded({});
}

void CTranzelDlg::OnDownloaded(const platform::FtpResult& r) {
    m_task.Wait();
    m_working = false;
    m_downloading = false;
    if (m_closing) {
        CloseWhenIdle();
        return;
    }
    SetStatus(std::string(r.ok() ? transfer::kDownloadDone : transfer::kDownloadFailed));
    platform::ui::ShowMessage(std::string(r.ok() ? transfer::kDownloadDone : transfer::kDownloadFailed),
                              platform::MbButtons::Ok, r.ok() ? platform::MbIcon::Information : platform::MbIcon::Stop,
                              {}, this);
    // Download is disabled again, so another download needs a row to be chosen anew.
    m_download->Disable();
    if (m_uploadMode != kUploadRunning) {
        m_upload->Enable();
        m_query->Enable();
        EnableServerControls(true);
    }
}

void CTranzelDlg::OnUpload() {
    // A list or download task may run beside an upload; only a second upload is refused.
    if (m_uploadMode == kUploadRunning || m_closing) return;
    EnableServerControls(false);
    m_query->Disable();
    m_upload->Disable();
    fs::path local;
    std::string remote;
    // A chosen local row uploads that file to the site folder. Otherwise the job gets the upload
    // folder's path and an empty remote path.
    if (m_listingMode == 1 && m_chosenRow >= 0 && m_chosenRow < static_cast<int>(m_rows.size())) {
        const auto& entry = m_rows[static_cast<std::size_t>(m_chosenRow)];
        local = transfer::UploadFolder(m_base) / entry.name;
        remote = transfer::RemotePath(m_settings.siteFolder, entry.name);
    } else {
        local = transfer::UploadFolder(m_base) / "";
    }
    SetStatus(transfer::UploadingText(local.string()));
    m_uploadMode = kUploadRunning;
    // A job that does not start restores the controls at once. Otherwise OnTimer polls for its
    // result every m_timerMs.
    if (!m_job.Start(Site(), local, remote)) {
        m_uploadMode = 0;
        SetStatus(transfer::UploadFailedText(local.string()));
        m_query->Enable();
        m_upload->Enable();
        EnableServerControls(true);
        return;
    }
    m_timer.Start(m_timerMs);
}

void CTranzelDlg::OnTimer() {
    std::string message;
    // Each tick returns until the job has a result. The job is then joined before its mode is
    // cleared.
    if (m_uploadMode != kUploadRunning || !m_job.TakeResult(&message)) return;
    m_job.Wait();
    m_timer.Stop();
    m_uploadMode = 0;
    if (m_closing) {
        CloseWhenIdle();
        return;
    }
    SetStatus(message);
    // The query stays off while a list or download task still runs.
    m_query->Enable(!m_working);
    m_upload->Enable();
    EnableServerControls(true);
}

int CTranzelDlg::OnSaveSettings() {
    TakeControls();
    // The combo's current text is taken as well, trimmed, together with the account fields.
    m_settings.siteFolder = Trimmed(m_siteFolder->GetValue());
    std::string why;
    const int written = transfer::WriteFtpSettings(m_settingsPath, m_settings, &why);
    if (!written) {
        SetStatus(why);
        // The refusal is remembered, so a later success clears the status only while it still
        // shows that refusal and leaves any newer message standing.
        m_settingsRefusal = why;
    } else if (!m_settingsRefusal.empty() && status() == m_settingsRefusal) {
        SetStatus("");  // the refusal no longer holds
    }
    return written;
}

// A right click resets the buttons: download goes off, and upload and query come on unless an
// upload runs. The server fields come back on in every case.
void CTranzelDlg::OnRButtonDown() {
    m_download->Disable();
    if (m_uploadMode != kUploadRunning) {
        m_upload->Enable();
        m_query->Enable(!m_working);
    }
    EnableServerControls(true);
}

void CTranzelDlg::ShowWindowMenu(const wxPoint& screen) {
    // The check is made again because the call was deferred, and by now the dialog may be closing
    // or hidden.
    if (m_closing || !IsShown()) return;
    // 0 means no command was chosen.
    const int command = transfer::TrackWindowMenu(this, screen);
    if (command != 0) OnSysCommand(command);
}

void CTranzelDlg::OnSysCommand(int command) {
    if (command != transfer::kAboutCommand || m_closing) return;
    transfer::CAboutDlg about(this);
    about.ShowModal();
}

void CTranzelDlg::RequestClose() {
    // m_asking keeps a second request during the modal question, such as another click or a close
    // event, from asking again.
    if (m_closing || m_asking) return;
    if (TransferRunning()) {
        // The question is modal; the transfer goes on and may end meanwhile.
        m_asking = true;
        const auto answer = platform::ui::ShowMessage(
            std::string(m_uploadMode == kUploadRunning ? transfer::kStopUploadQuestion : transfer::kStopDownloadQuestion),
            platform::MbButtons::YesNo, platform::MbIcon::Question, {}, this);
        m_asking = false;
        // Only Yes goes on. By now the transfer may already be over, and CloseWhenIdle handles
        // that case too.
        if (answer != platform::MbResult::Yes) return;
    }
    // Stop what runs; its end comes back through CloseWhenIdle.
    m_closing = true;
    m_task.Cancel();
    m_job.Cancel();
    // The buttons are disabled so that nothing new starts while the cancelled work winds down.
    for (wxWindow* w : {static_cast<wxWindow*>(m_query), static_cast<wxWindow*>(m_exit),
                        static_cast<wxWindow*>(m_download), static_cast<wxWindow*>(m_upload)})
        w->Disable();
    CloseWhenIdle();
}

void CTranzelDlg::CloseWhenIdle() {
    // While work still runs this returns; OnListed, OnDownloaded and OnTimer call it again when
    // their work ends.
    if (busy()) return;
    platform::ui::EndDialog(*this, wxID_CANCEL);
}
