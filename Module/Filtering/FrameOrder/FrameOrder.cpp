#include "Module/Filtering/FrameOrder/FrameOrder.h"

#include "formats/vxmutils/FormatHelpers.h"

bool IsReversedOrder(const std::vector<int32_t>& order)
{
    return vexaformat::IsReversedOrder(order);
}

int GetStartFrameIndex(VexaImgProc::ImgProcLib& engine)
{
    const std::vector<int> order = engine.Caches().DisplayOrder(VexaImgProc::PreviewImages);
    if (order.empty())
        return -1;
    return IsReversedOrder(std::vector<int32_t>(order.begin(), order.end())) ? order.back() : order.front();
}

int GetCacheFrameCount(VexaImgProc::ImgProcLib& engine)
{
    const auto cache = engine.Caches().GetCache(VexaImgProc::UncompressedImages);
    return cache ? cache->Count() : 0;
}
