/*
 * Projects points through a pinhole camera with Brown-Conrady distortion, reverses that
 * projection, and maps depth pixels to colour pixels. Distort and its iterative inverse Undistort
 * carry the lens model. The four depth-to-colour functions are instances of one template, which
 * lifts a pixel to a depth-camera point, moves it by the colour pose or its inverse, projects it
 * and checks the image bounds. Nothing is kept between calls, and callers supply arrays large
 * enough for count entries.
 */
#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"

#include <cmath>

namespace coordmap {

// p2 drives the squared term in x, p1 the one in y. For (0.5, 0) with k1 = 0.1, p2 = 0.01 and the
// rest 0, r2 is 0.25, radial 1.025, and x becomes 0.5125 + 0.01 * 0.75 = 0.52.
Float2 Distort(float a, float b, float k1, float k2, float k3, float p1, float p2)
{
    const float r2 = a * a + b * b;
    const float radial = 1.0f + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
    return {a * radial + 2.0f * p1 * a * b + p2 * (r2 + 2.0f * a * a),
            b * radial + p1 * (r2 + 2.0f * b * b) + 2.0f * p2 * a * b};
}

Float2 Undistort(float a0, float b0, float k1, float k2, float k3, float p1, float p2, int maxIterations)
{
    float a = a0;
    float b = b0;
    // Each pass computes the distortion at the current estimate and takes it back out of the fixed
    // input (a0, b0). With a0 = 0.5, b0 = 0 and only k1 = 0.1, a goes 0.5, 0.4878, 0.4884, nearing
    // the value that Distort turns into 0.5. With no distortion the first pass moves nothing and
    // ends the loop.
    for (int i = 0; i < maxIterations; ++i) {
        const float r2 = a * a + b * b;
        const float radial = 1.0f + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
        const float na = (a0 - (2.0f * p1 * a * b + p2 * (r2 + 2.0f * a * a))) / radial;
        const float nb = (b0 - (p1 * (r2 + 2.0f * b * b) + 2.0f * p2 * a * b)) / radial;
        const float step = std::sqrt((na - a) * (na - a) + (nb - b) * (nb - b));
        a = na;
        b = nb;
        if (step < 1e-8f)
            break;
    }
    return {a, b};
}

} // namespace coordmap

namespace {

using coordmap::Float2;

// Divides by z, so each caller tests z > 0 first.
Float2 ProjectOne(float x, float y, float z, const StreamCameraParams& p)
{
    const Float2 d = coordmap::Distort(x / z, y / z, p.k1, p.k2, p.k3, p.p1, p.p2);
    return {p.fx * d.x + p.cx, p.fy * d.y + p.cy};
}

// The matrix is column-major with the translation in m[12] to m[14]. in and out must be different
// arrays, because out[0] is written before in[0] is last read.
void ApplyPose(const float m[16], const float in[3], float out[3])
{
    out[0] = m[0] * in[0] + m[4] * in[1] + m[8] * in[2] + m[12];
    out[1] = m[1] * in[0] + m[5] * in[1] + m[9] * in[2] + m[13];
    out[2] = m[2] * in[0] + m[6] * in[1] + m[10] * in[2] + m[14];
}

// R^T (p - t) for the column-major pose m.
void ApplyInversePose(const float m[16], const float in[3], float out[3])
{
    // The transpose stands in for the inverse, which holds only while the 3x3 part is a pure
    // rotation without scale.
    const float d[3] = {in[0] - m[12], in[1] - m[13], in[2] - m[14]};
    out[0] = m[0] * d[0] + m[1] * d[1] + m[2] * d[2];
    out[1] = m[4] * d[0] + m[5] * d[1] + m[6] * d[2];
    out[2] = m[8] * d[0] + m[9] * d[1] + m[10] * d[2];
}

enum class DepthPoint { Undistorted, Pinhole };
enum class ColorSide { ForwardPinhole, InverseDistorted };

// The template arguments pick the lens and pose steps at compile time, so the four routes share
// the same depth test, sentinel and bounds test.
template <DepthPoint kDepth, ColorSide kColor>
void MapDepthToColorVariant(const float* in, int count, float* out, const StreamCameraParams& color,
                            const StreamCameraParams& depth)
{
    const float maxU = float(color.width - 1);
    const float maxV = float(color.height - 1);
    for (int i = 0; i < count; ++i) {
        const float* t = in + 3 * i;
        float* o = out + 2 * i;
        // Set before any test, so each early continue leaves (-1, -1). This also overwrites out
        // before t is read, so out must not overlap in.
        o[0] = -1.0f;
        o[1] = -1.0f;
        if (!(t[2] > 0.0f))
            continue;
        float p[3];
        if (kDepth == DepthPoint::Undistorted) {
            UnprojectPixelIterative(t, depth.fx, depth.fy, depth.cx, depth.cy, 100, depth.k1, depth.k2, depth.p1,
                                    depth.p2, depth.k3, p);
        } else {
            p[0] = (t[0] - depth.cx) / depth.fx * t[2];
            p[1] = (t[1] - depth.cy) / depth.fy * t[2];
            p[2] = t[2];
        }
        float q[3];
        if (kColor == ColorSide::ForwardPinhole)
            ApplyPose(color.pose, p, q);
        else
            ApplyInversePose(color.pose, p, q);
        // A point on or behind the colour camera has no colour pixel.
        if (!(q[2] > 0.0f))
            continue;
        Float2 c;
        if (kColor == ColorSide::ForwardPinhole)
            c = {color.fx * q[0] / q[2] + color.cx, color.fy * q[1] / q[2] + color.cy};
        else
            c = ProjectOne(q[0], q[1], q[2], color);
        // The last pixel centre is the limit: at width 640, 639.0 is kept and 639.4 is dropped.
        // NaN fails the comparisons and leaves the sentinel.
        if (c.x >= 0.0f && c.x <= maxU && c.y >= 0.0f && c.y <= maxV) {
            o[0] = c.x;
            o[1] = c.y;
        }
    }
}

} // namespace

