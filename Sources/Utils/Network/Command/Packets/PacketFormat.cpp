/*
 * Holds the fixed names used in packets and the lookups that turn a pixel type or device kind into
 * sizes. The lookups keep no state and answer unknown codes with a default instead of failing.
 */
#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

#include <algorithm>

namespace netpacket {

const char* const kAllDevices = "alldevices";
const char* const kIRDataName = "IRData";
const char* const kColorDataName = "ColorData";
const char* const kDepthDataName = "DepthData";
const char* const kTimeLineName = "TimeLine";
const char* const kPointCloudDataName = "PointCloudData";
const char* const kUVDataName = "UVData";
const char* const kNextFrameName = "NextFrame";
const char* const kEndFrameName = "EndFrame";

int BytesPerPixel(std::int32_t pixelType)
{
    switch (pixelType) {
    case 1: return 3;
    case 2: return 2;
    case 4: return 1;
    case 5: return 16;
    case 6:
    case 7: return 4;
    // Zero marks an unknown type, so a caller must test for it before dividing by the result.
    default: return 0;
    }
}

void LargestFrame(std::int32_t deviceKind, std::int32_t& longSide, std::int32_t& shortSide)
{
    switch (deviceKind) {
    case 1: longSide = 1280; shortSide = 1024; break;
    case 2: longSide = shortSide = kMaxFrameSide; break;
    case 6: longSide = 4096; shortSide = 2160; break;
    default: longSide = 1920; shortSide = 1080; break;
    }
}

bool FitsLargestFrame(std::int32_t deviceKind, std::int32_t width, std::int32_t height)
{
    std::int32_t longSide = 0;
    std::int32_t shortSide = 0;
    LargestFrame(deviceKind, longSide, shortSide);
    // Comparing longer with longer and shorter with shorter makes rotation irrelevant. For kind 1,
    // 1024 x 1280 fits, but 1280 x 1080 doesn't, as 1080 exceeds 1024.
    return std::max(width, height) <= longSide && std::min(width, height) <= shortSide;
}

} // namespace netpacket
