// The part parameters, the face-media cells and the picture lists without a
// window: limits cut on character boundaries, depth clamps and the stage
// slot, deleting a part, list picks on a full pool, media cells by control
// letter, and the list and convert rules of the picture dialogs.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text.h"
#include "project_editor/part_params.h"
#include "project_editor/picture_lists.h"
#include "project_editor/project_dialogs.h"
#include "tests/project_editor/dm3_reader.h"
#include "tests/support/decimal_comma.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace project_editor;

namespace {

// Both stores are process-wide instances, so SetUp resets them, points the store at a fresh temp
// folder, fills the template and saves. Each test thus starts from a written project file.
class PartParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CProjectStore::ResetInstance();
        StageSlotTable::ResetInstance();
        store().SetBaseDir(m_dir.path());
        fs::create_directories(m_dir / "KZV网页项目文件");
        FillClothingTemplate(store());
        store().SetProjectName("参数");
        // Parts 2 and 4 are items; give them names to follow.
        store().Part(2).SetName("二号");
        store().Part(4).SetName("四号");
        store().Part(12).SetName("十二号");
        // The later byte checks compare against this first saved file, so a failed save stops the
        // test here.
        ASSERT_EQ(store().Save(), SaveResult::Saved);
    }
    CProjectStore& store() { return CProjectStore::Instance(); }
    StageSlotTable& slots() { return StageSlotTable::Instance(); }
    // The file name comes from the project name "参数" given in SetUp, inside the project folder
    // SetUp creates.
    fs::path File() const { return m_dir.path() / "KZV网页项目文件" / "参数.dm3"; }

    testsupport::TempDir m_dir;
};

TEST_F(PartParamsTest, SaveCutsOnCharacterBoundariesAndClampsTheDepth) {
    PartParams params(store(), slots());
    ASSERT_TRUE(params.SetPartIndex(4));
    // The template ends at record 12 (FaceCount is 13 below), so 13 is past the end.
    EXPECT_FALSE(PartParams(store(), slots()).SetPartIndex(13));
    PartParamTexts t = params.Init();
    EXPECT_EQ(t.depth, "40");
    EXPECT_EQ(t.showCount, "0");
    EXPECT_EQ(t.type, "JPG");
    // The scale text ends with two spaces, and the DecimalComma test expects the same width.
    EXPECT_EQ(t.scale, "1.0000  ");

    // 40 Chinese characters are 80 GBK bytes: the name keeps 32 (64 bytes),
    // never half a character; the price keeps 4 characters of "十二元五角钱".
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "衣";
    t.name = forty;
    t.price = "十二元五角钱";
    t.goodsCode = "ABCDEFGHIJKLMNOP";
    t.webLink = std::string(230, 'w');
    t.voice = "介绍介绍介绍介绍介绍介绍介绍.wav";
    // Depths are kept in 1..99. 0, −3 and "abc" give 1, 150 gives 99, and "7级" keeps its leading
    // digits, 7.
    struct { const char* depth; int saved; } depths[] = {{"0", 1}, {"150", 99}, {"-3", 1}, {"abc", 1}, {"55", 55}, {"7级", 7}};
    for (const auto& d : depths) {
        SCOPED_TRACE(d.depth);
        t.depth = d.depth;
        ASSERT_EQ(params.Save(t, "", nullptr), SaveResult::Saved);
        const dm3test::File f = dm3test::Read(File());
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.parts[4].depth, d.saved);
    }
    const dm3test::Part p = dm3test::Read(File()).parts[4];
    // 64 GBK bytes are 32 characters, which are 96 UTF-8 bytes, hence substr(0, 32 * 3).
    EXPECT_EQ(p.nameGbk.size(), 64u);
    EXPECT_EQ(platform::GbkToUtf8(p.nameGbk), forty.substr(0, 32 * 3));
    // Four characters fill 8 of the 9 bytes read, and a fifth would need 10.
    EXPECT_EQ(platform::GbkToUtf8(dm3test::Text(p.bytes, 504, 9)), "十二元五");
    // The 16 letters keep 13 in a 14-byte field, and 230 'w' keep 218 in a 220-byte field.
    EXPECT_EQ(dm3test::Text(p.bytes, 69, 14), "ABCDEFGHIJKLM");
    EXPECT_EQ(dm3test::Text(p.bytes, 151, 220).size(), 218u);
    // Only the first 12 characters, 24 GBK bytes, survive, and ".wav" is cut off with the rest.
    EXPECT_EQ(platform::GbkToUtf8(dm3test::Text(p.bytes, 437, 26)), "介绍介绍介绍介绍介绍介绍");
}

