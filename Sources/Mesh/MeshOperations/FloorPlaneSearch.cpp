#include "Sources/Mesh/MeshOperations/FloorPlaneSearch.h"

#include "Sources/Mesh/MeshOperations/PlaneSlabCount.h"
#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"
#include "Sources/Mesh/OrbMesh/PointKdTree.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

using vmesh::Float3;

namespace vmeshops {

namespace {

// Workers share the tree, each with its own heap; past this many the few
// hundred queries gain little and take every core from the rest of the
// fusion.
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
    vmesh::ForChunks(vertices.size(), [&](size_t first, size_t end) {
        for (size_t v = first; v < end; ++v) {
            const int32_t p = vertices[v].position;
            const bool usable = p >= 0 && static_cast<size_t>(p) < positions.size();
            runs.x[v] = usable ? positions[p].x : none;
            runs.y[v] = usable ? positions[p].y : none;
            runs.z[v] = usable ? positions[p].z : none;
        }
    });
    return runs;
}

// |Plane::Distance(p)| < tolerance, with the same operations in the same
// order, so the counts are those of the plane's own test.
inline bool Near(const Float3& normal, float offset, float tolerance, float x, float y, float z)
{
    const float dot = normal.x * x + normal.y * y + normal.z * z;
    return std::fabs(offset - dot) < tolerance;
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
    // The candidates' scoring boxes are sorted while the tree is built.
    std::unique_ptr<PlaneSlabCount> counter;
    std::unique_ptr<PointKdTree> builtTree;
    vexathread::MeshWorkers().ParallelFor(2, 1, [&](size_t task, size_t) {
        if (task == 1) {
            builtTree = std::make_unique<PointKdTree>(mesh.Positions());
            return;
        }
        std::vector<Float3> recordPoints;
        vmesh::ReserveOnLargePages(recordPoints, vertexCount);
        recordPoints.resize(vertexCount);
        for (size_t v = 0; v < vertexCount; ++v)
            recordPoints[v] = Float3{runs.x[v], runs.y[v], runs.z[v]};
        counter = std::make_unique<PlaneSlabCount>(recordPoints);
    });
    const PointKdTree& tree = *builtTree;
    const float radiusSquared = radius * radius;

    std::vector<Candidate> candidates(seeds.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        PointKdTree::Search search(static_cast<size_t>(std::max(neighbourCount, 0)));
        std::vector<Float3> neighbourhood;
        for (size_t i = next++; i < seeds.size(); i = next++) {
            neighbourhood.clear();
            const size_t seed = seeds[i];
            const int32_t p = mesh.Vertices()[seed].position;
            if (p >= 0 && static_cast<size_t>(p) < mesh.Positions().size()) {
                tree.FindNearest(mesh.Positions()[p], search);
                for (size_t k = 0; k < search.ResultCount(); ++k) {
                    if (search.ResultDistanceSquared(k) <= radiusSquared)
                        neighbourhood.push_back(tree.ResultPoint(search, k));
                }
            }
            candidates[i].plane = Plane::Fit(neighbourhood);
            // An empty neighbourhood gives a plane without meaning: it keeps
            // no inliers.
            const Plane& plane = candidates[i].plane;
            candidates[i].count
                = neighbourhood.empty() ? 0 : counter->CountNear(plane.Normal(), plane.Offset(), tolerance);
        }
    };
    const unsigned workers = std::min(kMaxWorkers, static_cast<unsigned>(seeds.size()));
    vexathread::MeshWorkers().ParallelFor(workers, 1, [&](size_t, size_t) { work(); }, static_cast<int>(workers));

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
        // A floor plane takes in most of a scan's records: parts of them are
        // counted on threads, then each part writes its inliers in place,
        // in record order (the order the refit sums them in), so the list
        // is neither grown nor copied.
        const size_t chunks = vmesh::ChunkCount(vertexCount);
        std::vector<size_t> partStart(chunks + 1, 0);
        vmesh::RunChunks(vertexCount, chunks, [&](size_t chunk, size_t first, size_t end) {
            size_t count = 0;
            for (size_t v = first; v < end; ++v)
                count += Near(normal, offset, tolerance, runs.x[v], runs.y[v], runs.z[v]) ? 1 : 0;
            partStart[chunk + 1] = count;
        });
        for (size_t chunk = 0; chunk < chunks; ++chunk)
            partStart[chunk + 1] += partStart[chunk];
        inliers.resize(partStart[chunks]);
        vmesh::RunChunks(vertexCount, chunks, [&](size_t chunk, size_t first, size_t end) {
            Float3* out = inliers.data() + partStart[chunk];
            for (size_t v = first; v < end; ++v) {
                if (Near(normal, offset, tolerance, runs.x[v], runs.y[v], runs.z[v]))
                    *out++ = Float3{runs.x[v], runs.y[v], runs.z[v]};
            }
        });
    }
    return plane;
}

} // namespace vmeshops
