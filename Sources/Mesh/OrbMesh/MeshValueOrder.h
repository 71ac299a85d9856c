#pragma once

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cmath>

// Value order of mesh elements, shared by topology, cleanup and checks.
// Numbers compare with '<' (so 0.0 and -0.0 are equivalent); NaN sorts
// after every number so that sorting stays a strict weak order and never
// runs past its range. Equality is separate and exact: NaN equals nothing.
namespace vmesh {

inline bool FloatLess(float a, float b)
{
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

inline bool Float3Less(const Float3& a, const Float3& b)
{
    if (FloatLess(a.x, b.x))
        return true;
    if (FloatLess(b.x, a.x))
        return false;
    if (FloatLess(a.y, b.y))
        return true;
    if (FloatLess(b.y, a.y))
        return false;
    return FloatLess(a.z, b.z);
}

inline bool Float2Less(const Float2& a, const Float2& b)
{
    if (FloatLess(a.u, b.u))
        return true;
    if (FloatLess(b.u, a.u))
        return false;
    return FloatLess(a.v, b.v);
}

// Position, normal, texture coordinate; extra only breaks ties, which puts
// records equal in all four fields next to each other.
inline bool VertexLess(const OrbMesh::Vertex& a, const OrbMesh::Vertex& b)
{
    if (a.position != b.position)
        return a.position < b.position;
    if (a.normal != b.normal)
        return a.normal < b.normal;
    if (a.texCoord != b.texCoord)
        return a.texCoord < b.texCoord;
    return a.extra < b.extra;
}

inline bool SameVertexAttributes(const OrbMesh::Vertex& a, const OrbMesh::Vertex& b)
{
    return a.position == b.position && a.normal == b.normal && a.texCoord == b.texCoord;
}

inline bool SameVertex(const OrbMesh::Vertex& a, const OrbMesh::Vertex& b)
{
    return SameVertexAttributes(a, b) && a.extra == b.extra;
}

// Corners 0, 1, 2; the tag only breaks ties.
inline bool FaceLess(const OrbMesh::Face& a, const OrbMesh::Face& b)
{
    for (int k = 0; k < 3; ++k) {
        if (a.corner[k] != b.corner[k])
            return a.corner[k] < b.corner[k];
    }
    return a.tag < b.tag;
}

inline bool SameCorners(const OrbMesh::Face& a, const OrbMesh::Face& b)
{
    return a.corner[0] == b.corner[0] && a.corner[1] == b.corner[1] && a.corner[2] == b.corner[2];
}

inline bool SameFace(const OrbMesh::Face& a, const OrbMesh::Face& b)
{
    return SameCorners(a, b) && a.tag == b.tag;
}

} // namespace vmesh
