// One Canon shot of the combined run at the camera's full size: the JPEG
// decoded by the image library and the ChArUco markers found (with the
// refinement and the corner check of the shot), against OpenCV decoding the
// same bytes and detecting the markers with its defaults. The ratio of the
// two is reported as a counter.

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/Canon/RecCanonDevice.h"

#include <benchmark/benchmark.h>

#include <opencv2/aruco.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 5472;
constexpr int kHeight = 3648;

// The printed board filling most of a full-size picture, slightly turned,
// as JPEG bytes.
const std::vector<uint8_t>& PictureJpeg()
{
    static const std::vector<uint8_t> bytes = [] {
        cv::Ptr<cv::aruco::CharucoBoard> board = cv::aruco::CharucoBoard::create(
            7, 5, 0.0365f, 0.021f, cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50));
        cv::Mat drawn;
        board->draw(cv::Size(3500, 2500), drawn, 60, 1);
        cv::Mat canvas(kHeight, kWidth, CV_8UC1, cv::Scalar(96));
        const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(1750, 1250), 4.0, 1.0);
        cv::Mat turned;
        cv::warpAffine(drawn, turned, turn, drawn.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(96));
        turned.copyTo(canvas(cv::Rect(900, 560, turned.cols, turned.rows)));
        cv::Mat colour;
        cv::cvtColor(canvas, colour, cv::COLOR_GRAY2BGR);
        std::vector<uint8_t> out;
        cv::imencode(".jpg", colour, out, {cv::IMWRITE_JPEG_QUALITY, 92});
        return out;
    }();
    return bytes;
}

double OurShot(CanonCalibration& store)
{
    const auto start = std::chrono::steady_clock::now();
    const std::vector<uint8_t>& jpeg = PictureJpeg();
    store.OnPicture(jpeg.data(), int64_t(jpeg.size()), kWidth, kHeight);
    if (store.FindCanonCharucoMarkers() != 0)
        std::abort();
    store.Reset();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double BareShot()
{
    const auto start = std::chrono::steady_clock::now();
    const cv::Mat image = cv::imdecode(PictureJpeg(), cv::IMREAD_COLOR);
    std::vector<std::vector<cv::Point2f>> markers;
    std::vector<int> ids;
    cv::aruco::detectMarkers(image, cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50), markers, ids);
    benchmark::DoNotOptimize(ids.data());
    if (ids.size() != 17)
        std::abort();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_CanonShotBesideBareOpenCv(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto canon = std::make_shared<RecCanonDevice>(nullptr);
    RecFrameInfo info;
    info.Init("BENCH", kWidth, kHeight, RecFrameInfo::Encoded, RecFrameInfo::ColorStream);
    canon->GetColorFrame()->SetFormat(canon.get(), info);
    CanonCalibration store;
    store.SetRunDevices(nullptr, canon.get());
    store.MakeCharucoBoard();
    double ours = 0.0, bare = 0.0;
    for (auto _ : state) {
        ours += OurShot(store);
        bare += BareShot();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0.0 ? ours / bare : 0.0;
}
BENCHMARK(BM_CanonShotBesideBareOpenCv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
