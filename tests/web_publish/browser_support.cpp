/*
 * Runs shell commands through popen and turns what they print into results. Quote makes each
 * argument a single shell word, and Run collects stdout and the exit status. CheckPageInBrowser
 * builds the browser check command and reads its merged output line by line, as a key word and the
 * rest of the line, into a BrowserReport.
 */
#include "tests/web_publish/browser_support.h"

#include <cstdio>
#include <sstream>

namespace testsupport {

namespace {

// Each single quote becomes '\'' (close, escaped quote, reopen), so it's gives 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads to end of output; status gets pclose's wait status (0 on success), or -1 with empty output
// when popen fails.
std::string Run(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int rc = pclose(p);
        if (status) *status = rc;
    } else if (status) {
        *status = -1;
    }
    return out;
}

}  // namespace

bool BrowserAvailable() {
    int rc = 0;
    Run("command -v chromium >/dev/null && command -v chromedriver >/dev/null", &rc);
    return rc == 0;
}

BrowserReport CheckPageInBrowser(const std::string& url, const std::filesystem::path& screenshot,
                                 const std::string& clickSelector, const std::vector<std::array<int, 2>>& points,
                                 bool play) {
    // Points follow as words of the form x,y, so {10, 20} adds " 10,20".
    std::string command = "/usr/bin/python3 " + Quote(BROWSER_CHECK_SCRIPT) + (play ? " --play " : " ") + Quote(url) + " " +
                          Quote(screenshot.string()) + " " + Quote(clickSelector);
    for (const auto& p : points) command += " " + std::to_string(p[0]) + "," + std::to_string(p[1]);
    int rc = 0;
    // stderr is merged so the script's error text reaches the failure field below.
    const std::string out = Run(command + " 2>&1", &rc);
    BrowserReport r;
    r.driven = rc == 0;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        std::string rest;
        // rest is the line after its key and the whitespace after it.
        std::getline(in >> std::ws, rest);
        if (key == "error") r.errors.push_back(rest);
        else if (key == "broken") r.broken.push_back(rest);
        else if (key == "title") r.title = rest;
        else if (key == "failure") r.failure = rest;
        else if (key == "stage") std::istringstream(rest) >> r.stage[0] >> r.stage[1];
        else if (key == "worn") r.worn.push_back(std::atoi(rest.c_str()));
        else if (key == "note") r.notes.push_back(rest);
        else if (key == "media") {
            PlayedMedia m;
            int paused = 1;
            std::istringstream in2(rest);
            // src is read last to the line's end, so it may hold spaces; paused stays 1 if absent.
            in2 >> m.tag >> m.time >> m.error >> paused;
            std::getline(in2 >> std::ws, m.src);
            m.paused = paused != 0;
            r.media.push_back(m);
        }
        else if (key == "before" || key == "after") {
            int i;
            std::array<int, 3> c{};
            // The leading index is read and dropped; points keep their order of output.
            std::istringstream(rest) >> i >> c[0] >> c[1] >> c[2];
            (key == "before" ? r.before : r.after).push_back(c);
        } else if (!r.driven) {
            // Unknown lines are kept only when the run failed, as its explanation.
            r.failure += line + "\n";
        }
    }
    return r;
}

std::string NodeCheck(const std::filesystem::path& script) {
    int rc = 0;
    const std::string out = Run("node --check " + Quote(script.string()) + " 2>&1", &rc);
    return rc == 0 ? std::string() : (out.empty() ? "node failed" : out);
}

std::string NodeRun(const std::string& program) { return Run("node -e " + Quote(program) + " 2>&1"); }

}  // namespace testsupport
