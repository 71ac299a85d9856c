#pragma once

// The fusion tracker's state stream on the host side: the header fields and
// every device buffer as host bytes, written and parsed without a device.
// The stream is little-endian, unpadded, with no magic and no version.
#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

class QIODevice;

namespace fusionstate {

constexpr int kLevels = 3;
constexpr int kRingSize = 10;
// What the tracker allocates beside the images of the frame size.
constexpr int kIcpSumRows = 27;
constexpr int kIcpSumRowBytes = 4800;
constexpr int kIcpResultBytes = 108;
// Ceilings of counts a stream may announce (beyond the bytes it holds).
constexpr std::uint64_t kMaxPoses = std::uint64_t(1) << 24;
constexpr int kMaxImageSide = 16384;

enum ReadResult { kRead = 0, kVolumeTooLarge = 1, kBadStream = 2 };

// One device image as the stream holds it; byteCount <= 0 carries no data
// (its fields are kept as read).
struct ImageRecord
{
    std::int32_t byteCount = 0;
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    std::int32_t step = 0;
    QByteArray data;
};

using Rotation = std::array<double, 9>;
using Translation = std::array<double, 3>;

struct Header
{
    std::int32_t width = 0, height = 0;
    float minDepth = 0, maxDepth = 0;
    float fx = 0, fy = 0, cx = 0, cy = 0;
    std::int32_t maxWeight = 0, maxColorWeight = 0;
    std::int32_t levels = kLevels;
    std::array<std::int32_t, kLevels> icpIterations{10, 5, 4};
    float distThreshold = 0, angleThreshold = 0, integrationThreshold = 0;
    std::array<std::int32_t, 3> voxelCounts{0, 0, 0};
    std::array<float, 3> volumeSize{0, 0, 0};
    float truncationDistance = 0;
    double totalRotation = 0, motionMetric = 0, motionAverage = 0;
    std::int32_t ringSize = kRingSize;
    std::array<double, kRingSize> motionRing{};
    std::int32_t ringIndex = 0;
    std::int32_t integrationPaused = 0, colorEnabled = 0, frameCount = 0, cutEnabled = 0;
    std::array<float, 3> cutBase{0, 0, 0}, cutAxis{0, 0, 0}, cutShiftDir{0, 0, 0};
    float cutShift = 0, cutLengthSq = 0, cutRadiusSq = 0;
    bool cutWithoutPlane = false;
    std::vector<double> angles;
    Rotation initialRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Translation initialTranslation{0, 0, 0};
    Rotation currentRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Translation currentTranslation{0, 0, 0};
    std::vector<Rotation> rotations;
    std::vector<Translation> translations;
    std::int32_t coloringLevelsEnabled = 0;
    std::array<float, 4> coloringLevels{0, 0, 0, 0};
};

// Records 50 to 65 in stream order.
struct Buffers
{
    ImageRecord viewVertexMap, viewNormalMap, scaledDepth, icpSums;
    QByteArray icpResult;
    ImageRecord viewImage, colorInput, colorViewImage, colorRenderImage;
    ImageRecord volume, colorVolume;
    std::vector<ImageRecord> depthPyramid, predictedVertexMaps, predictedNormalMaps, currentVertexMaps,
        currentNormalMaps;
};

struct State
{
    Header header;
    Buffers buffers;
};

// Rows and row bytes of each image the tracker allocates for a header (0, 0
// where it allocates nothing); 64-bit products throughout.
struct ImageShape
{
    std::int64_t rows = 0;
    std::int64_t rowBytes = 0;
    std::int64_t Bytes() const { return rows * rowBytes; }
};
ImageShape FrameImageShape(const Header& h, int planes = 1, int level = 0, int elementBytes = 4);
ImageShape VolumeShape(const Header& h);

// Writes the whole stream; true when the device took every byte.
bool WriteState(QIODevice* device, const State& state);

// Parses a stream into state. kVolumeTooLarge when the volume's bytes exceed
// maxAllocBytes (nothing after the voxel counts is read); kBadStream for a
// short stream or any count, size, shape or flag other than the tracker's
// own. A stream that reads writes back byte for byte.
// Nothing is allocated beyond the bytes the device still holds. state is
// complete only on kRead.
int ReadState(QIODevice* device, State& state, std::uint64_t maxAllocBytes);

} // namespace fusionstate
