/*
 * Times the rendering of depth and colour frames of the built-in scene, and traces rays for the
 * same views through Open3D and Embree for comparison. Every benchmark takes an index into one
 * table of image sizes and steps a frame counter, so that each iteration gets the view of a new
 * moment from a shared helper. The renderer works on the scene itself, while the two ray casters
 * get a tessellation of it made anew for each frame inside the timed loop.
 */
#include "tests/Sources/Device/RealSense/SceneRaycast/OutsideRaycasters.h"

#include <benchmark/benchmark.h>

namespace {

struct Size
{
    int width;
    int height;
    double hfov;
    double vfov;
};

// R200 depth 628 x 468, F200 depth 640 x 480, colour 1920 x 1080.
const Size kSizes[] = {{628, 468, 59, 46}, {640, 480, 73, 59}, {1920, 1080, 70, 43}};

// The view keeps a pointer to the scene, so the scene must outlive it; the callers hold theirs for
// the whole benchmark. Time and pose both come from the frame number, so equal numbers give equal
// views.
simscene::View ViewAt(const simscene::Scene& scene, const Size& size, int64_t frame)
{
    simscene::View view;
    view.scene = &scene;
    view.frame = frame;
    view.time = simscene::FrameTime(frame);
    view.pose = simscene::BuiltInPath().PoseOfFrame(frame);
    view.lens = simscene::IntrinsicsFromFov(size.width, size.height, size.hfov, size.vfov,
                                            simscene::Distortion::InverseBrownConrady, {{0.08, -0.03, 0.001, 0, 0.01}});
    return view;
}

void BM_RenderDepth(benchmark::State& state)
{
    // Built once outside the loop, so only the view and the rendering are timed.
    const simscene::Scene scene = simscene::BuiltInScene();
    const Size& size = kSizes[state.range(0)];
    simscene::RenderOptions options;
    options.noiseSigmaMm = 1.0;
    int64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(simscene::RenderDepth(ViewAt(scene, size, frame++), options));
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

// One worker: the cost of a frame on a single core, whatever the load of
// the machine.
void BM_RenderDepthOneThread(benchmark::State& state)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Size& size = kSizes[state.range(0)];
    simscene::RenderOptions options;
    options.noiseSigmaMm = 1.0;
    // Apart from this line the set-up equals that of BM_RenderDepth, so the two times show what
    // the extra workers bring.
    options.threads = 1;
    int64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(simscene::RenderDepth(ViewAt(scene, size, frame++), options));
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

void BM_RenderColor(benchmark::State& state)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Size& size = kSizes[state.range(0)];
    int64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(simscene::RenderColor(ViewAt(scene, size, frame++), simscene::RenderOptions()));
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

// The same rays through Open3D's RaycastingScene::CastRays, scene built
// once per frame as the box turns. (Debian's Open3D 0.16 never sets Embree's
// ray mask, so these rays hit nothing; the traversal still runs.)
void BM_Open3DCastRays(benchmark::State& state)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Size& size = kSizes[state.range(0)];
    int64_t frame = 0;
    for (auto _ : state) {
        const simscene::View view = ViewAt(scene, size, frame++);
        open3d::t::geometry::RaycastingScene raycaster;
        // The triangles must be those of the view's own time, or the turning box would stand at
        // another angle than in the rendered frame.
        velmoratest::AddTessellated(raycaster, scene.Tessellate(view.time, 256));
        std::vector<float> rays;
        // Six floats per ray, origin then direction: 640 x 480 needs 1,843,200.
        rays.reserve(size_t(size.width) * size.height * 6);
        for (int r = 0; r < size.height; ++r)
            for (int c = 0; c < size.width; ++c) {
                const Eigen::Vector2d xy = simscene::Deproject(view.lens, c, r);
                // normalized() binds before the product, so the camera-space direction gets unit
                // length first and the rotation keeps it.
                const Eigen::Vector3d d = view.pose.rotation * Eigen::Vector3d(xy.x(), xy.y(), 1.0).normalized();
                const Eigen::Vector3d& o = view.pose.position;
                rays.insert(rays.end(), {float(o.x()), float(o.y()), float(o.z()), float(d.x()), float(d.y()), float(d.z())});
            }
        const int64_t n = int64_t(size.width) * size.height;
        // The rays are moved into the tensor, so the vector must not be read afterwards; it is
        // made afresh in each iteration.
        benchmark::DoNotOptimize(raycaster.CastRays(open3d::core::Tensor(std::move(rays), {n, 6}, open3d::core::Float32)));
    }
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

// The same rays through Embree on one thread, scene built once per frame.
void BM_EmbreeFirstHits(benchmark::State& state)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Size& size = kSizes[state.range(0)];
    int64_t frame = 0;
    for (auto _ : state) {
        const simscene::View view = ViewAt(scene, size, frame++);
        // Tessellating and building the Embree scene are both part of the measured time, as in the
        // Open3D case.
        const velmoratest::EmbreeScene embree(scene.Tessellate(view.time, 256));
        benchmark::DoNotOptimize(velmoratest::EmbreeDepth(embree, view));
    }
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

// Indices 0 and 1 are the depth sizes; only the colour benchmark goes on to 2. Wall time is used
// because work done on other threads does not show in the calling thread's CPU time.
BENCHMARK(BM_RenderDepth)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderDepthOneThread)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderColor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3DCastRays)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeFirstHits)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
