#include "render/cloudrecord/DeviceCloudRecord.h"

#include "recorder/RecFrameData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

RecPoint At(float x, float y, float z)
{
    RecPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// A flat wall facing the sensor: every sample the same millimetres, and
// MAX_DEPTH turning millimetres into metres. The frame's own fields of view
// differ from those the tests pass.
RecFrameData Wall(int width, int height, std::uint16_t millimetres)
{
    RecFrameInfo info;
    info.Init("WALL-SENSOR", width, height, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", 0.5);
    info.SetAttribute("DEPTH_VERTICAL_FOV", 0.4);
    info.SetAttribute("MIN_DEPTH", 0);
    info.SetAttribute("MAX_DEPTH", 1000);
    const std::vector<std::uint16_t> samples(static_cast<std::size_t>(width) * height, millimetres);
    RecFrameData frame;
    frame.Assign(samples.data(), static_cast<int>(samples.size() * 2), info);
    return frame;
}

} // namespace

TEST(DeviceCloudRecord, WithoutAFrameReportsTheDefaults)
{
    const DeviceCloudRecord record(3);
    EXPECT_EQ(record.GetHorizontalFov(), 1.1053606271743774f);
    EXPECT_EQ(record.GetVerticalFov(), 0.7781009674072266f);
    EXPECT_EQ(record.GetWidth(), 640);
    EXPECT_EQ(record.GetHeight(), 480);
    EXPECT_EQ(record.GetIndex(), 3);
    EXPECT_EQ(record.GetTag(), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(record.GetTransform()[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(record.GetSecondTransform()[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }

    float box[6];
    EXPECT_EQ(record.GetBoundingBox(box), 0u);
    const float empty[6] = {1, 1, 1, -1, -1, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box[i], empty[i]) << i;
}

TEST(DeviceCloudRecord, BoundingBoxStartsAtTheFirstPointAndWidens)
{
    DeviceCloudRecord record(0);
    // A point outside the initial (1, 1, 1, -1, -1, -1) on every axis.
    record.SetPoints({At(2.5f, -3, 7)}, 0, -4);
    float box[6];
    ASSERT_EQ(record.GetBoundingBox(box), 1u);
    const float single[6] = {2.5f, -3, 7, 2.5f, -3, 7};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box[i], single[i]) << i;
    EXPECT_EQ(record.GetWidth(), 640) << "a size that is not positive reads as the default";
    EXPECT_EQ(record.GetHeight(), 480);

    record.SetPoints({At(0.2f, 0.3f, 0.4f), At(-1, 5, 0.5f), At(0.1f, -2, 9)}, 3, 1);
    ASSERT_EQ(record.GetBoundingBox(box), 3u);
    const float widened[6] = {-1, -2, 0.4f, 0.2f, 5, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box[i], widened[i]) << i;
    EXPECT_EQ(record.GetWidth(), 3);
    EXPECT_EQ(record.GetHeight(), 1);
}

TEST(DeviceCloudRecord, FrameWithoutDataKeepsTheCloud)
{
    DeviceCloudRecord record(1);
    record.SetPoints({At(1, 2, 3), At(4, 5, 6)}, 2, 1);
    const RecDeviceInfo info("SERIAL-7", RecDeviceInfo::DeviceType::Intel);

    EXPECT_FALSE(record.SetFrame(nullptr, info, 1.0, 0.8));
    RecFrameData empty;
    empty.info.SetAttribute("DEPTH_HORIZONTAL_FOV", 0.3);
    EXPECT_FALSE(record.SetFrame(&empty, info, 1.0, 0.8));

    EXPECT_EQ(record.GetCloud().GetPointCount(), 2);
    EXPECT_EQ(record.GetCloud().GetPoint(1).y, 5);
    EXPECT_FALSE(record.GetFrame());
    EXPECT_EQ(record.GetHorizontalFov(), 1.1053606271743774f) << "the empty frame is not taken";
    EXPECT_EQ(record.GetDeviceInfo().Identifier(), "SERIAL-7");
    EXPECT_EQ(record.GetDeviceInfo().Kind(), RecDeviceInfo::DeviceType::Intel);
}

TEST(DeviceCloudRecord, WallAtOneMetreSpansTheFieldOfView)
{
    const int width = 64, height = 48;
    const double hfov = 1.0, vfov = 0.8;
    const RecFrameData wall = Wall(width, height, 1000);
    DeviceCloudRecord record(0);
    ASSERT_TRUE(record.SetFrame(&wall, RecDeviceInfo("WALL-SENSOR", RecDeviceInfo::DeviceType::Sensor), hfov, vfov));

    EXPECT_EQ(record.GetFrame(), &wall);
    EXPECT_EQ(record.GetWidth(), width);
    EXPECT_EQ(record.GetHeight(), height);
    float box[6];
    ASSERT_EQ(record.GetBoundingBox(box), static_cast<std::size_t>(width * height));
    EXPECT_FLOAT_EQ(box[2], 1.0f);
    EXPECT_FLOAT_EQ(box[5], 1.0f);
    const double spanX = 2 * std::tan(hfov / 2), spanY = 2 * std::tan(vfov / 2);
    EXPECT_NEAR(box[3] - box[0], spanX, spanX / width + 1e-5);
    EXPECT_NEAR(box[4] - box[1], spanY, spanY / height + 1e-5);
    EXPECT_LT(box[3] - box[0], spanX) << "the last column lies a pixel short of the edge";
    EXPECT_NEAR(box[3], spanX / 2, 1e-5) << "column 0 is at +x";
}

TEST(DeviceCloudRecord, CopiesAreDeep)
{
    DeviceCloudRecord original(5);
    original.SetPoints({At(1, 1, 1)}, 1, 1);
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 2, 1};
    original.SetTransform(moved);
    original.SetSecondTransform(moved);
    original.SetTag(9);

    DeviceCloudRecord copy = original;
    original.GetCloud().GetPoint(0).x = 42;
    original.SetPoints({At(2, 2, 2), At(3, 3, 3)}, 2, 1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    original.SetTransform(identity);

    ASSERT_EQ(copy.GetCloud().GetPointCount(), 1);
    EXPECT_EQ(copy.GetCloud().GetPoint(0).x, 1);
    EXPECT_EQ(copy.GetWidth(), 1);
    EXPECT_EQ(copy.GetTransform()[12], 0.5f);
    EXPECT_EQ(copy.GetSecondTransform()[14], 2);
    EXPECT_EQ(copy.GetTag(), 9);
    EXPECT_EQ(copy.GetIndex(), 5);
}
