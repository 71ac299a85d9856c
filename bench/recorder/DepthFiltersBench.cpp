// The per-frame depth filters and the colour median on 640 x 480 frames,
// each beside the OpenCV filter of the same window: the bilateral filter
// against cv::bilateralFilter on the depth as floats, the spatial median
// against cv::medianBlur on 16-bit samples, MedianFilterRgba against
// cv::medianBlur on four channels. Radius 2 (5 x 5 windows) throughout.

#include "recorder/Filters/ColorSegmentation.h"
#include "recorder/Filters/DepthFrameFilters.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRadius = 2;

// A tilted wall with a bump and a ripple, no invalid samples.
std::vector<std::uint16_t> Depth()
{
    std::vector<std::uint16_t> samples(kWidth * kHeight);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            const double dx = column - 320.0, dy = row - 240.0;
            const double bump = 3000.0 * std::exp(-(dx * dx + dy * dy) / 8000.0);
            samples[row * kWidth + column] =
                static_cast<std::uint16_t>(4000 + column * 5 + row * 2 - bump + 30 * std::sin(column * 0.7));
        }
    return samples;
}

// Colour of 3 bytes per pixel with a gradient and a pattern.
std::vector<std::uint8_t> Colour(int channels)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kWidth) * kHeight * channels);
    for (int p = 0; p < kWidth * kHeight; ++p)
        for (int c = 0; c < channels; ++c)
            bytes[static_cast<std::size_t>(p) * channels + c] =
                c == 3 ? 1 : static_cast<std::uint8_t>((p % kWidth) / 3 + (p / kWidth) * (c + 1) % 97 + ((p * 7) % 13));
    return bytes;
}

void BilateralFilterDepthBench(benchmark::State& state)
{
    const std::vector<std::uint16_t> depth = Depth();
    const std::vector<std::uint8_t> colour = Colour(3);
    for (auto _ : state) {
        std::vector<std::uint16_t> samples = depth;
        BilateralFilterDepth(samples, colour.data(), kWidth, kHeight, kRadius);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BilateralFilterDepthBench)->Unit(benchmark::kMillisecond);

void OpenCvBilateralFilterBench(benchmark::State& state)
{
    const std::vector<std::uint16_t> depth = Depth();
    cv::Mat samples;
    cv::Mat(kHeight, kWidth, CV_16UC1, const_cast<std::uint16_t*>(depth.data())).convertTo(samples, CV_32F);
    cv::Mat out;
    for (auto _ : state) {
        cv::bilateralFilter(samples, out, 2 * kRadius + 1, 16.0, kRadius);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(OpenCvBilateralFilterBench)->Unit(benchmark::kMillisecond);

void SpatialMedianDepthBench(benchmark::State& state)
{
    const std::vector<std::uint16_t> depth = Depth();
    for (auto _ : state) {
        std::vector<std::uint16_t> samples = depth;
        SpatialMedianDepth(samples, kWidth, kHeight, kRadius);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(SpatialMedianDepthBench)->Unit(benchmark::kMillisecond);

void OpenCvMedianBlurDepthBench(benchmark::State& state)
{
    std::vector<std::uint16_t> depth = Depth();
    const cv::Mat samples(kHeight, kWidth, CV_16UC1, depth.data());
    cv::Mat out;
    for (auto _ : state) {
        cv::medianBlur(samples, out, 2 * kRadius + 1);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(OpenCvMedianBlurDepthBench)->Unit(benchmark::kMillisecond);

void MedianFilterRgbaBench(benchmark::State& state)
{
    const std::vector<std::uint8_t> image = Colour(4);
    std::vector<std::uint8_t> out(image.size());
    for (auto _ : state) {
        MedianFilterRgba(kWidth, kHeight, image.data(), kRadius, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MedianFilterRgbaBench)->Unit(benchmark::kMillisecond);

void OpenCvMedianBlurRgbaBench(benchmark::State& state)
{
    std::vector<std::uint8_t> image = Colour(4);
    const cv::Mat rgba(kHeight, kWidth, CV_8UC4, image.data());
    cv::Mat out;
    for (auto _ : state) {
        cv::medianBlur(rgba, out, 2 * kRadius + 1);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(OpenCvMedianBlurRgbaBench)->Unit(benchmark::kMillisecond);

} // namespace
