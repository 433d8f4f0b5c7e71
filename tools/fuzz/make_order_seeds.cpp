// Writes the seed corpus of the order reader's fuzz target: order files as
// the form writes them (without lines, with lines and the total), one with a
// terminator after its header, damaged GBK, and typed texts as the target
// splits them (order number, orderer, contact, then nine texts a line).
#include <filesystem>
#include <fstream>
#include <string>

#include "measure_market/order_file.h"
#include "measure_market/order_lines.h"

namespace fs = std::filesystem;
using namespace measure_market;

namespace {

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    OrderTable table;
    Write(dir / "no_lines", BuildOrderFileText(table, "2010A_001", "张三", "13800000000"));
    OrderLineInput in;
    in.code = "W-1001", in.name = "白色棉衬衫", in.price = "12.50", in.quantity = "3";
    in.unit = "件", in.size = "M", in.colour = "红色";
    table.AddLine(in, 'W', "");
    in.code = "W-2002", in.name = "藏青百褶裙", in.price = "50", in.quantity = "2";
    table.AddLine(in, 'W', "");
    table.UpdateTotal();
    const std::string order = BuildOrderFileText(table, "2026A_007", "王小姐", "13900000000");
    Write(dir / "two_lines", order);
    std::string cut = order;
    cut[order.find("\r\n") + 2 + 102] = '\0';
    Write(dir / "nul_after_header", cut);
    Write(dir / "damaged_gbk", std::string("\x81\x30\xFF\x80\xC7\xE0\xC2", 7) + order.substr(0, 40));
    Write(dir / "typed", "2026B_001\n王小姐\n139\nW-1\n衬衫\nM\n红色\nshirt.png\n89\n纯棉\n件\n3\n"
                         "W-2\n김한\nL\n蓝\n\n12.5\n\n条\n-3\n");
    return 0;
}
