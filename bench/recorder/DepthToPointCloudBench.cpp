// One 640 x 480 depth frame turned into points: the recorder's conversion
// (grid, colour and point records included) beside OpenCV's depthTo3d on the
// same samples and the pinhole matrix of the same fields of view, timed in
// turn on one thread each (thread CPU time); the ratio (ours / OpenCV) is
// printed beside both times.

#include "recorder/PointConversion.h"
#include "recorder/RecFrameData.h"

#include "bench/recorder/ThreadSeconds.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/rgbd.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kHfov = 1.0;
constexpr double kVfov = 0.8;

// A tilted wall with a bump, 0.1 m to 0.82 m, in tenths of millimetres.
std::vector<std::uint16_t> Samples()
{
    std::vector<std::uint16_t> samples(kWidth * kHeight);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            const double dx = column - 320.0, dy = row - 240.0;
            const double bump = 3000.0 * std::exp(-(dx * dx + dy * dy) / 8000.0);
            samples[row * kWidth + column] = static_cast<std::uint16_t>(4000 + column * 5 + row * 2 - bump);
        }
    return samples;
}

RecFrameSet FrameSet()
{
    const std::vector<std::uint16_t> samples = Samples();
    RecFrameInfo info;
    info.Init("BENCH", kWidth, kHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", kHfov);
    info.SetAttribute("DEPTH_VERTICAL_FOV", kVfov);
    info.SetAttribute("MIN_DEPTH", 0);
    info.SetAttribute("MAX_DEPTH", 10000);
    RecFrameSet set;
    set.depth.Assign(samples.data(), static_cast<int>(samples.size() * 2), info);
    return set;
}

void PointsAgainstDepthTo3d(benchmark::State& state)
{
    const RecFrameSet set = FrameSet();
    RecPointCloud cloud;
    // The first call makes the process's device registry; not timed.
    DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, false, false);

    std::vector<std::uint16_t> samples = Samples();
    // depthTo3d scales 16-bit depth by 1/1000; tenths of millimetres are
    // first brought to millimetres so both produce metres.
    cv::Mat depth(kHeight, kWidth, CV_16UC1, samples.data());
    cv::Mat millimetres;
    depth.convertTo(millimetres, CV_16UC1, 0.1);
    const double fx = kWidth / (2.0 * std::tan(kHfov / 2));
    const double fy = kHeight / (2.0 * std::tan(kVfov / 2));
    const cv::Mat k = (cv::Mat_<double>(3, 3) << fx, 0, kWidth / 2.0, 0, fy, kHeight / 2.0, 0, 0, 1);
    cv::Mat points;

    cv::setNumThreads(1);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        cloud.Init();
        DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, false, false);
        benchmark::DoNotOptimize(cloud.points.data());
        ours += ThreadSeconds() - start;
        start = ThreadSeconds();
        cv::rgbd::depthTo3d(millimetres, k, points);
        benchmark::DoNotOptimize(points.data);
        theirs += ThreadSeconds() - start;
    }
    const double iterations = double(state.iterations());
    state.counters["points"] = cloud.GetPointCount();
    state.counters["ours_ms"] = 1e3 * ours / iterations;
    state.counters["opencv_ms"] = 1e3 * theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}
BENCHMARK(PointsAgainstDepthTo3d)->Unit(benchmark::kMillisecond);

} // namespace