// Typed texts the project file cannot hold are refused, each by its field's
// label and its characters; a refused save writes nothing at all.
TEST_F(PartParamsTest, TextsTheFileCannotHoldAreRefusedAndNothingIsSaved) {
    // Each case puts one bad text into a single field through the conditional lvalue below. It
    // checks that UnstorableTexts names that field, that its message starts with the label and the
    // offending characters, and that Save returns that same message.
    PartParams params(store(), slots());
    ASSERT_TRUE(params.SetPartIndex(4));
    const PartParamTexts opened = params.Init();
    const auto before = testsupport::ReadAll(File());
    struct Case { PartTextField field; std::string text; std::string said; };
    const Case cases[] = {
        {PartTextField::Name, "김한A", "商品名称不能保存: 其中的“김한”"},
        {PartTextField::GoodsCode, "A😀1", "商品代号不能保存: 其中的“😀”"},
        {PartTextField::Price, "12€₩", "商品单价不能保存: 其中的“₩”"},  // GBK holds the euro sign
        {PartTextField::WebLink, "http://例.한", "WEB链接不能保存: 其中的“한”"},
        {PartTextField::Voice, "소개.wav", "语音文件不能保存: 其中的“소개”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PartParamTexts t = opened;
        t.depth = "60";
        (c.field == PartTextField::Name        ? t.name
         : c.field == PartTextField::GoodsCode ? t.goodsCode
         : c.field == PartTextField::Price     ? t.price
         : c.field == PartTextField::WebLink   ? t.webLink
                                               : t.voice) = c.text;
        const auto refused = UnstorableTexts(t);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].first, c.field);
        // rfind with position 0 is a starts-with test, so any text after the quoted characters is
        // allowed.
        EXPECT_EQ(refused[0].second.rfind(c.said, 0), 0u) << refused[0].second;
        std::string error;
        EXPECT_EQ(params.Save(t, "1:1", &error), SaveResult::Failed);
        EXPECT_EQ(error, refused[0].second);
        // Neither the file bytes nor the in-memory depth change, although t.depth was set to 60.
        EXPECT_EQ(testsupport::ReadAll(File()), before);
        EXPECT_EQ(store().Part(4).Depth(), 40);
    }
    // Several at once, in the order the dialog shows them.
    PartParamTexts t = opened;
    // Voice is set before name, yet Name is reported first, in dialog order rather than assignment
    // order.
    t.voice = "한.wav";
    t.name = "한";
    const auto refused = UnstorableTexts(t);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].first, PartTextField::Name);
    EXPECT_EQ(refused[1].first, PartTextField::Voice);
    EXPECT_TRUE(UnstorableTexts(opened).empty());

    // A picked show-picture name the file cannot hold keeps the old string.
    store().Face(4).SetFaceCountLetter('1');
    ASSERT_EQ(params.ApplyListPick(1, 0, "正面"), ListPickResult::Applied);
    EXPECT_EQ(params.ApplyListPick(1, 0, "정면"), ListPickResult::Unstorable);
    EXPECT_EQ(store().GetFaceString(4, 1, 0), "正面");
}

TEST_F(PartParamsTest, TheScaleIsShownWithAPointUnderADecimalComma) {
    testsupport::DecimalComma comma;
    ASSERT_TRUE(comma.ok()) << "de_DE.UTF-8 is not generated (tools/setup.sh)";
    store().Part(4).SetScale(0.75f);
    PartParams params(store(), slots());
    ASSERT_TRUE(params.SetPartIndex(4));
    // The locale would write 0,75, but the text keeps a point.
    EXPECT_EQ(params.Init().scale, "0.7500  ");
}

