/*
 * Turns an order table into fixed-column GBK text, writes it as one file per order number, and
 * lists and reads the saved files back for display. WriteOrderFile runs the checks in a fixed
 * order: texts GBK cannot hold, then the order number as a file name, then the folder, then an
 * existing file, and only then builds the text and saves it. BuildOrderFileText composes each
 * output line with OrderTextLine, whose Put and PutBytes keep a per-byte kind map so that
 * overwriting never leaves half a double-byte character. Every notice goes through Tell, which
 * also stands in for the user when no message sink is given.
 */
#include "measure_market/order_file.h"

#include <algorithm>
#include <system_error>

#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace measure_market {

namespace {

// Per-Put byte caps for the label and for the value; the line's end may cut either one shorter.
constexpr std::size_t kLabelLimit = 60;
constexpr std::size_t kValueLimit = 160;
// Caps the GBK form of an order number, which becomes the file name before ".of3".
constexpr std::size_t kMaxOrderNumberBytes = 200;
constexpr const char* kCrLf = "\r\n";

std::string Gbk(std::string_view utf8) { return platform::Utf8ToGbkLossy(utf8); }

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string Rule() { return std::string(100, '-') + kCrLf; }

std::string FailureText(std::string_view orderNo) { return " 建 " + std::string(orderNo) + " 定单表失败 !"; }

// Shows a notice or question with the order caption and returns the user's answer.
platform::MbResult Tell(const platform::MessageSink& messages, std::string text,
                        platform::MbButtons buttons = platform::MbButtons::Ok,
                        platform::MbIcon icon = platform::MbIcon::Exclamation) {
    // With no sink, a yes/no question counts as No, so WriteOrderFile keeps an existing file and
    // returns Declined; a plain notice counts as Ok.
    if (!messages) return buttons == platform::MbButtons::YesNo ? platform::MbResult::No : platform::MbResult::Ok;
    return messages(platform::MessageRequest{std::move(text), std::string(kOrderCaption), buttons, icon});
}

}  // namespace

// Every column starts as a blank of kind 0 (single byte), so any column no Put reaches is printed
// as a space.
OrderTextLine::OrderTextLine(std::size_t length) : m_bytes(length, ' '), m_kind(length, 0) {}

// Writes at most min(limit, bytes left on the line) bytes, cut by GbkCutLength, and returns how
// many were written so that Put can start the value right after the label; returns 0 when the
// column is past the end, the text is empty or nothing fits.
std::size_t OrderTextLine::PutBytes(std::size_t column, std::string_view gbk, std::size_t limit) {
    if (column >= m_bytes.size() || gbk.empty()) return 0;
    const std::size_t room = std::min(limit, m_bytes.size() - column);
    const std::size_t n = platform::GbkCutLength(gbk, room);
    if (n == 0) return 0;
    // A character of an earlier text that the new one starts or ends inside
    // loses its other half: it becomes a blank.
    if (m_kind[column] == 2) {
        // Kind 2 is only ever stored at a position after the first byte of a put, so a trail byte
        // never sits at index 0 and column - 1 exists.
        m_bytes[column - 1] = ' ';
        m_kind[column - 1] = 0;
    }
    const std::size_t end = column + n;
    // The byte just after the new text is a trail whose lead was overwritten, so it is blanked as
    // well.
    if (end < m_bytes.size() && m_kind[end] == 2) {
        m_bytes[end] = ' ';
        m_kind[end] = 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        m_bytes[column + i] = static_cast<char>(c);
        // A byte that follows a lead inside the new text is marked as a trail whatever its value,
        // because GBK trail bytes also fall in the lead range 0x81..0xFE.
        if (i > 0 && m_kind[column + i - 1] == 1) {
            m_kind[column + i] = 2;
        } else {
            m_kind[column + i] = IsLeadByte(c) ? 1 : 0;
        }
    }
    return n;
}

void OrderTextLine::Put(std::size_t column, std::string_view labelGbk, std::string_view valueGbk) {
    // The value starts where the label actually ended. An empty label writes 0 bytes, so the value
    // starts exactly at the column.
    const std::size_t n = PutBytes(column, labelGbk, kLabelLimit);
    PutBytes(column + n, valueGbk, kValueLimit);
}

