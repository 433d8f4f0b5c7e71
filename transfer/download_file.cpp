/*
 * Downloads over HTTP into a platform::FileSave temporary beside the target and commits it only
 * for a complete answer. DownloadOne opens the save when the response starts, writes each chunk to
 * its descriptor and reports after it. It then maps local write failures and the HTTP outcome to a
 * DownloadResult, abandoning the save on every failure. DownloadFirstFound calls DownloadOne for
 * each address and moves on only after a 404 or 400.
 */
#include "transfer/download_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/files.h"
#include "platform/net.h"
#include "platform/number_text.h"

namespace fs = std::filesystem;

namespace transfer {
namespace {

platform::FileSave::Options DownloadSaveOptions() {
    platform::FileSave::Options options;
    options.tag = ".part-";
    options.guarded = false;  // a quit signal may end a download that hangs
    return options;
}

}  // namespace

// The rate is received / seconds / 1024. Example: 3145728 bytes of 6291456 in 1500 ms give "3072
// KB / 6144 KB @ 2048.0 KB/s". A length of 0 or -1 shows as 0 KB.
std::string RateLine(std::uint64_t received, std::int64_t length, std::int64_t elapsedMs) {
    if (elapsedMs <= 0) elapsedMs = 10;
    const double rate = static_cast<double>(received) / (static_cast<double>(elapsedMs) * 0.001) / 1024.0;
    return platform::FormatNumbers("%llu KB / %lld KB @ %1.1f KB/s", static_cast<unsigned long long>(received / 1024),
                                   static_cast<long long>(length > 0 ? length / 1024 : 0), rate);
}

namespace {

// One download; `status` gets the HTTP status of the answer (0 for none).
int DownloadOne(const std::string& url, const fs::path& path, const DownloadOptions& options, long* status) {
    *status = 0;
    // The check runs before anything touches the disk, so an offline result leaves no folder and
    // no temporary file.
    const bool online = options.online ? options.online(url) : platform::NetworkAvailable(url);
    if (!online) return kDownloadOffline;

    std::error_code ec;
    // Only the immediate parent folder is created, not its ancestors, and the error code is not
    // checked.
    fs::create_directory(path.parent_path(), ec);
    // The file reaches the disk before it replaces the old one: a crash
    // after that must not leave an empty or partial package there.
    platform::FileSave save(path, DownloadSaveOptions());
    int fd = -1;
    bool createFailed = false;
    bool writeFailed = false;
    std::uint64_t received = 0;
    std::int64_t length = -1;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The rate of a chunk is taken over the time that had passed when it was
    // asked for: 10 ms for the first, then what the clock said after the
    // chunk before it (10 when that was still 0).
    std::int64_t rateMs = 10;
    // After each written chunk, and once more for an empty body, so a successful download always
    // produces at least one report.
    auto report = [&] {
        if (options.progress) {
            DownloadProgress p;
            p.received = received;
            p.length = length;
            p.percent = platform::ProgressPercent(received, length);
            p.line = RateLine(received, length, rateMs);
            options.progress(p);
        }
        rateMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (rateMs <= 0) rateMs = 10;
    };

    platform::HttpRequest request;
    request.url = url;
    // The agent carries the steady clock's count in milliseconds, so successive requests send
    // different agents.
    char agent[48];
    std::snprintf(agent, sizeof agent, "Agent%lld",
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count()));
    request.agent = agent;
    request.headers = {"Accept: */*"};
    request.noCache = true;
    request.chunkBytes = 16384;
    request.connectTimeoutSeconds = options.connectTimeoutSeconds;
    request.lowSpeedSeconds = options.lowSpeedSeconds;
    request.cancel = options.cancel;

    platform::HttpCallbacks callbacks;
    // The temporary file is made only once the server starts an answer. `announced` becomes the
    // length shown in reports.
    callbacks.onStart = [&](std::int64_t announced) {
        length = announced;
        createFailed = !save.Begin();
        fd = save.fd();
    };
    // Returning false stops the transfer. This happens when Begin failed (fd < 0) or a write fell
    // short; the flags then decide the result.
    callbacks.onData = [&](std::span<const std::uint8_t> chunk) {
        if (fd < 0) return false;
        if (!platform::WriteAllToFd(fd, {chunk.data(), chunk.size()})) {
            writeFailed = true;
            return false;
        }
        received += chunk.size();
        report();
        return true;
    };

    const platform::HttpResult r = platform::HttpGet(request, callbacks);
    *status = r.status;
    auto fail = [&](int code) {
        save.Abandon();
        return code;
    };
    // Checked before the outcome, so a transfer stopped from onData reports kDownloadCreateFailed
    // whatever outcome HttpGet gives for it.
    if (createFailed || writeFailed) return fail(kDownloadCreateFailed);
    switch (r.outcome) {
        case platform::HttpOutcome::Ok: break;
        case platform::HttpOutcome::Cancelled: return fail(kDownloadCancelled);
        case platform::HttpOutcome::CannotConnect:
        case platform::HttpOutcome::HttpStatus: return fail(kDownloadOpenFailed);
        case platform::HttpOutcome::WriteFailed: return fail(kDownloadCreateFailed);
        case platform::HttpOutcome::ShortBody:
        case platform::HttpOutcome::TimedOut:
        // With a status, the server had answered and the body broke off. Without one, nothing
        // usable came: a timeout before any header gives kDownloadOpenFailed.
        case platform::HttpOutcome::Failed: return fail(r.status ? kDownloadReadFailed : kDownloadOpenFailed);
    }
    // An Ok outcome that never reached onStart leaves no file to commit.
    if (fd < 0) return fail(kDownloadCreateFailed);
    if (received == 0) report();
    if (!save.Commit()) return fail(kDownloadCreateFailed);
    return kDownloadDone;
}

}  // namespace

int DownloadFile(const std::string& url, const fs::path& path, const DownloadOptions& options) {
    long status = 0;
    return DownloadOne(url, path, options, &status);
}

int DownloadFirstFound(const std::vector<std::string>& urls, const fs::path& path, const DownloadOptions& options,
                       std::size_t* used) {
    // Starting at kDownloadOpenFailed means an empty list returns that value without any request.
    // For urls {a, b}: a 404 on a calls trying(b) and returns b's result, while a 500 on a, or any
    // other result, stops at a.
    int result = kDownloadOpenFailed;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        if (i > 0 && options.trying) options.trying(urls[i]);
        if (used) *used = i;
        long status = 0;
        result = DownloadOne(urls[i], path, options, &status);
        if (result != kDownloadOpenFailed || (status != 404 && status != 400)) break;
    }
    return result;
}

// Returns false without writing when the folder is missing. Otherwise it writes 400 zero bytes,
// with blanks at offset 0 and offsets 367 to 372.
bool WriteWorkRecord(const fs::path& base) {
    const fs::path folder = base / "JXCellTemp";
    if (!fs::is_directory(folder)) return false;
    std::array<std::uint8_t, 400> record{};
    record[0] = ' ';
    for (std::size_t i = 367; i <= 372; ++i) record[i] = ' ';
    return platform::SaveFileAtomic(folder / "jxClothDownRec.jxr", record);
}

}  // namespace transfer
