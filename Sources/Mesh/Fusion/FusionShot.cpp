/*
 * Reads and writes typed values inside a shot's raw byte record. Integers pass through Int32At and
 * SetInt32At, which build them a byte at a time, while cameras and the pose are copied whole. No
 * offset is checked here, so a value must fit within the 304 bytes of fields from where it starts.
 */
#include "Sources/Mesh/Fusion/FusionShot.h"

#include <cstring>

int32_t FusionShot::Int32At(int at) const
{
    const uint32_t value = static_cast<uint32_t>(fields[at]) | (static_cast<uint32_t>(fields[at + 1]) << 8)
                           | (static_cast<uint32_t>(fields[at + 2]) << 16)
                           | (static_cast<uint32_t>(fields[at + 3]) << 24);
    return static_cast<int32_t>(value);
}

void FusionShot::SetInt32At(int at, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        fields[at + i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
}

void FusionShot::SetSize(int32_t width, int32_t height)
{
    SetInt32At(kWidthAt, width);
    SetInt32At(kHeightAt, height);
}

void FusionShot::SetData(std::vector<uint8_t> bytes)
{
    data = std::move(bytes);
    // Counted from data, since bytes has been moved from by now.
    SetInt32At(kDataLengthAt, static_cast<int32_t>(data.size()));
}

FusionShot FusionShot::Default()
{
    FusionShot shot;
    shot.SetInt32At(0, -1);
    const float one = 1.0f;
    int32_t bits = 0;
    static_assert(sizeof bits == sizeof one, "float is 32-bit");
    std::memcpy(&bits, &one, sizeof bits);
    // The diagonal is every fifth float, indices 0, 5, 10 and 15, which puts the ones at bytes
    // 236, 256, 276 and 296.
    for (int i = 0; i < 4; ++i)
        shot.SetInt32At(kPoseAt + 4 * (i * 5), bits);
    return shot;
}

CameraParams FusionShot::CameraAt(int at) const
{
    CameraParams camera;
    std::memcpy(&camera, &fields[static_cast<size_t>(at)], sizeof camera); // little-endian host
    return camera;
}

// Writing the colour camera at byte 4 also replaces the width and height, which are its first
// eight bytes.
void FusionShot::SetCameraAt(int at, const CameraParams& camera)
{
    std::memcpy(&fields[static_cast<size_t>(at)], &camera, sizeof camera);
}

std::array<float, 16> FusionShot::Pose() const
{
    std::array<float, 16> pose;
    std::memcpy(pose.data(), &fields[kPoseAt], sizeof pose);
    return pose;
}

void FusionShot::SetPose(const std::array<float, 16>& pose) { std::memcpy(&fields[kPoseAt], pose.data(), sizeof pose); }
