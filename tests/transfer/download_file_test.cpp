// Downloading a listed file from a real server on the loopback interface.
#include "transfer/download_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/decimal_comma.h"
#include "tests/support/http_test_server.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::HttpTestServer;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {


// Counts every entry, hidden temporaries included, so a count of 1 means nothing but the target is
// left.
std::size_t FilesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The target lies in a folder with a non-ASCII name that does not exist yet, so a passing download
// shows the folder gets made. lowSpeedSeconds of 1 lets the stall cases fail within about a
// second.
class DownloadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        site.write("p.rar", testsupport::PatternBytes(100000));
        site.write("one.bin", std::string("x"));
        server = std::make_unique<HttpTestServer>(site.path());
        ASSERT_TRUE(server->running());
        target = base / "服饰搭配下载专区" / "p.rar";
        options.lowSpeedSeconds = 1;
        options.progress = [this](const transfer::DownloadProgress& p) { reports.push_back(p); };
    }
    int Download(const std::string& path) { return transfer::DownloadFile(server->url(path), target, options); }

    TempDir site, base;
    std::unique_ptr<HttpTestServer> server;
    fs::path target;
    transfer::DownloadOptions options;
    std::vector<transfer::DownloadProgress> reports;
};

TEST_F(DownloadFileTest, AWholeFileArrivesWithProgress) {
    ASSERT_EQ(Download("/files/p.rar"), transfer::kDownloadDone);
    EXPECT_EQ(ReadAll(target), testsupport::PatternBytes(100000));
    EXPECT_EQ(FilesIn(target.parent_path()), 1u);  // no temporary file left
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().received, 100000u);
    EXPECT_EQ(reports.back().length, 100000);
    EXPECT_EQ(reports.back().percent, 100);
    // 100000 bytes / 1024 = 97.66, shown as 97 KB.
    EXPECT_EQ(reports.back().line.rfind("97 KB / 97 KB @ ", 0), 0u) << reports.back().line;
    // The first chunk's rate is taken over 10 ms, whenever it came.
    EXPECT_EQ(reports.front().line, transfer::RateLine(reports.front().received, 100000, 10));
    // Every report moves forward by at most 16384 bytes.
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GT(reports[i].received, reports[i - 1].received);
        EXPECT_LE(reports[i].received - reports[i - 1].received, 16384u);
    }

    // Without a length the bar has nothing to show and the total reads 0.
    reports.clear();
    ASSERT_EQ(Download("/nolength/p.rar"), transfer::kDownloadDone);
    EXPECT_EQ(ReadAll(target), testsupport::PatternBytes(100000));
    EXPECT_EQ(reports.back().percent, -1);
    EXPECT_EQ(reports.back().line.rfind("97 KB / 0 KB @ ", 0), 0u) << reports.back().line;
}

// A download of a name removes the temporaries that killed downloads of the
// same name left (their process is gone), and no others; a name that is a
// link gets the file it names written.
TEST_F(DownloadFileTest, ADownloadRemovesItsOwnStaleTemporariesAndWritesThroughLinks) {
    // The pid of a process that has ended. Temporaries named with it belong to a download nobody
    // is running any more.
    const pid_t child = testsupport::EndedProcessId();
    ASSERT_GT(child, 0);
    const std::string gone = std::to_string(child);
    const fs::path folder = target.parent_path();
    base.write(fs::path("服饰搭配下载专区") / (".p.rar.part-" + gone + "-0"), "half a download");
    base.write(fs::path("服饰搭配下载专区") / (".q.rar.part-" + gone + "-0"), "another name's");
    base.write(fs::path("服饰搭配下载专区") / "real.rar", "old");
    // The target is a relative link to real.rar in the same folder. The download must fill
    // real.rar and leave the link in place.
    fs::create_symlink("real.rar", target);
    ASSERT_EQ(Download("/files/p.rar"), transfer::kDownloadDone);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(ReadAll(folder / "real.rar"), testsupport::PatternBytes(100000));
    // Only the stale p.rar temporary is gone. The q.rar one stays because it belongs to another
    // name.
    EXPECT_EQ(testsupport::FileNames(folder),
              (std::vector<std::string>{".q.rar.part-" + gone + "-0", "p.rar", "real.rar"}));
}

