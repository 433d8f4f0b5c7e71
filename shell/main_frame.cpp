/*
 * Builds and runs the captionless main frame. The constructor points the download record and the
 * data package at the base directory. CreateBars then lays out the side bar, the client area and
 * the bottom status strip, builds the two menus and hooks the frame into the deferred-request
 * object. Two menu bars exist and UpdateMenuBar swaps them as child windows open and close; the
 * frame deletes whichever one is not shown. Menu item ids are commands shifted into the toolkit's
 * id range, and a single menu handler maps them back for RunCommand.
 */
#include "shell/main_frame.h"

#include <string>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "platform/ui/desktop_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/resources.h"
#include "shell/base_directory.h"
#include "shell/child_frames.h"
#include "shell/data_package.h"
#include "shell/download_record.h"
#include "shell/frame_resources.h"
#include "shell/nav_bar.h"
#include "shell/pack_chooser_hook.h"
#include "shell/sys_info.h"
#include "shell/title_bar.h"
#include "shell/web_links.h"

namespace {
// The bars' own ids (59645, 59644, 59393) lie outside the toolkit's id range;
// nothing looks windows up by id, so they take the toolkit's.
constexpr wxWindowID kTitleBarId = wxID_ANY;
constexpr wxWindowID kNavBarId = wxID_ANY;
constexpr wxWindowID kStatusBarId = wxID_ANY;
// Control-bar docking styles as the bars take them.
constexpr long kBarBottom = 0x8200;
constexpr long kBarLeft = 0x1400;
}  // namespace

CMainFrame::CMainFrame(platform::ui::TemplateRegistry& templates)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(kMainWindowTitle), wxDefaultPosition, wxSize(1024, 700),
              wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLIP_CHILDREN),
      m_templates(templates) {
    SetIcon(platform::ui::LoadIconResource(130));
    // Both calls need the base directory, which must already be set when the frame is constructed.
    shell::DLoadRec().SetDirectory(shell::BaseDirectory());
    shell::DataPackage().SetDirectories(shell::BaseDirectory());
}

bool CMainFrame::CreateBars(std::string* error) {
    shell::SysInfo().SetDirectory(shell::BaseDirectory());
    // The settings record is loaded or created before any bar is made.
    shell::SysInfo().LoadOrCreate();

    // The class library's status bar exists, hidden, with its four panes.
    m_statusBar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, kStatusBarId);
    m_statusBar->Hide();

    m_titleBar = new CTitleBar();
    // A missing bitmap ends creation, and `error` names the resource folder.
    if (!m_titleBar->Create(this, kBarBottom, kTitleBarId, 132)) {
        if (error) *error = "界面图片 132 不存在: " + platform::ui::ResourceDir().string();
        return false;
    }

    m_images = std::make_unique<wxImageList>(16, 16, true, 0);
    wxBitmap strip = platform::ui::LoadBitmapResource(134);
    // Pixels of colour (0,128,128) in the strip become the mask. If the bitmap is missing, the
    // image list stays empty instead of failing.
    if (strip.IsOk()) m_images->Add(strip, wxColour(0, 128, 128));

    m_navBar = new CNavBar();
    if (!m_navBar->Create(this, kBarLeft, kNavBarId, 133)) {
        if (error) *error = "界面图片 133 不存在: " + platform::ui::ResourceDir().string();
        return false;
    }
    m_navBar->SetImageList(m_images.get());

    m_client = new platform::ui::MdiClient(this);
    m_client->onActivated = [this](platform::ui::MdiChildFrame*) {
        UpdateFrameTitle();
        UpdateMenuBar();
    };
    m_client->onClosed = [this](platform::ui::DocTemplate* t) {
        UpdateMenuBar();
        auto& deferred = shell::Deferred();
        // ChildClosed is reported only when the template's last document has closed, and
        // TemplateIndex gives -1 for a template the registry does not hold.
        if (t && t->documents().empty()) deferred.ChildClosed(TemplateIndex(t));
        // The client shows the window that was active before: both bars mark it.
        if (auto* shown = m_client->ActiveChild()) deferred.ChildShown(TemplateIndex(shown->docTemplate()));
        m_titleBar->Refresh();
        m_navBar->Refresh();
    };

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_navBar, 0, wxEXPAND);
    middle->Add(m_client, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(middle, 1, wxEXPAND);
    // The status strip is added after the middle row, so it sits along the bottom, below the side
    // bar and the client area.
    outer->Add(m_titleBar, 0, wxEXPAND);
    SetSizer(outer);

    BuildMenu();
    SetStatusText("-----", 2);

    auto& deferred = shell::Deferred();
    deferred.SetHost(this);
    // After each deferred request runs, both bars repaint so they reflect the current window.
    deferred.onDispatched = [this] {
        m_titleBar->Refresh();
        m_navBar->Refresh();
    };
    return true;
}

