#pragma once
// Checks of one line of text as the X server shows it (a grab of the cell or
// strip it is drawn in, on a plain ground): where its ink lies, and whether
// it ends with "..." (three dots after taller glyphs) clear of the strip's
// ends, as a name cut to its cell does. For the window tests of lists and
// galleries that cut long names.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>

namespace testsupport {

// A run of adjacent columns that hold ink, and the rows its ink spans.
struct InkRun {
    int left = 0, right = 0, top = 0, bottom = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The colour most pixels of `image` have: the ground the text is drawn on.
inline wxColour GroundOf(const wxImage& image) {
    std::map<unsigned long, int> count;
    const unsigned char* p = image.GetData();
    const long n = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < n; ++i, p += 3) ++count[(static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2]];
    unsigned long best = 0;
    int most = -1;
    for (const auto& [rgb, k] : count)
        if (k > most) most = k, best = rgb;
    return wxColour(static_cast<unsigned char>(best >> 16), static_cast<unsigned char>(best >> 8),
                    static_cast<unsigned char>(best));
}

// Ink: a pixel whose colour differs from `ground` by more than `tolerance`
// (the sum over the three channels).
inline bool IsInk(const wxImage& image, int x, int y, const wxColour& ground, int tolerance) {
    return std::abs(image.GetRed(x, y) - ground.Red()) + std::abs(image.GetGreen(x, y) - ground.Green()) +
               std::abs(image.GetBlue(x, y) - ground.Blue()) >
           tolerance;
}

inline std::vector<InkRun> InkRuns(const wxImage& strip, const wxColour& ground, int tolerance = 90) {
    std::vector<InkRun> runs;
    if (!strip.IsOk()) return runs;
    bool open = false;
    for (int x = 0; x < strip.GetWidth(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < strip.GetHeight(); ++y)
            if (IsInk(strip, x, y, ground, tolerance)) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0) {
            open = false;
            continue;
        }
        if (!open) runs.push_back({x, x, top, bottom});
        InkRun& r = runs.back();
        r.right = x;
        r.top = std::min(r.top, top);
        r.bottom = std::max(r.bottom, bottom);
        open = true;
    }
    return runs;
}

inline std::string RunsText(const std::vector<InkRun>& runs) {
    std::string s;
    for (const InkRun& r : runs)
        s += " [" + std::to_string(r.left) + "-" + std::to_string(r.right) + " x " + std::to_string(r.top) + "-" +
             std::to_string(r.bottom) + "]";
    return s;
}

// The ink threshold for a strip: two fifths of the strongest difference
// from the ground, so that the soft edge pixels of a glyph do not join it to
// a dot beside it.
inline int InkTolerance(const wxImage& strip, const wxColour& ground) {
    int strongest = 0;
    for (int y = 0; y < strip.GetHeight(); ++y)
        for (int x = 0; x < strip.GetWidth(); ++x)
            strongest = std::max(strongest, std::abs(strip.GetRed(x, y) - ground.Red()) +
                                                std::abs(strip.GetGreen(x, y) - ground.Green()) +
                                                std::abs(strip.GetBlue(x, y) - ground.Blue()));
    return std::max(60, strongest * 2 / 5);
}

// Whether the line in `strip` ends with three dots (small runs on one band
// at the foot of the line, after a taller glyph) and its ink keeps `clear`
// columns free at both ends of the strip.
inline ::testing::AssertionResult EndsWithDots(const wxImage& strip, const wxColour& ground, int clear = 1) {
    const std::vector<InkRun> runs = InkRuns(strip, ground, InkTolerance(strip, ground));
    if (runs.size() < 4) return ::testing::AssertionFailure() << "too little ink:" << RunsText(runs);
    const InkRun& glyph = runs[runs.size() - 4];
    for (std::size_t i = runs.size() - 3; i < runs.size(); ++i) {
        const InkRun& dot = runs[i];
        if (dot.width() > 3 || dot.height() > 3 || dot.top < glyph.top + glyph.height() / 2)
            return ::testing::AssertionFailure() << "no dots at the end:" << RunsText(runs);
    }
    if (glyph.height() <= 4) return ::testing::AssertionFailure() << "no glyph before the dots:" << RunsText(runs);
    if (runs.front().left < clear || runs.back().right > strip.GetWidth() - 1 - clear)
        return ::testing::AssertionFailure() << "the text runs to the strip's end (width " << strip.GetWidth()
                                             << "):" << RunsText(runs);
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
