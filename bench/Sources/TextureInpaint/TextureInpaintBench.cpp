// Both shot-cleaning procedures in ms per 1920 x 1080 shot: a disc-shaped
// object on a striped background, the mesh mask a little inside the disc,
// the subset mask its left half.
#include "Sources/TextureInpaint/TextureInpaint.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Shot
{
    cv::Mat pixels = cv::Mat(kHeight, kWidth, CV_8UC4);
    cv::Mat mesh = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    cv::Mat subset = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);

    Shot()
    {
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c)
                pixels.at<cv::Vec4b>(r, c) = cv::Vec4b(20, uint8_t(150 + (c / 40) % 2 * 30), 30, 255);
        cv::circle(pixels, {960, 540}, 300, cv::Scalar(40, 40, 200, 255), -1);
        cv::circle(mesh, {960, 540}, 290, cv::Scalar(255), -1);
        subset(cv::Rect(0, 0, 960, kHeight)).setTo(255);
    }
};

void BM_InpaintFullBody(benchmark::State& state)
{
    const Shot shot;
    cv::Mat pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = shot.pixels.clone();
        state.ResumeTiming();
        TextureInpaint inpaint;
        inpaint.InpaintFullBody(kWidth, kHeight, shot.subset, shot.mesh, pixels.data);
        benchmark::DoNotOptimize(pixels.data);
    }
}

void BM_InpaintWithSegmentation(benchmark::State& state)
{
    const Shot shot;
    cv::Mat pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = shot.pixels.clone();
        state.ResumeTiming();
        TextureInpaint inpaint;
        inpaint.InpaintWithSegmentation(kWidth, kHeight, shot.subset, shot.mesh, pixels.data);
        benchmark::DoNotOptimize(pixels.data);
    }
}

BENCHMARK(BM_InpaintFullBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InpaintWithSegmentation)->Unit(benchmark::kMillisecond);

} // namespace
