// Decimal numbers read and written by the suite keep their '.' while the
// process writes a decimal comma.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/number_text.h"
#include "tests/support/decimal_comma.h"

namespace {

TEST(NumberText, ReadsAndWritesAPointUnderADecimalComma) {
    testsupport::DecimalComma comma;
    ASSERT_TRUE(comma.ok()) << "de_DE.UTF-8 is not generated (tools/setup.sh)";
    char plain[16];
    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    ASSERT_STREQ(plain, "1,5");  // what the locale's own printf writes

    struct Read {
        const char* text;
        double value;
        int used;
    };
    for (const Read& r : {Read{"1.5", 1.5, 3}, Read{"  0.75;", 0.75, 6}, Read{"-2.25cm", -2.25, 5},
                          Read{"1,5", 1.0, 1}, Read{"1e3", 1000.0, 3}, Read{"abc", 0.0, 0}, Read{"", 0.0, 0}}) {
        char* end = nullptr;
        EXPECT_EQ(platform::ReadDecimal(r.text, &end), r.value) << r.text;
        EXPECT_EQ(end - r.text, r.used) << r.text;
    }
    EXPECT_EQ(platform::ReadDecimal("88.5"), 88.5);

    EXPECT_EQ(platform::FormatNumbers("%.1f KB/sec", 1.5), "1.5 KB/sec");
    EXPECT_EQ(platform::FormatNumbers("%8.1f", 12.5), "    12.5");
    EXPECT_EQ(platform::FormatNumbers("%-8.4f|", 0.75), "0.7500  |");
    EXPECT_EQ(platform::FormatNumbers("%s : %.1f MB", "eth0", 2.0), "eth0 : 2.0 MB");
    EXPECT_EQ(platform::FormatNumbers("%d", 7), "7");
    EXPECT_EQ(platform::FormatNumbers("%s", ""), "");
    // The thread is back in the locale it had.
    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    EXPECT_STREQ(plain, "1,5");
}

}  // namespace
