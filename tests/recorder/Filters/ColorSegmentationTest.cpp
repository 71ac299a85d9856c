/*
 * Checks the steps of colour segmentation one by one, then the whole of it on a small painted
 * scene. The steps are a two-means threshold, the choice of the best connected component, median
 * and variance filters, and histogram matching over a mask. Expected values are worked out by hand
 * or, for the two filters, computed with OpenCV.
 */
#include "FiltersTestSupport.h"

#include "recorder/Filters/ColorSegmentation.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>

using recordertest::Part;

namespace {

// A fixed seed gives the same picture on every run, as the sequence of mt19937 is laid down by the
// standard. The fourth byte is 1 rather than random.
std::vector<std::uint8_t> RandomRgba(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = i % 4 == 3 ? 1 : static_cast<std::uint8_t>(random() % 256);
    return image;
}

// Does no clipping, so the rectangle has to lie inside the score image.
void Fill(std::vector<std::uint8_t>& score, int w, const cv::Rect& r, std::uint8_t value)
{
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            score[static_cast<std::size_t>(y) * w + x] = value;
}

} // namespace

TEST(IsodataThreshold, TwoMeansOfTheNonZeroValues)
{
    // The answer is the midpoint of the two means, rounded up: {10, 20, 200} gives (15 + 200) / 2
    // = 107.5 and so 108, and the last case (2 + 251) / 2 = 126.5 and so 127. Were the zeros of
    // the first case counted, its lower mean would drop from 10 to 4 and the answer to 102.
    const struct
    {
        std::vector<std::uint8_t> values;
        int expected;
    } cases[] = {
        {{10, 10, 200, 200, 0, 0, 0}, 105}, // 104 is the last value closer to 10
        {{0, 0, 0}, 0},
        {{}, 0},
        {{7, 0, 7, 7}, 7},                 // equal values answer themselves
        {{10, 20, 200}, 108},              // means 15 and 200
        {{1, 2, 3, 250, 251, 252}, 127},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsodataThreshold(c.values), c.expected) << c.values.size();
}

TEST(SelectBestComponent, ScoresSizeTimesCentrality)
{
    const int w = 20, h = 20;
    std::vector<std::uint8_t> score(w * h, 0);
    // A 4 x 4 block at the corner (nearest pixel 14 from the centre (10, 10))
    // scores 0.3 x 16; the central 3 x 3 block 1.0 x 9.
    Fill(score, w, cv::Rect(0, 0, 4, 4), 200);
    Fill(score, w, cv::Rect(9, 9, 3, 3), 50);
    // Had this row passed the threshold, the count returned below would be 3 instead of 2.
    Fill(score, w, cv::Rect(0, 19, 20, 1), 49); // below the threshold
    std::vector<bool> out;
    EXPECT_EQ(SelectBestComponent(score.data(), 50, w, h, out), 2);
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(out[i], i / w >= 9 && i / w <= 11 && i % w >= 9 && i % w <= 11) << i;

    // Mirror twins score the same: the first found wins.
    std::vector<std::uint8_t> twins(w * h, 0);
    // (Nearest pixels (5, 10) and (15, 10), both 5 from the centre.)
    Fill(twins, w, cv::Rect(3, 8, 3, 3), 9);
    Fill(twins, w, cv::Rect(15, 8, 3, 3), 9);
    EXPECT_EQ(SelectBestComponent(twins.data(), 1, w, h, out), 2);
    // Pixel (4, 9) belongs to the left block and (16, 9) to the right one.
    EXPECT_TRUE(out[9 * w + 4]);
    EXPECT_FALSE(out[9 * w + 16]);

    std::vector<std::uint8_t> none(w * h, 3);
    // The output still holds the left twin from the call before; finding no component must clear
    // it.
    EXPECT_EQ(SelectBestComponent(none.data(), 4, w, h, out), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), true), 0);
}

TEST(SelectBestComponent, TheThreeHundredthComponentCanWin)
{
    const int w = 100, h = 100;
    std::vector<std::uint8_t> score(w * h, 0);
    // Sets single pixels two apart in both directions, so that they do not touch even diagonally:
    // 50 to a row, on rows 0 to 10. The block lower down is thus found last, as number 300, which
    // an 8-bit label could not hold.
    for (int k = 0; k < 299; ++k)
        score[static_cast<std::size_t>(k / 50) * 2 * w + (k % 50) * 2] = 255;
    Fill(score, w, cv::Rect(45, 60, 10, 10), 255);
    std::vector<bool> out;
    EXPECT_EQ(SelectBestComponent(score.data(), 1, w, h, out), 300);
    EXPECT_TRUE(out[65 * w + 50]);
    EXPECT_EQ(std::count(out.begin(), out.end(), true), 100);
}