TEST_F(PartParamsTest, DepthChangeReleasesTheOldSlotAndScalesFollowTheChoice) {
    // The slot of the saved depth 40 is marked used and shown for part 4, so the depth change to
    // 30 has something to release.
    const int oldSlot = DepthToSlot(40, SlotRange::FromZero);
    slots().Slot(oldSlot).used = slots().Slot(oldSlot).shown = 'Y';
    slots().Slot(oldSlot).part = 4;
    store().Part(4).SetScale(0.5f);
    store().Part(2).SetScale(0.7f);
    PartParams params(store(), slots());
    params.SetPartIndex(4);
    PartParamTexts t = params.Init();
    t.depth = "30";
    // The "1:1" choice sets only the saved part's scale to 1, while part 2 keeps 0.7.
    ASSERT_EQ(params.Save(t, "1:1", nullptr), SaveResult::Saved);
    EXPECT_EQ(slots().Slot(oldSlot).part, -1);
    EXPECT_FLOAT_EQ(store().Part(4).Scale(), 1.0f);
    EXPECT_FLOAT_EQ(store().Part(2).Scale(), 0.7f);

    // "1:1全部": every part but the 'T' and 'K' rows.
    store().Part(0).SetScale(2.0f);
    store().Part(1).SetScale(3.0f);
    EXPECT_EQ(params.SetAllScales(), 6);
    EXPECT_FLOAT_EQ(store().Part(2).Scale(), 1.0f);
    // Parts 0 and 1 keep 2.0 and 3.0, so SetAllScales passed them over as 'T' and 'K' rows.
    EXPECT_FLOAT_EQ(store().Part(0).Scale(), 2.0f);
    EXPECT_FLOAT_EQ(store().Part(1).Scale(), 3.0f);
}

// Slot 3 holds part 12 and slot 5 holds part 4, and faces 12 and 4 carry count letters, so the
// delete of part 4 can be traced through slots, records and the file.
TEST_F(PartParamsTest, DeleteMovesLaterRecordsResetsTheVacatedOnesAndKeepsMAtMostN) {
    store().Face(12).SetFaceCountLetter('3');
    store().Face(4).SetFaceCountLetter('5');
    slots().Slot(3).used = slots().Slot(3).shown = 'Y';
    slots().Slot(3).part = 12;
    slots().Slot(5).used = slots().Slot(5).shown = 'Y';
    slots().Slot(5).part = 4;
    ASSERT_EQ(store().Save(), SaveResult::Saved);
    ASSERT_EQ(store().FaceCount(), 13);

    PartParams params(store(), slots());
    params.SetPartIndex(4);
    std::vector<int> moves;
    ASSERT_EQ(params.Delete(moves), DeleteResult::Deleted);
    // moves maps each old index to its new one: the deleted part gets −1, and each later part
    // shifts down, so 12 becomes 11.
    EXPECT_EQ(moves.at(4), -1);
    EXPECT_EQ(moves.at(12), 11);
    EXPECT_EQ(slots().Slot(3).part, 11);
    EXPECT_EQ(slots().Slot(5).part, -1);
    const dm3test::File f = dm3test::Read(File());
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.n, 12);
    EXPECT_LE(f.m, f.n);
    EXPECT_EQ(f.parts[11].nameGbk, platform::Utf8ToGbkLossy("十二号"));
    // The face record moved with its part and still carries the '3' set on face 12.
    EXPECT_EQ(f.parts[11].faceBytes.at(2), '3');
    EXPECT_EQ(f.parts[3].rowType, 'T');
    // The vacated record is blank again, not a copy of the last part.
    EXPECT_EQ(store().Part(12).Name(), "");
    EXPECT_EQ(store().Face(12).FaceCountLetter(), 0);
}

