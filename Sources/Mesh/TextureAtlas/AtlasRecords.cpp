#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void AtlasChart::AddCell(const AtlasCell& cell)
{
    if (cells.empty()) {
        rowMin = cell.first;
        colMin = cell.second;
        rowEnd = cell.first + 1;
        colEnd = cell.second + 1;
    } else {
        rowMin = std::min(rowMin, cell.first);
        colMin = std::min(colMin, cell.second);
        rowEnd = std::max(rowEnd, cell.first + 1);
        colEnd = std::max(colEnd, cell.second + 1);
    }
    cells.insert(cell);
}

void AtlasChart::AddShiftedCells(const AtlasCellSet& from, int32_t rows, int32_t cols)
{
    if (from.empty())
        return;
    if (cells.empty()) {
        const AtlasCell first{from.begin()->first + rows, from.begin()->second + cols};
        rowMin = rowEnd = first.first;
        colMin = colEnd = first.second;
        ++rowEnd;
        ++colEnd;
    }
    AtlasCellSet::iterator next = cells.end();
    int32_t row = 0;
    bool rowStarted = false;
    for (const AtlasCell& source : from) {
        const AtlasCell cell{source.first + rows, source.second + cols};
        rowMin = std::min(rowMin, cell.first);
        colMin = std::min(colMin, cell.second);
        rowEnd = std::max(rowEnd, cell.first + 1);
        colEnd = std::max(colEnd, cell.second + 1);
        if (!rowStarted || cell.first != row) {
            next = cells.lower_bound(cell);
            row = cell.first;
            rowStarted = true;
        }
        // The cells of a row come in order, so the place after the last one
        // is the right hint unless a cell already there lies between them.
        next = std::next(cells.insert(next, cell));
    }
}

bool UvsByCoordinate::operator()(const std::pair<float, float>& a, const std::pair<float, float>& b) const
{
    // u values closer than one float step around 1 count as equal.
    if (std::fabs(a.first - b.first) < 1.1920929e-7f)
        return a.second < b.second;
    return a.first < b.first;
}
