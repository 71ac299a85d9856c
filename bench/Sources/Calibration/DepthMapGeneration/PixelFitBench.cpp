// The generators' per-pixel quadratic fit over 100 frames of 640 x 480 beside
// the same sums taken with vectorised cv::Mat operations and a closed-form
// (Cramer) solve per pixel. Both report the largest coefficient difference
// from each other as a counter; the time ratio is the price of the
// pixel-by-pixel loop.

#include "Sources/Calibration/DepthMapGeneration/DepthMapGeneration.h"
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480, kFrames = 100;

// Walls from 800 to 2780 raw units with a per-pixel quadratic error.
struct Frames
{
    std::vector<cv::Mat> measured, difference;
    Frames()
    {
        for (int f = 0; f < kFrames; ++f) {
            cv::Mat x(kHeight, kWidth, CV_32F), y(kHeight, kWidth, CV_32F);
            for (int r = 0; r < kHeight; ++r)
                for (int c = 0; c < kWidth; ++c) {
                    const float value = 800.0f + 20.0f * float(f) + 0.01f * float(c + r);
                    const float k = 1e-6f * float((c * 7 + r * 3) % 11);
                    x.at<float>(r, c) = value;
                    y.at<float>(r, c) = k * value * value + 0.002f * value + 1.0f;
                }
            measured.push_back(x);
            difference.push_back(y);
        }
    }
};

const Frames& TheFrames()
{
    static const Frames frames;
    return frames;
}

void LoopFit(DepthDistortionMap& map)
{
    PixelQuadraticFit fit(kWidth, kHeight);
    for (int f = 0; f < kFrames; ++f)
        fit.AddFrame(TheFrames().measured[size_t(f)].ptr<float>(), TheFrames().difference[size_t(f)].ptr<float>());
    fit.Solve(kFrames - 1, map);
}

void MatFit(DepthDistortionMap& map)
{
    cv::Mat s[8];
    for (cv::Mat& m : s)
        m = cv::Mat::zeros(kHeight, kWidth, CV_32F);
    cv::Mat x2, x3, x4, xy, x2y;
    for (int f = 0; f < kFrames; ++f) {
        const cv::Mat& x = TheFrames().measured[size_t(f)];
        const cv::Mat& y = TheFrames().difference[size_t(f)];
        x2 = x.mul(x);
        x3 = x2.mul(x);
        x4 = x2.mul(x2);
        xy = x.mul(y);
        x2y = x2.mul(y);
        s[0] += 1.0f;
        s[1] += x;
        s[2] += x2;
        s[3] += x3;
        s[4] += x4;
        s[5] += y;
        s[6] += xy;
        s[7] += x2y;
    }
    map.width = kWidth;
    map.height = kHeight;
    map.coefficients.assign(size_t(kWidth) * kHeight * 3, 0.0f);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const double n = s[0].ptr<float>()[i], a1 = s[1].ptr<float>()[i], a2 = s[2].ptr<float>()[i];
        const double a3 = s[3].ptr<float>()[i], a4 = s[4].ptr<float>()[i];
        const double b0 = s[5].ptr<float>()[i], b1 = s[6].ptr<float>()[i], b2 = s[7].ptr<float>()[i];
        // | a4 a3 a2 | c = | b2 |
        // | a3 a2 a1 |     | b1 |
        // | a2 a1 n  |     | b0 |
        const double det = a4 * (a2 * n - a1 * a1) - a3 * (a3 * n - a1 * a2) + a2 * (a3 * a1 - a2 * a2);
        const double c0 = (b2 * (a2 * n - a1 * a1) - a3 * (b1 * n - a1 * b0) + a2 * (b1 * a1 - a2 * b0)) / det;
        const double c1 = (a4 * (b1 * n - a1 * b0) - b2 * (a3 * n - a1 * a2) + a2 * (a3 * b0 - b1 * a2)) / det;
        const double c2 = (a4 * (a2 * b0 - b1 * a1) - a3 * (a3 * b0 - b1 * a2) + b2 * (a3 * a1 - a2 * a2)) / det;
        map.coefficients[size_t(i) * 3] = float(c0);
        map.coefficients[size_t(i) * 3 + 1] = float(c1);
        map.coefficients[size_t(i) * 3 + 2] = float(c2);
    }
}

// The largest difference of the two fits' errors at the frames' depths,
// in raw units: the coefficients agree where it matters.
double LargestErrorDifference()
{
    DepthDistortionMap loop, mat;
    LoopFit(loop);
    MatFit(mat);
    double largest = 0.0;
    for (int i = 0; i < kWidth * kHeight; i += 97) {
        for (float d : {800.0f, 1800.0f, 2780.0f}) {
            const float* a = &loop.coefficients[size_t(i) * 3];
            const float* b = &mat.coefficients[size_t(i) * 3];
            const double ea = a[0] * d * d + a[1] * d + a[2], eb = b[0] * d * d + b[1] * d + b[2];
            largest = std::max(largest, std::fabs(ea - eb));
        }
    }
    return largest;
}

void BM_PixelLoopFit(benchmark::State& state)
{
    TheFrames();
    DepthDistortionMap map;
    for (auto _ : state) {
        LoopFit(map);
        benchmark::DoNotOptimize(map.coefficients.data());
    }
    state.counters["error_difference"] = LargestErrorDifference();
}
BENCHMARK(BM_PixelLoopFit)->Unit(benchmark::kMillisecond);

void BM_MatSumsClosedForm(benchmark::State& state)
{
    TheFrames();
    DepthDistortionMap map;
    for (auto _ : state) {
        MatFit(map);
        benchmark::DoNotOptimize(map.coefficients.data());
    }
}
BENCHMARK(BM_MatSumsClosedForm)->Unit(benchmark::kMillisecond);

} // namespace
