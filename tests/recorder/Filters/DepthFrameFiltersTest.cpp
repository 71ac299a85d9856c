// The frame kernels against their plain per-pixel forms: the window median
// against a sort of each window (network sizes and the selection beyond
// them, rows narrower and wider than one run of windows), the bilateral
// filter against the per-neighbour exponentials, sample for sample.
#include "recorder/Filters/ColorSegmentation.h"
#include "recorder/Filters/DepthFrameFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Plain reference for both medians: it collects every window, sorts it and takes the middle. The
// result has one value per pixel of the chosen channel, and the border of radius pixels stays 0
// because no full window fits there. stride 4 with channel 1 reads the second byte of each
// four-byte pixel; the defaults read a one-channel frame.
template <typename T>
std::vector<T> SortedWindowMedians(const std::vector<T>& in, int width, int height, int radius, int stride = 1,
                                   int channel = 0)
{
    std::vector<T> out(in.size() / stride, 0);
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x) {
            std::vector<T> window;
            for (int wy = y - radius; wy <= y + radius; ++wy)
                for (int wx = x - radius; wx <= x + radius; ++wx)
                    window.push_back(in[(static_cast<std::size_t>(wy) * width + wx) * stride + channel]);
            std::sort(window.begin(), window.end());
            // A window holds (2 * radius + 1) squared values, an odd count, so there is one
            // middle: radius 1 gives 9 values and index 4, radius 2 gives 25 and index 12.
            out[static_cast<std::size_t>(y) * width + x] = window[window.size() / 2];
        }
    return out;
}

TEST(DepthFrameFilters, SpatialMedianIsTheMiddleOfEverySortedWindow)
{
    struct Case
    {
        // Radius 0 has windows of one sample, so the frame must come back unchanged. 5 x 5 at
        // radius 2 has a single inner pixel and 4 x 3 at radius 1 has two, while radius 3 and 4
        // sort 49 and 81 values.
        int width, height, radius;
    } cases[] = {{40, 9, 0}, {37, 11, 1}, {70, 13, 2}, {5, 5, 2}, {36, 8, 2}, {38, 9, 3}, {45, 12, 4}, {4, 3, 1}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        std::vector<std::uint16_t> depth(static_cast<std::size_t>(c.width) * c.height);
        // Few distinct values, so ties are common; zeros and the largest
        // sample among them.
        for (std::uint16_t& d : depth)
            d = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 5)(random) * 13107);
        // Taken before the call below, since SpatialMedianDepth rewrites depth in place. The
        // samples are multiples of 13107 up to 5 * 13107 = 65535, the 16-bit maximum.
        const std::vector<std::uint16_t> expected = SortedWindowMedians(depth, c.width, c.height, c.radius);
        SpatialMedianDepth(depth, c.width, c.height, c.radius);
        EXPECT_EQ(depth, expected) << c.width << " x " << c.height << ", radius " << c.radius;
    }
}

TEST(DepthFrameFilters, RgbaMedianIsTheMiddleOfEveryChannelsSortedWindow)
{
    const int width = 45, height = 10;
    std::mt19937 random(11);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height * 4);
    for (std::uint8_t& v : image)
        v = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
    for (int radius : {1, 2, 3}) {
        // Starts zeroed, like the reference's border, so border pixels match as long as the kernel
        // writes no other value there.
        std::vector<std::uint8_t> out(image.size());
        MedianFilterRgba(width, height, image.data(), radius, out.data());
        for (int channel = 0; channel < 3; ++channel) {
            const std::vector<std::uint8_t> expected = SortedWindowMedians(image, width, height, radius, 4, channel);
            for (std::size_t p = 0; p < expected.size(); ++p)
                ASSERT_EQ(out[p * 4 + channel], expected[p]) << "radius " << radius << ", channel " << channel;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The fourth output byte is no median but a flag: 1 where a full window fits, 0 on
                // the border. At radius 3 the 45 x 10 image has its ones on columns 3..41 and rows
                // 3..6.
                const bool inner = x >= radius && y >= radius && x < width - radius && y < height - radius;
                ASSERT_EQ(out[(static_cast<std::size_t>(y) * width + x) * 4 + 3], inner ? 1 : 0);
            }
    }
}

// The filter as each neighbour's two exponentials give it.
void PerNeighbourBilateral(std::vector<std::uint16_t>& depth, const std::uint8_t* colour, int width, int height,
                           int radius)
{
    // Squared distances are divided by this: radius 2 gives 8 / 5 = 1.6, so a neighbour one step
    // aside weighs exp(-0.625), about 0.54.
    const double spatialSpread = (2.0 * radius * radius) / 5.0;
    // Results go here first so that each window reads unfiltered depth; a 0 left here means the
    // pixel keeps its sample.
    std::vector<std::uint16_t> work(depth.size(), 0);
    auto intensity = [colour](std::size_t cell) {
        const std::uint8_t* c = colour + cell * 3;
        return (static_cast<double>(c[0]) + c[1] + c[2]) / 3.0;
    };
    for (int y = radius; y < height - radius; ++y)
        for (int x = radius; x < width - radius; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y) * width + x;
            // A centre without depth is not filled in from its neighbours, and a black centre
            // keeps its depth.
            if (depth[cell] == 0 || !(intensity(cell) > 0))
                continue;
            double sum = 0, total = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const std::size_t other = static_cast<std::size_t>(y + dy) * width + (x + dx);
                    // Only missing depth drops a neighbour. A black one stays in and is merely
                    // weighed down by its difference in intensity.
                    if (depth[other] == 0)
                        continue;
                    const double difference = intensity(other) - intensity(cell);
                    // An intensity difference of 4 scales the weight by exp(-1), about 0.37, and
                    // one of 20 by exp(-25), which is next to nothing.
                    const double w = std::exp(-(dx * dx + dy * dy) / spatialSpread)
                                     * std::exp(-(difference * difference) / 16.0);
                    sum += depth[other] * w;
                    total += w;
                }
            // The centre itself weighs 1, so total is at least 1 here. The cast drops the
            // fraction, and the kernel has to do the same to match sample for sample.
            if (total > 0)
                work[cell] = static_cast<std::uint16_t>(sum / total);
        }
    for (std::size_t cell = 0; cell < depth.size(); ++cell)
        if (work[cell] != 0)
            depth[cell] = work[cell];
}

