#pragma once
// The locale the suite's programs run in, whatever the desktop's. The suite is
// a Chinese program with UTF-8 names on disk: its processes run with UTF-8
// characters and a point in numbers (C.UTF-8) and with Chinese messages
// (zh_CN.UTF-8 where it is generated, and the catalogue language zh_CN), so
// the toolkit reads and writes file names as UTF-8 and its own texts come in
// Chinese even where the desktop runs a legacy Chinese character set
// (GB18030, GBK) or a language of its own (de_DE: decimal comma). The
// characters stay language-neutral, as they were before any locale was set:
// a Chinese character locale would change the toolkit's fonts and turn on
// the X input method where no input method is set up. Programs the suite
// starts get the desktop's own language back (see DesktopEnvironment).
//
// Called first thing in main, on the main thread, before the toolkit starts
// and before another thread reads the environment.
#include <string>
#include <vector>

namespace platform {

// The language of the toolkit's catalogues that the suite loads.
inline constexpr const char* kSuiteLanguage = "zh_CN";

// Sets the C locale of this process and the environment that the toolkit,
// its file-name conversions and the message catalogues read:
// G_FILENAME_ENCODING "UTF-8", LC_ALL "C.UTF-8", LANGUAGE "zh_CN", and
// LC_MESSAGES zh_CN.UTF-8 when it is generated. Returns the name of the
// character locale taken ("C.UTF-8"; empty when it does not exist and the
// process keeps "C", whose names the toolkit still reads as UTF-8).
std::string UseSuiteLocale();

// This process's environment as "NAME=value" entries, with the desktop's own
// LANGUAGE back as it was before UseSuiteLocale (removed when it was not
// set): what a program the suite starts (the desktop's opener, a sibling
// program) is given. The file-name encoding stays UTF-8, as the names the
// suite hands over are.
std::vector<std::string> DesktopEnvironment();

}  // namespace platform
