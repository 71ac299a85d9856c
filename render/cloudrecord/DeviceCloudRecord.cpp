/*
 * Keeps one device's point cloud, made either from a depth frame or from points supplied directly,
 * and answers questions about its size, view angles and extent. SetFrame converts a private copy
 * of the frame, so the caller's frame is not changed, but keeps a pointer to the original. The
 * view angle getters read through that pointer, while the size and box getters read the cloud, so
 * the two can describe different sources after SetPoints.
 */
#include "render/cloudrecord/DeviceCloudRecord.h"

#include "recorder/PointConversion.h"
#include "recorder/RecFrameData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

double FrameAttribute(const RecFrameData* frame, const char* name, double fallback)
{
    double value = 0;
    if (frame && frame->info.GetAttribute(name, &value))
        return value;
    return fallback;
}

// Zero, negative, infinite and NaN angles are refused, which leaves the frame's own attribute in
// the copy.
bool UsableAngle(double radians)
{
    return std::isfinite(radians) && radians > 0;
}

} // namespace

DeviceCloudRecord::DeviceCloudRecord(int index)
    : m_index(index)
{
    std::memcpy(m_transform, kIdentity, sizeof(m_transform));
    std::memcpy(m_secondTransform, kIdentity, sizeof(m_secondTransform));
}

bool DeviceCloudRecord::SetFrame(const RecFrameData* newFrame, const RecDeviceInfo& info, double horizontalFov,
                                 double verticalFov)
{
    m_deviceInfo = info;
    if (!newFrame || !newFrame->HasData())
        return false;
    // Stores the original, so GetHorizontalFov and GetVerticalFov report its attributes, not
    // angles overridden for the conversion below.
    m_frame = newFrame;
    m_cloud.Init();

    // The conversion reads the fields of view from the frame, so a copy
    // carries the ones asked for.
    RecFrameSet set;
    newFrame->CopyTo(set.depth);
    if (UsableAngle(horizontalFov))
        set.depth.info.SetAttribute("DEPTH_HORIZONTAL_FOV", horizontalFov);
    if (UsableAngle(verticalFov))
        set.depth.info.SetAttribute("DEPTH_VERTICAL_FOV", verticalFov);
    DepthFrameToPointCloud(m_cloud, set, 0.0f, std::numeric_limits<float>::max(), true, true);
    return true;
}

void DeviceCloudRecord::SetPoints(std::vector<RecPoint>&& points, int width, int height)
{
    m_cloud.Init();
    m_cloud.points = std::move(points);
    // A moved-from vector has unspecified contents; clearing it guarantees the caller an empty
    // one.
    points.clear();
    m_cloud.width = width;
    m_cloud.height = height;
}

float DeviceCloudRecord::GetHorizontalFov() const
{
    return static_cast<float>(FrameAttribute(m_frame, "DEPTH_HORIZONTAL_FOV", kDefaultHorizontalFov));
}

float DeviceCloudRecord::GetVerticalFov() const
{
    return static_cast<float>(FrameAttribute(m_frame, "DEPTH_VERTICAL_FOV", kDefaultVerticalFov));
}

int DeviceCloudRecord::GetWidth() const
{
    return m_cloud.width > 0 ? m_cloud.width : kDefaultWidth;
}

int DeviceCloudRecord::GetHeight() const
{
    return m_cloud.height > 0 ? m_cloud.height : kDefaultHeight;
}

std::size_t DeviceCloudRecord::GetBoundingBox(float out[6]) const
{
    // Minimum above maximum marks a box without points. The first point replaces it on all axes;
    // (2, 0, 5) then (1, 3, 4) give minimum (1, 0, 4) and maximum (2, 3, 5).
    float box[6] = {1, 1, 1, -1, -1, -1};
    for (const RecPoint& p : m_cloud.points) {
        const float xyz[3] = {p.x, p.y, p.z};
        const bool empty = box[0] > box[3] || box[1] > box[4] || box[2] > box[5];
        for (int axis = 0; axis < 3; ++axis) {
            if (empty) {
                box[axis] = box[axis + 3] = xyz[axis];
            } else {
                box[axis] = std::min(box[axis], xyz[axis]);
                box[axis + 3] = std::max(box[axis + 3], xyz[axis]);
            }
        }
    }
    std::copy(box, box + 6, out);
    return m_cloud.points.size();
}

void DeviceCloudRecord::SetTransform(const float matrix[16])
{
    // The size comes from the member because `matrix` is really a pointer; the caller must supply
    // 16 floats.
    std::memcpy(m_transform, matrix, sizeof(m_transform));
}

void DeviceCloudRecord::SetSecondTransform(const float matrix[16])
{
    std::memcpy(m_secondTransform, matrix, sizeof(m_secondTransform));
}