TEST(DepthFrameFilters, BilateralGivesThePerNeighbourSamples)
{
    const int width = 48, height = 32;
    std::mt19937 random(3);
    std::vector<std::uint16_t> depth(static_cast<std::size_t>(width) * height);
    std::vector<std::uint8_t> colour(depth.size() * 3);
    for (std::size_t cell = 0; cell < depth.size(); ++cell) {
        // Every eleventh sample is missing and the others lie in 3000..3899.
        depth[cell] = cell % 11 == 0 ? 0 : static_cast<std::uint16_t>(3000 + (cell * 37) % 900);
        for (int k = 0; k < 3; ++k)
            colour[cell * 3 + k] = cell % 17 == 0 ? 0 : static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 40)(random));
    }
    for (int radius : {1, 2, 3}) {
        // Both filters work in place, so each gets its own copy of the same frame.
        std::vector<std::uint16_t> ours = depth, expected = depth;
        BilateralFilterDepth(ours, colour.data(), width, height, radius);
        PerNeighbourBilateral(expected, colour.data(), width, height, radius);
        EXPECT_EQ(ours, expected) << "radius " << radius;
    }
}

// Rows of fewer centres than one run of lanes go pixel by pixel; rows just
// wider move their last run back over centres already filtered.
TEST(DepthFrameFilters, BilateralOfNarrowAndUnevenRowsGivesThePerNeighbourSamples)
{
    std::mt19937 random(5);
    // At radius 2 these widths leave 1, 8, 15, 16, 17 and 33 centres per row.
    for (int width : {5, 12, 19, 20, 21, 37}) {
        const int height = 9;
        std::vector<std::uint16_t> depth(static_cast<std::size_t>(width) * height);
        std::vector<std::uint8_t> colour(depth.size() * 3);
        for (std::size_t cell = 0; cell < depth.size(); ++cell) {
            depth[cell] = cell % 7 == 3 ? 0 : static_cast<std::uint16_t>(std::uniform_int_distribution<int>(1, 65535)(random));
            for (int k = 0; k < 3; ++k)
                colour[cell * 3 + k] = cell % 5 == 1 ? 0 : static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
        }
        std::vector<std::uint16_t> ours = depth, expected = depth;
        BilateralFilterDepth(ours, colour.data(), width, height, 2);
        PerNeighbourBilateral(expected, colour.data(), width, height, 2);
        EXPECT_EQ(ours, expected) << "width " << width;
    }
}

// Any 16-bit or 8-bit values, rows just narrower and wider than one vector
// of windows and rows that end inside a vector, so both the shared column
// sorts and their moved-back last vectors are met.
TEST(DepthFrameFilters, MediansOfAnyValuesAndRowLengthsAreTheMiddleOfEverySortedWindow)
{
    std::mt19937 random(13);
    for (int radius : {1, 2})
        for (int inner : {15, 16, 17, 31, 33, 47}) {
            // inner is the count of windows in a row; the height leaves four rows of them.
            const int width = inner + 2 * radius, height = 2 * radius + 4;
            std::vector<std::uint16_t> depth(static_cast<std::size_t>(width) * height);
            for (std::uint16_t& d : depth)
                d = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 65535)(random));
            const std::vector<std::uint16_t> expected = SortedWindowMedians(depth, width, height, radius);
            SpatialMedianDepth(depth, width, height, radius);
            EXPECT_EQ(depth, expected) << "width " << width << ", radius " << radius;

            // For the image, inner counts bytes and is rounded up to whole four-byte pixels: 15
            // gives 4 inner pixels or 16 bytes, 17 gives 5 or 20.
            const int pixels = (inner + 3) / 4 + 2 * radius;
            std::vector<std::uint8_t> image(static_cast<std::size_t>(pixels) * height * 4);
            for (std::uint8_t& v : image)
                v = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
            std::vector<std::uint8_t> out(image.size());
            MedianFilterRgba(pixels, height, image.data(), radius, out.data());
            for (int channel = 0; channel < 3; ++channel) {
                const std::vector<std::uint8_t> medians = SortedWindowMedians(image, pixels, height, radius, 4, channel);
                for (std::size_t p = 0; p < medians.size(); ++p)
                    ASSERT_EQ(out[p * 4 + channel], medians[p]) << pixels << " pixels, radius " << radius;
            }
        }
}

} // namespace