TEST_F(DownloadFileTest, AFailedDownloadKeepsTheEarlierCopy) {
    // The good copy made here must survive every failing case below, with no temporary left beside
    // it.
    ASSERT_EQ(Download("/files/p.rar"), transfer::kDownloadDone);
    std::atomic<bool> cancel{false};
    struct Case {
        const char* what;
        std::string url;
        int result;
    } cases[] = {
        {"404", server->url("/files/missing.rar"), transfer::kDownloadOpenFailed},
        {"server error", server->url("/status/503"), transfer::kDownloadOpenFailed},
        {"body cut short", server->url("/short/p.rar"), transfer::kDownloadReadFailed},
        {"stall", server->url("/stall/one.bin"), transfer::kDownloadReadFailed},
        {"no server", "http://127.0.0.1:1/p.rar", transfer::kDownloadOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(transfer::DownloadFile(c.url, target, options), c.result);
        EXPECT_EQ(ReadAll(target), testsupport::PatternBytes(100000));
        EXPECT_EQ(FilesIn(target.parent_path()), 1u);
    }

    // Offline: nothing is asked of the network.
    options.online = [](std::string_view) { return false; };
    EXPECT_EQ(Download("/files/p.rar"), transfer::kDownloadOffline);
    options.online = nullptr;

    // Cancelled while the server stalls.
    options.cancel = &cancel;
    // The stall limit is raised to 60 s so the cancel flag, raised after 300 ms, is what ends this
    // download.
    options.lowSpeedSeconds = 60;
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    EXPECT_EQ(Download("/stall/p.rar"), transfer::kDownloadCancelled);
    raiser.join();
    EXPECT_EQ(ReadAll(target), testsupport::PatternBytes(100000));
    EXPECT_EQ(FilesIn(target.parent_path()), 1u);

    // The target's name is taken by a folder: the file cannot be put there.
    fs::remove(target);
    // The folder is given a child so it is not empty, and the count of 1 afterwards is that
    // folder.
    fs::create_directories(target / "x");
    cancel = false;
    EXPECT_EQ(Download("/files/p.rar"), transfer::kDownloadCreateFailed);
    EXPECT_EQ(FilesIn(target.parent_path()), 1u);
}

// The same file under two names: the second is asked for only when the
// server has no file at the first; any other failure is the result.
TEST_F(DownloadFileTest, TheNextNameIsAskedForOnlyWhenTheServerHasNoFileAtTheFirst) {
    site.write("夏装.rar", testsupport::PatternBytes(30000));
    // The same name written in two percent-encodings; the /utf8/ and /gbk/ routes serve the file
    // at only one of them.
    const std::string utf8 = "%E5%A4%8F%E8%A3%85.rar", gbk = "%CF%C4%D7%B0.rar";
    std::vector<std::string> tried;
    options.trying = [&](const std::string& url) { tried.push_back(url); };
    struct Case {
        const char* what;
        std::vector<std::string> urls;
        int result;
        std::size_t used;
    } cases[] = {
        {"found by the first name", {server->url("/utf8/" + utf8), server->url("/utf8/" + gbk)},
         transfer::kDownloadDone, 0},
        {"a UTF-8 server has no file at the GBK name", {server->url("/utf8/" + gbk), server->url("/utf8/" + utf8)},
         transfer::kDownloadDone, 1},
        {"a GBK server has no file at the UTF-8 name", {server->url("/gbk/" + utf8), server->url("/gbk/" + gbk)},
         transfer::kDownloadDone, 1},
        {"not found by either", {server->url("/utf8/" + gbk), server->url("/files/none.rar")},
         transfer::kDownloadOpenFailed, 1},
        {"a server error is not asked again", {server->url("/status/503"), server->url("/utf8/" + utf8)},
         transfer::kDownloadOpenFailed, 0},
        {"a body cut short is not asked again", {server->url("/short/p.rar"), server->url("/utf8/" + utf8)},
         transfer::kDownloadReadFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(target);
        tried.clear();
        // 99 is not a valid index here, so the check below shows that `used` was written.
        std::size_t used = 99;
        EXPECT_EQ(transfer::DownloadFirstFound(c.urls, target, options, &used), c.result);
        EXPECT_EQ(used, c.used);
        // `trying` is called only for names after the first. Used 1 expects exactly urls[1]; used
        // 0 expects nothing.
        EXPECT_EQ(tried, std::vector<std::string>(c.urls.begin() + 1, c.urls.begin() + 1 + static_cast<long>(c.used)));
        if (c.result == transfer::kDownloadDone) EXPECT_EQ(ReadAll(target), testsupport::PatternBytes(30000));
        else EXPECT_FALSE(fs::exists(target));
    }
}

TEST(DownloadWork, RateLinesKeepTheirPointUnderADecimalComma) {
    testsupport::DecimalComma comma;
    ASSERT_TRUE(comma.ok()) << "de_DE.UTF-8 is not generated (tools/setup.sh)";
    // 3072 B over 2000 ms is 1.5 KB/s, which must be printed with a point even under the German
    // locale.
    EXPECT_EQ(transfer::RateLine(3072, 10240, 2000), "3 KB / 10 KB @ 1.5 KB/s");
}

TEST(DownloadWork, RateLinesAndTheWorkRecord) {
    EXPECT_EQ(transfer::RateLine(2048, 10240, 1000), "2 KB / 10 KB @ 2.0 KB/s");
    // A length of -1 shows as 0 KB. 1024 B over the 10 ms used for 0 ms gives 100.0 KB/s.
    EXPECT_EQ(transfer::RateLine(1024, -1, 0), "1 KB / 0 KB @ 100.0 KB/s");  // 0 ms counts as 10
    // 6e9 / 1024 = 5859375 exactly, which shows that sizes beyond 32 bits are carried through.
    EXPECT_EQ(transfer::RateLine(6'000'000'000ull, 6'000'000'000ll, 1000), "5859375 KB / 5859375 KB @ 5859375.0 KB/s");

    TempDir base;
    // The record is written only into an existing JXCellTemp folder; it is not created.
    EXPECT_FALSE(transfer::WriteWorkRecord(base.path()));
    EXPECT_FALSE(fs::exists(base / "JXCellTemp"));
    fs::create_directories(base / "JXCellTemp");
    ASSERT_TRUE(transfer::WriteWorkRecord(base.path()));
    const auto b = ReadAll(base / "JXCellTemp" / "jxClothDownRec.jxr");
    ASSERT_EQ(b.size(), 400u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The 400-byte record holds blanks at 0 and at 367 to 372, and zero bytes everywhere else.
        const bool blank = i == 0 || (i >= 367 && i <= 372);
        EXPECT_EQ(b[i], blank ? ' ' : 0) << i;
    }
}

}  // namespace
