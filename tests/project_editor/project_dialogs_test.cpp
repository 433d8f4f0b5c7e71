// Creating, opening and replacing projects without a window: the create
// table (empty and unplain names, an existing name, a modified project that
// cannot be saved, reference templates present and missing), the new
// project read back by the independent reader, and the replace table
// (missing basic project, missing or same source, a failed copy).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "platform/files.h"
#include "platform/text.h"
#include "project_editor/project_dialogs.h"
#include "tests/project_editor/dm3_reader.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace project_editor;

namespace {

const char* const kSystemFiles[] = {"photo.png", "background_music.mid", "Gif_InitSound.MID", "onLineHelp_dress.wma",
                                    "onLineHelp_dress.jpg", "stageBkg001.jpg", "stageBkg002.jpg", "stageBkg003.jpg",
                                    "stageBkg004.jpg", "stageBkg005.jpg"};

std::string Gbk(const std::string& utf8) { return platform::Utf8ToGbkLossy(utf8); }

// Header text at 2..367 as the file holds it, read with literal offsets.
std::string StoredPictureFolder(const fs::path& dm3) {
    // The whole file is read at once, and the header is sliced out of it at fixed offsets.
    const auto b = testsupport::ReadAll(dm3);
    // A file too short to hold the header gives an empty string, so the comparison fails instead
    // of reading past the end.
    if (b.size() < 372) return {};
    std::string s;
    // Bytes 2 to 367 are copied up to the first zero byte and then turned from GBK into UTF-8; a
    // 40-byte GBK path gives 40 characters before conversion.
    for (std::size_t i = 2; i < 368 && b[i]; ++i) s.push_back(static_cast<char>(b[i]));
    return platform::GbkToUtf8(s);
}

// Fails only the copy whose source file name equals m_failOn and sets the reason text; every other
// copy is handed to PictureFileOps, so those files are really written.
class FailingCopies : public PictureFileOps {
public:
    explicit FailingCopies(std::string failOn) : m_failOn(std::move(failOn)) {}
    bool Copy(const fs::path& from, const fs::path& to, std::string& why) override {
        // Only the file name is compared, so a source with that name fails in whichever folder it
        // sits.
        if (from.filename().string() == m_failOn) {
            why = "磁盘已满";
            return false;
        }
        return PictureFileOps::Copy(from, to, why);
    }
    std::string m_failOn;
};

// Each test gets a fresh temporary base folder that both the store and the settings point at,
// seeded with the system pictures and the project file folder.
class ProjectDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        base = m_dir.path();
        // The store is reached through CProjectStore::Instance(), so it is reset here to keep a
        // project opened by an earlier test from carrying over.
        CProjectStore::ResetInstance();
        // BasicProjectFolder() hands back a value that can be changed, and clearing it keeps one
        // test's value out of the next.
        BasicProjectFolder().clear();
        store().SetBaseDir(base);
        settings.SetBaseDir(base);
        // Each system file holds "sys:" plus its own name, so a copy can be recognised by its
        // size.
        for (const char* f : kSystemFiles) m_dir.write(fs::path("KZVSYSPIC") / f, std::string("sys:") + f);
        // Project files are written under "KZV网页项目文件"; the created project at 春季新款 is read back
        // from there.
        fs::create_directories(base / "KZV网页项目文件");
    }
    CProjectStore& store() { return CProjectStore::Instance(); }

    // An open project "旧项目" of two parts, saved, with its folders.
    void OpenOldProject() {
        // The open project is the clothing template cut to two parts. Its picture folder and the
        // two sibling folders are real, so the replace tests can use them as the copy source.
        FillClothingTemplate(store());
        store().SetPartCount(2);
        store().SetProjectName("旧项目");
        store().Header().SetPictureFolder((base / "旧项目" / "试衣及按钮图片").string());
        for (const char* sub : {"试衣及按钮图片", "音乐及语音", "展示及说明图片"}) fs::create_directories(base / "旧项目" / sub);
        // Saving puts 旧项目.dm3 on disk, which the existing-name case compares byte for byte.
        ASSERT_EQ(store().Save(), SaveResult::Saved);
    }

    // A reference template "<kind>模板" with a project of `parts` parts and one file per folder.
    void MakeTemplate(const std::string& kind, int parts) {
        // The template is built in a separate local store under "scratch", so the shared store and
        // its open project stay untouched.
        CProjectStore other;
        other.SetBaseDir(m_dir.path() / "scratch");
        fs::create_directories(other.BaseDir() / "KZV网页项目文件");
        FillClothingTemplate(other);
        other.SetPartCount(parts);
        other.Part(2).SetName("模板衬衫");
        // The template stores a picture folder of its own, so a test can see that the new
        // project's folder replaces it.
        other.Header().SetPictureFolder("D:\\模板\\试衣及按钮图片");
        other.SetProjectName(kind);
        ASSERT_EQ(other.Save(), SaveResult::Saved);
        // Templates are found as "<base>/试衣搭配模板SYSMDL/<kind>模板/<kind>.dm3", with one sample file
        // in each of the three folders.
        const fs::path tpl = base / "试衣搭配模板SYSMDL" / (kind + "模板");
        fs::create_directories(tpl);
        fs::copy_file(ProjectFilePath(other.BaseDir(), kind), tpl / (kind + ".dm3"));
        // m_dir.write takes paths relative to the temporary root, so the template path is made
        // relative to base.
        m_dir.write(tpl.lexically_relative(base) / "试衣及按钮图片" / "模板衬衫.png", std::string("png"));
        m_dir.write(tpl.lexically_relative(base) / "展示及说明图片" / "模板衬衫_展示.jpg", std::string("jpg"));
        m_dir.write(tpl.lexically_relative(base) / "音乐及语音" / "介绍.wav", std::string("wav"));
    }

    testsupport::TempDir m_dir;
    fs::path base;
    CSysSetInfo settings;
    PictureFileOps files;
    // Every question passed to AskUser is appended here, so tests can count the prompts and search
    // their text.
    std::vector<std::string> asked;
    // Returns an AskUser that records the question and always gives the fixed answer.
    AskUser Answer(bool yes) {
        return [this, yes](const std::string& q) {
            asked.push_back(q);
            return yes;
        };
    }
};

