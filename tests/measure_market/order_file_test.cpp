// The order file: its bytes read back by a reader written from the file's
// column table alone, the column layout's overlaps (never splitting a
// character), and writing: the folder, the question before replacing, bad
// order numbers and write failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "measure_market/order_file.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"

using namespace measure_market;
namespace fs = std::filesystem;

namespace {

// Converts a UTF-8 literal to the file's GBK bytes and takes the result without a check, so tests
// pass it only text that GBK can hold.
std::string G(std::string_view utf8) { return *platform::Utf8ToGbk(utf8); }
// Turns GBK bytes from the file back into UTF-8 so they can be compared with the test's literals.
std::string U(std::string_view gbk) { return platform::GbkToUtf8(gbk); }

// Strips only spaces, from both ends, because every column is padded with blanks; for example, "
// 1     " becomes "1".
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// An order file as its columns say, read from the bytes with no help from
// the writer.
struct ReadRow {
    // One order line's nine columns, in the order they appear in the file, each decoded and
    // trimmed.
    std::string no, code, name, price, quantity, unit, amount, size, colour;
};
// Everything ReadBack finds in an order file: the raw GBK lines, the three header fields, the item
// rows and the optional total line.
struct ReadOrder {
    std::vector<std::string> lines;  // GBK, without CR LF
    std::string orderNo, orderer, contact;
    std::vector<ReadRow> rows;
    bool hasTotal = false;
    std::string totalQuantity, totalAmount;
};

// Takes the bytes from 'from' up to but not including 'to', then decodes and trims them. A range
// that cuts a character in two would decode to '?', which the test at 412 catches.
std::string Field(const std::string& line, std::size_t from, std::size_t to) {
    return Trim(U(line.substr(from, to - from)));
}

// Splits the file on CR LF and reads every field at a fixed byte offset. The expected layout is: a
// 135-byte header line, a rule of 100 dashes, then, if there are any lines, a 92-byte column
// heading, a rule, 94-byte rows up to the next rule, and one final 81-byte total line.
ReadOrder ReadBack(const std::string& bytes) {
    ReadOrder r;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // A last piece with no CR LF has already failed the check above; stopping here keeps the
        // loop from running past the end.
        if (end == std::string::npos) break;
        r.lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    const std::string rule(100, '-');
    EXPECT_GE(r.lines.size(), 2u);
    // With fewer than two lines there is no header and rule to index, so the checks stop here
    // after the failure is recorded.
    if (r.lines.size() < 2) return r;
    const std::string& h = r.lines[0];
    // Each label takes two bytes per Chinese character plus one for the colon, so "定单号:" spans
    // bytes 0-6 and its value starts at 7. The three values span 7-30, 37-55 and 64-135.
    EXPECT_EQ(h.size(), 135u);
    EXPECT_EQ(h.substr(0, 7), G("定单号:"));
    EXPECT_EQ(h.substr(30, 7), G("定货人:"));
    EXPECT_EQ(h.substr(55, 9), G("联系方式:"));
    r.orderNo = Field(h, 7, 30);
    r.orderer = Field(h, 37, 55);
    r.contact = Field(h, 64, 135);
    EXPECT_EQ(r.lines[1], rule);
    // An order with no lines ends right after the first rule.
    if (r.lines.size() == 2) return r;
    EXPECT_EQ(r.lines[2].size(), 92u);
    EXPECT_EQ(r.lines[2].substr(0, 5), G(" 序号"));
    EXPECT_EQ(r.lines[2].substr(6, 15), G("  货 品 代 号  "));
    EXPECT_EQ(r.lines[2].substr(81, 4), G("尺码"));
    EXPECT_EQ(r.lines[3], rule);
    std::size_t i = 4;
    // Rows run until the next rule; if no rule follows, there is no total line.
    for (; i < r.lines.size() && r.lines[i] != rule; ++i) {
        const std::string& l = r.lines[i];
        EXPECT_EQ(l.size(), 94u);
        // Column byte ranges are: number 0-8, code 8-21, name 21-50, price 50-59, quantity 59-68,
        // unit 68-74, amount 74-83, size 83-88 and colour 88-94.
        r.rows.push_back({Field(l, 0, 8), Field(l, 8, 21), Field(l, 21, 50), Field(l, 50, 59), Field(l, 59, 68),
                          Field(l, 68, 74), Field(l, 74, 83), Field(l, 83, 88), Field(l, 88, 94)});
    }
    if (i < r.lines.size()) {
        // After the closing rule, exactly one line may follow, and it is the total.
        EXPECT_EQ(i + 2, r.lines.size());
        const std::string& t = r.lines.at(i + 1);
        EXPECT_EQ(t.size(), 81u);
        EXPECT_EQ(t.substr(19, 15), G("  合 计 金 额  "));
        EXPECT_EQ(t.substr(48, 5), G("数量:"));
        EXPECT_EQ(t.substr(66, 5), G("金额:"));
        r.hasTotal = true;
        // The total quantity is read from bytes 53-66 and the amount from 71-81, each just after
        // its label.
        r.totalQuantity = Field(t, 53, 66);
        r.totalAmount = Field(t, 71, 81);
    }
    return r;
}

// Fixes the unit, size and colour, so each test varies only the code, name, price and quantity.
OrderLineInput Line(std::string code, std::string name, std::string price, std::string quantity) {
    OrderLineInput in;
    in.code = std::move(code);
    in.name = std::move(name);
    in.price = std::move(price);
    in.quantity = std::move(quantity);
    in.unit = "件";
    in.size = "M";
    in.colour = "红色";
    return in;
}

TEST(OrderFileText, WithoutLinesHoldsTheHeaderAndOneRule) {
    OrderTable t;
    const std::string bytes = BuildOrderFileText(t, "2010A_001", "张三", "13800000000");
    // A 135-byte header, a 100-byte rule and two CR LF pairs make 239 bytes.
    EXPECT_EQ(bytes.size(), 135u + 2 + 100 + 2);
    const ReadOrder r = ReadBack(bytes);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.orderNo, "2010A_001");
    EXPECT_EQ(r.orderer, "张三");
    EXPECT_EQ(r.contact, "13800000000");
}