std::string BuildOrderFileText(const OrderTable& table, std::string_view orderNo, std::string_view orderer,
                               std::string_view contact) {
    std::string out;
    OrderTextLine header(135);
    // Fields are put left to right, and each later label overwrites the tail of the value before
    // it. "定单号:" is 7 GBK bytes, so the order number starts at column 7 and keeps columns 7..29
    // once "定货人:" lands at 30. The orderer starts at 37 and keeps 37..54. A character straddling
    // 54/55 has its lead at 54 blanked.
    header.Put(0, Gbk("定单号:"), Gbk(orderNo));
    header.Put(30, Gbk("定货人:"), Gbk(orderer));
    header.Put(55, Gbk("联系方式:"), Gbk(contact));
    out += header.bytes() + kCrLf;
    out += Rule();
    // With no lines, the file is only the header and one rule, without column heads.
    if (table.count() < 1) return out;

    OrderTextLine heads(92);
    heads.Put(0, Gbk(" 序号"), {});
    heads.Put(6, Gbk("  货 品 代 号  "), {});
    heads.Put(19, Gbk("  货 品 名 称  "), {});
    heads.Put(48, Gbk("  单 价  "), {});
    heads.Put(57, Gbk("  数 量  "), {});
    heads.Put(66, Gbk(" 单 位 "), {});
    heads.Put(72, Gbk(" 合 价 "), {});
    heads.Put(81, Gbk("尺码"), {});
    heads.Put(86, Gbk(" 颜 色"), {});
    out += heads.bytes() + kCrLf;
    out += Rule();

    for (int i = 0; i < table.count(); ++i) {
        const OrderLine& l = table.line(i);
        OrderTextLine row(94);
        // Line numbers count from 1. Each value goes in with an empty label, so it starts exactly
        // at its column.
        row.Put(0, "  " + std::to_string(i + 1), {});
        row.Put(8, {}, Gbk(l.code));
        row.Put(21, {}, Gbk(l.name));
        row.Put(50, {}, Gbk(l.price));
        row.Put(59, {}, Gbk(l.quantity));
        row.Put(68, {}, Gbk(l.unit));
        row.Put(74, {}, Gbk(l.amount));
        row.Put(83, {}, Gbk(l.size));
        row.Put(88, {}, Gbk(l.colour));
        out += row.bytes() + kCrLf;
    }
    if (table.HasTotalLine()) {
        // The total record lies at index count(), right after the last line.
        const OrderLine& t = table.line(table.count());
        out += Rule();
        OrderTextLine total(81);
        total.Put(19, Gbk("  合 计 金 额  "), {});
        total.Put(48, Gbk("数量:"), Gbk(t.quantity));
        total.Put(66, Gbk("金额:"), Gbk(t.amount));
        out += total.bytes() + kCrLf;
    }
    return out;
}

bool IsPlainOrderNumber(std::string_view orderNo) {
    // "." and ".." would name the folder itself or its parent instead of a file in it.
    if (orderNo.empty() || orderNo == "." || orderNo == "..") return false;
    for (char c : orderNo) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    // A leading blank or dot would make a name the list does not show.
    if (orderNo.front() == ' ' || orderNo.front() == '.' || orderNo.back() == ' ') return false;
    // The strict conversion gives nothing for text GBK cannot hold. The cap counts GBK bytes, so
    // 100 Chinese characters (200 bytes) are the most allowed.
    const auto gbk = platform::Utf8ToGbk(orderNo);
    return gbk && gbk->size() <= kMaxOrderNumberBytes;
}

fs::path OrderFilePath(const fs::path& base, std::string_view orderNo) {
    return platform::JoinPath(base, {kOrderFolderName, std::string(orderNo) + std::string(kOrderFileExtension)});
}

std::string UnstorableOrderText(const OrderTable& table, std::string_view orderNo, std::string_view orderer,
                                std::string_view contact) {
    // Pairs each field name used in the refusal message with its text, in the order the first
    // failure is reported: header texts first, then each line's fields.
    std::vector<std::pair<const char*, std::string_view>> texts = {
        {"定单号", orderNo}, {"定货人", orderer}, {"联系方式", contact}};
    for (int i = 0; i < table.count(); ++i) {
        const OrderLine& l = table.line(i);
        texts.insert(texts.end(), {{"代码", l.code},
                                   {"名称", l.name},
                                   {"单价", l.price},
                                   {"数量", l.quantity},
                                   {"单位", l.unit},
                                   {"合价", l.amount},
                                   {"尺码", l.size},
                                   {"颜色", l.colour}});
    }
    for (const auto& [what, text] : texts) {
        std::string refused = platform::UnstorableTextMessage(what, text);
        if (!refused.empty()) return refused;
    }
    return {};
}