TEST(ImageOperations, MedianAndVarianceAgreeWithOpenCv)
{
    const int w = 31, h = 23;
    const std::vector<std::uint8_t> image = RandomRgba(w, h, 5);
    std::vector<std::uint8_t> median(image.size()), variance(image.size());
    // A radius of 2 corresponds to OpenCV's 5 x 5 window, the 3 on the next line to its 7 x 7.
    MedianFilterRgba(w, h, image.data(), 2, median.data());
    LocalVarianceMap(w, h, image.data(), 3, variance.data());

    // The matrix wraps the image without copying. The const_cast is needed for the constructor
    // alone, since medianBlur writes to cvMedian.
    cv::Mat rgba(h, w, CV_8UC4, const_cast<std::uint8_t*>(image.data())), cvMedian;
    cv::medianBlur(rgba, cvMedian, 5);
    cv::Mat grey(h, w, CV_64FC1);
    for (int p = 0; p < w * h; ++p)
        grey.at<double>(p / w, p % w) =
            (static_cast<float>(image[p * 4]) + image[p * 4 + 1] + image[p * 4 + 2]) / 3.0f;
    cv::Mat mean, meanOfSquares;
    cv::blur(grey, mean, cv::Size(7, 7));
    // Variance is the mean of the squares minus the square of the mean; both means are taken over
    // the same window.
    cv::blur(grey.mul(grey), meanOfSquares, cv::Size(7, 7));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t p = (static_cast<std::size_t>(y) * w + x) * 4;
            // Where the window would leave the image no result is computed, and the output stays 0
            // there, its fourth byte included. With a radius of 2 the first valid column is 2 and
            // the last w - 3.
            const bool medianInside = x >= 2 && y >= 2 && x < w - 2 && y < h - 2;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(median[p + c], medianInside ? cvMedian.at<cv::Vec4b>(y, x)[c] : 0) << x << "," << y;
            ASSERT_EQ(median[p + 3], medianInside ? 1 : 0);
            if (x >= 3 && y >= 3 && x < w - 3 && y < h - 3) {
                const double v = meanOfSquares.at<double>(y, x) - mean.at<double>(y, x) * mean.at<double>(y, x);
                // The variance is capped at 255 to fit a byte, and the tolerance of 1 allows for
                // the loss of the fraction.
                EXPECT_NEAR(variance[p], std::min(v, 255.0), 1.0) << x << "," << y;
                EXPECT_EQ(variance[p + 1], variance[p]);
                EXPECT_EQ(variance[p + 3], 1);
            } else {
                EXPECT_EQ(variance[p], 0);
                EXPECT_EQ(variance[p + 3], 0);
            }
        }
}

TEST(ImageOperations, MatchHistogramsOverTheMask)
{
    // The masked half of B is A's values shifted by 20; the mapping learnt
    // there undoes the shift everywhere.
    const int w = 16, h = 4;
    std::vector<std::uint8_t> a = RandomRgba(w, h, 9), b(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Limits the colours to 0..199, so that adding 20 reaches 219 at most and cannot wrap
        // around in a byte.
        if (i % 4 != 3)
            a[i] = static_cast<std::uint8_t>(a[i] % 200);
        b[i] = i % 4 == 3 ? 1 : static_cast<std::uint8_t>(a[i] + 20);
    }
    std::vector<bool> mask(w * h);
    for (int p = 0; p < w * h; ++p)
        mask[p] = p % w < 8;
    // Changes b in place towards a. The mask covers the left 8 of 16 columns, and those 32 pixels
    // are the ones compared afterwards.
    MatchHistograms(w, h, b.data(), a.data(), mask);
    for (int p = 0; p < w * h; ++p) {
        if (!mask[p])
            continue;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(b[p * 4 + c], a[p * 4 + c]) << p;
    }
}

TEST(SegmentColorBackground, PaintsBrightPixelsOnlyBelowTheirLocalThreshold)
{
    // Background grey 100; the scene adds a 30 x 30 white square at the
    // centre with a column of light grey (210) at its left edge and one
    // light-grey pixel deep inside.
    const int w = 120, h = 90;
    // Spans columns 45..74 and rows 30..59, so the light-grey pixel painted at (60, 45) has at
    // least 14 pixels of the square on every side.
    const cv::Rect square(45, 30, 30, 30);
    std::vector<std::uint8_t> background(w * h * 3, 100), scene = background;
    const auto paint = [&scene, w](int x, int y, std::uint8_t v) {
        for (int c = 0; c < 3; ++c)
            scene[(static_cast<std::size_t>(y) * w + x) * 3 + c] = v;
    };
    for (int y = square.y; y < square.y + square.height; ++y)
        for (int x = square.x; x < square.x + square.width; ++x)
            paint(x, y, x == square.x ? 210 : 255);
    paint(60, 45, 210);
    RecFrameSet a, b;
    a.color = Part("C", w, h, RecFrameInfo::Rgb24, scene);
    b.color = Part("C", w, h, RecFrameInfo::Rgb24, background);
    // The first frame set is overwritten with the result, and the pixel lambda below reads from
    // it.
    ASSERT_TRUE(SegmentColorBackground(a, b, 30));

    const auto pixel = [&a, w](int x, int y) {
        const std::uint8_t* p = &a.color.bytes[(static_cast<std::size_t>(y) * w + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> marker = {255, 0, 0};
    EXPECT_EQ(pixel(5, 5), marker);    // far outside the component
    EXPECT_EQ(pixel(110, 80), marker);
    EXPECT_EQ(pixel(46, 40), (std::vector<int>{255, 255, 255})); // white, above the threshold
    EXPECT_EQ(pixel(60, 44), (std::vector<int>{255, 255, 255}));
    // This pixel and the one at (60, 45) have the same value of 210 but different outcomes, so one
    // threshold for the whole image could not pass both checks.
    EXPECT_EQ(pixel(45, 40), marker);  // light grey near the edge: below it
    EXPECT_EQ(pixel(45, 31), marker);
    EXPECT_EQ(pixel(60, 45), (std::vector<int>{210, 210, 210})); // window wholly inside

    RecFrameSet noColour;
    EXPECT_FALSE(SegmentColorBackground(noColour, b, 30));
    EXPECT_FALSE(SegmentColorBackground(a, noColour, 30));
}