// Part 2 has two faces. Row 2 is past them and an empty name is ignored; neither is an error.
TEST_F(PartParamsTest, ListPicksAppendOverwriteAndKeepTheOldStringWhenThePoolIsFull) {
    FaceRecord& face = store().Face(2);
    face.SetFaceCountLetter('2');
    PartParams params(store(), slots());
    params.SetPartIndex(2);
    EXPECT_EQ(params.ApplyListPick(1, 2, "超出面数"), ListPickResult::Ignored);
    EXPECT_EQ(params.ApplyListPick(1, 0, ""), ListPickResult::Ignored);

    ASSERT_EQ(params.ApplyListPick(1, 0, "长长的名字"), ListPickResult::Applied);
    const std::int32_t first = face.StringOffset(1, 0);
    EXPECT_EQ(store().GetFaceString(2, 1, 0), "长长的名字");
    // Shorter: written over the same place.
    ASSERT_EQ(params.ApplyListPick(1, 0, "短名"), ListPickResult::Applied);
    // A string no longer than the stored one is written in place, so the offset stays the same. A
    // longer one is appended at a higher offset.
    EXPECT_EQ(face.StringOffset(1, 0), first);
    EXPECT_EQ(store().GetFaceString(2, 1, 0), "短名");
    // Longer than the stored length: appended.
    ASSERT_EQ(params.ApplyListPick(1, 0, "更长更长的名字"), ListPickResult::Applied);
    EXPECT_GT(face.StringOffset(1, 0), first);
    // Kind 2 with a picture-control letter other than '1' goes to face 0.
    ASSERT_EQ(params.ApplyListPick(2, 1, "动画"), ListPickResult::Applied);
    EXPECT_EQ(store().GetFaceString(2, 2, 0), "动画");

    // A full pool: the append is refused and the old string stays.
    store().Project().SetPoolLength(kPoolCapacity - 4);
    const std::int32_t offset = face.StringOffset(1, 0);
    EXPECT_EQ(params.ApplyListPick(1, 0, "放不下的更长更长的名字"), ListPickResult::PoolFull);
    EXPECT_EQ(face.StringOffset(1, 0), offset);
    EXPECT_EQ(store().GetFaceString(2, 1, 0), "更长更长的名字");
    // A shorter one still fits in its old place.
    EXPECT_EQ(params.ApplyListPick(1, 0, "短"), ListPickResult::Applied);
    EXPECT_EQ(store().GetFaceString(2, 1, 0), "短");

    params.SetFacePictureSize(320, 480);
    EXPECT_EQ(store().Part(2).FacePictureSize(), "320,480");
}

TEST_F(PartParamsTest, MediaCellsFollowTheControlLettersAndTheFaceNameSeedsOnce) {
    FaceRecord& f = store().Face(2);
    // Trace: '0' gives 0, '3' gives 3, 'A' counts as 9, and '/' gives 0. Record 13 does not exist,
    // which also gives 0.
    struct { char count; int shown; } counts[] = {{'0', 0}, {'3', 3}, {'A', 9}, {'/', 0}};
    for (const auto& c : counts) {
        f.SetFaceCountLetter(c.count);
        EXPECT_EQ(MediaFaceCount(store(), 2), c.shown) << c.count;
    }
    EXPECT_EQ(MediaFaceCount(store(), 13), 0);
    f.SetFaceCountLetter('3');
    PartParams params(store(), slots());
    params.SetPartIndex(2);
    f.SetPictureControlLetter('1');
    f.SetSoundControlLetter('1');
    for (int k = 1; k <= 4; ++k)
        for (int r = 0; r < 3; ++r) params.ApplyListPick(k, r, "k" + std::to_string(k) + "r" + std::to_string(r));
    EXPECT_EQ(MediaCellText(store(), 2, 2, 1), "k2r1");
    EXPECT_EQ(MediaCellText(store(), 2, 4, 2), "k4r2");
    // With picture control '0', kind 2 shows only row 0. Sound control '3' does the same for kind
    // 4, and '2' turns every kind-4 row into dashes.
    f.SetPictureControlLetter('0');
    EXPECT_EQ(MediaCellText(store(), 2, 2, 0), "k2r0");
    EXPECT_EQ(MediaCellText(store(), 2, 2, 1), "");
    f.SetSoundControlLetter('3');
    EXPECT_EQ(MediaCellText(store(), 2, 4, 0), "k4r0");
    EXPECT_EQ(MediaCellText(store(), 2, 4, 1), "");
    f.SetSoundControlLetter('2');
    for (int r = 0; r < 3; ++r) EXPECT_EQ(MediaCellText(store(), 2, 4, r), "------");
    EXPECT_EQ(MediaCellText(store(), 2, 1, 3), "");  // past the face count

    // Seeding: faces, a face name and no first face picture.
    FaceRecord& g = store().Face(4);
    store().Part(4).SetFaceName("正面照");
    // Seeding needs faces, so it fails at first. It works once, after which the first face picture
    // is set and later calls refuse, as do out-of-range parts.
    EXPECT_FALSE(SeedFaceName(store(), 4));  // no faces yet
    g.SetFaceCountLetter('2');
    EXPECT_TRUE(SeedFaceName(store(), 4));
    EXPECT_EQ(MediaCellText(store(), 4, 1, 0), "正面照");
    EXPECT_FALSE(SeedFaceName(store(), 4));
    EXPECT_FALSE(SeedFaceName(store(), -1));
    EXPECT_FALSE(SeedFaceName(store(), 200));
}

