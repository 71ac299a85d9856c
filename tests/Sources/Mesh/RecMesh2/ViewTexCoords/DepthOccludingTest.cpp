#include "Sources/Mesh/DeviceMapping/RecCoordinateMapper.h"
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"

#include <gtest/gtest.h>

#include <cmath>

using vmesh::Float3;

TEST(OrbDepthOccluding, FlagsPointsAgainstTheNearestSurface)
{
    OrbDepthOccluding task;
    task.AllocateTarget(11, 11);
    // Two squares' worth of triangles over the whole image at depths 5 and 3.
    const Float3 triangles[] = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, -1, 3}, {1, 1, 3}, {-1, 1, 3}};
    task.SetInput(triangles, 2);
    task.Render();
    const Float3 points[] = {
        {0.6f, -0.6f, 5.0f},     // only the depth-5 triangle: on it
        {0.6f, -0.6f, 5.0015f},  // behind it by more than 0.001
        {-0.6f, 0.6f, 3.0005f},  // on the nearer one within the tolerance
        {-0.6f, 0.6f, 4.0f},     // behind the nearer one
        {1.2f, 0.0f, 1.0f},      // outside
        {-1.0f, -1.0f, 1.0f},    // corner pixel: on both
    };
    uint8_t flags[6] = {};
    task.ProjectToBuffer(points, 6, flags);
    const uint8_t expected[6] = {0, 1, 0, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(flags[i], expected[i]) << i;

    OrbDepthOccluding empty;
    empty.AllocateTarget(4, 4);
    empty.Render();
    const Float3 centre{0, 0, 1};
    uint8_t flag = 0;
    empty.ProjectToBuffer(&centre, 1, &flag);
    EXPECT_EQ(flag, 4);
    empty.Release();
    empty.ProjectToBuffer(&centre, 1, &flag);
    EXPECT_EQ(flag, 2);
}

TEST(TransformAndProjectPoints, ImageCornersMapToTheUnitSquare)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Pixels (0, 0) and (width - 1, height - 1) of a 101 x 51 image.
    const Float3 points[] = {{-50, -25, 100}, {50, 25, 100}};
    Float3 out[2];
    TransformAndProjectPoints(points, 2, out, identity, 2, 101, 51, 100, 100, 50, 25, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(out[0].x, -1.0f);
    EXPECT_FLOAT_EQ(out[0].y, -1.0f);
    EXPECT_FLOAT_EQ(out[1].x, 1.0f);
    EXPECT_FLOAT_EQ(out[1].y, 1.0f);
    EXPECT_FLOAT_EQ(out[1].z, 100.0f);
    // Translation in column 3; kind 0 gives pixels; radial distortion k1.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    const Float3 one{0, 0, 10};
    TransformAndProjectPoints(&one, 1, out, moved, 0, 101, 51, 100, 100, 50, 25, 0.5f, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(out[0].x, (1.0f * 1.5f) * 100 + 50);
}

TEST(RecCoordinateMapper, OnlyDepthCamerasProject)
{
    const Float3 point{0.1f, 0.2f, 1.0f};
    vmesh::Float2 pixel{7, 7};
    EXPECT_FALSE(RecCoordinateMapper(nullptr).ProjectToColor(&point, 1, &pixel));
    const PinholeColorDevice webcam(100, 100, 50, 40, 3);
    EXPECT_TRUE(RecCoordinateMapper(&webcam).ProjectToColor(&point, 1, &pixel));
    EXPECT_EQ(pixel.u, 7.0f);
    const PinholeColorDevice camera(100, 100, 50, 40);
    EXPECT_TRUE(RecCoordinateMapper(&camera).ProjectToColor(&point, 1, &pixel));
    EXPECT_FLOAT_EQ(pixel.u, 60.0f);
    EXPECT_FLOAT_EQ(pixel.v, 60.0f);
}
