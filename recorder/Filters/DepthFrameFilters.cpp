#include "recorder/Filters/DepthFrameFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void BilateralFilterDepth(std::vector<std::uint16_t>& depth, const std::uint8_t* colour, int width, int height,
                          int radius)
{
    if (radius < 0 || width <= 2 * radius || height <= 2 * radius)
        return;
    const double spatialSpread = (2.0 * radius * radius) / 5.0;
    const double colourSpread = 16.0;
    const int side = 2 * radius + 1;
    // The spatial weights and the grey levels are the same for every
    // window; only the colour weight depends on the pair of pixels.
    std::vector<double> spatial(static_cast<std::size_t>(side) * side);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            spatial[static_cast<std::size_t>(dy + radius) * side + (dx + radius)] =
                std::exp(-(dx * dx + dy * dy) / spatialSpread);
    std::vector<double> intensity(depth.size());
    for (std::size_t cell = 0; cell < depth.size(); ++cell) {
        const std::uint8_t* c = colour + cell * 3;
        intensity[cell] = (static_cast<double>(c[0]) + c[1] + c[2]) / 3.0;
    }
    std::vector<std::uint16_t> work(depth.size(), 0);
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y) * width + x;
            if (depth[cell] == 0)
                continue;
            const double centre = intensity[cell];
            if (!(centre > 0))
                continue;
            double sum = 0, total = 0;
            const double* weight = spatial.data();
            for (int dy = -radius; dy <= radius; ++dy) {
                const std::size_t row = static_cast<std::size_t>(y + dy) * width;
                for (int dx = -radius; dx <= radius; ++dx, ++weight) {
                    const std::size_t other = row + (x + dx);
                    const std::uint16_t d = depth[other];
                    if (d == 0)
                        continue;
                    const double difference = intensity[other] - centre;
                    const double w = *weight * std::exp(-(difference * difference) / colourSpread);
                    sum += d * w;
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
    if (width > 2 * radius && height > 2 * radius) {
        const int side = 2 * radius + 1;
        std::vector<std::uint16_t> window(static_cast<std::size_t>(side) * side);
        const auto centre = window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2);
        for (int y = radius; y < height - radius; ++y)
            for (int x = radius; x < width - radius; ++x) {
                auto out = window.begin();
                for (int wy = y - radius; wy <= y + radius; ++wy) {
                    const std::uint16_t* row = depth.data() + static_cast<std::size_t>(wy) * width;
                    out = std::copy(row + x - radius, row + x + radius + 1, out);
                }
                // The centre of the sorted window, without sorting the rest.
                std::nth_element(window.begin(), centre, window.end());
                work[static_cast<std::size_t>(y) * width + x] = *centre;
            }
    }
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
