/*
 * Checks the grid convolution, the offset sets built on it and the placement of large charts that
 * uses them. Cells are (row, column) pairs, and an offset is a shift of one chart against another:
 * collision offsets make them share a cell, and touching offsets are the free positions next to
 * those. Results are compared with hand-worked values or with slow direct versions that try each
 * pair or each candidate. The placement tests put one chart in a bin, place a second and then read
 * its position and the bin's extents.
 */
#include "Sources/Mesh/TextureAtlas/AtlasConvolution.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"
#include "tests/Sources/Mesh/TextureAtlas/AtlasTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using namespace atlastest;

namespace {

// Shifting b by p - q moves its cell q onto p, so the differences of all pairs are exactly the
// offsets at which the sets overlap.
AtlasCellSet BruteCollisions(const AtlasCellSet& a, const AtlasCellSet& b)
{
    AtlasCellSet result;
    for (const AtlasCell& p : a)
        for (const AtlasCell& q : b)
            result.insert({p.first - q.first, p.second - q.second});
    return result;
}

// The two corner cells fix the extents whatever the random draws give. The count includes them and
// must not exceed rows * cols, or the loop could not find enough distinct cells to end.
AtlasCellSet RandomCells(std::mt19937& random, int32_t row0, int32_t col0, int32_t rows, int32_t cols, int count)
{
    std::uniform_int_distribution<int32_t> r(row0, row0 + rows - 1);
    std::uniform_int_distribution<int32_t> c(col0, col0 + cols - 1);
    AtlasCellSet cells{{row0, col0}, {row0 + rows - 1, col0 + cols - 1}}; // spans the whole box
    while (static_cast<int>(cells.size()) < count)
        cells.insert({r(random), c(random)});
    return cells;
}

} // namespace

TEST(AtlasConvolution, CyclicConvolutionIsUnnormalised)
{
    // The result carries a factor of rows * cols = 12: the product 1 * 1 shows up as 12 and 2 * 1
    // as 24.
    OccupancyGrid f(3, 4);
    OccupancyGrid g(3, 4);
    f.At(0, 0) = 1.0f;
    f.At(2, 3) = 2.0f;
    g.At(1, 1) = 1.0f;
    const OccupancyGrid v = ConvolveGrids(f, g);
    ASSERT_EQ(v.rows, 3);
    ASSERT_EQ(v.cols, 4);
    // (2, 3) + (1, 1) wraps to (0, 0).
    EXPECT_NEAR(v.At(1, 1), 12.0f, 1e-3);
    EXPECT_NEAR(v.At(0, 0), 24.0f, 1e-3);
    EXPECT_NEAR(v.At(2, 2), 0.0f, 1e-3);

    EXPECT_TRUE(ConvolveGrids(OccupancyGrid(), OccupancyGrid()).Empty());
    // Grids of different size give an empty result, as empty ones do.
    EXPECT_TRUE(ConvolveGrids(f, OccupancyGrid(3, 5)).Empty());
}

TEST(AtlasConvolution, OffsetSets)
{
    // Only the four side neighbours count, not diagonals, and cells of the set itself are left
    // out.
    EXPECT_EQ(TouchingOffsets({{0, 0}}), (AtlasCellSet{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}));
    EXPECT_EQ(TouchingOffsets({{0, 0}, {0, 1}}), (AtlasCellSet{{-1, 0}, {-1, 1}, {0, -1}, {0, 2}, {1, 0}, {1, 1}}));
    // Negative cells move the grid's origin below zero.
    EXPECT_EQ(MinkowskiSum({{-3, -2}, {-1, 4}}, {{-5, 0}, {2, -7}}),
              (AtlasCellSet{{-8, -2}, {-1, -9}, {-6, 4}, {1, -3}}));
    EXPECT_EQ(MinkowskiSum({{0, 0}}, {{0, 0}}), (AtlasCellSet{{0, 0}}));
    EXPECT_TRUE(MinkowskiSum({}, {{0, 0}}).empty());
    EXPECT_EQ(CollisionOffsets({{5, 5}}, {{1, 2}}), (AtlasCellSet{{4, 3}}));
}

TEST(AtlasConvolution, CollisionsEqualEveryPairOnRandomSets)
{
    // A fixed seed makes each run draw the same cells.
    std::mt19937 random(65);
    struct Case
    {
        int32_t rows, cols, count;
    };
    // The last grids span two 409-cell charts: 818 cells a side and more.
    const Case cases[] = {{1, 1, 1}, {2, 9, 5}, {17, 3, 20}, {60, 45, 400}, {409, 409, 600}};
    for (const Case& c : cases) {
        const AtlasCellSet a = RandomCells(random, -c.rows / 2, -7, c.rows, c.cols, c.count);
        const AtlasCellSet b = RandomCells(random, 3, -c.cols, c.rows, c.cols, c.count);
        EXPECT_EQ(CollisionOffsets(a, b), BruteCollisions(a, b)) << c.rows << " x " << c.cols;
    }
    // Dense sets too: every cell of two 409 x 409 squares.
    const AtlasChart square = Rect(0, 0, 409, 409);
    // Each axis sums 0..408 with 0..408 and so covers 0..816, which is 817 values. The set is
    // ordered by row and then column, so its first and last elements are the corners of the
    // square.
    const AtlasCellSet sum = MinkowskiSum(square.cells, square.cells);
    EXPECT_EQ(sum.size(), 817u * 817u);
    EXPECT_EQ(*sum.begin(), AtlasCell(0, 0));
    EXPECT_EQ(*sum.rbegin(), AtlasCell(816, 816));
}

