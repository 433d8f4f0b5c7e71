/*
 * Runs the modal dialog that gathers the settings for building a web page from a project template,
 * builds the site, and can open the built page. RunWebPageCommand creates CBuildWebPageDlg, sets
 * its mode and shows it, and OnInitDialog then loads the stored settings record and fills the
 * template list and text fields. Each value lives both in a member and in its control. ShowMembers
 * pushes members into the controls with ChangeValue, which raises no text event, and ReadControls
 * pulls them back, so handlers read before they write. Edits and picks raise m_changes, and
 * OnStartBuild stores the settings only when m_changes is above zero, then builds once and ends
 * the dialog.
 */
#include "web_publish/build_web_page_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/files.h"
#include "platform/image/picture_cache.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui/choice_pick.h"
#include "platform/ui/colour.h"
#include "platform/ui/dialog_end.h"
#include "platform/ui/message_box.h"
#include "project_editor/project_store.h"
#include "project_editor/shell_tree_ctrl.h"
#include "web_publish/picture_work_wx.h"

namespace fs = std::filesystem;
using project_editor::CSysSetInfo;

namespace web_publish {

namespace {

// Entries of the initial-layer choice, in choice order; the empty third entry means no layer is
// chosen, and ShowMembers selects it whenever m_initialLayer matches none of the entries.
const char* const kLayerEntries[] = {"1:初层为主面", "0:初层为普通(视频)", ""};

// UTF-8 conversions between std::string and wxString; every text moving between members, settings
// and controls passes through W or U.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return s.utf8_string(); }

// A function-local static, so the opener exists on first use; it starts as the desktop's open
// action, and SetPageOpener can replace it for the rest of the program.
PageOpener& Opener() {
    static PageOpener opener = [](const std::string& target, std::string* error) {
        return platform::OpenWithDesktop(target, error);
    };
    return opener;
}

}  // namespace

// Set by OnSelTemplate to the picked position in the offered list; the value outlives the dialog.
int& LastTemplateChoice() {
    static int choice = 0;
    return choice;
}

// Set to the page folder of the last build that succeeded; failed builds leave it unchanged.
std::string& LastBuiltPageFolder() {
    static std::string folder;
    return folder;
}

// When set, the hook is called with each output-folder dialog once that dialog's modal loop runs,
// because OnChangeOutputFolder queues it with CallAfter.
std::function<void(project_editor::CFolderTreeDlg&)>& CBuildWebPageDlg::FolderDialogHook() {
    static std::function<void(project_editor::CFolderTreeDlg&)> hook;
    return hook;
}

CBuildWebPageDlg::CBuildWebPageDlg(wxWindow* parent, fs::path base)
    : wxDialog(parent, kIdWebPageDialog, W("建立网页")), m_base(std::move(base)) {
    // Defaults for a fresh dialog; OnInitDialog replaces them with the stored fields, even when
    // those fields are empty.
    m_download = "http://shop.example.com/download.html";
    m_shop = "http://shop.example.com/";
    m_messenger = "10000";
    // Two columns, label then control, with 6 px between rows and 8 px between columns; column 1
    // grows with the dialog.
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    auto label = [&](const char* text) { grid->Add(new wxStaticText(this, wxID_ANY, W(text)), 0, wxALIGN_CENTER_VERTICAL); };
    // Typing in any edit is counted through OnEditChanged; writes made with ChangeValue raise no
    // such event, so they count nothing.
    auto edit = [&](int id) {
        auto* e = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
        e->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEditChanged(); });
        return e;
    };
    label("网页模板:");
    m_templateCombo = new wxChoice(this, kIdTemplateCombo, wxDefaultPosition, wxSize(220, -1));
    grid->Add(m_templateCombo, 0, wxEXPAND);
    label("输出目录:");
    auto* outRow = new wxBoxSizer(wxHORIZONTAL);
    m_output = edit(kIdOutputFolder);
    outRow->Add(m_output, 1, wxEXPAND | wxRIGHT, 4);
    outRow->Add(new wxButton(this, kIdChangeOutput, W("改变输出目录")));
    grid->Add(outRow, 1, wxEXPAND);
    label("网页目录名:");
    grid->Add(m_pageFolderEdit = edit(kIdPageFolder), 1, wxEXPAND);
    label("网页名称:");
    grid->Add(m_pageNameEdit = edit(kIdPageName), 1, wxEXPAND);
    label("初始层类型:");
    m_layerCombo = new wxChoice(this, kIdInitialLayer, wxDefaultPosition, wxSize(220, -1));
    for (const char* e : kLayerEntries) m_layerCombo->Append(W(e));
    grid->Add(m_layerCombo, 0);
    label("客服号码:");
    grid->Add(m_messengerEdit = edit(kIdMessenger), 1, wxEXPAND);
    label("商家网址:");
    grid->Add(m_shopEdit = edit(kIdShopAddress), 1, wxEXPAND);
    label("下载地址:");
    grid->Add(m_downloadEdit = edit(kIdDownloadAddress), 1, wxEXPAND);

    m_thumbnail = new wxPanel(this, kIdTemplateThumbnail, wxDefaultPosition, wxSize(200, 240));
    // This paint style is needed by wxAutoBufferedPaintDC, which draws off-screen and then copies,
    // so the thumbnail does not flicker.
    m_thumbnail->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_thumbnail->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_thumbnail);
        DrawThumbnail(dc);
    });

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(m_thumbnail, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_test = new wxCheckBox(this, kIdTestAfterBuild, W("创建后测试网页"));
    buttons->Add(m_test, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 20);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kIdStartBuild, W("开 始 创 建")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, W("放 弃")), 0);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(all);

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartBuild(); }, kIdStartBuild);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeOutputFolder(); }, kIdChangeOutput);
    // Ticking the box only reads the controls; it does not raise m_changes, so on its own it never
    // makes OnStartBuild store settings.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); }, kIdTestAfterBuild);
    // Every pick, also of the template shown, sets the page folder.
    platform::ui::BindEveryPick(m_templateCombo, [this](int sel) { OnSelTemplate(sel); });
    m_layerCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelInitialLayer(e.GetSelection()); });
}

