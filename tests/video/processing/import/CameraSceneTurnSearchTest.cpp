// The turn search's end matching on the simulated camera's own movie scene:
// the scene must tell one angle from its neighbours as a real product does,
// or every road through the video screen cuts its turn at a random frame.
#include "video/processing/CycleSearchSteps.h"

#include "Sources/Device/Canon/Sdk/SimPicture.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The simulated camera's movie size and the built-in table's pace: one turn
// in four seconds at thirty frames a second.
constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 360;
constexpr double kDegreesPerFrame = 3.0;
constexpr int kTurnFrames = 120;
constexpr int kClipFrames = 140;

// One clip's frames as the movie's compression leaves them (JPEG here,
// for its loss of fine detail).
std::vector<cv::Mat> Clip(double startDegrees)
{
    std::vector<cv::Mat> frames;
    for (int k = 0; k < kClipFrames; ++k) {
        const std::vector<uint8_t> bgr = canon::sdk::RenderSimFrame(kMovieWidth, kMovieHeight,
                                                                    startDegrees + kDegreesPerFrame * k,
                                                                    static_cast<uint32_t>(k));
        const std::vector<uint8_t> jpeg = canon::sdk::EncodeSimJpeg(bgr, kMovieWidth, kMovieHeight, nullptr);
        frames.push_back(cv::imdecode(jpeg, cv::IMREAD_COLOR));
    }
    return frames;
}

TEST(CameraSceneTurnSearch, TheMatchedEndIsTheTrueTurnFromEveryStartingAngle)
{
    for (double start = 0; start < 360.0; start += 45.0) {
        SCOPED_TRACE(start);
        const std::vector<cv::Mat> frames = Clip(start);
        const vcv::FrameAt at = [&frames](int index) { return frames[static_cast<size_t>(index)]; };
        const int l = kClipFrames;
        const auto candidates = vcv::MatchEndCandidates(at, 0, l / 2, l, {});
        const int end = vcv::ChooseEnd(candidates, 0, l, l - 1);
        EXPECT_NEAR(end, kTurnFrames, 3);
    }
}

} // namespace
