/*
 * Checks how 3D points become image coordinates, first through the free function with explicit
 * matrix and lens values, then through the mapper that takes its lens from a colour device. The
 * expected numbers follow by hand from focal length x / z plus centre.
 */
#include "Sources/Mesh/DeviceMapping/RecCoordinateMapper.h"

#include <gtest/gtest.h>

using vmesh::Float3;

TEST(TransformAndProjectPoints, ImageCornersMapToTheUnitSquare)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Pixels (0, 0) and (width - 1, height - 1) of a 101 x 51 image.
    const Float3 points[] = {{-50, -25, 100}, {50, 25, 100}};
    Float3 out[2];
    TransformAndProjectPoints(points, 2, out, identity, 2, 101, 51, 100, 100, 50, 25, 0, 0, 0, 0, 0);
    // x = 100 * -50 / 100 + 50 = pixel 0, which maps to -1; pixel 100 of 101 maps to 1.
    EXPECT_FLOAT_EQ(out[0].x, -1.0f);
    EXPECT_FLOAT_EQ(out[0].y, -1.0f);
    EXPECT_FLOAT_EQ(out[1].x, 1.0f);
    EXPECT_FLOAT_EQ(out[1].y, 1.0f);
    EXPECT_FLOAT_EQ(out[1].z, 100.0f);
    // Translation in column 3; kind 0 gives pixels; radial distortion k1.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    const Float3 one{0, 0, 10};
    TransformAndProjectPoints(&one, 1, out, moved, 0, 101, 51, 100, 100, 50, 25, 0.5f, 0, 0, 0, 0);
    // The shift gives x / z = 1, so the distortion factor is 1 + 0.5 * 1.
    EXPECT_FLOAT_EQ(out[0].x, (1.0f * 1.5f) * 100 + 50);
}

TEST(RecCoordinateMapper, OnlyDepthCamerasProject)
{
    const Float3 point{0.1f, 0.2f, 1.0f};
    vmesh::Float2 pixel{7, 7};
    EXPECT_FALSE(RecCoordinateMapper(nullptr).ProjectToColor(&point, 1, &pixel));
    const PinholeColorDevice webcam(100, 100, 50, 40, 3);
    EXPECT_TRUE(RecCoordinateMapper(&webcam).ProjectToColor(&point, 1, &pixel));
    // The call succeeds but leaves the output untouched.
    EXPECT_EQ(pixel.u, 7.0f);
    const PinholeColorDevice camera(100, 100, 50, 40);
    EXPECT_TRUE(RecCoordinateMapper(&camera).ProjectToColor(&point, 1, &pixel));
    EXPECT_FLOAT_EQ(pixel.u, 60.0f);
    EXPECT_FLOAT_EQ(pixel.v, 60.0f);
}
