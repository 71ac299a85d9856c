#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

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
    default: return 0;
    }
}

} // namespace netpacket
