// The shots' bilateral smoothing against OpenCV's own filter, byte for byte.
#include "Sources/Mesh/Texturing/TextureBilateral.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

namespace {

cv::Mat Picture(int width, int height, int blur, uint64 seed)
{
    cv::Mat image(height, width, CV_8UC3);
    if (image.empty())
        return image;
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    // Smooth areas give the weights of small differences, noise those
    // near the colour table's far end, where they underflow.
    if (blur > 0)
        cv::GaussianBlur(image, image, cv::Size(0, 0), blur);
    return image;
}

// Whole vector blocks a row and rows left to OpenCV's tail; smooth, noisy
// and edged pictures; the shots' settings and others (sigmas of 0 and
// below, which OpenCV takes as 1). A one-rounding slip (a sum not fused,
// its terms in another order) changes a handful of bytes in a shot-sized
// picture and none in a small one, so two pictures are of a shot's size.
TEST(TextureBilateral, GivesOpenCvsBytes)
{
    struct Case
    {
        int width, height, blur, diameter;
        double sigmaColour, sigmaSpace;
    };
    const Case cases[] = {
        {256, 40, 2, 7, 15.0, 15.0}, {256, 40, 0, 7, 15.0, 15.0}, {64, 9, 1, 7, 15.0, 15.0},
        {1280, 960, 1, 7, 15.0, 15.0}, {128, 33, 2, 5, 30.0, 4.0},  {96, 17, 1, 9, 8.0, 40.0},
        {192, 20, 0, 3, 0.0, -1.0},   {100, 20, 2, 7, 15.0, 15.0}, {37, 23, 0, 7, 15.0, 15.0},
        {32, 2, 1, 7, 15.0, 15.0},    {0, 0, 0, 7, 15.0, 15.0},    {1280, 960, 3, 7, 15.0, 15.0},
    };
    uint64 seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " blur " << c.blur << " d " << c.diameter);
        cv::Mat image = Picture(c.width, c.height, c.blur, ++seed);
        if (c.width >= 64)
            image.colRange(c.width / 2, c.width).setTo(cv::Scalar(250, 10, 128)); // a hard edge
        cv::Mat expected, smoothed;
        if (!image.empty())
            cv::bilateralFilter(image, expected, c.diameter, c.sigmaColour, c.sigmaSpace, cv::BORDER_DEFAULT);
        texturebilateral::BilateralFilter(image, smoothed, c.diameter, c.sigmaColour, c.sigmaSpace);
        ASSERT_EQ(smoothed.size(), image.size());
        if (image.empty())
            continue;
        ASSERT_EQ(smoothed.type(), CV_8UC3);
        cv::Mat difference;
        cv::absdiff(smoothed, expected, difference);
        EXPECT_EQ(cv::countNonZero(difference.reshape(1)), 0);
    }
}

} // namespace
