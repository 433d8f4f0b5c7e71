/*
 * Holds the order lines in one process-wide table and reckons their money. Money and quantities
 * stay as text; ParseCents and ParseCount read the leading number with clamping, and FormatCents
 * writes cents back as text. Every change to the set of lines or to a quantity ends in
 * UpdateTotal. UpdateTotal computes all amounts and the total in scratch first, then either writes
 * them in together or clears the total record and flags overflow. The total record always sits in
 * the slot at index count(), which the array's extra element keeps in range; AddLine and
 * DeleteLine move it by recomputing.
 */
#include "measure_market/order_lines.h"

#include <limits>

#include "platform/text.h"

namespace measure_market {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds a digit to a magnitude, clamping at the 64-bit limit.
std::int64_t Push(std::int64_t v, char digit) {
    const int d = digit - '0';
    // v * 10 + d stays within kMax exactly when v <= (kMax - d) / 10. Once clamped, v stays kMax
    // for every further digit.
    if (v > (kMax - d) / 10) return kMax;
    return v * 10 + d;
}

std::int64_t Scale(std::int64_t v, std::int64_t by) { return v > kMax / by ? kMax : v * by; }

std::string Cut(std::string_view text, std::size_t bytes) { return platform::CutToGbkBytes(text, bytes); }

// a * b, or nullopt past the 64-bit range.
std::optional<std::int64_t> Mul(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // The GCC/Clang builtins report overflow instead of wrapping, so an amount out of range
    // becomes nullopt.
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}
std::optional<std::int64_t> Add(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

}  // namespace

std::int64_t ParseCents(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // A '+' is consumed and leaves the value positive.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t whole = 0;
    bool any = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        whole = Push(whole, text[i]);
        any = true;
    }
    std::int64_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int places = 0;
        // any is set only when a digit is consumed, so "." or "-" alone still yields 0.
        for (; i < text.size() && IsDigit(text[i]); ++i, any = true)
            if (places < 2) fraction = fraction * 10 + (text[i] - '0'), ++places;
        // "12.5" gives whole 12 and fraction 5 at one place, scaled to 50, so 1250 cents. "12.567"
        // keeps 56 and drops the 7, so 1256.
        if (places == 1) fraction *= 10;
    }
    if (!any) return 0;
    std::int64_t cents = Scale(whole, 100);
    // Adding the fraction clamps at kMax like the whole part.
    cents = cents > kMax - fraction ? kMax : cents + fraction;
    return negative ? -cents : cents;
}

std::int64_t ParseCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) v = Push(v, text[i]);
    return negative ? -v : v;
}

std::optional<std::string> QuantityText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    // Cuts blanks and tabs from both ends only. A blank inside, as in "1 2", then fails the digit
    // test.
    const std::string_view digits = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (digits.size() > kQuantityBytes) return std::nullopt;
    bool positive = false;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        // An all-zero text such as "000" is refused. Leading zeros are kept as typed: "007" is
        // stored as "007".
        positive = positive || c != '0';
    }
    if (!positive) return std::nullopt;
    return std::string(digits);
}

std::string BadQuantityMessage(std::string_view text) {
    return "数量 “" + std::string(text) + "” 不能用: 数量是 1 到 99999999 的整数!";
}

std::string FormatCents(std::int64_t cents) {
    // The magnitude as unsigned, so that the smallest value has one too.
    const bool negative = cents < 0;
    // The magnitude is taken in unsigned arithmetic, which also gives INT64_MIN its magnitude.
    const std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    // 123456 gives "1234." then '5' and '6', so "1234.56". -50 gives "0.50" and then "-0.50".
    std::string s = std::to_string(m / 100) + '.';
    const unsigned f = static_cast<unsigned>(m % 100);
    s += static_cast<char>('0' + f / 10);
    s += static_cast<char>('0' + f % 10);
    return negative ? "-" + s : s;
}

bool OrderTable::AddLine(const OrderLineInput& in, char tag, const std::string& picturePath) {
    if (m_count >= kMaxOrderLines) return false;
    // The slot at m_count may hold the total record. It is overwritten, and UpdateTotal writes the
    // new total one slot further on.
    OrderLine& l = m_lines[static_cast<std::size_t>(m_count)];
    l = OrderLine{};
    l.kind = kKindLine;
    l.checked = kUnchecked;
    l.tag = tag;
    l.code = Cut(in.code, kCodeBytes);
    l.name = Cut(in.name, kNameBytes);
    l.size = Cut(in.size, kSizeBytes);
    l.colour = Cut(in.colour, kColourBytes);
    l.pictureName = Cut(in.pictureName, kPictureNameBytes);
    l.price = Cut(in.price, kPriceBytes);
    l.note = Cut(in.note, kNoteBytes);
    l.unit = Cut(in.unit, kUnitBytes);
    l.quantity = Cut(in.quantity, kQuantityBytes);
    l.amount = "0.00";
    m_paths[static_cast<std::size_t>(m_count)] = picturePath;
    ++m_count;
    UpdateTotal();
    return true;
}

