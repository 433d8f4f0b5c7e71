// Main for window tests under a window manager: starts a desktop of its own
// (tests/support/wm_desktop.h: Xvfb, a panel, openbox), points DISPLAY at it,
// then starts the locale and wx as the other window tests' main does, so the
// test's own windows live on that desktop and see what users see.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/support/window_test_util.h"
#include "tests/support/wm_desktop.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    auto desktop = std::make_unique<testsupport::WmDesktop>();
    if (!desktop->ok()) {
        fprintf(stderr, "no desktop with a window manager: %s\n", desktop->error().c_str());
        return 1;
    }
    setenv("DISPLAY", desktop->display().c_str(), 1);
    testsupport::SetTestDesktop(desktop.get());
    const int rc = testsupport::RunAllTestsUnderWx(argc, argv, desktop->display());
    testsupport::SetTestDesktop(nullptr);
    return rc;
}
