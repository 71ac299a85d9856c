/*
 * Turns the used cells of the source textures into charts that fit a page. ExtractCharts has
 * FindConnectedCharts flood-fill each texture, keeps the pieces that fit and hands larger ones to
 * SplitChart, which appends overlapping tiles. While charts are collected, a chart's id is its
 * position in the shared charts list, and cells are labelled with that id. Sorting by size breaks
 * the match, so the labels of all textures are renumbered at the end.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include <algorithm>
#include <deque>

std::vector<AtlasChart> FindConnectedCharts(const AtlasSourceTexture& texture, int32_t firstId)
{
    std::vector<AtlasChart> result;
    AtlasCellSet remaining = texture.usedCells;
    int32_t nextId = firstId;
    std::deque<AtlasCell> queue;
    while (!remaining.empty()) {
        AtlasChart chart;
        chart.textureIndex = texture.textureIndex;
        chart.pageIndex = -1;
        chart.chartId = nextId;
        // The seed is the lowest remaining cell by row, then column, so the order of the charts
        // depends only on the set of cells.
        queue.push_back(*remaining.begin());
        remaining.erase(remaining.begin());
        while (!queue.empty()) {
            const AtlasCell cell = queue.front();
            queue.pop_front();
            chart.AddCell(cell);
            const AtlasCell neighbours[4] = {{cell.first - 1, cell.second},
                                             {cell.first + 1, cell.second},
                                             {cell.first, cell.second - 1},
                                             {cell.first, cell.second + 1}};
            for (const AtlasCell& n : neighbours) {
                const auto found = remaining.find(n);
                if (found == remaining.end())
                    continue;
                // A cell leaves the set when it is queued, not when it is visited; otherwise two
                // neighbours could queue it twice. Diagonal contact does not connect: (0,0) and
                // (1,1) give two charts.
                remaining.erase(found);
                queue.push_back(n);
            }
        }
        result.push_back(std::move(chart));
        ++nextId;
    }
    return result;
}

std::vector<AtlasChart> TextureAtlasLayout::ExtractCharts(bool allowSplit, int32_t marginPx)
{
    // 64-bit values keep the products of cell size and extent below from overflowing.
    const int64_t P = PageSize();
    const int64_t cs = cellSize;
    for (AtlasSourceTexture& texture : sourceTextures) {
        std::vector<AtlasChart> found = FindConnectedCharts(texture, static_cast<int32_t>(charts.size()));
        if (cs * texture.rowMargin > P || cs * texture.colMargin > P) {
            status = NoSpace;
            return {};
        }
        // next stays equal to charts.size() through both branches, since SplitChart also raises it
        // once per tile pushed. The ids given by FindConnectedCharts are overwritten here, because
        // splitting one chart shifts the ids of those after it.
        int32_t next = static_cast<int32_t>(charts.size());
        for (AtlasChart& chart : found) {
            if (cs * std::max(chart.RowExtent(), chart.ColExtent()) <= P) {
                chart.chartId = next;
                for (const AtlasCell& cell : chart.cells) {
                    int32_t& label = texture.Label(cell.first, cell.second);
                    if (label == -1)
                        label = next;
                }
                charts.push_back(std::move(chart));
                ++next;
            } else if (!allowSplit || !SplitChart(chart, texture, marginPx, next)) {
                // Charts and labels stored so far stay in place, so a caller has to look at status
                // and not only at the empty result.
                status = NoSpace;
                return {};
            }
        }
    }

    std::sort(charts.begin(), charts.end(), ChartsByCellCount());
    // Labels name a chart by its id, the position before sorting.
    std::vector<int32_t> newPosition(charts.size(), -1);
    // Three charts of 2, 5 and 3 cells with ids 0, 1, 2 sort to ids 1, 2, 0, so newPosition is {2,
    // 0, 1} and label 0 becomes 2. The charts keep their old chartId.
    for (size_t k = 0; k < charts.size(); ++k) {
        const int32_t id = charts[k].chartId;
        if (id >= 0 && static_cast<size_t>(id) < newPosition.size())
            newPosition[static_cast<size_t>(id)] = static_cast<int32_t>(k);
    }
    for (AtlasSourceTexture& texture : sourceTextures) {
        for (int32_t& label : texture.labels) {
            if (label >= 0 && static_cast<size_t>(label) < newPosition.size())
                label = newPosition[static_cast<size_t>(label)];
        }
    }
    if (charts.empty())
        status = NoPixels;
    return charts;
}

// Cuts a chart larger than a page into overlapping tiles; false when a
// tile cannot fit a page or no room is left beside the margins.
bool TextureAtlasLayout::SplitChart(const AtlasChart& chart, AtlasSourceTexture& texture, int32_t marginPx,
                                    int32_t& next)
{
    const int64_t P = PageSize();
    const int64_t cs = cellSize;
    const int32_t mr = texture.rowMargin;
    const int32_t mc = texture.colMargin;
    // The room for a tile's own cells: the page less the pixel margin on both sides and one cell
    // margin. With P = 1024, marginPx = 16, cells of 32 and mc = 2 it is 1024 - 32 - 64 = 928.
    const int64_t usableCols = P - 2 * int64_t(marginPx) - cs * mc;
    const int64_t usableRows = P - 2 * int64_t(marginPx) - cs * mr;
    const int32_t rowExt = chart.RowExtent();
    const int32_t colExt = chart.ColExtent();
    const bool splitCols = cs * colExt >= P;
    const bool splitRows = cs * rowExt >= P;
    if ((splitCols && usableCols <= 0) || (splitRows && usableRows <= 0))
        return false;
    // With those numbers, 40 columns give 1280 / 928 + 1 = 2 tiles of Wc = 20 columns.
    const int32_t H = splitCols ? static_cast<int32_t>((cs * colExt) / usableCols + 1) : 1;
    const int32_t V = splitRows ? static_cast<int32_t>((cs * rowExt) / usableRows + 1) : 1;
    const int32_t Wc = colExt / H;
    const int32_t Wr = rowExt / V;

    for (int32_t i = 0; i < V; ++i) {
        for (int32_t k = 0; k < H; ++k) {
            const int32_t CR = chart.rowMin + i * Wr;
            const int32_t CC = chart.colMin + k * Wc;
            const int32_t KR = CR + Wr + mr;
            const int32_t KC = CC + Wc + mc;
            int32_t r0 = chart.rowMin, r1 = chart.rowEnd, c0 = chart.colMin, c1 = chart.colEnd;
            if (V != 1) {
                r0 = CR > chart.rowMin ? std::max(chart.rowMin, CR - mr) : CR;
                const int32_t e = std::min(chart.rowEnd, KR);
                r1 = chart.rowEnd - e + mr >= Wr ? e : chart.rowEnd;
            }
            if (H != 1) {
                // Tiles after the first reach back mc columns and all reach mc columns forward,
                // within the chart. For 40 columns the two tiles cover 0 to 21 and 18 to 39.
                c0 = CC > chart.colMin ? std::max(chart.colMin, CC - mc) : CC;
                const int32_t e = std::min(chart.colEnd, KC);
                // If fewer than Wc columns would be left after this tile's own share, it runs to
                // the chart's end and takes in the remainder of colExt / H.
                c1 = chart.colEnd - e + mc >= Wc ? e : chart.colEnd;
            }
            if (cs * (r1 - r0) > P || cs * (c1 - c0) > P)
                return false;

            AtlasChart tile;
            tile.textureIndex = chart.textureIndex;
            tile.pageIndex = -1;
            tile.chartId = next;
            // Cells are ordered by row first, so the walk can start at r0 and stop at r1, but
            // columns must be tested one by one.
            for (auto it = chart.cells.lower_bound({r0, c0}); it != chart.cells.end() && it->first < r1; ++it) {
                if (it->second >= c0 && it->second < c1)
                    tile.AddCell(*it);
            }
            // The core is the tile without its overlap, except at the chart's outer edges. Only
            // core cells get this tile's label: above, columns 18 and 19 lie in both tiles but
            // belong to the first. Where cores still meet, the earlier label stays.
            const int32_t coreR0 = r0 == chart.rowMin ? chart.rowMin : CR;
            const int32_t coreR1 = r1 == chart.rowEnd ? chart.rowEnd : CR + Wr;
            const int32_t coreC0 = c0 == chart.colMin ? chart.colMin : CC;
            const int32_t coreC1 = c1 == chart.colEnd ? chart.colEnd : CC + Wc;
            for (const AtlasCell& cell : tile.cells) {
                if (cell.first < coreR0 || cell.first >= coreR1 || cell.second < coreC0 || cell.second >= coreC1)
                    continue;
                int32_t& label = texture.Label(cell.first, cell.second);
                if (label == -1)
                    label = next;
            }
            // Pushing and counting together keeps the next id equal to the next position, even for
            // a tile that received no cells.
            charts.push_back(std::move(tile));
            ++next;
        }
    }
    return true;
}