TEST_F(ProjectDialogs, ClothingTemplateProjectReadsBackInTheIndependentReader) {
    // "不用模板" as the template name makes the built-in clothing layout.
    const CreateReport r = CreateProject(store(), settings, "春季新款", "不用模板", Answer(true), files);
    ASSERT_EQ(r.outcome, CreateOutcome::Created) << r.message;
    EXPECT_TRUE(r.problems.empty());
    // Nothing is open, modified or already named 春季新款, so no question is asked.
    EXPECT_TRUE(asked.empty());

    const fs::path dm3 = base / "KZV网页项目文件" / "春季新款.dm3";
    const dm3test::File f = dm3test::Read(dm3);
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.n, 13);
    EXPECT_EQ(f.m, 13);
    EXPECT_EQ(f.modified, 0);
    // Expected columns per record: category letter, row type, name, depth and x.
    struct Row { char cat, type; const char* name; int depth; int x; };
    // Categories A to F each start with a caption row 'T' at x 0, followed by a row 'x' at 200.
    // Category A also has the 'K' row "kzvphoto" at depth 96, which gives 13 rows.
    const Row rows[] = {{'A', 'T', "初始类(模特)", 90, 0}, {'A', 'K', "kzvphoto", 96, 200}, {'A', 'x', "", 90, 200},
                        {'B', 'T', "第一类(上装)", 40, 0}, {'B', 'x', "", 40, 200}, {'C', 'T', "第二类(下装)", 60, 0},
                        {'C', 'x', "", 60, 200}, {'D', 'T', "第三类(包包鞋类)", 80, 0}, {'D', 'x', "", 80, 200},
                        {'E', 'T', "第四类(装饰品)", 20, 0}, {'E', 'x', "", 20, 200}, {'F', 'T', "第五类(套装)", 40, 0},
                        {'F', 'x', "", 40, 200}};
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const dm3test::Part& p = f.parts[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.category, rows[i].cat);
        EXPECT_EQ(p.rowType, rows[i].type);
        EXPECT_EQ(p.nameGbk, Gbk(rows[i].name));
        EXPECT_EQ(p.depth, rows[i].depth);
        EXPECT_EQ(p.x, rows[i].x);
        // y is compared with the x column because every expected row has y equal to x.
        EXPECT_EQ(p.y, rows[i].x);
        EXPECT_FLOAT_EQ(p.scale, 1.0f);
        // The fixed-offset texts are read at width 13 from byte 472 and at width 17 from byte 487.
        // Every record must hold "200,200" and "100,100" there, and '0' at byte 514.
        EXPECT_EQ(dm3test::Text(p.bytes, 472, 13), "200,200");
        EXPECT_EQ(dm3test::Text(p.bytes, 487, 17), "100,100");
        EXPECT_EQ(p.bytes[514], '0');
        const bool caption = rows[i].type == 'T';
        // Only caption rows carry the dash texts, at byte 69 and at byte 504; all other rows are
        // empty there.
        EXPECT_EQ(dm3test::Text(p.bytes, 69, 14), caption ? "-----" : "");
        EXPECT_EQ(dm3test::Text(p.bytes, 504, 9), caption ? "----" : "");
    }
    EXPECT_EQ(f.parts[1].pictureGbk, "kzvphoto");
    // Switch letters of the table.
    EXPECT_EQ(f.parts[3].bytes[2], '0');
    EXPECT_EQ(f.parts[5].bytes[2], '1');
    const auto all = testsupport::ReadAll(dm3);
    // The first two bytes of the file are checked as 'A' and '1'.
    EXPECT_EQ(all[0], 'A');
    EXPECT_EQ(all[1], '1');
    // The new project's own picture folder, its folders and the system files.
    EXPECT_EQ(fs::path(StoredPictureFolder(dm3)), base / "春季新款" / "试衣及按钮图片");
    const fs::path own = base / "春季新款";
    // kzvphoto.png has the length of "sys:photo.png", so it is photo.png copied under a new name.
    EXPECT_EQ(testsupport::ReadAll(own / "试衣及按钮图片" / "kzvphoto.png").size(), std::strlen("sys:photo.png"));
    // The online help files arrive without "_dress" in their names.
    for (const char* f2 : {"音乐及语音/background_music.mid", "音乐及语音/Gif_InitSound.MID", "音乐及语音/onLineHelp.wma",
                           "展示及说明图片/onLineHelp.jpg", "展示及说明图片/stageBkg001.jpg", "展示及说明图片/stageBkg005.jpg"})
        EXPECT_TRUE(fs::exists(own / f2)) << f2;
    // The settings series name and the store both follow the created project.
    EXPECT_EQ(settings.GetSeriesName(), "春季新款");
    EXPECT_EQ(store().ProjectName(), "春季新款");
}

