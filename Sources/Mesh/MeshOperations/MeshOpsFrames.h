#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

namespace vmeshops {

// Mesh positions are in the camera frame (y down); cut planes live in the
// y-up display frame. The change is its own inverse.
inline vmesh::Float3 ToDisplay(const vmesh::Float3& p) { return {p.x, -p.y, -p.z}; }

// Tolerance of the side tests: a point this close below a plane still
// counts as on it.
constexpr float kSideEpsilon = 1.1920929e-7f;

} // namespace vmeshops
