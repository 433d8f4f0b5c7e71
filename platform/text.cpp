// GBK <-> UTF-8 through iconv. glibc's "GBK" table is the one the stored data
// was written with (it maps 0x80 to the euro sign); GB18030 would read the same
// bytes differently in places, so it is not used.
//
// Each thread keeps its own pair of iconv descriptors, because a descriptor
// carries conversion state and may not be shared between threads.
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

// Owns one iconv descriptor for a single direction. It is not copyable, because each copy would
// close the same descriptor in its destructor.
class Converter {
public:
    // iconv_open reports failure as (iconv_t)-1, for example when an encoding name is unknown. The
    // throw then reaches whoever first calls FromGbk or ToGbk in that thread.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv_open failed for ") + from + " -> " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Done means all input was converted. Incomplete is EINVAL: the input ends partway through a
    // sequence. Invalid covers EILSEQ and any other error.
    enum class Stop { Done, Invalid, Incomplete };

    // Converts as much of `in` as it can, appending to `out`; `in` is advanced
    // past what was converted. Stops at the end or at the first bad sequence.
    Stop Run(std::string_view& in, std::string& out) {
        // Resets the descriptor's state, so that what an earlier stopped call left behind does not
        // carry into this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (true) {
            char* src = const_cast<char*>(in.data());
            std::size_t src_left = in.size();
            char* dst = buf;
            std::size_t dst_left = sizeof buf;
            std::size_t r = iconv(m_cd, &src, &src_left, &dst, &dst_left);
            // errno is saved at once, since the append below may change it.
            const int err = errno;
            // Output and consumed input are kept even when iconv fails, so on Invalid `in` starts
            // exactly at the bad byte.
            out.append(buf, static_cast<std::size_t>(dst - buf));
            in.remove_prefix(in.size() - src_left);
            if (r != static_cast<std::size_t>(-1)) {
                if (in.empty()) return Stop::Done;
                continue;
            }
            // E2BIG only means the 1024-byte buffer filled up. Its contents are already appended,
            // so the loop runs again with an empty buffer.
            if (err == E2BIG) continue;
            if (err == EINVAL) return Stop::Incomplete;
            return Stop::Invalid;
        }
    }

private:
    iconv_t m_cd;
};

Converter& FromGbk() {
    // Built on the first call in each thread and closed when that thread ends.
    thread_local Converter c("UTF-8", "GBK");
    return c;
}

Converter& ToGbk() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}

// A pair like 0xB0 0xA1 is one character. 0x81 0x30 is not a pair, because 0x30 is below 0x40, and
// 0x7F is never a trail.
bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsGbkTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Written as `width > size - offset` once `offset <= size` holds, so no sum can overflow. For
// example, size 10, offset 8, width 3 throws, since 3 > 2.
void CheckField(std::size_t size, std::size_t offset, std::size_t width) {
    if (offset > size || width > size - offset) throw std::out_of_range("text field outside the record");
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    // The lead byte decides the length: 0xE4 gives 3. A continuation byte (0x80–0xBF) or 0xF8 and
    // above gives 1.
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return n;
}

// "a&&b&c" gives "a&bc". A '&' at the very end is dropped.
std::string StripMnemonics(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    Converter& c = FromGbk();
    while (!gbk.empty()) {
        const Converter::Stop stop = c.Run(gbk, out);
        if (stop == Converter::Stop::Done) break;
        // Each failure adds one '?'. For Invalid, gbk[0] is then the byte that could not be read.
        out += '?';
        if (stop == Converter::Stop::Incomplete) break;
        // A lead byte with a proper trail byte is one unknown character;
        // anything else is a single stray byte.
        const bool pair = gbk.size() >= 2 && IsGbkLead(static_cast<unsigned char>(gbk[0])) &&
                          IsGbkTrail(static_cast<unsigned char>(gbk[1]));
        // For example, 0x81 0x30 skips only 0x81, so 0x30 is then read as '0'.
        gbk.remove_prefix(pair ? 2 : 1);
    }
    return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    std::string out;
    // Any stop other than Done discards the partial output.
    if (ToGbk().Run(utf8, out) != Converter::Stop::Done) return std::nullopt;
    return out;
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
    std::string out;
    Converter& c = ToGbk();
    while (!utf8.empty()) {
        const Converter::Stop stop = c.Run(utf8, out);
        if (stop == Converter::Stop::Done) break;
        out += '?';
        if (stop == Converter::Stop::Incomplete) break;
        // Each '?' stands for one whole UTF-8 sequence, or one stray byte.
        utf8.remove_prefix(Utf8SequenceLength(utf8));
    }
    return out;
}

