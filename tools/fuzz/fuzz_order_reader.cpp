// libFuzzer target: the order file ".of3" as the order list shows it, and the
// order texts a user gives as the order form takes them. Any file reads as
// valid UTF-8 text of the bytes before its first NUL, with no NUL left in
// it; a file's text is its bytes' own (ASCII reads as itself). The input
// split into typed texts: a quantity is taken only as a whole number from 1
// of at most 8 digits; an order whose texts the file can hold is written as
// lines of the file's fixed lengths, and one whose texts it cannot hold is
// refused.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "measure_market/order_file.h"
#include "measure_market/order_lines.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace measure_market;

namespace {

const fs::path& WorkFile() {
    static const fs::path file = [] {
        const fs::path d = fs::read_symlink("/proc/self/exe").parent_path() / "work" / "order_files";
        fs::create_directories(d);
        return d / "order.of3";
    }();
    return file;
}

bool ValidUtf8(std::string_view s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s[0]);
        const std::size_t n = platform::Utf8SequenceLength(s);
        if (c >= 0x80 && n == 1) return false;
        s.remove_prefix(n);
    }
    return true;
}

void CheckView(std::string_view raw) {
    const std::string text = OrderViewText(raw);
    const std::string_view before = raw.substr(0, std::min(raw.find('\0'), raw.size()));
    if (text.find('\0') != std::string::npos) std::abort();
    if (!ValidUtf8(text) || text.size() > before.size() * 3) std::abort();
    bool ascii = true;
    for (char c : before) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && text != before) std::abort();
}

// The typed texts: the input cut at newlines.
std::vector<std::string> Texts(std::string_view raw) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= raw.size() && out.size() < 64) {
        const std::size_t end = std::min(raw.find('\n', at), raw.size());
        out.emplace_back(raw.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void CheckOrder(std::string_view raw) {
    const std::vector<std::string> texts = Texts(raw);
    auto text = [&](std::size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    OrderTable table;
    for (std::size_t i = 3; i + 9 <= texts.size(); i += 9) {
        OrderLineInput in{text(i), text(i + 1), text(i + 2), text(i + 3), text(i + 4),
                          text(i + 5), text(i + 6), text(i + 7), "1"};
        if (!table.AddLine(in, 'M', "")) std::abort();
        const std::string& typed = texts[i + 8];
        const auto quantity = QuantityText(typed);
        if (quantity) {
            if (quantity->empty() || quantity->size() > kQuantityBytes ||
                quantity->find_first_not_of("0123456789") != std::string::npos ||
                quantity->find_first_not_of('0') == std::string::npos)
                std::abort();
        }
        const int r = table.count() - 1;
        if (table.SetQuantity(r, typed) != quantity.has_value()) std::abort();
        if (table.line(r).quantity != (quantity ? *quantity : "1")) std::abort();
    }
    const std::string refused = UnstorableOrderText(table, text(0), text(1), text(2));
    bool storable = platform::Utf8ToGbk(text(0)) && platform::Utf8ToGbk(text(1)) && platform::Utf8ToGbk(text(2));
    for (int i = 0; i < table.count(); ++i) {
        const OrderLine& l = table.line(i);
        for (const std::string* s : {&l.code, &l.name, &l.price, &l.quantity, &l.unit, &l.amount, &l.size, &l.colour})
            storable = storable && platform::Utf8ToGbk(*s);
    }
    if (refused.empty() != storable) std::abort();
    if (!storable) return;
    table.UpdateTotal();
    const std::string file = BuildOrderFileText(table, text(0), text(1), text(2));
    // Header, rule, then with lines: heads, rule, one line each, and the total.
    std::vector<std::size_t> lengths = {135, 100};
    if (table.count() > 0) {
        lengths.insert(lengths.end(), {92, 100});
        lengths.insert(lengths.end(), static_cast<std::size_t>(table.count()), 94);
        if (table.HasTotalLine()) lengths.insert(lengths.end(), {100, 81});
    }
    std::size_t at = 0;
    for (std::size_t length : lengths) {
        if (file.compare(at + length, 2, "\r\n") != 0) std::abort();
        at += length + 2;
    }
    if (at != file.size()) std::abort();
    CheckView(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    CheckView(raw);
    {
        std::ofstream out(WorkFile(), std::ios::binary | std::ios::trunc);
        out.write(raw.data(), static_cast<std::streamsize>(raw.size()));
    }
    const auto read = ReadOrderText(WorkFile());
    if (size == 0 ? read.has_value() : (!read || *read != OrderViewText(raw.substr(0, kMaxShownOrderBytes))))
        std::abort();
    CheckOrder(raw);
    return 0;
}
