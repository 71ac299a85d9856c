// Occlusion of every mesh position in one shot of the texturing scene
// (about 10k positions, 21k faces, 1280 x 960): the depth render of the
// texturing occluder (GL on the render system's context, and its CPU form)
// with the per-corner test, next to casting one ray per position with
// Open3D's RaycastingScene and with Embree directly. Each case reports the
// time per shot; the ratio cases report peer time / occluder time.
//
// Note: Debian's Open3D 0.16 does not set Embree's ray mask, so its
// CastRays may find no hit at all there; its time is then a lower bound.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "render/system/RenderManager.h"
#include "bench/Sources/Mesh/Fusion/BenchGlContext.h"
#include "render/system/RenderSystem.h"
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingScene.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <open3d/core/Tensor.h>
#include <open3d/t/geometry/RaycastingScene.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using vmesh::Float3;
using namespace texturingscene;

namespace {

const Scene& TheScene()
{
    static const Scene scene = Build();
    return scene;
}

Float3 Apply(const std::array<float, 16>& m, const Float3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Float3 Eye(const View& view)
{
    const auto& m = view.pose;
    return {-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]), -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
            -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
}

// Face corners in the view's device square with their depth.
std::vector<Float3> DeviceCorners(const OrbMesh& mesh, const View& view)
{
    std::vector<Float3> corners;
    corners.reserve(mesh.Faces().size() * 3);
    for (const OrbMesh::Face& face : mesh.Faces())
        for (int k = 0; k < 3; ++k) {
            const Float3 c = Apply(view.pose, mesh.Positions()[size_t(mesh.Vertices()[size_t(face.corner[k])].position)]);
            const float u = kFocal * c.x / c.z + (kWidth - 1) / 2.0f, v = kFocal * c.y / c.z + (kHeight - 1) / 2.0f;
            corners.push_back({2.0f * (u / (kWidth - 1) - 0.5f), 2.0f * (v / (kHeight - 1) - 0.5f), c.z});
        }
    return corners;
}

using benchgl::GlReady;

// One shot through the occluder; returns seconds.
double OccludeShot(OrbDepthOccluding& occluder, const std::vector<Float3>& corners, std::vector<uint8_t>& classes)
{
    const auto start = std::chrono::steady_clock::now();
    occluder.SetInput(corners.data(), int(corners.size() / 3));
    occluder.Render();
    classes.resize(corners.size());
    occluder.ProjectToBuffer(corners.data(), int(corners.size()), classes.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Open3DCaster
{
    explicit Open3DCaster(const OrbMesh& mesh)
    {
        std::vector<float> vertices;
        for (const Float3& p : mesh.Positions())
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
        std::vector<uint32_t> triangles;
        for (const OrbMesh::Face& face : mesh.Faces())
            for (int k = 0; k < 3; ++k)
                triangles.push_back(uint32_t(mesh.Vertices()[size_t(face.corner[k])].position));
        const int64_t nv = int64_t(mesh.Positions().size()), nt = int64_t(mesh.Faces().size());
        scene.AddTriangles(open3d::core::Tensor(std::move(vertices), {nv, 3}, open3d::core::Float32),
                           open3d::core::Tensor(std::move(triangles), {nt, 3}, open3d::core::UInt32));
    }
    // One ray from the eye to every position; seconds.
    double Shot(const OrbMesh& mesh, const View& view)
    {
        const Float3 eye = Eye(view);
        std::vector<float> rays;
        rays.reserve(mesh.Positions().size() * 6);
        for (const Float3& p : mesh.Positions()) {
            const Float3 d = vmesh::NormalizedOrZero(p - eye);
            rays.insert(rays.end(), {eye.x, eye.y, eye.z, d.x, d.y, d.z});
        }
        const int64_t n = int64_t(mesh.Positions().size());
        const auto start = std::chrono::steady_clock::now();
        auto result = scene.CastRays(open3d::core::Tensor(std::move(rays), {n, 6}, open3d::core::Float32));
        benchmark::DoNotOptimize(result);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // One thread: its pool would otherwise idle on the cores the other
    // sides run on.
    open3d::t::geometry::RaycastingScene scene{1};
};

struct EmbreeCaster
{
    explicit EmbreeCaster(const OrbMesh& mesh)
    {
        // The rays are cast one by one on this thread; a pool of workers
        // would only contend with the other sides.
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                              3 * sizeof(float), mesh.Positions().size()));
        for (size_t i = 0; i < mesh.Positions().size(); ++i) {
            v[3 * i] = mesh.Positions()[i].x;
            v[3 * i + 1] = mesh.Positions()[i].y;
            v[3 * i + 2] = mesh.Positions()[i].z;
        }
        auto* t = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                 3 * sizeof(uint32_t), mesh.Faces().size()));
        for (size_t f = 0; f < mesh.Faces().size(); ++f)
            for (int k = 0; k < 3; ++k)
                t[3 * f + size_t(k)] = uint32_t(mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])].position);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
    }
    ~EmbreeCaster()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    double Shot(const OrbMesh& mesh, const View& view)
    {
        const Float3 eye = Eye(view);
        const auto start = std::chrono::steady_clock::now();
        size_t hidden = 0;
        for (const Float3& p : mesh.Positions()) {
            const Float3 toPoint = p - eye;
            const float distance = vmesh::Length(toPoint);
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            RTCRayHit rh{};
            rh.ray.org_x = eye.x, rh.ray.org_y = eye.y, rh.ray.org_z = eye.z;
            rh.ray.dir_x = toPoint.x / distance, rh.ray.dir_y = toPoint.y / distance, rh.ray.dir_z = toPoint.z / distance;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = 0xFFFFFFFFu;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            hidden += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID && rh.ray.tfar < distance - 1e-3f;
        }
        benchmark::DoNotOptimize(hidden);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

// range(0): 1 GL occluder, 0 CPU occluder.
void BM_Occluder(benchmark::State& state)
{
    const bool gl = state.range(0) == 1;
    if (gl && !GlReady()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    const Scene& scene = TheScene();
    OrbDepthOccluding occluder(false);
    // Under a display the GUI thread's occluder draws with GL once the
    // context is up; one made ready off that thread draws on the CPU, as
    // the texturing's workers do, and keeps drawing there afterwards.
    if (gl)
        occluder.AllocateTarget(kWidth, kHeight);
    else
        std::thread([&] { occluder.AllocateTarget(kWidth, kHeight); }).join();
    if (gl != occluder.UsesGpu()) {
        benchcheck::FailCheck(state, "occluder did not take the expected path");
        return;
    }
    std::vector<std::vector<Float3>> corners;
    for (const View& view : scene.views)
        corners.push_back(DeviceCorners(scene.mesh, view));
    std::vector<uint8_t> classes;
    size_t shot = 0;
    for (auto _ : state) {
        state.SetIterationTime(OccludeShot(occluder, corners[shot % corners.size()], classes));
        ++shot;
    }
    occluder.Release();
    state.counters["threads"] = 1;
    state.SetLabel(gl ? "GL depth render" : "CPU depth render");
}
BENCHMARK(BM_Occluder)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// range(0): 0 Open3D RaycastingScene, 1 Embree.
void BM_RayCaster(benchmark::State& state)
{
    const Scene& scene = TheScene();
    std::unique_ptr<Open3DCaster> open3d;
    std::unique_ptr<EmbreeCaster> embree;
    if (state.range(0) == 0)
        open3d = std::make_unique<Open3DCaster>(scene.mesh);
    else
        embree = std::make_unique<EmbreeCaster>(scene.mesh);
    size_t shot = 0;
    for (auto _ : state) {
        const View& view = scene.views[shot++ % scene.views.size()];
        state.SetIterationTime(open3d ? open3d->Shot(scene.mesh, view) : embree->Shot(scene.mesh, view));
    }
    state.counters["threads"] = 1;
    state.SetLabel(open3d ? "Open3D RaycastingScene" : "Embree");
}
BENCHMARK(BM_RayCaster)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// All 24 shots through the occluder (range(0): 1 GL, 0 CPU), through
// Open3D's RaycastingScene and through Embree, each on one thread;
// counters: seconds per 24 shots of each, ratio peer / ours, and
// ours_per_embree (ours / Embree's, the figure to keep at or below 2).
void BM_OcclusionRatio(benchmark::State& state)
{
    const bool gl = state.range(0) == 1;
    if (gl && !GlReady()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    const Scene& scene = TheScene();
    OrbDepthOccluding occluder(false);
    occluder.AllocateTarget(kWidth, kHeight);
    Open3DCaster open3d(scene.mesh);
    EmbreeCaster embree(scene.mesh);
    std::vector<std::vector<Float3>> corners;
    for (const View& view : scene.views)
        corners.push_back(DeviceCorners(scene.mesh, view));
    std::vector<uint8_t> classes;
    double ours = 0.0, peer = 0.0, embreeSeconds = 0.0;
    for (auto _ : state) {
        if (gl) {
            for (size_t v = 0; v < scene.views.size(); ++v)
                ours += OccludeShot(occluder, corners[v], classes);
        } else {
            // Off the GUI thread the occluder draws on the CPU.
            std::thread worker([&] {
                OrbDepthOccluding cpu(false);
                cpu.AllocateTarget(kWidth, kHeight);
                std::vector<uint8_t> codes;
                for (size_t v = 0; v < scene.views.size(); ++v)
                    ours += OccludeShot(cpu, corners[v], codes);
                cpu.Release();
            });
            worker.join();
        }
        for (size_t v = 0; v < scene.views.size(); ++v) {
            peer += open3d.Shot(scene.mesh, scene.views[v]);
            embreeSeconds += embree.Shot(scene.mesh, scene.views[v]);
        }
    }
    occluder.Release();
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["open3d_s"] = peer / double(state.iterations());
    state.counters["ratio"] = ours > 0.0 ? peer / ours : 0.0;
    state.counters["embree_s"] = embreeSeconds / double(state.iterations());
    state.counters["ours_per_embree"] = embreeSeconds > 0.0 ? ours / embreeSeconds : 0.0;
    state.counters["ours_threads"] = 1;
    state.counters["open3d_threads"] = 1;
    state.counters["embree_threads"] = 1;
    state.SetLabel(gl ? "GL vs Open3D" : "CPU vs Open3D");
}
BENCHMARK(BM_OcclusionRatio)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
