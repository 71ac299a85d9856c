#pragma once

// Small operations on float 3-vectors and on planes given by a point and a
// normal. Lengths are computed in float, as the callers store them.
struct Float3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// d = normal . point for every point on the plane.
struct PlaneEquation
{
    float d = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
};

// Divides by the length when it is above 0 (a zero vector stays zero);
// returns the vector.
Float3& Vec3Normalize(Float3& v);
// Multiplies by 1 / length when the length is above 0 (a zero vector stays
// zero); returns the length.
float Vec3NormalizeReturnLength(Float3& v);
Float3 Vec3Scale(const Float3& v, float factor);
Float3 Vec3Scale(const Float3& v, double factor); // the factor narrowed to float
float Vec3Dot(const Float3& a, const Float3& b);
Float3 Vec3Add(const Float3& a, const Float3& b);
Float3 Vec3Subtract(const Float3& a, const Float3& b);
Float3& Vec3ScaleInPlace(Float3& v, float factor);
Float3& Vec3SubtractInPlace(Float3& v, const Float3& other);
// Divides each component by the divisor as given (no zero check).
Float3& Vec3DivideInPlace(Float3& v, float divisor);

// The normal is copied and normalised, then d = normal . point.
void PlaneFromPointNormal(PlaneEquation& plane, const Float3& point, const Float3& normal);
void PlaneNormalize(PlaneEquation& plane);
