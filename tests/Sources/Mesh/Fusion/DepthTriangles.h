#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstdint>
#include <vector>

namespace fusiontest {

// Triangles in image coordinates with their depth, for the depth drawings:
// every largeEvery-th one spreads `large` around its centre, the others
// `small`; centres lie within `reach` of the image's middle (past its
// edges when above 1) at depths 1 to 5, corners up to 0.5 deeper. The same
// seed gives the same triangles.
inline std::vector<vmesh::Float3> DepthTriangles(uint32_t seed, int count, int largeEvery, float large, float small,
                                                 float reach)
{
    uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    };
    std::vector<vmesh::Float3> corners;
    for (int t = 0; t < count; ++t) {
        const float spread = t % largeEvery == 0 ? large : small;
        const vmesh::Float3 centre{2.0f * reach * next() - reach, 2.0f * reach * next() - reach, 1.0f + 4.0f * next()};
        for (int k = 0; k < 3; ++k)
            corners.push_back({centre.x + spread * (2.0f * next() - 1.0f), centre.y + spread * (2.0f * next() - 1.0f),
                               centre.z + 0.5f * next()});
    }
    return corners;
}

} // namespace fusiontest
