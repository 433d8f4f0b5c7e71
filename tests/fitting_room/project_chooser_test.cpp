// The project chooser without a display: what each mode lists and how it is
// titled and placed, what choosing a row does in each mode (the web project,
// the two background kinds, the transparent room, packing), the rows' rules,
// the preview's placement and the message after packing.
#include "fitting_room/project_chooser_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fitting_room/fitting_model.h"
#include "fitting_room/garment_pic_list.h"
#include "project_editor/project_file.h"
#include "shell/data_package.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace fitting_room;
using testsupport::TempDir;

namespace {

using Names = std::vector<std::string>;

// Every project file written here has the same valid bytes: one part named by a real project
// writer. The packer can read them, and their size gives the expected byte total.
std::string ProjectBytes() {
    auto project = std::make_unique<project_editor::ProjectFile>();
    project->SetPartCount(1);
    project->parts[0].SetName("红色上衣");
    const auto bytes = project_editor::WriteProjectBytes(*project);
    return std::string(bytes.begin(), bytes.end());
}

// An installation with web projects, other files beside them, and both
// kinds of background.
struct Installation {
    TempDir base;
    Installation() {
        const fs::path web = "KZV网页项目文件";
        base.write(web / "春季新款.dm3", ProjectBytes());
        base.write(web / "网页试衣项目.dm3", ProjectBytes());
        // The chooser's pattern is matched case-sensitively, so the ".DM3" file is not listed. The
        // .txt file, the ".dm3.bak" file and the folder named like a project are also left out.
        base.write(web / "旧项目.DM3", ProjectBytes());  // could not be opened as "旧项目.dm3"
        base.write(web / "说明.txt", std::string("not a project"));
        base.write(web / "春季新款.dm3.bak", std::string("old"));
        fs::create_directories(base / web / "目录.dm3");  // a folder is no project
        const fs::path bg = "服饰搭配背景图";
        // Room mode lists only lower-case ".jpg" files starting with "试衣间背景图", so the ".JPG" and
        // ".png" names are skipped. Platform mode lists names starting with "试衣平台背景". "其他背景.jpg"
        // matches neither.
        for (const char* n : {"试衣间背景图.jpg", "试衣间背景图2.JPG", "试衣间背景图海边.jpg", "试衣平台背景.jpg",
                              "试衣平台背景木纹.jpg", "其他背景.jpg", "试衣间背景图.png"})
            base.write(bg / n, std::string("jpeg"));
    }
};

// Modes are plain numbers. Only 1012 offers the transparent room, and only the two background
// modes show a preview. Mode 0 is placed by its right edge and 1000 and 1066 are centred. 1066
// differs from 1000 only in its open button's label.
TEST(ProjectChooser, EachModeListsItsFolderWithItsTitleAndPlace) {
    Installation inst;
    const Names webProjects{"春季新款", "网页试衣项目"};
    struct Case {
        int mode;
        const char* caption;
        const char* openLabel;
        bool transparent;
        bool preview;
        ChooserPlacement placement;
        Names listed;
    };
    const Case cases[] = {
        {0, "自选试衣项目", "打开", false, false, ChooserPlacement::RightEdgeAtX, webProjects},
        {1000, "自选试衣项目", "打开", false, false, ChooserPlacement::Centred, webProjects},
        {1066, "自选试衣项目", "开始构建", false, false, ChooserPlacement::Centred, webProjects},
        {1012, "试衣间背景图", "打开", true, true, ChooserPlacement::TopLeftAt,
         {"试衣间背景图", "试衣间背景图海边"}},  // not "试衣间背景图2.JPG"
        {1013, "试衣间背景图", "打开", false, true, ChooserPlacement::TopLeftAt, {"试衣平台背景", "试衣平台背景木纹"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto setup = ChooserSetupFor(c.mode, inst.base.path());
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->caption, c.caption);
        EXPECT_EQ(setup->openLabel, c.openLabel);
        EXPECT_EQ(setup->showTransparent, c.transparent);
        EXPECT_EQ(setup->previewBackground, c.preview);
        EXPECT_EQ(setup->placement, c.placement);
        EXPECT_EQ(ListChooserTitles(setup->folder, setup->pattern), c.listed);
    }
    // A mode with no setup gives an empty optional rather than a default setup.
    EXPECT_FALSE(ChooserSetupFor(1001, inst.base.path()));

    // A missing folder lists nothing.
    TempDir empty;
    // A folder that does not exist lists nothing instead of failing.
    EXPECT_TRUE(ListChooserTitles(ChooserSetupFor(0, empty.path())->folder, "*.dm3").empty());
}

TEST(ProjectChooser, OnlyTheFirst260ProjectsAreListed) {
    TempDir base;
    // The names are zero-padded from 000 to 274, so name order and number order agree. The 260
    // kept are 000 through 259.
    for (int i = 0; i < 275; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "项目%03d.dm3", i);
        base.write(fs::path("KZV网页项目文件") / name, std::string("x"));
    }
    const auto setup = ChooserSetupFor(0, base.path());
    const Names names = ListChooserTitles(setup->folder, setup->pattern);
    ASSERT_EQ(names.size(), 260u);
    EXPECT_EQ(names.front(), "项目000");
    EXPECT_EQ(names.back(), "项目259");
}

TEST(ProjectChooser, RowsChooseOnlyFilledRows) {
    ProjectListRows rows;
    // Chosen gives a value only for an index from 0 to count - 1. Both -1 and an index at or past
    // the end give no value and an empty name. Every row gets the plain icon.
    rows.SetRows({"甲", "乙", "丙"});
    struct Case {
        int current;
        bool chosen;
        const char* name;
    };
    const Case cases[] = {{-1, false, ""}, {0, true, "甲"}, {2, true, "丙"}, {3, false, ""}, {100, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(rows.Chosen(c.current).has_value(), c.chosen);
        EXPECT_EQ(rows.Name(c.current), c.name);
        EXPECT_EQ(rows.IconIndex(c.current), ProjectListRows::kIconPlain);
    }
    Names many(400, "名");
    // SetRows keeps at most kCapacity rows of the 400 given. An empty list leaves nothing to
    // choose, even at index 0.
    rows.SetRows(many);
    EXPECT_EQ(rows.count(), ProjectListRows::kCapacity);
    rows.SetRows({});
    EXPECT_FALSE(rows.Chosen(0));
}

TEST(ProjectChooser, ChoosingANameInEachMode) {
    Installation inst;
    const fs::path base = inst.base.path();
    int packs = 0;
    // The fake packer only counts its calls and reports where the package would be; it writes
    // nothing. Later checks on `packs` show whether any other mode called it.
    const ProjectPacker fakePacker = [&](std::string_view name, const PackProgress&, fs::path* package, std::string*) {
        ++packs;
        *package = base / "服饰搭配上传数据专区" / (std::string(name) + ".rar");
        return true;
    };
    struct Case {
        ChooserMode mode;
        const char* name;
        ChooserOutcome outcome;
        fs::path path;
    };
    // Background results carry the folder path plus the name and ".jpg". Project results carry no
    // path, and an empty name means the user cancelled.
    const Case cases[] = {
        {ChooserMode::Project, "网页试衣项目", ChooserOutcome::Project, {}},
        {ChooserMode::Market, "春季新款", ChooserOutcome::Project, {}},
        {ChooserMode::RoomBackground, "试衣间背景图海边", ChooserOutcome::RoomBackground,
         base / "服饰搭配背景图" / "试衣间背景图海边.jpg"},
        {ChooserMode::PlatformBackground, "试衣平台背景木纹", ChooserOutcome::PlatformBackground,
         base / "服饰搭配背景图" / "试衣平台背景木纹.jpg"},
        {ChooserMode::Pack, "春季新款", ChooserOutcome::Packed, base / "服饰搭配上传数据专区" / "春季新款.rar"},
        {ChooserMode::Project, "", ChooserOutcome::Cancelled, {}},  // nothing chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChooserResult r = ChooseName(c.mode, base, c.name, fakePacker);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.path, c.path);
    }
    EXPECT_EQ(packs, 1);  // only the packing mode packs

    // The transparent room is chosen without a listed name and comes back under its own fixed
    // name.
    const ChooserResult transparent = ChooseTransparent();
    EXPECT_EQ(transparent.outcome, ChooserOutcome::TransparentBackground);
    EXPECT_EQ(transparent.name, "kzv_透明试衣间背景");
}

// ApplyChooserResult returns whether it changed anything. A project result changes only the list's
// project. A background result changes only the model. The model's data folder must be set first
// so that background paths resolve under it.
TEST(ProjectChooser, ResultsReachTheListAndTheModel) {
    Installation inst;
    const fs::path base = inst.base.path();
    CGarmentPicList list;
    CFittingModel model;
    model.SetDataDir(base);

    EXPECT_FALSE(ApplyChooserResult({}, &list, &model));  // cancelled: nothing changes
    // The room background is recorded here so that choosing a project can be shown to leave it
    // alone.
    const fs::path roomBefore = model.GetBackgroundPath();

    EXPECT_TRUE(ApplyChooserResult(ChooseName(ChooserMode::Project, base, "网页试衣项目", {}), &list, &model));
    EXPECT_EQ(list.projectName(), "网页试衣项目");
    EXPECT_EQ(model.GetBackgroundPath(), roomBefore);

    EXPECT_TRUE(ApplyChooserResult(ChooseName(ChooserMode::RoomBackground, base, "试衣间背景图海边", {}), &list, &model));
    EXPECT_EQ(model.GetBackgroundPath(), base / "服饰搭配背景图" / "试衣间背景图海边.jpg");
    EXPECT_EQ(model.IsTransparentBackground(), 0);

    EXPECT_TRUE(ApplyChooserResult(ChooseName(ChooserMode::PlatformBackground, base, "试衣平台背景木纹", {}), &list, &model));
    EXPECT_EQ(model.GetPlatformBackgroundPath(), base / "服饰搭配背景图" / "试衣平台背景木纹.jpg");
    // Setting the platform background leaves the room background as it was.
    EXPECT_EQ(model.GetBackgroundPath(), base / "服饰搭配背景图" / "试衣间背景图海边.jpg");

    EXPECT_TRUE(ApplyChooserResult(ChooseTransparent(), &list, &model));
    EXPECT_EQ(model.IsTransparentBackground(), 1);
    // Switching to the transparent room keeps the chosen project.
    EXPECT_EQ(list.projectName(), "网页试衣项目");

    // A packing result changes neither; missing targets are skipped.
    EXPECT_FALSE(ApplyChooserResult(ChooseName(ChooserMode::Project, base, "春季新款", {}), nullptr, &model));
    ChooserResult packed;
    packed.outcome = ChooserOutcome::Packed;
    packed.name = "春季新款";
    // A packing result is not applied at all, even with both targets present.
    EXPECT_FALSE(ApplyChooserResult(packed, &list, &model));
    EXPECT_EQ(list.projectName(), "网页试衣项目");
}

// Packing through the client's packer: the path on success, the packer's
// text on each failure, a missing project folder included.
TEST(ProjectChooser, PackingReportsThePackageOrWhyNot) {
    Installation inst;
    const fs::path base = inst.base.path();
    // The project folder holds one 4-byte picture. The expected total of bytes to pack is
    // therefore the project file's size plus 4.
    inst.base.write(fs::path("服饰搭配自定试衣项目") / "春季新款" / "试衣及按钮图片" / "上衣.png", std::string("png!"));
    fs::create_directories(base / "服饰搭配上传数据专区");
    // This folder exists, but its project file is "旧项目.DM3", so the packer finds no "旧项目.dm3".
    fs::create_directories(base / "服饰搭配自定试衣项目" / "旧项目");  // a folder, but the file's extension is upper case
    shell::CDataPackage packer;
    packer.SetDirectories(base);
    // This adapts the data package to the chooser's packer signature. On failure it copies the
    // package's error text and returns false. On success it reports the package's own path.
    const ProjectPacker pack = [&](std::string_view name, const PackProgress& progress, fs::path* package,
                                   std::string* error) {
        if (!packer.Pack(name, progress)) {
            *error = packer.GetLastErrorText();
            return false;
        }
        *package = packer.PackagePath(name);
        return true;
    };

    // How far it is: from nothing to every byte of the project's files,
    // never backwards.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    // Every progress report is recorded as a (done, total) pair.
    const ChooserResult ok = ChooseName(ChooserMode::Pack, base, "春季新款", pack,
                                        [&](std::uint64_t done, std::uint64_t total) { told.emplace_back(done, total); });
    ASSERT_EQ(ok.outcome, ChooserOutcome::Packed) << ok.message;
    const std::uint64_t all = fs::file_size(base / "KZV网页项目文件" / "春季新款.dm3") + 4;  // and "png!"
    // At least three reports are needed: the start at 0, one or more along the way, and the end at
    // the full total. Then, as each pair is checked against the one before, `done` never falls.
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.front(), std::make_pair(std::uint64_t{0}, all));
    EXPECT_EQ(told.back(), std::make_pair(all, all));
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].first, told[i - 1].first);
    EXPECT_EQ(ok.path, base / "服饰搭配上传数据专区" / "春季新款.rar");
    EXPECT_TRUE(fs::is_regular_file(ok.path));
    // PackReport puts a fixed prefix before the package path and uses the information icon.
    const auto shown = PackReport(ok);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "网上供客户下载的文件已构建: " + ok.path.string());
    EXPECT_EQ(shown->icon, platform::MbIcon::Information);

    struct Case {
        const char* name;
        std::string text;
    };
    // This project file has no matching project folder, so its pack fails on the folder.
    inst.base.write(fs::path("KZV网页项目文件") / "无目录.dm3", ProjectBytes());
    const Case failures[] = {
        {"无目录", "试衣项目目录不存在!!"},           // the project's folder is missing
        {"旧项目", "试衣项目文件不存在!!"},           // the packer wants "<name>.dm3"
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        const ChooserResult r = ChooseName(ChooserMode::Pack, base, c.name, pack);
        EXPECT_EQ(r.outcome, ChooserOutcome::PackFailed);
        EXPECT_EQ(r.message, c.text);
        // A failed pack's report puts a different prefix before the packer's own text, uses the
        // exclamation icon, and leaves no package behind.
        const auto report = PackReport(r);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->text, "构建网上供客户下载的文件失败: " + c.text);
        EXPECT_EQ(report->icon, platform::MbIcon::Exclamation);
        EXPECT_FALSE(fs::exists(base / "服饰搭配上传数据专区" / (std::string(c.name) + ".rar")));
    }
    // A default (cancelled) result shows no report at all.
    EXPECT_FALSE(PackReport({}));  // cancelled: nothing shown
    // Pack mode with no packer fails instead of cancelling.
    EXPECT_EQ(ChooseName(ChooserMode::Pack, base, "春季新款", {}).outcome, ChooserOutcome::PackFailed);
}

