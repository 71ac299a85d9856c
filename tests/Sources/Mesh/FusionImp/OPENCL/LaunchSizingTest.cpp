/*
 * Checks the integer arithmetic that sizes launches, the expansion of packed ICP sums and the
 * marching cubes tables against fixed expected values, with no OpenCL device involved. The tests
 * share no state, so each can run alone. The two ICP tiling tests belong together: one fixes the
 * group counts, the other ties the one-item-per-tile grid to them.
 */
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"
#include "Sources/Mesh/FusionImp/OPENCL/MarchingCubesTables.h"

#include <gtest/gtest.h>

using namespace launchsizing;

TEST(LaunchSizing, TwoDimensionalRangesRoundUpPerAxis)
{
    struct Case
    {
        int cols, rows;
        size_t gx, gy, wantX, wantY;
    } cases[] = {
        {100, 75, 32, 8, 128, 80}, {640, 480, 32, 8, 640, 480}, {33, 9, 16, 16, 48, 16}, {1, 1, 32, 8, 32, 8},
    };
    // A global size has to be a multiple of its group size, so 100 columns in groups of 32 become
    // 128 and 75 rows in groups of 8 become 80, while 640 x 480 already divides and stays as it
    // is.
    for (const Case& c : cases) {
        const Range2D range = Grid2D(c.cols, c.rows, c.gx, c.gy);
        EXPECT_EQ(range.global[0], c.wantX) << c.cols;
        EXPECT_EQ(range.global[1], c.wantY) << c.rows;
        EXPECT_EQ(range.local[0], c.gx);
        EXPECT_EQ(range.local[1], c.gy);
    }
}

TEST(LaunchSizing, IcpGroupsFollowThePyramid)
{
    EXPECT_EQ(IcpGroupCount(640, 480), 1200);
    EXPECT_EQ(IcpGroupCount(320, 240), 300);
    EXPECT_EQ(IcpGroupCount(160, 120), 5 * 15);
    // Partial tiles count as whole ones: 45 columns need two tiles of 32, and 11 rows need two of
    // 8.
    EXPECT_EQ(IcpGroupCount(45, 11), 2 * 2);
}

TEST(LaunchSizing, IcpTilesAreTheGroupsOneItemEach)
{
    // One item per 32 x 8 tile, the partial tiles at the edges included.
    struct Case
    {
        int cols, rows;
        size_t tilesX, tilesY;
    } cases[] = {{640, 480, 20, 60}, {80, 60, 3, 8}, {45, 11, 2, 2}, {32, 8, 1, 1}};
    for (const Case& c : cases) {
        const Range2D tiles = IcpTileGrid(c.cols, c.rows);
        EXPECT_EQ(tiles.global[0], c.tilesX) << c.cols;
        EXPECT_EQ(tiles.global[1], c.tilesY) << c.cols;
        EXPECT_EQ(tiles.local[0], 1u);
        EXPECT_EQ(tiles.local[1], 1u);
        EXPECT_EQ(int(tiles.global[0] * tiles.global[1]), IcpGroupCount(c.cols, c.rows)) << c.cols;
    }
}

TEST(LaunchSizing, IcpSumsExpandIntoTheSymmetricSystem)
{
    // Sums of a single row r: A = r r^T (6 x 6), b = r[0..5] * r[6].
    const double r[7] = {1, -2, 3, 0.5, -0.25, 4, 2};
    // The upper triangle of A and b are interleaved: row i holds columns i to 6, the last one
    // belonging to b, so the rows give 7 + 6 + 5 + 4 + 3 + 2 = 27 values. The entries of r are
    // short binary fractions, so their products survive the narrowing to float exactly.
    float sums[27];
    int k = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i; j < 7; ++j)
            sums[k++] = static_cast<float>(r[i] * r[j]);
    std::array<double, 36> A{};
    std::array<double, 6> b{};
    ExpandIcpSums(sums, A, b);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(b[i], r[i] * r[6]);
        for (int j = 0; j < 6; ++j)
            EXPECT_DOUBLE_EQ(A[i * 6 + j], r[i] * r[j]) << i << "," << j;
    }
}

TEST(LaunchSizing, VertexOffsetsAreAnExclusivePrefixSum)
{
    std::vector<int> offsets;
    EXPECT_EQ(ExclusivePrefixSum({3, 6, 3}, offsets), 12);
    EXPECT_EQ(offsets, (std::vector<int>{0, 3, 9}));
    EXPECT_EQ(ExclusivePrefixSum({15}, offsets), 15);
    EXPECT_EQ(offsets, (std::vector<int>{0}));
    // The vector is reused on purpose: a call must replace what the previous one left, even when
    // there is nothing to sum.
    EXPECT_EQ(ExclusivePrefixSum({}, offsets), 0);
    EXPECT_TRUE(offsets.empty());
}

TEST(LaunchSizing, TriangleGridWrapsAt65536GroupsAlongX)
{
    struct Case
    {
        size_t voxels, x, y;
    } cases[] = {
        {9000000, 65536 * 128, 2}, {1, 128, 1}, {128, 128, 1}, {129, 256, 1},
        {65536u * 128, 65536 * 128, 1}, {65536u * 128 + 1, 65536 * 128, 2},
    };
    // Once y exceeds 1, x stays at its full width, so the grid may cover more items than there are
    // voxels.
    for (const Case& c : cases) {
        const Range2D range = TriangleGrid(c.voxels);
        EXPECT_EQ(range.global[0], c.x) << c.voxels;
        EXPECT_EQ(range.global[1], c.y) << c.voxels;
        EXPECT_EQ(range.local[0], 128u);
        EXPECT_EQ(range.local[1], 1u);
    }
    // 9,000,000 voxels are 70,313 blocks of 128.
    EXPECT_EQ((9000000 + 127) / 128, 70313);
}

TEST(LaunchSizing, DepthLimitsAreTruncatedMillimetres)
{
    EXPECT_EQ(DepthLimitMillimetres(0.3f), 300);
    EXPECT_EQ(DepthLimitMillimetres(1.5f), 1500);
    EXPECT_EQ(DepthLimitMillimetres(0.0f), 0);
    // 1.9 mm tells truncation from rounding, which would give 2.
    EXPECT_EQ(DepthLimitMillimetres(0.0019f), 1);
}

TEST(MarchingCubesTables, CountsAgreeWithTheTriangleRows)
{
    const auto& counts = marchingcubes::VertexCountTable();
    const auto& triangles = marchingcubes::TriangleTable();
    int total = 0;
    for (int c = 0; c < 256; ++c) {
        int edges = 0;
        // The bound of 16 keeps a row without a terminator from running on into the next case.
        while (edges < 16 && triangles[c * 16 + edges] != -1) {
            EXPECT_LT(triangles[c * 16 + edges], 12);
            ++edges;
        }
        for (int rest = edges; rest < 16; ++rest)
            EXPECT_EQ(triangles[c * 16 + rest], -1) << c;
        EXPECT_EQ(counts[c], edges) << c;
        EXPECT_EQ(edges % 3, 0) << c;
        total += counts[c];
    }
    EXPECT_EQ(total, 2460);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[255], 0);
    // Each case takes 16 entries, so case 1 starts at 16 and case 2 at 32.
    EXPECT_EQ((std::vector<int>(triangles.begin() + 16, triangles.begin() + 19)), (std::vector<int>{0, 8, 3}));
    EXPECT_EQ((std::vector<int>(triangles.begin() + 32, triangles.begin() + 35)), (std::vector<int>{0, 1, 9}));
}
