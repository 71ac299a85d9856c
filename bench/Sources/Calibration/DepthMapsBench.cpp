// The depth corrections of a 640 x 480 sensor beside the same quadratic as
// one OpenCV expression, and FillHoles of a 64 x 48 depth map beside a
// distance transform that labels every pixel with its nearest cell pixel;
// each pair timed in turn, the ratio (ours / OpenCV) printed beside both
// times.

#include "bench/support/BenchCheck.h"
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const std::string kSensor = "BENCH-D1";

void FillStore(DepthDistortionStore& store)
{
    for (int i = 0; i < 8; ++i) // a few other sensors, so the search has steps
        *store.FindOrMakeMap("OTHER-" + std::to_string(i)) = DepthDistortionMap{1, 1, {0, 0, 0}};
    DepthDistortionMap* map = store.FindOrMakeMap(kSensor);
    map->width = kWidth;
    map->height = kHeight;
    map->coefficients.resize(std::size_t(kWidth) * kHeight * 3);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            float* c = &map->coefficients[(std::size_t(row) * kWidth + column) * 3];
            const float r2 = float((column - 320) * (column - 320) + (row - 240) * (row - 240)) / (320.0f * 320.0f);
            c[0] = 1e-6f * r2;
            c[1] = 0.002f * r2;
            c[2] = -3.0f + r2;
        }
}

cv::Mat Depth()
{
    cv::Mat depth(kHeight, kWidth, CV_32FC1);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column)
            depth.at<float>(row, column) = 800.0f + column + 0.5f * row;
    return depth;
}

cv::Mat StoreCorrected(const DepthDistortionStore& store, const cv::Mat& depth)
{
    cv::Mat out(depth.size(), CV_32FC1);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column)
            out.at<float>(row, column) = store.Correct(kSensor, column, row, depth.at<float>(row, column));
    return out;
}

// Runs ours and the peer in turn on every iteration and reports both mean
// times and their ratio (ours / peer).
template <typename Ours, typename Peer>
void SideBySide(benchmark::State& state, Ours ours, Peer peer)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        ours();
        oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        peer();
        peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double iterations = double(state.iterations());
    state.counters["ours_us"] = 1e6 * oursSeconds / iterations;
    state.counters["opencv_us"] = 1e6 * peerSeconds / iterations;
    state.counters["time_ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0;
}

// The per-pixel Correct (identifier searched for every pixel) and the
// whole-frame CorrectFrame, each beside the quadratic as one OpenCV
// expression over the map's coefficient planes.
void CorrectionAgainstOpenCv(benchmark::State& state, bool wholeFrame)
{
    DepthDistortionStore store;
    FillStore(store);
    const cv::Mat depth = Depth();
    const DepthDistortionMap* map = store.FindMap(kSensor); // resolved once for OpenCV
    cv::Mat packed(kHeight, kWidth, CV_32FC3, const_cast<float*>(map->coefficients.data()));
    std::vector<cv::Mat> c;
    cv::split(packed, c);
    cv::Mat ours(depth.size(), CV_32FC1), theirs;
    SideBySide(
        state,
        [&] {
            if (wholeFrame) {
                if (const DepthDistortionMap* found = store.FindMap(kSensor))
                    DepthDistortionStore::CorrectFrame(*found, depth.ptr<float>(), kWidth, kHeight, ours.ptr<float>());
            } else {
                ours = StoreCorrected(store, depth);
            }
            benchmark::DoNotOptimize(ours.data);
        },
        [&] {
            theirs = depth - (c[0].mul(depth).mul(depth) + c[1].mul(depth) + c[2]);
            benchmark::DoNotOptimize(theirs.data);
        });
    // Both forms give the same frame, up to the order of float operations.
    state.counters["max_difference"] = cv::norm(ours, theirs, cv::NORM_INF);
    const bool samePerPixel = cv::norm(ours, StoreCorrected(store, depth), cv::NORM_INF) == 0;
    state.counters["same_as_per_pixel"] = samePerPixel;
    if (!samePerPixel)
        benchcheck::FailCheck(state, "the corrected frame is not the per-pixel correction's");
}
BENCHMARK_CAPTURE(CorrectionAgainstOpenCv, per_pixel, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CorrectionAgainstOpenCv, whole_frame, true)->Unit(benchmark::kMillisecond);

constexpr int kMapWidth = 64;
constexpr int kMapHeight = 48;

// Cells on a sparse lattice, as a map of a few measured pixels has them.
void AddCells(RecDepthMap& map)
{
    map.Init(kMapWidth, kMapHeight);
    for (int row = 3; row < kMapHeight; row += 9)
        for (int column = 5; column < kMapWidth; column += 11)
            map.AddSample(column, row, 0.5f, 0.01f);
}

// FillHoles of a 64 x 48 depth map beside OpenCV's distance transform that
// labels every pixel with its nearest cell pixel (an approximate metric, so
// some pixels may take another cell).
void FillHolesAgainstDistanceTransform(benchmark::State& state)
{
    RecDepthMap map(RecDeviceInfo(kSensor, RecDeviceInfo::DeviceType::Intel));
    AddCells(map);
    // Zero where a pixel has a cell: every pixel is labelled with its
    // nearest zero pixel, whose cell it takes.
    cv::Mat source(kMapHeight, kMapWidth, CV_8UC1, cv::Scalar(255));
    for (int i = 0; i < kMapWidth * kMapHeight; ++i)
        if (map.CellIndex(i) >= 0)
            source.at<std::uint8_t>(i / kMapWidth, i % kMapWidth) = 0;
    cv::Mat distance, labels;
    std::vector<std::int32_t> filled(kMapWidth * kMapHeight);
    RecDepthMap work(RecDeviceInfo(kSensor, RecDeviceInfo::DeviceType::Intel));
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        AddCells(work); // not timed: a fresh map for every fill
        auto start = Clock::now();
        work.FillHoles();
        benchmark::DoNotOptimize(work.CellIndex(0));
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        cv::distanceTransform(source, distance, labels, cv::DIST_L2, cv::DIST_MASK_5, cv::DIST_LABEL_PIXEL);
        std::vector<std::int32_t> cellOfLabel(kMapWidth * kMapHeight + 1, -1);
        for (int i = 0; i < kMapWidth * kMapHeight; ++i)
            if (map.CellIndex(i) >= 0)
                cellOfLabel[labels.at<int>(i / kMapWidth, i % kMapWidth)] = map.CellIndex(i);
        for (int i = 0; i < kMapWidth * kMapHeight; ++i)
            filled[i] = cellOfLabel[labels.at<int>(i / kMapWidth, i % kMapWidth)];
        benchmark::DoNotOptimize(filled.data());
        theirs += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double iterations = double(state.iterations());
    state.counters["ours_us"] = 1e6 * ours / iterations;
    state.counters["opencv_us"] = 1e6 * theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
    // Pixels on which the approximate metric picks the same cell.
    int same = 0;
    for (int i = 0; i < kMapWidth * kMapHeight; ++i)
        same += filled[i] == work.CellIndex(i);
    state.counters["agreeing_share"] = double(same) / (kMapWidth * kMapHeight);
    state.counters["pixels"] = kMapWidth * kMapHeight;
}
BENCHMARK(FillHolesAgainstDistanceTransform)->Unit(benchmark::kMicrosecond);

} // namespace
