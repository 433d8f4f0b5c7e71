// The add-pictures dialog's core: listing a folder's pictures, mode 0 into an
// existing category (read back by an independent reader), mode 9 copies of
// a reference part, "替换全部" with locked rows and shared pictures, a source
// that is the project's own file, failed copies and deletes (a copy says why
// in words), unusable names, the 100-part limit, and the stage and selection
// after records move.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "project_editor/add_fitting_pics.h"
#include "tests/project_editor/dm3_reader.h"
#include "tests/project_editor/project_fixtures.h"
#include "tests/project_editor/stage_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace stagetest;

namespace {

// Counts each copy and remove by the file's stem, and makes those whose stem is in failCopy or
// failRemove fail with a reason in words. All other calls go on to PictureFileOps, so the files
// really change on disk.
class FlakyFiles : public PictureFileOps {
public:
    bool Copy(const fs::path& from, const fs::path& to, std::string& why) override {
        // The stem is recorded before the failure check, so copies lists every attempt, the
        // refused ones too.
        copies.push_back(from.stem().string());
        if (failCopy.count(from.stem().string())) {
            why = "磁盘已满";
            return false;
        }
        return PictureFileOps::Copy(from, to, why);
    }
    bool Remove(const fs::path& file, std::string& why) override {
        // The stem is recorded first here as well, so removes holds every delete that was asked
        // for, failed or not.
        removes.push_back(file.stem().string());
        if (failRemove.count(file.stem().string())) {
            why = "拒绝访问";
            return false;
        }
        return PictureFileOps::Remove(file, why);
    }
    // These sets are keyed by stem alone, so "y2" fails y2.png from whatever folder it is copied.
    std::set<std::string> failCopy, failRemove;
    std::vector<std::string> copies, removes;
};

// The Stage base is built first, so store and sizes exist before dlg takes them. files is declared
// before dlg, so it is constructed before dlg is handed a reference to it.
struct Dialog : Stage {
    FlakyFiles files;
    AddFittingPics dlg{store, sizes, files};
    explicit Dialog(const std::string& spec) : Stage(spec) {
        // Every part's picture exists in the project's folder.
        for (int i = 0; i < store.PartCount(); ++i)
            if (store.Part(i).RowType() != 'T') Touch(Pics() / (store.Part(i).PictureName() + ".png"));
    }
    fs::path Pics() const { return dir.path() / "pics"; }
    // The parent folders are made first, so a picture can go into a folder that does not exist
    // yet, such as a source folder. An existing file is overwritten with text.
    static void Touch(const fs::path& p, const std::string& text = "png") {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Calls Toggle once on each listed entry. The tests call it right after Start, when every tick
    // is ' '.
    void TickAll() {
        for (int i = 0; i < static_cast<int>(dlg.entries().size()); ++i) dlg.Toggle(i);
    }
    // Lists the names in store order, caption rows ('T', 'K') included, so insertions and removals
    // show as positions.
    std::vector<std::string> Names() {
        std::vector<std::string> v;
        for (int i = 0; i < store.PartCount(); ++i) v.push_back(store.Part(i).Name());
        return v;
    }
    // Lists the titles in the dialog's current order, which depends on the hide-added setting and
    // the byte sort.
    std::vector<std::string> Titles() const {
        std::vector<std::string> v;
        for (const auto& e : dlg.entries()) v.push_back(e.title);
        return v;
    }
};

using Names = std::vector<std::string>;

// The picture names a and b belong to the spec's parts, so they are hidden as used. The kzvphoto
// picture and the .txt file are never listed.
TEST(AddFittingPics, ListsUnusedPicturesSortedWithoutThePhotoFile) {
    Dialog d("T:上装 a b");
    for (const char* t : {"abc", "ab", "Z", "kzvphoto", "x"}) Dialog::Touch(d.Pics() / (std::string(t) + ".png"));
    Dialog::Touch(d.Pics() / "notes.txt");
    d.dlg.Start(AddPicturesMode::AddToCategory, -1);
    // "Z" (0x5A) sorts before any lowercase letter, and "ab" sorts before "abc" because it is its
    // prefix.
    EXPECT_EQ(d.Titles(), (Names{"Z", "ab", "abc", "x"})) << "byte order, used pictures hidden";
    d.dlg.SetHideAdded(false);
    EXPECT_EQ(d.Titles(), (Names{"Z", "a", "ab", "abc", "b", "x"}));
    for (const auto& e : d.dlg.entries()) EXPECT_EQ(e.tick, ' ');

    // A 2 by 2 grid shows 4 entries a page. Six entries fill page 1 and put 2 on page 2, so
    // NextPage succeeds only once.
    d.dlg.SetGrid(2, 2);
    EXPECT_FALSE(d.dlg.PreviousPage());
    EXPECT_TRUE(d.dlg.NextPage());
    EXPECT_EQ(d.dlg.PageNumber(), 2);
    EXPECT_FALSE(d.dlg.NextPage()) << "6 entries, 4 a page";
    EXPECT_TRUE(d.dlg.PreviousPage());
    EXPECT_EQ(d.dlg.first(), 0);
}

TEST(AddFittingPics, ChineseTitlesComeInTheOrderOfTheirStoredBytes) {
    // GBK puts 啊 (B0A1) < 白 (B0D7) < 张 (D5C5) < 中 (D6D0); their UTF-8
    // bytes would give 中 < 啊 < 张 < 白.
    Dialog d("T:上装 a");
    for (const char* t : {"中", "白衬衫", "张", "啊", "白", "b"}) Dialog::Touch(d.Pics() / (std::string(t) + ".png"));
    d.dlg.Start(AddPicturesMode::AddToCategory, -1);
    EXPECT_EQ(d.Titles(), (Names{"b", "啊", "白", "白衬衫", "张", "中"}));

    // A folder with more pictures than the list holds keeps the first of
    // that order: 啊 stays, 中 (first by its UTF-8 bytes) is left out.
    for (int i = static_cast<int>(d.Titles().size()); i <= kMaxListedPictures; ++i)
        Dialog::Touch(d.Pics() / ("p" + std::to_string(1000 + i) + ".png"));
    d.dlg.Start(AddPicturesMode::AddToCategory, -1);
    const Names titles = d.Titles();
    // The loop adds kMaxListedPictures+1−6 "p1006…" pictures, one more than the list holds. Their
    // ASCII 'p' sorts after "b" but before every GBK lead byte, so the cut falls on the last title
    // in GBK order.
    ASSERT_EQ(titles.size(), static_cast<std::size_t>(kMaxListedPictures));
    EXPECT_EQ(titles.back(), "张");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "中"), 0);
}

