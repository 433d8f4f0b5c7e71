// Main for tests that open windows: starts wx without running its event loop,
// so each test creates its windows, pumps events and paints on demand. The
// locale starts as in the suite's programs, so tests see what users see.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/window_test_util.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (the build does it) needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    const char* display = std::getenv("DISPLAY");
    return testsupport::RunAllTestsUnderWx(argc, argv, display ? display : "(DISPLAY unset)");
}