// Two floats grow to three per entry, so out must not share memory with pixels: out[2] would
// overwrite the next pixel before it is read.
void PixelsToRays(const float* pixels, int count, float* out, const StreamCameraParams& params)
{
    for (int i = 0; i < count; ++i) {
        out[3 * i] = (pixels[2 * i] - params.cx) / params.fx;
        out[3 * i + 1] = (pixels[2 * i + 1] - params.cy) / params.fy;
        out[3 * i + 2] = 1.0f;
    }
}

void ProjectPointsWithDistortion(const float* points, int count, float* outPixels, const StreamCameraParams& params)
{
    for (int i = 0; i < count; ++i) {
        const float* p = points + 3 * i;
        // Skipped entries are not marked, unlike the (-1, -1) of the depth-to-colour routes; a
        // caller that must tell them apart has to fill outPixels beforehand.
        if (!(p[2] > 0.0f))
            continue;
        const Float2 c = ProjectOne(p[0], p[1], p[2], params);
        outPixels[2 * i] = c.x;
        outPixels[2 * i + 1] = c.y;
    }
}

void ProjectPointsWithDistortionKeepDepth(const float* points, int count, float* outTriples,
                                          const StreamCameraParams& params)
{
    for (int i = 0; i < count; ++i) {
        const float* p = points + 3 * i;
        if (!(p[2] > 0.0f))
            continue;
        const Float2 c = ProjectOne(p[0], p[1], p[2], params);
        outTriples[3 * i] = c.x;
        outTriples[3 * i + 1] = c.y;
        outTriples[3 * i + 2] = p[2];
    }
}

void UnprojectPixelIterative(const float in[3], float fx, float fy, float cx, float cy, int maxIterations, float k1,
                             float k2, float p1, float p2, float k3, float out[3])
{
    const float a0 = (in[0] - cx) / fx;
    const float b0 = (in[1] - cy) / fy;
    // Here k3 comes last in the parameter list, but Undistort takes it before p1 and p2. All are
    // floats, so the compiler would not notice a mix-up.
    const Float2 n = coordmap::Undistort(a0, b0, k1, k2, k3, p1, p2, maxIterations);
    const float z = in[2];
    out[0] = n.x * z;
    out[1] = n.y * z;
    out[2] = z;
}

void MapDepthPixelsToColor(const float* in, int count, float* out, const StreamCameraParams& color,
                           const StreamCameraParams& depth)
{
    MapDepthToColorVariant<DepthPoint::Undistorted, ColorSide::ForwardPinhole>(in, count, out, color, depth);
}

void MapDepthPixelsToColorInverse(const float* in, int count, float* out, const StreamCameraParams& color,
                                  const StreamCameraParams& depth)
{
    MapDepthToColorVariant<DepthPoint::Undistorted, ColorSide::InverseDistorted>(in, count, out, color, depth);
}

void MapDepthPixelsToColorInverseLinear(const float* in, int count, float* out, const StreamCameraParams& color,
                                        const StreamCameraParams& depth)
{
    MapDepthToColorVariant<DepthPoint::Pinhole, ColorSide::InverseDistorted>(in, count, out, color, depth);
}

void MapDepthPixelsToColorLinear(const float* in, int count, float* out, const StreamCameraParams& color,
                                 const StreamCameraParams& depth)
{
    MapDepthToColorVariant<DepthPoint::Pinhole, ColorSide::ForwardPinhole>(in, count, out, color, depth);
}

void TransformAndProjectPoints(const float* points, int count, float* out, const float pose[16], int mode,
                               int32_t width, int32_t height, float fx, float fy, float cx, float cy, float k1,
                               float k2, float p1, float p2, float k3)
{
    // Modes 1 and 2 divide by these, so width and height must be greater than 1 there.
    const float w = float(width - 1);
    const float h = float(height - 1);
    for (int i = 0; i < count; ++i) {
        float q[3];
        ApplyPose(pose, points + 3 * i, q);
        const Float2 d = coordmap::Distort(q[0] / q[2], q[1] / q[2], k1, k2, k3, p1, p2);
        const float u = fx * d.x + cx;
        const float v = fy * d.y + cy;
        float* o = out + 3 * i;
        // With width 641, w is 640, and u = 480 gives 0.75 in mode 1 and (0.75 - 0.5) * 2 = 0.5 in
        // mode 2.
        if (mode == 1) {
            o[0] = u / w;
            o[1] = v / h;
        } else if (mode == 2) {
            o[0] = (u / w - 0.5f) * 2.0f;
            o[1] = (v / h - 0.5f) * 2.0f;
        } else {
            o[0] = u;
            o[1] = v;
        }
        // Q.z is passed on in each mode, so the caller can discard points that lie on or behind
        // the camera.
        o[2] = q[2];
    }
}
