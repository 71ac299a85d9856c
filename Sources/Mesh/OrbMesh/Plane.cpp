/*
 * Keeps a plane as normal and offset; Project moves a point along the normal by Distance's signed
 * result.
 */
#include "Sources/Mesh/OrbMesh/Plane.h"

#include "Sources/Mesh/OrbMesh/FitPlane.h"

using vmesh::Float3;

// The normal is not normalised here, so its length scales Distance.
Plane::Plane(const Float3& normal, const Float3& point)
    : m_normal(normal)
    , m_offset(vmesh::Dot(normal, point))
{
}

Plane Plane::Fit(const std::vector<Float3>& points)
{
    const FittedPlane fitted = FitPlane(points);
    Plane plane;
    plane.m_normal = fitted.normal;
    plane.m_offset = fitted.offset;
    return plane;
}

float Plane::Distance(const Float3& point) const
{
    return m_offset - vmesh::Dot(m_normal, point);
}

Float3 Plane::Project(const Float3& point) const
{
    // On the default plane, z = 2 gives distance -2 and lands on z = 0.
    return point + m_normal * Distance(point);
}