TEST(AtlasConvolution, LargeChartTakesTheSmallestTouchingSquare)
{
    AtlasChart first = Rect(3, 4, 11, 11);
    AtlasBin bin(first, true, 407);
    // The chart's 11 rows began at 3 and now span -5 to 5: it was centred on the origin using 11 /
    // 2 = 5.
    ASSERT_EQ(bin.occupied.rowMin, -5);
    AtlasChart second = Rect(20, 30, 11, 11);
    // Every touching offset gives a square of side 22 here, so the tie goes to the first in row
    // and column order, (-11, -10). Less the half size of 5, that is row -16 and column -15.
    ASSERT_TRUE(bin.PlaceLargeChart(second));
    // Offset (-11, -10): just above the first, ten columns to the left.
    EXPECT_EQ(second.binRow, -16);
    EXPECT_EQ(second.binCol, -15);
    // Twice 121 cells, so the charts share none.
    EXPECT_EQ(bin.occupied.CellCount(), 242u);
    EXPECT_EQ(bin.occupied.RowExtent(), 22);
    EXPECT_EQ(bin.occupied.ColExtent(), 21);
    EXPECT_EQ(bin.cursor, 21);
    EXPECT_EQ(bin.shelfTop, 0); // bands are left alone
    EXPECT_EQ(bin.shelfBottom, 1);
}

TEST(AtlasConvolution, LimitIsExclusive)
{
    // Two touching charts of 11 need a side of 22, which is refused at a limit of 22 and accepted
    // at 23. A refused chart leaves the bin with its 121 cells.
    for (const int32_t limit : {22, 23}) {
        AtlasChart first = Rect(0, 0, 11, 11);
        AtlasBin bin(first, true, limit);
        AtlasChart second = Rect(0, 0, 11, 11);
        EXPECT_EQ(bin.PlaceLargeChart(second), limit == 23) << limit;
        EXPECT_EQ(bin.occupied.CellCount(), limit == 23 ? 242u : 121u);
    }
}

TEST(AtlasConvolution, NeverPlacedInAHoleItDoesNotTouch)
{
    // A ring of 21 x 21 cells with a 13 x 13 hole; an 11 x 11 chart fits
    // inside without touching, but candidates always touch a collision.
    AtlasChart ring;
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c)
            if (r < 4 || r >= 17 || c < 4 || c >= 17)
                ring.AddCell({r, c});
    AtlasBin bin(ring, false, 407);
    AtlasChart inner = Rect(0, 0, 3, 3);
    ASSERT_TRUE(bin.PlaceLargeChart(inner));
    // The 3 x 3 chart lands touching the ring's inner rim (in the hole is
    // fine when it touches) or outside; never floating free.
    const int32_t row = inner.binRow;
    const int32_t col = inner.binCol;
    bool touches = false;
    // The window is one cell wider than the chart on each side, so contact at a corner counts too.
    for (int r = row - 1; r <= row + 3; ++r)
        for (int c = col - 1; c <= col + 3; ++c)
            touches = touches || ring.cells.count({r, c}) > 0;
    EXPECT_TRUE(touches);
    for (int r = row; r < row + 3; ++r)
        for (int c = col; c < col + 3; ++c)
            EXPECT_EQ(ring.cells.count({r, c}), 0u);
}

TEST(AtlasConvolution, PlacementMatchesTheOffsetSets)
{
    // The placement walks a bitmap; the offset sets, walked in their own
    // order, must pick the same position.
    std::mt19937 random(204);
    for (int round = 0; round < 6; ++round) {
        AtlasChart first;
        for (const AtlasCell& cell : RandomCells(random, 0, 0, 30 + 7 * round, 25, 300))
            first.AddCell(cell);
        // The limit cannot interfere: the tallest first chart has 30 + 7 * 5 = 65 rows and the
        // second 12, far below 407.
        AtlasBin bin(first, true, 407);
        AtlasChart second;
        for (const AtlasCell& cell : RandomCells(random, 5, 9, 12, 15 + round, 120))
            second.AddCell(cell);
        AtlasChart centred;
        const int32_t rs = second.RowExtent(), cs = second.ColExtent();
        // Repeats the centring that the placement applies, so that the offsets found here mean the
        // same shift.
        for (const AtlasCell& cell : second.cells)
            centred.AddCell({cell.first - second.rowMin - rs / 2, cell.second - second.colMin - cs / 2});
        // A copy, because PlaceLargeChart below changes the bin's own cells.
        const AtlasChart placed = bin.occupied;
        AtlasCell best{0, 0};
        int32_t bestSide = INT32_MAX;
        for (const AtlasCell& t : TouchingOffsets(CollisionOffsets(placed.cells, centred.cells))) {
            const int32_t rows = std::max(placed.rowEnd, centred.rowEnd + t.first)
                                 - std::min(placed.rowMin, centred.rowMin + t.first);
            const int32_t cols = std::max(placed.colEnd, centred.colEnd + t.second)
                                 - std::min(placed.colMin, centred.colMin + t.second);
            // The strict comparison keeps the first offset among equals, which is the tie rule the
            // placement must share.
            if (std::max(rows, cols) < bestSide) {
                bestSide = std::max(rows, cols);
                best = t;
            }
        }
        ASSERT_TRUE(bin.PlaceLargeChart(second)) << round;
        // The offset moves the centred chart, whose first row is -rs / 2, so its first row in the
        // bin is the offset less rs / 2.
        EXPECT_EQ(second.binRow, best.first - rs / 2) << round;
        EXPECT_EQ(second.binCol, best.second - cs / 2) << round;
        EXPECT_EQ(bin.occupied.CellCount(), first.CellCount() + second.CellCount()) << round;
    }
}
