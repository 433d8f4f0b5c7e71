/*
 * Reads and writes the fixed-size record shared by the client and the download module, and checks
 * file names that pass between GBK bytes and UTF-8. One process-wide CDLoadRecord is made on first
 * use; its path is the directory given to SetDirectory plus the download folder and the record
 * name. Text goes into fixed fields as GBK, cut to each field's limit and NUL-ended, and comes
 * back as UTF-8. The client calls WriteRequest then ReadResult; the module calls Read then
 * WriteResult, so the module's answer is written together with the request bytes it last read.
 */
#include "shell/download_record.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"

namespace shell {
namespace {

// The object is created on the first call, and ResetDLoadRec can replace it later.
std::unique_ptr<CDLoadRecord>& Instance() {
    static std::unique_ptr<CDLoadRecord> record = std::make_unique<CDLoadRecord>();
    return record;
}

// Copies at most `limit` GBK bytes of the text (cut on a character boundary)
// to `offset` and puts a NUL behind them; the rest of the field keeps its
// bytes.
void PutText(DLoadRecord& r, std::size_t offset, std::size_t limit, const std::string& gbk) {
    // The cut never splits a two-byte character. For example, with limit 60 and a 70-byte title
    // whose byte 60 starts a character, n is 59; the NUL then lands at offset+59, inside the
    // 66-byte field.
    const std::size_t n = platform::GbkCutLength(gbk, limit);
    std::copy_n(gbk.begin(), n, r.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    r.bytes[offset + n] = 0;
}

std::string GetText(const DLoadRecord& r, std::size_t offset, std::size_t width) {
    // Passes the field's bytes to ReadFieldBytes, which sees at most `width` bytes from `offset`,
    // and turns the GBK result into UTF-8.
    return platform::GbkToUtf8(platform::ReadFieldBytes(r.bytes, offset, width));
}

bool HasControlChar(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // The cast matters: where char is signed, a lead byte such as 0xB0 would be negative and
        // would count as a control character.
        const auto u = static_cast<unsigned char>(c);
        // Only C0 controls and DEL are rejected. Bytes from 0x80 up pass, so multi-byte GBK and
        // UTF-8 characters are allowed.
        return u < 0x20 || u == 0x7F;
    });
}

}  // namespace

std::string ListPageUrl(std::string_view host, std::string_view page) {
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    while (!page.empty() && page.front() == '/') page.remove_prefix(1);
    return std::string(host) + "/" + std::string(page);
}

CDLoadRecord::CDLoadRecord() { Blank(); }

void CDLoadRecord::SetDirectory(const std::filesystem::path& dir) { m_directory = dir; }

std::filesystem::path CDLoadRecord::path() const {
    // Gives <directory>/<download folder>/<record name>. Until SetDirectory is called, the
    // directory part is empty.
    return platform::JoinPath(m_directory, {kDownloadFolderName, kDownloadRecordName});
}

void CDLoadRecord::Blank() {
    auto& b = m_record.bytes;
    b[DLoadRecord::kOffKind] = ' ';
    b[DLoadRecord::kOffStatus] = ' ';
    std::fill(b.begin() + 2, b.begin() + 8, ' ');
    // Only the first byte of each text field is cleared, which is enough to make it read as empty.
    // The rest of the array keeps its bytes, which are zero when the record is new.
    b[DLoadRecord::kOffAddress] = 0;
    b[DLoadRecord::kOffTitle] = 0;
    b[DLoadRecord::kOffReserved] = 0;
    b[DLoadRecord::kOffFileName] = 0;
}

bool CDLoadRecord::ReadFile() {
    const auto bytes = platform::ReadWholeFile(path(), DLoadRecord::kSize);
    if (!bytes) return false;
    // A shorter file replaces only what it holds.
    std::copy(bytes->begin(), bytes->end(), m_record.bytes.begin());
    return true;
}

