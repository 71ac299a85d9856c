/*
 * Plain float-array arithmetic for 3-vectors and 3x3 or 4x4 row-by-row matrices, plus formatted
 * log lines that go through QString::asprintf to LogHub. Results are written to arrays the caller
 * provides, and nothing is kept between calls.
 */
#include "Sources/Calibration/Math/VectorOps.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cmath>

namespace calib {

void AxisAngleMatrix(float angle, const float axis[3], float m[16])
{
    float x = axis[0], y = axis[1], z = axis[2];
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    // The matrix multiplies column vectors: a quarter turn about z gives m[1] = -1 and m[4] = 1,
    // which takes the x axis to the y axis.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float values[16] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y, 0,
                              t * x * y + s * z, t * y * y + c,     t * y * z - s * x, 0,
                              t * x * z - s * y, t * y * z + s * x, t * z * z + c,     0,
                              0,                 0,                 0,                 1};
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

void ScaleMatrix(float sx, float sy, float sz, float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    m[15] = 1.0f;
}

void Mat4Transpose(const float in[16], float out[16])
{
    // The copy lets in and out be the same array; without it, the first swaps would overwrite
    // cells still to be read.
    float copy[16];
    for (int i = 0; i < 16; ++i)
        copy[i] = in[i];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = copy[4 * r + c];
}

void Mat3MulVec(const float m[9], const float v[3], float out[3])
{
    // v is read in full first, so out may be the same array as v, but it must not overlap m.
    const float x = v[0], y = v[1], z = v[2];
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * x + m[3 * i + 1] * y + m[3 * i + 2] * z;
}

float Vec3LengthSquared(const float v[3])
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

float Vec3DistanceSquared(const float a[3], const float b[3])
{
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return Vec3LengthSquared(d);
}

float Vec3Distance(const float a[3], const float b[3])
{
    return std::sqrt(Vec3DistanceSquared(a, b));
}

void Vec3Divide(const float v[3], float a, float out[3])
{
    // There is no check on a: zero yields infinities or NaN. Dividing in place works, since each
    // element depends only on itself.
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] / a;
}

void Vec3Cross(const float p[3], const float q[3], float out[3])
{
    // The products are finished before out is written, so out may alias p or q.
    const float x = p[1] * q[2] - p[2] * q[1];
    const float y = p[2] * q[0] - p[0] * q[2];
    const float z = p[0] * q[1] - p[1] * q[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

float PowInt(float x, int n)
{
    // Squares take a single multiplication; other exponents, negative ones included, go to
    // std::pow.
    return n == 2 ? x * x : std::pow(x, static_cast<float>(n));
}

void LogFormat(const char* format, float a, int b)
{
    // The format must match the argument types in order, here a floating-point conversion and then
    // an integer one, because a printf-style call cannot check them. The other overloads follow
    // the same rule with their own order.
    if (format)
        LogHub::Log(QString::asprintf(format, static_cast<double>(a), b), false);
}

void LogFormat(const char* format, double a, double b)
{
    if (format)
        LogHub::Log(QString::asprintf(format, a, b), false);
}

void LogFormat(const char* format, float a, float b, int c)
{
    if (format)
        LogHub::Log(QString::asprintf(format, static_cast<double>(a), static_cast<double>(b), c), false);
}

void LogFormat(const char* format, int a, int b, float c)
{
    if (format)
        LogHub::Log(QString::asprintf(format, a, b, static_cast<double>(c)), false);
}

} // namespace calib