bool OrderTable::DeleteLine(int r) {
    if (!IsLine(r)) return false;
    // The copy reaches index m_count, so the total record moves up with the lines before being
    // recomputed.
    for (int i = r; i < m_count; ++i) {
        m_lines[static_cast<std::size_t>(i)] = m_lines[static_cast<std::size_t>(i + 1)];
        m_paths[static_cast<std::size_t>(i)] = m_paths[static_cast<std::size_t>(i + 1)];
    }
    // The slot the total line moved out of holds nothing now.
    m_lines[static_cast<std::size_t>(m_count)] = OrderLine{};
    m_paths[static_cast<std::size_t>(m_count)].clear();
    --m_count;
    UpdateTotal();
    return true;
}

bool OrderTable::SetChecked(int r, bool checked) {
    if (!IsLine(r)) return false;
    m_lines[static_cast<std::size_t>(r)].checked = checked ? kChecked : kUnchecked;
    return true;
}

bool OrderTable::SetQuantity(int r, std::string_view text) {
    const auto quantity = QuantityText(text);
    if (!IsLine(r) || !quantity) return false;
    m_lines[static_cast<std::size_t>(r)].quantity = *quantity;
    UpdateTotal();
    return true;
}

bool OrderTable::SetSize(int r, std::string_view text) {
    if (!IsLine(r)) return false;
    m_lines[static_cast<std::size_t>(r)].size = Cut(text, kSizeBytes);
    return true;
}

bool OrderTable::SetColour(int r, std::string_view text) {
    if (!IsLine(r)) return false;
    m_lines[static_cast<std::size_t>(r)].colour = Cut(text, kColourBytes);
    return true;
}

bool OrderTable::SetNote(int r, std::string_view text) {
    if (!IsLine(r)) return false;
    m_lines[static_cast<std::size_t>(r)].note = Cut(text, kNoteBytes);
    return true;
}

OrderTotal OrderTable::UpdateTotal() {
    OrderLine& after = m_lines[static_cast<std::size_t>(m_count)];
    if (m_count < 1) {
        after = OrderLine{};
        m_total = OrderTotal{};
        return m_total;
    }
    // Everything is reckoned first, so that an amount too large for its
    // field changes nothing.
    std::array<std::string, kMaxOrderLines> amounts;
    OrderTotal t;
    bool ok = true;
    // Quantities and prices are read from the stored text, so a price "12.50元" counts 1250 cents
    // per piece.
    for (int i = 0; i < m_count && ok; ++i) {
        const OrderLine& l = m_lines[static_cast<std::size_t>(i)];
        const std::int64_t q = ParseCount(l.quantity);
        const auto amount = Mul(q, ParseCents(l.price));
        const auto sum = amount ? Add(t.cents, *amount) : std::nullopt;
        const auto qsum = Add(t.quantity, q);
        if (!sum || !qsum) {
            ok = false;
            break;
        }
        amounts[static_cast<std::size_t>(i)] = FormatCents(*amount);
        // An amount must fit 11 characters: "99999999.99" is the largest positive one. An amount
        // that does not fit ends the loop on its next test.
        ok = amounts[static_cast<std::size_t>(i)].size() <= kAmountBytes;
        t.cents = *sum;
        t.quantity = *qsum;
    }
    const std::string total = ok ? FormatCents(t.cents) : std::string();
    const std::string quantity = std::to_string(t.quantity);
    // On any failure the lines keep their old amounts, and the total record is cleared, so
    // HasTotalLine becomes false.
    if (!ok || total.size() > kAmountBytes || quantity.size() > kQuantityBytes) {
        after = OrderLine{};
        m_total = OrderTotal{};
        m_total.overflow = true;
        return m_total;
    }
    for (int i = 0; i < m_count; ++i) m_lines[static_cast<std::size_t>(i)].amount = amounts[static_cast<std::size_t>(i)];
    after = OrderLine{};
    after.kind = kKindTotal;
    after.name = std::string(kTotalName);
    after.quantity = quantity;
    after.amount = total;
    // The total slot carries no picture path, since it may have been a line's slot before.
    m_paths[static_cast<std::size_t>(m_count)].clear();
    t.text = total + " 元(" + quantity + "件)";
    m_total = t;
    return m_total;
}

void OrderTable::Clear() {
    for (auto& l : m_lines) l = OrderLine{};
    for (auto& p : m_paths) p.clear();
    // Leaves no total record and an empty lastTotal; no recomputation is needed with zero lines.
    m_count = 0;
    m_total = OrderTotal{};
}

namespace {
OrderTable*& Slot() {
    // The table lives behind a static pointer so that ResetOrderLines can replace it. References
    // taken from OrderLines() before a reset must not be used after it.
    static OrderTable* table = new OrderTable;
    return table;
}
}  // namespace

OrderTable& OrderLines() { return *Slot(); }

void ResetOrderLines() {
    delete Slot();
    Slot() = new OrderTable;
}

}  // namespace measure_market