// Rows are 上装 0, a 1, b 2, 下装 3, c 4. Adding two parts to category 0 puts them at 3 and 4, which
// pushes 下装 to 5 and c to 6.
TEST(AddFittingPics, ModeZeroAddsBlankPartsAfterTheCategoryAndSaves) {
    Dialog d("T:上装 a b T:下装 c");
    d.store.Part(0).SetSwitch('3');
    d.store.Part(2).SetDepth(33);
    d.store.Part(2).SetVoiceText("你好");
    d.store.Part(2).SetFaceName("脸");
    d.store.Part(2).SetSizeText("S,M,L");
    d.store.Face(4).SetMark('Q');  // c's face record must follow c
    d.sizes.sizes["n1"] = {300, 100};
    d.sizes.sizes["n2"] = {150, 120};
    for (const char* t : {"n1", "n2"}) Dialog::Touch(d.Pics() / (std::string(t) + ".png"));
    // The last field is the slot's part index, 4 (c). ApplyRecordMoves must change it to 6.
    d.slots.Slot(7) = StageSlot{'Y', ' ', 'Y', "c", -1, 1, 1, 1, 1, 1, 1, 4};
    d.slots.SetCurrent(7);
    int selected = 4;

    d.dlg.Start(AddPicturesMode::AddToCategory, -1);
    ASSERT_EQ(d.dlg.Categories().size(), 2u);
    // Each category is a pair of its caption row index and its name.
    EXPECT_EQ(d.dlg.Categories()[1], (std::pair<int, std::string>{3, "下装"}));
    d.TickAll();
    const AddPicturesReport r = d.dlg.AddToCategory(0);
    ASSERT_EQ(r.added, 2);
    EXPECT_TRUE(r.saved);
    // Lowercase 'y' marks an entry that was added. A ticked entry that was not added keeps 'Y'
    // (see the failed-copy test).
    EXPECT_EQ(d.dlg.entries()[0].tick, 'y');
    ApplyRecordMoves(r.moves, d.slots, selected);
    EXPECT_EQ(d.slots.Slot(7).part, 6);
    EXPECT_EQ(selected, 6);

    const dm3test::File f = dm3test::Read(d.ProjectFile());
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.n, 7);
    EXPECT_EQ(f.parts[6].nameGbk, "c");
    EXPECT_EQ(f.parts[6].mark, 'Q');
    // The scale is compared as raw float bits, so no float rounding can enter the comparison.
    struct Want { int i; const char* name; int w, h; std::uint32_t scaleBits; };
    for (const Want w : {Want{3, "n1", 300, 100, 0x3F000000}, Want{4, "n2", 150, 120, 0x3F800000}}) {
        testbytes::ByteBuilder part = testbytes::PartBytes('A', 'n', w.name);
        // The expected records are built at fixed byte positions. They carry the '3' set on the
        // caption row and the depth 33 of b, the part before them, with w and h taken from the
        // sizes table.
        part.U8(2, '3').Fill(69, 14, 0).Raw(69, "---").Fill(151, 220, 0).Raw(85, w.name);
        part.Fill(504, 9, 0).Raw(504, "0.00").U8(485, ' ').U8(486, ' ').U8(513, ' ');
        part.I32(516, 200).I32(520, 200).I32(524, 33).I32(532, w.w).I32(536, w.h).F32Bits(540, w.scaleBits);
        EXPECT_EQ(f.parts[static_cast<std::size_t>(w.i)].bytes, part.bytes()) << w.name;
        EXPECT_EQ(f.parts[static_cast<std::size_t>(w.i)].faceBytes, testbytes::FaceBytes('0').bytes()) << w.name;
    }
}

