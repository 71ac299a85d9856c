#include "recorder/Filters/DepthFrameFilters.h"
#include "Sources/Utils/Helpers/CpuClones.h"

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
// One more key, kInvalid, stands for a pixel without depth: its weights are
// 0, so such a neighbour adds nothing without a test.
constexpr int kInvalid = kLevels;
constexpr int kKeys = kLevels + 1;

const double* ColourWeightTable()
{
    static const std::unique_ptr<double[]> table = [] {
        std::unique_ptr<double[]> weights(new double[static_cast<std::size_t>(kKeys) * kKeys]);
        for (int centre = 0; centre < kLevels; ++centre) {
            const double intensity = static_cast<double>(centre) / 3.0;
            for (int level = centre; level < kLevels; ++level) {
                const double difference = static_cast<double>(level) / 3.0 - intensity;
                const double weight = std::exp(-(difference * difference) / 16.0);
                weights[static_cast<std::size_t>(centre) * kKeys + level] = weight;
                weights[static_cast<std::size_t>(level) * kKeys + centre] = weight;
            }
        }
        for (int key = 0; key < kKeys; ++key)
            weights[static_cast<std::size_t>(key) * kKeys + kInvalid] =
                weights[static_cast<std::size_t>(kInvalid) * kKeys + key] = 0.0;
        return weights;
    }();
    return table.get();
}

// Centres filtered side by side.
constexpr int kSpan = 16;

// A neighbour's place relative to its centre.
struct Offset
{
    int dy, dx;
};

// The colour weights of every pixel of row y against its neighbour at each
// forward offset (below, or to the right on the same row): pairs[f x width
// + x] = weight of (y, x) and (y + dy, x + dx) for the f-th offset. A
// centre's neighbour behind it at -o is the pixel whose forward neighbour at
// o the centre is, and the weights are symmetric, so each pair's weight is
// looked up once for both of its windows.
__attribute__((target("avx2"))) void PairWeightsAvx2(const std::uint16_t* key, int width, int y,
                                                     const std::vector<Offset>& forward, const double* table,
                                                     double* pairs)
{
    const __m128i keys = _mm_set1_epi32(kKeys);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (std::size_t f = 0; f < forward.size(); ++f) {
        const Offset o = forward[f];
        const std::uint16_t* a = key + static_cast<std::size_t>(y) * width;
        const std::uint16_t* b = key + static_cast<std::size_t>(y + o.dy) * width + o.dx;
        double* out = pairs + f * static_cast<std::size_t>(width);
        const int to = width - std::max(0, o.dx);
        int x = std::max(0, -o.dx);
        for (; x + 4 <= to; x += 4) {
            const __m128i ka = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + x)));
            const __m128i kb = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x)));
            // The lower key picks the row: of the two halves of the
            // symmetric table only one is read, which halves what the
            // lookups keep in the cache.
            const __m128i index =
                _mm_add_epi32(_mm_mullo_epi32(_mm_min_epu32(ka, kb), keys), _mm_max_epu32(ka, kb));
            _mm256_storeu_pd(out + x, _mm256_mask_i32gather_pd(zero, table, index, all, 8));
        }
        for (; x < to; ++x)
            out[x] = table[static_cast<std::size_t>(a[x]) * kKeys + b[x]];
    }
}

// The filtered samples of one row, kSpan centres at a time, written to work
// where the centre is valid and its weights add up; colour[n] points at the
// colour weights of the n-th neighbour (rows, then columns) of the row's
// centres, indexed by the centre's column, or is null for the centre itself,
// whose colour weight is exp(0) = 1. Each lane sums its window in the
// per-pixel order with the same double operations, so the lanes give what
// the pixel-by-pixel loop gives; a neighbour without depth (key kInvalid)
// adds a zero weight instead of being skipped, which leaves both sums
// exactly as they were. The two groups run side by side so that their sums,
// each a chain of dependent additions, overlap. The file is built without
// FMA contraction (AVX-512 brings FMA), which would change the rounding.
typedef double Double8 __attribute__((vector_size(64)));