wxWindow* CBuildWebPageDlg::control(int id) const { return FindWindow(id); }

void CBuildWebPageDlg::OnInitDialog() {
    // The guard keeps a second init event from reloading settings over what was typed. SetMode
    // must come first, because the offered templates depend on m_mode.
    if (m_initialised) return;
    m_initialised = true;
    m_settings.SetBaseDir(m_base);
    m_settings.Load();
    m_outputFolder = m_settings.GetOutputFolder();
    m_offered = OfferedTemplates(m_mode, m_base);
    m_templateCombo->Clear();
    for (const WebTemplate& t : m_offered) m_templateCombo->Append(W(std::string(t.name)));
    // std::atoi turns a missing or non-numeric field into 0.
    m_templateIndex = std::atoi(m_settings.GetField(CSysSetInfo::kTemplateIndex).c_str());
    m_shop = m_settings.GetField(CSysSetInfo::kShopPage);
    m_pageFolder = m_settings.GetField(CSysSetInfo::kPageFolder);
    m_download = m_settings.GetField(CSysSetInfo::kDownloadPage);
    m_messenger = m_settings.GetField(CSysSetInfo::kMessenger);
    m_pageName = m_settings.GetField(CSysSetInfo::kPageName);
    const std::string layer = m_settings.GetField(CSysSetInfo::kInitialLayer);
    // An empty field leaves no layer chosen, exactly "0" picks entry 1, and any other text picks
    // entry 0.
    m_initialLayer = layer.empty() ? "" : layer == "0" ? kLayerEntries[1] : kLayerEntries[0];
    // The stored template when it is offered (its name wins over its number),
    // else the first one offered.
    int sel = -1;
    const std::string storedName = m_settings.GetField(CSysSetInfo::kTemplateName);
    // If several offered templates share the stored name, the last one wins; the index search
    // below keeps the first match.
    for (std::size_t i = 0; i < m_offered.size(); ++i)
        if (!storedName.empty() && m_offered[i].name == storedName) sel = static_cast<int>(i);
    for (std::size_t i = 0; sel < 0 && i < m_offered.size(); ++i)
        if (m_offered[i].index == m_templateIndex) sel = static_cast<int>(i);
    if (sel < 0) sel = 0;
    if (!m_offered.empty()) {
        m_templateIndex = m_offered.at(static_cast<std::size_t>(sel)).index;
        m_templateName = std::string(m_offered.at(static_cast<std::size_t>(sel)).name);
        m_templateCombo->SetSelection(sel);
    } else {
        // Nothing installed: the build names the template it cannot find.
        m_templateName = storedName.empty() ? std::string(ShippedTemplates().front().name) : storedName;
    }
    ShowMembers();
    ReadControls();
    // Snapshot of the texts as the dialog opened, in KeptTexts order; RefuseUnstorableTexts puts
    // these back into any edit it refuses.
    m_opened = {m_outputFolder, m_pageFolder, m_pageName, m_messenger, m_shop, m_download};
    // Filling the controls raised no text events, so the count starts at zero, and only the user's
    // own changes make OnStartBuild store.
    m_changes = 0;
}

