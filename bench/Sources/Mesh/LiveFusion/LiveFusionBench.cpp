// A camera thread delivers the test scene's orbit at 30 frames a second
// through the live fusion's frame callback, at 320 x 240 and 640 x 480, into
// the volume an eye-head scan places by default (the preset's box). A frame
// whose moment passes while the callback still runs is dropped, as the
// device layer drops it: the counters give processed and dropped frames and
// the milliseconds per callback.
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "bench/Sources/Mesh/LiveFusion/LiveBenchFrames.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 90; // three seconds of camera time
const auto kFramePeriod = std::chrono::microseconds(33333);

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
    for (auto _ : state) {
        auto device = std::make_shared<livetest::ComplexFakeDevice>(
            "R1", lens.width, lens.height, lens.width, lens.height,
            std::array<float, 4>{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)});
        OrbLiveFusion fusion;
        fusion.Init(preset, dir.filePath("none.xml"));
        fusion.SetDevice(device);
        fusion.PrepareFrames();
        if (!fusion.CreateVolume() || !fusion.GetTracker()) {
            state.SkipWithError("no volume");
            return;
        }
        state.counters["voxelsX"] = fusion.GetTracker()->VoxelCounts()[0];
        state.counters["voxelsY"] = fusion.GetTracker()->VoxelCounts()[1];
        state.counters["voxelsZ"] = fusion.GetTracker()->VoxelCounts()[2];
        fusion.Start();
        long long delivered = 0, dropped = 0;
        double callbackMs = 0;
        std::thread camera([&] {
            const Clock::time_point start = Clock::now();
            for (int tick = 0; tick < kTicks;) {
                std::this_thread::sleep_until(start + tick * kFramePeriod);
                const Clock::time_point before = Clock::now();
                device->Deliver(frames[size_t(tick)].View());
                const Clock::time_point after = Clock::now();
                callbackMs += std::chrono::duration<double, std::milli>(after - before).count();
                ++delivered;
                // The ticks that came and went during the callback.
                int next = tick + 1;
                while (next < kTicks && start + next * kFramePeriod < after)
                    ++next;
                dropped += next - tick - 1;
                tick = next;
            }
        });
        camera.join();
        fusion.Stop();
        state.counters["processed"] = double(fusion.ProcessedFrames());
        state.counters["dropped"] = double(dropped);
        state.counters["msPerCallback"] = delivered ? callbackMs / double(delivered) : 0;
    }
}

} // namespace

BENCHMARK(FeedAt30Fps)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
