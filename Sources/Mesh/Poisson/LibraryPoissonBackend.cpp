// The only file that sees the surface-reconstruction library's headers:
// they are heavy to compile and the library's octree is a template.
#include "Sources/Mesh/Poisson/PoissonBackend.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <pcl/surface/3rdparty/poisson4/octree_poisson.h>
#include <pcl/surface/3rdparty/poisson4/sparse_matrix.h>
#include <pcl/surface/3rdparty/poisson4/function_data.h>
#include <pcl/surface/3rdparty/poisson4/ppolynomial.h>
#include <pcl/surface/3rdparty/poisson4/geometry.h>
#include <pcl/surface/3rdparty/poisson4/multi_grid_octree_data.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <unordered_map>

namespace vpoisson {

namespace {

// The library's default B-spline degree.
constexpr int SplineDegree = 2;
using Octree = pcl::poisson::Octree<SplineDegree>;

// Settings the library has no place for are reported once per process.
void ReportIgnoredOnce(std::atomic<bool>& reported, const char* field, int value)
{
    // exchange returns the old value, so when several threads arrive together just one of them
    // sees false and logs.
    if (reported.exchange(true))
        return;
    LogHub::Log(QStringLiteral("The surface reconstruction ignores %1 = %2").arg(QLatin1String(field)).arg(value),
                false);
}

// One flag for each setting, so that reporting one does not silence the others.
std::atomic<bool> g_reportedBoundary{false};
std::atomic<bool> g_reportedAdaptive{false};
std::atomic<bool> g_reportedSolveDepth{false};
std::atomic<bool> g_reportedFixedIters{false};

// The library's marching cubes now and then leaves out a triangle where the
// surface crosses a cell face, so a surface that must be closed gets a
// small hole. Such holes (border loops of at most MaxClosedLoop edges) are
// closed with a fan that runs against the border's orientation. References
// are keyed as stored: in-core i as i, out-of-core j as ~j.
constexpr size_t MaxClosedLoop = 8;

// Finds directed edges that have no opposite edge, chains them into loops and fills each short
// loop with triangles. If the edges 1->2, 2->3 and 3->1 lack partners, next holds 2->1, 3->2 and
// 1->3. The walk from 2 gives the loop 2, 1, 3, and that triangle supplies exactly the three
// missing opposite edges. Chains that are open, too long or branching are left as they are.
void CloseSmallHoles(std::vector<std::vector<int>>& polygons)
{
    // Keyed by direction: two neighbouring polygons with the same orientation run their shared
    // edge in opposite directions. Only the presence of a key is tested below, not its count.
    std::map<std::pair<int, int>, int> edges;
    for (const std::vector<int>& polygon : polygons) {
        for (size_t i = 0; i < polygon.size(); ++i)
            ++edges[{polygon[i], polygon[(i + 1) % polygon.size()]}];
    }
    // next[b] = a for every border edge a -> b: the hole's own orientation.
    std::unordered_map<int, int> next;
    // Counts the border edges that were folded into next[b]. Above one, borders meet at b and next
    // has kept just the last of them, so the way on is ambiguous and the walk avoids b.
    std::unordered_map<int, int> outgoing;
    for (const auto& edge : edges) {
        const int a = edge.first.first;
        const int b = edge.first.second;
        if (edges.count({b, a}) == 0) {
            next[b] = a;
            ++outgoing[b];
        }
    }
    // Vertices of loops already filled. Each vertex of a loop is also a key of next, so without
    // this the same hole would be filled again from its other vertices.
    std::unordered_map<int, bool> used;
    for (const auto& start : next) {
        if (used[start.first] || outgoing[start.first] != 1)
            continue;
        std::vector<int> loop{start.first};
        int current = start.second;
        bool closed = false;
        // A loop of n vertices is recognised when loop.size() is n, so 8 still closes, while a
        // ninth vertex ends the walk with closed false.
        while (loop.size() <= MaxClosedLoop) {
            if (current == start.first) {
                closed = true;
                break;
            }
            const auto found = next.find(current);
            // Stops at the end of an open chain, at a branching vertex or at a loop that is
            // already filled.
            if (found == next.end() || outgoing[current] != 1 || used[current])
                break;
            loop.push_back(current);
            current = found->second;
        }
        if (!closed || loop.size() < 3)
            continue;
        for (const int v : loop)
            used[v] = true;
        // A fan around loop[0]: n vertices give n - 2 triangles, so four give (0, 1, 2) and (0, 2,
        // 3). No vertex is added.
        for (size_t i = 1; i + 1 < loop.size(); ++i)
            polygons.push_back({loop[0], loop[i], loop[i + 1]});
    }
}

// Drives one octree through the solver steps. SetBSplineData creates the tree, and the steps after
// it use m_tree without a null check, so it has to come first; after Release it must be called
// again.
class LibraryPoissonBackend final : public PoissonBackend
{
public:
    explicit LibraryPoissonBackend(int threads) : m_threads(std::max(threads, 1)) {}
    ~LibraryPoissonBackend() override { Release(); }

