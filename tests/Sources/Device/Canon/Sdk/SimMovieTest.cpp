#include "Sources/Device/Canon/Sdk/SimMovie.h"
#include "Sources/Device/Canon/Sdk/SimPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace canon {
namespace sdk {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Every frame's angle band as ffmpeg decodes the file.
std::vector<double> DecodedAngles(const std::string& path)
{
    std::vector<double> angles;
    std::FILE* tool = popen(("ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt bgr24 -").c_str(), "r");
    if (!tool)
        return angles;
    std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * kHeight * 3);
    while (std::fread(frame.data(), 1, frame.size(), tool) == frame.size()) {
        double theta = 0;
        uint32_t index = 0;
        if (DecodeSimBand(frame.data(), kWidth, kHeight, theta, index))
            angles.push_back(theta);
    }
    pclose(tool);
    return angles;
}

// A turning scene read by a sampler that the machine keeps stalling: each
// frame still shows the scene of its own moment, 3 degrees apart at 90
// degrees a second, because the samples carry when they held.
TEST(SimMovieTest, AStalledSamplerChangesNoFrameOfTheMovie)
{
    using namespace std::chrono;
    const steady_clock::time_point origin = steady_clock::now();
    int calls = 0;
    const SimMovie::SceneSampler stalling = [&] {
        SimMovie::SceneSample sample;
        sample.at = steady_clock::now();
        sample.value = 90.0 * duration<double>(sample.at - origin).count();
        sample.ratePerSecond = 90.0;
        if (++calls % 5 == 0)
            std::this_thread::sleep_for(milliseconds(250));
        return sample;
    };
    const std::string path = ::testing::TempDir() + "/sim-movie-stalled.mp4";
    SimMovie movie;
    ASSERT_TRUE(movie.Start(path, kWidth, kHeight, stalling, [](uint32_t frame, double angle) {
        return RenderSimFrame(kWidth, kHeight, angle, frame);
    }));
    std::this_thread::sleep_for(milliseconds(1500));
    ASSERT_TRUE(movie.Stop());

    const std::vector<double> angles = DecodedAngles(path);
    ASSERT_GE(angles.size(), 45u) << "ffmpeg is part of the test install";
    for (size_t k = 1; k < angles.size(); ++k)
        EXPECT_NEAR(angles[k] - angles[k - 1], 3.0, 0.1) << "frame " << k;
    std::remove(path.c_str());
}

} // namespace
} // namespace sdk
} // namespace canon
