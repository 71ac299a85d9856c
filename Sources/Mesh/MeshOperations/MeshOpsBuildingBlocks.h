#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdint>
#include <vector>

class OrbMeshOperations;

namespace vmeshops {

// Appends a regular grid of positions to the record's current mesh and
// writes their indices, row-major, into grid (resized to gridSize, new
// entries 0). Rows run through outer from its last value to its first,
// columns through inner. A horizontal grid lies in y = fixed with
// positions (outer, fixed, inner); a vertical one in x = fixed with
// (fixed, outer, inner). counter is the index the next appended position
// gets and is advanced. firstRow / lastRow (-1: none) make the grid start
// or end with a row already in the mesh: entry i of that row is
// firstRow + i (lastRow + i). False, with nothing appended, when there is
// no mesh or the rows do not fit in gridSize entries.
bool AddPositionGrid(OrbMeshOperations& ops, std::vector<int32_t>& grid, const std::vector<float>& inner,
                     const std::vector<float>& outer, bool horizontal, float fixed, int32_t& counter,
                     int gridSize, int32_t firstRow, int32_t lastRow);

// Progress callback of the repair passes that report nothing.
struct IgnoreProgress
{
    void operator()(float) const {}
};

// Accepts every edge.
struct AnyEdge
{
    bool operator()(const OrbMesh::Edge&) const { return true; }
};

// Accepts an edge whose two ends both lie strictly between the heights of
// the box's corners (min.y < y < max.y).
class BetweenHeights
{
public:
    BetweenHeights(const vmesh::Float3& min, const vmesh::Float3& max) : m_low(min.y), m_high(max.y) {}
    bool operator()(const OrbMesh::Edge& edge) const
    {
        return m_low < edge.a.y && edge.a.y < m_high && m_low < edge.b.y && edge.b.y < m_high;
    }

private:
    float m_low;
    float m_high;
};

} // namespace vmeshops
