// One animation tick of the zoomed pan over a series whose full-size
// frames are 1, 6 and 24 megapixels, kept in the engine's uncompressed
// frame cache on disk. The tick needs only the frame size, so its cost
// should not grow with the photo size.
#include "bench/support/BenchCheck.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomedPanHandler.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <memory>

namespace {

void BM_ZoomedPanTick(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 2 / 3;
    QTemporaryDir folder;
    auto engine = std::make_unique<VexaImgProc::ImgProcLib>();
    engine->Reset();
    engine->Caches().SetCacheFolder(folder.path());
    cv::Mat frame(height, width, CV_8UC3, cv::Scalar(40, 80, 120));
    for (int k = 0; k < 2; ++k)
        if (!engine->Caches().AddFrame(frame)) {
            benchcheck::FailCheck(state, "the frame cache refused the frames");
            return;
        }
    frame.release();
    engine->GetTransform().SetImageSize(1024, 1024 * height / width);
    VexaImgProc::ZoomedPanHandler pan(engine.get());
    for (auto _ : state)
        pan.AnimatePan(1.0f / 60.0f);
    state.counters["megapixels"] = double(width) * height / 1e6;
}
BENCHMARK(BM_ZoomedPanTick)->Arg(1224)->Arg(3000)->Arg(6000)->Unit(benchmark::kMicrosecond);

} // namespace
