// The preview's image processor on a 24-megapixel BGR photo: upload, two
// colour passes, sharpening and download on the OpenCL device (PoCL in CI),
// beside the CPU doing two cv::LUT passes and a cv::filter2D sharpening of
// the same photo. The Ratio case reports device time over CPU time.
#include "Module/Filtering/Device/FilterResources.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuDevices.h"
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// Times a whole three-stage edit of a random photo, two colour passes and then sharpening, on the
// OpenCL device and on the CPU. DeviceProcessor builds the filter program, stores it in the shared
// slot and gives a new processor its three parameter sets; CpuPipeline does two look-ups and a
// filter2D with buffers it keeps between runs. The CPU tables are made by hand and not from the
// device's parameters, so the two outputs differ and only the times can be compared.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr float kSharpness = 0.3f;
// The work is split over three sets: colour values here with the curves skipped, the curves alone
// in the second, and the sharpness alone in the third. The sharpness there has to match kSharpness
// for the CPU kernel to do the same step.
const char* const kFirst = R"({"temperature": 0.2, "tint": -0.1, "saturation": 0.3, "vibrance": 0.2,
    "brightness": 0.05, "contrast": 0.2, "skipLevelsCurves": true})";
const char* const kSecond = R"({"skipBalance": true, "skipRest": true, "curves": [[0, 0.05], [0.5, 0.6], [1, 0.95]]})";
const char* const kSharpen = R"({"sharpness": 0.3, "skipBalance": true, "skipRest": true, "skipLevelsCurves": true})";

cv::Mat Photo()
{
    cv::Mat photo(kHeight, kWidth, CV_8UC3);
    cv::randu(photo, cv::Scalar::all(0), cv::Scalar::all(255));
    return photo;
}

std::unique_ptr<VexaImgProc::IImageProcessor> DeviceProcessor()
{
    // An empty device list ends the attempt before a build is started.
    if (!LoadBuiltInDefaults()
        || vexafilter::EnumerateGpuDeviceIds(vexafilter::SystemDeviceSource(), 0, true).empty())
        return nullptr;
    const vexafilter::BinaryBuildResult build = vexafilter::BuildProgramBinary(
        vexafilter::GetFilterResource("filters"), vexafilter::SystemDeviceSource(), 0, true);
    if (build.status != 0)
        return nullptr;
    // Stored before the factory is made, because the factory call is given only a log and no
    // build.
    vexafilter::StoreSelectedBuild(vexafilter::TheSelectedBuildSlot(), build);
    std::string log;
    auto factory = VexaImgProc::MakeImgProcFactory(log);
    auto processor = factory ? factory->NewImageProcessor() : nullptr;
    if (processor && !processor->SetParameters(kFirst, kSecond, kSharpen))
        return nullptr;
    return processor;
}

// The CPU's version of the same work: two table passes and a 3 × 3 sharpening.
struct CpuPipeline
{
    cv::Mat firstTable;
    cv::Mat secondTable;
    cv::Mat kernel;
    cv::Mat pass;
    cv::Mat result;

    // Parentheses: braces would pick cv::Mat's initializer-list constructor.
    CpuPipeline()
        : firstTable(1, 256, CV_8UC3)
        , secondTable(1, 256, CV_8UC3)
        , kernel(3, 3, CV_32F, cv::Scalar(-kSharpness))
    {
        for (int i = 0; i < 256; ++i) {
            // The casts clamp at 255 where the sums run over: 250 gives 255 in blue and red. A
            // pixel of 200 in all channels becomes (220, 200, 210) here, and the second table
            // turns that into (35, 100, 210).
            firstTable.at<cv::Vec3b>(0, i) = cv::Vec3b(cv::saturate_cast<uchar>(i * 1.1), uchar(i),
                                                       cv::saturate_cast<uchar>(i + 10));
            secondTable.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar(255 - i), uchar(i / 2), uchar(i));
        }
        kernel.at<float>(1, 1) = 1.0f + 8.0f * kSharpness;
    }
    void Run(const cv::Mat& photo)
    {
        cv::LUT(photo, firstTable, pass);
        cv::LUT(pass, secondTable, result);
        // The sharpened picture goes back into pass, since filter2D reads result; pass, not
        // result, is therefore the final output. Both keep their memory for the next photo of the
        // same size.
        cv::filter2D(result, pass, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    }
};

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProcessOnDevice(benchmark::State& state)
{
    auto processor = DeviceProcessor();
    if (!processor) {
        state.SkipWithError("no OpenCL device builds the filters");
        return;
    }
    cv::Mat photo = Photo();
    const cv::Rect whole(0, 0, photo.cols, photo.rows);
    processor->Process(photo, false, whole); // warms the pool and the kernels
    for (auto _ : state)
        benchmark::DoNotOptimize(processor->Process(photo, false, whole));
    // total() counts pixels and not channels, so each iteration adds 24,000,000 items.
    state.SetItemsProcessed(state.iterations() * int64_t(photo.total()));
}

void BM_LutLutFilter2DOnCpu(benchmark::State& state)
{
    const cv::Mat photo = Photo();
    CpuPipeline cpu;
    for (auto _ : state) {
        cpu.Run(photo);
        benchmark::DoNotOptimize(cpu.pass.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(photo.total()));
}

void BM_ProcessRatio(benchmark::State& state)
{
    auto processor = DeviceProcessor();
    if (!processor) {
        state.SkipWithError("no OpenCL device builds the filters");
        return;
    }
    cv::Mat photo = Photo();
    // Copied before the first Process call, so the CPU's input does not depend on what Process
    // does to the photo it is given.
    const cv::Mat source = photo.clone();
    const cv::Rect whole(0, 0, photo.cols, photo.rows);
    CpuPipeline cpu;
    processor->Process(photo, false, whole);
    double device = 0.0;
    double host = 0.0;
    for (auto _ : state) {
        device += Seconds([&] { processor->Process(photo, false, whole); });
        host += Seconds([&] { cpu.Run(source); });
    }
    // Total times are divided, not per-iteration ratios averaged; below 1 the device is faster.
    state.counters["device_over_cpu"] = host > 0 ? device / host : 0.0;
}

} // namespace

BENCHMARK(BM_ProcessOnDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LutLutFilter2DOnCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
// Five iterations give five device runs and five CPU runs in turn, after the one untimed device
// run.
BENCHMARK(BM_ProcessRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
