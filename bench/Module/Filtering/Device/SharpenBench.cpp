// Sharpening a 24-megapixel photo on the OpenCL device against OpenCV's
// filter2D with the same 3x3 kernel; the Ratio case reports device time
// over filter2D time.
#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuProcessorFactory.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <functional>

namespace {

// Times the same 3x3 sharpening on a random 6000 x 4000 photo two ways: through a processor set up
// for the OpenCL device, and through cv::filter2D on the CPU. The device cases call Process once
// before timing, and are skipped when no processor can be made. kSharpness reaches only the OpenCV
// kernel, so it must stay equal to the sharpness in the JSON given to Prepare.
constexpr float kSharpness = 0.3f;

cv::Mat Photo()
{
    cv::Mat photo(4000, 6000, CV_8UC3);
    cv::randu(photo, cv::Scalar::all(0), cv::Scalar::all(255));
    return photo;
}

// c − s·(Σ neighbours − 8c) as one kernel.
cv::Mat SharpenKernel()
{
    cv::Mat kernel(3, 3, CV_32F, cv::Scalar(-kSharpness));
    // With 0.3 the centre is 1 + 8 · 0.3 = 3.4 and the eight neighbours are −0.3 each; the weights
    // sum to 3.4 − 2.4 = 1, so flat areas keep their brightness.
    kernel.at<float>(1, 1) = 1.0f + 8.0f * kSharpness;
    return kernel;
}

std::unique_ptr<vexafilter::ImageProcessorImp> DeviceProcessor()
{
    // The defaults load before a device is selected. A failure here, in the factory or in Prepare
    // ends in null.
    if (!LoadBuiltInDefaults() || !vexafilter::SelectOpenCLDeviceByVendor(vexafilter::AnyVendor))
        return nullptr;
    QString description;
    auto factory = vexafilter::GpuProcessorFactory::Create(description);
    auto processor = factory ? factory->CreateImageProcessor() : nullptr;
    if (processor && !processor->Prepare("{\"sharpness\": 0.3}", "{}", "{}"))
        return nullptr;
    return processor;
}

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SharpenOnDevice(benchmark::State& state)
{
    auto processor = DeviceProcessor();
    if (!processor) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const cv::Mat source = Photo();
    cv::Mat photo = source.clone();
    processor->Process(photo, true, QRectF(0, 0, photo.cols, photo.rows)); // builds the kernel
    for (auto _ : state) {
        // Process gets a writable photo, so the source is copied back to give each run the same
        // input. The copy counts in the time here; the ratio case keeps it outside Seconds.
        source.copyTo(photo);
        benchmark::DoNotOptimize(processor->Process(photo, true, QRectF(0, 0, photo.cols, photo.rows)));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(photo.total()));
}

void BM_SharpenFilter2D(benchmark::State& state)
{
    const cv::Mat source = Photo();
    const cv::Mat kernel = SharpenKernel();
    cv::Mat result;
    for (auto _ : state) {
        // Depth -1 keeps the output 8-bit, so sums outside 0 to 255 saturate; anchor (-1, -1)
        // means the kernel's centre.
        cv::filter2D(source, result, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(source.total()));
}

void BM_SharpenRatio(benchmark::State& state)
{
    auto processor = DeviceProcessor();
    if (!processor) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const cv::Mat source = Photo();
    const cv::Mat kernel = SharpenKernel();
    cv::Mat photo = source.clone();
    cv::Mat result;
    processor->Process(photo, true, QRectF(0, 0, photo.cols, photo.rows));
    double device = 0.0, opencv = 0.0;
    for (auto _ : state) {
        source.copyTo(photo);
        device += Seconds([&] { processor->Process(photo, true, QRectF(0, 0, photo.cols, photo.rows)); });
        opencv += Seconds([&] { cv::filter2D(source, result, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE); });
    }
    state.counters["device_over_filter2d"] = opencv > 0 ? device / opencv : 0.0;
}

} // namespace

// Wall time, since work on the device need not show in the calling thread's CPU time.
BENCHMARK(BM_SharpenOnDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SharpenFilter2D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SharpenRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
