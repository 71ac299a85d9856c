// What the block summary's "no voxel below zero" entries save the raycast:
// one volume fused from the hand-held recording with its summary, then
// views from the recording's poses through that summary and through a copy
// that calls those blocks plainly mixed (what the raycast read before),
// alternated in one process. Prints the median ms per view of each, their
// ratio, the share of mixed blocks with no voxel below zero, and whether
// the vertex maps agree to the byte.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/FusionImp/OPENCL/IntegrationBlocks.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
// Voxels per edge of the cube. The voxel size therefore follows from the edge length of each case.
constexpr int kVoxels = 512;
constexpr int kFrames = 10;
// Seven rounds of three views give 21 samples per variant, an odd number, so the median is a true
// middle value.
constexpr int kRounds = 7;
constexpr double kNoiseMm = 1.5;

// Sorts its own copy, so the caller's order survives. The list must not be empty; an even count
// yields the upper of the two middle values, and 21 samples yield the eleventh.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// state.range(0): the cube's edge in millimetres; range(1): the truncation in millimetres.
void RaycastThroughSummary(benchmark::State& state)
{
    if (!fusionbench::FusionLayerReady()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    // Millimetres to metres: 4000 and 40 become a 4 m cube with 7.8 mm voxels and a truncation of
    // about 5 voxels; 1200 and 10 become 1.2 m with 2.3 mm voxels and about 4 voxels.
    const float edge = float(state.range(0)) / 1000.f, truncation = float(state.range(1)) / 1000.f;
    const int width = 640;
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const FusionIntr intr{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)};
    const FusionVec3 size{edge, edge, edge};
    const simscene::Scene scene = fusionscene::Scene();
    const std::vector<simscene::Pose> path = fusionscene::HandHeld(kFrames);
    // Shifts a camera position from world coordinates, centred on the cube, to volume coordinates,
    // which start at its corner: x = 0 becomes 2.0 in the 4 m cube. Integration and raycast must
    // both use it, or the views would miss the fused surface.
    auto inVolume = [&](const simscene::Pose& pose) {
        return FusionVec3{float(pose.position.x() + edge / 2), float(pose.position.y() + edge / 2),
                          float(pose.position.z() + edge / 2)};
    };
    // Blocks per edge. The voxel count has to be a multiple of the block edge, as the division
    // drops a remainder and the last voxels would have no entry.
    const int blocks = kVoxels / integrationblocks::kBlockEdge;

    // A 2D array holds the 3D grid: one row per pair of y and z, with the x voxels along it.
    DeviceArray2D<VolumeElement> volume(kVoxels * kVoxels, kVoxels);
    LaunchInitVolume(kVoxels, kVoxels, kVoxels, volume.View());
    DeviceArray<int> summary(size_t(blocks) * blocks * blocks);
    // The summary is set to zero on the device before the first frame is fused. The same host
    // vector later receives the finished summary, so its size has to stay as it is.
    std::vector<int> entries(summary.Size(), 0);
    summary.Upload(entries.data(), entries.size());
    BlockSummary withNoNegative;
    withNoNegative.buffer = summary.Buffer();
    withNoNegative.blocksX = withNoNegative.blocksY = blocks;
    for (size_t i = 0; i < path.size(); ++i) {
        FusionMat33 worldToCamera;
        // Reading rotation(k, r) into row r stores the transpose, which for a rotation is its
        // inverse, hence world to camera. The raycast below reads (r, k) for the opposite
        // direction. Rows are four floats apart.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                worldToCamera.m[r * 4 + k] = float(path[i].rotation(k, r));
        const std::vector<std::uint16_t> frame = fusionscene::Depth(scene, path[i], width, kNoiseMm, std::int64_t(i));
        DeviceArray2D<std::uint16_t> depth(lens.height, lens.width);
        // The second argument is the row pitch in bytes: 640 samples of two bytes make 1280.
        depth.Upload(frame.data(), size_t(lens.width) * sizeof(std::uint16_t), lens.height, lens.width);
        DeviceArray2D<float> scaled;
        // Takes the summary along with the volume, so both describe the same frames when the
        // raycasts read them.
        LaunchIntegrate(kVoxels, kVoxels, kVoxels, 300, depth, intr, size, worldToCamera, inVolume(path[i]),
                        truncation, volume.View(), scaled, false, DistortionCoeffs{}, nullptr, withNoNegative);
    }
    summary.Download(entries.data());
    long long mixed = 0, noNegative = 0;
    // Both counts look at an entry before it is rewritten; after the rewrite the blocks without a
    // negative voxel could no longer be told from the other mixed ones.
    for (int& s : entries) {
        mixed += s >= kBlockMixed;
        noNegative += s == kBlockNoNegative;
        if (s == kBlockNoNegative)
            s = kBlockMixed;
    }
    DeviceArray<int> plainSummary;
    plainSummary.Upload(entries.data(), entries.size());
    // Copies the block counts and swaps only the buffer, so the two raycasts differ in nothing but
    // the entries they read. Both arrays stay in scope until the function ends, past the last
    // launch that uses them.
    BlockSummary plain = withNoNegative;
    plain.buffer = plainSummary.Buffer();

    for (auto _ : state) {
        std::vector<double> newMs, oldMs;
        bool same = true;
        // Views come from the last three poses, indices 7 to 9 of 10. The start index is an
        // unsigned subtraction, so kFrames must be at least 3.
        for (int round = 0; round < kRounds; ++round)
            for (size_t i = path.size() - 3; i < path.size(); ++i) {
                FusionMat33 cameraToWorld;
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k)
                        cameraToWorld.m[r * 4 + k] = float(path[i].rotation(r, k));
                // Each map stacks its x, y and z planes, hence three times the image height in
                // rows. Each variant writes to its own pair, so the results can be compared
                // afterwards.
                DeviceArray2D<float> vmapA(3 * lens.height, lens.width), nmapA(3 * lens.height, lens.width);
                DeviceArray2D<float> vmapB(3 * lens.height, lens.width), nmapB(3 * lens.height, lens.width);
                // Empties the queue first, so that work still pending is not charged to the first
                // raycast.
                clFinish(CLUtils::Instance().Queue());
                const auto a = Clock::now();
                LaunchRaycast(intr, cameraToWorld, inVolume(path[i]), truncation, size, kVoxels, kVoxels, kVoxels,
                              volume.View(), vmapA, nmapA, false, DistortionCoeffs{}, withNoNegative);
                // Launching may return before the device is done. Waiting before the clock is read
                // puts each raycast's work in its own span; otherwise the first would run on into
                // the second's time.
                clFinish(CLUtils::Instance().Queue());
                const auto b = Clock::now();
                LaunchRaycast(intr, cameraToWorld, inVolume(path[i]), truncation, size, kVoxels, kVoxels, kVoxels,
                              volume.View(), vmapB, nmapB, false, DistortionCoeffs{}, plain);
                clFinish(CLUtils::Instance().Queue());
                const auto c = Clock::now();
                newMs.push_back(std::chrono::duration<double, std::milli>(b - a).count());
                oldMs.push_back(std::chrono::duration<double, std::milli>(c - b).count());
                std::vector<float> va, vb;
                vmapA.Download(va);
                vmapB.Download(vb);
                const size_t plane = size_t(lens.width) * size_t(lens.height);
                // Index p addresses x, and p + plane and p + 2 * plane address y and z of the same
                // pixel. x is compared by bytes because NaN never equals itself; where x is NaN in
                // both maps, y and z are not looked at. Once a difference is found, the flag stays
                // false for all later views.
                for (size_t p = 0; p < plane && same; ++p)
                    same = std::memcmp(&va[p], &vb[p], sizeof(float)) == 0 &&
                           (std::isnan(va[p]) || (va[p + plane] == vb[p + plane] && va[p + 2 * plane] == vb[p + 2 * plane]));
            }
        // The ratio below is n / o, so a value under 1 means passing the blocks is faster: 3 ms
        // against 4 ms gives 0.75.
        const double n = Median(newMs), o = Median(oldMs);
        std::printf("raycast %dx%d, %.0f mm cube, %.0f mm truncation: %.2f ms passing no-negative blocks, %.2f ms "
                    "reading them (ratio %.3f, medians of %zu); %lld of %lld mixed blocks have no voxel below zero; "
                    "maps %s\n",
                    lens.width, lens.height, edge * 1000, truncation * 1000, n, o, n / o, newMs.size(), noNegative,
                    mixed, same ? "equal" : "DIFFER");
        state.counters["passing_ms"] = n;
        state.counters["reading_ms"] = o;
        state.counters["ratio"] = n / o;
        state.counters["maps_equal"] = same ? 1 : 0;
        // The counters are set before this check, so a failed case still carries its timings.
        if (!same) {
            benchcheck::FailCheck(state, "the raycast that passes blocks gives other maps than the one reading them");
            break;
        }
    }
}

} // namespace

// Arguments are cube edge and truncation in millimetres. One iteration is enough because the
// rounds repeat inside it; the library's own time also includes downloads and comparisons, so the
// medians are the figures to read.
BENCHMARK(RaycastThroughSummary)->Args({4000, 40})->Args({1200, 10})->Iterations(1)->Unit(benchmark::kMillisecond);