TEST_F(ProjectDialogs, CreateRefusesOrAsksAndKeepsWhatIsThere) {
    // Empty and unplain names: nothing is written.
    struct { const char* name; CreateOutcome outcome; } refusals[] = {
        {"", CreateOutcome::EmptyName},       {"a/b", CreateOutcome::NotPlainName}, {"a\\b", CreateOutcome::NotPlainName},
        {"..", CreateOutcome::NotPlainName},  {" 前后空格", CreateOutcome::NotPlainName},
        {"C:项目", CreateOutcome::NotPlainName}, {"问号?", CreateOutcome::NotPlainName},
        {"换\n行", CreateOutcome::NotPlainName},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", CreateOutcome::NotPlainName},
        {"한국新款", CreateOutcome::NotPlainName},  // the settings record keeps the name in GBK
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        const CreateReport r = CreateProject(store(), settings, c.name, "不用模板", Answer(true), files);
        EXPECT_EQ(r.outcome, c.outcome);
        // Every refusal carries a message; only the empty name and the Hangul case are checked
        // word for word.
        EXPECT_FALSE(r.message.empty());
        if (c.outcome == CreateOutcome::EmptyName) {
            EXPECT_EQ(r.message, "项目名不能为空!");
        }
        if (std::string(c.name) == "한국新款") {
            EXPECT_EQ(r.message, "项目名不能保存: 其中的“한국”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。");
        }
    }
    // No project file appears, so no refusal wrote anything.
    EXPECT_TRUE(ListProjectNames(base).empty());

    // An existing name: No keeps the project file byte for byte.
    OpenOldProject();
    const fs::path oldFile = base / "KZV网页项目文件" / "旧项目.dm3";
    const auto before = testsupport::ReadAll(oldFile);
    // With the name taken and the answer No, the create is declined after exactly one question
    // that mentions the name already existing.
    CreateReport r = CreateProject(store(), settings, "旧项目", "不用模板", Answer(false), files);
    EXPECT_EQ(r.outcome, CreateOutcome::Declined);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("已经存在"), std::string::npos);
    // Besides the file keeping its bytes, the open two-part project stays loaded in the store.
    EXPECT_EQ(testsupport::ReadAll(oldFile), before);
    EXPECT_EQ(store().PartCount(), 2);
    // Yes replaces it with the new project.
    r = CreateProject(store(), settings, "旧项目", "不用模板", Answer(true), files);
    EXPECT_EQ(r.outcome, CreateOutcome::Created);
    // Yes overwrites the file with the 13-record clothing layout.
    EXPECT_EQ(dm3test::Read(oldFile).n, 13);
}

