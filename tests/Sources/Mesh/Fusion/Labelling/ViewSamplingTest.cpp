// Nearest and bilinear colour reads of the view labelling.
#include "Sources/Mesh/Fusion/BilinearRun.h"
#include "Sources/Mesh/Fusion/ViewSampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using viewsampling::Colour;

namespace {

// 4 x 3 pixels; pixel (x, y) has colour (10 x, 10 y, 7).
std::vector<uint8_t> Ramp()
{
    std::vector<uint8_t> image(4 * 3 * 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &image[size_t((y * 4 + x) * 4)];
            p[0] = uint8_t(10 * x);
            p[1] = uint8_t(10 * y);
            p[2] = 7;
            p[3] = 255;
        }
    return image;
}

} // namespace

TEST(ViewSampling, NearestFlipsRowsAndReadsOutsideAsBlack)
{
    const std::vector<uint8_t> image = Ramp();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float u, v;
        Colour expected;
    } cases[] = {
        {0.0f, 1.0f, {0, 0, 7}},          // top-left
        {1.0f, 0.0f, {30, 20, 7}},        // bottom-right
        {0.5f, 0.5f, {10, 10, 7}},        // int(1.5) = 1, 3 - int(1) - 1 = 1
        {-1.0f, -1.0f, {0, 0, 0}},        // the untextured coordinate
        {1.4f, 0.5f, {0, 0, 0}},          // x = int(4.2): right of the image
        {0.5f, 1.6f, {0, 0, 0}},          // above it
        {nan, 0.5f, {0, 0, 0}},
        {1e30f, 0.5f, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewsampling::Nearest(image.data(), 4, 3, c.u, c.v), c.expected) << c.u << ", " << c.v;
    EXPECT_EQ(viewsampling::Nearest(nullptr, 4, 3, 0.5f, 0.5f), (Colour{0, 0, 0}));
}

TEST(ViewSampling, BilinearBlendsPixelCentresAndNeedsAllFourInside)
{
    const std::vector<uint8_t> image = Ramp();
    struct Case
    {
        float u, v;
        Colour expected;
    } cases[] = {
        {0.125f, 0.75f, {0, 2, 7}},  // x = 0, y = 0.25: int(2.5)
        {0.25f, 0.5f, {5, 10, 7}},   // halfway between x 0 and 1 on row 1
        {0.5f, 0.5f, {15, 10, 7}},   // x = 1.5, y = 1
        {0.1f, 0.5f, {0, 0, 0}},     // x0 = -1
        {0.9f, 0.5f, {0, 0, 0}},     // x0 = 3 = w - 1
        {0.5f, 0.1f, {0, 0, 0}},     // y0 = 2 = h - 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewsampling::Bilinear(image.data(), 4, 3, c.u, c.v), c.expected) << c.u << ", " << c.v;
}

// Each channel blended on its own in single precision, in the order the
// weights were tuned with: the read must give exactly these values, which
// the labelling's costs and the texturing bench's seam jump are made of.
Colour ChannelByChannel(const uint8_t* pixels, int width, int height, float u, float v)
{
    const float x = u * static_cast<float>(width) - 0.5f, y = (1.0f - v) * static_cast<float>(height) - 0.5f;
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    if (fx0 < 0.0f || fy0 < 0.0f || fx0 >= static_cast<float>(width - 1) || fy0 >= static_cast<float>(height - 1))
        return {0, 0, 0};
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const float fx = x - fx0, fy = y - fy0;
    const auto at = [&](int px, int py, int c) {
        return static_cast<float>(pixels[(size_t(py) * size_t(width) + size_t(px)) * 4 + size_t(c)]);
    };
    Colour out{};
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] = static_cast<int>(((1.0f - fx) * at(x0, y0, c) + fx * at(x0 + 1, y0, c)) * (1.0f - fy)
                                          + ((1.0f - fx) * at(x0, y0 + 1, c) + fx * at(x0 + 1, y0 + 1, c)) * fy);
    return out;
}