bool CDLoadRecord::WriteFile(std::string* error) {
    std::error_code ec;
    // The error code is discarded, so a folder that already exists is not a failure; a folder that
    // could not be made shows up when the save fails.
    std::filesystem::create_directory(path().parent_path(), ec);
    return platform::SaveFileAtomic(path(), m_record.bytes, error);
}

int CDLoadRecord::WriteRequest(char kind, std::string_view address, std::string_view title, std::string* error) {
    m_record.bytes[DLoadRecord::kOffKind] = static_cast<std::uint8_t>(kind);
    PutText(m_record, DLoadRecord::kOffAddress, DLoadRecord::kMaxAddressBytes, platform::Utf8ToGbkLossy(address));
    PutText(m_record, DLoadRecord::kOffTitle, DLoadRecord::kMaxTitleBytes, platform::Utf8ToGbkLossy(title));
    // The status is reset so that a 'Y' left by an earlier download is not taken as the answer to
    // this request.
    m_record.bytes[DLoadRecord::kOffStatus] = ' ';
    return WriteFile(error) ? 1 : 0;
}

bool CDLoadRecord::ReadResult(std::string* fileName) {
    // Reads the file again so that the module's answer on disk is seen, not the bytes held in
    // memory.
    if (!ReadFile()) return false;
    if (m_record.bytes[DLoadRecord::kOffStatus] != 'Y') return false;
    if (fileName) *fileName = GetText(m_record, DLoadRecord::kOffFileName, DLoadRecord::kFileNameWidth);
    return true;
}

bool CDLoadRecord::Read(std::string* address, std::string* title, char* kind) {
    // This replaces m_record, and WriteResult writes it back; the module must call Read first so
    // that the request fields survive in its answer.
    if (!ReadFile()) return false;
    if (address) *address = GetText(m_record, DLoadRecord::kOffAddress, DLoadRecord::kAddressWidth);
    if (title) *title = GetText(m_record, DLoadRecord::kOffTitle, DLoadRecord::kTitleWidth);
    if (kind) *kind = static_cast<char>(m_record.bytes[DLoadRecord::kOffKind]);
    return true;
}

bool CDLoadRecord::WriteResult(std::string_view fileName) {
    // A cut name would name another file: the client would look for it in vain.
    const auto gbk = platform::Utf8ToGbk(fileName);
    // The conversion is strict here, unlike the lossy one used for the request, and the name is
    // rejected rather than cut. Nothing in the record changes on rejection.
    if (!gbk || gbk->size() > DLoadRecord::kMaxFileNameBytes) return false;
    m_record.bytes[DLoadRecord::kOffStatus] = 'Y';
    PutText(m_record, DLoadRecord::kOffFileName, DLoadRecord::kMaxFileNameBytes, *gbk);
    return WriteFile();
}

std::string RequestFailedText(const std::string& error) {
    std::string text = "下载请求无法保存, 不能下载!";
    if (!error.empty()) text += "\n" + error;
    return text;
}

CDLoadRecord& DLoadRec() { return *Instance(); }
void ResetDLoadRec() { Instance() = std::make_unique<CDLoadRecord>(); }

bool IsPlainFileName(std::string_view utf8) {
    if (utf8.empty() || utf8 == "." || utf8 == "..") return false;
    if (utf8.find_first_of("/\\") != std::string_view::npos || HasControlChar(utf8)) return false;
    // The name must also convert to GBK strictly, because it is stored in that encoding.
    return platform::Utf8ToGbk(utf8).has_value();
}

std::optional<std::string> PlainFileNameFromGbk(std::string_view gbk) {
    std::string utf8 = platform::GbkToUtf8(gbk);
    // Bytes with no GBK meaning come back as '?': the round trip shows them.
    const auto back = platform::Utf8ToGbk(utf8);
    if (!back || *back != gbk || !IsPlainFileName(utf8)) return std::nullopt;
    return utf8;
}

}  // namespace shell