// Trace of the four cases: 98 parts with 5 ticked allows 2, which reaches 100. At 100, and at 120
// which is already over, nothing is added. With 10 parts all 4 go in. A refusal text appears only
// when nothing could be added, not when only some of the ticked pictures fit.
TEST(AddFittingPics, PartLimitOfTheDialog) {
    struct Case { int parts, ticked, added; };
    for (const Case c : {Case{98, 5, 2}, Case{100, 3, 0}, Case{120, 3, 0}, Case{10, 4, 4}}) {
        std::string spec = "T:上装";
        for (int i = 1; i < c.parts; ++i) spec += " p" + std::to_string(i);
        Dialog d(spec);
        for (int i = 0; i < c.ticked; ++i) Dialog::Touch(d.Pics() / ("new" + std::to_string(i) + ".png"));
        d.dlg.Start(AddPicturesMode::AddToCategory, -1);
        d.TickAll();
        const AddPicturesReport r = d.dlg.AddToCategory(0);
        EXPECT_EQ(r.added, c.added) << c.parts;
        EXPECT_EQ(d.store.PartCount(), c.parts + c.added);
        EXPECT_EQ(r.refusal.empty(), c.added > 0);
        // Mode 9 with the same project: the same room.
        Dialog e(spec);
        e.dlg.Start(AddPicturesMode::AddOrReplace, 1);
        e.dlg.SetSourceFolder(d.Pics());
        for (int i = 0; i < static_cast<int>(e.dlg.entries().size()); ++i)
            if (e.dlg.entries()[static_cast<std::size_t>(i)].title.starts_with("new")) e.dlg.Toggle(i);
        EXPECT_EQ(e.dlg.AddOrReplace(false).added, c.added) << c.parts;
        EXPECT_EQ(e.store.PartCount(), c.parts + c.added);
    }
}

