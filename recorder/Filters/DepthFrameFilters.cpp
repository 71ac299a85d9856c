#include "recorder/Filters/DepthFrameFilters.h"

#include "recorder/Filters/WindowMedian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Grey levels are kept as the sum of the three colour bytes, 0 .. 765.
constexpr int kLevels = 3 * 255 + 1;

// The colour weights exp(-(I' - I)^2 / 16) of one centre level against
// every neighbour level, with I = sum / 3.0 exactly as the per-pixel form
// computes it, so a row looked up gives the same doubles. Rows are made the
// first time a centre level needs them.
class ColourWeights
{
public:
    const double* Row(int centre)
    {
        double* row = m_weights.get() + static_cast<std::size_t>(centre) * kLevels;
        if (!m_made[static_cast<std::size_t>(centre)]) {
            const double intensity = static_cast<double>(centre) / 3.0;
            for (int level = 0; level < kLevels; ++level) {
                const double difference = static_cast<double>(level) / 3.0 - intensity;
                row[level] = std::exp(-(difference * difference) / 16.0);
            }
            m_made[static_cast<std::size_t>(centre)] = true;
        }
        return row;
    }

private:
    // Left unset until a row is made: most frames need few of the rows.
    std::unique_ptr<double[]> m_weights{new double[static_cast<std::size_t>(kLevels) * kLevels]};
    std::vector<bool> m_made = std::vector<bool>(kLevels, false);
};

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
    ColourWeights weights;
    std::vector<std::uint16_t> work(depth.size(), 0);
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y) * width + x;
            if (depth[cell] == 0 || level[cell] == 0)
                continue;
            const double* colourWeight = weights.Row(level[cell]);
            double sum = 0, total = 0;
            const double* weight = spatial.data();
            for (int dy = -radius; dy <= radius; ++dy) {
                const std::size_t row = static_cast<std::size_t>(y + dy) * width + (x - radius);
                const std::uint16_t* d = depth.data() + row;
                const std::uint16_t* l = level.data() + row;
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
