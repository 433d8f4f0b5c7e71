// Order lines: money texts to cents, totals after every change (as a table
// of steps), deletion moving lines with their pictures, the full table and
// fields cut on character boundaries.
#include <gtest/gtest.h>

#include "measure_market/order_lines.h"
#include "platform/text.h"

using namespace measure_market;

namespace {

// Builds an input line from the given code, price and quantity texts. The name is a fixed prefix
// followed by the code, and the unit is fixed, so the tests vary only these three arguments.
OrderLineInput Garment(const std::string& code, const std::string& price, const std::string& quantity) {
    OrderLineInput in;
    in.code = code;
    in.name = "货品" + code;
    in.price = price;
    in.quantity = quantity;
    in.unit = "件";
    return in;
}

// Each case pairs a money text with its expected cents. Leading spaces are skipped and text after
// the number is ignored ("50元" gives 5000). Digits past two decimals are cut, not rounded ("7.999"
// gives 799). Empty or unreadable text gives 0, and a number too large saturates at INT64_MAX.
TEST(OrderMoney, TextsToCentsAndBack) {
    const struct {
        const char* text;
        std::int64_t cents;
    } cases[] = {
        {"12.50", 1250}, {"12.5", 1250}, {"12", 1200},     {"0.05", 5},     {"  7.999", 799},
        {"50元", 5000},  {"", 0},        {"abc", 0},       {"-3.25", -325}, {".75", 75},
        {"+8", 800},     {"12.", 1200},  {"99999999999999999999", INT64_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCents(c.text), c.cents) << c.text;
    EXPECT_EQ(ParseCount("3"), 3);
    // ParseCount also skips leading spaces and stops at the first non-digit, so " 12件" reads as 12
    // while "x" reads as 0.
    EXPECT_EQ(ParseCount(" 12件"), 12);
    EXPECT_EQ(ParseCount("x"), 0);
    EXPECT_EQ(FormatCents(3750), "37.50");
    EXPECT_EQ(FormatCents(5), "0.05");
    EXPECT_EQ(FormatCents(-50), "-0.50");
    // The most negative value still prints its whole magnitude, one cent beyond what the positive
    // maximum would show.
    EXPECT_EQ(FormatCents(INT64_MIN), "-92233720368547758.08");
}

// Quantities are whole numbers from 1 that fit the field; anything else is
// refused, and a refused quantity leaves the line and the total as they were.
TEST(OrderQuantity, OnlyWholeNumbersFromOneAreTaken) {
    const struct {
        const char* typed;
        const char* taken;  // nullptr: refused
    } cases[] = {
        {"3", "3"},   {" 12 ", "12"},  {"007", "007"}, {"99999999", "99999999"}, {"abc", nullptr},
        {"-3", nullptr}, {"0", nullptr}, {"000", nullptr}, {"1.5", nullptr}, {"", nullptr},
        {"  ", nullptr}, {"+2", nullptr}, {"3件", nullptr}, {"１", nullptr}, {"123456789", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // QuantityText is stricter than ParseCount. Surrounding spaces are trimmed but leading
        // zeros are kept ("007"). Signs, units, decimals, full-width digits, zero in any spelling
        // and nine or more digits are refused.
        const auto taken = QuantityText(c.typed);
        ASSERT_EQ(taken.has_value(), c.taken != nullptr);
        if (c.taken) {
            EXPECT_EQ(*taken, c.taken);
        }
        // A fresh table for each case holds one line of 36 x 2. That gives the baseline total of
        // 72.00 for 2 pieces, which a refused quantity must leave as it is.
        OrderTable t;
        t.AddLine(Garment("A", "36", "2"), 'M', "");
        // SetQuantity succeeds exactly when QuantityText accepts the same text.
        EXPECT_EQ(t.SetQuantity(0, c.typed), c.taken != nullptr);
        if (!c.taken) {
            EXPECT_EQ(t.line(0).quantity, "2");
            EXPECT_EQ(t.lastTotal().text, "72.00 元(2件)");
        }
    }
    EXPECT_EQ(BadQuantityMessage("-3"), "数量 “-3” 不能用: 数量是 1 到 99999999 的整数!");
}

// Each step changes the table; the total line and the result text must
// follow at once.
TEST(OrderTotals, FollowEveryChange) {
    OrderTable t;
    struct Step {
        const char* what;
        std::function<void(OrderTable&)> act;
        int count;
        const char* total;  // "" when there must be no total line
    };
    // The steps act in turn on one table, so each expected total builds on the ones before. The
    // two adds give 37.50 + 100.00 = 137.50 for 3 + 2 pieces, and deleting the first then leaves
    // B2 alone at 100.00.
    const Step steps[] = {
        {"12.50 x 3", [](OrderTable& o) { o.AddLine(Garment("A1", "12.50", "3"), 'M', "/p/a1.png"); }, 1,
         "37.50 元(3件)"},
        {"50 x 2", [](OrderTable& o) { o.AddLine(Garment("B2", "50", "2"), 'M', "/p/b2.png"); }, 2,
         "137.50 元(5件)"},
        {"delete the first", [](OrderTable& o) { o.DeleteLine(0); }, 1, "100.00 元(2件)"},
        {"add 12.5 x 3 again", [](OrderTable& o) { o.AddLine(Garment("A1", "12.5", "3"), 'M', "/p/a1.png"); }, 2,
         "137.50 元(5件)"},
        {"quantity 3 -> 10", [](OrderTable& o) { o.SetQuantity(1, "10"); }, 2, "225.00 元(12件)"},
        {"delete the last", [](OrderTable& o) { o.DeleteLine(1); }, 1, "100.00 元(2件)"},
        {"delete the only one", [](OrderTable& o) { o.DeleteLine(0); }, 0, ""},
        {"a price with cents", [](OrderTable& o) { o.AddLine(Garment("C3", "0.99", "7"), 'M', ""); }, 1,
         "6.93 元(7件)"},
    };
    for (const Step& s : steps) {
        s.act(t);
        SCOPED_TRACE(s.what);
        ASSERT_EQ(t.count(), s.count);
        EXPECT_EQ(t.lastTotal().text, s.total);
        EXPECT_EQ(t.HasTotalLine(), *s.total != '\0');
        // Exactly one total line, right after the last line.
        int totals = 0;
        // The scan runs through index kMaxOrderLines inclusive, the slot after a full table, so a
        // stale total left behind by a delete would also be counted.
        for (int i = 0; i <= kMaxOrderLines; ++i) totals += t.line(i).kind == kKindTotal;
        EXPECT_EQ(totals, *s.total ? 1 : 0);
        if (*s.total) {
            // The total line sits at index count(), directly after the last real line.
            const OrderLine& total = t.line(t.count());
            EXPECT_EQ(total.name, "合计金额");
            EXPECT_EQ(total.amount + " 元(" + total.quantity + "件)", s.total);
        }
    }
    // After every step only C3 remains, at 0.99 x 7 = 6.93.
    EXPECT_EQ(t.line(0).amount, "6.93");
}

TEST(OrderTotals, LineAmountsAreCentExact) {
    OrderTable t;
    t.AddLine(Garment("A", "12.50", "3"), 'M', "");
    t.AddLine(Garment("B", "19.99", "3"), 'M', "");
    t.AddLine(Garment("C", "0.01", "1"), 'M', "");
    EXPECT_EQ(t.line(0).amount, "37.50");
    EXPECT_EQ(t.line(1).amount, "59.97");
    EXPECT_EQ(t.line(2).amount, "0.01");
    // The total is summed in cents, 3750 + 5997 + 1 = 9748, which shows as 97.48 for 3 + 3 + 1 = 7
    // pieces.
    EXPECT_EQ(t.UpdateTotal().text, "97.48 元(7件)");
}

TEST(OrderTotals, AnAmountTooLargeForItsFieldChangesNothingAndLeavesNoTotal) {
    OrderTable t;
    t.AddLine(Garment("A", "12.50", "3"), 'M', "");
    // 99999999 x 99999999.00 does not fit 11 characters.
    t.AddLine(Garment("B", "99999999", "99999999"), 'M', "");
    // Overflow is reported as a flag with empty text, and the table keeps no total line. Once the
    // offending line is deleted, the total is worked out again from what remains.
    EXPECT_TRUE(t.lastTotal().overflow);
    EXPECT_EQ(t.lastTotal().text, "");
    EXPECT_FALSE(t.HasTotalLine());
    EXPECT_EQ(t.line(0).amount, "37.50");  // from before
    t.DeleteLine(1);
    EXPECT_EQ(t.lastTotal().text, "37.50 元(3件)");
}

TEST(OrderTable, DeletingTheFirstOfThreeMovesLinesAndPicturesUp) {
    OrderTable t;
    t.AddLine(Garment("A", "10", "1"), 'M', "/p/a.png");
    t.AddLine(Garment("B", "20", "1"), 'W', "/p/b.png");
    t.AddLine(Garment("C", "30", "1"), 'C', "/p/c.png");
    ASSERT_TRUE(t.DeleteLine(0));
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.line(0).code, "B");
    EXPECT_EQ(t.line(0).tag, 'W');
    EXPECT_EQ(t.picturePath(0), "/p/b.png");
    EXPECT_EQ(t.line(1).code, "C");
    EXPECT_EQ(t.picturePath(1), "/p/c.png");
    EXPECT_EQ(t.line(2).kind, kKindTotal);
    EXPECT_EQ(t.line(2).amount, "50.00");
    EXPECT_EQ(t.line(3).kind, ' ');  // no second total line behind
    EXPECT_EQ(t.picturePath(2), "");
    EXPECT_FALSE(t.DeleteLine(2));  // the total line is not a line
    // Negative indices are refused as well, and SetQuantity refuses the total line's index; none
    // of these change the count.
    EXPECT_FALSE(t.DeleteLine(-1));
    EXPECT_FALSE(t.SetQuantity(2, "9"));
    EXPECT_EQ(t.count(), 2);
}

// One-yuan lines fill all 120 places; the 121st add is refused. The total stays at index
// kMaxOrderLines, the slot after the last line.
TEST(OrderTable, AHundredAndTwentyFirstLineIsRefused) {
    OrderTable t;
    for (int i = 0; i < kMaxOrderLines; ++i) ASSERT_TRUE(t.AddLine(Garment(std::to_string(i), "1", "1"), 'M', "x"));
    EXPECT_EQ(t.lastTotal().text, "120.00 元(120件)");
    EXPECT_FALSE(t.AddLine(Garment("extra", "5", "5"), 'M', "y"));
    EXPECT_EQ(t.count(), kMaxOrderLines);
    EXPECT_EQ(t.line(kMaxOrderLines).kind, kKindTotal);
    EXPECT_EQ(t.line(kMaxOrderLines).amount, "120.00");
}

// Fields are cut to byte limits counted in GBK, where each Chinese character takes two bytes, and
// a cut never splits a character. The 28-byte code keeps 24 bytes, the 65-byte name fits whole,
// and the 12-byte size keeps 10.
TEST(OrderTable, FieldsAreCutOnCharacterBoundaries) {
    OrderTable t;
    OrderLineInput in = Garment("代码代码代码代码代码代码代码", "1", "123456789");
    in.name = std::string("X") + std::string(40, 'a') + "名称名称名称名称名称名称";  // 41 + 24 GBK bytes
    in.colour = "深红色色";                                                      // 8 bytes: fits
    in.size = "特大号特大号";                                                    // 12 bytes
    ASSERT_TRUE(t.AddLine(in, 'M', ""));
    const OrderLine& l = t.line(0);
    EXPECT_EQ(platform::GbkLength(l.code), 24u);  // 25 would split the 13th character
    EXPECT_EQ(platform::GbkLength(l.name), 65u);
    EXPECT_EQ(l.colour, "深红色色");
    EXPECT_EQ(l.size, "特大号特大");
    // Unlike SetQuantity, AddLine takes a nine-digit quantity by cutting it to the field's eight
    // characters. The amount 12345678 x 1 then fills its 11 characters exactly.
    EXPECT_EQ(l.quantity, "12345678");
    EXPECT_EQ(l.amount, "12345678.00");  // 11 characters: just fits
    EXPECT_EQ(l.kind, kKindLine);
    // A new line starts as an ordinary, unchecked line. SetChecked sets the mark, and SetNote cuts
    // a 70-byte note to 65 bytes.
    EXPECT_EQ(l.checked, kUnchecked);
    EXPECT_TRUE(t.SetChecked(0, true));
    EXPECT_EQ(t.line(0).checked, kChecked);
    EXPECT_TRUE(t.SetNote(0, std::string(70, 'n')));
    EXPECT_EQ(t.line(0).note.size(), 65u);
}

}  // namespace
