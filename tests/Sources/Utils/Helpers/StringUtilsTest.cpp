/*
 * Runs each string helper over a table of inputs and exact outputs, with weight on the edges:
 * empty strings, bytes that are not ASCII letters, overlapping matches and numbers wider than
 * their padding. Each test stands alone and keeps no state.
 */
#include "Sources/Utils/Helpers/StringUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringUtilsTest, ToLowerTouchesAsciiLettersOnly)
{
    // The characters @ [ ` { sit directly beside A-Z and a-z in ASCII, so they expose a range
    // bound that is off by one. The last row passes its length explicitly, since a plain literal
    // would end at the embedded zero byte.
    const struct
    {
        std::string text, lowered;
    } cases[] = {
        {"", ""},
        {"Mesh.OBJ", "mesh.obj"},
        {"AZaz@[`{09", "azaz@[`{09"},
        {"\xC3\x84pfel \xD0\x9C", "\xC3\x84pfel \xD0\x9C"}, // UTF-8 bytes stay as they are
        {std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ToLower(c.text), c.lowered) << c.text;
}

TEST(StringUtilsTest, ReplaceAll)
{
    // An empty search text leaves the input as it is. In "aaa" the match takes the first two
    // letters and the search resumes after them, so the single "a" left over stays and the result
    // is "ba".
    const struct
    {
        std::string text, from, to, result;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, // inserted text is not searched again
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"a.b.c", ".", "", "abc"},
        {"aaaa", "aa", "b", "bb"}, // left to right, no overlaps
        {"aaa", "aa", "b", "ba"},
        {"map_Kd tex.png", "map_Kd", "map_Ka", "map_Ka tex.png"},
        {"xyz", "q", "r", "xyz"},
        {"abab", "ab", "abab", "abababab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ReplaceAll(c.text, c.from, c.to), c.result)
            << c.text << " / " << c.from << " -> " << c.to;
}

TEST(StringUtilsTest, Trim)
{
    const struct
    {
        std::string text, trimmed;
    } cases[] = {
        {" \ta b \r\n", "a b"},
        {" \t\r\n \n", ""},
        {"", ""},
        {"abc", "abc"},
        {"\v x \f", "\v x \f"}, // only space, tab, CR and LF are trimmed
        {"  inner  gap  ", "inner  gap"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::Trim(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(StringUtilsTest, ZeroPadNumber)
{
    // The width is a minimum and never cuts digits; zero or a negative width adds no padding. The
    // last value is the uint64_t maximum with 20 digits, so width 22 puts two zeros in front.
    const struct
    {
        uint64_t value;
        int32_t width;
        std::string text;
    } cases[] = {
        {7, 3, "007"},
        {1234, 2, "1234"},
        {1234, 4, "1234"},
        {0, 1, "0"},
        {0, 0, "0"},
        {5, -3, "5"},
        {18446744073709551615ull, 22, "0018446744073709551615"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ZeroPadNumber(c.value, c.width), c.text) << c.value << " width " << c.width;
}

} // namespace
