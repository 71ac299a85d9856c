#pragma once

#include "Sources/Device/CoordinateMapping/StreamCameraParams.h"

#include <array>
#include <cstdint>
#include <vector>

// One colour shot of a fusion as session files store it: a fixed 312-byte
// little-endian record followed by its data. The record's fields before byte
// 304 are kept as they were read; bytes 304..311 held a memory address in
// older writers and are always written as zeros.
// A camera stream's model as a shot records it: the device layer's record.
using CameraParams = StreamCameraParams;
static_assert(sizeof(CameraParams) == 27 * 4, "27 four-byte fields");

struct FusionShot
{
    static constexpr int kRecordSize = 312;
    static constexpr int kFieldBytes = 304;
    static constexpr int kWidthAt = 4;
    static constexpr int kHeightAt = 8;
    static constexpr int kDataLengthAt = 224;
    static constexpr int kCompressedAt = 228;
    static constexpr int kKindAt = 232;
    static constexpr int kColourCameraAt = 4;
    static constexpr int kDepthCameraAt = 112;
    static constexpr int kPoseAt = 236;

    // What a shot shows: a camera frame or one of the synthetic shots that
    // untextured faces, the pedestal, the watermark and the pages of the
    // black-face filling draw from.
    enum Kind : int32_t { kBlackShot = 0, kCameraShot = 1, kGreyShot = 2, kPageShot = 3, kLogoShot = 4 };

    std::array<uint8_t, kFieldBytes> fields{};
    std::vector<uint8_t> data;

    int32_t Width() const { return Int32At(kWidthAt); }
    int32_t Height() const { return Int32At(kHeightAt); }
    // The length field; equals data.size() for every shot built by SetData.
    int32_t DataLength() const { return Int32At(kDataLengthAt); }
    bool IsCompressed() const { return fields[kCompressedAt] != 0; }
    int32_t GetKind() const { return Int32At(kKindAt); }
    // The models of the camera that took the shot (its width and height
    // are the image size) and of its device's depth stream.
    CameraParams ColourCamera() const { return CameraAt(kColourCameraAt); }
    CameraParams DepthCamera() const { return CameraAt(kDepthCameraAt); }
    void SetColourCamera(const CameraParams& camera) { SetCameraAt(kColourCameraAt, camera); }
    void SetDepthCamera(const CameraParams& camera) { SetCameraAt(kDepthCameraAt, camera); }
    // World to camera, column by column.
    std::array<float, 16> Pose() const;
    void SetPose(const std::array<float, 16>& pose);

    void SetSize(int32_t width, int32_t height);
    void SetCompressed(bool compressed) { fields[kCompressedAt] = compressed ? 1 : 0; }
    void SetKind(int32_t kind) { SetInt32At(kKindAt, kind); }
    // Replaces the data and its length field.
    void SetData(std::vector<uint8_t> bytes);

    int32_t Int32At(int at) const;
    // The record with the defaults of a fresh shot: no source camera (-1),
    // zero camera models, identity pose, no data.
    static FusionShot Default();
    void SetInt32At(int at, int32_t value);

private:
    CameraParams CameraAt(int at) const;
    void SetCameraAt(int at, const CameraParams& camera);
};
