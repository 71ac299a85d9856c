#include "recorder/Filters/DepthFrameFilters.h"

#include "recorder/Filters/WindowMedian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <memory>

namespace {

// Grey levels are kept as the sum of the three colour bytes, 0 .. 765.
constexpr int kLevels = 3 * 255 + 1;

// The colour weights exp(-(I' - I)^2 / 16) of every centre level against
// every neighbour level, with I = sum / 3.0 exactly as the per-pixel form
// computes it, so a row looked up gives the same doubles. The weights do
// not depend on the frame, so the table is made once per process; it is
// symmetric (a - b is exactly -(b - a)), so each exponential is taken once.
const double* ColourWeightTable()
{
    static const std::unique_ptr<double[]> table = [] {
        std::unique_ptr<double[]> weights(new double[static_cast<std::size_t>(kLevels) * kLevels]);
        for (int centre = 0; centre < kLevels; ++centre) {
            const double intensity = static_cast<double>(centre) / 3.0;
            for (int level = centre; level < kLevels; ++level) {
                const double difference = static_cast<double>(level) / 3.0 - intensity;
                const double weight = std::exp(-(difference * difference) / 16.0);
                weights[static_cast<std::size_t>(centre) * kLevels + level] = weight;
                weights[static_cast<std::size_t>(level) * kLevels + centre] = weight;
            }
        }
        return weights;
    }();
    return table.get();
}

// Centres filtered side by side: four groups of four.
constexpr int kGroups = 4;
constexpr int kSpan = 4 * kGroups;

// The filtered samples of one row, kSpan centres at a time, written to work
// where the centre is valid and its weights add up. Each lane sums its
// window in the per-pixel order (rows, then columns) with the same double
// operations, so the lanes give what the pixel-by-pixel loop gives; an
// invalid neighbour adds a zero weight instead of being skipped, which
// leaves both sums exactly as they were. The groups run side by side so
// that their sums, each a chain of dependent additions, overlap; a colour
// weight is one gather from the table at centre level x kLevels + level.
// No FMA: contraction would change the rounding.
__attribute__((target("avx2"))) void FilterRowAvx2(const std::uint16_t* depth, const double* values,
                                                   const std::uint16_t* level, int width, int y, int radius,
                                                   const double* spatial, const double* table, std::uint16_t* work)
{
    const int side = 2 * radius + 1;
    const int inner = width - 2 * radius;
    const __m256d zero = _mm256_setzero_pd();
    const __m128i levels = _mm_set1_epi32(kLevels);
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (int start = 0; start < inner; start += kSpan) {
        // A short last run is moved back to end at the last centre; its
        // centres computed twice get the same values.
        const int x = radius + std::min(start, inner - kSpan);
        const std::size_t cell = static_cast<std::size_t>(y) * width + x;
        __m128i base[kGroups];
        __m256d sum[kGroups], total[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            const __m128i centre = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(level + cell + 4 * g)));
            base[g] = _mm_mullo_epi32(centre, levels);
            sum[g] = total[g] = zero;
        }
        const double* weight = spatial;
        for (int dy = -radius; dy <= radius; ++dy) {
            const std::size_t row = static_cast<std::size_t>(y + dy) * width + (x - radius);
            for (int dx = 0; dx < side; ++dx, ++weight) {
                const __m256d spatialWeight = _mm256_broadcast_sd(weight);
#pragma GCC unroll 4
                for (int g = 0; g < kGroups; ++g) {
                    const std::size_t at = row + static_cast<std::size_t>(dx + 4 * g);
                    const __m128i neighbour = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(level + at)));
                    const __m256d colour =
                        _mm256_mask_i32gather_pd(zero, table, _mm_add_epi32(base[g], neighbour), all, 8);
                    const __m256d v = _mm256_loadu_pd(values + at);
                    const __m256d w =
                        _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_NEQ_UQ), _mm256_mul_pd(spatialWeight, colour));
                    sum[g] = _mm256_add_pd(sum[g], _mm256_mul_pd(v, w));
                    total[g] = _mm256_add_pd(total[g], w);
                }
            }
        }
        double sums[kSpan], totals[kSpan];
        for (int g = 0; g < kGroups; ++g) {
            _mm256_storeu_pd(sums + 4 * g, sum[g]);
            _mm256_storeu_pd(totals + 4 * g, total[g]);
        }
        for (int lane = 0; lane < kSpan; ++lane) {
            const std::size_t centre = cell + static_cast<std::size_t>(lane);
            if (depth[centre] != 0 && level[centre] != 0 && totals[lane] > 0)
                work[centre] = static_cast<std::uint16_t>(sums[lane] / totals[lane]);
        }
    }
}

