#include "platform/number_text.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace platform {
namespace {

locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

double ReadDecimal(const char* text, char** end) { return ::strtod_l(text, end, CLocale()); }

std::string FormatNumbersV(const char* format, std::va_list args) {
    // The calling thread formats in "C" for the call and goes back to what it
    // had (the process's locale, as a rule) afterwards.
    const locale_t before = ::uselocale(CLocale());
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    ::uselocale(before);
    return out;
}

std::string FormatNumbers(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string out = FormatNumbersV(format, args);
    va_end(args);
    return out;
}

}  // namespace platform
