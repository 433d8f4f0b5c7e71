// Writes the seed corpus of the FTP settings fuzz target: whole records with
// plain, empty, Chinese and full-length texts, and the first one cut within
// and between its fields.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "transfer/ftp_settings.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const transfer::FtpSettings seeds[] = {
        {"ftp.shop.cn", "shop", "secret", "DressDLoad2010"},
        {"", "", "", ""},
        {"127.0.0.1:2121", "用户", "口令口令", "春装目录"},
        {std::string(36, 's'), std::string(36, 'u'), std::string(36, 'p'), std::string(36, 'f')},
    };
    int n = 0;
    bool first = true;
    for (const auto& s : seeds) {
        const auto bytes = transfer::EncodeFtpSettings(s);
        std::vector<std::size_t> lengths{bytes.size()};
        if (first) lengths.insert(lengths.end(), {30, 54, 130, 204, 262, 360, 516, 523});
        first = false;
        for (std::size_t len : lengths) {
            std::ofstream out(dir / ("seed" + std::to_string(n++)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(len));
        }
    }
    return 0;
}
