#include "Sources/Mesh/MeshOperations/FloorPlaneSearch.h"

#include "Sources/Mesh/OrbMesh/PointKdTree.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>

using vmesh::Float3;

namespace vmeshops {

namespace {

// Each worker holds its own copy of the tree (about 18 bytes a point);
// past this many the copies cost more memory than the search gains.
constexpr unsigned kMaxWorkers = 8;

// Positions of the vertex records in three runs; a record without a usable
// position gets NaN, which no distance test accepts.
struct RecordPositions
{
    std::vector<float> x, y, z;
};

RecordPositions PositionsOfRecords(const OrbMesh& mesh)
{
    const std::vector<OrbMesh::Vertex>& vertices = mesh.Vertices();
    const std::vector<Float3>& positions = mesh.Positions();
    RecordPositions runs;
    runs.x.resize(vertices.size());
    runs.y.resize(vertices.size());
    runs.z.resize(vertices.size());
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (size_t v = 0; v < vertices.size(); ++v) {
        const int32_t p = vertices[v].position;
        const bool usable = p >= 0 && static_cast<size_t>(p) < positions.size();
        runs.x[v] = usable ? positions[p].x : none;
        runs.y[v] = usable ? positions[p].y : none;
        runs.z[v] = usable ? positions[p].z : none;
    }
    return runs;
}

// |Plane::Distance(p)| < tolerance, with the same operations in the same
// order, so the counts are those of the plane's own test.
inline bool Near(const Float3& normal, float offset, float tolerance, float x, float y, float z)
{
    const float dot = normal.x * x + normal.y * y + normal.z * z;
    return std::fabs(offset - dot) < tolerance;
}

long long CountNear(const Plane& plane, float tolerance, const RecordPositions& runs)
{
    const Float3 normal = plane.Normal();
    const float offset = plane.Offset();
    const size_t count = runs.x.size();
    const float* xs = runs.x.data();
    const float* ys = runs.y.data();
    const float* zs = runs.z.data();
    // Counted in lanes the compiler turns into vector operations; each
    // lane's arithmetic is the scalar test's.
    constexpr size_t kLanes = 8;
    uint32_t lanes[kLanes] = {};
    long long total = 0;
    size_t i = 0;
    while (i + kLanes <= count) {
        // Lane counters stay far below overflow: flushed every 2^20 steps.
        const size_t stop = std::min(count - count % kLanes, i + (size_t(1) << 20) * kLanes);
        for (; i < stop; i += kLanes)
            for (size_t k = 0; k < kLanes; ++k)
                lanes[k] += Near(normal, offset, tolerance, xs[i + k], ys[i + k], zs[i + k]) ? 1u : 0u;
        for (uint32_t& lane : lanes) {
            total += lane;
            lane = 0;
        }
    }
    for (; i < count; ++i)
        total += Near(normal, offset, tolerance, xs[i], ys[i], zs[i]) ? 1 : 0;
    return total;
}

struct Candidate
{
    Plane plane;
    long long count = 0;
};

} // namespace

Plane FindFloorPlane(const OrbMesh& mesh, int iterations, int neighbourCount, float radius, float tolerance,
                     std::vector<Float3>& inliers)
{
    inliers.clear();
    const size_t vertexCount = mesh.Vertices().size();
    if (vertexCount == 0 || mesh.Positions().empty() || iterations <= 0)
        return Plane::Fit(inliers);

    // The seeds in the order a one-by-one search draws them.
    std::mt19937 generator(5489u);
    std::vector<size_t> seeds(static_cast<size_t>(iterations));
    for (size_t& seed : seeds)
        seed = generator() % vertexCount;

    const RecordPositions runs = PositionsOfRecords(mesh);
    PointKdTree tree(mesh.Positions());
    tree.SetNeighbourCount(static_cast<size_t>(std::max(neighbourCount, 0)));
    const float radiusSquared = radius * radius;

    std::vector<Candidate> candidates(seeds.size());
    std::atomic<size_t> next{0};
    auto work = [&](PointKdTree& search) {
        std::vector<Float3> neighbourhood;
        for (size_t i = next++; i < seeds.size(); i = next++) {
            neighbourhood.clear();
            const size_t seed = seeds[i];
            const int32_t p = mesh.Vertices()[seed].position;
            if (p >= 0 && static_cast<size_t>(p) < mesh.Positions().size()) {
                search.FindNearest(mesh.Positions()[p]);
                for (size_t k = 0; k < search.ResultCount(); ++k) {
                    if (search.ResultDistanceSquared(k) <= radiusSquared)
                        neighbourhood.push_back(search.ResultPoint(k));
                }
            }
            candidates[i].plane = Plane::Fit(neighbourhood);
            // An empty neighbourhood gives a plane without meaning: it keeps
            // no inliers.
            candidates[i].count = neighbourhood.empty() ? 0 : CountNear(candidates[i].plane, tolerance, runs);
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min({cores, kMaxWorkers, static_cast<unsigned>(seeds.size())});
    std::vector<PointKdTree> copies(workers > 1 ? workers - 1 : 0, tree);
    std::vector<std::thread> threads;
    threads.reserve(copies.size());
    for (PointKdTree& copy : copies)
        threads.emplace_back(work, std::ref(copy));
    work(tree);
    for (std::thread& thread : threads)
        thread.join();

    // The first of the highest counts: a later candidate replaces the best
    // only with a strictly greater count.
    size_t best = 0;
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].count > candidates[best].count)
            best = i;
    }
    const Plane& plane = candidates[best].plane;
    if (candidates[best].count > 0) {
        const Float3 normal = plane.Normal();
        const float offset = plane.Offset();
        inliers.reserve(static_cast<size_t>(candidates[best].count));
        for (size_t v = 0; v < vertexCount; ++v) {
            if (Near(normal, offset, tolerance, runs.x[v], runs.y[v], runs.z[v]))
                inliers.push_back(Float3{runs.x[v], runs.y[v], runs.z[v]});
        }
    }
    return plane;
}

} // namespace vmeshops