// Pairs each edit with its label, used in messages, and with its opened text; the order must
// follow the indices used when m_opened is filled.
std::vector<CBuildWebPageDlg::KeptText> CBuildWebPageDlg::KeptTexts() const {
    return {{m_output, "输出目录", m_opened[0]},         {m_pageFolderEdit, "网页目录名", m_opened[1]},
            {m_pageNameEdit, "网页名称", m_opened[2]},   {m_messengerEdit, "客服号码", m_opened[3]},
            {m_shopEdit, "商家网址", m_opened[4]},       {m_downloadEdit, "下载地址", m_opened[5]}};
}

// Checks every kept edit with platform::UnstorableTextMessage, where an empty message means the
// text can be stored. Each refused edit goes back to its opened text, the messages are shown
// together one per line, and focus moves to the first refused edit. Returns true if any edit was
// refused.
bool CBuildWebPageDlg::RefuseUnstorableTexts() {
    std::string message;
    wxTextCtrl* first = nullptr;
    for (const KeptText& k : KeptTexts()) {
        const std::string refusal = platform::UnstorableTextMessage(k.what, U(k.edit->GetValue()));
        if (refusal.empty()) continue;
        message += (message.empty() ? "" : "\n") + refusal;
        k.edit->ChangeValue(W(k.opened));
        if (!first) first = k.edit;
    }
    if (!first) return false;
    ReadControls();
    platform::ui::ShowMessage(message, platform::MbButtons::Ok, platform::MbIcon::Exclamation,
                              std::string(kBuildCaption), this);
    first->SetFocus();
    return true;
}

// Writes the members into the controls without raising text events, so no change is counted, and
// repaints the thumbnail for the current template.
void CBuildWebPageDlg::ShowMembers() {
    m_output->ChangeValue(W(m_outputFolder));
    m_pageFolderEdit->ChangeValue(W(m_pageFolder));
    m_pageNameEdit->ChangeValue(W(m_pageName));
    m_messengerEdit->ChangeValue(W(m_messenger));
    m_shopEdit->ChangeValue(W(m_shop));
    m_downloadEdit->ChangeValue(W(m_download));
    m_test->SetValue(m_testAfterBuild);
    int layer = 2;
    for (int i = 0; i < 3; ++i)
        if (m_initialLayer == kLayerEntries[i]) layer = i;
    m_layerCombo->SetSelection(layer);
    m_thumbnail->Refresh();
}

void CBuildWebPageDlg::ReadControls() {
    m_outputFolder = U(m_output->GetValue());
    m_pageFolder = U(m_pageFolderEdit->GetValue());
    m_pageName = U(m_pageNameEdit->GetValue());
    m_messenger = U(m_messengerEdit->GetValue());
    m_shop = U(m_shopEdit->GetValue());
    m_download = U(m_downloadEdit->GetValue());
    m_testAfterBuild = m_test->GetValue();
}

void CBuildWebPageDlg::OnEditChanged() {
    ReadControls();
    ++m_changes;
}

