// The per-frame depth filters and the colour median on 640 x 480 frames,
// each timed in turn with the OpenCV filter of the same window, the ratio
// (ours / OpenCV) printed beside both times: the bilateral filter
// against cv::bilateralFilter on the depth as floats, the spatial median
// against cv::medianBlur on 16-bit samples, MedianFilterRgba against
// cv::medianBlur on four channels. Radius 2 (5 x 5 windows) throughout;
// each side's time is its thread's CPU time, OpenCV on one thread.

#include "recorder/Filters/ColorSegmentation.h"
#include "recorder/Filters/DepthFrameFilters.h"

#include "bench/recorder/ThreadSeconds.h"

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

// Runs ours and the peer in turn on every iteration and reports both mean
// times and their ratio (ours / peer).
template <typename Ours, typename Peer>
void SideBySide(benchmark::State& state, Ours ours, Peer peer)
{
    cv::setNumThreads(1);
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        ours();
        oursSeconds += ThreadSeconds() - start;
        start = ThreadSeconds();
        peer();
        peerSeconds += ThreadSeconds() - start;
    }
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * oursSeconds / iterations;
    state.counters["opencv_ms"] = 1e3 * peerSeconds / iterations;
    state.counters["time_ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0;
}

void BilateralAgainstOpenCv(benchmark::State& state)
{
    const std::vector<std::uint16_t> depth = Depth();
    const std::vector<std::uint8_t> colour = Colour(3);
    std::vector<std::uint16_t> samples;
    cv::Mat floats, out;
    cv::Mat(kHeight, kWidth, CV_16UC1, const_cast<std::uint16_t*>(depth.data())).convertTo(floats, CV_32F);
    SideBySide(
        state,
        [&] {
            samples = depth;
            BilateralFilterDepth(samples, colour.data(), kWidth, kHeight, kRadius);
            benchmark::DoNotOptimize(samples.data());
        },
        [&] {
            cv::bilateralFilter(floats, out, 2 * kRadius + 1, 16.0, kRadius);
            benchmark::DoNotOptimize(out.data);
        });
}
BENCHMARK(BilateralAgainstOpenCv)->Unit(benchmark::kMillisecond);

void SpatialMedianAgainstOpenCv(benchmark::State& state)
{
    std::vector<std::uint16_t> depth = Depth();
    const cv::Mat input(kHeight, kWidth, CV_16UC1, depth.data());
    std::vector<std::uint16_t> samples;
    cv::Mat out;
    SideBySide(
        state,
        [&] {
            samples = depth;
            SpatialMedianDepth(samples, kWidth, kHeight, kRadius);
            benchmark::DoNotOptimize(samples.data());
        },
        [&] {
            cv::medianBlur(input, out, 2 * kRadius + 1);
            benchmark::DoNotOptimize(out.data);
        });
    // Inside the border both give the same medians.
    samples = depth;
    SpatialMedianDepth(samples, kWidth, kHeight, kRadius);
    int differing = 0;
    for (int row = kRadius; row < kHeight - kRadius; ++row)
        for (int column = kRadius; column < kWidth - kRadius; ++column)
            differing += samples[row * kWidth + column] != out.at<std::uint16_t>(row, column);
    state.counters["differing_pixels"] = differing;
}
BENCHMARK(SpatialMedianAgainstOpenCv)->Unit(benchmark::kMillisecond);

void RgbaMedianAgainstOpenCv(benchmark::State& state)
{
    std::vector<std::uint8_t> image = Colour(4);
    std::vector<std::uint8_t> ours(image.size());
    const cv::Mat rgba(kHeight, kWidth, CV_8UC4, image.data());
    cv::Mat out;
    SideBySide(
        state,
        [&] {
            MedianFilterRgba(kWidth, kHeight, image.data(), kRadius, ours.data());
            benchmark::DoNotOptimize(ours.data());
        },
        [&] {
            cv::medianBlur(rgba, out, 2 * kRadius + 1);
            benchmark::DoNotOptimize(out.data);
        });
}
BENCHMARK(RgbaMedianAgainstOpenCv)->Unit(benchmark::kMillisecond);

} // namespace
