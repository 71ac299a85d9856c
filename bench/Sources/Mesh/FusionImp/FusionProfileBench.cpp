// Where the studio's fusion spends a frame: the three-way benchmark's
// recording through the tracker and its surface extraction, with every
// kernel, copy and host step of the launchers timed on its own (each waits
// for the queue, so the sum is somewhat above an unprofiled frame). The
// table goes to standard output; the counters carry the totals.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchProfile.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
// Tracks a simulated recording, extracts its surface and prints a table of step times for each of
// the two stages, then compares views rendered from the live volume and from a copy restored from
// its saved state. The first frame is fused before profiling starts, so the tables cover only the
// later frames and the extraction. Profiling is switched off again before the views are timed. A
// difference between the two images fails the benchmark.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The three-way benchmark's volume: 7.8 mm voxels in a 4 m cube, 40 mm truncation.
constexpr int kFrames = 10;
constexpr double kEdge = 4.0;
constexpr int kVoxels = 512;
// About five voxels of 7.8 mm on each side of the surface.
constexpr float kTruncation = 0.04f;
constexpr double kNoiseMm = 1.5;

using fusionbench::FusionLayerReady;

// Takes the entries by value because it sorts them, slowest first. Only the time is divided by
// frames, while the call count stays a total: 18 ms in 9 calls over 9 frames prints as 2.000 with
// 9 calls.
void Print(const char* title, std::vector<launchprofile::Entry> entries, double frames)
{
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
    std::printf("%s (ms per %s)\n", title, frames > 1 ? "frame" : "run");
    for (const auto& e : entries)
        std::printf("  %-40s %9.3f  (%lld calls)\n", e.name.c_str(), e.ms / frames, e.count);
}

void Profile(benchmark::State& state)
{
    const int width = int(state.range(0));
    // The outcome is kept after the first call, so the second width reuses the layer already
    // started. SkipWithError does not leave the function, hence the return.
    if (!FusionLayerReady()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    // Both trackers receive its address, so it lives outside the loop and outlasts them.
    FusionPreset preset;
    if (!preset.Load()) {
        state.SkipWithError("no shipped preset");
        return;
    }
    const simscene::Scene scene = fusionscene::Scene();
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const std::vector<simscene::Pose> path = fusionscene::HandHeld(kFrames);
    std::vector<std::vector<std::uint16_t>> frames;
    // The index seeds the noise, so a frame has the same noise on every run.
    for (size_t i = 0; i < path.size(); ++i)
        frames.push_back(fusionscene::Depth(scene, path[i], width, kNoiseMm, std::int64_t(i)));
    // The volume's corner in the scene, at -2 m on each axis. Subtracting it turns scene positions
    // into volume positions from 0 to 4 m, so the scene's centre lies at 2, 2, 2.
    const Eigen::Vector3d origin = Eigen::Vector3d::Constant(-kEdge / 2);

    for (auto _ : state) {
        FusionTracker tracker;
        tracker.Init(&preset, lens.width, lens.height, kVoxels, kVoxels, kVoxels,
                     {float(kEdge), float(kEdge), float(kEdge)});
        tracker.SetTruncationDistance(kTruncation);
        tracker.SetIntrinsics(float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy));
        FusionTracker::Mat4 start{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                start[c * 4 + r] = float(path[0].rotation(r, c));
            start[12 + r] = float(path[0].position[r] - origin[r]);
        }
        start[15] = 1;
        // The pose is set before the reset so that the first frame is fused at its true pose, with
        // nothing to track against.
        tracker.SetInitialPose(start);
        tracker.Reset(false);
        tracker.ProcessFrame(frames[0].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        // Waits for the first frame's queued work, which would otherwise run into the timed span.
        clFinish(CLUtils::Instance().Queue());
        // The result is dropped, so that the first table starts with the second frame.
        launchprofile::Take();
        launchprofile::Enable(true);
        const auto a = Clock::now();
        for (size_t i = 1; i < frames.size(); ++i)
            tracker.ProcessFrame(frames[i].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const auto b = Clock::now();
        // Ten frames give nine tracked steps, the first one being fused before the clock starts.
        const double tracked = double(frames.size() - 1);
        Print(("track " + std::to_string(width)).c_str(), launchprofile::Take(), tracked);
        std::vector<FusionTracker::Float4> vertices;
        const auto c = Clock::now();
        tracker.ExtractTriangles(vertices);
        const auto d = Clock::now();
        Print(("extract " + std::to_string(width)).c_str(), launchprofile::Take(), 1);
        // Off from here, so the views below are timed without the profiler's waits.
        launchprofile::Enable(false);

        // The same volume restored from its state keeps no summary of its
        // blocks: views from both, alternated, show what the summary saves.
        QByteArray bytes;
        {
            // The inner scope ends the writer before a second buffer opens the same bytes for
            // reading.
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            tracker.WriteState(&out);
        }
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        // Gets the preset and then the saved state, with no Init call of its own.
        FusionTracker restored;
        restored.SetPreset(&preset);
        restored.ReadState(&in);
        const FusionTracker::Mat4 pose = tracker.GetCurrentPose();
        std::vector<std::uint8_t> image(size_t(lens.width) * size_t(lens.height) * 4), plain(image.size());
        // The best of five rounds is kept, which discards rounds slowed by other load; the huge
        // start value makes the first round count.
        double summarisedMs = 1e300, wholeMs = 1e300;
        for (int round = 0; round < 5; ++round) {
            const auto r0 = Clock::now();
            tracker.RenderView(image.data(), pose, false);
            const auto r1 = Clock::now();
            restored.RenderView(plain.data(), pose, false);
            const auto r2 = Clock::now();
            summarisedMs = std::min(summarisedMs, Ms(r0, r1));
            wholeMs = std::min(wholeMs, Ms(r1, r2));
        }
        state.counters["view_summarised_ms"] = summarisedMs;
        state.counters["view_unsummarised_ms"] = wholeMs;
        // Compares byte for byte, at one pose, the images left by the last round, since each round
        // overwrites both buffers.
        state.counters["views_equal"] = image == plain ? 1 : 0;
        state.counters["profiled_track_ms"] = Ms(a, b) / tracked;
        state.counters["profiled_extract_ms"] = Ms(c, d);
        // The extraction delivers three vertices per triangle.
        state.counters["triangles"] = double(vertices.size() / 3);
        // Checked after the counters are set, so a failing run still has its figures recorded.
        if (image != plain) {
            benchcheck::FailCheck(state, "the summarised volume's view is not the unsummarised one's");
            break;
        }
    }
}

} // namespace

// The argument is the depth image's width; the volume keeps its 512 voxels per side at both.
BENCHMARK(Profile)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond);