// Ignores positions outside the offered list; the picked template's name also becomes the page
// folder name, so a folder name typed earlier is lost.
void CBuildWebPageDlg::OnSelTemplate(int sel) {
    if (sel < 0 || sel >= static_cast<int>(m_offered.size())) return;
    if (m_templateCombo->GetSelection() != sel) m_templateCombo->SetSelection(sel);
    ReadControls();
    m_templateIndex = m_offered[static_cast<std::size_t>(sel)].index;
    LastTemplateChoice() = sel;
    m_templateName = std::string(m_offered[static_cast<std::size_t>(sel)].name);
    m_pageFolder = m_templateName;
    ShowMembers();
    ++m_changes;
}

// Accepts choice positions 0 to 2 and stores the entry text itself, so position 2 gives an empty
// layer.
void CBuildWebPageDlg::OnSelInitialLayer(int sel) {
    if (sel < 0 || sel > 2) return;
    if (m_layerCombo->GetSelection() != sel) m_layerCombo->SetSelection(sel);
    ReadControls();
    m_initialLayer = kLayerEntries[sel];
    ShowMembers();
    ++m_changes;
}

// Takes the chosen path only when the picker is confirmed and the path is non-empty, shorter than
// 260 characters and storable; a longer path is dropped without any message.
void CBuildWebPageDlg::OnChangeOutputFolder() {
    project_editor::CFolderTreeDlg dlg(this);
    if (FolderDialogHook()) CallAfter([&dlg] {
        if (auto& h = FolderDialogHook()) h(dlg);
    });
    if (dlg.ShowModal() != wxID_OK || dlg.path().empty()) return;
    const std::string path = dlg.path().string();
    if (path.size() >= 260) return;
    if (const std::string refusal = platform::UnstorableTextMessage("输出目录", path); !refusal.empty()) {
        platform::ui::ShowMessage(refusal, platform::MbButtons::Ok, platform::MbIcon::Exclamation,
                                  std::string(kBuildCaption), this);
        return;
    }
    ReadControls();
    // The folder goes into the settings record at once, whether or not a build follows.
    m_settings.SetOutputFolder(path);
    m_outputFolder = path;
    ++m_changes;
    ShowMembers();
}

// Collects the members for WebSiteBuild; the texts go in the order messenger, shop address,
// download address, initial layer.
WebPageSettings CBuildWebPageDlg::CurrentSettings() const {
    WebPageSettings s;
    s.outputFolder = m_outputFolder;
    s.pageFolder = m_pageFolder;
    s.pageName = m_pageName;
    s.templateName = m_templateName;
    s.templateIndex = m_templateIndex;
    s.texts = {m_messenger, m_shop, m_download, m_initialLayer};
    return s;
}

void CBuildWebPageDlg::OnStartBuild() {
    // The settings keep these texts in GBK: what it cannot hold is refused
    // before anything is stored or built, and the dialog stays open.
    if (RefuseUnstorableTexts()) return;
    ReadControls();
    // Nothing is written when no edit or pick was counted, so an unchanged dialog leaves the
    // stored record as it was loaded.
    if (m_changes > 0) {
        m_settings.SetField(CSysSetInfo::kTemplateIndex, std::to_string(m_templateIndex));
        m_settings.SetField(CSysSetInfo::kTemplateName, m_templateName);
        m_settings.SetField(CSysSetInfo::kShopPage, m_shop);
        m_settings.SetField(CSysSetInfo::kPageFolder, m_pageFolder);
        m_settings.SetField(CSysSetInfo::kDownloadPage, m_download);
        m_settings.SetField(CSysSetInfo::kMessenger, m_messenger);
        m_settings.SetField(CSysSetInfo::kPageName, m_pageName);
        m_settings.SetField(CSysSetInfo::kInitialLayer, m_initialLayer);
        m_settings.SetOutputFolder(m_outputFolder);  // saves the record
    }
    // Both buttons stay disabled until the dialog ends, so the build can be started only once.
    FindWindow(kIdStartBuild)->Disable();
    FindWindow(wxID_CANCEL)->Disable();
    BuildReport report;
    {
        wxBusyCursor busy;
        WxPictureWork pictures;
        WebSiteBuild build(m_base, project_editor::CProjectStore::Instance().Project(), pictures);
        report = build.Build(CurrentSettings());
    }
    m_report = report;
    if (report.ok()) {
        LastBuiltPageFolder() = m_pageFolder;
        // The site stands; what its pages cannot play is named.
        if (!report.notice.empty())
            platform::ui::ShowMessage(report.notice, platform::MbButtons::Ok, platform::MbIcon::Information,
                                      std::string(kBuildCaption), this);
    } else {
        platform::ui::ShowMessage(report.message, platform::MbButtons::Ok, platform::MbIcon::Exclamation,
                                  std::string(kBuildCaption), this);
    }
    // The build runs once per dialog: it ends with OK whatever the build did;
    // the report tells the caller whether there is a page to open.
    platform::ui::EndDialog(*this, wxID_OK);
}

