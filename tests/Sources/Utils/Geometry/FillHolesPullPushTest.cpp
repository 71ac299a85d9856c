/*
 * Runs FillHolesPullPush in place on four-channel byte images and compares the result with a copy
 * or a worked-out expectation. Channel 3 is the weight: a pixel with weight 0 is a hole to be
 * filled, any other pixel must come back untouched. Filling changes the colour of a hole but not
 * its weight, so the holes can still be told apart afterwards. The helpers below build repeatable
 * random images and compare whole matrices.
 */
#include "Sources/Utils/Geometry/FillHolesPullPush.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace {

cv::Mat RandomImage(int rows, int cols, int minWeight, int maxWeight)
{
    cv::Mat image(rows, cols, CV_8UC4);
    cv::RNG rng(12345);
    // The upper bound of a uniform fill is exclusive, so 256 admits colour 255 and maxWeight + 1
    // admits maxWeight. With 0 and 0 every weight is 0.
    rng.fill(image, cv::RNG::UNIFORM, cv::Scalar(0, 0, 0, minWeight), cv::Scalar(256, 256, 256, maxWeight + 1));
    return image;
}

bool Same(const cv::Mat& a, const cv::Mat& b)
{
    // Size and type are checked first because cv::norm throws on matrices that do not match.
    // NORM_INF is the largest absolute difference over all channels, so 0 means equal in every
    // byte.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

cv::Mat Weights(const cv::Mat& image)
{
    cv::Mat weights;
    cv::extractChannel(image, weights, 3);
    return weights;
}

TEST(FillHolesPullPush, ImageWithoutEmptyPixelsIsUnchanged)
{
    cv::Mat image = RandomImage(13, 17, 1, 255);
    const cv::Mat before = image.clone();
    ASSERT_TRUE(FillHolesPullPush(image));
    EXPECT_TRUE(Same(image, before));
}

TEST(FillHolesPullPush, ImageWithoutFilledPixelsBecomesZero)
{
    for (const cv::Size size : {cv::Size(14, 9), cv::Size(2, 1), cv::Size(1, 2), cv::Size(1280, 960)}) {
        SCOPED_TRACE(testing::Message() << size);
        // The colours are random although all weights are 0, so zeros in the result can only come
        // from the fill.
        cv::Mat image = RandomImage(size.height, size.width, 0, 0);
        ASSERT_TRUE(FillHolesPullPush(image));
        // countNonZero takes single-channel input only; reshape(1) views the four channels as one
        // wide row without copying.
        EXPECT_EQ(cv::countNonZero(image.reshape(1)), 0);
    }
}

TEST(FillHolesPullPush, SinglePixelSpreadsEverywhere)
{
    // Points are (x, y) while the matrix takes rows first, so (36, 22) is the last pixel of the 23
    // by 37 image.
    for (const cv::Point where : {cv::Point(0, 0), cv::Point(30, 17), cv::Point(36, 22)}) {
        SCOPED_TRACE(testing::Message() << where);
        cv::Mat image(23, 37, CV_8UC4, cv::Scalar(9, 9, 9, 0));
        image.at<cv::Vec4b>(where) = cv::Vec4b(10, 120, 250, 40);
        cv::Mat expected(23, 37, CV_8UC4, cv::Scalar(10, 120, 250, 0));
        expected.at<cv::Vec4b>(where) = cv::Vec4b(10, 120, 250, 40);
        ASSERT_TRUE(FillHolesPullPush(image));
        EXPECT_TRUE(Same(image, expected));
    }
}

TEST(FillHolesPullPush, FillsOnlyEmptyPixelsWithinTheFilledColours)
{
    cv::Mat image = RandomImage(20, 31, 0, 3); // about a quarter empty
    // Here x + y runs from 0 to 19 + 30 = 49, so channel 0 covers exactly 100 to 149, the bounds
    // checked below.
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<cv::Vec4b>(y, x)[0] = static_cast<uchar>(100 + (x + y) % 50);
    const cv::Mat before = image.clone();
    ASSERT_TRUE(FillHolesPullPush(image));

    EXPECT_TRUE(Same(Weights(image), Weights(before)));
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
            const cv::Vec4b now = image.at<cv::Vec4b>(y, x);
            if (before.at<cv::Vec4b>(y, x)[3] != 0) {
                EXPECT_EQ(now, before.at<cv::Vec4b>(y, x));
            } else {
                // A mean of filled colours never leaves their range.
                EXPECT_GE(now[0], 100);
                EXPECT_LE(now[0], 149);
            }
        }
}

TEST(FillHolesPullPush, WorksInPlaceOnAPartOfALargerImage)
{
    cv::Mat whole(10, 10, CV_8UC4, cv::Scalar(1, 2, 3, 0));
    // The part shares the pixels of the whole and keeps its row step of 10 pixels. Code that took
    // the 5-pixel rows as contiguous would write outside the rectangle.
    cv::Mat part = whole(cv::Rect(2, 3, 5, 4));
    part.at<cv::Vec4b>(1, 1) = cv::Vec4b(60, 70, 80, 255);
    ASSERT_TRUE(FillHolesPullPush(part));
    for (int y = 0; y < whole.rows; ++y)
        for (int x = 0; x < whole.cols; ++x) {
            // contains leaves out the right and bottom edges: x from 2 to 6 and y from 3 to 6 are
            // inside.
            const bool inside = cv::Rect(2, 3, 5, 4).contains(cv::Point(x, y));
            const cv::Vec4b now = whole.at<cv::Vec4b>(y, x);
            EXPECT_EQ(now[0], inside ? 60 : 1) << x << "," << y;
        }
}

TEST(FillHolesPullPush, SmallAndForeignImages)
{
    // A lone hole keeps its colour, unlike the larger images without filled pixels, which become
    // zero.
    cv::Mat single(1, 1, CV_8UC4, cv::Scalar(5, 6, 7, 0));
    ASSERT_TRUE(FillHolesPullPush(single));
    EXPECT_EQ(single.at<cv::Vec4b>(0, 0), cv::Vec4b(5, 6, 7, 0));

    cv::Mat row(1, 5, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    row.at<cv::Vec4b>(0, 4) = cv::Vec4b(30, 30, 30, 255);
    ASSERT_TRUE(FillHolesPullPush(row));
    EXPECT_EQ(row.at<cv::Vec4b>(0, 0), cv::Vec4b(30, 30, 30, 0));

    // An empty matrix counts as success, whereas an image without a weight channel is refused and
    // left as it was.
    cv::Mat none;
    EXPECT_TRUE(FillHolesPullPush(none));
    EXPECT_TRUE(none.empty());

    cv::Mat colourOnly(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat before = colourOnly.clone();
    EXPECT_FALSE(FillHolesPullPush(colourOnly));
    EXPECT_TRUE(Same(colourOnly, before));
}

} // namespace