TEST(OrderFileText, ColumnsHoldTheLinesAndTheTotal) {
    OrderTable t;
    t.AddLine(Line("W-1001", "白色棉衬衫", "12.50", "3"), 'W', "");
    t.AddLine(Line("W-2002", "藏青百褶裙", "50", "2"), 'W', "");
    const ReadOrder r = ReadBack(BuildOrderFileText(t, "2010A_001", "李四", "店内"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].no, "1");
    EXPECT_EQ(r.rows[0].code, "W-1001");
    EXPECT_EQ(r.rows[0].name, "白色棉衬衫");
    EXPECT_EQ(r.rows[0].price, "12.50");
    EXPECT_EQ(r.rows[0].quantity, "3");
    EXPECT_EQ(r.rows[0].unit, "件");
    // 3 × 12.50 gives 37.50 and 2 × 50 gives 100.00, so the total line reads quantity 5 and amount
    // 137.50.
    EXPECT_EQ(r.rows[0].amount, "37.50");
    EXPECT_EQ(r.rows[0].size, "M");
    EXPECT_EQ(r.rows[0].colour, "红色");
    EXPECT_EQ(r.rows[1].no, "2");
    EXPECT_EQ(r.rows[1].amount, "100.00");
    ASSERT_TRUE(r.hasTotal);
    EXPECT_EQ(r.totalQuantity, "5");
    EXPECT_EQ(r.totalAmount, "137.50");
}