std::string CharactersGbkCannotHold(std::string_view utf8) {
    std::string refused;
    while (!utf8.empty()) {
        const std::size_t n = Utf8SequenceLength(utf8);
        const std::string_view one = utf8.substr(0, n);
        utf8.remove_prefix(n);
        // ASCII is accepted without a conversion. Every other character is tried alone, so one
        // refusal does not hide the rest.
        if (static_cast<unsigned char>(one[0]) < 0x80 || Utf8ToGbk(one)) continue;
        // A stray byte (not UTF-8) is shown as the replacement character.
        const std::string shown = n == 1 ? std::string("\xEF\xBF\xBD") : std::string(one);
        // A duplicate is found by searching the text collected so far.
        if (refused.find(shown) == std::string::npos) refused += shown;
    }
    return refused;
}

std::string UnstorableTextMessage(std::string_view what, std::string_view utf8) {
    const std::string refused = CharactersGbkCannotHold(utf8);
    if (refused.empty()) return {};
    return std::string(what) + "不能保存: 其中的“" + refused + "”无法存入数据文件 (文件只能存放中文和英文字符), 请改写。";
}

// A lead byte without a valid trail counts as one byte. For example, "A" followed by 0xB0 0xA1
// with limit 2 gives 1, because taking the pair would reach 3 bytes.
std::size_t GbkCutLength(std::string_view gbk, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        std::size_t n = 1;
        if (pos + 1 < gbk.size() && IsGbkLead(static_cast<unsigned char>(gbk[pos])) &&
            IsGbkTrail(static_cast<unsigned char>(gbk[pos + 1])))
            n = 2;
        if (pos + n > limit) break;
        pos += n;
    }
    return pos;
}

std::size_t GbkLength(std::string_view utf8) { return Utf8ToGbkLossy(utf8).size(); }

std::string CutToGbkBytes(std::string_view utf8, std::size_t limit) {
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t n = Utf8SequenceLength(utf8.substr(pos));
        // Each character is measured on its own. For example, with limit 3, "中a" is 2 + 1 bytes
        // and fits whole.
        const std::size_t bytes = static_cast<unsigned char>(utf8[pos]) < 0x80 ? 1 : GbkLength(utf8.substr(pos, n));
        if (used + bytes > limit) break;
        used += bytes;
        pos += n;
    }
    // The result is a prefix of the UTF-8 input, never of its GBK form.
    return std::string(utf8.substr(0, pos));
}

std::string ReadFieldBytes(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width) {
    CheckField(record.size(), offset, width);
    const auto* p = reinterpret_cast<const char*>(record.data() + offset);
    std::string_view field(p, width);
    const std::size_t nul = field.find('\0');
    if (nul != std::string_view::npos) field = field.substr(0, nul);
    return std::string(field);
}

std::string ReadTextField(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width) {
    std::string bytes = ReadFieldBytes(record, offset, width);
    // Only trailing blanks left after the NUL cut are removed. A field of blanks only reads as
    // empty.
    const std::size_t end = bytes.find_last_not_of(' ');
    bytes.resize(end == std::string::npos ? 0 : end + 1);
    return GbkToUtf8(bytes);
}

bool WriteTextField(std::span<std::uint8_t> record, std::size_t offset, std::size_t width,
                    std::string_view utf8, FieldPad pad) {
    CheckField(record.size(), offset, width);
    const std::string gbk = Utf8ToGbkLossy(utf8);
    // Nul padding keeps at least one NUL at the end. Width 0 gives room 0 rather than wrapping
    // around.
    const std::size_t room = pad == FieldPad::Nul ? (width == 0 ? 0 : width - 1) : width;
    const std::size_t n = GbkCutLength(gbk, room);
    std::uint8_t* field = record.data() + offset;
    for (std::size_t i = 0; i < n; ++i) field[i] = static_cast<std::uint8_t>(gbk[i]);
    const std::uint8_t fill = pad == FieldPad::Nul ? 0 : static_cast<std::uint8_t>(' ');
    for (std::size_t i = n; i < width; ++i) field[i] = fill;
    // The comparison is against the lossy form, so characters that became '?' still count as
    // having fitted.
    return n == gbk.size();
}

}  // namespace platform
