/*
 * Plain arithmetic around kernel launches: sizes are rounded up to whole work-groups, as OpenCL
 * 1.2 needs global sizes divisible by local ones. Both ICP functions share one 32 x 8 rounding, so
 * their tile counts agree: 640 x 480 gives 20 x 60, or 1200.
 */
#include "Sources/Mesh/FusionImp/OPENCL/LaunchSizing.h"

namespace launchsizing {

size_t RoundUp(size_t n, size_t m) { return ((n + m - 1) / m) * m; }

Range2D Grid2D(int cols, int rows, size_t groupX, size_t groupY)
{
    const size_t c = cols > 0 ? static_cast<size_t>(cols) : 0, r = rows > 0 ? static_cast<size_t>(rows) : 0;
    return {{RoundUp(c, groupX), RoundUp(r, groupY)}, {groupX, groupY}};
}

int IcpGroupCount(int cols, int rows)
{
    const Range2D range = Grid2D(cols, rows, 32, 8);
    return static_cast<int>((range.global[0] / 32) * (range.global[1] / 8));
}

Range2D IcpTileGrid(int cols, int rows)
{
    const Range2D range = Grid2D(cols, rows, 32, 8);
    return {{range.global[0] / 32, range.global[1] / 8}, {1, 1}};
}

void ExpandIcpSums(const float* sums, std::array<double, 36>& A, std::array<double, 6>& b)
{
    // Reads 27 floats, the upper triangle row by row with b[i] closing each row: sums[0..5] fill
    // A's first row, sums[6] is b[0], sums[7] is A[1][1].
    int k = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i; j < 7; ++j) {
            const double value = sums[k++];
            if (j < 6)
                A[i * 6 + j] = A[j * 6 + i] = value;
            else
                b[i] = value;
        }
}

long long ExclusivePrefixSum(const std::vector<int>& counts, std::vector<int>& offsets)
{
    offsets.assign(counts.size(), 0);
    if (counts.empty())
        return 0;
    // Counts {3, 0, 2} give offsets {0, 3, 3} and total 5; only the total is widened, so each
    // offset must fit an int.
    for (size_t i = 1; i < counts.size(); ++i)
        offsets[i] = offsets[i - 1] + counts[i - 1];
    return static_cast<long long>(offsets.back()) + counts.back();
}

Range2D TriangleGrid(size_t voxelCount)
{
    const size_t blocks = (voxelCount + kTriangleGroup - 1) / kTriangleGroup;
    // Past kMaxGroupsX blocks, rows are full width, so the last may run beyond voxelCount.
    const size_t x = blocks < kMaxGroupsX ? blocks : kMaxGroupsX;
    const size_t y = (blocks + kMaxGroupsX - 1) / kMaxGroupsX;
    return {{x * kTriangleGroup, y}, {kTriangleGroup, 1}};
}

} // namespace launchsizing

namespace launchsizing {
// Truncates, so 1.5 gives 1500; results beyond 65535 are undefined.
std::uint16_t DepthLimitMillimetres(float metres) { return static_cast<std::uint16_t>(metres * 1000.f); }
} // namespace launchsizing
