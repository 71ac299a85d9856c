// Poisson reconstruction at depths 8, 9 and 10 next to Open3D's
// CreateFromPointCloudPoisson (1 and 8 threads) on CGAL's sphere and
// kitten and on generated tori of 200k and 2M points. Each case reports
// both times and their ratio, the peak resident memory of each run, the
// vertex and face counts and the mean and largest vertex-to-nearest-vertex
// distance between the two surfaces, relative to the bounding diagonal.
// A second case runs our entry (one thread) beside our backend on every
// hardware thread and PCL's own pcl::Poisson on every hardware thread, and
// reports whether the threaded surface is the one-thread surface.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/Poisson/PoissonBackend.h"
#include "Sources/Mesh/Poisson/PoissonReconstruction.h"
#include "Sources/Mesh/Triangulator/KDTree.h"

#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/support/PeakResidentSet.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <benchmark/benchmark.h>

#include <open3d/geometry/PointCloud.h>
#include <open3d/geometry/TriangleMesh.h>

#include <pcl/PolygonMesh.h>
#include <pcl/point_types.h>
#include <pcl/surface/poisson.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <thread>

using vpoisson::OrientedPoint;

namespace {

// The values travel as benchmark arguments and are cast back from range(0), so their order decides
// the input number seen in the case names: 0 is Sphere20k and 3 is Torus2M.
enum Input { Sphere20k, Kitten, Torus200k, Torus2M };

// The fixed seed gives the same cloud on each call with the same count. Angles are drawn evenly,
// not area, so points lie denser on the inner side of the ring (radius 0.65) than on the outer
// side (1.35).
std::vector<OrientedPoint> Torus(size_t count)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * M_PI);
    const double major = 1.0, minor = 0.35;
    std::vector<OrientedPoint> points(count);
    for (OrientedPoint& p : points) {
        const double u = angle(random), v = angle(random);
        // The exact unit normal, pointing out of the tube. At u = v = 0 the point is (1.35, 0, 0)
        // and its normal (1, 0, 0).
        const vmesh::Float3 n{float(std::cos(u) * std::cos(v)), float(std::sin(u) * std::cos(v)), float(std::sin(v))};
        p.position = {float((major + minor * std::cos(v)) * std::cos(u)),
                      float((major + minor * std::cos(v)) * std::sin(u)), float(minor * std::sin(v))};
        p.normal = n;
    }
    return points;
}

// Keeps each cloud for the life of the process, so the cases that share an input load it once. An
// empty cloud is kept too, so missing data is not looked for again. The returned reference stays
// valid when other inputs are added, because a std::map does not move its elements.
const std::vector<OrientedPoint>& Points(Input input)
{
    static std::map<Input, std::vector<OrientedPoint>> cache;
    auto found = cache.find(input);
    if (found != cache.end())
        return found->second;
    std::vector<OrientedPoint> points;
    if (input == Torus200k || input == Torus2M) {
        points = Torus(input == Torus200k ? 200000 : 2000000);
    } else {
        const std::string path = cgaldemo::Unpack(input == Sphere20k ? "data/points_3/sphere_20k_normal.xyz"
                                                                     : "data/points_3/kitten.xyz");
        std::vector<float> values;
        if (!path.empty() && cgaldemo::ReadXyzWithNormals(path, values)) {
            // Six floats make one point, position then normal. The bound drops an incomplete tail:
            // 13 values give the points at 0 and 6 and leave the last value out.
            for (size_t i = 0; i + 5 < values.size(); i += 6)
                points.push_back({{values[i], values[i + 1], values[i + 2]}, {values[i + 3], values[i + 4], values[i + 5]}});
        }
    }
    return cache[input] = std::move(points);
}

// Mean and largest distance from each vertex of a to the nearest vertex of b.
std::pair<double, double> VertexDistance(const std::vector<float>& a, const std::vector<float>& b)
{
    // There is no nearest vertex to look for when either side is empty, so a distance of 0 can
    // also mean an empty surface; the vertex counters tell the two apart.
    if (a.empty() || b.empty())
        return {0.0, 0.0};
    // The tree holds b and the queries come from a, which makes the measure one-sided. Callers run
    // it both ways to catch parts that only one surface has.
    const triangulator::KDTree tree(b.data(), int(b.size() / 3));
    double sum = 0.0, worst = 0.0;
    for (size_t i = 0; i < a.size(); i += 3) {
        const float* nearest = tree.FindNearest(a.data() + i);
        const double d = std::sqrt(double(a[i] - nearest[0]) * (a[i] - nearest[0]) +
                                   double(a[i + 1] - nearest[1]) * (a[i + 1] - nearest[1]) +
                                   double(a[i + 2] - nearest[2]) * (a[i + 2] - nearest[2]));
        sum += d;
        worst = std::max(worst, d);
    }
    return {sum / double(a.size() / 3), worst};
}

