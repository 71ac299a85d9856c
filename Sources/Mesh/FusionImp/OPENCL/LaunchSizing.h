#pragma once

// Work sizes and host-side arithmetic of the fusion kernel launchers; pure
// functions, so they are checked without a device.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace launchsizing {

constexpr int kIcpSums = 27;
constexpr size_t kTriangleGroup = 128;
constexpr size_t kMaxGroupsX = 65536;

// ((n + m - 1) / m) * m
size_t RoundUp(size_t n, size_t m);

struct Range2D
{
    size_t global[2];
    size_t local[2];
};
// cols x rows rounded up to the group size per axis.
Range2D Grid2D(int cols, int rows, size_t groupX, size_t groupY);

// Work groups of the first ICP stage over a cols x rows image (32 x 8 each).
int IcpGroupCount(int cols, int rows);
// The first ICP stage's launch: one item (in a group of its own) per 32 x 8
// tile, IcpGroupCount items in all.
Range2D IcpTileGrid(int cols, int rows);

// Expands the 27 reduced products (upper triangle of r r^T, row by row) into
// the symmetric 6 x 6 matrix A (row-major) and the right-hand side b.
void ExpandIcpSums(const float* sums, std::array<double, 36>& A, std::array<double, 6>& b);

// Exclusive prefix sum of counts into offsets (same length); returns the
// total, 0 for an empty list.
long long ExclusivePrefixSum(const std::vector<int>& counts, std::vector<int>& offsets);

// The triangle pass: groups of 128 entries, at most 65,536 groups along x.
Range2D TriangleGrid(size_t voxelCount);

} // namespace launchsizing

namespace launchsizing {
// A depth limit in metres as the truncate kernel takes it: millimetres, truncated.
std::uint16_t DepthLimitMillimetres(float metres);
} // namespace launchsizing
