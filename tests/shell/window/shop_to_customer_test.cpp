// A project travels from a shop to its customer as they set it up: the shop
// packs a project with a Chinese name, the transfer program uploads it to
// the FTP server's web folder "DressDLoad2010", whose web root links
// "/dressDLoad2010" to that folder and lists the package on its list page;
// the customer's client downloads it through "下载试衣文件 → 下载试衣图片" and
// the dialog, and installs it. Every step is driven through the X server:
// the transfer program's buttons and list, the client's menu bar by its keys,
// the download dialog's list row and "数据下载".
//
// The web server reads addresses as UTF-8, as python's http.server does;
// the list page is in UTF-8, then in GBK (the package is found under its
// other name), then in GBK on a server that reads addresses as GBK. The
// request and result record keeps the file name in GBK whatever the page.
//
// Also here: a request record that cannot be written, through the same menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "platform/net.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_box_dialog.h"
#include "platform/ui/popup_menu.h"
#include "project_editor/project_file.h"
#include "shell/base_directory.h"
#include "shell/client_shell.h"
#include "shell/data_package.h"
#include "shell/deferred_request.h"
#include "shell/download_record.h"
#include "shell/main_frame.h"
#include "shell/sys_info.h"
#include "tests/support/fixture_paths.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_input.h"
#include "tests/support/window_test_util.h"
#include "tests/support/x_window_state.h"
#include "transfer/download_dlg.h"
#include "transfer/ftp_settings.h"
#include "transfer/tranzel_dlg.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {

const std::string kProject = "夏装新款";
const std::string kPackage = kProject + ".rar";
const std::string kPackageGbk = "\xCF\xC4\xD7\xB0\xD0\xC2\xBF\xEE.rar";  // 夏装新款.rar

std::map<std::string, std::vector<unsigned char>> FilesUnder(const fs::path& root) {
    std::map<std::string, std::vector<unsigned char>> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[e.path().lexically_relative(root).string()] = ReadAll(e.path());
    return out;
}

std::string TextAt(const std::vector<unsigned char>& record, std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(record.data()) + offset);
}

// The drop-down of the menu bar that is open with the keyboard (-1 for
// none) and its highlighted item: one of our own menus, or the desktop's.
int DropDownShown(wxMenuBar* bar, int* highlighted) {
    const platform::PopupMenuModel* ours = platform::ui::ActivePopupMenuModel();
    if (!ours) {
        const int entry = testsupport::DesktopDropDownShown(bar, highlighted);
        return entry >= 0 && testsupport::KeyboardHeld() ? entry : -1;
    }
    *highlighted = ours->highlighted();
    if (!platform::ui::ActivePopupMenuHasKeyboard() ||
        !testsupport::XStateOf(platform::ui::ActivePopupMenuWindow()).viewable || ours->items().empty())
        return -1;
    for (std::size_t entry = 0; entry < bar->GetMenuCount(); ++entry) {
        const wxMenu* menu = bar->GetMenu(entry);
        if (menu->GetMenuItemCount() == ours->items().size() &&
            menu->FindItemByPosition(0)->GetItemLabel().utf8_string() == ours->items()[0].text)
            return static_cast<int>(entry);
    }
    return -1;
}

// Presses `key` until drop-down `entry` is open (with item `item`
// highlighted, when not -1), again when the menu has not followed in 1.5 s.
testsupport::XInputScript::Step KeyUntil(wxMenuBar* bar, int key, int entry, int item = -1) {
    auto pressedAt = std::make_shared<wxLongLong>(0);
    auto settled = std::make_shared<int>(0);
    return [=] {
        int highlighted = -1;
        if (DropDownShown(bar, &highlighted) == entry && (item < 0 || highlighted == item)) return ++*settled > 2;
        const wxLongLong now = wxGetLocalTimeMillis();
        if (*pressedAt == 0 || now - *pressedAt > 1500) {
            testsupport::XPressKey(key);
            *pressedAt = now;
        }
        return false;
    };
}

wxDialog* DownloadDialog() { return dynamic_cast<wxDialog*>(testsupport::FindShownWindow(kDownloadDlgName)); }

// "下载试衣文件" is the third menu of the child windows' menu bar, "下载试衣图片"
// its only item.
constexpr int kDownloadMenu = 2;

