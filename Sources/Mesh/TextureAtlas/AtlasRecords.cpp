#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"

#include <algorithm>
#include <cmath>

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

bool UvsByCoordinate::operator()(const std::pair<float, float>& a, const std::pair<float, float>& b) const
{
    // u values closer than one float step around 1 count as equal.
    if (std::fabs(a.first - b.first) < 1.1920929e-7f)
        return a.second < b.second;
    return a.first < b.first;
}
