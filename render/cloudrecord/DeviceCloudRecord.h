#pragma once

#include "Sources/Device/RecDeviceInfo.h"
#include "recorder/RecPointCloud.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RecFrameData;

// For one device of a recording or a calibration run: its info, the depth
// frame its cloud was built from, the cloud and two rigid transforms
// (4 x 4, column-major, identity at first). Copies copy the cloud; the frame
// is the caller's and must outlive the record while it is set.
class DeviceCloudRecord
{
public:
    static constexpr double kDefaultHorizontalFov = 1.1053606271743774; // about 63.3 degrees
    static constexpr double kDefaultVerticalFov = 0.7781009674072266;   // about 44.6 degrees
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    explicit DeviceCloudRecord(int index);

    // Takes the device info in any case. Without a frame or frame data:
    // false, frame and cloud kept. Otherwise the cloud is rebuilt from the
    // frame with the given fields of view (radians; the frame's own where a
    // value is not positive), keeping every point in front of the sensor.
    bool SetFrame(const RecFrameData* frame, const RecDeviceInfo& info, double horizontalFov, double verticalFov);
    // Replaces the cloud's points (in order) and its size.
    void SetPoints(std::vector<RecPoint>&& points, int width, int height);

    // The frame's "DEPTH_HORIZONTAL_FOV" / "DEPTH_VERTICAL_FOV", or the
    // defaults without a frame or attribute.
    float GetHorizontalFov() const;
    float GetVerticalFov() const;
    // The cloud's size; 640 x 480 where it is not positive.
    int GetWidth() const;
    int GetHeight() const;
    // (minX, minY, minZ, maxX, maxY, maxZ) over the points; the point count.
    // Without points the box is (1, 1, 1, -1, -1, -1).
    std::size_t GetBoundingBox(float out[6]) const;

    void SetTransform(const float matrix[16]);
    void SetSecondTransform(const float matrix[16]);
    const float* GetTransform() const { return m_transform; }
    const float* GetSecondTransform() const { return m_secondTransform; }

    int GetIndex() const { return m_index; }
    int GetTag() const { return m_tag; }
    void SetTag(int value) { m_tag = value; }
    const RecPointCloud& GetCloud() const { return m_cloud; }
    RecPointCloud& GetCloud() { return m_cloud; }
    const RecFrameData* GetFrame() const { return m_frame; }
    const RecDeviceInfo& GetDeviceInfo() const { return m_deviceInfo; }

private:
    float m_transform[16];
    float m_secondTransform[16];
    RecPointCloud m_cloud;
    const RecFrameData* m_frame = nullptr;
    std::int32_t m_index;
    RecDeviceInfo m_deviceInfo;
    std::int32_t m_tag = 0;
};
