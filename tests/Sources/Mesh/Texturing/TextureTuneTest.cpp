/*
 * Checks a settings record whose setters answer whether they accepted a value. A new record must
 * read zero throughout. The bounds are then driven from one table: a case gets its own record,
 * filled beforehand with non-zero values, applies a single setter and reads back the setting it
 * aimed at. That shows both halves of a refusal, the false answer and the value left as it was.
 */
#include "Sources/Mesh/Texturing/TextureTune.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(TextureTune, NewRecordIsAllZero)
{
    const TextureTune tune;
    EXPECT_EQ(tune.GetDataCost(), 0u);
    EXPECT_EQ(tune.GetSmoothCost(), 0u);
    EXPECT_EQ(tune.GetSmoothSteps(), 0u);
    EXPECT_EQ(tune.GetOptimizationSteps(), 0u);
    EXPECT_EQ(tune.GetIterationCount(), 0u);
    for (uint32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(tune.GetResolution(s), 0u);
        EXPECT_EQ(tune.GetShift(s), 0.0);
    }
}

// Each setter at and beyond its bounds: an accepted value is stored, a
// refused one leaves the earlier value (7 for the counts, 1.5 for shifts).
TEST(TextureTune, SettersKeepTheRecordUnchangedOutsideTheirRanges)
{
    // The getters return double so that one table can hold the integer settings and the fractional
    // shifts. A uint32_t converts to double without loss, so the exact comparison below stays
    // valid.
    struct Case
    {
        std::string name;
        std::function<bool(TextureTune&)> set;
        bool accepted;
        std::function<double(const TextureTune&)> get;
        double expected;
    };
    auto dataCost = [](const TextureTune& t) { return double(t.GetDataCost()); };
    auto smoothCost = [](const TextureTune& t) { return double(t.GetSmoothCost()); };
    auto smoothSteps = [](const TextureTune& t) { return double(t.GetSmoothSteps()); };
    auto optimization = [](const TextureTune& t) { return double(t.GetOptimizationSteps()); };
    auto count = [](const TextureTune& t) { return double(t.GetIterationCount()); };
    auto level2 = [](const TextureTune& t) { return double(t.GetResolution(2)); };
    auto shift5 = [](const TextureTune& t) { return t.GetShift(5); };
    // The -1 row becomes 4294967295 as uint32_t, so the upper bound is what refuses it. The rows
    // with stage 6 read back stage 2 or 5, which shows that a bad index did not write into a valid
    // stage.
    const Case cases[] = {
        {"data cost 100000", [](TextureTune& t) { return t.SetDataCost(100000); }, true, dataCost, 100000},
        {"data cost 100001", [](TextureTune& t) { return t.SetDataCost(100001); }, false, dataCost, 7},
        {"data cost -1", [](TextureTune& t) { return t.SetDataCost(static_cast<uint32_t>(-1)); }, false, dataCost, 7},
        {"smooth cost 0", [](TextureTune& t) { return t.SetSmoothCost(0); }, true, smoothCost, 0},
        {"smooth steps 51", [](TextureTune& t) { return t.SetSmoothSteps(51); }, false, smoothSteps, 7},
        {"smooth steps 50", [](TextureTune& t) { return t.SetSmoothSteps(50); }, true, smoothSteps, 50},
        {"optimization 50", [](TextureTune& t) { return t.SetOptimizationSteps(50); }, true, optimization, 50},
        {"optimization 51", [](TextureTune& t) { return t.SetOptimizationSteps(51); }, false, optimization, 7},
        {"count 0", [](TextureTune& t) { return t.SetIterationCount(0); }, false, count, 6},
        {"count 7", [](TextureTune& t) { return t.SetIterationCount(7); }, false, count, 6},
        {"count 1", [](TextureTune& t) { return t.SetIterationCount(1); }, true, count, 1},
        {"level 3", [](TextureTune& t) { return t.SetResolution(2, 3); }, true, level2, 3},
        {"level 4", [](TextureTune& t) { return t.SetResolution(2, 4); }, false, level2, 1},
        {"stage 6", [](TextureTune& t) { return t.SetResolution(6, 1); }, false, level2, 1},
        {"shift 16.0", [](TextureTune& t) { return t.SetShift(5, 16.0); }, true, shift5, 16.0},
        {"shift 16.25", [](TextureTune& t) { return t.SetShift(5, 16.25); }, false, shift5, 1.5},
        {"shift -0.25", [](TextureTune& t) { return t.SetShift(5, -0.25); }, false, shift5, 1.5},
        {"shift 0.0", [](TextureTune& t) { return t.SetShift(5, 0.0); }, true, shift5, 0.0},
        {"shift stage 6", [](TextureTune& t) { return t.SetShift(6, 2.0); }, false, shift5, 1.5},
    };
    for (const Case& c : cases) {
        TextureTune tune;
        // The iteration count starts at 6, not 7, because 7 is itself outside its range. Were one
        // of these starting values refused, the later "unchanged" checks would mean nothing, hence
        // the assert.
        ASSERT_TRUE(tune.SetDataCost(7) && tune.SetSmoothCost(7) && tune.SetSmoothSteps(7)
                    && tune.SetOptimizationSteps(7) && tune.SetIterationCount(6) && tune.SetResolution(2, 1)
                    && tune.SetShift(5, 1.5));
        EXPECT_EQ(c.set(tune), c.accepted) << c.name;
        EXPECT_EQ(c.get(tune), c.expected) << c.name;
    }
    // Getters outside the stages answer 0 without failing.
    TextureTune tune;
    // Stage 0 holds 4.0, so a getter that fell back to the first stage for index 9 would return
    // 4.0 and be noticed.
    ASSERT_TRUE(tune.SetShift(0, 4.0));
    EXPECT_EQ(tune.GetShift(9), 0.0);
    EXPECT_EQ(tune.GetResolution(9), 0u);
}

} // namespace
