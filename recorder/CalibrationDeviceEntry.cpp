/*
 * Sets up a calibration entry with identity poses, answers its fields of view from the current
 * frame set, and replaces its point cloud.
 */
#include "recorder/CalibrationDeviceEntry.h"

#include "recorder/RecFrameData.h"

namespace {

void SetIdentity(float m[16])
{
    // In a 4 x 4 matrix the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

float DepthAttribute(const RecFrameSet* frames, const char* name, float fallback)
{
    double value = 0.0;
    // The frame set is borrowed and may be null, which gives the fallback just as an unknown
    // attribute does.
    if (frames == nullptr || !frames->depth.info.GetAttribute(name, &value))
        return fallback;
    return static_cast<float>(value);
}

} // namespace

CalibrationDeviceEntry::CalibrationDeviceEntry()
{
    SetIdentity(transform);
    SetIdentity(initialTransform);
}

CalibrationDeviceEntry::CalibrationDeviceEntry(const RecDeviceInfo& deviceInfo, int entryNumber)
    : CalibrationDeviceEntry()
{
    number = entryNumber;
    device = deviceInfo;
}

float CalibrationDeviceEntry::HorizontalFov() const
{
    return DepthAttribute(frames, "DEPTH_HORIZONTAL_FOV", kDefaultHorizontalFov);
}

float CalibrationDeviceEntry::VerticalFov() const
{
    return DepthAttribute(frames, "DEPTH_VERTICAL_FOV", kDefaultVerticalFov);
}

void CalibrationDeviceEntry::SetPoints(const std::vector<RecPoint>& points, int width, int height)
{
    pointCloud.Free();
    pointCloud.width = width;
    pointCloud.height = height;
    pointCloud.points = points;
    // Comes last, as the grid depends on the size and points set above.
    pointCloud.RebuildGrid();
}