class ShopToCustomer : public ::testing::Test {
protected:
    void SetUp() override {
        shell::ResetDeferred();
        shell::ResetSysInfo();
        shell::ResetDLoadRec();
        shell::ResetDataPackage();
        for (const char* folder : {"服饰搭配下载专区", "KZV网页项目文件", "服饰搭配自定试衣项目"})
            fs::create_directories(customer / folder);
        cwd = std::make_unique<testsupport::ScopedCwd>(customer.path());
        shell::SetBaseDirectory(customer.path());
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        testsupport::PumpEvents(50);
        delete wxConfigBase::Set(nullptr);
        cwd.reset();
        shell::ResetDeferred();
    }

    void StartClient(const std::string& host) {
        auto* profile =
            new wxFileConfig("Fittora", "", (customer / "profile.ini").string(), "", wxCONFIG_USE_LOCAL_FILE);
        profile->Write(wxString::FromUTF8(shell::kDownloadHostKey.data(), shell::kDownloadHostKey.size()),
                       wxString::FromUTF8(host));
        delete wxConfigBase::Set(profile);
        frame = client.Start();
        ASSERT_NE(frame, nullptr);
        frame->ShowMaximised();
        frame->Raise();
        testsupport::WaitUntilPlaced(frame);
        testsupport::GiveKeyboardTo(frame);
        testsupport::PumpEvents(200);
    }
    void SetHost(const std::string& host) {
        wxConfigBase::Get()->Write(wxString::FromUTF8(shell::kDownloadHostKey.data(), shell::kDownloadHostKey.size()),
                                   wxString::FromUTF8(host));
    }

    // Chooses "下载试衣文件 → 下载试衣图片" with the keys: F10, Right twice,
    // Down, Enter. `inside` drives what the command opens, in its own loop,
    // from a timer; this returns once it is done and the command has ended.
    void ChooseDownload(testsupport::XInputScript& inside) {
        inside.Start();
        testsupport::XPointTo(frame->client());
        wxMenuBar* bar = frame->GetMenuBar();
        testsupport::XInputScript keys(60, 20000);
        keys.Then(KeyUntil(bar, WXK_F10, 0));
        for (int i = 1; i <= kDownloadMenu; ++i) keys.Then(KeyUntil(bar, WXK_RIGHT, i));
        keys.Then(KeyUntil(bar, WXK_DOWN, kDownloadMenu, 0));
        keys.Do([] { testsupport::XPressKey(WXK_RETURN); });
        keys.Start();
        testsupport::DeliverUntil([&] { return inside.done() || inside.timedOut(); }, 120000);
        testsupport::DeliverEvents(200);
        EXPECT_FALSE(keys.timedOut());
        EXPECT_FALSE(inside.timedOut());
    }

    // One download through the menu and the dialog: the first listed name is
    // clicked, then "数据下载". What the list showed comes back.
    wxString DownloadFirstListed(const std::string& screenshot = {}) {
        wxString listed;
        wxDialog* dlg = nullptr;
        wxListCtrl* list = nullptr;
        testsupport::XInputScript script(100, 90000);
        script.Then([&] {
            dlg = DownloadDialog();
            list = dlg ? dynamic_cast<wxListCtrl*>(dlg->FindWindow(IDC_DOWNLOAD_LIST)) : nullptr;
            if (!list || list->GetItemText(0, 1).empty()) return false;
            listed = list->GetItemText(0, 1);
            return true;
        });
        script.Do([&] {
            wxRect row;
            list->GetItemRect(0, row);
            testsupport::XPointTo(list, wxPoint(row.x + 120, row.y + row.height / 2));
            testsupport::XLeftClick();
        });
        script.Then([&] {
            auto* start = dynamic_cast<wxButton*>(dlg->FindWindow(DownloadDlgWindowId(IDC_DOWNLOAD_START)));
            if (!start || !start->IsEnabled()) return false;
            if (!screenshot.empty()) testsupport::SaveWindowScreenshot(dlg, screenshot);
            testsupport::XPointTo(start);
            return true;
        });
        script.Do([] { testsupport::XLeftClick(); });
        script.Then([] { return DownloadDialog() == nullptr; });
        script.onTimeout = [] {
            if (wxDialog* d = DownloadDialog()) {
                if (auto* status = d->FindWindow(DownloadDlgWindowId(IDC_DOWNLOAD_STATUS)))
                    ADD_FAILURE() << "the dialog says: " << status->GetLabel().utf8_string();
                d->EndModal(wxID_CANCEL);
            }
        };
        ChooseDownload(script);
        return listed;
    }