CMainFrame::~CMainFrame() {
    // The menu bar not shown belongs to no one else.
    if (m_defaultMenuBar && GetMenuBar() != m_defaultMenuBar) delete m_defaultMenuBar;
    if (m_childMenuBar && GetMenuBar() != m_childMenuBar) delete m_childMenuBar;
    auto& deferred = shell::Deferred();
    // The deferred object is shared and its host is set to this frame in CreateBars, so the
    // pointer and callbacks are cleared to leave nothing that refers to this frame.
    deferred.SetHost(nullptr);
    deferred.onDispatched = nullptr;
    if (m_client) {
        m_client->onActivated = nullptr;
        // The client-area callbacks capture `this`, so they are cleared for the same reason.
        m_client->onClosed = nullptr;
    }
}

namespace {
constexpr int kMenuIdOffset = 20000;
}  // namespace

// Commands from 57344 up move down by 40000; for example, exit 57665 becomes item 17665, and
// CommandOfMenuItem maps 17665 back to 57665. Lower commands use the child menu's mapping.
int DefaultMenuItemId(int command) { return command >= 57344 ? command - 40000 : MenuItemId(command); }

int MenuItemId(int command) {
    switch (command) {
        case ID_APP_EXIT_CMD: return wxID_EXIT;
        case ID_APP_ABOUT_CMD: return wxID_ABOUT;
        // For example, 32771 becomes item 12771.
        default: return command - kMenuIdOffset;
    }
}

int CommandOfMenuItem(int item_id) {
    switch (item_id) {
        case wxID_EXIT: return ID_APP_EXIT_CMD;
        case wxID_ABOUT: return ID_APP_ABOUT_CMD;
        default:
            // Items in [17344, 25536) are the frame menu's shifted commands. Anything else is a
            // child-menu item: 12900 gives back the close-child command 32900.
            if (item_id >= 57344 - 40000 && item_id < 65536 - 40000) return item_id + 40000;
            return item_id + kMenuIdOffset;
    }
}

namespace {
// Menu 165, as the child windows' template carries it.
controls::MenuTemplate ChildMenuTemplate() {
    using controls::kMfEnd;
    using controls::kMfGrayed;
    using controls::kMfPopup;
    const std::string site = "进入网站(" + std::string(shell::kWebHost) + ")";
    const std::string forum = "进入论坛(" + std::string(shell::kForumHost) + ")";
    const std::string shop = "进入网店(" + std::string(shell::kShopHost) + ")";
    const std::string consult = "咨询服务(" + std::string(shell::kContactNumber) + ")";
    return {
        {kMfPopup, 0, "文件管理"},
        {0, ID_BUILD_DOWNLOAD_FILES, "构建网上供客户下载的文件"},
        {0, 0, ""},
        {kMfEnd, ID_APP_EXIT_CMD, "退出(&X)"},
        {kMfPopup, 0, "上传试衣文件"},
        {kMfEnd, ID_UPLOAD, "上传试衣文件"},
        {kMfPopup, 0, "下载试衣文件"},
        {kMfEnd, ID_DOWNLOAD_PROJECTS, "下载试衣图片"},
        {kMfPopup, 0, "试衣项目制作"},
        {kMfEnd, ID_PROJECT_MAKER, "试衣搭配制作软件"},
        {kMfPopup, 0, "拍照编辑"},
        {0, ID_CAMERA, "摄像头拍照"},
        {0, ID_IMAGE_EDIT, "图片编辑"},
        {0, 0, ""},
        {kMfEnd, ID_MANUAL_DOC, "查看操作说明"},
        {kMfPopup, 0, "软件使用视频"},
        {0, ID_VIDEO_DRESSING, "试衣搭配操作视频"},
        {0, ID_VIDEO_WEB_ROOM, "网上在线试衣间制作视频"},
        {kMfEnd, ID_VIDEO_PHOTOSHOP, "用PhotoShop制作试衣图片"},
        {kMfPopup | kMfEnd, 0, "帮助"},
        {0, ID_GUIDE, "操作指引"},
        {0, 0, ""},
        {0, ID_WEB_SITE, site},
        {kMfGrayed, ID_FORUM, forum},  // always greyed
        {0, ID_WEB_SHOP, shop},
        {0, ID_CONSULT, consult},
        {0, 0, ""},
        {kMfEnd, ID_APP_ABOUT_CMD, "关于Lumora服饰搭配试衣软件"},
    };
}
}  // namespace

