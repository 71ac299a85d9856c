#include "Sources/Mesh/MeshOperations/PlaneSlabCount.h"

#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using vmesh::Float3;

namespace vmeshops {

namespace {

// Points to a box: small enough that a plane through a cloud leaves most
// boxes wholly on one side, large enough that the boxes cost little.
constexpr size_t kBoxPoints = 256;
// Cells per axis of the grid whose Morton order groups the points.
constexpr int kGridBits = 10;

bool Finite(const Float3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Spreads the low 10 bits of v to every third bit.
uint32_t Spread(uint32_t v)
{
    v &= 0x3FF;
    v = (v | (v << 16)) & 0x030000FF;
    v = (v | (v << 8)) & 0x0300F00F;
    v = (v | (v << 4)) & 0x030C30C3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

uint32_t Cell(float value, float low, float scale)
{
    const float cell = (value - low) * scale;
    if (!(cell > 0.0f))
        return 0;
    return std::min(uint32_t(cell), (uint32_t(1) << kGridBits) - 1);
}

// |offset - normal . p| < tolerance, the operations of Plane::Distance.
inline bool Near(const Float3& normal, float offset, float tolerance, float x, float y, float z)
{
    const float dot = normal.x * x + normal.y * y + normal.z * z;
    return std::fabs(offset - dot) < tolerance;
}

// Sorts (code << 32 | point) pairs by the code's upper two thirds, ties in
// their given order, by two counting passes of one axis's width. A box of
// points then still spans a handful of grid cells of a hundredth of the
// cloud's size, and the counts never depend on the grouping; the lowest
// third would cost a third pass for boxes barely tighter on a scan. The
// points are listed in ascending order, so the order is that of sorting the
// pairs by (code >> kGridBits, point), at a fraction of a comparison sort's
// time on a scan's million points.
void SortByCode(std::vector<uint64_t>& keyed)
{
    constexpr int kDigitBits = kGridBits;
    constexpr size_t kBuckets = size_t(1) << kDigitBits;
    std::vector<uint64_t> other;
    vmesh::ReserveOnLargePages(other, keyed.size());
    other.resize(keyed.size());
    for (int pass = 1; pass < 3; ++pass) {
        const int shift = 32 + pass * kDigitBits;
        std::vector<size_t> start(kBuckets + 1, 0);
        for (uint64_t key : keyed)
            ++start[((key >> shift) & (kBuckets - 1)) + 1];
        for (size_t b = 1; b <= kBuckets; ++b)
            start[b] += start[b - 1];
        for (uint64_t key : keyed)
            other[start[(key >> shift) & (kBuckets - 1)]++] = key;
        keyed.swap(other);
    }
}

} // namespace

PlaneSlabCount::PlaneSlabCount(const std::vector<Float3>& points)
{
    const float big = std::numeric_limits<float>::max();
    Float3 low{big, big, big};
    Float3 high{-big, -big, -big};
    size_t finite = 0;
    for (const Float3& p : points) {
        if (!Finite(p))
            continue;
        ++finite;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    if (finite == 0)
        return;
    Float3 scale;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = high[axis] - low[axis];
        scale[axis] = extent > 0.0f ? float(1 << kGridBits) / extent : 0.0f;
    }
    // (Morton code, point) pairs: sorting them is sorting by code, ties by
    // point, so the order does not depend on the sort.
    std::vector<uint64_t> keyed;
    // The keys of a scan fill megabytes of fresh pages: advised for large
    // pages before they are written, as are the sort's.
    vmesh::ReserveOnLargePages(keyed, finite);
    for (size_t i = 0; i < points.size(); ++i) {
        const Float3& p = points[i];
        if (!Finite(p))
            continue;
        const uint32_t code = Spread(Cell(p.x, low.x, scale.x)) | Spread(Cell(p.y, low.y, scale.y)) << 1
            | Spread(Cell(p.z, low.z, scale.z)) << 2;
        keyed.push_back(uint64_t(code) << 32 | uint64_t(i));
    }
    SortByCode(keyed);
    m_x.resize(finite);
    m_y.resize(finite);
    m_z.resize(finite);
    for (size_t k = 0; k < finite; ++k) {
        const Float3& p = points[size_t(keyed[k] & 0xFFFFFFFFu)];
        m_x[k] = p.x;
        m_y[k] = p.y;
        m_z[k] = p.z;
    }
    m_boxes.reserve(finite / kBoxPoints + 1);
    for (size_t first = 0; first < finite; first += kBoxPoints) {
        Box box;
        box.first = first;
        box.end = std::min(finite, first + kBoxPoints);
        box.low = box.high = Float3{m_x[first], m_y[first], m_z[first]};
        for (size_t k = first + 1; k < box.end; ++k) {
            const Float3 p{m_x[k], m_y[k], m_z[k]};
            for (int axis = 0; axis < 3; ++axis) {
                box.low[axis] = std::min(box.low[axis], p[axis]);
                box.high[axis] = std::max(box.high[axis], p[axis]);
            }
        }
        m_boxes.push_back(box);
    }
}

long long PlaneSlabCount::CountPoints(const Float3& normal, float offset, float tolerance, size_t first,
                                      size_t end) const
{
    const float* xs = m_x.data();
    const float* ys = m_y.data();
    const float* zs = m_z.data();
    // Lanes the compiler turns into vector operations; each lane's
    // arithmetic is the scalar test's.
    constexpr size_t kLanes = 8;
    uint32_t lanes[kLanes] = {};
    size_t i = first;
    for (; i + kLanes <= end; i += kLanes)
        for (size_t k = 0; k < kLanes; ++k)
            lanes[k] += Near(normal, offset, tolerance, xs[i + k], ys[i + k], zs[i + k]) ? 1u : 0u;
    long long total = 0;
    for (uint32_t lane : lanes)
        total += lane;
    for (; i < end; ++i)
        total += Near(normal, offset, tolerance, xs[i], ys[i], zs[i]) ? 1 : 0;
    return total;
}

long long PlaneSlabCount::CountNear(const Float3& normal, float offset, float tolerance) const
{
    const bool settles = std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z)
        && std::isfinite(offset) && std::isfinite(tolerance);
    if (!settles)
        return CountPoints(normal, offset, tolerance, 0, m_x.size());
    long long total = 0;
    for (const Box& box : m_boxes) {
        // The exact range of normal . p over the box, and of |normal| . |p|,
        // in double (exact enough next to the float test's rounding).
        double lowDot = 0, highDot = 0, size = std::fabs(double(offset));
        for (int axis = 0; axis < 3; ++axis) {
            const double a = double(normal[axis]) * double(box.low[axis]);
            const double b = double(normal[axis]) * double(box.high[axis]);
            lowDot += std::min(a, b);
            highDot += std::max(a, b);
            size += std::max(std::fabs(a), std::fabs(b));
        }
        // The float test rounds each of its five operations by at most half
        // a unit in the last place of values below `size`: 2^-24 each. Ten
        // times that covers them, fused or not.
        const double slack = size * 6e-7;
        const double tol = double(tolerance);
        const double distanceLow = double(offset) - highDot;
        const double distanceHigh = double(offset) - lowDot;
        if (distanceLow >= tol + slack || distanceHigh <= -(tol + slack))
            continue; // every point is farther than the tolerance
        if (distanceLow > -(tol - slack) && distanceHigh < tol - slack) {
            total += static_cast<long long>(box.end - box.first);
            continue; // every point is nearer
        }
        total += CountPoints(normal, offset, tolerance, box.first, box.end);
    }
    return total;
}

} // namespace vmeshops
