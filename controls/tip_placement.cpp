/*
 * Places the toolbar tip above a point of its owner, slides it back onto a screen at an unchanged
 * size, and decides whether a show request goes through.
 */
#include "controls/tip_placement.h"

#include <algorithm>

namespace controls {

TipRect TipRectFor(int x, int y, int textWidth, int textHeight) {
    // For text of 50 x 14 asked at (100, 40), this gives {100, 10, 158, 30}.
    return TipRect{x, y - textHeight - 16, x + textWidth + 8, y - 10};
}

TipRect KeepTipOnScreen(const TipRect& tip, const TipRect& screen) {
    const int w = tip.Width(), h = tip.Height();
    const int left = std::max(screen.left, std::min(tip.left, screen.right - w));
    const int top = std::max(screen.top, std::min(tip.top, screen.bottom - h));
    return TipRect{left, top, left + w, top + h};
}

bool TipRequestShows(bool tipVisible, bool programHasFocus) { return !tipVisible && programHasFocus; }

}  // namespace controls
