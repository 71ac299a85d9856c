// A camera thread delivers the test scene's orbit at 30 frames a second
// through the live fusion's frame callback, at 320 x 240 and 640 x 480, into
// the volume an eye-head scan places by default (the preset's box). A frame
// whose moment passes while the callback still runs is dropped, as the
// device layer drops it: the counters give processed and dropped frames and
// the milliseconds per callback.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "bench/Sources/Mesh/LiveFusion/LiveBench.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kTicks = 90; // three seconds of camera time

using fusionbench::FusionLayerReady;

void FeedAt30Fps(benchmark::State& state)
{
    if (!FusionLayerReady()) {
        state.SkipWithError("no OpenCL fusion layer");
        return;
    }
    const int width = int(state.range(0));
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    std::vector<livetest::FrameBytes> frames = livebench::OrbitFrames(width, 1.0, kTicks);
    const std::shared_ptr<Preset> preset =
        Settings::FusionPreset(QStringLiteral("Turntable"), QStringLiteral("EyeHead"), QStringLiteral("R200"));
    QTemporaryDir dir;
    std::array<int, 3> voxels{};
    for (auto _ : state) {
        livebench::Pass pass;
        if (!livebench::RunPass(preset, lens, frames, kTicks, dir.filePath("none.xml"), pass, voxels)) {
            benchcheck::FailCheck(state, "no volume");
            return;
        }
        state.counters["voxelsX"] = voxels[0];
        state.counters["voxelsY"] = voxels[1];
        state.counters["voxelsZ"] = voxels[2];
        state.counters["processed"] = double(pass.processed);
        state.counters["dropped"] = double(pass.dropped);
        state.counters["msPerCallback"] = pass.delivered ? pass.callbackMs / double(pass.delivered) : 0;
    }
}

} // namespace

BENCHMARK(FeedAt30Fps)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
