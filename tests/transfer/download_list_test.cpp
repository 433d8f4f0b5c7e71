// List pages of the download host and the addresses of the listed files.
#include "transfer/download_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(DownloadList, PagesGiveTheirNames) {
    std::string hundredFifty;
    // 150 names, p0 to p149, each followed by a comma; only the first 101 of them, p0 to p100, are
    // expected back.
    for (int i = 0; i < 150; ++i) hundredFifty += "p" + std::to_string(i) + ",";
    Names first101;
    for (int i = 0; i < 101; ++i) first101.push_back("p" + std::to_string(i));
    std::string gbk106;
    // Each of these 53 characters takes two GBK bytes, so the string is 106 bytes, the longest
    // name the list keeps.
    for (int i = 0; i < 53; ++i) gbk106 += "\xBA\xEC";  // 53 × 红: exactly 106 bytes

    // In the last case, 'a' and 52 whole characters fill 105 bytes, so the 106-byte limit falls
    // inside the 53rd character. That character is dropped whole, leaving 'a' plus 104 bytes.
    struct Case {
        const char* what;
        std::string page;
        Names names;
    } cases[] = {
        {"three names, two commas", "a.rar,b.rar,c.rar", {"a.rar", "b.rar", "c.rar"}},
        {"the same with a comma behind", "a.rar,b.rar,c.rar,", {"a.rar", "b.rar", "c.rar"}},
        {"only two commas: two empty names", ",,", {"", ""}},
        {"an empty page", "", {}},
        {"line breaks and blanks around names", "a.rar,\r\n b.rar ,\r\n", {"a.rar", "b.rar"}},
        {"blanks inside a name stay", "spring 2010.rar,", {"spring 2010.rar"}},
        {"150 names fill 101 slots", hundredFifty, first101},
        {"200 characters keep 106", std::string(200, 'x') + ",y", {std::string(106, 'x'), "y"}},
        {"a cut never halves a character", gbk106 + "\xBA\xEC,", {gbk106}},
        {"a cut one byte into a character", "a" + gbk106 + ",", {"a" + gbk106.substr(0, 104)}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description, since all cases share one EXPECT.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(transfer::ParseFileList(c.page), c.names);
    }
}

TEST(DownloadList, AddressesOfListedFiles) {
    // The base is everything before the last '/', so the file name is dropped and the folder is
    // kept.
    EXPECT_EQ(transfer::GetBaseUrl("http://h/dressDLoad2010/FittoraProjLst.htm"), "http://h/dressDLoad2010");
    EXPECT_EQ(transfer::GetBaseUrl("http://h:81/list.htm"), "http://h:81");
    // A URL with no usable '/' comes back unchanged.
    EXPECT_EQ(transfer::GetBaseUrl("list.htm"), "list.htm");
    EXPECT_EQ(transfer::GetBaseUrl("/list.htm"), "/list.htm");  // a '/' at position 0 does not count
    // Letters, digits, '-', '_', '.' and '~' pass through unescaped.
    EXPECT_EQ(transfer::FileUrl("http://h/d", "a-b_c.~1.rar"), "http://h/d/a-b_c.~1.rar");
    // Every other byte, including a blank, '?', '#' and each byte of a two-byte GBK character,
    // becomes '%' and two upper-case hex digits.
    EXPECT_EQ(transfer::FileUrl("http://h/d", "\xB4\xBA \xD7\xB0?#.rar"), "http://h/d/%B4%BA%20%D7%B0%3F%23.rar");
}

