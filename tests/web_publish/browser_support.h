#pragma once
// Runs tests/web_publish/browser_check.py: a published page opened in
// headless Chromium through chromedriver, its console errors and pictures
// checked, one element clicked, the colours at points of the stage read
// before and after, and a screenshot saved.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A video or audio element of the page after it was played a while.
struct PlayedMedia {
    std::string tag;    // "video" or "audio"
    double time = 0;    // its currentTime, in seconds
    int error = 0;      // its MediaError code, 0 for none
    bool paused = true;
    std::string src;
};

struct BrowserReport {
    bool driven = false;
    std::string failure;
    std::string title;
    std::vector<std::string> errors;
    std::vector<std::string> broken;
    std::array<int, 2> stage{};
    std::vector<std::array<int, 3>> before, after;
    std::vector<int> worn;
    std::vector<std::string> notes;   // texts of the page's ".kzv-note" elements
    std::vector<PlayedMedia> media;   // with `play`: every video, audio and sound the page has
};

// Whether chromium and chromedriver are installed.
bool BrowserAvailable();

// `clickSelector` may name several elements, "||" between them, clicked in
// turn; with `play` the page's media are played for a while afterwards.
BrowserReport CheckPageInBrowser(const std::string& url, const std::filesystem::path& screenshot,
                                 const std::string& clickSelector = {},
                                 const std::vector<std::array<int, 2>>& stagePoints = {}, bool play = false);

// Runs `node --check` on a script; "" when it passes, else node's complaint.
std::string NodeCheck(const std::filesystem::path& script);
// Runs a script in node and returns what it prints.
std::string NodeRun(const std::string& program);

}  // namespace testsupport
