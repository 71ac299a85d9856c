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
// What one connection may hold at once: its custom buffers together, and
// the frame part buffers of all its devices together. A peer that asks for
// more is dropped, so a station cannot grow the server's memory by what it
// announces.
constexpr std::int64_t kMaxConnectionCustomBytes = kMaxCustomBufferBytes;
constexpr std::int64_t kMaxConnectionFrameBytes = 256LL * 1024 * 1024;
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

// The largest frame (long side x short side) a device of this kind makes:
// 1280 x 1024 for a sensor, 1920 x 1080 for a Kinect or an Intel camera,
// 4096 x 2160 for a webcam; a Canon camera's pictures are as long as they
// are, so only kMaxFrameSide bounds its frame infos. Other kinds: 1920 x
// 1080.
void LargestFrame(std::int32_t deviceKind, std::int32_t& longSide, std::int32_t& shortSide);
// Whether width x height fits the largest frame of the kind, either way up.
bool FitsLargestFrame(std::int32_t deviceKind, std::int32_t width, std::int32_t height);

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
