#pragma once

#include <cmath>

namespace vmesh {

// Plain coordinate triples and pairs of the mesh arrays; tightly packed so
// arrays of them can be handed to the renderer and to files as they are.
struct Float3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
};

struct Float2
{
    float u = 0.0f;
    float v = 0.0f;
};

inline Float3 operator+(const Float3& a, const Float3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Float3 operator-(const Float3& a, const Float3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Float3 operator-(const Float3& a) { return {-a.x, -a.y, -a.z}; }
inline Float3 operator*(const Float3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Float3& operator+=(Float3& a, const Float3& b)
{
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}

inline float Dot(const Float3& a, const Float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Float3 Cross(const Float3& a, const Float3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(const Float3& a) { return std::sqrt(Dot(a, a)); }

// Unit vector of a; a vector without length (or with a non-finite one)
// becomes (0, 0, 0) rather than NaN, so files and shaders never see NaN.
inline Float3 NormalizedOrZero(const Float3& a)
{
    const float length = Length(a);
    if (!(length > 0.0f) || !std::isfinite(length))
        return {};
    return a * (1.0f / length);
}

// Exact float equality per coordinate: 0.0 equals -0.0, NaN equals nothing.
inline bool operator==(const Float3& a, const Float3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Float3& a, const Float3& b) { return !(a == b); }
inline bool operator==(const Float2& a, const Float2& b) { return a.u == b.u && a.v == b.v; }
inline bool operator!=(const Float2& a, const Float2& b) { return !(a == b); }

} // namespace vmesh
