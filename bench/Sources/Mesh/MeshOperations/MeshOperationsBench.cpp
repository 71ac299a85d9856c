// CutByPlane next to CGAL's PMP::clip on refined_elephant.off and a
// generated 2M-face mesh, and CutByFloorPlane next to Open3D's
// SegmentPlane (distance 0.01, 3 points, 500 iterations) on a 1M-vertex
// scan. Each case reports both times and their ratio; the floor cases also
// report each plane's angle error against the true floor. SegmentPlane runs
// on as many threads as the floor search's workers.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/Plane.h"

#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"
#include "tests/Sources/Mesh/MeshOperations/GeneratedScan.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <open3d/geometry/PointCloud.h>

#include <omp.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <thread>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using cgalmesh::Kernel;
using cgalmesh::SurfaceMesh;
using vmesh::Float3;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A wavy sheet of 2 * n * n faces.
SurfaceMesh Sheet(int n)
{
    SurfaceMesh mesh;
    std::vector<SurfaceMesh::Vertex_index> v;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const double x = double(i) / n, z = double(j) / n;
            v.push_back(mesh.add_vertex(Kernel::Point_3(x, 0.05 * std::sin(20 * x) * std::cos(17 * z), z)));
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const auto a = v[j * (n + 1) + i], b = v[j * (n + 1) + i + 1];
            const auto c = v[(j + 1) * (n + 1) + i], d = v[(j + 1) * (n + 1) + i + 1];
            mesh.add_face(a, b, d);
            mesh.add_face(a, d, c);
        }
    }
    return mesh;
}

void BM_CutByPlaneAgainstClip(benchmark::State& state)
{
    SurfaceMesh source;
    if (state.range(0) == 0) {
        const std::string path = cgaldemo::Unpack("data/meshes/refined_elephant.off");
        if (path.empty() || !CGAL::IO::read_polygon_mesh(path, source)) {
            state.SkipWithError("CGAL demo data not installed (libcgal-demo)");
            return;
        }
    } else {
        source = Sheet(1000);
    }
    const OrbMesh loaded = cgalmesh::ToOrbMesh(source);
    const CGAL::Bbox_3 box = PMP::bbox(source);
    const Float3 point{float((box.xmin() + box.xmax()) / 2), float((box.ymin() + box.ymax()) / 2),
                       float((box.zmin() + box.zmax()) / 2)};
    const Float3 normal = vmesh::NormalizedOrZero(Float3{1, 0.3f, 0.2f});
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        OrbMesh mesh = loaded;
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        auto start = std::chrono::steady_clock::now();
        ops.CutByPlane({point.x, -point.y, -point.z}, {normal.x, -normal.y, -normal.z}, 0);
        ours += Seconds(start);

        SurfaceMesh clipped = source;
        start = std::chrono::steady_clock::now();
        PMP::clip(clipped, Kernel::Plane_3(Kernel::Point_3(point.x, point.y, point.z),
                                           Kernel::Vector_3(-normal.x, -normal.y, -normal.z)),
                  CGAL::parameters::clip_volume(false));
        theirs += Seconds(start);
        benchmark::DoNotOptimize(mesh.Faces().data());
    }
    const double iterations = double(state.iterations());
    state.counters["faces"] = double(loaded.Faces().size());
    state.counters["ours_s"] = ours / iterations;
    state.counters["cgal_s"] = theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
}

double AngleDegrees(const Float3& a, const Float3& b)
{
    const double c = std::fabs(vmesh::Dot(vmesh::NormalizedOrZero(a), vmesh::NormalizedOrZero(b)));
    return std::acos(std::min(1.0, c)) * 180.0 / M_PI;
}

void BM_CutByFloorPlaneAgainstSegmentPlane(benchmark::State& state)
{
    // About 1M vertices, the scene tilted by 3 degrees about z.
    OrbMesh scan = opstest::MakeScan(1000, 300, 120);
    const float tilt = 3.0f * float(M_PI) / 180.0f, c = std::cos(tilt), s = std::sin(tilt);
    for (size_t i = 0; i < scan.Positions().size(); ++i) {
        const Float3 p = scan.Positions()[i];
        scan.SetPosition(i, {c * p.x - s * p.y, s * p.x + c * p.y, p.z});
    }
    const Float3 up{s, -c, 0};
    // FindFloorPlane's workers (at most 8, fewer on fewer cores); OpenMP
    // would otherwise take every core of the machine, allowed or not.
    const int threads = std::min(8, vexathread::MeshWorkers().Size());
    omp_set_num_threads(threads);
    state.counters["threads"] = threads;
    open3d::geometry::PointCloud cloud;
    for (const Float3& p : scan.Positions())
        cloud.points_.emplace_back(p.x, p.y, p.z);

    double ours = 0, theirs = 0, oursError = 0, theirsError = 0;
    for (auto _ : state) {
        OrbMesh mesh = scan;
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        Plane plane;
        auto start = std::chrono::steady_clock::now();
        ops.CutByFloorPlane(500, 10000, 0.25f, 0.01f, 0, plane);
        ours += Seconds(start);
        oursError = AngleDegrees(plane.Normal(), up);

        start = std::chrono::steady_clock::now();
        const auto result = cloud.SegmentPlane(0.01, 3, 500);
        theirs += Seconds(start);
        const Eigen::Vector4d& model = std::get<0>(result);
        theirsError = AngleDegrees(Float3{float(model[0]), float(model[1]), float(model[2])}, up);
    }
    const double iterations = double(state.iterations());
    state.counters["vertices"] = double(scan.Positions().size());
    state.counters["ours_s"] = ours / iterations;
    state.counters["open3d_s"] = theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
    state.counters["ours_angle_deg"] = oursError;
    state.counters["open3d_angle_deg"] = theirsError;
}

} // namespace

BENCHMARK(BM_CutByPlaneAgainstClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// One search and cut per run, beside one SegmentPlane; the runs' median
// ratio is the figure, as a single run swings with the machine's load.
BENCHMARK(BM_CutByFloorPlaneAgainstSegmentPlane)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
