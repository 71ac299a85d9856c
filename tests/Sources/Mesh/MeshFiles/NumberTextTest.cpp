// The number readers take short decimals and indices by a path of their
// own; every text must still read as std::from_chars reads it (the form
// they had before), to the bit and to the character where reading stops.
#include "Sources/Mesh/MeshFiles/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A line feed is not among the blanks, so a number reader stops at the end of its line and can't
// take a number from the next one.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The readers as they were, on from_chars alone.
bool ReferenceFloat(const char*& cursor, const char* end, float& value)
{
    // The cursor itself moves here, so the blanks stay consumed even when no number follows.
    // ExpectSameFloat compares cursors after failed reads too, which makes this part of the
    // contract.
    while (cursor < end && IsBlank(*cursor))
        ++cursor;
    const char* start = cursor;
    bool negative = false;
    // std::from_chars takes a minus but no plus, so the sign is read by hand and applied at the
    // end.
    if (start < end && (*start == '+' || *start == '-')) {
        negative = *start == '-';
        ++start;
    }
    // A second sign has to be refused before from_chars sees the text, since it would accept the
    // minus left over in "+-1" or "--1". A lone sign at the end of the text fails here as well.
    if (start == end || *start == '+' || *start == '-')
        return false;
    float parsed = 0.0f;
    std::from_chars_result result = std::from_chars(start, end, parsed, std::chars_format::general);
    // Out of range covers both ends of float. "3.4028236e38" rounds beyond the largest float, and
    // "1e-46" lies below half the smallest one. Both fit a double, and narrowing that gives
    // infinity and zero, so the text still counts as read.
    if (result.ec == std::errc::result_out_of_range) {
        double wide = 0.0;
        result = std::from_chars(start, end, wide, std::chars_format::general);
        // A text that is too large or too small even for a double is still accepted. from_chars
        // then leaves wide at 0, so "1e999" reads as 0 with the cursor behind it.
        if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
            return false;
        parsed = static_cast<float>(wide);
    } else if (result.ec != std::errc()) {
        return false;
    }
    // Negating the parsed value, not subtracting it from zero, turns "-0" into negative zero, a
    // difference that the bitwise comparison sees.
    value = negative ? -parsed : parsed;
    cursor = result.ptr;
    return true;
}

// The integer counterpart. A minus is left to from_chars and a leading plus is skipped, so "+-1"
// reads as -1 here while the float reader refuses it.
bool ReferenceInteger(const char*& cursor, const char* end, int32_t& value)
{
    while (cursor < end && IsBlank(*cursor))
        ++cursor;
    const char* start = cursor;
    if (start < end && *start == '+')
        ++start;
    if (start < end && *start == '+')
        return false;
    int32_t parsed = 0;
    const std::from_chars_result result = std::from_chars(start, end, parsed);
    // Overflow is a failure here, unlike in the float reader: "2147483648" returns false, leaves
    // value untouched and keeps the cursor at the first digit.
    if (result.ec != std::errc())
        return false;
    value = parsed;
    cursor = result.ptr;
    return true;
}

// Runs both readers over the same text from equal starting states. Both outputs begin at 7, so
// after a failed read they match only if the tested reader left its output alone, as the reference
// does.
void ExpectSameFloat(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* expectedCursor = text.data();
    const char* actualCursor = text.data();
    float expected = 7.0f;
    float actual = 7.0f;
    const bool expectedRead = ReferenceFloat(expectedCursor, end, expected);
    const bool actualRead = vmesh::ParseFloat(actualCursor, end, actual);
    // In a helper, ASSERT_EQ returns from the helper alone. The calling loop goes on, so one run
    // can list several texts that differ.
    ASSERT_EQ(actualRead, expectedRead) << '"' << text << '"';
    EXPECT_EQ(actualCursor - text.data(), expectedCursor - text.data()) << '"' << text << '"';
    // Comparing bytes tells 0 from -0, which == would not, and lets a NaN match a NaN of the same
    // bits.
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(float)), 0)
        << '"' << text << "\" read " << actual << ", from_chars " << expected;
}

void ExpectSameInteger(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* expectedCursor = text.data();
    const char* actualCursor = text.data();
    int32_t expected = 7;
    int32_t actual = 7;
    const bool expectedRead = ReferenceInteger(expectedCursor, end, expected);
    const bool actualRead = vmesh::ParseInteger(actualCursor, end, actual);
    ASSERT_EQ(actualRead, expectedRead) << '"' << text << '"';
    EXPECT_EQ(actualCursor - text.data(), expectedCursor - text.data()) << '"' << text << '"';
    EXPECT_EQ(actual, expected) << '"' << text << '"';
}

} // namespace