    void SetAllocator(int blockSize) override
    {
        // Both settings are static in the library and so reach every octree in the process, not
        // just this backend's.
        pcl::poisson::TreeNodeData::UseIndex = 1;
        pcl::poisson::TreeOctNode::SetAllocator(blockSize);
    }

    void SetBSplineData(int depth, int boundaryType) override
    {
        // The library knows only the reflecting (Neumann) boundary.
        if (boundaryType <= 0)
            ReportIgnoredOnce(g_reportedBoundary, "BoundaryType", boundaryType);
        m_tree = std::make_unique<Octree>();
        m_tree->threads = m_threads;
        // At depth 8 the second argument is 1/256. The shift is done in int, so depth must stay
        // below 31.
        m_tree->setBSplineData(depth, pcl::poisson::Real(1.0 / (1 << depth)), true);
        // SetTree overwrites this: the run may pass one level more here than it passes there, and
        // Solve compares with the tree's depth.
        m_maxDepth = depth;
    }

    // Copies the whole stream into a point cloud, because the library takes its input that way,
    // and returns the count setTree reports.
    int SetTree(PointStream<float>& stream, int maxDepth, int minDepth, int kernelDepth, float samplesPerNode,
                float scale, bool useConfidence, float pointWeight, int adaptiveExponent) override
    {
        // The library takes this as a flag: 0 is off and everything else is on, so 2 acts like 1
        // and is reported.
        if (adaptiveExponent != 0 && adaptiveExponent != 1)
            ReportIgnoredOnce(g_reportedAdaptive, "AdaptiveExponent", adaptiveExponent);
        m_maxDepth = maxDepth;

        auto cloud = std::make_shared<pcl::PointCloud<pcl::PointNormal>>();
        float position[3];
        float normal[3];
        // Rewinds first, so a stream that was already read still gives all its points.
        stream.Reset();
        while (stream.NextPoint(position, normal)) {
            pcl::PointNormal point;
            point.x = position[0];
            point.y = position[1];
            point.z = position[2];
            point.normal_x = normal[0];
            point.normal_y = normal[1];
            point.normal_z = normal[2];
            cloud->push_back(point);
        }
        pcl::PointCloud<pcl::PointNormal>::ConstPtr input = cloud;
        // setTree also fills m_centre and m_scale, which ExtractIsoSurface needs to map vertices
        // back.
        return m_tree->setTree<pcl::PointNormal>(input, maxDepth, minDepth, kernelDepth, samplesPerNode, scale,
                                                 m_centre, m_scale, useConfidence ? 1 : 0, pointWeight,
                                                 adaptiveExponent != 0);
    }

    void ClipTree() override { m_tree->ClipTree(); }

    void Finalize(int isoDivide) override
    {
        m_tree->finalize();
        m_tree->RefineBoundary(isoDivide);
    }

    void SetLaplacianConstraints() override
    {
        m_tree->SetLaplacianConstraints();
    }

    void Solve(int solverDivide, bool showResidual, int minIters, double accuracy, int maxSolveDepth,
               int fixedIters) override
    {
        // The library call below has no depth limit, so a value other than the tree's depth has no
        // effect beyond this report.
        if (maxSolveDepth != m_maxDepth)
            ReportIgnoredOnce(g_reportedSolveDepth, "MaxSolveDepth", maxSolveDepth);
        if (fixedIters != -1)
            ReportIgnoredOnce(g_reportedFixedIters, "FixedIters", fixedIters);
        m_tree->LaplacianMatrixIteration(solverDivide, showResidual, minIters, accuracy);
    }

