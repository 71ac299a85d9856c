// The share of frames a live scan keeps: the simulated R200's depth (the
// scene renderer's noise at that camera's level) delivered through the live
// fusion's frame callback at 30 frames a second, at 320 x 240 and 640 x 480,
// into the volume an eye-head scan places by default, on the fusion device's
// thread count (VELMORA_BENCH_THREADS, 8 unless set). A tick that comes while
// the callback still runs is dropped, as the device layer drops a frame it
// cannot hand over. It prints the kept share and, with VELMORA_BENCH_PROFILE=1,
// a second pass's time per kernel, copy and host step of a processed frame.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "bench/Sources/Mesh/LiveFusion/LiveBench.h"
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

constexpr int kTicks = 90; // three seconds of camera time
// The simulated R200's depth noise, as the three-way fusion benchmark renders it.
constexpr double kR200NoiseMm = 1.5;

using fusionbench::FusionLayerReady;

// What both benches feed the live callback: R200-noise orbit frames at the
// bench's width into the shipped turntable eye-head preset.
struct LiveInput {
    int width = 0;
    simscene::Intrinsics lens;
    std::vector<livetest::FrameBytes> frames;
    std::shared_ptr<Preset> preset;
    QTemporaryDir dir;
    std::array<int, 3> voxels{};
    QString NoCalibration() const { return dir.filePath("none.xml"); }
};

bool MakeLiveInput(benchmark::State& state, LiveInput& input)
{
    if (!FusionLayerReady()) {
        state.SkipWithError("no OpenCL fusion layer");
        return false;
    }
    input.width = int(state.range(0));
    input.lens = fusionscene::Lens(input.width);
    input.frames = livebench::OrbitFrames(input.width, kR200NoiseMm, kTicks);
    input.preset =
        Settings::FusionPreset(QStringLiteral("Turntable"), QStringLiteral("EyeHead"), QStringLiteral("R200"));
    return true;
}

void KeepRateAt30Fps(benchmark::State& state)
{
    LiveInput in;
    if (!MakeLiveInput(state, in))
        return;
    const int width = in.width;
    const simscene::Intrinsics& lens = in.lens;
    std::vector<livetest::FrameBytes>& frames = in.frames;
    const std::shared_ptr<Preset>& preset = in.preset;
    std::array<int, 3>& voxels = in.voxels;
    for (auto _ : state) {
        livebench::Pass pass;
        if (!livebench::RunPass(preset, lens, frames, kTicks, in.NoCalibration(), pass, voxels)) {
            benchcheck::FailCheck(state, "no volume");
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
        livebench::Pass pass;
        launchprofile::Take();
        launchprofile::Enable(true);
        livebench::RunPass(preset, lens, frames, kTicks, in.NoCalibration(), pass, voxels);
        launchprofile::Enable(false);
        std::vector<launchprofile::Entry> entries = launchprofile::Take();
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
        const double n = double(std::max<long long>(1, pass.processed));
        std::printf("live %d profile (ms per processed frame, %lld frames)\n", width, pass.processed);
        for (const auto& e : entries)
            std::printf("  %-40s %9.3f  (%lld calls)\n", e.name.c_str(), e.ms / n, e.count);
    }
}

// What one callback costs when no frame is dropped: every tick delivered as
// soon as the last callback returns, after a warm-up pass that builds the
// programs. Wall and process CPU ms per callback (the CPU time moves less
// with the machine's load) and the time per kernel, copy and host step.
void CallbackCost(benchmark::State& state)
{
    LiveInput in;
    if (!MakeLiveInput(state, in))
        return;
    const simscene::Intrinsics& lens = in.lens;
    std::vector<livetest::FrameBytes>& frames = in.frames;
    const std::shared_ptr<Preset>& preset = in.preset;
    std::array<int, 3>& voxels = in.voxels;
    livebench::Pass warm;
    if (!livebench::RunPass(preset, lens, frames, 2, in.NoCalibration(), warm, voxels, false)) {
        benchcheck::FailCheck(state, "no volume");
        return;
    }
    for (auto _ : state) {
        livebench::Pass pass;
        launchprofile::Take();
        launchprofile::Enable(true);
        livebench::RunPass(preset, lens, frames, kTicks, in.NoCalibration(), pass, voxels, false);
        launchprofile::Enable(false);
        std::vector<launchprofile::Entry> entries = launchprofile::Take();
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
        const double n = double(std::max<long long>(1, pass.delivered));
        std::printf("callback %dx%d: %lld frames, %.1f ms wall, %.1f ms CPU per callback\n", lens.width,
                    lens.height, pass.delivered, pass.callbackMs / n, pass.callbackCpuMs / n);
        std::printf("  %-40s %9s %9s\n", "step", "wall ms", "CPU ms");
        for (const auto& e : entries)
            std::printf("  %-40s %9.3f %9.3f  (%lld calls)\n", e.name.c_str(), e.ms / n, e.cpuMs / n, e.count);
        state.counters["msPerCallback"] = pass.callbackMs / n;
        state.counters["cpuMsPerCallback"] = pass.callbackCpuMs / n;
    }
}

} // namespace

BENCHMARK(CallbackCost)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeepRateAt30Fps)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