TEST_F(ProjectDialogs, ModifiedProjectIsSavedOrTheUserIsAskedBeforeItIsReset) {
    OpenOldProject();
    // A change that saves: it is written before the new project replaces it.
    store().Part(1).SetName("改过的名字");
    store().AddModified();
    CreateReport r = CreateProject(store(), settings, "新项目一", "不用模板", Answer(false), files);
    ASSERT_EQ(r.outcome, CreateOutcome::Created);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(dm3test::Read(base / "KZV网页项目文件" / "旧项目.dm3").parts.at(1).nameGbk, Gbk("改过的名字"));

    // A change that cannot be saved (the open project's name is no file
    // name): No keeps the store as it was, Yes drops the change.
    store().SetProjectName("坏/名字");
    store().Part(1).SetName("未保存");
    store().AddModified();
    r = CreateProject(store(), settings, "新项目二", "不用模板", Answer(false), files);
    EXPECT_EQ(r.outcome, CreateOutcome::Declined);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("未能保存"), std::string::npos);
    // No leaves the unsaved name and the modified mark in place and writes no new project file.
    EXPECT_EQ(store().Part(1).Name(), "未保存");
    EXPECT_TRUE(store().IsModified());
    EXPECT_FALSE(fs::exists(base / "KZV网页项目文件" / "新项目二.dm3"));
    // Yes drops the change, and the new project starts unmodified.
    r = CreateProject(store(), settings, "新项目二", "不用模板", Answer(true), files);
    EXPECT_EQ(r.outcome, CreateOutcome::Created);
    EXPECT_FALSE(store().IsModified());
}

TEST_F(ProjectDialogs, ReferenceTemplateIsCopiedAndKeepsTheNewPictureFolder) {
    // The template has five parts, so a result of 5 rather than 13 shows the template was used.
    MakeTemplate("男装", 5);
    const CreateReport r = CreateProject(store(), settings, "男装新款", "男装模板", Answer(true), files);
    ASSERT_EQ(r.outcome, CreateOutcome::Created) << r.message;
    // The streamed message is only built when the check fails, when problems has an entry to read.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    const fs::path dm3 = base / "KZV网页项目文件" / "男装新款.dm3";
    const dm3test::File f = dm3test::Read(dm3);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.n, 5);
    EXPECT_EQ(f.parts[2].nameGbk, Gbk("模板衬衫"));
    // The picture folder stored in the new file is the new project's own, not the template's
    // "D:\\模板" path.
    EXPECT_EQ(fs::path(StoredPictureFolder(dm3)), base / "男装新款" / "试衣及按钮图片");
    // The three template files are copied, together with the system photo under its project name.
    for (const char* p : {"试衣及按钮图片/模板衬衫.png", "展示及说明图片/模板衬衫_展示.jpg", "音乐及语音/介绍.wav",
                          "试衣及按钮图片/kzvphoto.png"})
        EXPECT_TRUE(fs::exists(base / "男装新款" / p)) << p;

    // A template that is not there: the clothing template, and the user is told.
    const CreateReport missing = CreateProject(store(), settings, "童装新款", "童装模板", Answer(true), files);
    ASSERT_EQ(missing.outcome, CreateOutcome::Created);
    ASSERT_FALSE(missing.problems.empty());
    EXPECT_NE(missing.problems.back().find("参照模板"), std::string::npos);
    EXPECT_EQ(dm3test::Read(base / "KZV网页项目文件" / "童装新款.dm3").n, 13);
}

