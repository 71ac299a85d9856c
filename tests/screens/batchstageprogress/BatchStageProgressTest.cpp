#include "screens/batchstageprogress/BatchStageProgress.h"

#include <gtest/gtest.h>

TEST(BatchStageProgress, StagesMapIntoTheirItemsShare)
{
    const struct
    {
        float percent;
        int index;
        int count;
        int kind;
        float expected;
    } table[] = {
        {50.0f, 2, 4, 2, 63.75f},  // 50 + (40 + 15) / 4
        {100.0f, 3, 4, 5, 100.0f}, // the last stage of the last item ends the run
        {0.0f, 0, 1, 0, 0.0f},
        {100.0f, 0, 1, 8, 100.0f},
        {100.0f, 0, 2, 11, 45.0f},  // kind 11 ends at 90 of the item
        {0.0f, 1, 2, 3, 90.0f},     // kind 3 starts at 80, after kind 4
        {50.0f, 4, 4, 2, 0.0f},     // index = count: nothing, not 100
        {50.0f, 0, 0, 2, 0.0f},
        {50.0f, -1, 4, 2, 0.0f},
        {50.0f, 1, 4, 12, 0.0f},
        {50.0f, 1, 4, -1, 0.0f},
    };
    for (const auto& row : table)
        EXPECT_FLOAT_EQ(BatchStageProgress(row.percent, row.index, row.count, row.kind), row.expected)
            << row.percent << " " << row.index << "/" << row.count << " kind " << row.kind;
}

TEST(BatchStageProgress, TheChainedKindsCoverAnItemWithoutGaps)
{
    // 0, 1, 2, 4, 3, 5: each stage starts where the one before ended.
    const int chain[] = {0, 1, 2, 4, 3, 5};
    for (int k = 1; k < 6; ++k)
        EXPECT_FLOAT_EQ(BatchStageProgress(0.0f, 0, 1, chain[k]), BatchStageProgress(100.0f, 0, 1, chain[k - 1]))
            << chain[k];
    EXPECT_FLOAT_EQ(BatchStageProgress(0.0f, 0, 1, 7), BatchStageProgress(100.0f, 0, 1, 6));
    EXPECT_FLOAT_EQ(BatchStageProgress(0.0f, 0, 1, 8), BatchStageProgress(100.0f, 0, 1, 7));
}
