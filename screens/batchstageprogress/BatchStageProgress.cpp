#include "screens/batchstageprogress/BatchStageProgress.h"

namespace {

struct StageSpan
{
    float base;
    float share;
};

// Kinds 0, 1, 2, 4, 3, 5 in this order fill an item, and so do 6, 7, 8;
// 9, 10 and 11 leave gaps that other stages of their runs report.
constexpr StageSpan kSpans[] = {
    {0.0f, 0.2f}, {20.0f, 0.2f}, {40.0f, 0.3f}, {80.0f, 0.1f}, {70.0f, 0.1f}, {90.0f, 0.1f},
    {0.0f, 0.4f}, {40.0f, 0.4f}, {80.0f, 0.2f}, {0.0f, 0.1f},  {10.0f, 0.2f}, {50.0f, 0.4f},
};
constexpr int kKinds = static_cast<int>(sizeof(kSpans) / sizeof(kSpans[0]));

} // namespace

float BatchStageProgress(float stagePercent, int index, int count, int stageKind)
{
    if (count <= 0 || index < 0 || index >= count || stageKind < 0 || stageKind >= kKinds)
        return 0.0f;
    const StageSpan& span = kSpans[stageKind];
    const float items = static_cast<float>(count);
    return static_cast<float>(index) / items * 100.0f + (span.base + span.share * stagePercent) / items;
}
