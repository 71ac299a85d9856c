/*
 * Checks the two steps that fill holes in an image whose fourth channel is a weight, 0 meaning
 * empty. The pull step shrinks a level to half size by weighted mean, so known colours spread into
 * coarser pixels. The push step goes the other way and writes colours from the coarse level into
 * the empty pixels of the finer one, in place. Expected values are worked out by hand for small
 * levels and by a plain reference loop for random ones.
 */
#include "imageprocessing/pyramid/PullPushPyramid.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace {

// Pixel with every colour channel set to `colour`.
cv::Vec4b Px(int colour, int weight)
{
    return cv::Vec4b(colour, colour, colour, weight);
}

TEST(PullPyramidLevel, HalvesRoundingUpToTheLastLevel)
{
    cv::Mat level(3, 5, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    // Each side becomes (n + 1) / 2, so 5 x 3 gives 3 x 2, then 2 x 1, then 1 x 1; an odd last row
    // or column is kept rather than lost.
    const cv::Size expected[] = {{3, 2}, {2, 1}, {1, 1}}; // width x height
    for (const cv::Size& size : expected) {
        cv::Mat coarse;
        ASSERT_TRUE(PullPyramidLevel(coarse, level));
        EXPECT_EQ(coarse.size(), size);
        EXPECT_EQ(coarse.type(), CV_8UC4);
        level = coarse;
    }
}

TEST(PullPyramidLevel, TakesTheWeightedMeanOfTheFinerPixels)
{
    cv::Mat finer(2, 3, CV_8UC4);
    finer.at<cv::Vec4b>(0, 0) = cv::Vec4b(100, 0, 255, 255);
    finer.at<cv::Vec4b>(0, 1) = cv::Vec4b(41, 200, 0, 85);
    finer.at<cv::Vec4b>(1, 0) = cv::Vec4b(250, 250, 250, 0); // no weight: no say
    finer.at<cv::Vec4b>(1, 1) = cv::Vec4b(7, 7, 7, 0);
    finer.at<cv::Vec4b>(0, 2) = Px(77, 0);                    // the last column has no
    finer.at<cv::Vec4b>(1, 2) = Px(66, 0);                    // weight at all

    cv::Mat coarse;
    ASSERT_TRUE(PullPyramidLevel(coarse, finer));
    // Columns 0 and 1 feed the first coarse pixel and column 2 alone feeds the second. The first
    // one's weights add up to 340, which is held at 255 to fit the byte.
    ASSERT_EQ(coarse.size(), cv::Size(2, 1));
    // (255*100 + 85*41) / 340 = 85.25, (85*200) / 340 = 50, (255*255) / 340 = 191.25
    EXPECT_EQ(coarse.at<cv::Vec4b>(0, 0), cv::Vec4b(85, 50, 191, 255));
    // With a weight sum of 0 there is no mean to take, so the pixel stays empty and the colours 77
    // and 66 leave no trace.
    EXPECT_EQ(coarse.at<cv::Vec4b>(0, 1), cv::Vec4b(0, 0, 0, 0));
}

TEST(PushPyramidLevel, MixesParentAndNearerNeighboursIntoEmptyPixels)
{
    // Channel 1 is 10 in all four pixels, so any correctly normalised mean of them is 10 again; a
    // divisor that ignored a missing neighbour would show there.
    cv::Mat coarse(2, 2, CV_8UC4);
    coarse.at<cv::Vec4b>(0, 0) = cv::Vec4b(0, 10, 0, 255);
    coarse.at<cv::Vec4b>(0, 1) = cv::Vec4b(100, 10, 0, 0); // coarse weights play no part
    coarse.at<cv::Vec4b>(1, 0) = cv::Vec4b(200, 10, 0, 255);
    coarse.at<cv::Vec4b>(1, 1) = cv::Vec4b(50, 10, 0, 255);

    cv::Mat finer(4, 4, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    finer.at<cv::Vec4b>(3, 3) = cv::Vec4b(1, 2, 3, 9); // filled: kept

    ASSERT_TRUE(PushPyramidLevel(coarse, finer));
    struct Case { int y, x, colour; };
    // The parent of (y, x) is (y / 2, x / 2). An even coordinate leans to the neighbour before the
    // parent, an odd one to the neighbour after it: (2, 2) has parent (1, 1) and mixes in row 0
    // and column 0. Fractions are cut off, so 59.375 gives 59.
    const Case cases[] = {
        {0, 0, 0},  // corner: only the parent lies inside
        {0, 1, 25}, // (144*0 + 48*100) / 192
        {1, 1, 59}, // (144*0 + 48*200 + 48*100 + 16*50) / 256 = 59.375
        {2, 2, 84}, // (144*50 + 48*100 + 48*200 + 16*0) / 256 = 84.375
        {3, 2, 87}, // row neighbour outside: (144*50 + 48*200) / 192 = 87.5
        {3, 0, 200}, // both neighbours outside: the parent alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.x);
        const cv::Vec4b pixel = finer.at<cv::Vec4b>(c.y, c.x);
        EXPECT_EQ(pixel[1], 10);
        // The weight remains 0 even though the colour is now filled in.
        EXPECT_EQ(pixel[3], 0);
        EXPECT_EQ(pixel[0], c.colour);
    }
    EXPECT_EQ(finer.at<cv::Vec4b>(3, 3), cv::Vec4b(1, 2, 3, 9));
}

// Every empty pixel of levels of odd and even sizes, bright colours
// included (the largest sums), against the weighted mean written out.
TEST(PushPyramidLevel, FillsEveryEmptyPixelWithTheWeightedMeanOfWhatLiesInside)
{
    // The fixed seed gives the same images on every run, so a failure can be repeated.
    cv::RNG random(255);
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(7, 1), cv::Size(1, 6), cv::Size(37, 29), cv::Size(64, 48)}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        cv::Mat finer(size, CV_8UC4), coarse((size.height + 1) / 2, (size.width + 1) / 2, CV_8UC4);
        // The upper bound is exclusive, so coarse colours lie in 200..255. The largest sum, 256 *
        // 255 = 65280, only just fits 16 bits.
        random.fill(coarse, cv::RNG::UNIFORM, cv::Scalar::all(200), cv::Scalar::all(256));
        random.fill(finer, cv::RNG::UNIFORM, cv::Scalar::all(0), cv::Scalar::all(256));
        for (int y = 0; y < finer.rows; ++y)
            for (int x = 0; x < finer.cols; ++x)
                if ((x * 7 + y * 3) % 5 < 3)
                    finer.at<cv::Vec4b>(y, x)[3] = 0;
        // The push writes into finer itself, so the copy is needed to know which pixels were empty
        // and what the others held.
        const cv::Mat before = finer.clone();
        ASSERT_TRUE(PushPyramidLevel(coarse, finer));
        for (int y = 0; y < finer.rows; ++y)
            for (int x = 0; x < finer.cols; ++x) {
                const cv::Vec4b was = before.at<cv::Vec4b>(y, x);
                cv::Vec4b expected = was;
                if (was[3] == 0) {
                    // For the 1 x 1 level both neighbours fall at -1, outside, which leaves the
                    // parent's colour alone. Dividing by the collected weight covers the divisors
                    // 144, 192 and 256 in one formula.
                    const int k = y / 2, l = x / 2, kNear = y % 2 == 0 ? k - 1 : k + 1, lNear = x % 2 == 0 ? l - 1 : l + 1;
                    const bool rowInside = kNear >= 0 && kNear < coarse.rows, colInside = lNear >= 0 && lNear < coarse.cols;
                    for (int c = 0; c < 3; ++c) {
                        int sum = 144 * coarse.at<cv::Vec4b>(k, l)[c], weight = 144;
                        if (rowInside)
                            sum += 48 * coarse.at<cv::Vec4b>(kNear, l)[c], weight += 48;
                        if (colInside)
                            sum += 48 * coarse.at<cv::Vec4b>(k, lNear)[c], weight += 48;
                        if (rowInside && colInside)
                            sum += 16 * coarse.at<cv::Vec4b>(kNear, lNear)[c], weight += 16;
                        expected[c] = static_cast<uchar>(sum / weight);
                    }
                }
                ASSERT_EQ(finer.at<cv::Vec4b>(y, x), expected) << "at " << x << ", " << y;
            }
    }
}

TEST(PullPushPyramid, RefusesOtherImages)
{
    cv::Mat coarse;
    cv::Mat threeChannels(4, 4, CV_8UC3, cv::Scalar::all(0));
    EXPECT_FALSE(PullPyramidLevel(coarse, threeChannels));
    EXPECT_FALSE(PullPyramidLevel(coarse, cv::Mat()));
    EXPECT_TRUE(coarse.empty());

    cv::Mat finer(4, 4, CV_8UC4, cv::Scalar::all(0));
    // A 4 x 4 level needs a coarse level of 2 x 2; this one has 3 rows.
    EXPECT_FALSE(PushPyramidLevel(cv::Mat(3, 2, CV_8UC4, cv::Scalar::all(9)), finer)); // wrong size
    EXPECT_FALSE(PushPyramidLevel(cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(9)), finer));
    // The image started as zeros and both coarse levels hold 9, so any pixel written before the
    // refusal would be counted. countNonZero takes a single channel, hence the reshape.
    EXPECT_EQ(cv::countNonZero(finer.reshape(1)), 0);
}

} // namespace
