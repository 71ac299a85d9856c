/*
 * Turns an Intel camera's reported calibration into camera records and a matrix in metres, and
 * lifts depth pixels to rays or points with the camera's own lens coefficients. Both unprojection
 * loops share CorrectedRay, which evaluates the lens polynomial once per pixel, without iterating.
 * The coefficients come in as a separate array; the distortion fields of the record are not read
 * here.
 */
#include "Sources/Device/CoordinateMapping/IntelCalibrationConversion.h"

namespace {

// c is ordered k1, k2, p1, p2, k3, so the sixth-power radial term takes c[4], not c[2]. With all
// five at 0 the result is the plain pinhole ray.
void CorrectedRay(float u, float v, const StreamCameraParams& d, const float c[5], float& x, float& y)
{
    const float a = (u - d.cx) / d.fx;
    const float b = (v - d.cy) / d.fy;
    const float r2 = a * a + b * b;
    const float f = 1.0f + c[0] * r2 + c[1] * r2 * r2 + c[4] * r2 * r2 * r2;
    x = a * f + 2.0f * c[2] * a * b + c[3] * (r2 + 2.0f * a * a);
    y = b * f + 2.0f * c[3] * a * b + c[2] * (r2 + 2.0f * b * b);
}

} // namespace

StreamCameraParams StreamParamsFromCalibration(const IntelStreamCalibration& cal, int width, int height)
{
    StreamCameraParams p;
    p.width = width;
    p.height = height;
    p.fx = cal.fx;
    p.fy = cal.fy;
    p.cx = cal.cx;
    p.cy = cal.cy;
    p.k1 = cal.radial[0];
    p.k2 = cal.radial[1];
    p.k3 = cal.radial[2];
    p.p1 = cal.tangential[0];
    p.p2 = cal.tangential[1];
    for (int k = 0; k < 9; ++k)
        p.pose[(k % 3) * 4 + k / 3] = cal.rotation[k]; // row k / 3, column k % 3
    p.pose[12] = cal.translation[0];
    p.pose[13] = cal.translation[1];
    p.pose[14] = cal.translation[2];
    p.pose[3] = p.pose[7] = p.pose[11] = 0.0f;
    p.pose[15] = 1.0f;
    return p;
}

void ColorStreamTransformFromExtrinsic(const float translation[3], const float rotation[9], float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    out[12] = -translation[0] / 1000.0f;
    out[13] = translation[1] / 1000.0f;
    out[14] = -translation[2] / 1000.0f;
    if (rotation[0] == 0.0f)
        return;
    // Negating where row + column is odd equals turning x and z on both sides of the rotation, in
    // step with the translation signs: k = 1 lands negated in out[1], k = 2 unchanged in out[2].
    for (int k = 0; k < 9; ++k) {
        const int row = k % 3;
        const int column = k / 3;
        out[column * 4 + row] = ((row + column) % 2 == 1) ? -rotation[k] : rotation[k];
    }
}

void UnprojectPointsIntel(const float* in, int count, float* out, const StreamCameraParams& depth, const float c[5])
{
    for (int i = 0; i < count; ++i) {
        const float* t = in + 3 * i;
        // A NaN depth fails this test too and is skipped.
        if (!(t[2] > 0.0f))
            continue;
        float x, y;
        CorrectedRay(t[0], t[1], depth, c, x, y);
        out[3 * i] = x * t[2];
        out[3 * i + 1] = y * t[2];
        out[3 * i + 2] = t[2];
    }
}

void UnprojectToUnitDepthIntel(const float* in, int count, float* out, const StreamCameraParams& depth,
                               const float c[5])
{
    for (int i = 0; i < count; ++i) {
        float x, y;
        CorrectedRay(in[3 * i], in[3 * i + 1], depth, c, x, y);
        out[3 * i] = x;
        out[3 * i + 1] = y;
        out[3 * i + 2] = 1.0f;
    }
}
