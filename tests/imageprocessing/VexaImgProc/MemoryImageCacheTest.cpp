/*
 * Checks that the in-memory frame cache returns raw frames exactly and compressed ones closely,
 * and that a display order redirects lookups. One cache is filled, read, reordered and closed, so
 * each stage relies on what the stage before left in it.
 */
#include "imageprocessing/VexaImgProc/MemoryImageCache.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using VexaImgProc::MemoryImageCacheImp;

namespace {

cv::Mat Frame(int value)
{
    return cv::Mat(6, 8, CV_8UC3, cv::Scalar(value, value + 1, value + 2));
}

} // namespace

TEST(MemoryImageCacheTest, RawAndCompressedFramesInDisplayOrder)
{
    MemoryImageCacheImp cache;
    ASSERT_TRUE(cache.AddFrame(Frame(10), false));
    ASSERT_TRUE(cache.AddFrame(Frame(100), true));
    ASSERT_TRUE(cache.AddFrame(Frame(200), false));
    EXPECT_FALSE(cache.AddFrame(cv::Mat(2, 2, CV_8UC1), false));
    EXPECT_EQ(cache.Count(), 3);

    cv::Mat out;
    ASSERT_TRUE(cache.GetImage(0, out));
    EXPECT_EQ(cv::norm(out, Frame(10), cv::NORM_INF), 0);
    ASSERT_TRUE(cache.GetImage(1, out));
    EXPECT_EQ(out.type(), CV_8UC3);
    // This frame was added with the flag set, so each channel may be off by up to 3.
    EXPECT_LE(cv::norm(out, Frame(100), cv::NORM_INF), 3);

    ASSERT_TRUE(cache.SetDisplayOrder({2, 0}));
    ASSERT_TRUE(cache.GetImage(0, out));
    // Order {2, 0} sends position 0 to original frame 2, filled from 200.
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0)[0], 200);
    EXPECT_FALSE(cache.GetImage(2, out)) << "beyond the display order";
    EXPECT_FALSE(cache.GetImage(-1, out));
    ASSERT_TRUE(cache.GetImageByOriginalIndex(1, out));
    EXPECT_LE(cv::norm(out, Frame(100), cv::NORM_INF), 3);
    EXPECT_FALSE(cache.GetImageByOriginalIndex(2, out)) << "the bound is the display order's length";
    EXPECT_FALSE(cache.SetDisplayOrder({0, 3}));

    cache.Close();
    EXPECT_FALSE(cache.GetImage(0, out));
    EXPECT_FALSE(cache.AddFrame(Frame(1), false));
}