TEST_F(ProjectDialogs, OpenMakesTheProjectCurrentAndListsAreCapped) {
    OpenOldProject();
    // Creating 另一个 makes it current, so opening 旧项目 has to switch the store back.
    CreateProject(store(), settings, "另一个", "不用模板", Answer(true), files);
    std::string error;
    ASSERT_TRUE(OpenProject(store(), settings, "旧项目", &error)) << error;
    EXPECT_EQ(store().ProjectName(), "旧项目");
    EXPECT_EQ(store().PartCount(), 2);
    EXPECT_EQ(settings.GetSeriesName(), "旧项目");
    // A failed open keeps the current project and returns an error starting with the fixed prefix.
    EXPECT_FALSE(OpenProject(store(), settings, "不存在", &error));
    EXPECT_EQ(error.substr(0, std::strlen("打开项目出错!")), "打开项目出错!");
    EXPECT_EQ(store().ProjectName(), "旧项目");
    EXPECT_EQ(ListProjectNames(base), (std::vector<std::string>{"另一个", "旧项目"}));

    // 300 pictures list as 260; folders are skipped; kinds take their masks in order.
    const fs::path src = base / "来源";
    // p1000.png to p1299.png is 300 names of equal width, so p1000.png comes first.
    for (int i = 0; i < 300; ++i) m_dir.write(fs::path("来源") / ("p" + std::to_string(1000 + i) + ".png"), std::string("x"));
    // A folder whose name ends in .png must not be listed as a picture.
    fs::create_directories(src / "folder.png");
    m_dir.write(fs::path("来源") / "b.gif", std::string("x"));
    m_dir.write(fs::path("来源") / "a.jpg", std::string("x"));
    m_dir.write(fs::path("来源") / "v.wav", std::string("x"));
    m_dir.write(fs::path("来源") / "m.mid", std::string("x"));
    const auto pictures = ListImportFiles(src, kImportFittingPictures);
    // The list stops at 260 entries.
    ASSERT_EQ(pictures.size(), 260u);
    EXPECT_EQ(pictures.front(), "p1000.png");
    // The sound list holds only the .mid and .wav files.
    EXPECT_EQ(ListImportFiles(src, kImportSounds), (std::vector<std::string>{"m.mid", "v.wav"}));
    // The show-picture kind lists its first mask's matches before the next: a.jpg ahead of the png
    // files.
    EXPECT_EQ(ListImportFiles(src, kImportShowPictures).at(0), "a.jpg");
    EXPECT_EQ(ListImportFiles(src, kImportShowPictures).at(1), "p1000.png");
    // Import targets are the named folders under the open project's own folder.
    EXPECT_EQ(ImportTargetFolder(store(), kImportSounds), base / "旧项目" / "音乐及语音");
    EXPECT_EQ(ImportTargetFolder(store(), kImportShowPictures), base / "旧项目" / "展示及说明图片");
}

// The basic project "女装" in "<base>/服饰搭配基本项目" with old files.
class ReplaceBase : public ProjectDialogs {
protected:
    // The open 旧项目 gains two new files and a 同名.png that the basic 女装 also has with other
    // contents, so an overwrite can be seen.
    void SetUp() override {
        ProjectDialogs::SetUp();
        OpenOldProject();
        m_dir.write(fs::path("旧项目") / "试衣及按钮图片" / "新衣.png", std::string("new png"));
        m_dir.write(fs::path("旧项目") / "展示及说明图片" / "新衣_展示.jpg", std::string("new jpg"));
        m_dir.write(fs::path("旧项目") / "试衣及按钮图片" / "同名.png", std::string("new same"));
        basic = base / "服饰搭配基本项目";
        // The basic project's .dm3 holds a plain marker text, so any change to it would show.
        m_dir.write(fs::path("服饰搭配基本项目") / "女装.dm3", std::string("basic project"));
        m_dir.write(fs::path("服饰搭配基本项目") / "女装" / "试衣及按钮图片" / "旧衣.png", std::string("old png"));
        m_dir.write(fs::path("服饰搭配基本项目") / "女装" / "试衣及按钮图片" / "同名.png", std::string("old same"));
        m_dir.write(fs::path("服饰搭配基本项目") / "女装" / "音乐及语音" / "旧声.wav", std::string("old wav"));
    }
    std::string Read(const std::string& rel) {
        const auto b = testsupport::ReadAll(basic / "女装" / rel);
        return std::string(b.begin(), b.end());
    }
    fs::path basic;
};

