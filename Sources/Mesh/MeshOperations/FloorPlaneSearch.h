#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/Plane.h"

#include <vector>

namespace vmeshops {

// The RANSAC floor search of a mesh with vertex records: seeds drawn by a
// std::mt19937 seeded 5489 (vertex record = draw % record count), each
// seed's neighbourCount nearest positions within radius fitted by
// Plane::Fit, each candidate scored by the records whose position lies
// closer than tolerance; the first candidate with the highest score wins.
// Candidates are fitted and scored on several threads; the answer is the
// one of trying them in turn. inliers receives the winner's inlier
// positions in record order.
Plane FindFloorPlane(const OrbMesh& mesh, int iterations, int neighbourCount, float radius, float tolerance,
                     std::vector<vmesh::Float3>& inliers);

} // namespace vmeshops