// The reference is row 2, b. The copies go right after the caption row, so b moves to 4, and each
// copy equals b's part and face records except for the name and picture name.
TEST(AddFittingPics, ModeNineCopiesTheReferencePartFromAChosenFolder) {
    Dialog d("T:上装 a b T:下装 c");
    d.store.Part(2).SetVoiceText("你好");
    d.store.Part(2).SetPrice("99.00");
    d.store.Part(2).SetDepth(12);
    d.store.Face(2).SetFaceCountLetter('2');
    const fs::path src = d.dir.path() / "外部图片";
    for (const char* t : {"y1", "y2"}) Dialog::Touch(src / (std::string(t) + ".png"), t);
    d.dlg.Start(AddPicturesMode::AddOrReplace, 2);
    EXPECT_EQ(d.dlg.ReferenceText(), "替换参照:b");
    d.dlg.SetSourceFolder(src);
    d.TickAll();
    const AddPicturesReport r = d.dlg.AddOrReplace(false);
    ASSERT_EQ(r.added, 2);
    EXPECT_EQ(d.Names(), (Names{"上装", "y1", "y2", "a", "b", "下装", "c"}));
    for (int i : {1, 2}) {
        PartRecord want = d.store.Part(4);
        want.SetName(d.store.Part(i).Name());
        want.SetPictureName(d.store.Part(i).Name());
        EXPECT_EQ(d.store.Part(i), want);
        EXPECT_EQ(d.store.Face(i), d.store.Face(4));
        EXPECT_TRUE(fs::exists(d.Pics() / (d.store.Part(i).Name() + ".png")));
    }
    // Without replace-all nothing is removed, so a's picture stays.
    EXPECT_TRUE(fs::exists(d.Pics() / "a.png"));
    const dm3test::File f = dm3test::Read(d.ProjectFile());
    ASSERT_EQ(f.n, 7);
    EXPECT_EQ(f.parts[1].depth, 12);
}

// Rows are 上装 0, a 1, lock 2 (a 'K' row), b 3, 下装 4, c 5. Replacing the category removes a and b
// but keeps the locked row. b's and c's records name the same picture.
TEST(AddFittingPics, ReplaceAllKeepsLockedRowsAndSharedPictures) {
    Dialog d("T:上装 a K:lock b T:下装 c");
    d.store.Part(3).SetPictureName("shared");
    d.store.Part(5).SetPictureName("shared");
    Dialog::Touch(d.Pics() / "shared.png");
    const fs::path src = d.dir.path() / "src";
    for (const char* t : {"y1", "y2"}) Dialog::Touch(src / (std::string(t) + ".png"));
    // Slot 1 holds a (part 1) and is the current slot. Slot 2 holds lock (part 2) and slot 5 holds
    // c (part 5).
    d.slots.Slot(1) = StageSlot{'Y', ' ', 'Y', "a", -1, 1, 1, 1, 1, 1, 1, 1};
    d.slots.Slot(2) = StageSlot{'Y', ' ', 'Y', "lock", -1, 1, 1, 1, 1, 1, 1, 2};
    d.slots.Slot(5) = StageSlot{'Y', ' ', 'Y', "c", -1, 1, 1, 1, 1, 1, 1, 5};
    d.slots.SetCurrent(1);
    int selected = 3;

    d.dlg.Start(AddPicturesMode::AddOrReplace, 1);
    d.dlg.SetSourceFolder(src);
    d.TickAll();
    const AddPicturesReport r = d.dlg.AddOrReplace(true);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.removed, 2);
    EXPECT_EQ(d.Names(), (Names{"上装", "y1", "y2", "lock", "下装", "c"}));
    EXPECT_FALSE(fs::exists(d.Pics() / "a.png"));
    EXPECT_TRUE(fs::exists(d.Pics() / "shared.png")) << "still used by c";
    EXPECT_TRUE(fs::exists(d.Pics() / "lock.png"));
    EXPECT_TRUE(r.failedDeletes.empty());

    // a is removed, so slot 1 is freed and is no longer current. lock moves from 2 to 3 because
    // two rows were inserted and one removed before it. c stays at 5 (two in, two out). The
    // selected b is gone, which gives −1.
    ApplyRecordMoves(r.moves, d.slots, selected);
    EXPECT_FALSE(d.slots.Occupied(1, d.store.PartCount())) << "a is gone";
    EXPECT_EQ(d.slots.Current(), kNoSlot);
    EXPECT_EQ(d.slots.Slot(2).part, 3);
    EXPECT_EQ(d.slots.Slot(5).part, 5);
    EXPECT_EQ(selected, -1);

    const dm3test::File f = dm3test::Read(d.ProjectFile());
    ASSERT_EQ(f.n, 6);
    EXPECT_EQ(f.parts[3].rowType, 'K');
    EXPECT_EQ(f.parts[5].pictureGbk, "shared");
}

