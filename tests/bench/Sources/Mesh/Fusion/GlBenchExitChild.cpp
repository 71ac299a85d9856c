// A benchmark program built as the OpenGL benchmarks are, doing what they
// do at the smallest size: one depth render of the texturing occluder on
// the render system's context (the occlusion benchmark) and the whole
// texturing of the smallest rendered scene (the texturing benchmark). Each
// case prints what it drew; the test that starts this program wants that
// line and a clean end.
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "bench/Sources/Mesh/Fusion/BenchGlContext.h"
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingRoad.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

void BM_OccluderShot(benchmark::State& state)
{
    if (!benchgl::GlReady()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    OrbDepthOccluding occluder(false);
    occluder.AllocateTarget(64, 48);
    if (!occluder.UsesGpu()) {
        state.SkipWithError("the occluder did not draw on OpenGL");
        return;
    }
    const std::vector<vmesh::Float3> corners{{-0.5f, -0.5f, 1.0f}, {0.5f, -0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}};
    std::vector<uint8_t> classes(corners.size());
    for (auto _ : state) {
        occluder.SetInput(corners.data(), 1);
        occluder.Render();
        occluder.ProjectToBuffer(corners.data(), int(corners.size()), classes.data());
    }
    occluder.Release();
    std::printf("drew the occluder on OpenGL\n");
    std::fflush(stdout);
}
BENCHMARK(BM_OccluderShot)->Iterations(1);

void BM_TexturingRun(benchmark::State& state)
{
    if (!benchgl::GlReady()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    texturingscene::Options options;
    options.subdivisions = 1;
    const texturingscene::Scene scene = texturingscene::Build(options);
    const std::vector<texturingscene::Image> shots = texturingscene::JitteredShots(scene);
    bool textured = false;
    for (auto _ : state) {
        fusiontest::SoupFusion fusion;
        fusion.SetPreset(texturingscene::EveryStepPreset(1, 45));
        texturingscene::LoadFusion(fusion, scene, shots);
        textured = fusion.StartTexturing(false, nullptr);
    }
    if (!textured) {
        state.SkipWithError("texturing failed");
        return;
    }
    std::printf("textured the scene on OpenGL\n");
    std::fflush(stdout);
}
BENCHMARK(BM_TexturingRun)->Iterations(1);

} // namespace
