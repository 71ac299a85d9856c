/*
 * The index grid is filled front to back: an optional existing row, the newly appended positions,
 * then another optional existing row. Reusing rows lets neighbouring grids share their border
 * positions.
 */
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"

#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

namespace vmeshops {

bool AddPositionGrid(OrbMeshOperations& ops, std::vector<int32_t>& grid, const std::vector<float>& inner,
                     const std::vector<float>& outer, bool horizontal, float fixed, int32_t& counter,
                     int gridSize, int32_t firstRow, int32_t lastRow)
{
    OrbMesh* mesh = ops.GetMesh();
    const size_t rows = outer.size() + (firstRow != -1 ? 1 : 0) + (lastRow != -1 ? 1 : 0);
    // Checked before anything is appended, so a failure leaves mesh, grid and counter untouched.
    if (!mesh || gridSize < 0 || rows * inner.size() > static_cast<size_t>(gridSize))
        return false;
    grid.resize(static_cast<size_t>(gridSize), 0);
    size_t k = 0;
    if (firstRow != -1) {
        for (size_t i = 0; i < inner.size(); ++i)
            grid[k++] = firstRow + static_cast<int32_t>(i);
    }
    // The counter must equal the mesh's position count on entry, or the indices miss the new
    // positions. With counter 20, 3 inner and 2 outer values, the new rows are 20 to 22 and 23 to
    // 25, and counter ends at 26.
    int32_t next = counter;
    for (auto a = outer.rbegin(); a != outer.rend(); ++a) {
        for (float b : inner) {
            mesh->AddPosition(horizontal ? vmesh::Float3{*a, fixed, b} : vmesh::Float3{fixed, *a, b});
            grid[k++] = next++;
        }
    }
    counter = next;
    if (lastRow != -1) {
        for (size_t i = 0; i < inner.size(); ++i)
            grid[k++] = lastRow + static_cast<int32_t>(i);
    }
    return true;
}

} // namespace vmeshops
