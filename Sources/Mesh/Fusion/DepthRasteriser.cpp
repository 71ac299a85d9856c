// The CPU form of the depth-occlusion render. One pass over all triangles
// is built twice, for AVX2 and for the baseline processor; the arithmetic
// is the same double-precision sequence in both (no FMA: contraction would
// change the rounding), so both draw the same image.
#include "Sources/Mesh/Fusion/DepthRasteriser.h"
#include "Sources/Utils/Helpers/CpuClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Boxes narrower than this many pixels are rasterised whole.
constexpr double kSmallTriangleBox = 12.0;

// The affine weights of one triangle over its pixel box: w0 = r0 + a0 x +
// b0 y, w1 likewise, w2 = 1 - w0 - w1.
struct SmallBox
{
    double r0, b0, a0, r1, b1, a1;
    double za, zb, zc, depthStep;
    double epsilon;
};

typedef double Double4 __attribute__((vector_size(32)));
typedef float Float4 __attribute__((vector_size(16)));
typedef int64_t Long4 __attribute__((vector_size(32)));

// Keeps the nearer of the stored depth and `value` where `take` is set.
// The test runs on the depth before its rounding to float: rounding is
// monotonic, so where this takes a value the float test would too, or the
// value rounds to the stored one; the written float is the same either way,
// and the one conversion back serves both.
inline void KeepNearer(float* at, const Double4& value, const Long4& take)
{
    Float4 stored;
    std::memcpy(&stored, at, sizeof(stored));
    const Double4 wide = __builtin_convertvector(stored, Double4);
    const Long4 nearer = take & ((wide == 0.0) | (value < wide));
    const Float4 result = __builtin_convertvector(nearer ? value : wide, Float4);
    std::memcpy(at, &result, sizeof(result));
}

// Keeps the nearer depth of every covered pixel of the box. Four pixels at
// a time; the same operations in the same order as one at a time, so the
// vector and the scalar tail write the same values. AVX2 where the
// processor has it (no FMA: contraction would change the rounding).
__attribute__((always_inline)) inline void RasteriseSmallBox(const SmallBox& box, int x0, int x1, int y0,
                                                                           int y1, float* depth, int width)
{
    // A copy: the depth stores could alias the caller's box, which would
    // make every group reload it.
    const SmallBox t = box;
    const double lowest = -t.epsilon;
    const double last = x1;
    // Groups that stay left of the image's right edge; past it the scalar
    // loop takes over, as a group would read beyond the buffer.
    const int vectorEnd = std::min(x1 + 1, width - 3);
    const Double4 start = {double(x0), double(x0 + 1), double(x0 + 2), double(x0 + 3)};
    for (int y = y0; y <= y1; ++y) {
        const double row0 = t.r0 + t.b0 * y;
        const double row1 = t.r1 + t.b1 * y;
        const double rowDepth = row0 * t.za + row1 * t.zb + (1.0 - row0 - row1) * t.zc;
        float* depthRow = depth + static_cast<size_t>(y) * width;
        int x = x0;
        Double4 xs = start;
        // The last group of a row is masked rather than finished pixel by
        // pixel.
        for (; x < vectorEnd; x += 4, xs += 4.0) {
            const Double4 w0 = row0 + t.a0 * xs;
            const Double4 w1 = row1 + t.a1 * xs;
            const Double4 w2 = 1.0 - w0 - w1;
            const Long4 inside = (w0 >= lowest) & (w1 >= lowest) & (w2 >= lowest) & (xs <= last);
            KeepNearer(depthRow + x, rowDepth + t.depthStep * xs, inside);
        }
        for (; x <= x1; ++x) {
            const double w0 = row0 + t.a0 * x;
            const double w1 = row1 + t.a1 * x;
            const double w2 = 1.0 - w0 - w1;
            const bool inside = (w0 >= lowest) & (w1 >= lowest) & (w2 >= lowest);
            const float value = float(rowDepth + t.depthStep * x);
            const float stored = depthRow[x];
            depthRow[x] = (inside & ((stored == 0.0f) | (value < stored))) ? value : stored;
        }
    }
}

