// The share of frames a live scan keeps: the simulated R200's depth (the
// scene renderer's noise at that camera's level) delivered through the live
// fusion's frame callback at 30 frames a second, at 320 x 240 and 640 x 480,
// into the volume an eye-head scan places by default, on the fusion device's
// thread count (VELMORA_BENCH_THREADS, 8 unless set). A tick that comes while
// the callback still runs is dropped, as the device layer drops a frame it
// cannot hand over. It prints the kept share and, with VELMORA_BENCH_PROFILE=1,
// a second pass's time per kernel, copy and host step of a processed frame.
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "bench/Sources/Mesh/LiveFusion/LiveBenchFrames.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchProfile.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 90; // three seconds of camera time
const auto kFramePeriod = std::chrono::microseconds(33333);
// The simulated R200's depth noise, as the three-way fusion benchmark renders it.
constexpr double kR200NoiseMm = 1.5;

using fusionbench::FusionLayerReady;

struct Pass
{
    long long delivered = 0, dropped = 0, processed = 0;
    double callbackMs = 0;
};

// One scan of kTicks camera ticks through a fresh live session.
bool RunPass(const std::shared_ptr<Preset>& preset, const simscene::Intrinsics& lens,
             std::vector<livetest::FrameBytes>& frames, const QString& settingsFile, Pass& pass,
             std::array<int, 3>& voxels)
{
    auto device = std::make_shared<livetest::ComplexFakeDevice>(
        "R1", lens.width, lens.height, lens.width, lens.height,
        std::array<float, 4>{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)});
    OrbLiveFusion fusion;
    fusion.Init(preset, settingsFile);
    fusion.SetDevice(device);
    fusion.PrepareFrames();
    if (!fusion.CreateVolume() || !fusion.GetTracker())
        return false;
    for (int i = 0; i < 3; ++i)
        voxels[size_t(i)] = fusion.GetTracker()->VoxelCounts()[size_t(i)];
    fusion.Start();
    std::thread camera([&] {
        const Clock::time_point start = Clock::now();
        for (int tick = 0; tick < kTicks;) {
            std::this_thread::sleep_until(start + tick * kFramePeriod);
            const Clock::time_point before = Clock::now();
            device->Deliver(frames[size_t(tick)].View());
            const Clock::time_point after = Clock::now();
            pass.callbackMs += std::chrono::duration<double, std::milli>(after - before).count();
            ++pass.delivered;
            int next = tick + 1;
            while (next < kTicks && start + next * kFramePeriod < after)
                ++next;
            pass.dropped += next - tick - 1;
            tick = next;
        }
    });
    camera.join();
    fusion.Stop();
    pass.processed = fusion.ProcessedFrames();
    return true;
}

void KeepRateAt30Fps(benchmark::State& state)
{
    if (!FusionLayerReady()) {
        state.SkipWithError("no OpenCL fusion layer");
        return;
    }
    const int width = int(state.range(0));
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    std::vector<livetest::FrameBytes> frames = livebench::OrbitFrames(width, kR200NoiseMm, kTicks);
    const std::shared_ptr<Preset> preset =
        Settings::FusionPreset(QStringLiteral("Turntable"), QStringLiteral("EyeHead"), QStringLiteral("R200"));
    QTemporaryDir dir;
    std::array<int, 3> voxels{};
    for (auto _ : state) {
        Pass pass;
        if (!RunPass(preset, lens, frames, dir.filePath("none.xml"), pass, voxels)) {
            state.SkipWithError("no volume");
            return;
        }
        const double kept = double(pass.processed) / double(kTicks);
        std::printf("live %dx%d into %dx%dx%d voxels: kept %lld of %d frames (%.1f %%), %.1f ms per callback\n",
                    lens.width, lens.height, voxels[0], voxels[1], voxels[2], pass.processed, kTicks, 100.0 * kept,
                    pass.delivered ? pass.callbackMs / double(pass.delivered) : 0.0);
        state.counters["keptPercent"] = 100.0 * kept;
        state.counters["processed"] = double(pass.processed);
        state.counters["dropped"] = double(pass.dropped);
        state.counters["msPerCallback"] = pass.delivered ? pass.callbackMs / double(pass.delivered) : 0;
    }
    const char* profile = std::getenv("VELMORA_BENCH_PROFILE");
    if (profile && std::strcmp(profile, "1") == 0) {
        Pass pass;
        launchprofile::Take();
        launchprofile::Enable(true);
        RunPass(preset, lens, frames, dir.filePath("none.xml"), pass, voxels);
        launchprofile::Enable(false);
        std::vector<launchprofile::Entry> entries = launchprofile::Take();
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
        const double n = double(std::max<long long>(1, pass.processed));
        std::printf("live %d profile (ms per processed frame, %lld frames)\n", width, pass.processed);
        for (const auto& e : entries)
            std::printf("  %-40s %9.3f  (%lld calls)\n", e.name.c_str(), e.ms / n, e.count);
    }
}

} // namespace

BENCHMARK(KeepRateAt30Fps)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
