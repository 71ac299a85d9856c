#pragma once

// Case tables of marching cubes, uploaded to the device as int buffers.
// Corner i of a cube: 0 = (x, y, z), 1 = (x+1, y, z), 2 = (x+1, y+1, z),
// 3 = (x, y+1, z), 4..7 the same at z + 1; bit i of the case is set when
// corner i lies inside (distance below 0).
#include <array>

namespace marchingcubes {

// Three times the triangle count of each case (0 for cases 0 and 255).
const std::array<int, 256>& VertexCountTable();
// 16 edge numbers per case: triangles as consecutive triples, then -1.
const std::array<int, 256 * 16>& TriangleTable();

} // namespace marchingcubes
