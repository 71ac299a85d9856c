#include "Module/Filtering/Filters/ColorTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace orbq::filters;

namespace {

ColorFilterParams Read(const std::string& text)
{
    ColorFilterParams params;
    EXPECT_TRUE(ReadColorFilterParams(text, params)) << text;
    return params;
}

bool IsIdentity(const std::uint8_t* table)
{
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 256; ++j)
            if (table[c * 256 + j] != j)
                return false;
    return true;
}

std::int32_t IntAt(const std::vector<std::uint8_t>& data, size_t offset)
{
    return std::int32_t(std::uint32_t(data[offset]) | std::uint32_t(data[offset + 1]) << 8
                        | std::uint32_t(data[offset + 2]) << 16 | std::uint32_t(data[offset + 3]) << 24);
}

} // namespace

TEST(ColorTables, SkipFlagsChooseKernelAndBytes)
{
    struct Case
    {
        const char* text;
        const char* kernel;
        size_t bytes;
    } cases[] = {
        {R"({})", "ApplyLutSVLut", 1544},
        {R"({"skipLevelsCurves": true})", "ApplyLutSV", 776},
        {R"({"skipRest": true})", "ApplyLutLut", 1536},
        {R"({"skipRest": true, "skipLevelsCurves": true})", "ApplyLut", 768},
        {R"({"skipBalance": true})", "ApplyLutSVLut", 1544},
        {R"({"skipBalance": true, "skipLevelsCurves": true})", "ApplyLutSV", 776},
        {R"({"skipBalance": true, "skipRest": true})", "ApplyLut", 768},
        {R"({"skipBalance": true, "skipRest": true, "skipLevelsCurves": true})", "", 0},
    };
    for (const Case& c : cases) {
        const ColorFilterParams p = Read(c.text);
        EXPECT_EQ(ColorKernelName(p), c.kernel) << c.text;
        EXPECT_EQ(BuildColorFilterData(p).size(), c.bytes) << c.text;
    }
}

TEST(ColorTables, DefaultsAreIdentityTablesAndZeroAmounts)
{
    const std::vector<std::uint8_t> data = BuildColorFilterData(Read("{}"));
    ASSERT_EQ(data.size(), 1544u);
    EXPECT_TRUE(IsIdentity(data.data()));
    EXPECT_TRUE(IsIdentity(data.data() + 768));
    EXPECT_EQ(IntAt(data, 1536), 0);
    EXPECT_EQ(IntAt(data, 1540), 0);

    // The balance table alone, neutral at temperature and tint 0.
    const auto balance = BuildColorFilterData(Read(R"({"skipRest": true, "skipLevelsCurves": true})"));
    EXPECT_TRUE(IsIdentity(balance.data()));
    // Levels and curve alone: an empty curve maps everything to 0.
    const auto levels = BuildColorFilterData(Read(R"({"skipBalance": true, "skipRest": true, "curves": []})"));
    ASSERT_EQ(levels.size(), 768u);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 0), 768);
}

TEST(ColorTables, AmountsRoundAndClamp)
{
    struct Case
    {
        const char* text;
        std::int32_t saturation;
        std::int32_t vibrance;
    } cases[] = {
        {R"({"saturation": 0.004})", 0, 0}, {R"({"saturation": 0.006})", 1, 0},
        {R"({"saturation": 2})", 100, 0},   {R"({"vibrance": -1.5})", 0, -100},
        {R"({"saturation": -0.005, "vibrance": 0.005})", -1, 1},
    };
    for (const Case& c : cases) {
        const auto data = BuildColorFilterData(Read(c.text));
        EXPECT_EQ(IntAt(data, 1536), c.saturation) << c.text;
        EXPECT_EQ(IntAt(data, 1540), c.vibrance) << c.text;
    }
    EXPECT_EQ(ColorAmount(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(ColorTables, BasicTableStretchesShiftsAndBends)
{
    const ColorTable bright = BuildBasicTable(Read(R"({"brightness": 0.5})"), false);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(bright[c * 256 + 0], 128);
        EXPECT_EQ(bright[c * 256 + 200], 255);
    }
    const ColorTable contrast = BuildBasicTable(Read(R"({"contrast": 1})"), false);
    EXPECT_EQ(contrast[128], 8);
    EXPECT_EQ(contrast[255], 255);

    const ColorTable white = BuildBasicTable(Read(R"({"whitePoint": [0.5, 1, 1]})"), false);
    for (int j = 128; j < 256; ++j)
        EXPECT_EQ(white[j], 255) << j;
    EXPECT_EQ(white[64], 128);
    EXPECT_TRUE(IsIdentity(white.data()) == false);
    for (int j = 0; j < 256; ++j) {
        EXPECT_EQ(white[256 + j], j);
        EXPECT_EQ(white[512 + j], j);
    }

    // Temperature ±1 makes an infinite gain: 0 stays 0, the rest is 255.
    const ColorTable hot = BuildBalanceTable(Read(R"({"temperature": 1})"));
    EXPECT_EQ(hot[0], 0);
    EXPECT_EQ(hot[1], 255);
}

TEST(ColorTables, EntriesOfNoNumberAreZero)
{
    EXPECT_EQ(TableEntry(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TableEntry(std::numeric_limits<float>::infinity()), 255);
    EXPECT_EQ(TableEntry(-0.5f), 0);
    EXPECT_EQ(TableEntry(0.5f), 128); // 127.5 rounds away from zero
    // A black point equal to the white point divides by zero: NaN or
    // infinities, never an out-of-range byte.
    const ColorTable flat = BuildBasicTable(Read(R"({"whitePoint": [0.5, 1, 1], "blackPoint": [0.5, 0, 0]})"), true);
    EXPECT_EQ(flat[0], 0); // 0/0
    EXPECT_EQ(flat[255], 255);
}

TEST(ColorTables, OutputLevelsScaleTheLevelsCurvesTable)
{
    const ColorTable table = BuildLevelsCurvesTable(Read(
        R"({"levels": {"rgb": {"gamma": 1, "input": {"black": 0, "white": 255}, "output": {"black": 0, "white": 127}}}})"));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table[c * 256 + 1], 0);
        EXPECT_EQ(table[c * 256 + 2], 1);
        EXPECT_EQ(table[c * 256 + 255], 127);
        for (int j = 0; j < 256; ++j)
            EXPECT_EQ(table[c * 256 + j], int(std::lround(j * 127.0 / 255.0))) << j;
    }
}
