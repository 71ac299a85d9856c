// Generating one colour table (every 24-bit colour through the video colour
// math) beside cv::cvtColor BGR to YCrCb over a 4096 x 4096 image that holds
// every 24-bit colour once: the price of exact per-colour math over
// OpenCV's fixed BT.601 conversion.

#include "imageprocessing/lut/LUTFile.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

void BM_GenerateExportTable(benchmark::State& state)
{
    revidovuz::LUTGenerationParams params;
    params.primaries = 1;
    params.transfer = 1;
    params.matrix = 1;
    params.range = 1;
    params.curveMode = int(state.range(0));
    for (auto _ : state) {
        const std::vector<uint8_t> table = vexaprocess::GenerateLUT(params, true, nullptr);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_GenerateExportTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CvtColorEveryColour(benchmark::State& state)
{
    cv::Mat image(4096, 4096, CV_8UC3);
    for (uint32_t i = 0; i < (1u << 24); ++i)
        image.at<cv::Vec3b>(int(i >> 12), int(i & 4095)) = cv::Vec3b(uchar(i), uchar(i >> 8), uchar(i >> 16));
    cv::Mat out;
    for (auto _ : state) {
        cv::cvtColor(image, out, cv::COLOR_BGR2YCrCb);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_CvtColorEveryColour)->Unit(benchmark::kMillisecond);

} // namespace
