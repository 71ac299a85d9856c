/*
 * Finds what changed between a colour image and one of the empty scene, and paints the rest of the
 * first image in a single colour. SegmentColorBackground drives the other functions in a fixed
 * order: the second image is matched to the first, variance and median maps of both give a score
 * per pixel, and the best connected component of high scores becomes the foreground. Bright pixels
 * near that component's edge are then tested again with a threshold taken from their own
 * surroundings. The working images are copies, and the input is written only in the last loop.
 */
#include "recorder/Filters/ColorSegmentation.h"

#include "recorder/Filters/WindowMedian.h"

#include "recorder/RecFrameData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

std::vector<std::uint8_t> RgbaPixels(const std::uint8_t* rgb, std::size_t pixels)
{
    std::vector<std::uint8_t> out(pixels * 4);
    for (std::size_t p = 0; p < pixels; ++p) {
        std::copy(rgb + p * 3, rgb + p * 3 + 3, out.begin() + static_cast<std::ptrdiff_t>(p * 4));
        out[p * 4 + 3] = 1;
    }
    return out;
}

// The fraction is dropped, not rounded: 254.9 gives 254. Negative values give 0, which also
// catches a variance that rounding has pushed just below zero.
std::uint8_t Clamp255(double value)
{
    return static_cast<std::uint8_t>(std::max(0.0, std::min(255.0, std::trunc(value))));
}

} // namespace

void MatchHistograms(int width, int height, std::uint8_t* image, const std::uint8_t* reference,
                     const std::vector<bool>& mask)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // A mask shorter than the image leaves the image as it was.
    if (pixels == 0 || mask.size() < pixels)
        return;
    for (int channel = 0; channel < 3; ++channel) {
        std::array<double, 256> counts{}, referenceCounts{};
        for (std::size_t p = 0; p < pixels; ++p)
            if (mask[p]) {
                counts[image[p * 4 + channel]] += 1;
                referenceCounts[reference[p * 4 + channel]] += 1;
            }
        std::array<double, 256> cumulative{}, referenceCumulative{};
        double sum = 0, referenceSum = 0;
        for (int v = 0; v < 256; ++v) {
            sum += counts[v];
            referenceSum += referenceCounts[v];
            // Both sums are divided by the number of all pixels, not of masked ones. The same mask
            // counts in both images, so the two curves end at the same height (0.4 for 40 masked
            // pixels of 100) and stay comparable.
            cumulative[v] = sum / static_cast<double>(pixels);
            referenceCumulative[v] = referenceSum / static_cast<double>(pixels);
        }
        std::array<std::uint8_t, 256> map{};
        // Each value goes to the first reference value whose cumulative share is at least as
        // large. If 10 has the share 0.30 and the reference reaches 0.25 at 19 and 0.35 at 20, 10
        // becomes 20. Values below every masked sample have the share 0 and become 0; values above
        // all of them become the largest masked reference value.
        for (int v = 0; v < 256; ++v) {
            int u = 0;
            while (u < 256 && referenceCumulative[u] < cumulative[v])
                ++u;
            map[v] = static_cast<std::uint8_t>(std::min(u, 255));
        }
        for (std::size_t p = 0; p < pixels; ++p)
            image[p * 4 + channel] = map[image[p * 4 + channel]];
    }
}

void LocalVarianceMap(int width, int height, const std::uint8_t* image, int radius, std::uint8_t* out)
{
    // The border is never visited below, so this fill is what makes it 0. An image smaller than
    // the window stays 0 throughout.
    std::fill(out, out + static_cast<std::size_t>(width) * height * 4, std::uint8_t(0));
    if (radius < 0)
        return;
    const double n = static_cast<double>(2 * radius + 1) * (2 * radius + 1);
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x) {
            double sum = 0, squares = 0;
            for (int wy = y - radius; wy <= y + radius; ++wy)
                for (int wx = x - radius; wx <= x + radius; ++wx) {
                    const std::uint8_t* p = image + (static_cast<std::size_t>(wy) * width + wx) * 4;
                    const float m = (static_cast<float>(p[0]) + p[1] + p[2]) / 3.0f;
                    sum += m;
                    squares += static_cast<double>(m) * m;
                }
            // Mean of the squares minus the square of the mean. Eight zeros and one 9 in a window
            // of radius 1 give 81 / 9 - 81 / 81 = 8.
            const double variance = squares / n - (sum * sum) / (n * n);
            std::uint8_t* o = out + (static_cast<std::size_t>(y) * width + x) * 4;
            o[0] = o[1] = o[2] = Clamp255(std::min(variance, 255.0));
            o[3] = 1;
        }
}

void MedianFilterRgba(int width, int height, const std::uint8_t* image, int radius, std::uint8_t* out)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::fill(out, out + pixels * 4, std::uint8_t(0));
    if (radius < 0 || width <= 2 * radius || height <= 2 * radius)
        return;
    // All four channels go through the windows together, the interleaved
    // bytes side by side; the alpha medians are then overwritten.
    WindowMedianInterleaved(image, width, height, 4, radius, out);
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x)
            out[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 1;
}