// The percent is done * 100 / total, rounded down and capped at 100. A total of 0 gives 0 when
// nothing is done and 100 otherwise. The cases near 2^31 would overflow a 32-bit product: (2^31 -
// 1) * 100 / 2^31 still gives 99.
TEST(ProjectChooser, PackPercent) {
    const struct {
        std::uint64_t done, total;
        int percent;
    } cases[] = {{0, 0, 0}, {0, 1000, 0}, {999, 1000, 99}, {1000, 1000, 100}, {1200, 1000, 100},
                 {5, 0, 100}, {(1ull << 31) - 1, 1ull << 31, 99}, {1ull << 30, 1ull << 31, 50}};
    for (const auto& c : cases) EXPECT_EQ(PackPercent(c.done, c.total), c.percent) << c.done << " of " << c.total;
}

TEST(ProjectChooser, PlacementAndPreview) {
    // RightEdgeAtX subtracts the width from x (900 - 364 = 536) and keeps y. TopLeftAt uses x as
    // given.
    EXPECT_EQ(ChooserTopLeft(ChooserPlacement::RightEdgeAtX, 900, 60, 364).x, 900 - 364);
    EXPECT_EQ(ChooserTopLeft(ChooserPlacement::RightEdgeAtX, 900, 60, 364).y, 60);
    EXPECT_EQ(ChooserTopLeft(ChooserPlacement::TopLeftAt, 120, 70, 364).x, 120);

    struct Case {
        int aw, ah, pw, ph;
        PreviewRect want;
    };
    // The picture goes in the area less 3 pixels on each side, 200 by 100 here. It is scaled down
    // by the smaller of the two ratios, never up, and centred. For example, 100 by 400 scales by
    // 100 / 400 to 25 by 100, and x = 3 + (200 - 25) / 2 = 90 with the half cut off. An area 6
    // wide leaves no room, and a picture 0 wide cannot scale, so both give an empty rectangle at
    // 3, 3.
    const Case cases[] = {
        {206, 106, 100, 50, {53, 28, 100, 50}},   // smaller: never enlarged, centred
        {206, 106, 400, 100, {3, 28, 200, 50}},   // wide: the width ratio
        {206, 106, 100, 400, {90, 3, 25, 100}},   // tall: the height ratio
        {6, 106, 100, 100, {3, 3, 0, 0}},         // no room left
        {206, 106, 0, 10, {3, 3, 0, 0}},          // no picture
    };
    for (const Case& c : cases) {
        // pw * 1000 + ph gives each case its own trace number.
        SCOPED_TRACE(c.pw * 1000 + c.ph);
        const PreviewRect r = PreviewPlacement(c.aw, c.ah, c.pw, c.ph);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.width, c.want.width);
        EXPECT_EQ(r.height, c.want.height);
    }
}

}  // namespace
