/*
 * Checks how used cells of the source textures become charts: marking triangles, joining cells
 * into connected charts, splitting those too large for a page, and labelling each cell with its
 * chart. Most tests mark cells first, by hand or through triangles, then reset the labels and
 * extract the charts. Margins decide how far split tiles overlap; marking triangles sets them,
 * while tests that mark cells by hand and need an overlap set them directly. The fill colour is
 * computed from the used cells too.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"
#include "tests/Sources/Mesh/TextureAtlas/AtlasTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <random>

using namespace atlastest;

namespace {

using Corners = std::array<std::array<int32_t, 2>, 3>;

// Every used cell carries a label, and that label's chart holds the cell.
void ExpectEachUsedCellLabelledByItsChart(const TextureAtlasLayout& layout)
{
    // Tiles of a split chart overlap, so a cell may lie in several charts while its label names
    // one. The check asks that the named chart holds the cell and belongs to the same texture.
    for (const AtlasSourceTexture& source : layout.sourceTextures) {
        for (const AtlasCell& cell : source.usedCells) {
            const int32_t label = layout.GetChartAt(cell, source.textureIndex);
            // Fatal, because a negative label cast to size_t would index far past the charts.
            ASSERT_GE(label, 0) << cell.first << "," << cell.second;
            ASSERT_LT(size_t(label), layout.charts.size());
            EXPECT_EQ(layout.charts[size_t(label)].cells.count(cell), 1u);
            EXPECT_EQ(layout.charts[size_t(label)].textureIndex, source.textureIndex);
        }
    }
}

} // namespace

TEST(ChartExtraction, ConnectivityIsByEdgesOnly)
{
    const auto texture = Solid(100, 100, 1, 0, 0, 0);
    TextureAtlasLayout layout({texture->bitmap}, 1, 2048, 5);
    // Cells (1, 1) and (2, 2) touch at a corner and stay apart; (5, 5), (5, 6) and (6, 6) are
    // joined through shared sides.
    UseCells(layout, {{1, 1}, {2, 2}, {5, 5}, {5, 6}, {6, 6}});
    const std::vector<AtlasChart> found = FindConnectedCharts(layout.sourceTextures[0], 7);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].cells, (AtlasCellSet{{1, 1}}));
    EXPECT_EQ(found[1].cells, (AtlasCellSet{{2, 2}}));
    EXPECT_EQ(found[2].cells.size(), 3u);
    // Ids count up from the second argument: the third chart gets 7 + 2 = 9.
    EXPECT_EQ(found[2].chartId, 9);
    EXPECT_EQ(found[2].rowMin, 5);
    // End bounds are exclusive: the last column is 6, so colEnd is 7.
    EXPECT_EQ(found[2].colEnd, 7);
    EXPECT_EQ(found[2].pageIndex, -1);
}

TEST(ChartExtraction, LabelsFollowTheSortedOrder)
{
    const auto texture = Solid(1000, 1000, 1, 0, 0, 0);
    TextureAtlasLayout layout({texture->bitmap}, 1, 2048, 5);
    // Charts of 50, 200 and 120 cells, found in that order.
    std::vector<AtlasCell> cells;
    const auto addRect = [&cells](int row, int col, int rows, int cols) {
        for (int r = row; r < row + rows; ++r)
            for (int c = col; c < col + cols; ++c)
                cells.push_back({r, c});
    };
    addRect(0, 0, 5, 10);
    addRect(10, 0, 10, 20);
    addRect(30, 0, 6, 20);
    UseCells(layout, cells);
    // UseCells leaves label 0 in every used cell. Resetting turns these into -1, so they cannot
    // pass for the label of chart 0.
    layout.ResetLabels();
    const std::vector<AtlasChart> charts = layout.ExtractCharts(false, 5);
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(layout.status, Complete);
    EXPECT_EQ(charts[0].CellCount(), 200u);
    EXPECT_EQ(charts[1].CellCount(), 120u);
    EXPECT_EQ(charts[2].CellCount(), 50u);
    // Labels are positions in the sorted list, not the order of discovery: the 50-cell chart is
    // found first but sorts last, so its cells carry 2.
    EXPECT_EQ(layout.GetChartAt({0, 0}, 0), 2);
    EXPECT_EQ(layout.GetChartAt({10, 0}, 0), 0);
    EXPECT_EQ(layout.GetChartAt({35, 19}, 0), 1);
    // Row 7 lies between two charts, row -1 outside the grid, and texture 5 does not exist; all
    // three answer -1.
    EXPECT_EQ(layout.GetChartAt({7, 0}, 0), -1);
    EXPECT_EQ(layout.GetChartAt({-1, 0}, 0), -1);
    EXPECT_EQ(layout.GetChartAt({0, 0}, 5), -1);
    ExpectEachUsedCellLabelledByItsChart(layout);
}

TEST(ChartExtraction, ChartsWiderThanAPage)
{
    struct Case
    {
        // Width in cells of a chart one row high. 409 cells take 2045 pixels and fit a page of
        // 2048, while 410 take 2050 and do not.
        int width;
        bool allowSplit;
        AtlasStatus status;
        size_t charts;
    };
    const Case cases[] = {
        {409, false, Complete, 1},
        {410, false, NoSpace, 0},
        {410, true, Complete, 2},
    };
    const auto texture = Solid(2100, 20, 1, 0, 0, 0);
    for (const Case& c : cases) {
        TextureAtlasLayout layout({texture->bitmap}, 1, 2048, 5);
        std::vector<AtlasCell> cells;
        for (int col = 0; col < c.width; ++col)
            cells.push_back({1, col});
        UseCells(layout, cells);
        // UseCells does not set margins, so the overlap for a split is given here.
        layout.sourceTextures[0].colMargin = 2;
        layout.ResetLabels();
        const std::vector<AtlasChart> charts = layout.ExtractCharts(c.allowSplit, 5);
        EXPECT_EQ(layout.status, c.status) << c.width << c.allowSplit;
        EXPECT_EQ(charts.size(), c.charts) << c.width << c.allowSplit;
        if (c.status == Complete)
            ExpectEachUsedCellLabelledByItsChart(layout);
    }
}

TEST(ChartExtraction, SplitTilesOverlapByTheMargins)
{
    // The grid is 921 columns by 105 rows, room for the cells up to column 902 and row 101.
    const auto texture = Solid(4600, 520, 1, 0, 0, 0);
    TextureAtlasLayout layout({texture->bitmap}, 1, 2048, 5);
    const int rowMin = 2;
    const int colMin = 3;
    std::vector<AtlasCell> cells;
    for (int r = rowMin; r < rowMin + 100; ++r)
        for (int c = colMin; c < colMin + 900; ++c)
            cells.push_back({r, c});
    UseCells(layout, cells);
    layout.sourceTextures[0].colMargin = 10;
    // The 100 rows fit the page, so they are not split and this margin leaves the row bounds
    // unchanged.
    layout.sourceTextures[0].rowMargin = 3;
    layout.ResetLabels();
    const std::vector<AtlasChart> tiles = layout.ExtractCharts(true, 5);
    ASSERT_EQ(layout.status, Complete);
    ASSERT_EQ(tiles.size(), 3u);
    // Tiles of 320, 320 and 310 columns; the sort puts the last one last.
    const int ranges[3][2] = {{0, 310}, {290, 610}, {590, 900}};
    // Each tile owns a core of 300 columns and is widened by the column margin of 10 on sides with
    // a neighbour. The middle core 300..600 becomes 290..610, and the outer tiles are widened on
    // one side. Two tiles would not do, since 450 columns exceed the 409 that fit a page.
    const int cores[3][2] = {{0, 300}, {300, 600}, {600, 900}};
    for (int k = 0; k < 3; ++k) {
        // Sorting by cell count keeps no fixed order between equal tiles:
        // find the tile by its first column.
        const auto tile = std::find_if(tiles.begin(), tiles.end(),
                                       [&](const AtlasChart& t) { return t.colMin == colMin + ranges[k][0]; });
        // Fatal, because the end iterator is dereferenced below.
        ASSERT_NE(tile, tiles.end()) << k;
        EXPECT_EQ(tile->colEnd, colMin + ranges[k][1]) << k;
        EXPECT_EQ(tile->rowMin, rowMin);
        EXPECT_EQ(tile->rowEnd, rowMin + 100);
        // The position in the returned list is the label stored in the cells.
        const int32_t index = static_cast<int32_t>(tile - tiles.begin());
        for (int c = colMin + ranges[k][0]; c < colMin + ranges[k][1]; ++c) {
            const bool inCore = c >= colMin + cores[k][0] && c < colMin + cores[k][1];
            // In an overlap the label belongs to the tile whose core holds the column: offset 295
            // lies in tiles 0 and 1 but is labelled for tile 0.
            EXPECT_EQ(layout.GetChartAt({rowMin + 50, c}, 0) == index, inCore) << k << " column " << c;
        }
    }
    ExpectEachUsedCellLabelledByItsChart(layout);
}

TEST(ChartExtraction, MarginsAndEmptyLayouts)
{
    // A tall triangle whose rows, in cells, exceed the page: NoSpace before
    // any chart of the texture is kept, even with splitting allowed.
    const auto tall = Solid(20, 400, 1, 0, 0, 0);
    TextureAtlasLayout layout({tall->bitmap}, 1, 64, 5);
    layout.MarkUsedTriangle(0, Corners{{{0, 2}, {300, 4}, {150, 10}}});
    // The triangle spans 300 rows, which gives a margin of 61 cells, while a 64-pixel page holds
    // 12 whole cells.
    EXPECT_EQ(layout.sourceTextures[0].rowMargin, 300 / 5 + 1);
    layout.ResetLabels();
    EXPECT_TRUE(layout.ExtractCharts(true, 5).empty());
    EXPECT_EQ(layout.status, NoSpace);
    EXPECT_TRUE(layout.charts.empty());

    // The margins count cells of the layout's cell size.
    for (int cs : {2, 5, 8}) {
        TextureAtlasLayout sized({tall->bitmap}, 1, 64, cs);
        // The margin comes from the triangle's extent, not its position: 20 rows and 12 columns,
        // which for cells of 8 give 20 / 8 + 1 = 3 and 12 / 8 + 1 = 2.
        sized.MarkUsedTriangle(0, Corners{{{10, 0}, {0, 12}, {20, 4}}});
        EXPECT_EQ(sized.sourceTextures[0].rowMargin, 20 / cs + 1) << cs;
        EXPECT_EQ(sized.sourceTextures[0].colMargin, 12 / cs + 1) << cs;
    }

    // Nothing marked: NoPixels and no fill colour.
    TextureAtlasLayout empty({tall->bitmap}, 1, 64, 5);
    // With no used cell there is nothing to average, and the colour stays zero.
    empty.ComputeFillColor();
    EXPECT_EQ(empty.fillColor, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(empty.ExtractCharts(true, 5).empty());
    EXPECT_EQ(empty.status, NoPixels);
}

TEST(ChartExtraction, FillColourFromKindOneTextures)
{
    const auto red = Solid(7, 7, 1, 0, 0, 200);
    const auto blue = Solid(20, 20, 1, 100, 0, 0);
    const auto other = Solid(20, 20, 3, 50, 50, 50);
    const auto unused = Solid(20, 20, 1, 255, 255, 255);
    TextureAtlasLayout layout({red->bitmap, blue->bitmap, other->bitmap, unused->bitmap}, 1, 32, 5);
    // Cell (1, 1) of the 7 x 7 texture holds 2 x 2 pixels yet counts as a
    // full 5 x 5 cell.
    UseCells(layout, {{1, 1}}, 0);
    UseCells(layout, {{0, 0}, {2, 3}}, 1);
    UseCells(layout, {{0, 0}}, 2);
    const std::array<double, 3> mean = layout.sourceTextures[0].MeanUsedColor();
    // The cell covers pixels 5 and 6 each way, 4 in all, but the sum is divided by 25: 800 / 25 =
    // 32.
    EXPECT_DOUBLE_EQ(mean[2], 200.0 * 4 / 25);
    layout.ComputeFillColor();
    // The fill colour is the mean of the texture means, not of the cells: blue has two used cells
    // and red one, yet both weigh the same, (100 + 0) / 2 = 50. The kind 3 texture is left out
    // despite its used cell, and so is the white one, which has none.
    EXPECT_DOUBLE_EQ(layout.fillColor[0], 50.0);
    EXPECT_DOUBLE_EQ(layout.fillColor[2], 200.0 * 4 / 25 / 2);
    EXPECT_EQ(layout.fillColor[3], 0.0);
    layout.FillPages();
    ASSERT_EQ(layout.pages.size(), 1u);
    // Red is 32 / 2 = 16. Alpha stays 0, unlike copied texels, which get 255.
    EXPECT_EQ(layout.pages[0].at<cv::Vec4b>(31, 0), cv::Vec4b(50, 0, 16, 0));
    layout.ResetLabels();
    EXPECT_EQ(layout.GetChartAt({1, 1}, 0), -1);
}

TEST(ChartExtraction, TriangleMarkingCoversGrownTriangle)
{
    const auto texture = Solid(100, 100, 1, 0, 0, 0);
    TextureAtlasLayout layout({texture->bitmap}, 1, 512, 5);
    // Corners in any order: the triangle (20, 20), (20, 40), (40, 20).
    layout.MarkUsedTriangle(0, Corners{{{40, 20}, {20, 40}, {20, 20}}});
    // A reference to the live set, so the later marks show up in it as well.
    const AtlasCellSet& used = layout.sourceTextures[0].usedCells;
    EXPECT_TRUE(used.count({3, 3})) << "inside";
    EXPECT_TRUE(used.count({7, 4})) << "the corner pixel grown by one";
    // Cell (7, 7) covers pixels 35 to 39 each way, whose row and column add up to 70 or more,
    // while the long side runs along a sum of 60.
    EXPECT_FALSE(used.count({7, 7})) << "beyond the hypotenuse";
    // Its pixels end at 14, too far from the corner at 20 for growth by one pixel to reach.
    EXPECT_FALSE(used.count({2, 2}));
    // Marking itself writes label 0, which is why extraction is preceded by ResetLabels in the
    // other tests.
    EXPECT_EQ(layout.GetChartAt({4, 4}, 0), 0);
    // Pixel -1 beside a corner at 0 falls into cell 0; nothing outside.
    layout.MarkUsedTriangle(0, Corners{{{0, 0}, {0, 1}, {1, 0}}});
    EXPECT_TRUE(used.count({0, 0}));
    layout.MarkUsedTriangle(0, Corners{{{99, 99}, {99, 98}, {98, 99}}});
    EXPECT_TRUE(used.count({19, 19}));
    // Pixel 99 grown by one is 100, which falls into cell 100 / 5 = 20, the last index of a grid
    // of 21.
    EXPECT_TRUE(used.count({20, 20})) << "the grid has one row and column beyond the image";
    layout.MarkUsedTriangle(3, Corners{{{0, 0}, {0, 1}, {1, 0}}}); // unknown texture: nothing
    // Stray corners far outside cost nothing and mark nothing outside.
    layout.MarkUsedTriangle(0, Corners{{{-2000000000, 0}, {2000000000, 5}, {0, 2000000000}}});
    for (const AtlasCell& cell : used)
        EXPECT_TRUE(layout.sourceTextures[0].InGrid(cell.first, cell.second));
}

TEST(ChartExtraction, EveryFaceLiesInTheChartFoundAtOneCorner)
{
    // A dense strip of small triangles on a texture larger than the page:
    // one big chart, split into tiles, whose overlaps keep each triangle
    // whole in the tile found at one of its corners.
    for (int cs : {3, 5, 8}) {
        const auto texture = Solid(700, 300, 1, 0, 0, 0);
        TextureAtlasLayout layout({texture->bitmap}, 1, 256, cs);
        // Seeded with the cell size, so each size gets its own set of triangles, the same on every
        // run.
        std::mt19937 random(cs);
        std::uniform_int_distribution<int> rowAt(0, 299);
        std::uniform_int_distribution<int> colAt(0, 699);
        // Corners lie within 9 pixels of a centre, so a triangle spans at most 18 pixels, and for
        // cells of 5 the margin is at most 18 / 5 + 1 = 4 cells.
        std::uniform_int_distribution<int> offset(-9, 9);
        std::vector<Corners> faces;
        for (int f = 0; f < 6000; ++f) {
            const int r = rowAt(random);
            const int c = colAt(random);
            Corners corners;
            for (auto& corner : corners)
                corner = {std::clamp(r + offset(random), 0, 299), std::clamp(c + offset(random), 0, 699)};
            faces.push_back(corners);
            layout.MarkUsedTriangle(0, corners);
        }
        layout.ResetLabels();
        const std::vector<AtlasChart> charts = layout.ExtractCharts(true, 5);
        ASSERT_EQ(layout.status, Complete) << cs;
        // For cells of 5 the texture is about 140 cells wide and a page holds 51, so a chart
        // across the strip has to be split.
        ASSERT_GT(charts.size(), 1u) << cs;
        ExpectEachUsedCellLabelledByItsChart(layout);
        for (const AtlasChart& chart : charts)
            EXPECT_LE(cs * std::max(chart.RowExtent(), chart.ColExtent()), 256) << cs;
        for (const Corners& face : faces) {
            // The smallest label at the three corners picks the tile for the face. That tile's
            // core holds one corner, and the margin around it is at least the face's extent, so
            // the other corners must be in it too, even when their labels name a neighbour.
            int32_t best = -1;
            for (const auto& corner : face) {
                const int32_t label = layout.GetChartAt({corner[0] / cs, corner[1] / cs}, 0);
                if (label >= 0 && (best < 0 || label < best))
                    best = label;
            }
            // Every corner cell was marked, so at least one label must be found before best is
            // used as an index.
            ASSERT_GE(best, 0);
            for (const auto& corner : face)
                EXPECT_EQ(charts[size_t(best)].cells.count({corner[0] / cs, corner[1] / cs}), 1u)
                    << cs << " corner " << corner[0] << "," << corner[1] << " face " << face[0][0] << ","
                    << face[0][1] << " " << face[1][0] << "," << face[1][1] << " " << face[2][0] << "," << face[2][1]
                    << " tile " << charts[size_t(best)].rowMin << "-" << charts[size_t(best)].rowEnd << " x "
                    << charts[size_t(best)].colMin << "-" << charts[size_t(best)].colEnd << " margins "
                    << layout.sourceTextures[0].rowMargin << "," << layout.sourceTextures[0].colMargin;
        }
    }
}