void CMainFrame::BuildMenu() {
    // The frame's resources must be registered before either menu loads menu 129 or toolbar 129.
    shell::RegisterFrameResources();
    controls::RegisterMenuResource(kChildMenu, ChildMenuTemplate());

    // Both menus drop down as menus of our own, in the XP look with the
    // pictures of toolbar 129: the child windows' menu 165 and the frame's
    // own menu 129.
    m_childMenu.SetXpLook(1, 1);
    m_childMenu.LoadMenu(kChildMenu);
    m_childMenu.LoadToolbars({shell::kDefaultToolbar});
    // The child bar is built first but is not shown until UpdateMenuBar finds a child window.
    m_childMenuBar = m_childMenu.CreateMenuBar(MenuItemId);
    m_childMenu.AttachDropDowns(this, m_childMenuBar, MenuItemId);

    m_menu.SetXpLook(1, 1);
    m_menu.LoadMenu(shell::kDefaultMenu);
    m_menu.LoadToolbars({shell::kDefaultToolbar});
    // The predicate picks out the status-bar command; the update handler bound next keeps that
    // item checked while the status bar is shown.
    m_defaultMenuBar = m_menu.CreateMenuBar(DefaultMenuItemId, [](int c) { return c == shell::ID_VIEW_STATUS_BAR; });
    m_menu.AttachDropDowns(this, m_defaultMenuBar, DefaultMenuItemId);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_statusBar && m_statusBar->IsShown()); },
         DefaultMenuItemId(shell::ID_VIEW_STATUS_BAR));
    SetMenuBar(m_defaultMenuBar);

    // Commands whose windows are not part of the client yet stay greyed
    // until they are.
    m_childMenuBar->Enable(MenuItemId(ID_BUILD_DOWNLOAD_FILES), shell::HasPackChooser());

    // One handler serves both menu bars and the accelerator; it turns each item id back into its
    // command.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { RunCommand(CommandOfMenuItem(e.GetId())); });
    wxAcceleratorEntry accel[] = {wxAcceleratorEntry(wxACCEL_CTRL, WXK_F4, MenuItemId(ID_CLOSE_CHILD))};
    SetAcceleratorTable(wxAcceleratorTable(1, accel));
}

void CMainFrame::UpdateMenuBar() {
    wxMenuBar* want = m_client && !m_client->children().empty() ? m_childMenuBar : m_defaultMenuBar;
    // The bar is replaced only when it changes, which keeps both bars owned as the destructor
    // expects.
    if (want && GetMenuBar() != want) SetMenuBar(want);
}

void CMainFrame::ShowMaximised() {
    // A window manager does not maximise a frame of fixed size without a
    // caption: the frame is put over the work area instead.
    platform::ui::ShowOverWorkArea(this);
    Layout();
}

// The title is the same fixed text whichever child window is active.
void CMainFrame::UpdateFrameTitle() { SetTitle(wxString::FromUTF8(kFixedFrameTitle)); }

int CMainFrame::TemplateIndex(platform::ui::DocTemplate* t) const {
    for (std::size_t i = 0; i < m_templates.size(); ++i) {
        if (m_templates.at(i) == t) return static_cast<int>(i);
    }
    return -1;
}

void CMainFrame::OpenNewDocument(int tmpl) {
    // The registry lookup may return null, and in that case nothing is opened.
    if (auto* t = m_templates.at(tmpl)) t->OpenDocument(m_client);
}

void CMainFrame::ShowFramesOf(int tmpl) {
    auto* t = m_templates.at(tmpl);
    if (!t) return;
    const auto frames = t->documents();
    // The loop runs over a copy of the document list and activates each frame in turn.
    for (auto* frame : frames) m_client->Activate(frame);
}

void CMainFrame::NotifyViews(int tmpl, std::int32_t code) {
    auto* t = m_templates.at(tmpl);
    if (!t) return;
    const auto frames = t->documents();
    for (auto* frame : frames) {
        const auto views = frame->views();
        for (wxWindow* view : views) {
            platform::ui::SendMessage(view, kWmUser50, static_cast<std::uintptr_t>(code), shell::kNotifyLParam);
            platform::ui::SendMessage(frame, kWmUser50, static_cast<std::uintptr_t>(code), shell::kNotifyLParam);
        }
    }
}
