/*
 * Turns a mesh or a position count into a vertex budget. The mesh route lays a cubic grid over the
 * bounding box and counts the cells that hold a position, so positions sharing a cell count once.
 * No state is kept.
 */
#include "screens/showmesh/importprocessing/VertexBudget.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vertexbudget {

namespace {

using Cell = std::array<uint64_t, 3>;

uint64_t CellIndex(float coordinate, float minimum, double cellSize)
{
    const double k = (static_cast<double>(coordinate) - minimum) / cellSize;
    // NaN and negative values land in cell 0.
    return k > 0.0 ? static_cast<uint64_t>(k) : 0;
}

} // namespace

uint64_t Suggest(const OrbMesh& original)
{
    // UpdateBoundingBox works on this copy, so the caller's mesh stays as it was.
    OrbMesh mesh(original);
    if (!mesh.IsBoundingBoxValid())
        mesh.UpdateBoundingBox();
    const OrbMesh::Box& box = mesh.BoundingBox();
    float longest = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        longest = std::max(longest, box.max[axis] - box.min[axis]);
    // The diagonal of a cell's face is 1% of the longest side: for 2.0 the edge is about 0.01414.
    const double cellSize = longest * 0.01 / std::sqrt(2.0);

    std::vector<Cell> cells;
    cells.reserve(mesh.Positions().size());
    for (const auto& position : mesh.Positions()) {
        Cell cell{0, 0, 0};
        // A flat or empty box puts every position into one cell.
        if (cellSize > 0.0) {
            for (int axis = 0; axis < 3; ++axis)
                cell[axis] = CellIndex(position[axis], box.min[axis], cellSize);
        }
        cells.push_back(cell);
    }
    // std::unique drops only neighbouring repeats, so equal cells must be sorted together first.
    std::sort(cells.begin(), cells.end());
    const uint64_t occupied = static_cast<uint64_t>(std::unique(cells.begin(), cells.end()) - cells.begin());
    // 0 and 999 give 1000, while 1000 already gives 2000.
    return ((occupied + 1000) / 1000) * 1000;
}

uint64_t FromPositionCount(size_t positions, uint64_t minimum, uint64_t maximum, uint64_t step)
{
    uint64_t n = std::min<uint64_t>(positions, maximum);
    n = std::max(n, minimum);
    // 12345 with step 1000 gives 12000; step 0 skips the rounding and so the division by zero.
    return step > 0 ? n - n % step : n;
}

} // namespace vertexbudget
