#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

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
    } else {
        chart.binRow = 0;
        chart.binCol = 0;
        cursor = colExt;
        shelfBottom = rowExt;
    }
    AddChartCells(chart);
}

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
    chart.binRow = shelfTop + occupied.rowMin;
    chart.binCol = cursor + occupied.colMin;
    cursor += w;
    AddChartCells(chart);
    return true;
}

void AtlasBin::AddChartCells(const AtlasChart& chart)
{
    for (const AtlasCell& cell : chart.cells)
        occupied.AddCell({chart.binRow + cell.first - chart.rowMin, chart.binCol + cell.second - chart.colMin});
}
