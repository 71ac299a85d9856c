/*
 * Checks that a colour table, one flat array of three-byte entries in which Y runs fastest, then
 * U, then V, loads from bytes and can be computed for BT.601. Also checks how a frame counts its
 * planes and answers for plane indices it does not have.
 */
#include "video/engine/ColorTable.h"
#include "video/engine/PlaneVideoFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ColorTable, FromBytesNeedsTheWholeTable)
{
    EXPECT_FALSE(vvideo::ColorTable::FromBytes({}));
    EXPECT_FALSE(vvideo::ColorTable::FromBytes(std::vector<uint8_t>(vvideo::ColorTable::ByteCount - 1)));
    std::vector<uint8_t> bytes(vvideo::ColorTable::ByteCount);
    // Entry (Y 1, U 2, V 3) sits at ((3 * 256 + 2) * 256 + 1) * 3.
    bytes[((3 * 256 + 2) * 256 + 1) * 3] = 77;
    const auto table = vvideo::ColorTable::FromBytes(std::move(bytes));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Entry(1, 2, 3)[0], 77);
}

TEST(ColorTable, Bt601MapsKnownColours)
{
    struct Case
    {
        bool fullRange;
        uint8_t y, u, v;
        int r, g, b;
    };
    const Case cases[] = {
        {false, 16, 128, 128, 0, 0, 0},     {false, 235, 128, 128, 255, 255, 255},
        {false, 81, 90, 240, 255, 0, 0},    {false, 145, 54, 34, 0, 255, 0},
        {false, 41, 240, 110, 0, 0, 255},   {true, 0, 128, 128, 0, 0, 0},
        {true, 255, 128, 128, 255, 255, 255}, {true, 128, 128, 128, 128, 128, 128},
    };
    const auto limited = vvideo::ColorTable::CreateBt601(false);
    const auto full = vvideo::ColorTable::CreateBt601(true);
    for (const Case& c : cases) {
        const uint8_t* rgb = (c.fullRange ? full : limited)->Entry(c.y, c.u, c.v);
        // The tolerance of 2 absorbs rounding: limited (81, 90, 240) gives red as 1.164 * 65 +
        // 1.596 * 112 = 254.4, where the case says 255.
        EXPECT_LE(std::abs(rgb[0] - c.r), 2) << int(c.y) << " " << int(c.u) << " " << int(c.v);
        EXPECT_LE(std::abs(rgb[1] - c.g), 2) << int(c.y) << " " << int(c.u) << " " << int(c.v);
        EXPECT_LE(std::abs(rgb[2] - c.b), 2) << int(c.y) << " " << int(c.u) << " " << int(c.v);
    }
}

TEST(PlaneVideoFrame, CountsOnlyPlanesWithALineSize)
{
    vvideo::PlaneVideoFrame frame(4, 2, vvideo::FrameFormatKind::Nv12);
    frame.AddPlane(std::vector<uint8_t>(8, 1), 4);
    frame.AddPlane(std::vector<uint8_t>(4, 2), 4);
    // An empty plane with line size 0 leaves the count at 2, although it was added third. Indices
    // outside the planes give null or 0, negative ones included.
    frame.AddPlane({}, 0);
    EXPECT_EQ(frame.GetPlaneCount(), 2);
    EXPECT_EQ(frame.GetPlaneData(1)[0], 2);
    EXPECT_EQ(frame.GetLineSize(2), 0);
    EXPECT_EQ(frame.GetPlaneData(7), nullptr);
    EXPECT_EQ(frame.GetLineSize(-1), 0);
}

} // namespace
