#pragma once
// Numbers in the suite's files and on its screens: '.' before the decimals
// and no grouping, whatever locale the process runs in (a decimal comma
// would change what a file holds and misread what it held). Every decimal
// number the suite reads or writes goes through these; integers read with
// strtol/atoi and written with %d do not depend on the locale. Any thread.
#include <cstdarg>
#include <string>

namespace platform {

// std::strtod of the "C" locale: leading blanks skipped, the longest number
// taken, `end` (when given) set past it; 0 and end == text when there is none.
double ReadDecimal(const char* text, char** end = nullptr);

// std::snprintf of the "C" locale, into a string.
std::string FormatNumbers(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatNumbersV(const char* format, std::va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace platform
