/*
 * Works out by Fourier transform which offsets make one set of cells hit another. MinkowskiSumMask
 * draws both sets into equal grids, lets ConvolveGrids convolve them and turns the result into a
 * bitmap by a threshold; where the grid would be too large or the transform fails, it adds the
 * cells pair by pair instead. CollisionOffsetsMask gets differences from the same sum by negating
 * one set and turning the bitmap round. The variants that return sets unpack these bitmaps.
 */
#include "Sources/Mesh/TextureAtlas/AtlasConvolution.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <fftw3.h>
#include <opencv2/core.hpp>

#include <QString>

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_convolutionMutex;

struct Bounds
{
    int32_t rowMin = 0, colMin = 0, rowEnd = 0, colEnd = 0;
};

// The cells must not be empty, as the first one is read at once. The set is ordered by row, so its
// two ends give the rows, while the columns need a scan. Ends are exclusive: {(2,5), (3,1)} gives
// rows 2 to 4 and columns 1 to 6.
Bounds BoundsOf(const AtlasCellSet& cells)
{
    Bounds b;
    b.rowMin = cells.begin()->first;
    b.rowEnd = cells.rbegin()->first + 1;
    b.colMin = cells.begin()->second;
    b.colEnd = b.colMin + 1;
    for (const AtlasCell& cell : cells) {
        b.colMin = std::min(b.colMin, cell.second);
        b.colEnd = std::max(b.colEnd, cell.second + 1);
    }
    return b;
}

// Every pair, one by one: the answer when the transform is not available.
AtlasCellSet PairwiseSum(const AtlasCellSet& p, const AtlasCellSet& q)
{
    AtlasCellSet sum;
    for (const AtlasCell& a : p)
        for (const AtlasCell& b : q)
            sum.insert({a.first + b.first, a.second + b.second});
    return sum;
}

// Negating reverses the order, so walking backwards yields ascending cells and the hint at the end
// stays right.
AtlasCellSet Negated(const AtlasCellSet& cells)
{
    AtlasCellSet result;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        result.insert(result.end(), {-it->first, -it->second});
    return result;
}

} // namespace

// The convolution is circular, so the caller must leave enough empty rows and columns to keep sums
// from wrapping round. Values come out multiplied by rows * cols: on a 4 x 8 grid, one pair of
// ones adds 32 to its cell. An empty grid means mismatched input, no memory or no plan, and
// callers need another way then.
OccupancyGrid ConvolveGrids(const OccupancyGrid& f, const OccupancyGrid& g)
{
    // FFTW's planner is not thread-safe; the lock also keeps one large
    // chart's buffers at a time.
    std::lock_guard<std::mutex> lock(g_convolutionMutex);
    if (f.Empty() || f.rows != g.rows || f.cols != g.cols
        || f.values.size() != static_cast<size_t>(f.rows) * f.cols || g.values.size() != f.values.size())
        return OccupancyGrid();
    // Both grids are real, so the half spectra of the real transforms carry
    // everything; the backward transform is unscaled, as the users expect.
    const int32_t rows = f.rows;
    const int32_t cols = f.cols;
    const size_t halfCols = static_cast<size_t>(cols / 2 + 1);
    const size_t spectrumSize = static_cast<size_t>(rows) * halfCols;
    const size_t gridSize = f.values.size();
    float* real = fftwf_alloc_real(gridSize);
    fftwf_complex* first = fftwf_alloc_complex(spectrumSize);
    fftwf_complex* second = fftwf_alloc_complex(spectrumSize);
    OccupancyGrid result;
    if (real && first && second) {
        // Plans are made before the data goes in: planning may write to the
        // arrays it is given.
        fftwf_plan forward = fftwf_plan_dft_r2c_2d(rows, cols, real, first, FFTW_ESTIMATE);
        fftwf_plan backward = fftwf_plan_dft_c2r_2d(rows, cols, first, real, FFTW_ESTIMATE);
        if (forward && backward) {
            std::copy(g.values.begin(), g.values.end(), real);
            // The plan was made for first; running it on second needs an array of the same size
            // and alignment, which the shared allocator gives.
            fftwf_execute_dft_r2c(forward, real, second);
            std::copy(f.values.begin(), f.values.end(), real);
            fftwf_execute_dft_r2c(forward, real, first);
            for (size_t i = 0; i < spectrumSize; ++i) {
                // Both parts are computed before either is stored, because the product replaces
                // one of its own factors.
                const float re = first[i][0] * second[i][0] - first[i][1] * second[i][1];
                const float im = first[i][0] * second[i][1] + first[i][1] * second[i][0];
                first[i][0] = re;
                first[i][1] = im;
            }
            // The complex-to-real transform overwrites its input.
            fftwf_execute_dft_c2r(backward, first, real);
            result = OccupancyGrid(rows, cols);
            std::copy(real, real + gridSize, result.values.begin());
        } else {
            LogHub::Log(QStringLiteral("No transform plan for a %1 x %2 grid.").arg(rows).arg(cols), false);
        }
        if (forward)
            fftwf_destroy_plan(forward);
        if (backward)
            fftwf_destroy_plan(backward);
    }
    fftwf_free(real);
    fftwf_free(first);
    fftwf_free(second);
    return result;
}

