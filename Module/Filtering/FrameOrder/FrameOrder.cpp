#include "Module/Filtering/FrameOrder/FrameOrder.h"

#include "formats/vxmutils/FormatHelpers.h"

bool IsOrderReversed(const std::vector<int32_t>& order)
{
    return vexaformat::IsReversedOrder(order);
}

int GetStartFrameIndex(VexaImgProc::ImgProcLib& engine)
{
    const std::vector<int> order = engine.Caches().DisplayOrder(VexaImgProc::PreviewImages);
    if (order.empty())
        return -1;
    return IsOrderReversed(std::vector<int32_t>(order.begin(), order.end())) ? order.back() : order.front();
}

int GetCacheFrameCount(VexaImgProc::ImgProcLib& engine)
{
    const auto cache = engine.Caches().GetCache(VexaImgProc::UncompressedImages);
    return cache ? cache->Count() : 0;
}

bool IsSavedRotationQuarterTurn(VexaImgProc::ImgProcLib& engine)
{
    const int degrees = engine.GetTransform().Current().rotation % 360;
    return degrees == 90 || degrees == 270 || degrees == -90 || degrees == -270;
}