TEST(NumberTextTest, FloatsReadAsFromCharsReadsThem)
{
    // 16777217 is 2^24 + 1, half way between the floats 16777216 and 16777218; the tie goes to the
    // even significand, 16777216. 16777219 goes up to 16777220 by the same rule. 9007199254740992
    // is 2^53, after which a double no longer holds every integer.
    const std::vector<std::string> table = {
        "", " ", "0", "-0", "+0", "0.0", "-0.00000000", "1", "1.", ".5", "-.5", "1.5.5", "1.5e3", "1.5E-3", "1e",
        "12x", "0x10", "1,5", "+-1", "--1", "- 1", "inf", "-nan", " \t0.25\r", "0.51416212", "-0.85769296",
        // Half way between two floats, exactly, and only once rounded to a
        // double (the true values lie above or below).
        "16777217", "16777219", "33554434", "16777217.0", "-16777217", "0.5631068050861359", "1.890774428844452",
        "-130.3564682006836", "46.91740608215332", "1.0000000596046448",
        // Digit counts around the short path's bounds.
        "9007199254740992", "9007199254740993", "123456789012345678", "1234567890123456789",
        "0.123456789012345678", "0.1234567890123456789", "000000000000000000001", "3.4028236e38", "1e-46",
        "340282366920938463463374607431768211456", "0.000000000000000000000000000000000000000000001",
    };
    for (const std::string& text : table)
        ExpectSameFloat(text);

    // Random floats printed as the writers and other programs print them,
    // and random digit strings of every length, with what may follow.
    std::mt19937 random(45);
    // The draws span all 32 bits, so one word can serve as the bit pattern of a float and also
    // pick the tail, sign and length. The generator has a fixed seed, so a failing text comes back
    // on the next run.
    std::uniform_int_distribution<uint32_t> bits;
    const char* const tails[] = {"", " ", "/", "e2", ".", "5", "x"};
    char buffer[96];
    for (int i = 0; i < 200000; ++i) {
        const uint32_t word = bits(random);
        float f = 0.0f;
        std::memcpy(&f, &word, sizeof(f));
        // Taking the fraction and scaling it by 2^-20 to 2^19 keeps the magnitude below 524288, so
        // the fixed form stays far within the buffer. Infinities and NaNs become NaN and are
        // printed as such, which tests those words too.
        const float scaled = std::ldexp(f - std::trunc(f), static_cast<int>(word % 40) - 20);
        std::snprintf(buffer, sizeof(buffer), "%.*f", static_cast<int>(word % 12), double(scaled));
        ExpectSameFloat(buffer + std::string(tails[word % 7]));
        // Nine significant digits are enough to identify any float, and %g changes to the exponent
        // form for small values.
        std::snprintf(buffer, sizeof(buffer), "%.9g", double(scaled));
        ExpectSameFloat(buffer);
        std::string digits(1 + word % 20, '0');
        for (char& c : digits)
            c = static_cast<char>('0' + bits(random) % 10);
        // The point may land at any place from the front to the end, which gives ".123" and "123."
        // as well. Bit 8 decides on the point, bit 9 on the sign and the bits from 12 up on the
        // tail.
        if (word & 0x100)
            digits.insert(bits(random) % (digits.size() + 1), ".");
        ExpectSameFloat((word & 0x200 ? "-" : "") + digits + tails[(word >> 12) % 7]);
    }
}

TEST(NumberTextTest, IntegersReadAsFromCharsReadsThem)
{
    // The limits of int32_t stand next to their neighbours just outside. The texts with leading
    // zeros show that length alone does not mean overflow: "0000000001" has ten digits, like
    // 2147483647, but its value is 1.
    const std::vector<std::string> table = {
        "", "0", "-0", "+0", "+", "-", "++1", "+-1", "1/2", "12a", " \t42", "999999999", "1000000000",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "0000000001", "00000000000000000000042",
        "99999999999",
    };
    for (const std::string& text : table)
        ExpectSameInteger(text);
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 100000; ++i) {
        const uint32_t word = bits(random);
        // One to twelve digits fall on both sides of the ten-digit limit of int32_t. The tail "7"
        // joins the number and makes it one digit longer, while "/" and the blank end it.
        std::string digits(1 + word % 12, '0');
        for (char& c : digits)
            c = static_cast<char>('0' + bits(random) % 10);
        const char* const signs[] = {"", "-", "+"};
        const char* const tails[] = {"", "/", " ", "7"};
        ExpectSameInteger(signs[(word >> 8) % 3] + digits + tails[(word >> 12) % 4]);
    }
}