// Without SetSourceFolder the mode-9 list is the project's own picture folder, since "a" is listed
// there once hide-added is off.
TEST(AddFittingPics, SourceThatIsTheProjectsOwnFileIsNeitherCopiedNorDeleted) {
    Dialog d("T:上装 a b T:下装 c");
    Dialog::Touch(d.Pics() / "a.png", "original");
    d.dlg.Start(AddPicturesMode::AddOrReplace, 1);
    d.dlg.SetHideAdded(false);  // the project's own folder, its own pictures listed
    for (int i = 0; i < static_cast<int>(d.dlg.entries().size()); ++i)
        if (d.dlg.entries()[static_cast<std::size_t>(i)].title == "a") d.dlg.Toggle(i);
    const AddPicturesReport r = d.dlg.AddOrReplace(true);
    EXPECT_EQ(r.added, 1);
    EXPECT_TRUE(d.files.copies.empty());
    // a.png is both the source and a picture of a replaced part, so it is neither copied onto
    // itself nor deleted. Only b's picture is removed.
    EXPECT_EQ(d.files.removes, (Names{"b"}));
    std::ifstream in(d.Pics() / "a.png");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "original");
    EXPECT_EQ(d.Names(), (Names{"上装", "a", "下装", "c"}));
}

// y2's copy fails and a's delete fails. The records of a and b are still replaced by the one copy
// that worked.
TEST(AddFittingPics, FailedCopiesAndDeletesAreReported) {
    Dialog d("T:上装 a b T:下装 c");
    const fs::path src = d.dir.path() / "src";
    for (const char* t : {"y1", "y2"}) Dialog::Touch(src / (std::string(t) + ".png"));
    d.files.failCopy = {"y2"};
    d.files.failRemove = {"a"};
    d.dlg.Start(AddPicturesMode::AddOrReplace, 1);
    d.dlg.SetSourceFolder(src);
    d.TickAll();
    const AddPicturesReport r = d.dlg.AddOrReplace(true);
    EXPECT_EQ(r.added, 1);
    ASSERT_EQ(r.failedCopies.size(), 1u);
    EXPECT_NE(r.failedCopies[0].find("y2"), std::string::npos);
    ASSERT_EQ(r.failedDeletes.size(), 1u);
    EXPECT_NE(r.Problems().find("复制失败"), std::string::npos);
    EXPECT_EQ(d.Names(), (Names{"上装", "y1", "下装", "c"}));
    // y2 keeps the uppercase 'Y' of a ticked entry, not the 'y' of an added one.
    EXPECT_EQ(d.dlg.entries()[1].tick, 'Y') << "y2 was not added";

    // When no picture could be copied, nothing is replaced.
    Dialog e("T:上装 a b");
    Dialog::Touch(src / "y3.png");
    e.files.failCopy = {"y1", "y2", "y3"};
    e.dlg.Start(AddPicturesMode::AddOrReplace, 1);
    e.dlg.SetSourceFolder(src);
    e.TickAll();
    EXPECT_EQ(e.dlg.AddOrReplace(true).added, 0);
    EXPECT_EQ(e.Names(), (Names{"上装", "a", "b"}));
    EXPECT_TRUE(fs::exists(e.Pics() / "a.png"));
    // A zero modified counter shows the store was never marked changed.
    EXPECT_EQ(e.store.ModifiedCounter(), 0);
}