// Fills the panel with the background colour, then draws the template's thumbnail scaled to fit a
// square whose side is the smaller inner side, and centres it in the inner area inside 2 px
// margins. For a 200 x 240 panel and a 400 x 300 picture: w = 196, h = 236, side = 196, s = 0.49,
// so a 196 x 147 image is drawn at (2, 46). Small pictures are scaled up the same way; a missing
// or empty picture leaves only the background.
void CBuildWebPageDlg::DrawThumbnail(wxDC& dc) {
    const wxSize size = m_thumbnail->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(platform::ui::ToColour(kThumbnailBackground)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const fs::path pic = m_base / fs::path(std::string(kTemplateRootName)) / fs::path(m_templateName) /
                         fs::path(std::string(kTemplateThumbnailName));
    const auto image = platform::image::CachedPicture(pic);
    if (!image || !image->IsOk() || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
    const int w = size.x - 4, h = size.y - 4;
    const int side = std::min(w, h);
    const double s = std::min(static_cast<double>(side) / image->GetWidth(), static_cast<double>(side) / image->GetHeight());
    const int dw = std::max(1, static_cast<int>(image->GetWidth() * s)), dh = std::max(1, static_cast<int>(image->GetHeight() * s));
    const wxImage scaled = image->Scale(dw, dh, wxIMAGE_QUALITY_BICUBIC);
    dc.DrawBitmap(wxBitmap(scaled), 2 + (w - dw) / 2, 2 + (h - dh) / 2, true);
}

// Replaces the function RunWebPageCommand uses to open a built page; the function gets the page
// path and an error string to fill, and returns false when opening fails.
void SetPageOpener(PageOpener opener) { Opener() = std::move(opener); }

// When set, the hook is called with the web page dialog once its modal loop starts.
std::function<void(CBuildWebPageDlg&)>& WebPageDialogHook() {
    static std::function<void(CBuildWebPageDlg&)> hook;
    return hook;
}

// Returns the dialog's build report, which only OnStartBuild sets. The built page is opened only
// when the dialog ended with OK, the build succeeded and testing was ticked; if opening fails, the
// opener's error is shown.
std::optional<BuildReport> RunWebPageCommand(wxWindow* parent, const fs::path& base) {
    CBuildWebPageDlg dlg(parent, base);
    // The mode must be set before ShowModal, because OnInitDialog chooses the offered templates by
    // it.
    dlg.SetMode(WebDialogModeFor(ProjectFolderOf(project_editor::CProjectStore::Instance().Project(), base)));
    if (WebPageDialogHook()) dlg.CallAfter([&dlg] {
        if (auto& h = WebPageDialogHook()) h(dlg);
    });
    const int result = dlg.ShowModal();
    // The dialog saves through a record of its own: the program's record takes
    // it over, so a later save of the program's record keeps what was typed here.
    project_editor::CSysSetInfo::Instance().LoadBytes(dlg.settings().Bytes());
    if (result == wxID_OK && dlg.report() && dlg.report()->ok() && dlg.testAfterBuild()) {
        std::string error;
        if (!Opener()(dlg.report()->pagePath.string(), &error))
            platform::ui::ShowMessage("网页打不开: " + error, platform::MbButtons::Ok, platform::MbIcon::Exclamation,
                                      std::string(kBuildCaption), parent);
    }
    return dlg.report();
}

}  // namespace web_publish
