#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// A recorded stream of one simulated depth camera:
//
//   header   "VXVSTRM1", model, serial, colour and depth sizes, calibration
//   frames   "FRM0", stamp (100 ns), pose, BGRA colour, 16-bit depth; all
//            frames of a file have the same size
//   index    "VXVINDEX", count, (stamp, offset) per frame
//   trailer  index offset, "VXVEND01"
//
// All numbers are little-endian. A file without a valid index (cut short
// while recording) still opens with the complete frames it holds.
namespace vxv {

constexpr int kMaxSerialBytes = 256;
constexpr int kMaxImageSide = 4096;

// One stream's lens as the camera reports it, in the SDK's units (pixels,
// millimetres). Distortion in the order k1, k2, k3, p1, p2.
struct StreamCalibration
{
    float fx = 0.0f;
    float fy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    std::array<float, 5> distortion{};
    // Where this stream's camera stands: 3 translation, then 9 rotation
    // values row by row.
    std::array<float, 3> translation{};
    std::array<float, 9> rotation{{1, 0, 0, 0, 1, 0, 0, 0, 1}};

    bool operator==(const StreamCalibration& o) const;
};

struct Header
{
    int32_t model = 0;
    QString serial;
    int32_t colorWidth = 0;
    int32_t colorHeight = 0;
    int32_t depthWidth = 0;
    int32_t depthHeight = 0;
    StreamCalibration color;
    StreamCalibration depth;

    // True when both sizes lie in 1..kMaxImageSide and the serial fits.
    bool IsValid() const;
    int64_t ColorBytes() const { return int64_t(colorWidth) * colorHeight * 4; }
    int64_t DepthBytes() const { return int64_t(depthWidth) * depthHeight * 2; }
};

// Ground-truth pose of the camera for a frame: rotation row by row, then
// the position (metres).
using Pose = std::array<double, 12>;

struct Frame
{
    int64_t stamp = 0; // 100 ns units
    Pose pose{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    QByteArray bgra;              // colour width x height x 4
    std::vector<uint16_t> depth; // depth width x height, millimetres
};

struct IndexEntry
{
    int64_t stamp = 0;
    int64_t offset = 0;
};

namespace format {
extern const char kMagic[8];
extern const char kFrameMagic[4];
extern const char kIndexMagic[8];
extern const char kEndMagic[8];
constexpr int64_t kTrailerBytes = 16;
constexpr int64_t kFramePrefixBytes = 4 + 8 + 12 * 8;

QByteArray EncodeHeader(const Header& header);
// Size of the encoded header, or -1 when the bytes are not a valid header
// (their length may exceed the header; `header` is then filled).
int64_t DecodeHeader(const QByteArray& bytes, Header& header, QString& error);
int64_t FrameBytes(const Header& header);
} // namespace format

} // namespace vxv
