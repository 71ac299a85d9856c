// The shots' sharpen-and-smooth filter on real OpenCV filters.
#include "Sources/Mesh/Texturing/TextureDenoise.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

std::vector<uint8_t> Uniform(int w, int h, uint8_t colour, uint8_t alpha)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), colour);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = alpha;
    return pixels;
}

// The kernel sums to 1.00715: flat 200 becomes 201 in every colour byte;
// alpha keeps whatever it held. Only camera shots (kind 1) are touched.
TEST(TextureDenoise, FlatColourGainsOneLevelOnCameraShotsOnly)
{
    const int w = 24, h = 16;
    std::vector<std::vector<uint8_t>> images;
    for (int k = 0; k < 4; ++k)
        images.push_back(Uniform(w, h, 200, uint8_t(7 + k)));
    std::vector<TextureDenoise::Shot> shots;
    const int32_t kinds[4] = {0, 1, 3, 1};
    for (int k = 0; k < 4; ++k)
        shots.push_back({images[k].data(), w, h, kinds[k]});
    TextureDenoise::FilterShots(shots);
    for (int k = 0; k < 4; ++k)
        for (size_t i = 0; i < images[k].size(); ++i) {
            const uint8_t expected = i % 4 == 3 ? uint8_t(7 + k) : (kinds[k] == 1 ? 201 : 200);
            ASSERT_EQ(images[k][i], expected) << "shot " << k << " byte " << i;
        }
}

// A step from 100 to 140 overshoots on both sides after sharpening (the
// kernel's outer weights are negative), far from the step it stays flat.
TEST(TextureDenoise, SharpeningRaisesContrastAtAStep)
{
    cv::Mat step(9, 20, CV_8UC3, cv::Scalar(100, 100, 100));
    step.colRange(10, 20).setTo(cv::Scalar(140, 140, 140));
    cv::Mat out;
    TextureDenoise::Sharpen(step, out, TextureDenoise::kSharpenAmount);
    ASSERT_EQ(out.type(), CV_8UC3);
    EXPECT_LT(out.at<cv::Vec3b>(4, 9)[0], 100);
    EXPECT_GT(out.at<cv::Vec3b>(4, 10)[0], 140);
    EXPECT_EQ(out.at<cv::Vec3b>(4, 2)[0], 101); // 100.715 rounds
    EXPECT_EQ(out.at<cv::Vec3b>(4, 17)[1], 141);
}

} // namespace

namespace {

// Filtered into a copy, a textured shot comes out as the in-place filter
// leaves it, alpha included, and the shot itself stays as it was. The
// copy's room starts out holding other bytes: the texturing hands the filter
// uncleared room, so every byte must be written.
TEST(TextureDenoise, FilteredIntoACopyAsInPlace)
{
    const int w = 37, h = 23;
    std::vector<uint8_t> pixels(size_t(w * h * 4));
    unsigned seed = 17;
    for (uint8_t& byte : pixels)
        byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    const std::vector<uint8_t> original = pixels;
    std::vector<uint8_t> copy(pixels.size(), 0xa5);
    TextureDenoise::FilterShotInto({pixels.data(), w, h, 1}, copy.data());
    EXPECT_EQ(pixels, original);
    TextureDenoise::FilterShot({pixels.data(), w, h, 1});
    EXPECT_EQ(copy, pixels);
    EXPECT_NE(copy, original);
}

} // namespace

namespace {

// OpenCV's own filters on the whole shot, the reference the filter's
// bytes must equal.
std::vector<uint8_t> WholeShotReference(const std::vector<uint8_t>& pixels, int w, int h)
{
    const cv::Mat shot(h, w, CV_8UC4, const_cast<uint8_t*>(pixels.data()));
    cv::Mat colour, sharpened, smoothed;
    cv::cvtColor(shot, colour, cv::COLOR_BGRA2BGR);
    TextureDenoise::Sharpen(colour, sharpened, TextureDenoise::kSharpenAmount);
    cv::bilateralFilter(sharpened, smoothed, 7, 15.0, 15.0, cv::BORDER_DEFAULT);
    std::vector<uint8_t> expected(pixels);
    cv::Mat result(h, w, CV_8UC4, expected.data());
    const int fromTo[] = {0, 0, 1, 1, 2, 2};
    cv::mixChannels(&smoothed, 1, &result, 1, fromTo, 3);
    return expected;
}

// A shot-sized picture and pictures whose last rows are a strip of one or
// a few, shorter than the smoothing's reach, and whose rows are not whole
// vector blocks: smooth areas, noise and a hard edge, each byte equal to
// the whole-shot reference.
TEST(TextureDenoise, FilterGivesTheWholeShotsBytes)
{
    const int sizes[][2] = {{1280, 960}, {1280, 33}, {64, 65}, {64, 3}, {100, 70}, {37, 23}, {32, 1}};
    unsigned seed = 5;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        cv::Mat noise(h, w, CV_8UC4);
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
        cv::Mat picture;
        cv::GaussianBlur(noise, picture, cv::Size(0, 0), 1.5);
        if (h >= 3)
            noise.rowRange(0, h / 3).copyTo(picture.rowRange(0, h / 3));
        picture.colRange(w / 2, w).setTo(cv::Scalar(250, 10, 128, ++seed));
        std::vector<uint8_t> pixels(picture.datastart, picture.dataend);
        const std::vector<uint8_t> expected = WholeShotReference(pixels, w, h);
        std::vector<uint8_t> filtered(pixels.size(), 0x5a);
        TextureDenoise::FilterShotInto({pixels.data(), w, h, 1}, filtered.data());
        size_t differing = 0;
        for (size_t i = 0; i < filtered.size(); ++i)
            differing += filtered[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        TextureDenoise::FilterShot({pixels.data(), w, h, 1});
        EXPECT_TRUE(pixels == expected) << "filtered in place";
    }
}

} // namespace