// The same filter one centre at a time, for rows too short for a group.
void FilterRowByPixel(const std::uint16_t* depth, const std::uint16_t* level, int width, int y, int radius,
                      const double* spatial, const double* table, std::uint16_t* work)
{
    const int side = 2 * radius + 1;
    for (int x = radius; x < width - radius; ++x) {
        const std::size_t cell = static_cast<std::size_t>(y) * width + x;
        if (depth[cell] == 0 || level[cell] == 0)
            continue;
        const double* colourWeight = table + static_cast<std::size_t>(level[cell]) * kLevels;
        double sum = 0, total = 0;
        const double* weight = spatial;
        for (int dy = -radius; dy <= radius; ++dy) {
            const std::size_t row = static_cast<std::size_t>(y + dy) * width + (x - radius);
            const std::uint16_t* d = depth + row;
            const std::uint16_t* l = level + row;
            for (int dx = 0; dx < side; ++dx, ++weight) {
                if (d[dx] == 0)
                    continue;
                const double w = *weight * colourWeight[l[dx]];
                sum += d[dx] * w;
                total += w;
            }
        }
        if (total > 0)
            work[cell] = static_cast<std::uint16_t>(sum / total);
    }
}

} // namespace

void BilateralFilterDepth(std::vector<std::uint16_t>& depth, const std::uint8_t* colour, int width, int height,
                          int radius)
{
    if (radius < 0 || width <= 2 * radius || height <= 2 * radius)
        return;
    const double spatialSpread = (2.0 * radius * radius) / 5.0;
    const int side = 2 * radius + 1;
    // The spatial weights are the same for every window; the colour weight
    // depends only on the two grey levels, of which there are few.
    std::vector<double> spatial(static_cast<std::size_t>(side) * side);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            spatial[static_cast<std::size_t>(dy + radius) * side + (dx + radius)] =
                std::exp(-(dx * dx + dy * dy) / spatialSpread);
    std::vector<std::uint16_t> level(depth.size());
    for (std::size_t cell = 0; cell < depth.size(); ++cell) {
        const std::uint8_t* c = colour + cell * 3;
        level[cell] = static_cast<std::uint16_t>(c[0] + c[1] + c[2]);
    }
    const double* table = ColourWeightTable();
    std::vector<std::uint16_t> work(depth.size(), 0);
    if (width - 2 * radius >= kSpan && __builtin_cpu_supports("avx2")) {
        // Every sample is read by each of its neighbours' windows; it is
        // turned into a double once.
        const std::vector<double> values(depth.begin(), depth.end());
        for (int y = radius; y < height - radius; ++y)
            FilterRowAvx2(depth.data(), values.data(), level.data(), width, y, radius, spatial.data(), table,
                          work.data());
    } else {
        for (int y = radius; y < height - radius; ++y)
            FilterRowByPixel(depth.data(), level.data(), width, y, radius, spatial.data(), table, work.data());
    }
    for (std::size_t cell = 0; cell < depth.size(); ++cell)
        if (work[cell] != 0)
            depth[cell] = work[cell];
}

void SpatialMedianDepth(std::vector<std::uint16_t>& depth, int width, int height, int radius)
{
    if (radius < 0)
        return;
    std::vector<std::uint16_t> work(depth.size(), 0);
    if (width > 2 * radius && height > 2 * radius)
        WindowMedianPlane(depth.data(), width, height, radius, work.data());
    depth.swap(work);
}

void TemporalMedianDepth(const std::vector<const std::uint8_t*>& frames, std::size_t cells,
                         std::vector<std::uint16_t>& out)
{
    out.assign(cells, 0);
    if (frames.empty())
        return;
    std::vector<std::uint16_t> samples(frames.size());
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        for (std::size_t k = 0; k < frames.size(); ++k)
            std::memcpy(&samples[k], frames[k] + cell * 2, 2);
        std::nth_element(samples.begin(), middle, samples.end());
        out[cell] = *middle;
    }
}
