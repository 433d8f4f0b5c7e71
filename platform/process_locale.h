#pragma once
// The locale the suite's programs run in, whatever the desktop's. The suite is
// a Chinese program with UTF-8 names on disk: its processes run in
// zh_CN.UTF-8 (C.UTF-8 where that is not generated) with every category, so
// the toolkit reads and writes file names as UTF-8, its own texts come in
// Chinese, and numbers are read and written with '.' even where the desktop
// runs a legacy Chinese character set (GB18030, GBK) or a language of its own
// (de_DE: decimal comma). Programs the suite starts get the desktop's own
// language back (see DesktopEnvironment).
//
// Called first thing in main, on the main thread, before the toolkit starts
// and before another thread reads the environment.
#include <string>
#include <vector>

namespace platform {

// The language of the toolkit's catalogues that the suite loads.
inline constexpr const char* kSuiteLanguage = "zh_CN";

// Sets the C locale of this process (every category) and the environment
// that the toolkit and its file-name conversions read: G_FILENAME_ENCODING
// "UTF-8", LANGUAGE "zh_CN". Returns the name of the locale taken (empty when
// neither zh_CN.UTF-8 nor C.UTF-8 exists; the process then keeps "C").
std::string UseSuiteLocale();

// This process's environment as "NAME=value" entries, with the desktop's own
// LANGUAGE back as it was before UseSuiteLocale (removed when it was not
// set): what a program the suite starts (the desktop's opener, a sibling
// program) is given. The file-name encoding stays UTF-8, as the names the
// suite hands over are.
std::vector<std::string> DesktopEnvironment();

}  // namespace platform
