// The turn search on one minute of 640 x 360 grey video (30 frames per
// second): two seconds still, a steady turn of 2.4 degrees per frame, two
// seconds still. Each stage and the whole search run with OpenCV's OpenCL
// off and on (on PoCL's CPU device here); no outside tool performs this
// search, so the OpenCL runs report their time against the CPU runs
// ("opencl_over_cpu"). Times are real seconds per minute of video.
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "video/processing/CycleFinder.h"
#include "video/processing/CycleSearchSteps.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/ocl.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// OpenCV takes only GPU devices unless told otherwise; PoCL offers a CPU.
// Set before OpenCV looks for a device.
const bool g_cpuDevice = setenv("OPENCV_OPENCL_DEVICE", ":CPU:", 0) == 0;

constexpr int Fps = 30;
constexpr int MinuteFrames = 60 * Fps;
constexpr int Still = 2 * Fps;
constexpr int OutputFrames = 120;

cv::Mat CylinderFrame(const cv::Mat& skin, double degrees)
{
    constexpr int radius = 120;
    constexpr double pi = 3.14159265358979323846;
    cv::Mat frame(360, 640, CV_8UC1, cv::Scalar(60));
    cv::Mat mapX(skin.rows, 2 * radius, CV_32FC1);
    cv::Mat mapY(skin.rows, 2 * radius, CV_32FC1);
    for (int col = 0; col < 2 * radius; ++col) {
        double u = (std::asin((col - radius + 0.5) / radius) - degrees * pi / 180.0) / (2 * pi);
        u -= std::floor(u);
        for (int row = 0; row < skin.rows; ++row) {
            mapX.at<float>(row, col) = static_cast<float>(u * skin.cols);
            mapY.at<float>(row, col) = static_cast<float>(row);
        }
    }
    cv::Mat side;
    cv::remap(skin, side, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_WRAP);
    side.copyTo(frame(cv::Rect(320 - radius, 40, 2 * radius, skin.rows)));
    return frame;
}

const std::vector<cv::Mat>& Minute()
{
    static const std::vector<cv::Mat> frames = [] {
        cv::Mat skin(280, 754, CV_8UC1, cv::Scalar(110));
        cv::RNG rng(4711);
        for (int k = 0; k < 500; ++k) {
            const cv::Point at(rng.uniform(0, skin.cols), rng.uniform(0, skin.rows));
            cv::circle(skin, at, rng.uniform(3, 14), cv::Scalar(rng.uniform(0, 256)), cv::FILLED, cv::LINE_AA);
        }
        std::vector<cv::Mat> minute;
        for (int i = 0; i < MinuteFrames; ++i) {
            const int steps = std::min(std::max(i - Still + 1, 0), MinuteFrames - 2 * Still);
            minute.push_back(CylinderFrame(skin, steps * 2.4));
        }
        return minute;
    }();
    return frames;
}

// Seconds of the CPU runs by stage, for the ratio of the OpenCL runs.
std::map<std::string, double>& CpuSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

void RunStage(benchmark::State& state, const std::string& stage, const std::function<void(const vcv::FrameAt&)>& body)
{
    const bool openCl = state.range(0) != 0;
    cv::ocl::setUseOpenCL(openCl);
    if (openCl && !cv::ocl::useOpenCL()) {
        state.SkipWithError("OpenCV finds no OpenCL device");
        return;
    }
    const auto& frames = Minute();
    const vcv::FrameAt at = [&frames](int index) { return frames[static_cast<size_t>(index)]; };
    double seconds = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        body(at);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["s_per_min"] = seconds;
    if (!openCl)
        CpuSeconds()[stage] = seconds;
    else if (CpuSeconds().count(stage) && CpuSeconds()[stage] > 0)
        state.counters["opencl_over_cpu"] = seconds / CpuSeconds()[stage];
    cv::ocl::setUseOpenCL(false);
}

void MotionStart(benchmark::State& state)
{
    RunStage(state, "start", [](const vcv::FrameAt& at) {
        benchmark::DoNotOptimize(vcv::FindMotionStart(at, MinuteFrames, vcv::SearchWindow, {}));
    });
}

void MotionEnd(benchmark::State& state)
{
    RunStage(state, "end", [](const vcv::FrameAt& at) {
        benchmark::DoNotOptimize(vcv::FindMotionEnd(at, MinuteFrames, vcv::SearchWindow, {}));
    });
}

void EndCandidates(benchmark::State& state)
{
    RunStage(state, "candidates", [](const vcv::FrameAt& at) {
        const int l = MinuteFrames - Still + 1;
        benchmark::DoNotOptimize(vcv::MatchEndCandidates(at, Still, l / 2, l, {}));
    });
}

void SeamRefinement(benchmark::State& state)
{
    // A turn is 150 frames: the candidates after the first turn's end are
    // the frames a refinement compares.
    RunStage(state, "seam", [](const vcv::FrameAt& at) {
        const int end = Still + 150 * ((MinuteFrames - 2 * Still) / 150);
        benchmark::DoNotOptimize(vcv::SeamDifferences(at, Still, end - 150, 150, {}));
    });
}

void Direction(benchmark::State& state)
{
    RunStage(state, "direction", [](const vcv::FrameAt& at) {
        benchmark::DoNotOptimize(vcv::SumMotion(at, MinuteFrames, Still, Still + 150, OutputFrames, {}));
    });
}

void WholeSearch(benchmark::State& state)
{
    auto array = vimage::CreateMemoryImageArray();
    for (const cv::Mat& frame : Minute())
        array->Append(vimage::opencv::MakeImage(frame));
    RunStage(state, "whole", [&array](const vcv::FrameAt&) {
        vcv::CycleFinder finder(array);
        finder.Find(OutputFrames, 0);
        benchmark::DoNotOptimize(finder.GetResult());
    });
}

} // namespace

BENCHMARK(MotionStart)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(MotionEnd)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(EndCandidates)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(SeamRefinement)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(Direction)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(WholeSearch)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