    TempDir customer;
    std::unique_ptr<testsupport::ScopedCwd> cwd;
    ClientShell client;
    CMainFrame* frame = nullptr;
};

TEST_F(ShopToCustomer, AChineseNamedProjectGoesFromTheShopsUploadToTheCustomersInstall) {
    // The shop packs its project with the suite's packer.
    TempDir shop;
    {
        auto project = std::make_unique<project_editor::ProjectFile>();
        project->SetPartCount(1);
        project->parts[0].SetName("碎花连衣裙");
        const auto bytes = project_editor::WriteProjectBytes(*project);
        shop.write(fs::path("KZV网页项目文件") / (kProject + ".dm3"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    const fs::path projectFolder = fs::path("服饰搭配自定试衣项目") / kProject;
    shop.write(projectFolder / "试衣及按钮图片" / "碎花连衣裙.png", testsupport::PatternBytes(120000));
    shop.write(projectFolder / "音乐及语音" / "介绍.wav", testsupport::PatternBytes(20000));
    shop.write(projectFolder / "展示及说明图片" / "说明.jpg", testsupport::PatternBytes(9000));
    {
        shell::CDataPackage packer;
        packer.SetDirectories(shop.path());
        ASSERT_TRUE(packer.Pack(kProject)) << packer.GetLastErrorText();
    }
    const auto package = ReadAll(shop / "服饰搭配上传数据专区" / kPackage);
    ASSERT_FALSE(package.empty());

    // Its FTP server, and the transfer program with the account it keeps.
    TempDir ftpRoot;
    fs::create_directories(ftpRoot / "web" / "DressDLoad2010");
    testsupport::FtpTestServer ftp(ftpRoot.path(), "shop", "secret");
    ASSERT_TRUE(ftp.running());
    transfer::FtpSettings account;
    account.server = ftp.server();
    account.user = "shop";
    account.password = "secret";
    ASSERT_EQ(transfer::WriteFtpSettings(transfer::FtpSettingsPath(shop.path()), account, nullptr), 1);
    {
        auto* tranzel = new CTranzelDlg(nullptr, shop.path());
        tranzel->SetTimeouts(5, 5);
        tranzel->SetTimerPeriod(100);
        tranzel->Show();
        tranzel->Raise();
        testsupport::WaitUntilPlaced(tranzel);
        // "显示上传文件列表", the package, "上传".
        testsupport::XPointTo(tranzel->listLocalButton());
        testsupport::XLeftClick();
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return tranzel->list()->GetCount() == 1; }));
        EXPECT_EQ(tranzel->list()->GetString(0).utf8_string(), kProject);
        testsupport::XPointTo(tranzel->list(), wxPoint(30, 8));
        testsupport::XLeftClick();
        ASSERT_TRUE(testsupport::DeliverUntil([&] { return tranzel->uploadButton()->IsEnabled(); }));
        testsupport::XPointTo(tranzel->uploadButton());
        testsupport::XLeftClick();
        ASSERT_TRUE(testsupport::DeliverUntil(
            [&] { return tranzel->uploadMode() == 0 && tranzel->status() == "上传成功! "; }, 30000))
            << tranzel->status();
        tranzel->Destroy();
        testsupport::PumpEvents(50);
    }
    // It lies on the server under its UTF-8 name.
    EXPECT_EQ(ReadAll(ftpRoot / "web" / "DressDLoad2010" / kPackage), package);

    // The shop's web root: "/dressDLoad2010" is the upload folder, and its
    // list page names the package in UTF-8.
    TempDir webRoot;
    fs::create_directory_symlink(ftpRoot / "web" / "DressDLoad2010", webRoot / "dressDLoad2010");
    webRoot.write("dressDLoad2010/FittoraProjLst.htm", kPackage + ",\r\n");
    testsupport::HttpTestServer web(webRoot.path());
    ASSERT_TRUE(web.running());
    auto requests = [&] {
        platform::CHttpFetcher fetcher;
        std::string text;
        return fetcher.FetchText(web.url("/requests"), &text, "test", {}) == 1 ? std::stoi(text) : -1;
    };

    const fs::path downloaded = customer / "服饰搭配下载专区" / kPackage;
    const fs::path recordPath = customer / "服饰搭配下载专区" / "fittoraDLoadRec.3if";
    const fs::path installedProject = customer / "KZV网页项目文件" / (kProject + ".dm3");
    const fs::path installedFolder = customer / "服饰搭配自定试衣项目" / kProject;
    // What one download must leave: the package, the answered record, the
    // installed project; then the customer starts afresh for the next page.
    auto checkInstalled = [&](const std::string& host) {
        EXPECT_EQ(ReadAll(downloaded), package);
        const auto record = ReadAll(recordPath);
        ASSERT_EQ(record.size(), 572u);
        EXPECT_EQ(record[0], 'B');
        EXPECT_EQ(record[1], 'Y');
        EXPECT_EQ(TextAt(record, 8), web.url(host + "/dressDLoad2010/FittoraProjLst.htm"));
        EXPECT_EQ(TextAt(record, 274), "\xCA\xD4\xD2\xC2\xCF\xEE\xC4\xBF\xCF\xC2\xD4\xD8");  // 试衣项目下载
        EXPECT_EQ(TextAt(record, 406), kPackageGbk);
        EXPECT_EQ(ReadAll(installedProject), ReadAll(shop / "KZV网页项目文件" / (kProject + ".dm3")));
        EXPECT_EQ(FilesUnder(installedFolder), FilesUnder(shop / projectFolder));
        fs::remove(downloaded);
        fs::remove(installedProject);
        fs::remove_all(installedFolder);
    };

    platform::ui::MessageBoxRecorder boxes;
    StartClient(web.url("/utf8"));

    // A UTF-8 page: the name shows as it is, and the file is asked for once.
    int before = requests();
    EXPECT_EQ(DownloadFirstListed(testsupport::Screen("download-chinese-name.png")), wxString::FromUTF8(kPackage));
    EXPECT_EQ(requests() - before, 2);  // the page, the file
    checkInstalled("/utf8");

    // A GBK page on the same server: the name by its GBK bytes is not
    // there, by its UTF-8 bytes it is.
    webRoot.write("dressDLoad2010/FittoraProjLst.htm", kPackageGbk + ",\r\n");
    before = requests();
    EXPECT_EQ(DownloadFirstListed(), wxString::FromUTF8(kPackage));
    EXPECT_EQ(requests() - before, 3);  // the page, the GBK name, the UTF-8 name
    checkInstalled("/utf8");

    // A GBK page on a server that reads addresses as GBK: found at once.
    SetHost(web.url("/gbk"));
    before = requests();
    EXPECT_EQ(DownloadFirstListed(), wxString::FromUTF8(kPackage));
    EXPECT_EQ(requests() - before, 2);
    checkInstalled("/gbk");

    for (const auto& box : boxes.shown()) ADD_FAILURE() << "a box said: " << box.text;
}

