// The locale the suite's programs take, started under each locale its users
// run: UTF-8 characters (file names), '.' in numbers and the toolkit's
// catalogues in Chinese, while the programs it starts get the desktop's
// language back. Each case runs in a child process of its own, with the
// desktop's variables as given.
#include <gtest/gtest.h>

#include <langinfo.h>
#include <libintl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/process_locale.h"
#include "platform/shell.h"

namespace {

using Values = std::map<std::string, std::string>;

// Runs UseSuiteLocale in a child with `desktop` as its locale variables and
// returns what the child saw afterwards.
Values StartUnder(const Values& desktop) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        for (const char* v : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC",
                              "G_FILENAME_ENCODING", "G_BROKEN_FILENAMES"})
            ::unsetenv(v);
        for (const auto& [k, v] : desktop) ::setenv(k.c_str(), v.c_str(), 1);
        Values seen;
        seen["taken"] = platform::UseSuiteLocale();
        seen["codeset"] = ::nl_langinfo(CODESET);
        seen["messages"] = std::setlocale(LC_MESSAGES, nullptr);
        seen["characters"] = std::setlocale(LC_CTYPE, nullptr);
        seen["point"] = std::localeconv()->decimal_point;
        const char* enc = std::getenv("G_FILENAME_ENCODING");
        seen["filenames"] = enc ? enc : "";
        ::bind_textdomain_codeset("gtk30", "UTF-8");
        seen["gtk"] = ::dgettext("gtk30", "_Cancel");
        seen["child LANGUAGE"] = "(unset)";
        seen["child LC_ALL"] = "(unset)";
        for (const std::string& e : platform::DesktopEnvironment()) {
            for (const char* name : {"LANGUAGE", "LC_ALL", "LANG", "G_FILENAME_ENCODING"})
                if (e.rfind(std::string(name) + "=", 0) == 0) seen[std::string("child ") + name] = e.substr(std::strlen(name) + 1);
        }
        // A program the suite starts, through the one way it starts them.
        char file[] = "/tmp/suite-locale-XXXXXX";
        const int fd = ::mkstemp(file);
        if (fd >= 0) ::close(fd);
        const bool started = platform::StartAndCheck(
            "/bin/sh", {"-c", std::string("printf '%s|%s' \"${LANGUAGE-(unset)}\" \"${LC_ALL-(unset)}\" > ") + file},
            std::chrono::milliseconds(5000));
        std::ifstream in(file);
        std::string got;
        std::getline(in, got);
        ::unlink(file);
        seen["started"] = started ? got : "(not started)";
        std::string out;
        for (const auto& [k, v] : seen) out += k + "\t" + v + "\n";
        const ssize_t written = ::write(fds[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Values seen;
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = text.substr(at, nl - at);
        const auto tab = line.find('\t');
        if (tab != std::string::npos) seen[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return seen;
}

TEST(ProcessLocale, EveryDesktopLocaleGivesUtf8NamesPointNumbersAndChineseCatalogues) {
    struct Case {
        const char* name;
        Values desktop;
    };
    const std::vector<Case> cases = {
        {"unset", {}},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}},
        {"en_US.UTF-8", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en_US:en"}}},
        {"zh_CN.UTF-8", {{"LANG", "zh_CN.UTF-8"}}},
        {"zh_CN.GB18030", {{"LC_ALL", "zh_CN.GB18030"}, {"G_BROKEN_FILENAMES", "1"}}},
        {"zh_CN.GBK", {{"LANG", "zh_CN.GBK"}}},
        {"de_DE.UTF-8", {{"LC_ALL", "de_DE.UTF-8"}, {"LANGUAGE", "de_DE:de"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Values seen = StartUnder(c.desktop);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.at("taken"), "C.UTF-8");
        EXPECT_EQ(seen.at("codeset"), "UTF-8");
        EXPECT_EQ(seen.at("messages"), "zh_CN.UTF-8");
        // Language-neutral characters: the toolkit's input method and fonts
        // stay as they were before any locale was set.
        EXPECT_EQ(seen.at("characters"), "C.UTF-8");
        EXPECT_EQ(seen.at("point"), ".");
        EXPECT_EQ(seen.at("filenames"), "UTF-8");
        EXPECT_EQ(seen.at("gtk"), "取消(_C)");
        // What the suite starts speaks the desktop's language; the names it is
        // handed stay UTF-8.
        const auto desktop = [&](const char* k) {
            const auto it = c.desktop.find(k);
            return it == c.desktop.end() ? std::string("(unset)") : it->second;
        };
        EXPECT_EQ(seen.at("child LANGUAGE"), desktop("LANGUAGE"));
        EXPECT_EQ(seen.at("child LC_ALL"), desktop("LC_ALL"));
        if (c.desktop.count("LANG")) {
            EXPECT_EQ(seen.at("child LANG"), desktop("LANG"));
        }
        EXPECT_EQ(seen.at("child G_FILENAME_ENCODING"), "UTF-8");
        EXPECT_EQ(seen.at("started"), desktop("LANGUAGE") + "|" + desktop("LC_ALL"));
    }
}

}  // namespace