// The copy into the project writes through the one save: a folder where
// the picture should go, or a source that is gone, is refused with the
// reason in words, and what stood there stays.
TEST(AddFittingPics, PictureCopiesAreSavesThatSayWhyTheyFail) {
    testsupport::TempDir dir;
    dir.write("from.png", "new picture");
    dir.write("old.png", "old picture");
    fs::create_directories(dir / "folder.png");
    // The expected reasons below name only the file, such as "folder.png", not its full path.
    testsupport::ScopedCwd cwd(dir.path());
    PictureFileOps ops;
    std::string why;
    // Copying onto an existing file replaces its contents.
    EXPECT_TRUE(ops.Copy(dir / "from.png", dir / "old.png", why)) << why;
    EXPECT_EQ(testsupport::ReadAll(dir / "old.png"), testsupport::ReadAll(dir / "from.png"));
    EXPECT_FALSE(ops.Copy(dir / "from.png", dir / "folder.png", why));
    EXPECT_EQ(why, "无法写入 folder.png: 是一个文件夹");
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    EXPECT_FALSE(ops.Copy(dir / "gone.png", dir / "old.png", why));
    EXPECT_EQ(why, "无法读取 gone.png: 文件不存在");
    EXPECT_FALSE(ops.Copy(dir / "folder.png", dir / "old.png", why));
    EXPECT_EQ(why, "无法读取 folder.png: 是一个文件夹");
    // The three refused copies left old.png as the first copy wrote it.
    EXPECT_EQ(testsupport::ReadAll(dir / "old.png"), testsupport::ReadAll(dir / "from.png"));
}

TEST(AddFittingPics, TitlesThatCannotBeNamesAreSkipped) {
    Dialog d("T:上装 a");
    // Seventy one-byte characters are more than a name can hold. The emoji has no GBK form, while
    // 好 does, so only 好 is added.
    const std::string tooLong(70, 'x');
    for (const std::string& t : {std::string("好"), std::string("emoji\xF0\x9F\x98\x80"), tooLong})
        Dialog::Touch(d.Pics() / (t + ".png"));
    d.dlg.Start(AddPicturesMode::AddToCategory, -1);
    d.TickAll();
    const AddPicturesReport r = d.dlg.AddToCategory(0);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(d.Names(), (Names{"上装", "a", "好"}));
}

TEST(AddFittingPics, RenamingACategoryCountsAsAChange) {
    Dialog d("T:上装 a");
    AddFittingPics& dlg = d.dlg;
    EXPECT_TRUE(dlg.RenameCategory(0, "外套"));
    EXPECT_EQ(d.store.Part(0).Name(), "外套");
    EXPECT_EQ(d.store.ModifiedCounter(), 1);
    EXPECT_FALSE(dlg.RenameCategory(1, "x")) << "not a caption row";
    // 40 bytes of 'x' plus 12 Chinese characters of 2 GBK bytes each make 64. The name keeps 40 +
    // 10×2 = 60 bytes and cuts between characters.
    EXPECT_TRUE(dlg.RenameCategory(0, std::string(40, 'x') + "一二三四五六七八九十一二"));
    EXPECT_EQ(d.store.Part(0).Name(), std::string(40, 'x') + "一二三四五六七八九十") << "60 bytes";
    // A name the project file cannot hold changes nothing.
    EXPECT_FALSE(dlg.RenameCategory(0, "한국"));
    EXPECT_EQ(d.store.Part(0).Name(), std::string(40, 'x') + "一二三四五六七八九十");
    // The refused Korean name left the counter at the 2 of the two successful renames.
    EXPECT_EQ(d.store.ModifiedCounter(), 2);
}

}  // namespace
