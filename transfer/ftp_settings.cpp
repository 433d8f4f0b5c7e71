/*
 * Turns FtpSettings into the 524-byte record and back, and reads and writes the settings file. The
 * site folder is stored as plain GBK bytes. Each connection text goes through EncodeShifted as one
 * byte per 32-bit word. Decoding reverses this, passes every text through BoundedText and starts
 * from caller-given defaults. Writing goes Begin, write, Commit through FileSave and abandons the
 * save on any failure.
 */
#include "transfer/ftp_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/record.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace transfer {
namespace {

// GBK bytes of a text, cut to 36 bytes on a character boundary.
std::string StoredBytes(const std::string& utf8) {
    const std::string gbk = platform::Utf8ToGbkLossy(utf8);
    return gbk.substr(0, platform::GbkCutLength(gbk, kFtpTextBytes));
}

// Word k holds base + k*step + c, with c the text byte read as signed: a GBK lead byte 0xB0 at k=0
// of the server gives 17 - 80 = -63. The word right after the text carries c = 0 and later ones k
// + filler. A text is at most 36 bytes, so that zero always falls within the 37 words.
void EncodeShifted(platform::RecordWriter& w, std::size_t offset, const ShiftTriple& t, const std::string& utf8) {
    const std::string text = StoredBytes(utf8);
    for (std::size_t k = 0; k < kFtpWords; ++k) {
        std::int32_t c;
        if (k < text.size())
            c = static_cast<std::int8_t>(static_cast<std::uint8_t>(text[k]));
        else if (k == text.size())
            c = 0;
        else
            c = static_cast<std::int32_t>(k) + t.filler;
        w.I32(offset + 4 * k, t.base + static_cast<std::int32_t>(k) * t.step + c);
    }
}

// Bytes up to the first NUL or other control character, at most 36, cut on a
// character boundary, as UTF-8.
std::string BoundedText(const std::string& raw) {
    std::size_t n = 0;
    while (n < raw.size() && n < kFtpTextBytes && static_cast<std::uint8_t>(raw[n]) >= 0x20 && raw[n] != 0x7F) ++n;
    const std::string gbk = raw.substr(0, n);
    // The scan may stop just after a lead byte, so the cut on a character boundary is needed here
    // too.
    return platform::GbkToUtf8(gbk.substr(0, platform::GbkCutLength(gbk, kFtpTextBytes)));
}

std::string DecodeShifted(const platform::RecordReader& r, std::size_t offset, const ShiftTriple& t) {
    std::string raw;
    for (std::size_t k = 0; k < kFtpWords; ++k) {
        // Only low bytes count, so subtracting mod 256 undoes the sum: -63 is stored with low byte
        // 193, and 193 - 17 = 176 = 0xB0.
        const auto word = static_cast<std::uint8_t>(r.U32(offset + 4 * k) & 0xFF);
        const auto shift = static_cast<std::uint8_t>((t.base + static_cast<int>(k) * t.step) & 0xFF);
        const auto c = static_cast<std::uint8_t>(word - shift);
        // The zero written right after the text ends it, so the filler words beyond are never read
        // as text.
        if (c == 0) break;
        raw += static_cast<char>(c);
    }
    return BoundedText(raw);
}

}  // namespace

FtpSettingsBytes EncodeFtpSettings(const FtpSettings& settings) {
    FtpSettingsBytes bytes{};
    platform::RecordWriter w(bytes);
    const std::string folder = StoredBytes(settings.siteFolder);
    // At most 36 bytes go into the 37-byte field of a record that starts zeroed, so a zero byte
    // always follows the folder.
    w.Bytes(kFtpFolderOffset, std::span(reinterpret_cast<const std::uint8_t*>(folder.data()), folder.size()));
    EncodeShifted(w, kFtpServerOffset, kServerShift, settings.server);
    EncodeShifted(w, kFtpUserOffset, kUserShift, settings.user);
    EncodeShifted(w, kFtpPasswordOffset, kPasswordShift, settings.password);
    return bytes;
}

FtpSettings DecodeFtpSettings(std::span<const std::uint8_t> bytes, const FtpSettings& defaults) {
    const auto record = bytes.first(std::min(bytes.size(), kFtpSettingsSize));
    const platform::RecordReader r(record);
    // A field is read only when its last byte lies inside the record. A 300-byte file holds the
    // folder (end 54) and the server (end 204) but not the user (end 360), so user and password
    // keep their defaults.
    const auto whole = [&record](std::size_t end) { return end <= record.size(); };
    FtpSettings s = defaults;
    if (whole(kFtpFolderEnd)) s.siteFolder = BoundedText(platform::ReadFieldBytes(record, kFtpFolderOffset, kFtpFolderWidth));
    if (whole(kFtpServerEnd)) s.server = DecodeShifted(r, kFtpServerOffset, kServerShift);
    if (whole(kFtpUserEnd)) s.user = DecodeShifted(r, kFtpUserOffset, kUserShift);
    if (whole(kFtpPasswordEnd)) s.password = DecodeShifted(r, kFtpPasswordOffset, kPasswordShift);
    return s;
}

fs::path FtpSettingsPath(const fs::path& base) { return base / kFtpSettingsFileName; }

int ReadFtpSettings(const fs::path& file, FtpSettings* settings) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return 0;
    // A longer file gives its first record; a shorter one the fields it
    // holds whole.
    const auto bytes = platform::ReadWholeFile(file, kFtpSettingsSize);
    if (!bytes) return 0;
    *settings = DecodeFtpSettings(*bytes, *settings);
    return 1;
}

int WriteFtpSettings(const fs::path& file, const FtpSettings& settings, std::string* why) {
    const FtpSettingsBytes bytes = EncodeFtpSettings(settings);
    platform::FileSave::Options options;
    options.privateNewFile = true;  // it holds a password
    platform::FileSave save(file, options);
    std::string error;
    if (save.Begin(&error) && platform::WriteAllToFd(save.fd(), bytes) && save.Commit(&error)) return 1;
    save.Abandon();
    if (why) {
        const std::string name = file.filename().string();
        std::error_code ec;
        const fs::path real = save.file().empty() ? file : save.file();
        // The message names the cause it can test: the path is a folder, or the file exists and
        // the effective ids may not write it (AT_EACCESS), or else a general failure.
        if (fs::is_directory(real, ec))
            *why = "设置无法保存: " + name + " 是一个文件夹";
        else if (fs::exists(real, ec) && ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0)
            *why = "设置无法保存: " + name + " 是只读文件";
        else
            *why = "设置无法保存: " + name + " 无法写入";
    }
    return 0;
}

}  // namespace transfer