// Row by row is also the set's order, so inserting at the end needs no search.
AtlasCellSet OffsetMask::ToSet() const
{
    AtlasCellSet result;
    for (int64_t i = 0; i < rows; ++i)
        for (int64_t j = 0; j < cols; ++j)
            if (hit[static_cast<size_t>(i * cols + j)] != 0)
                result.insert(result.end(), {static_cast<int32_t>(rowBase + i), static_cast<int32_t>(colBase + j)});
    return result;
}

namespace {

// Gives the pairwise fallback the same row-by-row bitmap as the transform. For {(2,5), (3,1)} the
// box is 2 x 5 from (2,1), and the cells set entries 4 and 5.
OffsetMask MaskOfSet(const AtlasCellSet& cells)
{
    OffsetMask mask;
    if (cells.empty())
        return mask;
    const Bounds b = BoundsOf(cells);
    mask.rowBase = b.rowMin;
    mask.colBase = b.colMin;
    mask.rows = int64_t(b.rowEnd) - b.rowMin;
    mask.cols = int64_t(b.colEnd) - b.colMin;
    mask.hit.assign(static_cast<size_t>(mask.rows * mask.cols), 0);
    for (const AtlasCell& cell : cells)
        mask.hit[static_cast<size_t>((cell.first - mask.rowBase) * mask.cols + (cell.second - mask.colBase))] = 1;
    return mask;
}

} // namespace

