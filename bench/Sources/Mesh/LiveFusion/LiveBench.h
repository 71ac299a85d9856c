#pragma once

// What the live fusion benchmarks share: the frames they deliver (the
// simulated camera turning half a degree a tick around the fusion test
// scene at 0.7 m) and one pass of a camera thread feeding them.
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <QString>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include <vector>

namespace livebench {

// ticks frames of width's lens, depth at noiseMm, a grey colour image.
inline std::vector<livetest::FrameBytes> OrbitFrames(int width, double noiseMm, int ticks)
{
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const simscene::Scene scene = fusionscene::Scene();
    std::vector<livetest::FrameBytes> frames;
    for (int i = 0; i < ticks; ++i) {
        livetest::FrameBytes frame;
        frame.colourWidth = frame.depthWidth = lens.width;
        frame.colourHeight = frame.depthHeight = lens.height;
        frame.depth = fusionscene::Depth(scene, fusionscene::LookingAtCentre(i * 0.5, 0.7), width, noiseMm, i);
        frame.colour.assign(size_t(lens.width * lens.height * 3), 128);
        frames.push_back(std::move(frame));
    }
    return frames;
}

using Clock = std::chrono::steady_clock;
const auto kFramePeriod = std::chrono::microseconds(33333);

struct Pass
{
    long long delivered = 0, dropped = 0, processed = 0;
    double callbackMs = 0;
    // The process's CPU time over the callbacks, every thread.
    double callbackCpuMs = 0;
};

inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// One scan of ticks camera ticks, 30 a second, through a fresh live
// session; a tick that comes while the callback still runs is dropped.
// Unpaced, every frame is delivered as soon as the last callback returns.
inline bool RunPass(const std::shared_ptr<Preset>& preset, const simscene::Intrinsics& lens,
             std::vector<livetest::FrameBytes>& frames, int ticks, const QString& settingsFile, Pass& pass,
             std::array<int, 3>& voxels, bool paced = true)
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
        for (int tick = 0; tick < ticks;) {
            if (paced)
                std::this_thread::sleep_until(start + tick * kFramePeriod);
            const double cpuBefore = ProcessCpuMs();
            const Clock::time_point before = Clock::now();
            device->Deliver(frames[size_t(tick)].View());
            const Clock::time_point after = Clock::now();
            pass.callbackCpuMs += ProcessCpuMs() - cpuBefore;
            pass.callbackMs += std::chrono::duration<double, std::milli>(after - before).count();
            ++pass.delivered;
            if (!paced) {
                ++tick;
                continue;
            }
            // The ticks that came and went during the callback.
            int next = tick + 1;
            while (next < ticks && start + next * kFramePeriod < after)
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

} // namespace livebench