TEST(OrderFileText, ALineIsPlacedByteForByte) {
    OrderTable t;
    OrderLineInput in = Line("A1", "Shirt", "12.50", "3");
    in.unit = "pc";
    in.colour = "red";
    t.AddLine(in, 'M', "");
    const ReadOrder r = ReadBack(BuildOrderFileText(t, "n", "", ""));
    ASSERT_GE(r.lines.size(), 5u);
    // The pieces add up to the column widths: "  1"+5 is 8, "A1"+11 is 13, "Shirt"+24 is 29,
    // "12.50"+4 is 9, "3"+8 is 9, "pc"+4 is 6, "37.50"+4 is 9, "M"+4 is 5 and "red"+3 is 6, for 94
    // bytes. Only the row number is right-aligned.
    const std::string expected = "  1" + std::string(5, ' ') + "A1" + std::string(11, ' ') + "Shirt" +
                                 std::string(24, ' ') + "12.50" + std::string(4, ' ') + "3" + std::string(8, ' ') +
                                 "pc" + std::string(4, ' ') + "37.50" + std::string(4, ' ') + "M" +
                                 std::string(4, ' ') + "red" + std::string(3, ' ');
    EXPECT_EQ(r.lines[4], expected);
}

TEST(OrderFileText, LaterColumnsOverwriteWithoutSplittingACharacter) {
    OrderTable t;
    // 35 ASCII bytes from column 21 would reach column 56, so the price written at 50 overwrites
    // them and leaves 29 N's at 21-49.
    t.AddLine(Line("A", std::string(35, 'N'), "9", "1"), 'M', "");
    // 15 characters from column 21 reach column 51: the one on 49-50 is cut
    // by the price at 50.
    t.AddLine(Line("B", "名名名名名名名名名名名名名名名", "8", "1"), 'M', "");
    // The header's contact field holds 71 bytes. 71 is odd, so 35 whole characters (70 bytes) fit,
    // and byte 134 stays blank rather than holding half a character.
    const std::string contact = "联系方式很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长";  // 76 bytes
    const ReadOrder r = ReadBack(BuildOrderFileText(t, "x", "", contact));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.lines[4].substr(21, 29), std::string(29, 'N'));
    EXPECT_EQ(r.lines[4].substr(50, 1), "9");
    const std::string& second = r.lines[5];
    // The fifteenth character sits on bytes 49-50. The price at 50 takes its trail byte, so the
    // lead byte at 49 is blanked, leaving 14 characters (28 bytes).
    EXPECT_EQ(second.substr(21, 28), G("名名名名名名名名名名名名名名"));
    EXPECT_EQ(second[49], ' ');
    EXPECT_EQ(second.substr(50, 1), "8");
    // The header cuts the contact at its end on a character boundary.
    EXPECT_EQ(r.lines[0].size(), 135u);
    EXPECT_EQ(r.lines[0][134], ' ');
    EXPECT_EQ(r.contact, U(G(contact).substr(0, 70)));
    // If any character had been split, its bytes would decode to '?'. So finding no '?' on any
    // line shows that every overwrite respected character boundaries.
    for (const std::string& l : r.lines) EXPECT_EQ(U(l).find('?'), std::string::npos) << U(l);
}

TEST(OrderTextLine, AnOverwriteInsideACharacterBlanksItsOtherHalf) {
    // A 10-byte line, filled with blanks at the start.
    OrderTextLine l(10);
    l.Put(0, G("一二三"), {});  // bytes 0-5
    // Byte 3 is the trail of the character on 2-3, so byte 2 is blanked. Byte 4 is the lead of the
    // character on 4-5, so byte 5 is blanked. The first character on 0-1 is left alone.
    l.Put(3, "ab", {});         // starts in the second character's trail, ends in the third's lead
    EXPECT_EQ(l.bytes(), G("一") + " ab" + "     ");
    l.Put(8, G("四"), {});  // fits exactly
    EXPECT_EQ(l.bytes().substr(8), G("四"));
    // Two bytes starting at 9 would end at 11, past the 10-byte line, so the whole write is
    // dropped rather than cut.
    l.Put(9, G("五"), {});  // would pass the end: nothing is written
    EXPECT_EQ(l.bytes().substr(8), G("四"));
}