// Starts with the smallest and largest value as the two means, splits the values by the nearer
// mean, recomputes both means and repeats until the split stays put. The result is the first value
// of the upper class: 10, 12, 50, 54 split at 32, the means become 11 and 52, the split is 32
// again and is returned.
int IsodataThreshold(const std::vector<std::uint8_t>& values)
{
    std::array<int, 256> counts{};
    int smallest = 256, largest = -1;
    // Zeros count as empty cells, so a caller can leave unused places of a fixed-size window at 0.
    for (std::uint8_t v : values)
        if (v != 0) {
            ++counts[v];
            smallest = std::min<int>(smallest, v);
            largest = std::max<int>(largest, v);
        }
    if (largest < 0)
        return 0;
    // One value only: neither mean could split it.
    if (smallest == largest)
        return smallest;
    const auto meanOf = [&counts](int from, int to) {
        double sum = 0, count = 0;
        for (int v = from; v < to; ++v) {
            sum += static_cast<double>(v) * counts[v];
            count += counts[v];
        }
        // Rounds to the nearest whole value; a range without samples gives its lower end, so there
        // is no division by 0.
        return count > 0 ? static_cast<int>(sum / count + 0.5) : from;
    };
    int low = smallest, high = largest, previous = 0;
    // Two-means converges in a few rounds; the bound only guards the loop.
    for (int round = 0; round < 256; ++round) {
        // Each value nearer to the low mean overwrites t, so t ends one past the last of them. A
        // value equally far from both belongs to the upper class.
        int t = previous + 1;
        for (int v = smallest; v <= largest; ++v)
            if (std::abs(v - low) < std::abs(v - high))
                t = v + 1;
        if (t == previous)
            return t;
        low = meanOf(smallest, t);
        high = meanOf(t, largest + 1);
        previous = t;
    }
    return previous;
}

