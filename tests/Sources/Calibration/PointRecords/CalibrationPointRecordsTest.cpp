/*
 * Checks how the calibration records start out, copy, move and release their storage, and how a
 * corner is mapped to a depth pixel. The copy tests give the lists an unusual capacity first, so
 * that a copied capacity could not pass for a trimmed one. The records are built in memory,
 * without files or devices.
 */
#include "Sources/Calibration/PointRecords/CalibrationPointRecords.h"
#include "recorder/CalibrationDeviceEntry.h"

#include <gtest/gtest.h>

#include <utility>

using calib::Vec2;
using calib::Vec3;

TEST(CalibrationPointRecords, DefaultChessboardFrame)
{
    const ChessboardFrame frame;
    // The indices start at -1, so an unset record cannot be taken for frame 0 of device 0.
    EXPECT_EQ(frame.frameIndex, -1);
    EXPECT_EQ(frame.deviceIndex, -1);
    EXPECT_FALSE(frame.has3D);
    EXPECT_TRUE(frame.corners.IsEmpty());
    EXPECT_TRUE(frame.points.IsEmpty());
    for (float v : frame.plane)
        EXPECT_EQ(v, 0.0f);
}

TEST(CalibrationPointRecords, CopiesHoldExactlyTheElementsWithTheDefaultStep)
{
    ChessboardFrame frame;
    // Starts with no elements and room for 50, so a copy with a capacity of 7 must have been sized
    // by its count.
    frame.corners = BiVector<Vec2>(0, 50);
    for (int i = 0; i < 7; ++i)
        frame.corners.PushBack(Vec2{float(i), float(2 * i)});
    frame.points.PushBack(Vec3{1, 2, 3});
    frame.frameIndex = 4;
    frame.plane[3] = 0.5f;
    ASSERT_EQ(frame.corners.Capacity(), 50);

    const ChessboardFrame copy(frame);
    EXPECT_EQ(copy.corners.Count(), 7);
    EXPECT_EQ(copy.corners.Capacity(), 7);
    EXPECT_EQ(copy.corners.GrowStep(), 10);
    EXPECT_EQ(copy.corners[6].y, 12.0f);
    EXPECT_EQ(copy.points[0].z, 3.0f);
    EXPECT_EQ(copy.frameIndex, 4);
    EXPECT_EQ(copy.plane[3], 0.5f);

    // Assigning an empty frame empties the lists and drops their storage.
    ChessboardFrame target(frame);
    target = ChessboardFrame();
    EXPECT_EQ(target.corners.Count(), 0);
    EXPECT_EQ(target.corners.Data(), nullptr);

    DeviceChessboardFrames device;
    device.frames = BiVector<ChessboardFrame>(0, 40);
    device.frames.PushBack(frame);
    device.frames.PushBack(frame);
    const DeviceChessboardFrames deviceCopy(device);
    EXPECT_EQ(deviceCopy.frames.Capacity(), 2);
    EXPECT_EQ(deviceCopy.frames.GrowStep(), 10);
    // The trimming reaches the nested lists: each copied frame has its own corners cut to 7.
    EXPECT_EQ(deviceCopy.frames[1].corners.Capacity(), 7);

    PointListPair pair;
    pair.first = BiVector<Vec3>(0, 30);
    pair.first.PushBack(Vec3{1, 1, 1});
    PointListPair pairCopy;
    // This element must vanish, because assignment replaces both lists even when the source's is
    // empty.
    pairCopy.second.PushBack(Vec3{5, 5, 5});
    pairCopy = pair;
    EXPECT_EQ(pairCopy.first.Capacity(), 1);
    EXPECT_TRUE(pairCopy.second.IsEmpty());
    EXPECT_EQ(pairCopy.second.Data(), nullptr);
}

TEST(CalibrationPointRecords, FrameListAndFreeBuffers)
{
    BiVector<ChessboardFrame> none(0, 10);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.Data(), nullptr);

    BiVector<BiVector<Vec3>> nested(3, 10);
    nested[1].PushBack(Vec3{1, 2, 3});
    nested.FreeBuffers();
    EXPECT_EQ(nested.Data(), nullptr);
    EXPECT_EQ(nested.Count(), 0);
    EXPECT_TRUE(nested.PushBack(BiVector<Vec3>())); // still usable
}

TEST(CalibrationPointRecords, MovedSphereSetIsEmptyAndKeepsItsSource)
{
    CalibrationDeviceEntry entry;
    SphereSet set(&entry);
    set.points.push_back(Vec3{1, 2, 3});
    set.pixels.emplace_back(4, 5, 0.75f);
    SphereSet taken(std::move(set));
    // Reading the moved-from set is intended: its lists must be empty, while its source pointer
    // stays valid in both sets.
    EXPECT_TRUE(set.points.empty());
    EXPECT_TRUE(set.pixels.empty());
    EXPECT_EQ(set.source, &entry);
    ASSERT_EQ(taken.pixels.size(), 1u);
    EXPECT_EQ(taken.pixels[0].row, 5);
    EXPECT_EQ(taken.source, &entry);

    SphereSet copy(taken);
    EXPECT_EQ(copy.points.size(), 1u);
    SphereSet assigned;
    assigned = std::move(copy);
    EXPECT_TRUE(copy.points.empty());
    EXPECT_EQ(assigned.points[0].y, 2.0f);
}

TEST(CalibrationPointRecords, DepthPixelOfCorner)
{
    ChessboardFrame frame;
    frame.depthScale = 0.5f;
    frame.rowOffset = 10.0f;
    // The row offset is taken off before scaling: x = 100 * 0.5 = 50 and y = (50 - 10) * 0.5 = 20.
    // Scaling first would give 15.
    const Vec2 p = frame.DepthPixelOf(Vec2{100, 50});
    EXPECT_EQ(p.x, 50.0f);
    EXPECT_EQ(p.y, 20.0f);
}
