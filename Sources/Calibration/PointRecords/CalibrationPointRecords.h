#pragma once

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Utils/BiVector/BiVector.h"

#include <cstdint>
#include <vector>

struct CalibrationDeviceEntry;
class RecDeviceInfo;
class RecFrameSet;

// Plain records that the sensor calibrations pass between their steps. The
// pointers inside borrow the recording, its frame sets and device infos,
// which must outlive the records. Every list copy holds exactly the source's
// elements with the default growth step.

// One chessboard detection in one frame set of one device.
struct ChessboardFrame
{
    ChessboardFrame() = default;
    ChessboardFrame(const ChessboardFrame& other);
    ChessboardFrame& operator=(const ChessboardFrame& other);
    ~ChessboardFrame() = default;

    int32_t boardWidth = 0;  // inner corners per row
    int32_t boardHeight = 0; // inner corners per column
    int32_t frameIndex = -1;
    int32_t deviceIndex = -1;
    const void* image = nullptr;
    const void* depth = nullptr;
    RecDeviceInfo* device = nullptr;
    RecFrameSet* frameSet = nullptr;
    bool has3D = false;
    BiVector<calib::Vec2> corners; // image pixels, detection order
    BiVector<calib::Vec3> points;  // 3D corners from the frame's cloud
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t depthWidth = 0;
    int32_t depthHeight = 0;
    float depthScale = 0.0f; // depth width / image width
    float rowOffset = 0.0f;  // (image height - image width / depth width * depth height) / 2
    float plane[4] = {0, 0, 0, 0};

    // The depth pixel of an image corner.
    calib::Vec2 DepthPixelOf(const calib::Vec2& corner) const;
};

// The detections of one device.
struct DeviceChessboardFrames
{
    DeviceChessboardFrames() = default;
    DeviceChessboardFrames(const DeviceChessboardFrames& other);
    DeviceChessboardFrames& operator=(const DeviceChessboardFrames& other);

    RecDeviceInfo* device = nullptr;
    BiVector<ChessboardFrame> frames;
};

// Two point lists whose entries correspond by index.
struct PointListPair
{
    PointListPair() = default;
    PointListPair(const PointListPair& other);
    PointListPair& operator=(const PointListPair& other);

    BiVector<calib::Vec3> first;
    BiVector<calib::Vec3> second;
};

// Target points in 3D with the pixels they came from, and the device entry
// they belong to (borrowed): its transform is the device's pose.
struct SphereSet
{
    SphereSet() = default;
    explicit SphereSet(CalibrationDeviceEntry* sourceEntry) : source(sourceEntry) {}
    SphereSet(const SphereSet&) = default;
    SphereSet& operator=(const SphereSet&) = default;
    // Takes both lists; the moved-from set keeps empty lists and its source.
    SphereSet(SphereSet&& other) noexcept;
    SphereSet& operator=(SphereSet&& other) noexcept;

    void Add(const calib::Vec3& point, const calib::PixelSample& pixel);
    // Logs "Point %d: %f, %f, %f" per point, moved by the source's pose when
    // applyTransform is set (as they stand when the set has no source).
    void Dump(bool applyTransform) const;

    std::vector<calib::Vec3> points;
    std::vector<calib::PixelSample> pixels;
    CalibrationDeviceEntry* source = nullptr;
};

// Copies each frame with the record rules (exact storage, default steps).
void CopyChessboardFrames(const BiVector<ChessboardFrame>& from, BiVector<ChessboardFrame>& to);
