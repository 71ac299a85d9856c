#pragma once

#include "Sources/Utils/Network/Command/Packets/NetStatus.h"

#include <cstdint>
#include <string>

// The limits and fixed sizes of the multi-device packets. Every packet is a
// Qt data stream (version 15, big-endian): a head, then its payload.
namespace netpacket {

constexpr int kStreamVersion = 15; // QDataStream::Qt_5_2
constexpr std::int32_t kMaxSerialBytes = 63;
constexpr std::int64_t kMaxPayloadBytes = 102400000;
constexpr std::int32_t kHeadBytesWithoutSerial = 40;
constexpr std::int32_t kFrameInfoBytes = 96;
constexpr std::int32_t kPartMarkerBytes = 24;
constexpr std::int32_t kCustomChunkBytes = 1024;
constexpr std::int32_t kTimeLineChunkEntries = 256;
// The most devices, video settings serials and HeadVideo entries a peer
// may list, and the longest time line it may send.
constexpr std::int32_t kMaxListedDevices = 64;
constexpr std::int64_t kMaxTimeLineEntries = 1000000;
// A frame info's width and height beyond this are refused.
constexpr std::int32_t kMaxFrameSide = 8192;
constexpr std::int64_t kMaxCustomBufferBytes = 256LL * 1024 * 1024;
// A recorded frame index may lie this far past a time line's end: the
// table extends the time line by this many frames.
constexpr std::int32_t kTimeLineExtension = 30;

extern const char* const kAllDevices; // "alldevices"

// Codes of the part markers of a frame stream; NextFrame and EndFrame
// markers name no part.
enum FramePart : std::int32_t
{
    NoPart = 0,
    IRPart = 1,
    ColorPart = 2,
    DepthPart = 3,
    TimeLinePart = 4,
    PointCloudPart = 5,
    UVPart = 7,
};

extern const char* const kIRDataName;
extern const char* const kColorDataName;
extern const char* const kDepthDataName;
extern const char* const kTimeLineName;
extern const char* const kPointCloudDataName;
extern const char* const kUVDataName;
extern const char* const kNextFrameName;
extern const char* const kEndFrameName;

// The bytes of one pixel for a frame info's pixel type (1: 3, 2: 2, 4: 1,
// 5: 16, 6 and 7: 4); 0 for every other type.
int BytesPerPixel(std::int32_t pixelType);

} // namespace netpacket

// The head at the start of every packet; sizeBlock counts the bytes after
// itself. lengthSN is the serial's byte count (0..63).
struct PacketHead
{
    std::int64_t sizeBlock = 0;
    NetStatus netStatus = NetStatus::NoneNetStatus;
    std::string serialNumber;
    std::int32_t packet = 0;
    std::int64_t dataSize = 0;
    std::int32_t numberOfFrame = 0;
    std::int64_t totalSize = 0;
};
