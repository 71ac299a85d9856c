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

TEST(OrbDepthOccluding, ImageEdgesAndTrianglesOutsideTheImage)
{
    OrbDepthOccluding task;
    task.AllocateTarget(8, 6);
    // One triangle with all corners outside [-1, 1] that still crosses the
    // whole image, and one small triangle over the last column of the first
    // row with one corner inside.
    const Float3 triangles[] = {{-3, -3, 1}, {3, -3, 1}, {0, 5, 1}, {1, -1, 2}, {1.5f, -1, 2}, {1, -0.5f, 2}};
    task.SetInput(triangles, 2);
    task.Render();
    EXPECT_EQ(task.DepthAt(7, 0), 2.0f); // x = 1: last column; y = -1: first row
    EXPECT_EQ(task.DepthAt(0, 0), 0.0f);
    EXPECT_EQ(task.DepthAt(3, 3), 0.0f); // the crossing triangle was not drawn
    const Float3 points[] = {{1, -1, 2.001f}, {1, -1, 2.0011f}, {0, 0, 1}};
    uint8_t codes[3] = {};
    task.Classify(points, 3, codes);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 1);
    EXPECT_EQ(codes[2], 4);
}