TEST(PictureLists, ListsLeaveOutSystemFilesAndPicksKeepAllButTheLastExtension) {
    testsupport::TempDir dir;
    for (const char* f : {"photo.png", "hat.png", "stageBkg001.jpg", "a.b.jpg", "onLineHelp.jpg", "曲.mid"})
        dir.write(fs::path("展示及说明图片") / f, std::string("x"));
    fs::create_directories(dir / "展示及说明图片" / "sub.png");
    // photo.png, stageBkg001.jpg and onLineHelp.jpg are left out as system files, and the folder
    // named sub.png is not a file.
    EXPECT_EQ(ListProjectFiles(dir.path(), "展示及说明图片", "png"), (std::vector<std::string>{"hat.png"}));
    // The ".*" result is in byte order: 'a' < 'h' < the UTF-8 lead byte of 曲.
    EXPECT_EQ(ListProjectFiles(dir.path(), "展示及说明图片", ".*"), (std::vector<std::string>{"a.b.jpg", "hat.png", "曲.mid"}));
    EXPECT_EQ(ListProjectFiles(dir.path(), "展示及说明图片", ""), ListProjectFiles(dir.path(), "展示及说明图片", "*"));
    struct { const char* name; const char* result; } picks[] = {
        {"hat.png", "hat"}, {"a.b.jpg", "a.b"}, {"noext", "noext"}, {".hidden", ".hidden"}};
    // Only the last extension is dropped, a name without one stays whole, and a leading-dot name
    // is kept as it is.
    for (const auto& p : picks) EXPECT_EQ(PickResultName(p.name), p.result) << p.name;
    std::string long70;
    for (int i = 0; i < 35; ++i) long70 += "图";
    // Thirty-five 3-byte characters are cut to 30, 90 UTF-8 bytes, once ".jpg" is dropped.
    EXPECT_EQ(PickResultName(long70 + ".jpg"), long70.substr(0, 30 * 3));
    EXPECT_EQ(ExtensionMask(".*"), "*");
    EXPECT_EQ(ExtensionMask("jpg"), "*.jpg");
    EXPECT_EQ(ExtensionMask(".gif"), "*.gif");
    EXPECT_EQ(ListCaption(104), "图片音乐(或语音)列表");

    // The voice list and its extension.
    dir.write(fs::path("音乐及语音") / "background_music.mid", std::string("x"));
    dir.write(fs::path("音乐及语音") / "介绍.wav", std::string("x"));
    EXPECT_EQ(ListVoiceFiles(dir / "音乐及语音"), (std::vector<std::string>{"介绍.wav"}));
    // The voice choice: with a "videodb" folder its videos follow, each name once.
    EXPECT_EQ(ListVoiceChoices(dir.path()), (std::vector<std::string>{"介绍.wav"}));
    dir.write(fs::path("videodb") / "走秀.webm", std::string("x"));
    dir.write(fs::path("videodb") / "介绍.wav", std::string("x"));
    dir.write(fs::path("videodb") / "a.mp4", std::string("x"));
    // The voice folder's 介绍.wav comes first, then the videos in byte order. videodb's own 介绍.wav
    // is left out as a duplicate, and background_music.mid was never listed.
    EXPECT_EQ(ListVoiceChoices(dir.path()), (std::vector<std::string>{"介绍.wav", "a.mp4", "走秀.webm"}));
    // A picked name the file cannot hold stays as it is, to be refused.
    EXPECT_EQ(PickResultName("정면.jpg"), "정면");
    EXPECT_EQ(VoiceExtension("介绍.wav"), "wav");
    // The extension keeps at most three characters, and a name without one gets "mp3".
    EXPECT_EQ(VoiceExtension("a.mpeg"), "mpe");
    EXPECT_EQ(VoiceExtension("plain"), "mp3");
}

