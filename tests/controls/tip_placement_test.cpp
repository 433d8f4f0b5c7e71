#include "controls/tip_placement.h"

#include <gtest/gtest.h>

namespace {

using namespace controls;

TEST(TipPlacement, TipStandsAboveThePoint) {
    struct Case {
        int x, y, w, h;
        TipRect want;
    };
    const Case cases[] = {
        {100, 50, 60, 14, {100, 20, 168, 40}},
        {0, 0, 10, 14, {0, -30, 18, -10}},      // above the owner at small y
        {12, 20, 100, 16, {12, -12, 120, 10}},  // y < h + 16: top goes negative
        {-5, 300, 0, 0, {-5, 284, 3, 290}},
    };
    for (const Case& c : cases) {
        const TipRect r = TipRectFor(c.x, c.y, c.w, c.h);
        EXPECT_EQ(r, c.want) << c.x << "," << c.y;
        EXPECT_EQ(r.Width(), c.w + 8);
        EXPECT_EQ(r.Height(), c.h + 6);
    }
}

TEST(TipPlacement, TipIsMovedBackOntoTheScreen) {
    const TipRect screen{0, 0, 1920, 1080};
    struct Case {
        TipRect tip, want;
    };
    const Case cases[] = {
        {{100, 20, 168, 40}, {100, 20, 168, 40}},          // on the screen: stays
        {{1890, 40, 2024, 60}, {1786, 40, 1920, 60}},      // over the right edge: ends at it
        {{1920, 40, 2054, 60}, {1786, 40, 1920, 60}},      // wholly beyond it
        {{-12, -30, 56, -10}, {0, 0, 68, 20}},             // over the left and top edges
        {{500, 1075, 600, 1095}, {500, 1060, 600, 1080}},  // over the bottom
        {{10, 10, 2010, 30}, {0, 10, 2000, 30}},           // wider than the screen: from its left edge
    };
    for (const Case& c : cases) EXPECT_EQ(KeepTipOnScreen(c.tip, screen), c.want) << c.tip.left << "," << c.tip.top;
    // A second screen to the right of the first.
    EXPECT_EQ(KeepTipOnScreen({3800, 5, 3900, 25}, {1920, 0, 3840, 1080}), (TipRect{3740, 5, 3840, 25}));
}

TEST(TipPlacement, RequestShowsOnlyWhenHiddenAndFocused) {
    EXPECT_TRUE(TipRequestShows(false, true));
    EXPECT_FALSE(TipRequestShows(true, true));
    EXPECT_FALSE(TipRequestShows(false, false));
    EXPECT_FALSE(TipRequestShows(true, false));
}

TEST(TipPlacement, HidesOnTheFourthTick) {
    TipTicks t;
    EXPECT_FALSE(t.Tick());
    EXPECT_FALSE(t.Tick());
    EXPECT_FALSE(t.Tick());
    EXPECT_TRUE(t.Tick());
    t.Restart();
    EXPECT_EQ(t.ticks(), 0);
    EXPECT_FALSE(t.Tick());
}

}  // namespace
