// CalibrateFullBody on a full-body rig whose boards show only in the last
// frame of each recording (the search's worst case short of failing),
// against one findChessboardCorners pass over every searched frame of the
// three recordings. The ratio of the two is the counter to watch.

#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RecFrame.h"
#include "tests/Sources/Calibration/MultiCamera/MultiCameraRig.h"

#include <benchmark/benchmark.h>

#include <opencv2/calib3d.hpp>

#include <QDir>

#include <cstdlib>
#include <vector>

namespace {

// Both benchmarks call this before their timed loops, so writing the recordings never counts as
// measured time. The static makes the first caller write them and later callers reuse the same
// paths.
const multicamrig::FullBodyRig& Rig()
{
    static const multicamrig::FullBodyRig rig = [] {
        multicamrig::FullBodyRig made;
        const QString folder = QDir::tempPath() + "/velmora_bench_fullbody";
        QDir().mkpath(folder);
        // Without complete recordings neither benchmark has anything to measure, so a failed write
        // ends the program.
        if (!multicamrig::WriteFullBodyRig(folder, made, true, multicamrig::kFrames - 1))
            std::abort();
        return made;
    }();
    return rig;
}

void BM_CalibrateFullBody(benchmark::State& state)
{
    const multicamrig::FullBodyRig& rig = Rig();
    for (auto _ : state) {
        // A fresh store and error for each iteration keep a search from starting on the result of
        // the one before.
        MultiFusionCalibration store;
        float error = 0;
        if (!CalibrateFullBody(store, rig.low, rig.middle, rig.high, 6, 4, error))
            std::abort();
    }
}

void BM_OneDetectionPerFrame(benchmark::State& state)
{
    const multicamrig::FullBodyRig& rig = Rig();
    for (auto _ : state) {
        for (const QString& path : {rig.low, rig.middle, rig.high}) {
            RecIntelFileDevice device;
            const std::wstring wide = path.toStdWString();
            // Opening is inside the timed loop, so each iteration also pays for three opens.
            if (!device.OpenFile(wide.c_str(), RecIntelFileDevice::PlaybackMode, false))
                std::abort();
            device.SetPause(true);
            for (int n = multicamrig::kFrames / 2 + 1; n < device.GetFrameCount(); ++n) {
                device.SeekToFrame(n);
                RecFrame* frame = device.GetColorFrame();
                // The Mat takes rows before columns and wraps the frame's own pixels without
                // copying, so it may be used only while that data stays in place. The cast is
                // there because this constructor takes a non-const pointer.
                const cv::Mat image(GetResolutionY(frame->Info()), GetResolutionX(frame->Info()), CV_8UC4,
                                    const_cast<uint8_t*>(frame->Data().data()));
                std::vector<cv::Point2f> corners;
                // A false result is normal here, as the boards are absent from nearly all these
                // frames; it is kept only so that the call is not optimised away.
                benchmark::DoNotOptimize(cv::findChessboardCorners(
                    image, cv::Size(6, 4), corners,
                    cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE | cv::CALIB_CB_FAST_CHECK));
            }
        }
    }
}

} // namespace

BENCHMARK(BM_CalibrateFullBody)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneDetectionPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