TEST(PictureLists, BackgroundListingLayoutAndConvertSizes) {
    testsupport::TempDir dir;
    for (const char* f : {"街景.jpg", "ctrlFacepic_1.jpg", "stageBkg001.jpg", "花园.jpg", "说明.png"})
        dir.write(fs::path("KZV背景图片") / f, std::string("x"));
    // With no folder the project's background folder is listed, .png left out. Given that folder,
    // 'C' drops the ctrlFacepic and stageBkg titles and ' ' keeps only ctrlFacepic_1.
    const BackgroundListing plain = ListBackgrounds(dir.path(), "", ' ');
    EXPECT_EQ(plain.titles, (std::vector<std::string>{"ctrlFacepic_1", "stageBkg001", "花园", "街景"}));
    const fs::path folder = dir / "KZV背景图片";
    const BackgroundListing own = ListBackgrounds(dir.path(), folder.string(), 'C');
    EXPECT_EQ(own.titles, (std::vector<std::string>{"花园", "街景"}));
    EXPECT_EQ(ListBackgrounds(dir.path(), folder.string(), ' ').titles, (std::vector<std::string>{"ctrlFacepic_1"}));
    for (int i = 0; i < 60; ++i) dir.write(fs::path("多") / ("b" + std::to_string(100 + i) + ".jpg"), std::string("x"));
    // Sixty pictures are listed as 54.
    EXPECT_EQ(ListBackgrounds(dir.path(), (dir / "多").string(), 'C').titles.size(), 54u);

    // 5 columns and 7 rows, the remainder as margin; more titles, more rows.
    const auto cells = BackgroundCells({0, 0, 604, 494}, 35);
    ASSERT_EQ(cells.size(), 35u);
    EXPECT_EQ(cells[0].width(), 120);
    EXPECT_EQ(cells[0].height(), 70);
    EXPECT_EQ(cells[0].left, 2);
    EXPECT_EQ(cells[34].right, 602);
    // Fifty-four titles need 11 rows of 5, so each row gets 490/11 pixels.
    EXPECT_EQ(BackgroundCells({0, 0, 604, 494}, 54)[0].height(), 490 / 11);

    struct { const char* w; const char* h; bool ok; } sizes[] = {
        {"800", "600", true}, {" 640 ", "480", true}, {"0", "600", false}, {"-5", "600", false},
        {"800", "", false},   {"8e2", "600", false},  {"4001", "10", false}, {"4000", "4000", true},
        {"99999999999", "1", false}};
    for (const auto& s : sizes) {
        const ConvertSize c = ParseConvertSize(s.w, s.h);
        EXPECT_EQ(c.ok, s.ok) << s.w << " x " << s.h;
        if (!c.ok) {
            EXPECT_FALSE(c.error.empty());
        }
    }

    // Convert asks the resizer for each marked title at the size, in place.
    struct Recorder : PictureResizer {
        std::vector<std::string> seen;
        // Records each request as from>to@w x h and fails only 坏.jpg, with the reason "坏图".
        bool ResizeToJpeg(const fs::path& from, const fs::path& to, int w, int h, std::string& why) override {
            seen.push_back(from.filename().string() + ">" + to.filename().string() + "@" + std::to_string(w) + "x" +
                           std::to_string(h));
            why = "坏图";
            return from.filename() != "坏.jpg";
        }
    } rec;
    const ConvertReport r = ConvertBackgrounds(folder, {"街景", "坏"}, ParseConvertSize("320", "240"), rec);
    // Each title gets ".jpg" added and is written back onto the same file.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"街景.jpg>街景.jpg@320x240", "坏.jpg>坏.jpg@320x240"}));
    EXPECT_EQ(r.converted, 1);
    EXPECT_EQ(r.failed, (std::vector<std::string>{"坏: 坏图"}));
    // A refused size converts nothing.
    EXPECT_EQ(ConvertBackgrounds(folder, {"街景"}, ParseConvertSize("0", "1"), rec).converted, 0);
}

}  // namespace