OffsetMask MinkowskiSumMask(const AtlasCellSet& p, const AtlasCellSet& q)
{
    if (p.empty() || q.empty())
        return OffsetMask();
    const Bounds bp = BoundsOf(p);
    const Bounds bq = BoundsOf(q);
    // One origin is taken off both sets so that no index is negative, and a sum therefore lies 2 *
    // o lower in the grid. With p in rows 3 to 5 and q in rows -2 to 0, o is -2 and h is 11; p is
    // drawn at 5 to 7, q at 0 to 2, and sums land in rows 5 to 9.
    const int64_t o = std::min({int64_t(bq.rowMin), int64_t(bp.rowMin), int64_t(bp.rowMin) + bq.rowMin});
    const int64_t s = std::min({int64_t(bq.colMin), int64_t(bp.colMin), int64_t(bp.colMin) + bq.colMin});
    const int64_t h = int64_t(bq.rowEnd) + bp.rowEnd - 2 * o;
    const int64_t w = int64_t(bq.colEnd) + bp.colEnd - 2 * s;
    // Sums never reach the grid's last row or column, so zero padding up
    // to a size the transform likes changes nothing but the speed.
    constexpr int64_t kMaxSide = 1 << 14;
    if (h > kMaxSide || w > kMaxSide)
        return MaskOfSet(PairwiseSum(p, q));
    const int32_t rows = cv::getOptimalDFTSize(static_cast<int>(h));
    const int32_t cols = cv::getOptimalDFTSize(static_cast<int>(w));
    OccupancyGrid first(rows, cols);
    OccupancyGrid second(rows, cols);
    for (const AtlasCell& cell : p)
        first.At(static_cast<int32_t>(cell.first - o), static_cast<int32_t>(cell.second - s)) = 1.0f;
    for (const AtlasCell& cell : q)
        second.At(static_cast<int32_t>(cell.first - o), static_cast<int32_t>(cell.second - s)) = 1.0f;
    const OccupancyGrid v = ConvolveGrids(first, second);
    if (v.Empty())
        return MaskOfSet(PairwiseSum(p, q));
    // A hit is at least R x C; rounding leaves far less than half of it
    // where no pair lands.
    const float threshold = 0.5f * float(rows) * float(cols);
    // Where the smallest possible sum lies in the grid; rows and columns before it are left out of
    // the mask. In the example above it is row 5, and adding 2 * o back gives rowBase 1, which is
    // 3 - 2.
    const int64_t firstRow = int64_t(bp.rowMin) + bq.rowMin - 2 * o;
    const int64_t firstCol = int64_t(bp.colMin) + bq.colMin - 2 * s;
    OffsetMask mask;
    mask.rowBase = firstRow + 2 * o;
    mask.colBase = firstCol + 2 * s;
    mask.rows = h - firstRow;
    mask.cols = w - firstCol;
    mask.hit.assign(static_cast<size_t>(mask.rows * mask.cols), 0);
    for (int64_t i = 0; i < mask.rows; ++i) {
        const float* row = &v.values[static_cast<size_t>((firstRow + i) * cols + firstCol)];
        uint8_t* out = &mask.hit[static_cast<size_t>(i * mask.cols)];
        for (int64_t j = 0; j < mask.cols; ++j)
            out[j] = row[j] > threshold ? 1 : 0;
    }
    return mask;
}

// Reversing the whole array turns rows and columns at once, and the old last row gives the new
// base: a sum over rows 1 to 6 becomes a mask over rows -6 to -1.
OffsetMask CollisionOffsetsMask(const AtlasCellSet& a, const AtlasCellSet& b)
{
    // {a - b} = -((-a) + b): the sum's bitmap turned half a turn.
    const OffsetMask sum = MinkowskiSumMask(Negated(a), b);
    OffsetMask mask;
    mask.rows = sum.rows;
    mask.cols = sum.cols;
    mask.rowBase = -(sum.rowBase + sum.rows - 1);
    mask.colBase = -(sum.colBase + sum.cols - 1);
    mask.hit.assign(sum.hit.rbegin(), sum.hit.rend());
    return mask;
}

AtlasCellSet MinkowskiSum(const AtlasCellSet& p, const AtlasCellSet& q)
{
    return MinkowskiSumMask(p, q).ToSet();
}

AtlasCellSet CollisionOffsets(const AtlasCellSet& a, const AtlasCellSet& b)
{
    return CollisionOffsetsMask(a, b).ToSet();
}

// Cells that share a side with the set without belonging to it, including those in enclosed gaps;
// diagonal contact does not count. AtlasBin::PlaceLargeChart applies the same rule directly to the
// bitmap.
AtlasCellSet TouchingOffsets(const AtlasCellSet& s)
{
    AtlasCellSet result;
    for (const AtlasCell& m : s) {
        const AtlasCell around[4] = {{m.first - 1, m.second}, {m.first, m.second - 1}, {m.first + 1, m.second},
                                     {m.first, m.second + 1}};
        for (const AtlasCell& n : around)
            if (s.count(n) == 0)
                result.insert(n);
    }
    return result;
}
