#pragma once

#include "Sources/Utils/BiVector/BiVector.h"

#include <cstdint>

// Geometry and fitting routines of the sensor and multi-device calibrations.
//
// Matrices are 16 floats stored row by row: element (r, c) at m[4r + c]; a
// point p maps to M * (p, 1), so the translation is (m3, m7, m11).
// Quaternions are (w, x, y, z). Planes are (nx, ny, nz, d) with n . p = d
// unless an operation says otherwise. Random draws use the C library's
// rand(), which nothing here seeds.
namespace calib {

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};

struct CurveSample
{
    float x = 0.0f;
    float y = 0.0f;
};

// One depth pixel of a detected board corner.
struct PixelSample
{
    PixelSample() = default;
    PixelSample(int column, int row, float depth);
    int column = 0;
    int row = 0;
    float depth = 0.0f;
};

// A value with two companions, replaced only by a strictly smaller value.
struct MinimumTracker
{
    float value = 3.4e38f;
    int first = -1;
    int second = -1;
    bool Offer(float candidate, int a, int b);
};

// ---- curve and plane fits -------------------------------------------------

// y = A exp(B x). Returns the best summed absolute error, or -1 when no pair
// of samples gave a candidate (A and B are then left alone).
double FitExponentRansac(const BiVector<CurveSample>& samples, double& A, double& B, bool exhaustive,
                         double fraction);
// y = A ln(x) + C, same rules.
double FitLogarithmRansac(const BiVector<CurveSample>& samples, double& A, double& C, bool exhaustive,
                          double fraction);
// y = c2 x^2 + c4 x^4 + c6 x^6. False only when too few draws can be made.
bool FitEvenPolynomialRansac(const BiVector<CurveSample>& samples, double& c2, double& c4, double& c6,
                             double fraction);
// Plane written as (d, nx, ny, nz). False for fewer than three distinct points.
bool FitPlaneRansac(const BiVector<Vec3>& points, float plane[4]);
// Least-squares plane (nx, ny, nz, d) with d >= 0. Takes the list over and
// releases its storage.
void FitPlane(BiVector<Vec3>& points, float plane[4]);

// ---- rigid registration ---------------------------------------------------

// The rigid transform mapping B onto A (A_k ~ R B_k + t), Horn's quaternion
// method in double precision. False when the lists differ in length or are
// empty (out is then the identity).
bool EstimatePointSetTransform(const BiVector<Vec3>& A, const BiVector<Vec3>& B, float out[16]);
Vec3 PointListCentroid(const BiVector<Vec3>& points);
void PointListCrossCovariance(const BiVector<Vec3>& A, const BiVector<Vec3>& B, const Vec3& centroidA,
                              const Vec3& centroidB, float out[16]);
// Cyclic Jacobi on a symmetric matrix (upper triangle read and destroyed).
// Eigenvectors as columns of out; eigenvalues as absolute values.
void JacobiEigen4(float matrix[16], float eigenvalues[4], float out[16]);

// ---- rotations and transforms ---------------------------------------------

void QuaternionToRotation(const float q[4], float m[16]);
void QuaternionToMatrix(const float q[4], float m[16]);
void QuaternionToMatrixBlock(const float q[4], float m[16]);
void SetTranslation(float m[16], const Vec3& t);
void AddTranslation(float m[16], const Vec3& t);
void TranslationMatrix(const Vec3& t, float m[16]);
void TranslationMatrix(float x, float y, float z, float m[16]);
void IdentityMatrix(float m[16]);
void Identity3(float m[9]);
// Rotation block about the axis exactly as passed (not normalised).
void AxisAngleRotation(float angle, const Vec3& axis, float m[16]);
// Unit directions a onto b; opposite directions give -I (no rotation).
void RotationFromTo(const Vec3& a, const Vec3& b, float m[16]);
// Same for any non-zero directions: they are normalised first.
void RotationFromToAny(const Vec3& a, const Vec3& b, float m[16]);
void RotationAboutAxisToward(const Vec3& axis, const Vec3& v, const Vec3& u, float m[16]);

Vec3 TransformPoint(const float m[16], const Vec3& p);
Vec3 TransformDirection(const float m[16], const Vec3& v);
Vec3 RotatePoint(const float m[16], const Vec3& p);
void TransformVector4(const float m[16], const float v[4], float out[4]);
void TransformPoints(const float m[16], const BiVector<Vec3>& in, BiVector<Vec3>& out);

void PlaneTransform(const float m[16], const float plane[4], float out[4]);
// (d, nx, ny, nz) in and out; the normal comes out normalised.
void PlaneTransformDFirst(const float m[16], const float plane[4], float out[4]);
void PlaneTransform(const float m[16], const Vec3& normal, float d, Vec3& outNormal, float& outD);
void PlaneTransformColumnOrder(const float m[16], const float plane[4], float out[4]);

// Identity when singular.
void InvertMatrix4(const float m[16], float out[16]);
float DeterminantMatrix4(const float m[16]);
void MatrixToFloat(const double in[16], float out[16]);
void MatrixToDouble(const float in[16], double out[16]);
void PerspectiveMatrix(float fovY, float aspect, float nearZ, float farZ, float m[16]);
void FrustumMatrix(float left, float right, float bottom, float top, float nearZ, float farZ, float m[16]);

// ---- tests on segments, rays and triangles --------------------------------

// P inside the capsule of squared radius R around the segment A..A+D
// (L = |D|^2); boundaries count as inside.
bool SegmentPointTest(const Vec3& P, const Vec3& A, const Vec3& D, float L, float R);
bool SegmentCrossesTriangle(const Vec3& A, const Vec3& B, const Vec3& T0, const Vec3& T1, const Vec3& T2);
bool RayTriangleIntersection(const Vec3& O, const Vec3& D, const Vec3& V0, const Vec3& V1, const Vec3& V2,
                             float& t);
bool RayTriangleIntersectionPoint(const Vec3& O, const Vec3& D, const Vec3& V0, const Vec3& V1,
                                  const Vec3& V2, Vec3& point);
bool TriangleIsNonDegenerate(const Vec3& P0, const Vec3& P1, const Vec3& P2);
float TetrahedronSignedVolume(const Vec3& P0, const Vec3& P1, const Vec3& P2, const Vec3& P3);
bool BoundingBox(const BiVector<Vec3>& points, Vec3& min, Vec3& max);
Vec3 UnitDirection(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& u, const Vec3& v);
float Dot(const Vec3& u, const Vec3& v);
// a + rand() % (b - a); a when b <= a.
int RandomInRange(int a, int b);

// A unit plane normal.
struct PlaneNormal
{
    Vec3 n;
    void Set(const Vec3& v);
};

} // namespace calib