// Random images (the extremes 0 and 255 among their bytes) read at random
// points, at pixel centres and at the edges.
TEST(ViewSampling, BilinearEqualsTheChannelByChannelBlend)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> unit(-0.05f, 1.05f);
    for (const auto& [width, height] : {std::pair<int, int>{2, 2}, {7, 5}, {64, 48}}) {
        std::vector<uint8_t> image(size_t(width) * size_t(height) * 4);
        for (uint8_t& b : image)
            b = uint8_t(byte(rng) < 16 ? 0 : byte(rng) > 240 ? 255 : byte(rng));
        std::vector<std::pair<float, float>> points;
        for (int k = 0; k < 20000; ++k)
            points.emplace_back(unit(rng), unit(rng));
        for (int px = 0; px < width; ++px)
            for (int py = 0; py < height; ++py)
                points.emplace_back((float(px) + 0.5f) / float(width), 1.0f - (float(py) + 0.5f) / float(height));
        points.emplace_back(0.0f, 0.0f);
        points.emplace_back(1.0f, 1.0f);
        for (const auto& [u, v] : points)
            ASSERT_EQ(viewsampling::Bilinear(image.data(), width, height, u, v),
                      ChannelByChannel(image.data(), width, height, u, v))
                << width << "x" << height << " at " << u << ", " << v;
    }
}

// A run of samples gives each the bytes of Bilinear one at a time: on
// images too small to blend in, and larger ones, at random points (outside
// the image and not numbers among them), runs of every length up to a few
// groups of eight, and no image at all.
TEST(ViewSampling, ARunOfBilinearSamplesEqualsThemOneAtATime)
{
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 19);
    std::uniform_real_distribution<float> unit(-0.05f, 1.05f);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f, 1.0f};
    for (const auto& [width, height] : {std::pair<int, int>{1, 1}, {1, 5}, {5, 1}, {2, 2}, {7, 5}, {64, 48}}) {
        std::vector<uint8_t> image(size_t(width) * size_t(height) * 4);
        for (uint8_t& b : image)
            b = uint8_t(byte(rng) < 16 ? 0 : byte(rng) > 240 ? 255 : byte(rng));
        for (size_t count = 0; count <= 20000; count = count < 41 ? count + 1 : count + 19959) {
            std::vector<float> us(count), vs(count);
            for (size_t i = 0; i < count; ++i) {
                us[i] = pick(rng) == 0 ? odd[size_t(pick(rng)) % 7] : unit(rng);
                vs[i] = pick(rng) == 0 ? odd[size_t(pick(rng)) % 7] : unit(rng);
            }
            for (const uint8_t* pixels : {static_cast<const uint8_t*>(image.data()), static_cast<const uint8_t*>(nullptr)}) {
                std::vector<uint8_t> run(count * 3, 77);
                viewsampling::BilinearRun(pixels, width, height, us.data(), vs.data(), count, run.data());
                for (size_t i = 0; i < count; ++i) {
                    const Colour one = viewsampling::Bilinear(pixels, width, height, us[i], vs[i]);
                    ASSERT_EQ((Colour{run[3 * i], run[3 * i + 1], run[3 * i + 2]}), one)
                        << width << "x" << height << " sample " << i << " of " << count << " at " << us[i] << ", "
                        << vs[i];
                }
            }
        }
    }
}

TEST(ViewSampling, JumpIsTheTruncatedDistancePlusOne)
{
    EXPECT_EQ(viewsampling::Jump({5, 5, 5}, {5, 5, 5}), 1);
    EXPECT_EQ(viewsampling::Jump({0, 0, 0}, {255, 255, 255}), 442);
    EXPECT_EQ(viewsampling::Jump({3, 0, 0}, {0, 4, 0}), 6);
}

// The table read equals the square root over a sweep of byte colours, both
// ways round, up to the largest distance.
TEST(ViewSampling, ByteJumpEqualsJumpForEveryDistance)
{
    for (int d0 = 0; d0 <= 255; ++d0)
        for (int d1 = 0; d1 <= 255; d1 += 1 + d0 % 3)
            for (int d2 : {0, 1, 17, 128, 254, 255}) {
                const uint8_t a[3] = {uint8_t(d0), uint8_t(d1), uint8_t(d2)}, b[3] = {0, 0, 0};
                ASSERT_EQ(viewsampling::ByteJump(a, b), viewsampling::Jump({d0, d1, d2}, {0, 0, 0}))
                    << d0 << " " << d1 << " " << d2;
                ASSERT_EQ(viewsampling::ByteJump(b, a), viewsampling::Jump({0, 0, 0}, {d0, d1, d2}));
            }
}
