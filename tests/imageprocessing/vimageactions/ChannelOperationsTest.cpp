/*
 * Tests the functions that flatten, split, merge and extract alpha on plain cv::Mat values.
 * Hand-picked pixels fix the exact arithmetic, and input of the wrong type or size must give an
 * empty matrix.
 */
#include "imageprocessing/vimageactions/ChannelOperations.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using namespace vimage::opencv;

TEST(ChannelOperationsTest, FlattenOnWhiteTruncatesInSinglePrecision)
{
    cv::Mat bgra(1, 3, CV_8UC4);
    // With t = 1 - 128 / 255, white adds 126.99999. Blue is 50.196 + 126.99999, cut to 177; green
    // is 0 + 126.99999, cut to 126; red is 100.39 + 126.99999, cut to 227. Rounding would give 127
    // for green.
    bgra.at<cv::Vec4b>(0, 0) = cv::Vec4b(100, 0, 200, 128);
    // Alpha 0 leaves pure white and alpha 255, on the next line, leaves the colour unchanged.
    bgra.at<cv::Vec4b>(0, 1) = cv::Vec4b(100, 0, 200, 0);
    bgra.at<cv::Vec4b>(0, 2) = cv::Vec4b(100, 0, 200, 255);
    const cv::Mat flat = FlattenOnWhite(bgra);
    ASSERT_EQ(flat.type(), CV_8UC3);
    EXPECT_EQ(flat.at<cv::Vec3b>(0, 0), cv::Vec3b(177, 126, 227)) << "255 t is 126.99999, not 127";
    EXPECT_EQ(flat.at<cv::Vec3b>(0, 1), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(flat.at<cv::Vec3b>(0, 2), cv::Vec3b(100, 0, 200));
    EXPECT_EQ(bgra.at<cv::Vec4b>(0, 0), cv::Vec4b(100, 0, 200, 128)) << "the input changed";
    EXPECT_TRUE(FlattenOnWhite(cv::Mat(2, 2, CV_8UC3)).empty());
}

TEST(ChannelOperationsTest, SplitMergeAndExtract)
{
    cv::Mat bgra(4, 4, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    const auto parts = SplitColorAlpha(bgra);
    ASSERT_EQ(parts.first.type(), CV_8UC3);
    ASSERT_EQ(parts.second.type(), CV_8UC1);
    EXPECT_EQ(parts.first.at<cv::Vec3b>(3, 3), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(parts.second.at<uchar>(3, 3), 4);

    const cv::Mat merged = MergeColorAlpha(parts.first, parts.second);
    ASSERT_EQ(merged.type(), CV_8UC4);
    // NORM_INF is the largest single difference, so 0 means that the channels match everywhere.
    EXPECT_EQ(cv::norm(merged, bgra, cv::NORM_INF), 0);

    const cv::Mat alpha = ExtractAlpha(bgra);
    ASSERT_EQ(alpha.type(), CV_8UC1);
    EXPECT_EQ(alpha.at<uchar>(0, 0), 4);

    const auto none = SplitColorAlpha(cv::Mat(4, 4, CV_8UC3));
    EXPECT_TRUE(none.first.empty());
    EXPECT_TRUE(none.second.empty());
    EXPECT_TRUE(SplitColorAlpha(cv::Mat()).first.empty());
    EXPECT_TRUE(ExtractAlpha(cv::Mat(4, 4, CV_8UC3)).empty());
    // The alpha plane is one column wider than the colour, so the two cannot be merged.
    EXPECT_TRUE(MergeColorAlpha(cv::Mat(4, 4, CV_8UC3), cv::Mat(4, 5, CV_8UC1)).empty());
    EXPECT_TRUE(MergeColorAlpha(cv::Mat(), cv::Mat(4, 4, CV_8UC1)).empty());
}
