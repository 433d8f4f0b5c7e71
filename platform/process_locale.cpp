#include "platform/process_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// A variable of the desktop's that this process set for itself, with what
// the desktop had there.
struct DesktopValue {
    std::string name;
    bool set = false;
    std::string value;
};

std::vector<DesktopValue>& DesktopValues() {
    static std::vector<DesktopValue> values;
    return values;
}

void SetForThisProcess(const char* name, const std::string& value) {
    auto& saved = DesktopValues();
    bool known = false;
    for (const DesktopValue& v : saved) known = known || v.name == name;
    if (!known) {
        const char* old = std::getenv(name);
        saved.push_back({name, old != nullptr, old ? old : ""});
    }
    ::setenv(name, value.c_str(), 1);
}

}  // namespace

std::string UseSuiteLocale() {
    // The toolkit takes the file-name encoding from here before it would guess
    // it from the desktop's character set; GLib (the file choosers) reads it
    // too.
    ::setenv("G_FILENAME_ENCODING", "UTF-8", 1);
    std::string taken;
    if (std::setlocale(LC_ALL, "C.UTF-8")) taken = "C.UTF-8";
    // The catalogues: LANGUAGE picks them under any locale but "C"; the
    // Chinese message locale, where there is one, picks them without it.
    std::setlocale(LC_MESSAGES, "zh_CN.UTF-8");
    // Whatever asks the environment for the locale later (a library that sets
    // it from there, the toolkit's guesses) finds the one taken.
    if (!taken.empty()) SetForThisProcess("LC_ALL", taken);
    SetForThisProcess("LANGUAGE", kSuiteLanguage);
    return taken;
}

std::vector<std::string> DesktopEnvironment() {
    const auto& saved = DesktopValues();
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        const std::string name(*e, eq ? static_cast<std::size_t>(eq - *e) : std::strlen(*e));
        bool replaced = false;
        for (const DesktopValue& v : saved) replaced = replaced || v.name == name;
        if (!replaced) out.emplace_back(*e);
    }
    for (const DesktopValue& v : saved)
        if (v.set) out.push_back(v.name + "=" + v.value);
    return out;
}

}  // namespace platform
