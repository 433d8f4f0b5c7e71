// libFuzzer target: the download host's list page as the download dialog
// reads it. Whatever the page holds, it reads in one encoding into at most
// 101 names whose texts are UTF-8 and fit their slot; a name offered for
// download is a plain file name that the request record holds in GBK and
// gives back unchanged, and it is asked for by one or two addresses that
// carry no byte outside the plain ones.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "shell/download_record.h"
#include "transfer/download_list.h"

namespace {

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        const auto c1 = static_cast<unsigned char>(s[i + (n > 1 ? 1 : 0)]);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
            return false;
        i += n;
    }
    return true;
}

bool PlainUrl(std::string_view url, std::string_view base) {
    if (url.substr(0, base.size()) != base || url.size() <= base.size() || url[base.size()] != '/') return false;
    for (char c : url.substr(base.size() + 1)) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~' || u == '%';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const transfer::ListPage list = transfer::ReadListPage(page);
    if (list.names.size() > transfer::kMaxListedNames) std::abort();
    if (page.starts_with("\xEF\xBB\xBF") && list.encoding != transfer::PageEncoding::Utf8) std::abort();
    if (list.encoding == transfer::PageEncoding::Gbk && list.names.size() != transfer::ParseFileList(page).size())
        std::abort();
    const std::string base = "http://h/dressDLoad2010";
    for (const transfer::ListedName& name : list.names) {
        if (!IsUtf8(name.text)) std::abort();
        if (name.bytes.find(',') != std::string::npos) std::abort();
        if (list.encoding == transfer::PageEncoding::Gbk ? name.bytes.size() > transfer::kMaxListedNameBytes
                                                         : platform::GbkLength(name.text) > transfer::kMaxListedNameBytes)
            std::abort();
        const auto file = transfer::DownloadableName(name, list.encoding);
        if (!file) continue;
        if (!shell::IsPlainFileName(*file) || *file == shell::kDownloadRecordName || *file != name.text) std::abort();
        const auto gbk = platform::Utf8ToGbk(*file);
        if (!gbk || gbk->size() > shell::DLoadRecord::kMaxFileNameBytes) std::abort();
        if (platform::GbkToUtf8(*gbk) != *file) std::abort();
        const auto urls = transfer::FileUrls(base, name, list.encoding);
        if (urls.empty() || urls.size() > 2 || (urls.size() == 2 && urls[0] == urls[1])) std::abort();
        if (urls[0] != transfer::FileUrl(base, name.bytes)) std::abort();
        for (const std::string& url : urls)
            if (!PlainUrl(url, base)) std::abort();
    }
    return 0;
}