// A folder where the request record goes: the box says which file in the
// base could not be written and why, and the dialog does not open.
TEST_F(ShopToCustomer, ARequestThatCannotBeWrittenSaysWhy) {
    fs::create_directories(customer / "服饰搭配下载专区" / "fittoraDLoadRec.3if");
    StartClient("http://127.0.0.1:9");
    std::string shown;
    bool sawDownloadDialog = false;
    testsupport::XInputScript script(100, 30000);
    script.Then([&] {
        sawDownloadDialog = sawDownloadDialog || DownloadDialog();
        auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>();
        if (!box) return false;
        testsupport::WaitUntilPlaced(box);
        shown = box->label()->GetLabelText().utf8_string();
        testsupport::SaveWindowScreenshot(box, testsupport::Screen("download-request-failure.png"));
        testsupport::XPointTo(box->button(wxID_OK));
        return true;
    });
    script.Do([] { testsupport::XLeftClick(); });
    script.Then([] { return testsupport::FindShownDialog<platform::ui::MessageBoxDialog>() == nullptr; });
    script.onTimeout = [] {
        if (auto* box = testsupport::FindShownDialog<platform::ui::MessageBoxDialog>()) box->EndModal(wxID_OK);
    };
    ChooseDownload(script);
    EXPECT_EQ(shown, "下载请求无法保存, 不能下载!\n无法写入 服饰搭配下载专区/fittoraDLoadRec.3if: 是一个文件夹");
    EXPECT_FALSE(sawDownloadDialog);
    EXPECT_TRUE(fs::is_directory(customer / "服饰搭配下载专区" / "fittoraDLoadRec.3if"));
}

}  // namespace
