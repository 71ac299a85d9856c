#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <vector>

// An oriented plane: a point p lies on it when normal . p == offset.
class Plane
{
public:
    // The plane z = 0 with normal (0, 0, 1).
    Plane() = default;
    Plane(const vmesh::Float3& normal, const vmesh::Float3& point);

    // Least-squares plane through the points (see FitPlane). The normal's
    // sign is the eigen solver's; callers that need an orientation flip it.
    static Plane Fit(const std::vector<vmesh::Float3>& points);

    // offset - normal . p: positive on the side the normal points away from.
    float Distance(const vmesh::Float3& point) const;
    // p + Distance(p) * normal: the foot of the perpendicular for a unit normal.
    vmesh::Float3 Project(const vmesh::Float3& point) const;

    const vmesh::Float3& Normal() const { return m_normal; }
    float Offset() const { return m_offset; }

private:
    vmesh::Float3 m_normal{0.0f, 0.0f, 1.0f};
    float m_offset = 0.0f;
};
