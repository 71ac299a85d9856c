// Pull-push hole filling of an 8192 x 8192 texture atlas whose charts cover
// about half of it, the size the texturing step fills.

#include "imageprocessing/vimagecvarrays/PushPullFill.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

namespace {

constexpr int kSide = 8192;

// Rectangular charts of noisy colour on a transparent atlas, with gutters
// of holes between them.
const cv::Mat& Atlas()
{
    static const cv::Mat atlas = [] {
        cv::Mat image(kSide, kSide, CV_8UC4, cv::Scalar::all(0));
        cv::RNG rng(7);
        for (int y = 0; y < kSide; y += 256)
            for (int x = 0; x < kSide; x += 256) {
                const cv::Rect chart(x + 8, y + 8, 180 + rng.uniform(0, 60), 180 + rng.uniform(0, 60));
                cv::Mat block = image(chart & cv::Rect(0, 0, kSide, kSide));
                rng.fill(block, cv::RNG::UNIFORM, cv::Scalar(0, 0, 0, 255), cv::Scalar(256, 256, 256, 256));
            }
        return image;
    }();
    return atlas;
}

void BM_FillHolesPushPull8192(benchmark::State& state)
{
    const cv::Mat& atlas = Atlas();
    cv::Mat work;
    for (auto _ : state) {
        state.PauseTiming();
        atlas.copyTo(work);
        state.ResumeTiming();
        vimage::opencv::FillHolesPushPull(work);
        benchmark::DoNotOptimize(work.data);
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(kSide) * kSide / 1e6 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillHolesPushPull8192)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