void BM_PoissonAgainstOpen3D(benchmark::State& state)
{
    const Input input = Input(state.range(0));
    const int depth = int(state.range(1));
    // Goes to Open3D only; our call takes no thread count here, so the cases for 1 and 8 threads
    // repeat the same work on our side.
    const int threads = int(state.range(2));
    const std::vector<OrientedPoint>& points = Points(input);
    if (points.empty()) {
        state.SkipWithError("CGAL demo data not installed (libcgal-demo)");
        return;
    }
    // Open3D wants its own cloud type. It is filled before the loop so that the conversion is not
    // charged to its time.
    open3d::geometry::PointCloud cloud;
    for (const OrientedPoint& p : points) {
        cloud.points_.emplace_back(p.position.x, p.position.y, p.position.z);
        cloud.normals_.emplace_back(p.normal.x, p.normal.y, p.normal.z);
    }

    double oursSeconds = 0, theirsSeconds = 0, oursRss = 0, theirsRss = 0;
    std::vector<float> ours, theirs;
    size_t oursFaces = 0, theirsFaces = 0;
    for (auto _ : state) {
        // The peak is reset before each side runs, otherwise the second side would inherit the
        // higher mark of the first.
        peakrss::Reset();
        auto start = std::chrono::steady_clock::now();
        OrbMesh mesh;
        vpoisson::ReconstructPoissonMesh(points, mesh, depth, depth, 1.0f);
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        oursRss = std::max(oursRss, peakrss::PeakMiB());

        peakrss::Reset();
        start = std::chrono::steady_clock::now();
        // A width of 0 leaves the resolution to the depth. The call returns a tuple of mesh and
        // densities, of which only the mesh is used.
        auto result = open3d::geometry::TriangleMesh::CreateFromPointCloudPoisson(cloud, size_t(depth), 0.0f, 1.25f,
                                                                                   false, threads);
        theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        theirsRss = std::max(theirsRss, peakrss::PeakMiB());

        // Both results are flattened to x, y, z triples after the clocks have been read. Our
        // vertices point to positions, so a position used by two vertices appears twice, and the
        // count reported is that of vertices.
        ours.clear();
        for (const OrbMesh::Vertex& v : mesh.Vertices()) {
            const vmesh::Float3& p = mesh.Positions()[size_t(v.position)];
            ours.insert(ours.end(), {p.x, p.y, p.z});
        }
        oursFaces = mesh.Faces().size();
        const auto& other = *std::get<0>(result);
        theirs.clear();
        for (const auto& p : other.vertices_)
            theirs.insert(theirs.end(), {float(p.x()), float(p.y()), float(p.z())});
        theirsFaces = other.triangles_.size();
    }

    const double iterations = double(state.iterations());
    // One direction alone misses parts: if ours covered half of the other surface, the distances
    // from ours could still be small. The mean is averaged over both directions, and the larger of
    // the two maxima is kept.
    const auto there = VertexDistance(ours, theirs);
    const auto back = VertexDistance(theirs, ours);
    const Eigen::Vector3d extent = cloud.GetMaxBound() - cloud.GetMinBound();
    // The diagonal is that of the input cloud, not of either result, so both surfaces are judged
    // on the same scale.
    const double diagonal = extent.norm();
    state.counters["ours_s"] = oursSeconds / iterations;
    state.counters["open3d_s"] = theirsSeconds / iterations;
    // Below 1 means ours was faster.
    state.counters["time_ratio"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["ours_peak_MiB"] = oursRss;
    state.counters["open3d_peak_MiB"] = theirsRss;
    state.counters["ours_vertices"] = double(ours.size() / 3);
    state.counters["ours_faces"] = double(oursFaces);
    state.counters["open3d_vertices"] = double(theirs.size() / 3);
    state.counters["open3d_faces"] = double(theirsFaces);
    state.counters["mean_dist_rel"] = 0.5 * (there.first + back.first) / diagonal;
    state.counters["max_dist_rel"] = std::max(there.second, back.second) / diagonal;
}

// Triples in vertex order, so comparing two of these vectors also compares the order of the
// vertices.
std::vector<float> VertexPositions(const OrbMesh& mesh)
{
    std::vector<float> positions;
    for (const OrbMesh::Vertex& v : mesh.Vertices()) {
        const vmesh::Float3& p = mesh.Positions()[size_t(v.position)];
        positions.insert(positions.end(), {p.x, p.y, p.z});
    }
    return positions;
}

void BM_PoissonThreadsAgainstPcl(benchmark::State& state)
{
    const Input input = Input(state.range(0));
    const int depth = int(state.range(1));
    const int threads = vexathread::AllowedCores();
    const std::vector<OrientedPoint>& points = Points(input);
    if (points.empty()) {
        state.SkipWithError("CGAL demo data not installed (libcgal-demo)");
        return;
    }
    // PCL takes its input through a shared pointer, so the cloud is built once here and handed to
    // a new reconstruction in each pass.
    auto cloud = std::make_shared<pcl::PointCloud<pcl::PointNormal>>();
    for (const OrientedPoint& p : points) {
        pcl::PointNormal point;
        point.x = p.position.x, point.y = p.position.y, point.z = p.position.z;
        point.normal_x = p.normal.x, point.normal_y = p.normal.y, point.normal_z = p.normal.z;
        cloud->push_back(point);
    }

    double oneSeconds = 0, threadedSeconds = 0, pclSeconds = 0;
    bool same = true;
    size_t pclVertices = 0;
    std::vector<float> one;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        OrbMesh oneMesh;
        vpoisson::ReconstructPoissonMesh(points, oneMesh, depth, depth, 1.0f);
        oneSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        OrbMesh threadedMesh;
        // Creating the backend is part of the threaded time, so any cost of setting it up shows in
        // the ratio.
        auto backend = vpoisson::CreateLibraryPoissonBackend(threads);
        vpoisson::ReconstructPoissonMesh(points, threadedMesh, depth, depth, 1.0f, *backend);
        threadedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        pcl::Poisson<pcl::PointNormal> poisson;
        poisson.setDepth(depth);
        // The solver's divide depth follows the tree depth, so it rises with it from 8 to 9 across
        // the cases.
        poisson.setSolverDivide(depth);
        poisson.setIsoDivide(8);
        poisson.setSamplesPerNode(1.0f);
        poisson.setThreads(threads);
        poisson.setInputCloud(cloud);
        pcl::PolygonMesh pclMesh;
        poisson.reconstruct(pclMesh);
        pclSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Width and height are 32-bit, so one is widened before the product is taken.
        pclVertices = size_t(pclMesh.cloud.width) * pclMesh.cloud.height;

        one = VertexPositions(oneMesh);
        // The positions must be equal float for float and in the same order, while the faces are
        // compared by number only. Once a pass differs, same stays false for the rest of the run.
        same = same && one == VertexPositions(threadedMesh) && oneMesh.Faces().size() == threadedMesh.Faces().size();
    }
    const double iterations = double(state.iterations());
    state.counters["threads"] = threads;
    state.counters["ours_1_thread_s"] = oneSeconds / iterations;
    state.counters["ours_threaded_s"] = threadedSeconds / iterations;
    state.counters["pcl_threaded_s"] = pclSeconds / iterations;
    // Below 1 means the threads pay off; one_over_pcl below 1 means our single thread beats PCL on
    // its threads.
    state.counters["threaded_over_one"] = oneSeconds > 0 ? threadedSeconds / oneSeconds : 0.0;
    state.counters["one_over_pcl"] = pclSeconds > 0 ? oneSeconds / pclSeconds : 0.0;
    state.counters["threaded_same_surface"] = same ? 1.0 : 0.0;
    state.counters["ours_vertices"] = double(one.size() / 3);
    state.counters["pcl_vertices"] = double(pclVertices);
    if (!same)
        benchcheck::FailCheck(state, "the threaded reconstruction is not the one-thread one");
}

// Four inputs, three depths and two thread counts give 24 cases. The names must follow the order
// in which the benchmark reads its ranges.
void Cases(benchmark::internal::Benchmark* bench)
{
    for (const Input input : {Sphere20k, Kitten, Torus200k, Torus2M})
        for (const int depth : {8, 9, 10})
            for (const int threads : {1, 8})
                bench->Args({input, depth, threads});
    bench->ArgNames({"input", "depth", "open3d_threads"});
}
// Real time is used because the calling thread's CPU time would leave out work done on other
// threads. One iteration is enough to wait for at these depths.
BENCHMARK(BM_PoissonAgainstOpen3D)->Apply(Cases)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
// Three inputs by two depths, six cases; Torus2M is not among them.
BENCHMARK(BM_PoissonThreadsAgainstPcl)
    ->ArgsProduct({{Sphere20k, Kitten, Torus200k}, {8, 9}})
    ->ArgNames({"input", "depth"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
