/*
 * Pins down the conversions between doubles, text, integers and booleans, mostly through tables of
 * inputs and expected results. Numbers are read from the start of the text, and text without a
 * usable number gives zero instead of an error.
 */
#include "Sources/Utils/DataLinks/ValueConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vvar;

TEST(ValueConversionsTest, DoublesAsTextUseSixSignificantDigits)
{
    // 1234567 has seven digits, so it is rounded to six and switches to exponent form.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"}, {1234567.0, "1.23457e+06"}, {3.0, "3"}, {0.25, "0.25"}, {-2.5, "-2.5"}, {1e-7, "1e-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleToText(c.first), c.second) << c.first;
}

TEST(ValueConversionsTest, TextReadsAsNumbersAndBooleans)
{
    EXPECT_DOUBLE_EQ(TextToDouble("2.5"), 2.5);
    // Leading spaces are skipped and reading stops at the x, leaving -7e2.
    EXPECT_DOUBLE_EQ(TextToDouble("  -7e2xyz"), -700.0);
    EXPECT_EQ(TextToDouble("abc"), 0.0);
    EXPECT_EQ(TextToDouble(""), 0.0);
    // A value too large for a double gives zero, not infinity.
    EXPECT_EQ(TextToDouble("1e999"), 0.0);
    EXPECT_EQ(TextToDouble("1,5"), 1.0); // the decimal point is always "."

    // Only a leading integer equal to 1 counts as true, so 2, -1 and the word true are all false.
    const std::pair<const char*, bool> booleans[] = {
        {"1", true}, {" 1", true}, {"1abc", true}, {"0", false}, {"2", false}, {"-1", false}, {"abc", false},
        {"", false}, {"true", false},
    };
    for (const auto& c : booleans)
        EXPECT_EQ(TextToBool(c.first), c.second) << c.first;

    EXPECT_EQ(TextToInt("42"), 42);
    EXPECT_EQ(TextToInt("x"), 0);
}

TEST(ValueConversionsTest, DoublesAsBooleans)
{
    EXPECT_FALSE(DoubleToBool(0.0));
    EXPECT_FALSE(DoubleToBool(-0.0));
    EXPECT_TRUE(DoubleToBool(1e-300));
    // NaN compares unequal to zero, so it counts as true.
    EXPECT_TRUE(DoubleToBool(std::numeric_limits<double>::quiet_NaN()));
}
