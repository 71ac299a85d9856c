/*
 * Checks the reversed flag that DetectSequenceDirection gives for photos cut from blurred noise,
 * where the shift between neighbours is known exactly. Content that moves left from the first
 * photo to the second counts as reversed. Progress arrives through a plain function registered
 * with LogHub, so the reports collect in globals behind a mutex, which the fixture empties before
 * each test.
 */
#include "video/processing/DetectSequenceDirection.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>

namespace {

std::mutex g_progressMutex;
std::vector<std::pair<float, std::string>> g_progress;

void RecordProgress(float fraction, const char* text)
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    // A null text is stored as an empty string, since building a std::string from a null pointer
    // is undefined.
    g_progress.emplace_back(fraction, text ? text : "");
}

cv::Mat Texture(int width, int height)
{
    cv::Mat texture(height, width, CV_8UC3);
    // The fixed seed gives each run the same texture; the blur turns single-pixel noise into
    // smooth patches whose motion can be measured.
    cv::RNG rng(777);
    rng.fill(texture, cv::RNG::UNIFORM, 0, 255);
    cv::GaussianBlur(texture, texture, cv::Size(0, 0), 3.0);
    return texture;
}

// Photos cut from one texture; a positive step moves the content left.
std::vector<cv::Mat> Series(int count, int step, cv::Size size = {320, 240})
{
    // Crops start at 20 + step * k. For two photos the texture is 368 wide, and steps of 3 or -3
    // start the second crop at 23 or 17, both inside it.
    const cv::Mat texture = Texture(size.width + 4 * count + 40, size.height);
    std::vector<cv::Mat> photos;
    for (int k = 0; k < count; ++k)
        photos.push_back(texture(cv::Rect(20 + step * k, 0, size.width, size.height)).clone());
    return photos;
}

class DetectSequenceDirectionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LogHub::AddProgressListener(&RecordProgress); }
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_progressMutex);
        g_progress.clear();
    }
};

TEST_F(DetectSequenceDirectionTest, FewerThanTwoPhotosAreNotReversed)
{
    EXPECT_FALSE(DetectSequenceDirection({}));
    EXPECT_FALSE(DetectSequenceDirection(Series(1, 3)));
}

TEST_F(DetectSequenceDirectionTest, DirectionOfTheContentMotion)
{
    EXPECT_TRUE(DetectSequenceDirection(Series(2, 3)));
    EXPECT_FALSE(DetectSequenceDirection(Series(2, -3)));
    EXPECT_FALSE(DetectSequenceDirection(Series(2, 0))) << "no motion is not reversed";
}

TEST_F(DetectSequenceDirectionTest, ThreePhotosCompareOnlyTheFirstPair)
{
    // Photos 0 and 1 move left, photo 2 jumps far right: only the first pair
    // counts, so the series is reversed, with one progress report of 2/3.
    std::vector<cv::Mat> photos = Series(2, 3);
    photos.push_back(Series(1, 0)[0]);
    // Deep copies, as copying a cv::Mat shares its pixels and would hide a change made in place.
    const std::vector<cv::Mat> before = {photos[0].clone(), photos[1].clone(), photos[2].clone()};
    EXPECT_TRUE(DetectSequenceDirection(photos));
    {
        std::lock_guard<std::mutex> lock(g_progressMutex);
        ASSERT_EQ(g_progress.size(), 1u);
        EXPECT_FLOAT_EQ(g_progress[0].first, 2.0f / 3);
        EXPECT_EQ(g_progress[0].second, "Processing");
    }
    for (size_t i = 0; i < photos.size(); ++i)
        EXPECT_EQ(cv::norm(photos[i], before[i], cv::NORM_INF), 0.0) << "photo " << i << " changed";
}

TEST_F(DetectSequenceDirectionTest, LaterPhotosAreScaledToTheFirstOnesSize)
{
    std::vector<cv::Mat> photos = Series(2, 3);
    cv::Mat larger;
    // At twice the size the 3-pixel shift measures 6 pixels; scaled back to 320 x 240 it is 3
    // again and the direction holds.
    cv::resize(photos[1], larger, cv::Size(), 2.0, 2.0, cv::INTER_LINEAR);
    photos[1] = larger;
    EXPECT_TRUE(DetectSequenceDirection(photos));
}

} // namespace