TEST(NumberTextTest, FixedTextIsThatOfToChars)
{
    // Values that floats hold (the writers' own), their ties at the last
    // decimal (multiples of 2^-9 end in 5 at the ninth), and others.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-9, -1e-9, 0.001953125, 0.005859375, -0.009765625,
                                  2147483520.0, 2147483648.0, -2147483648.0, 1e20, 1.0 / 3.0, 0.1, 123456.789,
                                  std::nan(""), HUGE_VAL, -HUGE_VAL, 1e-45, 4e-39};
    std::mt19937 random(3);
    std::uniform_int_distribution<uint32_t> bits;
    // Each word gives three values: the float with those bits, which may be infinite, NaN or
    // subnormal; a signed integer divided by up to 2^39; and a 24-bit integer divided by 2^9 to
    // 2^22, which often ends in a tie at the decimals tested.
    for (int i = 0; i < 200000; ++i) {
        const uint32_t word = bits(random);
        float f = 0.0f;
        std::memcpy(&f, &word, sizeof(f));
        values.push_back(f);
        values.push_back(std::ldexp(static_cast<double>(static_cast<int32_t>(word)), -static_cast<int>(word % 40)));
        values.push_back(std::ldexp(static_cast<double>(static_cast<int32_t>(word >> 8)), -9 - static_cast<int>(word % 14)));
    }
    for (double value : values) {
        // With 8 decimals 0.001953125 lies exactly between 0.00195312 and 0.00195313 and goes to
        // the even digit, 0.00195312, whereas 0.005859375 goes up to 0.00585938. Rounding halves
        // upwards would pass the second and fail the first.
        for (int decimals : {0, 1, 4, 8, 9}) {
            char expected[400];
            const char* expectedEnd =
                std::to_chars(expected, expected + sizeof(expected), value, std::chars_format::fixed, decimals).ptr;
            std::string appended;
            vmesh::AppendFixed(appended, value, decimals);
            ASSERT_EQ(appended, std::string(static_cast<const char*>(expected), expectedEnd)) << value << " with " << decimals << " decimals";
            // PutFixed writes into a buffer of kMaxFixedChars, so it is called just for texts that
            // fit. 1e20 or a large float may be longer, and there AppendFixed alone is compared.
            if (expectedEnd - expected <= static_cast<ptrdiff_t>(vmesh::kMaxFixedChars)) {
                char put[vmesh::kMaxFixedChars];
                const char* putEnd = vmesh::PutFixed(put, value, decimals);
                ASSERT_EQ(std::string(static_cast<const char*>(put), putEnd), appended) << value << " with " << decimals << " decimals";
            }
        }
    }
}

TEST(NumberTextTest, IntegerTextIsThatOfToChars)
{
    // The list has both sides of a change in digit count and of the 32-bit limit. INT64_MIN is the
    // one value whose negation does not fit int64_t, so a writer can't simply flip its sign.
    std::vector<int64_t> values = {0, 1, 9, 10, 99, 100, 999999999, 1000000000, 4294967295, 4294967296, -1,
                                   INT64_MIN, INT64_MAX};
    // The bound keeps the multiplication from overflowing: the last power used is 10^17, the next
    // step gives 10^18 and ends the loop.
    for (int64_t power = 1; power < INT64_MAX / 10; power *= 10) {
        for (int64_t near : {power - 1, power, power + 1})
            values.push_back(near);
    }
    std::mt19937_64 random(11);
    // Shifting by 0 to 63 bits spreads the values over all lengths; unshifted draws would nearly
    // all have 18 or more digits. Negative values come from a shift of 0, the one that can leave
    // the top bit set.
    for (int i = 0; i < 100000; ++i)
        values.push_back(static_cast<int64_t>(random() >> (random() % 64)));
    for (int64_t value : values) {
        // The constant must cover the 20 characters of INT64_MIN, or to_chars would fail and the
        // comparison would have no valid text.
        char expected[vmesh::kMaxIntegerChars];
        const char* expectedEnd = std::to_chars(expected, expected + sizeof(expected), value).ptr;
        char put[vmesh::kMaxIntegerChars];
        const char* putEnd = vmesh::PutInteger(put, value);
        ASSERT_EQ(std::string(static_cast<const char*>(put), putEnd),
                  std::string(static_cast<const char*>(expected), expectedEnd));
        std::string appended;
        vmesh::AppendInteger(appended, value);
        ASSERT_EQ(appended, std::string(static_cast<const char*>(expected), expectedEnd));
    }
}
