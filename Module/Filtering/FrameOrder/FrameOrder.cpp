/*
 * Answers questions about the engine's display order, full-size photo cache and saved rotation,
 * keeping nothing between calls.
 */
#include "Module/Filtering/FrameOrder/FrameOrder.h"

#include "formats/vxmutils/FormatHelpers.h"

#include <algorithm>

namespace {

// A copy: the cache set's order may be replaced while a caller still reads.
std::vector<int32_t> DisplayOrder(VexaImgProc::ImgProcLib& engine)
{
    return engine.Caches().GetFramesOrder();
}

} // namespace

bool IsOrderReversed(const std::vector<int32_t>& order)
{
    return vexaformat::IsReversedOrder(order);
}

bool IsFramesOrderReversed(VexaImgProc::ImgProcLib& engine)
{
    return IsOrderReversed(DisplayOrder(engine));
}

int GetStartFrameIndex(VexaImgProc::ImgProcLib& engine)
{
    const std::vector<int32_t> order = DisplayOrder(engine);
    if (order.empty())
        return -1;
    // For the order 3, 2, 1, 0, 5, 4 the result is 6 - 3 - 1 = 2.
    if (IsOrderReversed(order))
        return int(int64_t(order.size()) - order.front() - 1);
    return order.front();
}

size_t GetCacheFrameCount(VexaImgProc::ImgProcLib& engine)
{
    const auto cache = engine.Caches().GetCache(VexaImgProc::UncompressedImages);
    // A missing cache counts as 0, and a negative count is raised to 0 before the unsigned cast
    // could make it huge.
    return cache ? size_t(std::max<int64_t>(0, cache->Count())) : 0;
}

bool IsSavedRotationQuarterTurn(VexaImgProc::ImgProcLib& engine)
{
    // The remainder keeps its sign, hence the negative cases: 450 gives 90 and -450 gives -90.
    const int degrees = engine.GetTransform().Saved().rotation % 360;
    return degrees == 90 || degrees == 270 || degrees == -90 || degrees == -270;
}
