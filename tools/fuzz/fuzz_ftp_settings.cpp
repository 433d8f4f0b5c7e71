// libFuzzer target: the FTP settings file. Any bytes read: every text is at
// most 36 GBK bytes of UTF-8 without control characters; a field the bytes cut
// keeps its default and one they hold whole is read as the whole record reads
// it; what was read writes and reads back unchanged. The file as the program
// reads it gives the same, a longer one as its first 524 bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/text.h"
#include "transfer/ftp_settings.h"

namespace fs = std::filesystem;

namespace {

// A folder beside the target's own files, reused from run to run.
const fs::path& WorkDir() {
    static const fs::path dir = [] {
        const fs::path d = fs::read_symlink("/proc/self/exe").parent_path() / "work" / "ftp_settings_files";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

bool Bounded(const std::string& t) {
    if (platform::GbkLength(t) > transfer::kFtpTextBytes) return false;
    for (unsigned char c : t)
        if (c < 0x20 || c == 0x7F) return false;
    return !platform::Utf8ToGbk(t) || platform::Utf8ToGbk(t)->size() <= transfer::kFtpTextBytes;
}

bool Same(const transfer::FtpSettings& a, const transfer::FtpSettings& b) {
    return a.server == b.server && a.user == b.user && a.password == b.password && a.siteFolder == b.siteFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const transfer::FtpSettings defaults{"keep", "keep", "keep", "keep"};
    const auto input = std::span(data, size);
    const transfer::FtpSettings read = transfer::DecodeFtpSettings(input, defaults);
    for (const std::string* t : {&read.server, &read.user, &read.password, &read.siteFolder})
        if (!Bounded(*t)) std::abort();
    // Each field as the whole record would give it, or the default.
    transfer::FtpSettingsBytes padded{};
    std::copy_n(data, std::min(size, padded.size()), padded.begin());
    const transfer::FtpSettings whole = transfer::DecodeFtpSettings(padded, defaults);
    const auto field = [size](std::size_t end, const std::string& got, const std::string& full) {
        return got == (size >= end ? full : std::string("keep"));
    };
    if (!field(transfer::kFtpFolderEnd, read.siteFolder, whole.siteFolder) ||
        !field(transfer::kFtpServerEnd, read.server, whole.server) ||
        !field(transfer::kFtpUserEnd, read.user, whole.user) ||
        !field(transfer::kFtpPasswordEnd, read.password, whole.password))
        std::abort();
    const auto once = transfer::DecodeFtpSettings(transfer::EncodeFtpSettings(read));
    const auto twice = transfer::DecodeFtpSettings(transfer::EncodeFtpSettings(once));
    if (!Same(once, twice)) std::abort();

    // The input as the settings file.
    const fs::path file = transfer::FtpSettingsPath(WorkDir());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    transfer::FtpSettings fromFile = defaults;
    if (transfer::ReadFtpSettings(file, &fromFile) != 1 || !Same(fromFile, read)) std::abort();

    // The input as a text in every field: stored within its bounds.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const transfer::FtpSettings in{text, text, text, text};
    const auto back = transfer::DecodeFtpSettings(transfer::EncodeFtpSettings(in));
    for (const std::string* t : {&back.server, &back.user, &back.password, &back.siteFolder})
        if (!Bounded(*t)) std::abort();
    return 0;
}
