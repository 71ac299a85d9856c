/*
 * Packs charts into a square bin, with the cells taken so far gathered in one chart, occupied. The
 * constructor sets the first chart, PlaceLargeChart searches for the touching position that keeps
 * the whole most compact, and PlaceOnShelf lines charts up in rows. Both ways add to occupied and
 * move the cursor, so they can follow each other. The bin position written to a chart is where the
 * lowest row and column of its cells go.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include "Sources/Mesh/TextureAtlas/AtlasConvolution.h"

#include <algorithm>

AtlasBin::AtlasBin(AtlasChart& chart, bool centred, int32_t size_)
    : size(size_)
{
    occupied.textureIndex = -1;
    occupied.pageIndex = -1;
    occupied.chartId = -1;
    const int32_t rowExt = chart.RowExtent();
    const int32_t colExt = chart.ColExtent();
    if (centred) {
        chart.binRow = -(rowExt / 2);
        chart.binCol = -(colExt / 2);
        // Shelves start to the right of the chart: from column 0 the first
        // small chart would land on top of it.
        cursor = colExt;
    } else {
        chart.binRow = 0;
        chart.binCol = 0;
        cursor = colExt;
        shelfBottom = rowExt;
    }
    AddChartCells(chart);
}

// With size 10, cursor 9 and 9 occupied columns, a chart 3 wide fits neither on this shelf nor to
// the right of everything, so it starts a shelf at column 0 below all the cells.
bool AtlasBin::PlaceOnShelf(AtlasChart& chart)
{
    const int32_t w = chart.ColExtent();
    const int32_t h = chart.RowExtent();
    const int32_t occW = occupied.ColExtent();
    const int32_t occH = occupied.RowExtent();
    if (cursor + w <= size) {
        shelfBottom = std::max(shelfBottom, shelfTop + h);
    } else if (occW + w <= size) {
        shelfTop = shelfBottom;
        shelfBottom = shelfTop + h;
        cursor = shelfTop < occH ? occW : 0;
    } else {
        cursor = 0;
        shelfTop = std::max(shelfBottom, occH);
        shelfBottom = shelfTop + h;
    }
    if (shelfBottom > size)
        return false;
    // The cursor and the shelves count from the corner of the occupied box, which has negative
    // coordinates when the first chart was centred.
    chart.binRow = shelfTop + occupied.rowMin;
    chart.binCol = cursor + occupied.colMin;
    cursor += w;
    AddChartCells(chart);
    return true;
}

void AtlasBin::AddChartCells(const AtlasChart& chart)
{
    occupied.AddShiftedCells(chart.cells, chart.binRow - chart.rowMin, chart.binCol - chart.colMin);
}

bool AtlasBin::PlaceLargeChart(AtlasChart& chart)
{
    if (chart.cells.empty())
        return false;
    const int32_t rs = chart.RowExtent();
    const int32_t cs = chart.ColExtent();
    AtlasChart centred;
    for (const AtlasCell& cell : chart.cells)
        centred.AddCell({cell.first - chart.rowMin - rs / 2, cell.second - chart.colMin - cs / 2});

    // Candidates touch a collision offset without being one; walked in
    // (row, column) order over the collisions' box grown by one.
    const OffsetMask collisions = CollisionOffsetsMask(occupied.cells, centred.cells);
    // The longer side of the box round the occupied cells and the chart moved by t. Occupied rows
    // 0 to 9 and chart rows -2 to 2 moved by 12 span rows 0 to 14, so 15.
    const auto sideAt = [&](const AtlasCell& t) {
        int64_t rows = int64_t(centred.rowEnd) + t.first - (int64_t(centred.rowMin) + t.first);
        int64_t cols = int64_t(centred.colEnd) + t.second - (int64_t(centred.colMin) + t.second);
        if (!occupied.cells.empty()) {
            rows = std::max<int64_t>(occupied.rowEnd, int64_t(centred.rowEnd) + t.first)
                   - std::min<int64_t>(occupied.rowMin, int64_t(centred.rowMin) + t.first);
            cols = std::max<int64_t>(occupied.colEnd, int64_t(centred.colEnd) + t.second)
                   - std::min<int64_t>(occupied.colMin, int64_t(centred.colMin) + t.second);
        }
        return std::max(rows, cols);
    };
    AtlasCell best{0, 0};
    int64_t bestSide = sideAt(best);
    // Offset 0 is only a stand-by and may overlap, so the first real candidate replaces it even if
    // its side is longer. Later ones must be strictly better, which keeps the earliest of equals.
    bool first = true;
    for (int64_t r = collisions.rowBase - 1; r <= collisions.rowBase + collisions.rows; ++r) {
        for (int64_t c = collisions.colBase - 1; c <= collisions.colBase + collisions.cols; ++c) {
            if (collisions.Has(r, c)
                || !(collisions.Has(r - 1, c) || collisions.Has(r + 1, c) || collisions.Has(r, c - 1)
                     || collisions.Has(r, c + 1)))
                continue;
            const AtlasCell t{static_cast<int32_t>(r), static_cast<int32_t>(c)};
            const int64_t side = sideAt(t);
            if (first || side < bestSide) {
                best = t;
                bestSide = side;
                first = false;
            }
        }
    }
    if (bestSide >= size)
        return false;

    // The centred copy begins at row -(rs / 2), so this is the row where the chart's own first row
    // lands.
    chart.binRow = best.first - rs / 2;
    chart.binCol = best.second - cs / 2;
    occupied.AddShiftedCells(centred.cells, best.first, best.second);
    cursor = occupied.ColExtent();
    return true;
}
