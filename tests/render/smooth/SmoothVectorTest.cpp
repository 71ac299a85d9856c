/*
 * Checks how a smoothed vector closes in on its target. Step moves the current value by a share of
 * the remaining distance that grows with the elapsed time, and returns the movement made. Set,
 * SetTarget and Reset decide whether a new target is jumped to or approached in steps, and a
 * vector without elements must go through the same calls.
 */
#include "render/smooth/SmoothVector.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct StepCase
{
    const char* name;
    float dt;
    float expectedFraction; // of the distance from 0 to the target
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class SmoothVectorStep : public ::testing::TestWithParam<StepCase>
{
};

} // namespace

TEST_P(SmoothVectorStep, CoversTheExpectedPartOfTheDistance)
{
    const StepCase& c = GetParam();
    SmoothVector v(2, 0.15f);
    const float start[2] = {0, 0};
    const float target[2] = {10, -4};
    v.Set(start);
    v.SetTarget(target);
    const std::vector<float>& delta = v.Step(c.dt);
    ASSERT_EQ(delta.size(), 2u);
    // The two elements move in opposite directions by the same share: a fraction of 0.15 gives 1.5
    // and -0.6.
    EXPECT_NEAR(delta[0], 10 * c.expectedFraction, 1e-5f);
    EXPECT_NEAR(delta[1], -4 * c.expectedFraction, 1e-5f);
    EXPECT_NEAR(v.Current()[0], 10 * c.expectedFraction, 1e-5f);
    EXPECT_NEAR(v.Current()[1], -4 * c.expectedFraction, 1e-5f);
}

// A full second is 60 sixtieths, and 60 * 0.15 = 9 would overshoot far; the expected fraction of 1
// ends exactly on the target.
INSTANTIATE_TEST_SUITE_P(Rates, SmoothVectorStep,
                         ::testing::Values(StepCase{"SixtiethOfASecond", 1.0f / 60, 0.15f},
                                           StepCase{"LongPauseIsClamped", 1.0f, 1.0f},
                                           StepCase{"NoTime", 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(SmoothVector, RepeatedStepsCoverTheRateOfWhatRemains)
{
    SmoothVector v(1, 0.15f);
    const float zero = 0, one = 1;
    v.Set(&zero);
    v.SetTarget(&one);
    v.Step(1.0f / 60);
    v.Step(1.0f / 60);
    // The second step covers 0.15 of the 0.85 left, so the sum is 0.2775, not 0.3.
    EXPECT_NEAR(v.Current()[0], 0.15f + 0.85f * 0.15f, 1e-6f);
}

TEST(SmoothVector, FirstTargetJumpsThenGlidesUntilReset)
{
    SmoothVector v(1, 0.15f);
    EXPECT_TRUE(v.IsUnset());
    const float five = 5, seven = 7, nine = 9;
    v.SetTarget(&five);
    EXPECT_FALSE(v.IsUnset());
    EXPECT_EQ(v.Current()[0], 5);
    EXPECT_EQ(v.Step(1.0f / 60)[0], 0) << "already at the target";

    v.SetTarget(&seven);
    EXPECT_EQ(v.Current()[0], 5) << "later targets glide";

    v.Set(&nine);
    v.SetTarget(&five);
    EXPECT_EQ(v.Current()[0], 9) << "after Set the target glides";
    const float one = 1;
    v.AddToTarget(&one);
    // The addition applies to the target, 5 + 1, not to the current value of 9.
    EXPECT_EQ(v.Target()[0], 6);

    v.Reset();
    EXPECT_TRUE(v.IsUnset());
    EXPECT_EQ(v.Current()[0], 0);
    EXPECT_EQ(v.Target()[0], 0);
    v.SetTarget(&seven);
    EXPECT_EQ(v.Current()[0], 7) << "after Reset the first target jumps again";
}

TEST(SmoothVector, EmptyVectorStepsToAnEmptyDelta)
{
    SmoothVector v(0, 0.15f);
    const float value = 3;
    v.SetTarget(&value);
    v.Set(&value);
    v.AddToTarget(&value);
    EXPECT_TRUE(v.Step(1.0f / 60).empty());
}

TEST(SmoothVector, FreeEmptiesAndIsHarmlessTwice)
{
    SmoothVector v(3, 0.2f);
    v.SetLastInput(12.5f);
    EXPECT_EQ(v.LastInput(), 12.5f);
    v.Free();
    v.Free();
    EXPECT_EQ(v.Size(), 0);
    EXPECT_TRUE(v.Step(1.0f).empty());
}