TEST_F(ReplaceBase, RefusalsLeaveTheBasicProjectAlone) {
    // A kind with no basic project gives an empty path; 女装 gives the basic folder.
    EXPECT_EQ(InitialBasicFolder(base, "男装"), fs::path());
    EXPECT_EQ(InitialBasicFolder(base, "女装"), basic);
    EXPECT_TRUE(BasicProjectExists(basic, "女装"));
    EXPECT_FALSE(BasicProjectExists(basic, "童装"));

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string kind;
        ReplaceOutcome outcome;
    };
    const Case cases[] = {
        {"no basic project of the kind", [] {}, "童装", ReplaceOutcome::NoBasicProject},
        {"no open project", [&] { store().SetProjectName(""); }, "女装", ReplaceOutcome::NoSource},
        {"source folder missing",
         [&] { store().Header().SetPictureFolder((base / "不存在" / "试衣及按钮图片").string()); }, "女装",
         ReplaceOutcome::NoSource},
        {"the open project is the basic project",
         [&] { store().Header().SetPictureFolder((basic / "女装" / "试衣及按钮图片").string()); }, "女装",
         ReplaceOutcome::SameFolder},
    };
    // Header and name are saved before each case and restored after it, so every case starts from
    // the open 旧项目.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto saved = store().Header();
        const std::string name = store().ProjectName();
        c.arrange();
        const ReplaceReport r = ReplaceBaseProject(store(), basic, c.kind, files);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(r.Message().empty());
        // After every refusal both old files keep their contents.
        EXPECT_EQ(Read("试衣及按钮图片/旧衣.png"), "old png");
        EXPECT_EQ(Read("试衣及按钮图片/同名.png"), "old same");
        store().Header() = saved;
        store().SetProjectName(name);
    }

    // A copy that fails: nothing of the basic project is removed.
    FailingCopies failing("新衣_展示.jpg");
    const ReplaceReport r = ReplaceBaseProject(store(), basic, "女装", failing);
    EXPECT_EQ(r.outcome, ReplaceOutcome::CopyFailed);
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(Read("试衣及按钮图片/旧衣.png"), "old png");
    EXPECT_EQ(Read("音乐及语音/旧声.wav"), "old wav");
}

TEST_F(ReplaceBase, CopiesFirstThenRemovesTheReplacedFiles) {
    const ReplaceReport r = ReplaceBaseProject(store(), basic, "女装", files);
    ASSERT_EQ(r.outcome, ReplaceOutcome::Replaced) << r.Message();
    // Copied 3 are 新衣.png, 同名.png and 新衣_展示.jpg; removed 2 are 旧衣.png and 旧声.wav, the old files
    // with no counterpart in the source.
    EXPECT_EQ(r.copied, 3);
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(Read("试衣及按钮图片/新衣.png"), "new png");
    EXPECT_EQ(Read("试衣及按钮图片/同名.png"), "new same");
    EXPECT_EQ(Read("展示及说明图片/新衣_展示.jpg"), "new jpg");
    EXPECT_FALSE(fs::exists(basic / "女装" / "试衣及按钮图片" / "旧衣.png"));
    EXPECT_FALSE(fs::exists(basic / "女装" / "音乐及语音" / "旧声.wav"));
    // The project files themselves are not copied; the source is untouched.
    const auto dm3 = testsupport::ReadAll(basic / "女装.dm3");
    EXPECT_EQ(std::string(dm3.begin(), dm3.end()), "basic project");
    EXPECT_TRUE(fs::exists(base / "旧项目" / "试衣及按钮图片" / "新衣.png"));
}

}  // namespace
