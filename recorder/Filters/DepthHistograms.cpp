/*
 * Zeroes the depth samples that lie outside the dominant cluster of an image, judged once by value
 * and once by position. Both entry points scan for the range the non-zero samples cover, count
 * those samples into float bins over it, let MainPeak pick two bin indices, and in a last pass
 * clear what lies beyond them, after adding the offset of bin 0. The buffer is changed in place,
 * and an image without a non-zero sample is left untouched.
 */
#include "recorder/Filters/DepthHistograms.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

struct PeakBounds
{
    int lower = 0;
    int upper = 0;
};

// Smooths forward (12/13 of the bin before, 1/13 of the bin), then walks
// down and up from the first highest bin to the bins where the histogram
// crosses 2 % of the peak. Bounds are bin indices; without a crossing the
// lower one is 0 and the upper one the bin count.
PeakBounds MainPeak(std::vector<float>& bins)
{
    PeakBounds bounds;
    const int count = static_cast<int>(bins.size());
    bounds.upper = count;
    if (count == 0)
        return bounds;
    // The bin before is already smoothed, so a count fades out over the bins after it: 0, 13, 0
    // becomes 0, 1, 12/13. Bin 0 keeps its raw count.
    for (int k = 1; k < count; ++k)
        bins[static_cast<std::size_t>(k)] =
            bins[static_cast<std::size_t>(k - 1)] * 12.0f / 13.0f + bins[static_cast<std::size_t>(k)] * 1.0f / 13.0f;
    const int peak = static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
    const float level = 0.02f * bins[static_cast<std::size_t>(peak)];
    const auto bin = [&bins](int k) { return bins[static_cast<std::size_t>(k)]; };
    // Starts no higher than count - 2 because bin k + 1 is read; a single bin skips the loop.
    for (int k = std::min(peak, count - 2); k >= 1; --k)
        if (bin(k) < level && level < bin(k + 1)) {
            bounds.lower = k;
            break;
        }
    // Going up, two low bins in a row are needed, and the second one becomes the bound.
    for (int k = std::max(peak, 1); k < count; ++k)
        if (bin(k) < level && bin(k - 1) < level) {
            bounds.upper = k;
            break;
        }
    return bounds;
}

} // namespace

void KeepMainDepthRange(std::uint16_t* depth, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t cells = static_cast<std::size_t>(width) * height;
    // Both start values lie outside the 16-bit range, so largest stays -1 when no sample is valid.
    int smallest = 65536, largest = -1;
    for (std::size_t i = 0; i < cells; ++i)
        if (depth[i] != 0) {
            smallest = std::min<int>(smallest, depth[i]);
            largest = std::max<int>(largest, depth[i]);
        }
    if (largest < 0)
        return;
    // Values 500 to 503 give lo 499 and five bins, with 500 in bin 1 and bin 0 empty.
    const int lo = smallest - 1, hi = largest + 1;
    // Bins of the values lo .. hi - 1; only valid samples are counted.
    std::vector<float> bins(static_cast<std::size_t>(hi - lo), 0.0f);
    for (std::size_t i = 0; i < cells; ++i)
        if (depth[i] != 0)
            bins[static_cast<std::size_t>(depth[i] - lo)] += 1.0f;
    const PeakBounds bounds = MainPeak(bins);
    // Samples equal to a bound are kept. Without a crossing the bounds become lo and hi, which no
    // sample exceeds.
    const int lower = lo + bounds.lower, upper = lo + bounds.upper;
    for (std::size_t i = 0; i < cells; ++i)
        if (depth[i] != 0 && (depth[i] < lower || depth[i] > upper))
            depth[i] = 0;
}

void KeepMainDepthExtent(std::uint16_t* depth, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (depth[static_cast<std::size_t>(y) * width + x] != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (bottom < 0)
        return;
    std::vector<float> rows(static_cast<std::size_t>(bottom - top + 1), 0.0f);
    std::vector<float> columns(static_cast<std::size_t>(right - left + 1), 0.0f);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (depth[static_cast<std::size_t>(y) * width + x] != 0) {
                rows[static_cast<std::size_t>(y - top)] += 1.0f;
                columns[static_cast<std::size_t>(x - left)] += 1.0f;
            }
    // Both histograms are complete before any sample is cleared, so neither is affected by the
    // other's cut.
    const PeakBounds rowBounds = MainPeak(rows);
    const PeakBounds columnBounds = MainPeak(columns);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint16_t& sample = depth[static_cast<std::size_t>(y) * width + x];
            if (sample != 0
                && (y < top + rowBounds.lower || y > top + rowBounds.upper || x < left + columnBounds.lower
                    || x > left + columnBounds.upper))
                sample = 0;
        }
}
