#pragma once
// The list page of the download host: file names separated by commas, and
// the addresses of the listed files beside it. Pure functions.
//
// A page is written in GBK (the suite's own texts) or in UTF-8 (what most
// editors and web servers use today), and the files it lists are named on
// the server in either: the page is read in the encoding it is written in,
// and a listed file is asked for first by the page's bytes of its name, then
// by the other encoding's.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

inline constexpr std::size_t kMaxListedNames = 101;  // name slots 0..100
inline constexpr std::size_t kMaxListedNameBytes = 106;

// The names of a GBK list page, as GBK bytes. A comma ends a name; blanks and
// line breaks around a name are not part of it; a name keeps its first 106
// bytes (cut on a character boundary). Empty names between commas count; a
// last name without a comma behind it counts when it is not empty. At most
// 101 names are taken.
std::vector<std::string> ParseFileList(std::string_view text);

enum class PageEncoding { Gbk, Utf8 };

// The encoding a list page is written in: UTF-8 when it starts with the
// UTF-8 byte-order mark, or when it holds bytes above 127 and all of them
// form UTF-8 characters; GBK otherwise.
PageEncoding DetectPageEncoding(std::string_view page);

// One name of a list page.
struct ListedName {
    std::string bytes;  // as the page holds it, in the page's encoding
    std::string text;   // UTF-8, as the list shows it
};

struct ListPage {
    PageEncoding encoding = PageEncoding::Gbk;
    std::vector<ListedName> names;
};

// A page read as ParseFileList reads a GBK one, in the encoding it is
// written in (a byte-order mark is not part of the first name). A name of
// a UTF-8 page keeps as much of itself as takes 106 bytes in GBK.
ListPage ReadListPage(std::string_view page);

// The list page's address up to, not including, its last '/' (one found at
// position 1 or later); an address without one is its own base.
std::string GetBaseUrl(std::string_view url);

// "<base>/<name>" with the name's bytes percent-encoded.
std::string FileUrl(std::string_view baseUrl, std::string_view nameBytes);

// A listed name as it may be downloaded: its UTF-8 form when it is a plain
// file name that the download record can hold (in GBK, at most 160 bytes)
// and is not the record itself, else nothing.
std::optional<std::string> DownloadableName(std::string_view nameGbk);
std::optional<std::string> DownloadableName(const ListedName& name, PageEncoding encoding);

// The addresses a downloadable listed file is asked for by, in order: by the
// page's own bytes of its name, then (when they differ) by its bytes in the
// other encoding.
std::vector<std::string> FileUrls(std::string_view baseUrl, const ListedName& name, PageEncoding encoding);

}  // namespace transfer