    float GetIsoValue() override { return m_tree->GetIsoValue(); }

    // Extracts into the library's own container, then copies points and polygons to mesh. Both
    // point lists keep their order, since the polygons refer to them by index.
    void ExtractIsoSurface(float isoValue, int isoDivide, CoredMeshData<PVertex<float>>& mesh, bool fullDepthIso,
                           bool nonLinearFit, bool addBarycenter, bool polygonMesh) override
    {
        pcl::poisson::CoredVectorMeshData extracted;
        m_tree->GetMCIsoTriangles(isoValue, isoDivide, &extracted, fullDepthIso ? 1 : 0, nonLinearFit ? 1 : 0,
                                  addBarycenter, polygonMesh);

        // The library works in a unit cube; hand out input coordinates.
        const auto toInput = [this](const pcl::poisson::Point3D<float>& p) {
            // With m_scale 2 and a centre of 10, a coordinate of 0.5 becomes 11. The vertex's
            // value field keeps its default of 0.
            PVertex<float> v;
            for (int axis = 0; axis < 3; ++axis)
                v.position[axis] = p.coords[axis] * m_scale + m_centre.coords[axis];
            return v;
        };
        mesh.inCorePoints.reserve(extracted.inCorePoints.size());
        for (const pcl::poisson::Point3D<float>& p : extracted.inCorePoints)
            mesh.inCorePoints.push_back(toInput(p));
        extracted.resetIterator();
        pcl::poisson::Point3D<float> p;
        while (extracted.nextOutOfCorePoint(p))
            mesh.AddOutOfCorePoint(toInput(p));
        std::vector<std::vector<int>> polygons;
        polygons.reserve(size_t(extracted.polygonCount()));
        std::vector<pcl::poisson::CoredVertexIndex> polygon;
        while (extracted.nextPolygon(polygon)) {
            std::vector<int> keys(polygon.size());
            // The complement keeps the two index ranges apart even at zero: in-core 0 stays 0,
            // out-of-core 0 becomes -1 and out-of-core 2 becomes -3.
            for (size_t i = 0; i < polygon.size(); ++i)
                keys[i] = polygon[i].inCore ? polygon[i].idx : ~polygon[i].idx;
            polygons.push_back(std::move(keys));
        }
        // Needs the complete polygon list, because an edge counts as border only when no polygon
        // holds its opposite. Hence nothing goes to mesh before this.
        CloseSmallHoles(polygons);

        std::vector<VertexRef> refs;
        for (const std::vector<int>& keys : polygons) {
            refs.resize(keys.size());
            for (size_t i = 0; i < keys.size(); ++i)
                refs[i] = keys[i] >= 0 ? VertexRef{keys[i], true} : VertexRef{~keys[i], false};
            mesh.AddPolygon(refs);
        }
    }

    void Release() override
    {
        // Makes repeated calls harmless: the run releases the tree and the destructor calls this
        // again.
        if (!m_tree)
            return;
        // The tree goes before the allocator is reset, as its nodes lie in the allocator's blocks.
        m_tree.reset();
        // Nodes live in the process-wide allocator; give their blocks back.
        pcl::poisson::TreeOctNode::internalAllocator.reset();
    }

private:
    std::unique_ptr<Octree> m_tree;
    // Centre and scale of the map from the unit cube to input coordinates, valid once SetTree has
    // run.
    pcl::poisson::Point3D<float> m_centre;
    float m_scale = 1.0f;
    int m_maxDepth = 0;
    int m_threads = 1;
};

} // namespace

std::unique_ptr<PoissonBackend> CreateLibraryPoissonBackend(int threads)
{
    // Zero or a negative count means one thread for each core the process may use.
    if (threads <= 0)
        threads = vexathread::AllowedCores();
    return std::make_unique<LibraryPoissonBackend>(threads);
}

} // namespace vpoisson