TEST(OrderNumber, OnlyPlainFileNames) {
    // Non-ASCII names and dots inside a name pass. Names that are empty, are only dots, start with
    // a dot, contain a slash or backslash, have a leading or trailing blank, or contain control
    // bytes all fail.
    for (const char* good : {"2010A_001", "定单-3", "a.b"}) EXPECT_TRUE(IsPlainOrderNumber(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", " x", "x ", ".hidden", "x\ny", "\x7f"})
        EXPECT_FALSE(IsPlainOrderNumber(bad)) << bad;
    EXPECT_FALSE(IsPlainOrderNumber("😀"));  // no GBK form
}

// Stands in for the message box: it records each request and answers from the front of 'answers',
// giving Ok once the list is empty.
struct Recorder {
    std::vector<platform::MessageRequest> shown;
    std::vector<platform::MbResult> answers;
    platform::MessageSink sink() {
        return [this](const platform::MessageRequest& r) {
            shown.push_back(r);
            if (answers.empty()) return platform::MbResult::Ok;
            const auto a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
    }
};

std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OrderFileWrite, WritesReadsBackAndAsksBeforeReplacing) {
    testsupport::TempDir base;
    OrderTable t;
    t.AddLine(Line("W-1001", "白色棉衬衫", "12.50", "3"), 'W', "");
    t.AddLine(Line("W-2002", "藏青百褶裙", "19.99", "7"), 'W', "");
    Recorder rec;
    // No file exists yet, so the write asks no question.
    ASSERT_EQ(WriteOrderFile(t, base.path(), "2010A_001", "李四", "店内", rec.sink()), OrderWriteResult::Written);
    EXPECT_TRUE(rec.shown.empty());
    const fs::path file = base / "定单数据表保存区" / "2010A_001.of3";
    const std::string bytes = FileBytes(file);
    EXPECT_EQ(bytes, BuildOrderFileText(t, "2010A_001", "李四", "店内"));

    // Read back: the rows' amounts add up to the total line, to the cent.
    const ReadOrder r = ReadBack(bytes);
    ASSERT_EQ(r.rows.size(), 2u);
    std::int64_t sum = 0, quantity = 0;
    for (const ReadRow& row : r.rows) {
        sum += ParseCents(row.amount);
        quantity += ParseCount(row.quantity);
        // Amounts are compared in cents: 3 × 1250 = 3750 and 7 × 1999 = 13993, which sum to 17743.
        EXPECT_EQ(ParseCents(row.amount), ParseCount(row.quantity) * ParseCents(row.price));
    }
    EXPECT_EQ(sum, 17743);  // 37.50 + 139.93
    EXPECT_EQ(r.totalAmount, "177.43");
    EXPECT_EQ(ParseCents(r.totalAmount), sum);
    EXPECT_EQ(ParseCount(r.totalQuantity), quantity);
    EXPECT_EQ(ListOrderTitles(base.path()), std::vector<std::string>{"2010A_001"});
    EXPECT_EQ(ReadOrderText(file), U(bytes));

    // Again: the user keeps the old file, then replaces it.
    t.DeleteLine(0);
    rec.answers = {platform::MbResult::No};
    // The file now exists, so a Yes/No question is shown. Answering No leaves the bytes exactly as
    // they were.
    EXPECT_EQ(WriteOrderFile(t, base.path(), "2010A_001", "李四", "店内", rec.sink()), OrderWriteResult::Declined);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].buttons, platform::MbButtons::YesNo);
    EXPECT_EQ(rec.shown[0].caption, "Lumora服饰搭配软件");
    EXPECT_EQ(FileBytes(file), bytes);
    rec.answers = {platform::MbResult::Yes};
    EXPECT_EQ(WriteOrderFile(t, base.path(), "2010A_001", "李四", "店内", rec.sink()), OrderWriteResult::Written);
    EXPECT_EQ(ReadBack(FileBytes(file)).totalAmount, "139.93");
    // Nothing but the order file in the folder (no temporary left behind).
    int files = 0;
    // Counting the regular files in the folder shows that the replacement left no other file
    // behind.
    for (const auto& e : fs::directory_iterator(base / "定单数据表保存区")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

// An order file whose name is a link (to a file beside it or outside the
// base), or that has a second name, is replaced in the file itself: the link
// stays and every name reads the new order.
TEST(OrderFileWrite, ReplacesTheFileBehindLinksAndSecondNames) {
    testsupport::TempDir base, outside;
    OrderTable t;
    t.AddLine(Line("W-1001", "白色棉衬衫", "12.50", "3"), 'W', "");
    const fs::path folder = base / "定单数据表保存区";
    fs::create_directories(folder);
    base.write("定单数据表保存区/real.of3", std::string("old order"));
    outside.write("客户定单.of3", std::string("old order"));
    // Three setups: a relative link to a file beside it, a link to a file outside the base, and a
    // file with a second hard-linked name.
    fs::create_symlink("real.of3", folder / "2010A_001.of3");
    fs::create_symlink(outside / "客户定单.of3", folder / "2010A_002.of3");
    base.write("定单数据表保存区/2010A_003.of3", std::string("old order"));
    fs::create_hard_link(folder / "2010A_003.of3", folder / "备份.of3");
    struct Case {
        const char* orderNo;
        fs::path file;  // what must hold the new order
    } cases[] = {
        {"2010A_001", folder / "real.of3"},
        {"2010A_002", outside / "客户定单.of3"},
        {"2010A_003", folder / "备份.of3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderNo);
        Recorder rec;
        rec.answers = {platform::MbResult::Yes};
        ASSERT_EQ(WriteOrderFile(t, base.path(), c.orderNo, "李四", "店内", rec.sink()), OrderWriteResult::Written);
        const std::string expected = BuildOrderFileText(t, c.orderNo, "李四", "店内");
        // The file behind the link or second name holds the new bytes, and so does the order's own
        // name.
        EXPECT_EQ(FileBytes(c.file), expected);
        EXPECT_EQ(FileBytes(folder / (std::string(c.orderNo) + ".of3")), expected);
    }
    EXPECT_TRUE(fs::is_symlink(folder / "2010A_001.of3"));
    EXPECT_TRUE(fs::is_symlink(folder / "2010A_002.of3"));
    // A count of 2 shows the second name still shares the same file and was not split off by a new
    // file.
    EXPECT_EQ(fs::hard_link_count(folder / "备份.of3"), 2u);
}

TEST(OrderFileWrite, RefusalsAndFailuresAreReported) {
    testsupport::TempDir base;
    OrderTable t;
    t.AddLine(Line("A", "a", "1", "1"), 'M', "");
    Recorder rec;
    // Both the empty number and the path that climbs out of the folder are refused. Each refusal
    // shows a message, and nothing lands outside the folder.
    EXPECT_EQ(WriteOrderFile(t, base.path(), "", "", "", rec.sink()), OrderWriteResult::BadOrderNumber);
    EXPECT_EQ(WriteOrderFile(t, base.path(), "../escape", "", "", rec.sink()), OrderWriteResult::BadOrderNumber);
    EXPECT_FALSE(fs::exists(base / "escape.of3"));
    ASSERT_EQ(rec.shown.size(), 2u);

    // The order folder's name is taken by a file.
    base.write("定单数据表保存区", std::string("x"));
    EXPECT_EQ(WriteOrderFile(t, base.path(), "A1", "", "", rec.sink()), OrderWriteResult::FolderFailed);
    ASSERT_EQ(rec.shown.size(), 3u);
    // rfind with position 0 tests only whether the message starts with this text.
    EXPECT_EQ(rec.shown[2].text.rfind(" 建 A1 定单表失败 !", 0), 0u);
    fs::remove(base / "定单数据表保存区");

    // The order file's name is taken by a folder: the user says replace, the
    // write fails and says so.
    fs::create_directories(base / "定单数据表保存区" / "A1.of3" / "inside");
    rec.answers = {platform::MbResult::Yes};
    EXPECT_EQ(WriteOrderFile(t, base.path(), "A1", "", "", rec.sink()), OrderWriteResult::WriteFailed);
    ASSERT_EQ(rec.shown.size(), 5u);
    EXPECT_EQ(rec.shown[4].text.rfind(" 建 A1 定单表失败 !", 0), 0u);
    // The failed write leaves the folder and its contents in place.
    EXPECT_TRUE(fs::is_directory(base / "定单数据表保存区" / "A1.of3" / "inside"));
}

// An order whose texts the file (GBK) cannot hold is refused with the one
// message that names them, and nothing is written.
TEST(OrderFileWrite, TextsTheFileCannotHoldAreRefused) {
    testsupport::TempDir base;
    OrderTable t;
    t.AddLine(Line("A", "a", "1", "1"), 'M', "");
    struct Case {
        // Each message quotes only the characters that cannot be stored. For "김한A" it quotes "김한"
        // together and leaves out the "A", which can be stored.
        const char *orderNo, *orderer, *contact, *message;
    } cases[] = {
        {"2026한", "", "", "定单号不能保存: 其中的“한”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。"},
        {"A1", "김한A", "", "定货人不能保存: 其中的“김한”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。"},
        {"A1", "王", "电话😀", "联系方式不能保存: 其中的“😀”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Recorder rec;
        EXPECT_EQ(WriteOrderFile(t, base.path(), c.orderNo, c.orderer, c.contact, rec.sink()),
                  OrderWriteResult::Unstorable);
        ASSERT_EQ(rec.shown.size(), 1u);
        EXPECT_EQ(rec.shown[0].text, c.message);
        EXPECT_EQ(rec.shown[0].caption, "Lumora服饰搭配软件");
    }
    // A line's text, should one ever reach the writer.
    t.SetNote(0, "ok");
    t.SetColour(0, "한");
    EXPECT_EQ(UnstorableOrderText(t, "A1", "", ""),
              "颜色不能保存: 其中的“한”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。");
    // None of the refused writes created the order folder.
    EXPECT_FALSE(fs::exists(base / "定单数据表保存区"));
}

// The order list shows a file's bytes up to its terminator, and what reads of
// bytes that are no GBK text.
TEST(OrderFileRead, TheTextEndsAtTheTerminatorAndBadBytesStillRead) {
    const std::string header = G("定单号:A1") + "\r\n" + std::string(100, '-') + "\r\n";
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {header + std::string(1, '\0') + G("序号 货品"), U(header)},
        {std::string("ab\0cd\0", 6), "ab"},
        {std::string("\0rest", 5), ""},
        {std::string("\xC7\xE0\x81\x7F\xFFz\x81", 7), "青?\x7F?z?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrderViewText(c.bytes), c.shown);
        testsupport::TempDir dir;
        dir.write("x.of3", c.bytes);
        // Reading from a file gives the same text as viewing the same bytes directly.
        EXPECT_EQ(ReadOrderText(dir / "x.of3"), c.shown);
    }
}

TEST(OrderFileList, TitlesInNameOrderUpToSixtyOne) {
    testsupport::TempDir base;
    EXPECT_TRUE(ListOrderTitles(base.path()).empty());
    // Seventy files named B101 to B170 are written in reverse order. The listing is sorted by name
    // and stops at 61, giving B101 to B161. "A.txt" would sort first if it were listed, so a first
    // title of B101 shows it is not.
    for (int i = 70; i > 0; --i) base.write(fs::path("定单数据表保存区") / ("B" + std::to_string(100 + i) + ".of3"), "x");
    base.write("定单数据表保存区/A.txt", std::string("x"));
    base.write("定单数据表保存区/Upper.OF3", std::string("x"));
    const auto titles = ListOrderTitles(base.path());
    ASSERT_EQ(titles.size(), 61u);
    EXPECT_EQ(titles.front(), "B101");
    EXPECT_EQ(titles.back(), "B161");
    base.write("定单数据表保存区/empty.of3", std::string());
    // An empty file and a missing file both yield no text.
    EXPECT_FALSE(ReadOrderText(base / "定单数据表保存区" / "empty.of3"));
    EXPECT_FALSE(ReadOrderText(base / "定单数据表保存区" / "missing.of3"));
}

}  // namespace