TEST(DownloadList, OnlyPlainNamesCanBeDownloaded) {
    // A GBK name that is accepted comes back as UTF-8 text.
    EXPECT_EQ(transfer::DownloadableName("\xB4\xBA\xD7\xB0.rar"), "春装.rar");
    EXPECT_EQ(transfer::DownloadableName(std::string(160, 'a')), std::string(160, 'a'));
    // The refused names are empty, a parent reference, names containing either path separator, a
    // control byte, bytes that do not convert, a name over 160 bytes, and the name of the record
    // file itself.
    for (const std::string& bad : {std::string(), std::string(".."), std::string("../x.rar"), std::string("a/b"),
                                  std::string("a\\b"), std::string("a\x01"), std::string("\xFF\xFF"),
                                  std::string(161, 'a'), std::string("fittoraDLoadRec.3if")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(transfer::DownloadableName(bad).has_value());
    }
}

// The shop writes its page in GBK or in UTF-8 (a Windows editor puts a
// byte-order mark in front); the names read the same either way.
TEST(DownloadList, PagesAreReadInTheEncodingTheyAreWrittenIn) {
    using transfer::PageEncoding;
    const std::string summerGbk = "\xCF\xC4\xD7\xB0.rar";  // 夏装.rar
    // The limit counts GBK bytes, not UTF-8 bytes. red53 is 106 bytes in GBK and 159 in UTF-8, and
    // red54 is 108 in GBK, so red54 is cut back to red53.
    std::string red53, red54;  // 红: three bytes in UTF-8, two in GBK
    for (int i = 0; i < 53; ++i) red53 += "红";
    red54 = red53 + "红";
    struct Case {
        const char* what;
        std::string page;
        PageEncoding encoding;
        std::vector<std::string> bytes;  // as the page holds them
        std::vector<std::string> texts;  // as the list shows them
    } cases[] = {
        {"a UTF-8 page", "夏装.rar,Summer.rar,\r\n", PageEncoding::Utf8, {"夏装.rar", "Summer.rar"},
         {"夏装.rar", "Summer.rar"}},
        {"a GBK page", summerGbk + ",Summer.rar", PageEncoding::Gbk, {summerGbk, "Summer.rar"},
         {"夏装.rar", "Summer.rar"}},
        {"a byte-order mark is no part of the first name", "\xEF\xBB\xBFSummer.rar,夏装.rar", PageEncoding::Utf8,
         {"Summer.rar", "夏装.rar"}, {"Summer.rar", "夏装.rar"}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", PageEncoding::Utf8, {}, {}},
        {"GBK that looks like UTF-8 at first (联通)", "\xC1\xAA\xCD\xA8.rar", PageEncoding::Gbk,
         {"\xC1\xAA\xCD\xA8.rar"}, {"联通.rar"}},
        {"a page of plain letters", "a.rar,b.rar", PageEncoding::Gbk, {"a.rar", "b.rar"}, {"a.rar", "b.rar"}},
        {"a UTF-8 name keeps what takes 106 bytes in GBK", red54 + "," + red53 + ",", PageEncoding::Utf8,
         {red53, red53}, {red53, red53}},
        {"bytes after a mark that are no UTF-8 show as '?'", "\xEF\xBB\xBF\xFF\xFEx.rar", PageEncoding::Utf8,
         {"\xFF\xFEx.rar"}, {"??x.rar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ReadListPage settles the encoding once for the whole page and drops a leading byte-order
        // mark. For each name it keeps the page's own bytes and a UTF-8 text; a page of plain
        // ASCII with no mark counts as GBK.
        const transfer::ListPage page = transfer::ReadListPage(c.page);
        EXPECT_EQ(page.encoding, c.encoding);
        std::vector<std::string> bytes, texts;
        for (const auto& n : page.names) {
            bytes.push_back(n.bytes);
            texts.push_back(n.text);
        }
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(texts, c.texts);
    }
}

// A listed file is asked for by the page's bytes of its name first, then by
// the other encoding's; the record keeps its name in GBK, so a name GBK
// cannot hold is no download.
TEST(DownloadList, ListedFilesAreAskedForByBothNames) {
    using transfer::PageEncoding;
    const std::string base = "http://h/dressDLoad2010";
    // Both URLs name the same file: one escapes the UTF-8 bytes of the name, the other its GBK
    // bytes.
    const std::string utf8Url = base + "/%E5%A4%8F%E8%A3%85.rar", gbkUrl = base + "/%CF%C4%D7%B0.rar";
    const transfer::ListedName fromUtf8{"夏装.rar", "夏装.rar"};
    const transfer::ListedName fromGbk{"\xCF\xC4\xD7\xB0.rar", "夏装.rar"};
    EXPECT_EQ(transfer::FileUrls(base, fromUtf8, PageEncoding::Utf8), (Names{utf8Url, gbkUrl}));
    EXPECT_EQ(transfer::FileUrls(base, fromGbk, PageEncoding::Gbk), (Names{gbkUrl, utf8Url}));
    // A plain ASCII name has the same bytes in both encodings, so only one URL is produced.
    EXPECT_EQ(transfer::FileUrls(base, {"Summer.rar", "Summer.rar"}, PageEncoding::Utf8), (Names{base + "/Summer.rar"}));

    EXPECT_EQ(transfer::DownloadableName(fromUtf8, PageEncoding::Utf8), "夏装.rar");
    EXPECT_EQ(transfer::DownloadableName(fromGbk, PageEncoding::Gbk), "夏装.rar");
    std::string red80;
    for (int i = 0; i < 80; ++i) red80 += "红";
    for (const std::string& bad : {std::string("한국.rar"), red80 + "红.rar" /* 166 bytes in GBK */,
                                  std::string("fittoraDLoadRec.3if"), std::string("../x.rar"), std::string(),
                                  std::string("\xFF.rar")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(transfer::DownloadableName(transfer::ListedName{bad, bad}, PageEncoding::Utf8).has_value());
    }
    // red80 is exactly 160 GBK bytes and is accepted; one more character with ".rar" is refused
    // above.
    EXPECT_EQ(transfer::DownloadableName(transfer::ListedName{red80, red80}, PageEncoding::Utf8), red80);
}

}  // namespace
