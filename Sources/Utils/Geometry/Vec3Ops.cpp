/*
 * Small arithmetic helpers for three-component float vectors, plus plane set-up built on them. The
 * in-place versions change their first argument and return it, so calls can be chained.
 */
#include "Sources/Utils/Geometry/Vec3Ops.h"

#include <cmath>

Float3& Vec3Normalize(Float3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is left as it is instead of turning into NaN.
    if (length > 0.0f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return v;
}

// Returns the length from before the scaling; 0 tells the caller that v had no direction and was
// not changed.
float Vec3NormalizeReturnLength(Float3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.0f) {
        const float inverse = 1.0f / length;
        v.x *= inverse;
        v.y *= inverse;
        v.z *= inverse;
    }
    return length;
}

Float3 Vec3Scale(const Float3& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

Float3 Vec3Scale(const Float3& v, double factor) { return Vec3Scale(v, static_cast<float>(factor)); }

float Vec3Dot(const Float3& a, const Float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Float3 Vec3Add(const Float3& a, const Float3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Float3 Vec3Subtract(const Float3& a, const Float3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Float3& Vec3ScaleInPlace(Float3& v, float factor)
{
    v.x *= factor;
    v.y *= factor;
    v.z *= factor;
    return v;
}

Float3& Vec3SubtractInPlace(Float3& v, const Float3& other)
{
    v.x -= other.x;
    v.y -= other.y;
    v.z -= other.z;
    return v;
}

// The divisor must not be zero; it is not tested here.
Float3& Vec3DivideInPlace(Float3& v, float divisor)
{
    v.x /= divisor;
    v.y /= divisor;
    v.z /= divisor;
    return v;
}

void PlaneFromPointNormal(PlaneEquation& plane, const Float3& point, const Float3& normal)
{
    Float3 n = normal;
    Vec3Normalize(n);
    plane.nx = n.x;
    plane.ny = n.y;
    plane.nz = n.z;
    // Points x of the plane satisfy n . x = d: normal (0,0,2) through (1,1,3) gives (0,0,1) and d
    // = 3.
    plane.d = Vec3Dot(n, point);
}

void PlaneNormalize(PlaneEquation& plane)
{
    Float3 n{plane.nx, plane.ny, plane.nz};
    Vec3Normalize(n);
    plane.nx = n.x;
    plane.ny = n.y;
    plane.nz = n.z;
}
