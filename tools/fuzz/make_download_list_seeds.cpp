// Writes the seed corpus of the list-page fuzz target: pages in UTF-8 (with
// and without a byte-order mark) and in GBK, long and many names, and bytes
// that are neither.
// Usage: make_download_list_seeds <corpus folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus>\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    std::string many, longUtf8, longGbk;
    for (int i = 0; i < 150; ++i) many += "p" + std::to_string(i) + ".rar,";
    for (int i = 0; i < 60; ++i) longUtf8 += "红";
    for (int i = 0; i < 60; ++i) longGbk += "\xBA\xEC";
    Write(dir / "utf8.htm", "夏装新款.rar,Summer.rar,\r\n");
    Write(dir / "utf8-bom.htm", "\xEF\xBB\xBFSummer.rar,秋季风衣.rar");
    Write(dir / "gbk.htm", "\xCF\xC4\xD7\xB0\xD0\xC2\xBF\xEE.rar,\xC1\xAA\xCD\xA8.rar,");
    Write(dir / "many.htm", many);
    Write(dir / "long.htm", longUtf8 + ".rar," + longGbk + ".rar");
    Write(dir / "odd.htm", "\xEF\xBB\xBF\xFF\xFE\xED\xA0\x80.rar,../x.rar,fittoraDLoadRec.3if,,한국.rar, a b ,");
    return 0;
}
