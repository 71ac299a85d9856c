/*
 * Builds and applies row-major 4x4 matrices, maps planes, inverts, and tests segments, rays and
 * triangles. The rotation builders start from an identity matrix and let AxisAngleRotation
 * overwrite its 3x3 block. The plane functions in row order all go through the Vec3 overload of
 * PlaneTransform, and inversion and determinant share Cofactor. No state is kept between calls
 * apart from what a MinimumTracker or PlaneNormal object holds and the sequence behind rand().
 */
#include "Sources/Calibration/Math/CalibrationMath.h"

#include <cmath>
#include <cstdlib>

namespace calib {

PixelSample::PixelSample(int c, int r, float d) : column(c), row(r), depth(d) {}

bool MinimumTracker::Offer(float candidate, int a, int b)
{
    // Written as a negated comparison so that a NaN candidate is refused as well; on a tie the
    // earlier entry stays.
    if (!(candidate < value))
        return false;
    value = candidate;
    first = a;
    second = b;
    return true;
}

void PlaneNormal::Set(const Vec3& v)
{
    const float length = std::sqrt(Dot(v, v));
    // A zero vector has no direction and is stored unchanged, so n is then not of unit length.
    n = length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

void IdentityMatrix(float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Identity3(float m[9])
{
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
}

void SetTranslation(float m[16], const Vec3& t)
{
    m[3] = t.x;
    m[7] = t.y;
    m[11] = t.z;
}

void AddTranslation(float m[16], const Vec3& t)
{
    m[3] += t.x;
    m[7] += t.y;
    m[11] += t.z;
}

void TranslationMatrix(const Vec3& t, float m[16])
{
    IdentityMatrix(m);
    SetTranslation(m, t);
}

void TranslationMatrix(float x, float y, float z, float m[16])
{
    TranslationMatrix(Vec3{x, y, z}, m);
}

// Writes only the nine rotation elements; the caller must have filled the rest. A quarter turn
// about (0, 0, 1) has c = 0, s = 1, t = 1, so m1 = -1 and m4 = 1, which takes the x axis to the y
// axis.
void AxisAngleRotation(float angle, const Vec3& a, float m[16])
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = a.x, y = a.y, z = a.z;
    m[0] = t * x * x + c;
    m[1] = t * x * y - s * z;
    m[2] = t * x * z + s * y;
    m[4] = t * x * y + s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z - s * x;
    m[8] = t * x * z - s * y;
    m[9] = t * y * z + s * x;
    m[10] = t * z * z + c;
}

void RotationFromTo(const Vec3& a, const Vec3& b, float m[16])
{
    IdentityMatrix(m);
    const float cosine = Dot(a, b);
    // Directions less than about 0.26 degrees apart count as equal, where the cross product is too
    // short to give a reliable axis.
    if (cosine > 0.99999f)
        return;
    Vec3 axis = Cross(a, b);
    const float length = std::sqrt(Dot(axis, axis));
    // For exactly opposite inputs the axis stays zero, and AxisAngleRotation then leaves only c =
    // -1 on the diagonal.
    if (length > 0.0f)
        axis = Vec3{axis.x / length, axis.y / length, axis.z / length};
    // Rounding can push the dot product of unit vectors slightly below -1, where acos returns NaN.
    const float clamped = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    AxisAngleRotation(std::acos(clamped), axis, m);
}

void RotationFromToAny(const Vec3& a, const Vec3& b, float m[16])
{
    RotationFromTo(UnitDirection(Vec3{}, a), UnitDirection(Vec3{}, b), m);
}

// Turns v about a given axis by the angle between v and u. The sign of the turn is not known from
// the angle, so both are tried and the one that brings v nearer to u wins. v and u must be unit
// vectors for the dot product to be a cosine, and v reaches u exactly only if the axis is
// perpendicular to both.
void RotationAboutAxisToward(const Vec3& axis, const Vec3& v, const Vec3& u, float m[16])
{
    IdentityMatrix(m);
    const float cosine = Dot(u, v);
    if (cosine > 0.99999f)
        return;
    const float theta = std::acos(cosine < -1.0f ? -1.0f : cosine);
    float plus[16];
    float minus[16];
    IdentityMatrix(plus);
    IdentityMatrix(minus);
    AxisAngleRotation(theta, axis, plus);
    AxisAngleRotation(-theta, axis, minus);
    const float byMinus = Dot(u, TransformDirection(minus, v));
    const float byPlus = Dot(u, TransformDirection(plus, v));
    // For axis z, v = (1, 0, 0) and u = (0, -1, 0), plus scores -1 and minus scores 1, so minus is
    // taken. A tie goes to plus.
    const float* chosen = byMinus > byPlus ? minus : plus;
    for (int i = 0; i < 16; ++i)
        m[i] = chosen[i];
}

Vec3 TransformPoint(const float m[16], const Vec3& p)
{
    Vec3 r{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
           m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    // A rigid transform has w = 1 and is unaffected; the division matters for projections. With w
    // = 0 the undivided result is returned.
    if (w != 0.0f)
        r = Vec3{r.x / w, r.y / w, r.z / w};
    return r;
}

Vec3 TransformDirection(const float m[16], const Vec3& v)
{
    return Vec3{m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

// Drops the translation but keeps the bottom row, so unlike TransformDirection the result is still
// divided by w.
Vec3 RotatePoint(const float m[16], const Vec3& p)
{
    float r[16];
    for (int i = 0; i < 16; ++i)
        r[i] = m[i];
    r[3] = r[7] = r[11] = 0.0f;
    return TransformPoint(r, p);
}

// out must not be the same array as v: out[0] is written before the later rows read v[0].
void TransformVector4(const float m[16], const float v[4], float out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[4 * r] * v[0] + m[4 * r + 1] * v[1] + m[4 * r + 2] * v[2] + m[4 * r + 3] * v[3];
}

// Appends to out without clearing it first.
void TransformPoints(const float m[16], const BiVector<Vec3>& in, BiVector<Vec3>& out)
{
    for (const Vec3& p : in)
        out.PushBack(TransformPoint(m, p));
}

void PlaneTransform(const float m[16], const float plane[4], float out[4])
{
    const Vec3 n{plane[0], plane[1], plane[2]};
    Vec3 n2;
    float d2 = 0.0f;
    PlaneTransform(m, n, plane[3], n2, d2);
    out[0] = n2.x;
    out[1] = n2.y;
    out[2] = n2.z;
    out[3] = d2;
}

// Maps the normal, then the plane's point d * n, and reads the new distance off that point. Plane
// z = 2 shifted by 3 along z: (0, 0, 2) goes to (0, 0, 5) and outD is 5. This needs a unit normal
// and a rigid matrix. outNormal must not refer to n, which is read again afterwards.
void PlaneTransform(const float m[16], const Vec3& n, float d, Vec3& outNormal, float& outD)
{
    outNormal = TransformDirection(m, n);
    outD = Dot(outNormal, TransformPoint(m, Vec3{d * n.x, d * n.y, d * n.z}));
}

// Same mapping for the layout that FitPlaneRansac writes.
void PlaneTransformDFirst(const float m[16], const float plane[4], float out[4])
{
    const Vec3 n{plane[1], plane[2], plane[3]};
    Vec3 n2;
    float d2 = 0.0f;
    PlaneTransform(m, n, plane[0], n2, d2);
    const Vec3 unit = UnitDirection(Vec3{}, n2);
    out[0] = d2;
    out[1] = unit.x;
    out[2] = unit.y;
    out[3] = unit.z;
}

// Reads m column by column, element (r, c) at m[4c + r], with the translation in m12 to m14; the
// other functions here would see such a matrix as transposed.
void PlaneTransformColumnOrder(const float m[16], const float plane[4], float out[4])
{
    auto map = [m](const Vec3& v) {
        return Vec3{m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                    m[2] * v.x + m[6] * v.y + m[10] * v.z};
    };
    const Vec3 n{plane[0], plane[1], plane[2]};
    const Vec3 n2 = map(n);
    Vec3 q = map(Vec3{plane[3] * n.x, plane[3] * n.y, plane[3] * n.z});
    q = Vec3{q.x + m[12], q.y + m[13], q.z + m[14]};
    out[0] = n2.x;
    out[1] = n2.y;
    out[2] = n2.z;
    out[3] = Dot(n2, q);
}

namespace {

// Cofactor of element (r, c) in double.
double Cofactor(const float m[16], int r, int c)
{
    double s[9];
    int k = 0;
    // Collects the 3x3 block left without row r and column c, row by row; the sign then alternates
    // like a chessboard, so (0, 1) is negated.
    for (int i = 0; i < 4; ++i) {
        if (i == r)
            continue;
        for (int j = 0; j < 4; ++j) {
            if (j != c)
                s[k++] = m[4 * i + j];
        }
    }
    const double minor = s[0] * (s[4] * s[8] - s[5] * s[7]) - s[1] * (s[3] * s[8] - s[5] * s[6])
                         + s[2] * (s[3] * s[7] - s[4] * s[6]);
    return ((r + c) % 2 == 0) ? minor : -minor;
}

double Determinant(const float m[16])
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
        det += m[c] * Cofactor(m, 0, c);
    return det;
}

} // namespace

float DeterminantMatrix4(const float m[16])
{
    return static_cast<float>(Determinant(m));
}

void InvertMatrix4(const float m[16], float out[16])
{
    const double det = Determinant(m);
    // No non-zero float is as small as 1e-200, so this holds only when the determinant rounds to
    // zero as a float. A diagonal of four 1e-12 values has determinant 1e-48 and is treated as
    // singular.
    if (std::fabs(static_cast<float>(det)) <= 1e-200) {
        IdentityMatrix(out);
        return;
    }
    // Filled apart from out so that m and out may be the same array.
    float result[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result[4 * c + r] = static_cast<float>(Cofactor(m, r, c) / det); // adjugate is transposed
    for (int i = 0; i < 16; ++i)
        out[i] = result[i];
}

void MatrixToFloat(const double in[16], float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(in[i]);
}

void MatrixToDouble(const float in[16], double out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = in[i];
}

// The view looks along +z, fovY is in radians, and w becomes z. Depth runs from 0 at nearZ to 1 at
// farZ: with 1 and 3, m10 = 1.5 and m11 = -1.5, so z = 1 gives 0 and z = 3 gives (4.5 - 1.5) / 3 =
// 1.
void PerspectiveMatrix(float fovY, float aspect, float n, float f, float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    const float e = std::tan(fovY / 2.0f) * n;
    const float r = e * aspect;
    m[0] = n / r;
    m[5] = n / e;
    m[10] = f / (f - n);
    m[11] = n * f / (n - f);
    m[14] = 1.0f;
}

void FrustumMatrix(float l, float r, float b, float t, float n, float f, float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    // Shifts an off-centre window to the middle; with l = -r and b = -t both shifts are zero and
    // the matrix has the form of PerspectiveMatrix.
    m[2] = (l + r) / (l - r);
    m[6] = (b + t) / (b - t);
    m[10] = f / (f - n);
    m[11] = n * f / (n - f);
    m[14] = 1.0f;
}

float Dot(const Vec3& u, const Vec3& v)
{
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

Vec3 Cross(const Vec3& u, const Vec3& v)
{
    return Vec3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

static Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

bool SegmentPointTest(const Vec3& P, const Vec3& A, const Vec3& D, float L, float R)
{
    const Vec3 ap = Sub(P, A);
    const float c = Dot(ap, D);
    // c / L is the position along the segment, so points before A or beyond A + D are out whatever
    // their distance.
    if (c < 0.0f || c > L)
        return false;
    // Pythagoras gives the squared distance to the axis. With D = (2, 0, 0), L = 4 and P - A = (1,
    // 1, 0), c = 2 and the distance is 2 - 4 / 4 = 1.
    return !(Dot(ap, ap) - c * c / L > R);
}

// The sign tells on which side of a triangle the remaining point lies, and swapping two points
// flips it, so argument order matters to SegmentCrossesTriangle.
float TetrahedronSignedVolume(const Vec3& P0, const Vec3& P1, const Vec3& P2, const Vec3& P3)
{
    return Dot(Sub(P1, P0), Cross(Sub(P2, P0), Sub(P3, P0))) / 6.0f;
}

bool SegmentCrossesTriangle(const Vec3& A, const Vec3& B, const Vec3& T0, const Vec3& T1, const Vec3& T2)
{
    // Orders the endpoints by B's side of the triangle, so the three edge tests can expect the
    // same sign for either direction of the segment. A zero volume passes.
    const bool bFirst = TetrahedronSignedVolume(B, T0, T1, T2) >= 0.0f;
    const Vec3& F = bFirst ? B : A;
    const Vec3& S = bFirst ? A : B;
    return TetrahedronSignedVolume(S, T0, F, T1) >= 0.0f && TetrahedronSignedVolume(S, T2, T1, F) >= 0.0f
           && TetrahedronSignedVolume(S, T0, T2, F) >= 0.0f;
}

bool RayTriangleIntersection(const Vec3& O, const Vec3& D, const Vec3& V0, const Vec3& V1, const Vec3& V2,
                             float& t)
{
    const Vec3 e1 = Sub(V1, V0), e2 = Sub(V2, V0);
    const Vec3 p = Cross(D, e2);
    const float det = Dot(e1, p);
    // Zero when the ray runs parallel to the plane or the triangle has no area.
    if (det == 0.0f)
        return false;
    const Vec3 T = Sub(O, V0);
    const float u = Dot(T, p);
    const Vec3 q = Cross(T, e1);
    const float v = Dot(D, q);
    // u and v are still scaled by det, so their limits change sign with it; both faces of the
    // triangle can be hit, and the division waits until a hit is certain.
    if (det > 0.0f) {
        if (u < 0.0f || u > det || v < 0.0f || u + v > det)
            return false;
    } else if (u > 0.0f || u < det || v > 0.0f || u + v < det) {
        return false;
    }
    // t counts in lengths of D and may be negative for a hit behind O; callers that want only
    // forward hits must check it.
    t = static_cast<float>(Dot(e2, q) * (1.0 / det));
    return true;
}

bool RayTriangleIntersectionPoint(const Vec3& O, const Vec3& D, const Vec3& V0, const Vec3& V1,
                                  const Vec3& V2, Vec3& point)
{
    float t = 0.0f;
    if (!RayTriangleIntersection(O, D, V0, V1, V2, t))
        return false;
    point = Vec3{O.x + t * D.x, O.y + t * D.y, O.z + t * D.z};
    return true;
}

// Compares only the side lengths with 1e-6, so three separate corners on one line pass.
bool TriangleIsNonDegenerate(const Vec3& P0, const Vec3& P1, const Vec3& P2)
{
    const Vec3 a = Sub(P1, P0), b = Sub(P2, P0), c = Sub(P2, P1);
    return !(Dot(a, a) < 1e-12f || Dot(b, b) < 1e-12f || Dot(c, c) < 1e-12f);
}

bool BoundingBox(const BiVector<Vec3>& points, Vec3& lo, Vec3& hi)
{
    if (points.IsEmpty())
        return false;
    lo = hi = points[0];
    for (const Vec3& p : points) {
        // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not
        // spread into the box.
        lo = Vec3{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = Vec3{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    return true;
}

Vec3 UnitDirection(const Vec3& a, const Vec3& b)
{
    const Vec3 d = Sub(b, a);
    const float length = std::sqrt(Dot(d, d));
    // Equal points give the zero vector, which callers such as RotationFromToAny pass on.
    return length > 0.0f ? Vec3{d.x / length, d.y / length, d.z / length} : d;
}

int RandomInRange(int a, int b)
{
    if (b <= a)
        return a; // rand() % 0 would divide by zero
    // b itself is left out: 3 and 7 give 3 to 6.
    return a + std::rand() % (b - a);
}

} // namespace calib
