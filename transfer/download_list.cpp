/*
 * Turns a fetched list page into names and download addresses. ReadListPage picks the encoding,
 * splits the page at commas and cuts each name to kMaxListedNameBytes as measured in GBK. It keeps
 * the raw bytes and a UTF-8 text to show. DownloadableName decides whether a listed name may be
 * saved, going through GBK because the record keeps names there. FileUrls builds percent-encoded
 * addresses: the listed bytes first, then the other encoding's form when it differs.
 */
#include "transfer/download_list.h"

#include "platform/text.h"
#include "shell/download_record.h"

namespace transfer {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(kBlanks);
    // Text that is all blanks gives an empty view.
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// The length of the well-formed UTF-8 character that starts `s` (not empty),
// or 0 when it starts with none: no overlong forms, no surrogates, nothing
// above U+10FFFF.
std::size_t Utf8CharLength(std::string_view s) {
    // Bytes past the end read as 0, which fails every continuation check, so a character cut off
    // at the end gives 0.
    const auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = at(0);
    if (c < 0x80) return 1;
    // E0 needs a second byte of A0 or above (no overlong form) and ED one of at most 9F (no
    // surrogates). F0 needs 90 or above and F4 at most 8F (nothing past U+10FFFF).
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    std::size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (at(1) < lo || at(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return n;
}

bool IsUtf8(std::string_view s) {
    // Empty text counts as UTF-8.
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = Utf8CharLength(s.substr(pos));
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

// UTF-8 to show: a byte that starts no character shows as '?'.
std::string ShownUtf8(std::string_view s) {
    std::string out;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = Utf8CharLength(s.substr(pos));
        // A bad lead byte becomes one '?' and scanning resumes at the very next byte, so a
        // following valid character is still kept.
        if (n == 0) {
            out += '?';
            ++pos;
        } else {
            out.append(s.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

// The pieces of a page between its commas, trimmed and cut by `cut`, as
// ParseFileList counts them.
template <typename Cut>
std::vector<std::string> SplitNames(std::string_view text, Cut cut) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Pieces beyond kMaxListedNames are dropped. Empty pieces between commas are kept, so rows
    // follow comma positions, but an empty tail is not: "a,,b," gives "a", "", "b".
    while (names.size() < kMaxListedNames) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            std::string last = cut(Trim(text.substr(start)));
            if (!last.empty()) names.push_back(std::move(last));
            break;
        }
        names.push_back(cut(Trim(text.substr(start, comma - start))));
        start = comma + 1;
    }
    return names;
}

std::string CutGbk(std::string_view name) {
    return std::string(name.substr(0, platform::GbkCutLength(name, kMaxListedNameBytes)));
}

// A UTF-8 name keeps what takes at most 106 bytes in GBK; bytes that form no
// character count as one each and are never split off from what follows.
std::string CutUtf8(std::string_view name) {
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t n = Utf8CharLength(name.substr(pos));
        std::size_t bytes = 1;
        if (n == 0) n = 1;
        else if (n > 1) bytes = platform::GbkLength(name.substr(pos, n));
        // With a limit of 106 and characters of two GBK bytes each, 53 of them fit. The name is
        // cut at a character boundary and never inside one.
        if (used + bytes > kMaxListedNameBytes) break;
        used += bytes;
        pos += n;
    }
    return std::string(name.substr(0, pos));
}

}  // namespace

std::vector<std::string> ParseFileList(std::string_view text) { return SplitNames(text, CutGbk); }

PageEncoding DetectPageEncoding(std::string_view page) {
    // A BOM decides at once. Otherwise a page with no byte of 0x80 or above reads as GBK, and a
    // single invalid sequence anywhere makes the whole page GBK.
    if (page.starts_with(kUtf8Bom)) return PageEncoding::Utf8;
    bool wide = false;
    for (char c : page)
        if (static_cast<unsigned char>(c) >= 0x80) {
            wide = true;
            break;
        }
    return wide && IsUtf8(page) ? PageEncoding::Utf8 : PageEncoding::Gbk;
}

ListPage ReadListPage(std::string_view page) {
    ListPage out;
    out.encoding = DetectPageEncoding(page);
    if (out.encoding == PageEncoding::Gbk) {
        for (std::string& bytes : ParseFileList(page)) {
            // GBK names keep their raw bytes and are shown through GbkToUtf8. The UTF-8 path
            // strips the BOM first so it does not join the first name.
            std::string text = platform::GbkToUtf8(bytes);
            out.names.push_back({std::move(bytes), std::move(text)});
        }
        return out;
    }
    if (page.starts_with(kUtf8Bom)) page.remove_prefix(kUtf8Bom.size());
    for (std::string& bytes : SplitNames(page, CutUtf8)) {
        std::string text = ShownUtf8(bytes);
        out.names.push_back({std::move(bytes), std::move(text)});
    }
    return out;
}

std::string GetBaseUrl(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    if (slash == std::string_view::npos || slash < 1) return std::string(url);
    return std::string(url.substr(0, slash));
}

std::string FileUrl(std::string_view baseUrl, std::string_view nameBytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url(baseUrl);
    url += '/';
    for (char c : nameBytes) {
        const auto u = static_cast<unsigned char>(c);
        // Every other byte becomes %XX of its raw value, so the same name gives different
        // addresses from GBK and from UTF-8 bytes. For example, a space becomes %20.
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 15];
        }
    }
    return url;
}

std::optional<std::string> DownloadableName(std::string_view nameGbk) {
    // Too long for the record means no name. Otherwise the name is what
    // shell::PlainFileNameFromGbk returns.
    if (nameGbk.size() > shell::DLoadRecord::kMaxFileNameBytes) return std::nullopt;
    auto name = shell::PlainFileNameFromGbk(nameGbk);
    // The download folder also holds the request record itself.
    if (name && *name == shell::kDownloadRecordName) return std::nullopt;
    return name;
}

std::optional<std::string> DownloadableName(const ListedName& name, PageEncoding encoding) {
    if (encoding == PageEncoding::Gbk) return DownloadableName(name.bytes);
    // The record keeps the name in GBK: it must come back from there as it is.
    if (!IsUtf8(name.bytes)) return std::nullopt;
    // The round trip is compared with the listed bytes, so a name with no GBK form, or one that
    // PlainFileNameFromGbk changes, is refused.
    const auto gbk = platform::Utf8ToGbk(name.bytes);
    if (!gbk) return std::nullopt;
    auto back = DownloadableName(*gbk);
    if (!back || *back != name.bytes) return std::nullopt;
    return back;
}

std::vector<std::string> FileUrls(std::string_view baseUrl, const ListedName& name, PageEncoding encoding) {
    // A GBK page adds the UTF-8 name from PlainFileNameFromGbk; a UTF-8 page adds its GBK bytes. A
    // name both encodings spell alike yields one address.
    std::vector<std::string> urls{FileUrl(baseUrl, name.bytes)};
    std::optional<std::string> other;
    if (encoding == PageEncoding::Gbk) {
        if (auto utf8 = shell::PlainFileNameFromGbk(name.bytes)) other = std::move(utf8);
    } else if (IsUtf8(name.bytes)) {
        other = platform::Utf8ToGbk(name.bytes);
    }
    if (other && *other != name.bytes) urls.push_back(FileUrl(baseUrl, *other));
    return urls;
}

}  // namespace transfer
