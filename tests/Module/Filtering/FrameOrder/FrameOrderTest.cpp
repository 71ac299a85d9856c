/*
 * Checks when a frame order counts as reversed, which frame it starts at, and when a saved
 * rotation is a quarter turn. The first test passes plain index lists; the others set photos,
 * order or rotation on the fixture's engine and query that.
 */
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "tests/Module/Filtering/View3DHelpers/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderDirection, FirstThreeEntriesDecide)
{
    // Lists with fewer than three entries are not reversed, even {1, 0}.
    const std::vector<std::pair<std::vector<int32_t>, bool>> cases = {
        {{0, 1, 2}, false}, {{2, 1, 0}, true},  {{1, 0, 5}, true},     {{0, 5, 4}, true},
        {{0, 2, 1}, true},  {{0, 1, 3}, false}, {{}, false},           {{0}, false},
        {{1, 0}, false},    {{5, 4, 3, 0, 1}, true}, {{3, 4, 5, 0, 1, 2}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOrderReversed(c.first), c.second) << ::testing::PrintToString(c.first);
}

using EngineOrder = GeneratedEngine;

TEST_F(EngineOrder, StartFrameCountsFromTheOtherEndWhenReversed)
{
    EXPECT_EQ(GetStartFrameIndex(Engine()), -1) << "no order";
    EXPECT_EQ(GetCacheFrameCount(Engine()), 0u);
    AddPhotos(5);
    EXPECT_EQ(GetCacheFrameCount(Engine()), 5u);
    // The start is the first entry, or its distance from the last frame when reversed: {1, 0, 4,
    // 3, 2} gives 5 - 1 - 1 = 3.
    const std::vector<std::pair<std::vector<int32_t>, int>> cases = {
        {{4, 3, 2, 1, 0}, 0}, {{2, 3, 4, 0, 1}, 2}, {{1, 0, 4, 3, 2}, 3}, {{0, 1, 2, 3, 4}, 0}};
    for (const auto& c : cases) {
        SetOrder(c.first);
        EXPECT_EQ(IsFramesOrderReversed(Engine()), IsOrderReversed(c.first));
        EXPECT_EQ(GetStartFrameIndex(Engine()), c.second) << ::testing::PrintToString(c.first);
    }
}

TEST_F(EngineOrder, QuarterTurnIsReadFromTheAppliedRotation)
{
    VexaImgProc::ImageTransform& transform = Engine().GetTransform();
    const std::string stage = R"({"crop":{"x":0,"y":0,"width":1,"height":1},"rotation":-90,"shift":{"x":0,"y":0}})";
    ASSERT_TRUE(transform.LoadJson(stage));
    EXPECT_TRUE(IsSavedRotationQuarterTurn(Engine())) << "-90 as loaded";
    for (const std::pair<int, bool>& c : {std::make_pair(90, true), {270, true}, {180, false}, {0, false}, {450, true}}) {
        transform.SetRotation(c.first);
        // The query reads the saved state, so each angle must be saved before it counts.
        transform.SaveState();
        EXPECT_EQ(IsSavedRotationQuarterTurn(Engine()), c.second) << c.first;
    }
    // The loop ended with 450 saved, so the answer stays true.
    transform.SetRotation(0);
    EXPECT_TRUE(IsSavedRotationQuarterTurn(Engine())) << "an edit not yet applied does not count";
}

} // namespace