OrderWriteResult WriteOrderFile(const OrderTable& table, const fs::path& base, std::string_view orderNo,
                                std::string_view orderer, std::string_view contact,
                                const platform::MessageSink& messages) {
    // Texts are checked before the order number, so a number holding characters GBK lacks gets the
    // unstorable message, not the file-name one.
    if (const std::string refused = UnstorableOrderText(table, orderNo, orderer, contact); !refused.empty()) {
        Tell(messages, refused);
        return OrderWriteResult::Unstorable;
    }
    if (!IsPlainOrderNumber(orderNo)) {
        Tell(messages, orderNo.empty() ? std::string("请先填写定单号 !")
                                       : " 定单号 \"" + std::string(orderNo) + "\" 不能用作文件名 !");
        return OrderWriteResult::BadOrderNumber;
    }
    const fs::path folder = platform::JoinPath(base, {kOrderFolderName});
    std::error_code ec;
    // The error_code forms keep filesystem errors from throwing here. Whether the folder exists
    // after create_directories decides success, and ec supplies the reason for the message.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder)) {
            Tell(messages, FailureText(orderNo) + "\n" + platform::FileErrorText("无法建立文件夹", folder, ec));
            return OrderWriteResult::FolderFailed;
        }
    }
    const fs::path file = OrderFilePath(base, orderNo);
    // When the check itself fails, the error_code form of exists reports false, and the file is
    // written without a question.
    if (fs::exists(file, ec)) {
        const auto answer = Tell(messages, " 定单表 " + std::string(orderNo) + " 已存在, 是否替换?",
                                 platform::MbButtons::YesNo, platform::MbIcon::Question);
        if (answer != platform::MbResult::Yes) return OrderWriteResult::Declined;
    }
    // The text is built only after every check has passed, so a refused or declined write costs no
    // formatting.
    const std::string text = BuildOrderFileText(table, orderNo, orderer, contact);
    std::string error;
    // SaveFileAtomic takes bytes, so the GBK string is viewed as uint8_t without copying.
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!platform::SaveFileAtomic(file, std::span<const std::uint8_t>(p, text.size()), &error)) {
        Tell(messages, FailureText(orderNo) + (error.empty() ? "" : "\n" + error));
        return OrderWriteResult::WriteFailed;
    }
    return OrderWriteResult::Written;
}

std::vector<std::string> ListOrderTitles(const fs::path& base) {
    std::vector<std::string> titles;
    // The extension test repeats the pattern's match byte for byte, so only files that
    // OrderFilePath would name for their title are listed. The loop stops at kMaxListedOrders (61)
    // titles.
    for (const fs::path& p : platform::ListFiles(platform::JoinPath(base, {kOrderFolderName}), "*.of3")) {
        // Only names that the title opens again ("<title>.of3").
        if (p.extension().string() != kOrderFileExtension) continue;
        const std::string title = p.stem().string();
        if (title.empty()) continue;
        titles.push_back(title);
        if (static_cast<int>(titles.size()) >= kMaxListedOrders) break;
    }
    return titles;
}

std::string OrderViewText(std::string_view raw) {
    // The text ends at a terminator, as the view takes it.
    raw = raw.substr(0, std::min(raw.find('\0'), raw.size()));
    // A cut at the limit may fall inside a character; what does not read as
    // GBK shows as '?'.
    return platform::GbkToUtf8(raw.substr(0, platform::GbkCutLength(raw, raw.size())));
}

std::optional<std::string> ReadOrderText(const fs::path& file) {
    // At most kMaxShownOrderBytes are read. An unreadable or empty file gives nullopt, so the
    // caller can tell "nothing to show" from an empty text.
    const auto bytes = platform::ReadWholeFile(file, kMaxShownOrderBytes);
    if (!bytes || bytes->empty()) return std::nullopt;
    return OrderViewText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace measure_market
