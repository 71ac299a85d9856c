#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <vector>

struct FittedPlane
{
    vmesh::Float3 normal; // unit length; (0, 0, 0) for an empty point list
    float offset = 0.0f;  // normal . centroid
};

// Least-squares plane through the points: the normal is the eigenvector of
// the scatter matrix's eigenvalue of smallest magnitude.
FittedPlane FitPlane(const std::vector<vmesh::Float3>& points);