// Keeps the nearer depth along one covered run of a row, four pixels at a
// time as above.
__attribute__((always_inline)) inline void FillRun(float* depthRow, int first, int last, double rowDepth,
                                                                 double depthStep)
{
    int x = first;
    Double4 xs = {double(x), double(x + 1), double(x + 2), double(x + 3)};
    const Long4 all = {-1, -1, -1, -1};
    for (; x + 3 <= last; x += 4, xs += 4.0)
        KeepNearer(depthRow + x, rowDepth + depthStep * xs, all);
    for (; x <= last; ++x) {
        const float value = float(rowDepth + depthStep * x);
        const float stored = depthRow[x];
        depthRow[x] = (stored == 0.0f || value < stored) ? value : stored;
    }
}

// Pixel centres sit at the integers of the pixel mapping. A GL viewport
// maps x to (x + 1) width / 2 in float steps, and its centres lie half a
// pixel on. Edges are included; depths not above 0 lie behind the camera.
__attribute__((always_inline)) inline void DrawTriangle(const vmesh::Float3& a, const vmesh::Float3& b,
                                                        const vmesh::Float3& c, float* depth, int width,
                                                        int height, bool glCentres, DepthImageRect& touched)
{
    if (!(a.z > 0.0f && b.z > 0.0f && c.z > 0.0f))
        return;
    for (const vmesh::Float3* p : {&a, &b, &c}) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return;
    }
    const float halfWidth = 0.5f * static_cast<float>(width), halfHeight = 0.5f * static_cast<float>(height);
    const auto toPixel = [=](const vmesh::Float3& p) {
        if (glCentres)
            return vmesh::Float3{(p.x * halfWidth + halfWidth) - 0.5f, (p.y * halfHeight + halfHeight) - 0.5f, p.z};
        return vmesh::Float3{(width - 1) * (p.x + 1.0f) / 2.0f, (height - 1) * (p.y + 1.0f) / 2.0f, p.z};
    };
    const vmesh::Float3 pa = toPixel(a);
    const vmesh::Float3 pb = toPixel(b);
    const vmesh::Float3 pc = toPixel(c);
    const double area = double(pb.x - pa.x) * (pc.y - pa.y) - double(pb.y - pa.y) * (pc.x - pa.x);
    if (!std::isfinite(area) || std::abs(area) < 1e-12)
        return;
    const double minX = std::max(0.0, double(std::floor(std::min({pa.x, pb.x, pc.x}))));
    const double maxX = std::min(double(width - 1), double(std::ceil(std::max({pa.x, pb.x, pc.x}))));
    const double minY = std::max(0.0, double(std::floor(std::min({pa.y, pb.y, pc.y}))));
    const double maxY = std::min(double(height - 1), double(std::ceil(std::max({pa.y, pb.y, pc.y}))));
    if (minX <= maxX && minY <= maxY) {
        touched.x0 = std::min(touched.x0, int(minX));
        touched.x1 = std::max(touched.x1, int(maxX));
        touched.y0 = std::min(touched.y0, int(minY));
        touched.y1 = std::max(touched.y1, int(maxY));
    }
    const double epsilon = 1e-9;
    // The barycentric weights are affine in the pixel position: w = r + a x
    // + b y. Each row's covered span is solved from them first, so only the
    // pixels at and inside the triangle are visited; the per-pixel test
    // below still decides coverage.
    const double inverseArea = 1.0 / area;
    const double a0 = double(pb.y - pc.y) * inverseArea, b0 = double(pc.x - pb.x) * inverseArea;
    const double r0 = (double(pb.x) * pc.y - double(pb.y) * pc.x) * inverseArea;
    const double a1 = double(pc.y - pa.y) * inverseArea, b1 = double(pa.x - pc.x) * inverseArea;
    const double r1 = (double(pc.x) * pa.y - double(pc.y) * pa.x) * inverseArea;
    const double za = pa.z, zb = pb.z, zc = pc.z;
    const double a2 = -a0 - a1;
    const double depthStep = a0 * za + a1 * zb + a2 * zc;
    // Most triangles of a scan cover a few pixels: their whole box is
    // tested without branches, which costs less than finding each row's run.
    if (maxX - minX < kSmallTriangleBox) {
        const SmallBox box{r0, b0, a0, r1, b1, a1, za, zb, zc, depthStep, epsilon};
        RasteriseSmallBox(box, int(minX), int(maxX), int(minY), int(maxY), depth, width);
        return;
    }
    // w(x) = row + a x >= -epsilon bounds x from one side per edge; the
    // bound is only a start for the search below, so a reciprocal will do.
    const double slopes[3] = {a0, a1, a2};
    double inverse[3];
    for (int e = 0; e < 3; ++e)
        inverse[e] = slopes[e] != 0.0 ? 1.0 / slopes[e] : 0.0;
    for (int y = int(minY); y <= int(maxY); ++y) {
        const double row0 = r0 + b0 * y;
        const double row1 = r1 + b1 * y;
        const double row2 = 1.0 - row0 - row1;
        const double bases[3] = {row0, row1, row2};
        double lo = minX, hi = maxX;
        bool empty = false;
        for (int e = 0; e < 3; ++e) {
            // One pixel of slack on each side covers the rounding.
            const double bound = (-epsilon - bases[e]) * inverse[e];
            if (slopes[e] > 0.0)
                lo = std::max(lo, std::floor(bound) - 1.0);
            else if (slopes[e] < 0.0)
                hi = std::min(hi, std::ceil(bound) + 1.0);
            else if (bases[e] < -epsilon - 1e-12)
                empty = true;
        }
        if (empty || !(lo <= hi))
            continue;
        const auto covered = [&](int x) {
            const double w0 = row0 + a0 * x;
            const double w1 = row1 + a1 * x;
            const double w2 = 1.0 - w0 - w1;
            return !(w0 < -epsilon || w1 < -epsilon || w2 < -epsilon);
        };
        // Coverage along a row is one run: found from both ends, then the
        // run is written without further tests.
        int first = int(lo), last = int(hi);
        while (first <= last && !covered(first))
            ++first;
        while (last >= first && !covered(last))
            --last;
        if (first > last)
            continue;
        // Depth is affine along the row too.
        const double rowDepth = row0 * za + row1 * zb + row2 * zc;
        FillRun(depth + static_cast<size_t>(y) * width, first, last, rowDepth, depthStep);
    }
}

VELMORA_CPU_CLONES("avx2", "default") DepthImageRect
RasteriseAll(const vmesh::Float3* corners, size_t triangleCount, float* depth, int width, int height, bool glCentres)
{
    DepthImageRect touched;
    touched.x0 = width;
    touched.y0 = height;
    if (width <= 0 || height <= 0)
        return DepthImageRect{};
    for (size_t t = 0; t < triangleCount; ++t)
        DrawTriangle(corners[3 * t], corners[3 * t + 1], corners[3 * t + 2], depth, width, height, glCentres, touched);
    return touched.Empty() ? DepthImageRect{} : touched;
}

} // namespace

// The clones stay inside this file: clang names a cloned function's entry
// apart from its plain name, which callers that see only the header's
// declaration would not find.
DepthImageRect RasteriseDepthTriangles(const vmesh::Float3* corners, size_t triangleCount, float* depth, int width,
                                       int height, DepthPixelCentres centres)
{
    return RasteriseAll(corners, triangleCount, depth, width, height, centres == DepthPixelCentres::kGlViewport);
}
