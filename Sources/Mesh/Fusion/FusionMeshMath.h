#pragma once

#include "Sources/Mesh/Fusion/VolumePlacement.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Small arithmetic the fusion's occlusion and texture mapping share.
namespace fusionmath {

// a x b for column-major 4 x 4 matrices (b applied first).
inline std::array<float, 16> Multiply(const std::array<float, 16>& a, const std::array<float, 16>& b)
{
    return volumeplacement::Multiply(a, b);
}

// m applied to the point p (w = 1), m column-major.
inline vmesh::Float3 Apply(const std::array<float, 16>& m, const vmesh::Float3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Position index of corner c of a face; -1 for a broken reference.
inline int32_t CornerPositionIndex(const OrbMesh& mesh, size_t face, int corner)
{
    const int32_t v = mesh.Faces()[face].corner[corner];
    if (v < 0 || static_cast<size_t>(v) >= mesh.Vertices().size())
        return -1;
    const int32_t p = mesh.Vertices()[static_cast<size_t>(v)].position;
    return p >= 0 && static_cast<size_t>(p) < mesh.Positions().size() ? p : -1;
}

} // namespace fusionmath