int SelectBestComponent(const std::uint8_t* score, int threshold, int width, int height, std::vector<bool>& out)
{
    const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
    out.assign(pixels, false);
    // 32-bit labels: every component takes part in the choice.
    std::vector<std::uint32_t> labels(pixels, 0);
    const int cx = width / 2, cy = height / 2;
    // The city-block distance from the centre to the corner (0, 0), which no pixel exceeds, so the
    // centrality below stays within 0 and 1. The minimum of 1 avoids dividing by 0 on a 1 x 1
    // image.
    const double reach = std::max(width / 2 + height / 2, 1);
    std::uint32_t count = 0, best = 0;
    double bestScore = 0;
    std::deque<std::size_t> queue;
    for (std::size_t start = 0; start < pixels; ++start) {
        if (score[start] < threshold || labels[start] != 0)
            continue;
        const std::uint32_t label = ++count;
        // Pixels are labelled when queued, not when taken out; otherwise one could be queued by
        // several neighbours and counted more than once in size.
        labels[start] = label;
        queue.assign(1, start);
        std::size_t size = 0;
        int nearest = width + height;
        while (!queue.empty()) {
            const std::size_t p = queue.front();
            queue.pop_front();
            ++size;
            const int x = static_cast<int>(p % width), y = static_cast<int>(p / width);
            nearest = std::min(nearest, std::abs(x - cx) + std::abs(y - cy));
            const auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    return;
                const std::size_t q = static_cast<std::size_t>(ny) * width + nx;
                if (score[q] >= threshold && labels[q] == 0) {
                    labels[q] = label;
                    queue.push_back(q);
                }
            };
            visit(x - 1, y);
            visit(x + 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
        // Centrality depends on the component's pixel closest to the centre. On a 100 x 100 grid,
        // 500 pixels coming within 20 of it score 0.8 * 0.05 = 0.04 and beat 700 pixels that come
        // no closer than 60, with 0.4 * 0.07 = 0.028.
        const double value = (1.0 - nearest / reach) * (static_cast<double>(size) / static_cast<double>(pixels));
        // Testing best for 0 lets the first component be chosen even when its value is 0, as for
        // one that holds only the corner (0, 0).
        if (best == 0 || value > bestScore) {
            best = label;
            bestScore = value;
        }
    }
    for (std::size_t p = 0; p < pixels; ++p)
        out[p] = best != 0 && labels[p] == best;
    return static_cast<int>(count);
}

bool SegmentColorBackground(RecFrameSet& a, const RecFrameSet& b, int threshold)
{
    if (!a.color.HasData() || !b.color.HasData())
        return false;
    const int w = GetResolutionX(a.color.info), h = GetResolutionY(a.color.info);
    if (w <= 0 || h <= 0)
        return false;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    // b is read on a's grid and its own resolution is not consulted, so both images must have the
    // same width for their pixels to correspond.
    if (a.color.bytes.size() < pixels * 3 || b.color.bytes.size() < pixels * 3)
        return false;
    const std::uint8_t* rgbA = a.color.bytes.data();
    const std::uint8_t* rgbB = b.color.bytes.data();
    const std::vector<std::uint8_t> pixelsA = RgbaPixels(rgbA, pixels);
    std::vector<std::uint8_t> pixelsB = RgbaPixels(rgbB, pixels);

    // The outer fifths of the columns show background in both images.
    std::vector<bool> border(pixels, false);
    for (std::size_t p = 0; p < pixels; ++p) {
        const float c = static_cast<float>(p % w);
        // For a width of 640 these are the columns 0 to 127 and 513 to 639.
        border[p] = c < w / 5.0f || c > 4.0f * w / 5.0f;
    }
    // Evens out an overall difference in brightness or colour between the images, which would
    // otherwise score as change everywhere. Only the copy of b is altered; rgbB still points at
    // the unmatched bytes.
    MatchHistograms(w, h, pixelsB.data(), pixelsA.data(), border);

    std::vector<std::uint8_t> varianceA(pixels * 4), varianceB(pixels * 4), medianA(pixels * 4), medianB(pixels * 4);
    LocalVarianceMap(w, h, pixelsA.data(), 3, varianceA.data());
    LocalVarianceMap(w, h, pixelsB.data(), 3, varianceB.data());
    MedianFilterRgba(w, h, pixelsA.data(), 2, medianA.data());
    MedianFilterRgba(w, h, pixelsB.data(), 2, medianB.data());
    std::vector<std::uint8_t> varianceDifference(pixels * 4), smoothed(pixels * 4);
    for (std::size_t i = 0; i < pixels * 4; ++i)
        varianceDifference[i] = static_cast<std::uint8_t>(std::abs(varianceA[i] - varianceB[i]));
    MedianFilterRgba(w, h, varianceDifference.data(), 2, smoothed.data());

    std::vector<std::uint8_t> scores(pixels);
    const float halfWidth = w / 2.0f;
    for (std::size_t p = 0; p < pixels; ++p) {
        const float x = static_cast<float>(p % w);
        const float g = 1.0f - std::pow(std::trunc(std::fabs(x - halfWidth) / halfWidth), 2.0f);
        // The strongest channel decides, by its change in local variance or in median, whichever
        // is larger. Within two pixels of the border all medians are 0, so the score is 0 there
        // and a positive threshold leaves those pixels to the background.
        std::uint8_t s = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int d1 = smoothed[p * 4 + channel];
            const int d2 = std::abs(medianA[p * 4 + channel] - medianB[p * 4 + channel]);
            s = std::max(s, Clamp255(std::min(255.0f, std::trunc(std::max(d1, d2) * g * g))));
        }
        scores[p] = s;
    }
    std::vector<bool> component;
    SelectBestComponent(scores.data(), threshold, w, h, component);

    // The straight-line distance between the original colours, capped at 255: differences of 30,
    // 40 and 0 give 50.
    std::vector<std::uint8_t> distance(pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
        double squares = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const double d = static_cast<double>(rgbA[p * 3 + channel]) - rgbB[p * 3 + channel];
            squares += d * d;
        }
        distance[p] = Clamp255(std::min(255.0, std::trunc(std::sqrt(squares))));
    }

    std::vector<bool> background(pixels, false);
    // Room for the full 11 x 11 window of radius 5 used below.
    std::vector<std::uint8_t> window(121);
    for (std::size_t p = 0; p < pixels; ++p) {
        if (!component[p]) {
            background[p] = true;
            continue;
        }
        // Only bright pixels of the component are tested again. 200, 200, 200 sums to 600 and
        // stays foreground at once; 201, 200, 200 goes on.
        if (rgbA[p * 3] + rgbA[p * 3 + 1] + rgbA[p * 3 + 2] <= 600)
            continue;
        // A fresh window for every pixel: cells a clipped window does not
        // reach hold 0, not the values of the pixel before.
        std::fill(window.begin(), window.end(), std::uint8_t(0));
        const int x = static_cast<int>(p % w), y = static_cast<int>(p / w);
        // Stays true when every cell within the image belongs to the component; such an inner
        // pixel is kept without a threshold. Cells cut off by the image border do not count
        // against it.
        bool allInside = true;
        std::size_t cell = 0;
        for (int wy = std::max(y - 5, 0); wy <= std::min(y + 5, h - 1); ++wy)
            for (int wx = std::max(x - 5, 0); wx <= std::min(x + 5, w - 1); ++wx) {
                const std::size_t q = static_cast<std::size_t>(wy) * w + wx;
                if (component[q])
                    window[cell] = distance[q];
                else
                    allInside = false;
                ++cell;
            }
        if (allInside)
            continue;
        const int t = IsodataThreshold(window);
        // The pixel turns into background only if the threshold is above 8 and its distance lies
        // below it: with t = 40 a distance of 12 is painted and 40 is kept. With t = 6 the window
        // differs too little to split, and the pixel is kept.
        background[p] = !(t <= 8 || distance[p] >= t);
    }
    // rgbA points into the bytes written here, so painting has to wait until all distances and
    // brightness tests have read them.
    for (std::size_t p = 0; p < pixels; ++p)
        if (background[p]) {
            a.color.bytes[p * 3] = 255;
            a.color.bytes[p * 3 + 1] = 0;
            a.color.bytes[p * 3 + 2] = 0;
        }
    return true;
}
