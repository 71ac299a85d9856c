#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <vector>

namespace vmesh {

// Empties a vertex- or position-face table. Its two lists per element are
// given back on the mesh pool in parts: a clean-up throws away tens of
// thousands of them at once, which took several milliseconds on one thread.
void ReleaseAdjacency(std::vector<OrbMesh::AdjacencyEntry>& table);

} // namespace vmesh
