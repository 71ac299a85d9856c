// Adding 24-megapixel frames to the frame caches the way the cache set does
// (area resize to 1024 for the preview, JPEG at quality 100, raw rows) and
// reading them back, beside the bare OpenCV calls on the same frames. The
// "frames/s" counters of a cache run and its OpenCV twin give the ratio the
// cache's own bookkeeping costs.

#include "bench/support/BenchCheck.h"
#include "imageprocessing/VexaImgProc/ImageCache.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth shading with stripes and noise: compresses like a photograph.
const cv::Mat& Frame()
{
    static const cv::Mat frame = [] {
        cv::Mat image(kHeight, kWidth, CV_8UC3);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = image.ptr<cv::Vec3b>(y);
            for (int x = 0; x < kWidth; ++x) {
                const int stripes = ((x / 7 + y / 11) % 3) * 12;
                row[x] = cv::Vec3b(static_cast<uchar>(x * 180 / kWidth + stripes),
                                   static_cast<uchar>(y * 200 / kHeight),
                                   static_cast<uchar>((x + y) * 150 / (kWidth + kHeight) + 60));
            }
        }
        cv::Mat noise(kHeight, kWidth, CV_8UC3);
        cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(4));
        image += noise;
        return image;
    }();
    return frame;
}

void Rate(benchmark::State& state)
{
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// 0: preview (area resize to 1024, in memory), 1: JPEG 100 to a file, 2: raw to a file.
void BM_CacheAppend(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    Frame(); // generated outside the timing
    QTemporaryDir dir;
    VexaImgProc::ImageCache cache;
    const bool opened = kind == 0 ? cache.OpenInMemory() : cache.OpenFile(dir.path() + "/bench.cch");
    if (!opened) {
        benchcheck::FailCheck(state, "cannot open the cache");
        return;
    }
    for (auto _ : state) {
        const bool ok = kind == 0   ? cache.AppendRaw(Frame(), 1024)
            : kind == 1             ? cache.AppendJpeg(Frame(), -1, 100, false, false)
                                    : cache.AppendRaw(Frame(), -1);
        if (!ok)
            benchcheck::FailCheck(state, "append failed");
    }
    Rate(state);
}
BENCHMARK(BM_CacheAppend)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_OpenCvEquivalent(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (kind == 0) {
            cv::Mat small;
            cv::resize(Frame(), small, cv::Size(), 1024.0 / kWidth, 1024.0 / kWidth, cv::INTER_AREA);
            benchmark::DoNotOptimize(small.data);
        } else if (kind == 1) {
            std::vector<uchar> bytes;
            cv::imencode(".jpg", Frame(), bytes, {cv::IMWRITE_JPEG_QUALITY, 100});
            benchmark::DoNotOptimize(bytes.data());
        } else {
            cv::Mat copy = Frame().clone();
            benchmark::DoNotOptimize(copy.data);
        }
    }
    Rate(state);
}
BENCHMARK(BM_OpenCvEquivalent)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);

// Reading back: 1 JPEG frames (decoded), 2 raw frames.
void BM_CacheRead(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    VexaImgProc::ImageCache cache;
    if (!cache.OpenFile(dir.path() + "/bench.cch")) {
        benchcheck::FailCheck(state, "cannot open the cache");
        return;
    }
    for (int i = 0; i < 3; ++i)
        kind == 1 ? cache.AppendJpeg(Frame(), -1, 100, false, false) : cache.AppendRaw(Frame(), -1);
    int index = 0;
    for (auto _ : state) {
        cv::Mat frame;
        if (!cache.GetImage(index++ % 3, frame))
            benchcheck::FailCheck(state, "read failed");
        benchmark::DoNotOptimize(frame.data);
    }
    Rate(state);
}
BENCHMARK(BM_CacheRead)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_OpenCvDecode(benchmark::State& state)
{
    std::vector<uchar> bytes;
    cv::imencode(".jpg", Frame(), bytes, {cv::IMWRITE_JPEG_QUALITY, 100});
    for (auto _ : state) {
        const cv::Mat frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
        benchmark::DoNotOptimize(frame.data);
    }
    Rate(state);
}
BENCHMARK(BM_OpenCvDecode)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