VELMORA_CPU_CLONES("avx512f", "avx2", "default") void FilterRow(const double* values,
                                                                             const std::uint16_t* key, int width,
                                                                             int y, int radius, const double* spatial,
                                                                             const double* const* colour,
                                                                             std::uint16_t* work)
{
    constexpr int lanes = 8;
    constexpr int groups = kSpan / lanes;
    const int side = 2 * radius + 1;
    const int inner = width - 2 * radius;
    for (int start = 0; start < inner; start += kSpan) {
        // A short last run is moved back to end at the last centre; its
        // centres computed twice get the same values.
        const int x = radius + std::min(start, inner - kSpan);
        const std::size_t cell = static_cast<std::size_t>(y) * width + x;
        Double8 sum[groups] = {}, total[groups] = {};
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            const double* row = values + static_cast<std::size_t>(y + dy) * width + (x - radius);
            for (int dx = 0; dx < side; ++dx, ++n) {
                const double spatialWeight = spatial[n];
                const double* weights = colour[n] ? colour[n] + x : nullptr;
#pragma GCC unroll 2
                for (int g = 0; g < groups; ++g) {
                    Double8 c = Double8{} + 1.0, v;
                    if (weights)
                        std::memcpy(&c, weights + lanes * g, sizeof(c));
                    std::memcpy(&v, row + dx + lanes * g, sizeof(v));
                    const Double8 w = spatialWeight * c;
                    sum[g] += v * w;
                    total[g] += w;
                }
            }
        }
        for (int g = 0; g < groups; ++g)
            for (int lane = 0; lane < lanes; ++lane) {
                const std::size_t centre = cell + static_cast<std::size_t>(lanes * g + lane);
                if (key[centre] != kInvalid && key[centre] != 0 && total[g][lane] > 0)
                    work[centre] = static_cast<std::uint16_t>(sum[g][lane] / total[g][lane]);
            }
    }
}

// The filter of whole frames through the shared pair weights: the pair rows
// of the window's rows (radius + 1 of them, kept in a ring) give every
// neighbour's colour weight.
void FilterFrameAvx2(const std::vector<std::uint16_t>& depth, const std::uint8_t* colour, int width, int height,
                     int radius, const double* spatial, const double* table, std::uint16_t* work)
{
    // Every sample is read by each of its neighbours' windows; it is
    // turned into a double once, and its key once.
    std::vector<double> values(depth.size());
    std::vector<std::uint16_t> key(depth.size());
    for (std::size_t cell = 0; cell < depth.size(); ++cell) {
        const std::uint8_t* c = colour + cell * 3;
        values[cell] = depth[cell];
        key[cell] = depth[cell] == 0 ? std::uint16_t(kInvalid) : static_cast<std::uint16_t>(c[0] + c[1] + c[2]);
    }
    std::vector<Offset> forward;
    for (int dy = 0; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dy > 0 || dx > 0)
                forward.push_back({dy, dx});
    const std::size_t rowSize = forward.size() * static_cast<std::size_t>(width);
    const int rings = radius + 1;
    std::vector<double> pairs(rowSize * static_cast<std::size_t>(rings));
    const auto pairRow = [&](int y) { return pairs.data() + static_cast<std::size_t>(y % rings) * rowSize; };
    const auto forwardIndex = [&](int dy, int dx) {
        return static_cast<std::size_t>(std::find_if(forward.begin(), forward.end(),
                                                     [&](const Offset& o) { return o.dy == dy && o.dx == dx; })
                                        - forward.begin());
    };
    const int side = 2 * radius + 1;
    std::vector<const double*> weights(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < radius; ++y)
        PairWeightsAvx2(key.data(), width, y, forward, table, pairRow(y));
    for (int y = radius; y < height - radius; ++y) {
        PairWeightsAvx2(key.data(), width, y, forward, table, pairRow(y));
        std::size_t n = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx, ++n) {
                if (dy == 0 && dx == 0)
                    weights[n] = nullptr;
                else if (dy > 0 || (dy == 0 && dx > 0))
                    weights[n] = pairRow(y) + forwardIndex(dy, dx) * width;
                else
                    weights[n] = pairRow(y + dy) + forwardIndex(-dy, -dx) * width + dx;
            }
        FilterRow(values.data(), key.data(), width, y, radius, spatial, weights.data(), work);
    }
}

// The same filter one centre at a time, for rows too short for one run of
// kSpan centres and for processors without AVX2.
void FilterRowByPixel(const std::uint16_t* depth, const std::uint16_t* level, int width, int y, int radius,
                      const double* spatial, const double* table, std::uint16_t* work)
{
    const int side = 2 * radius + 1;
    for (int x = radius; x < width - radius; ++x) {
        const std::size_t cell = static_cast<std::size_t>(y) * width + x;
        if (depth[cell] == 0 || level[cell] == 0)
            continue;
        const double* colourWeight = table + static_cast<std::size_t>(level[cell]) * kKeys;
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
    const double* table = ColourWeightTable();
    std::vector<std::uint16_t> work(depth.size(), 0);
    if (width - 2 * radius >= kSpan && __builtin_cpu_supports("avx2")) {
        FilterFrameAvx2(depth, colour, width, height, radius, spatial.data(), table, work.data());
    } else {
        std::vector<std::uint16_t> level(depth.size());
        for (std::size_t cell = 0; cell < depth.size(); ++cell) {
            const std::uint8_t* c = colour + cell * 3;
            level[cell] = static_cast<std::uint16_t>(c[0] + c[1] + c[2]);
        }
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
