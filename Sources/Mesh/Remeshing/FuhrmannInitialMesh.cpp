// The first working mesh of a run: the samples of every input face
// triangulated with its corners, boundary samples threaded into the boundary
// edges, Delaunay flips across face borders, and the input-vertex copies
// removed by filling their holes.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Mesh/Remeshing/WorkingMeshPrefetch.h"

#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>

namespace fuhrmann_remeshing_property {
namespace {

Float3 Sub(const Float3& a, const Float3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Float3& a, const Float3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Float3 Cross(const Float3& a, const Float3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const Float3& a) { return std::sqrt(Dot(a, a)); }
Float3 Scale(const Float3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
bool IsZero(const Float3& a) { return a[0] == 0.0 && a[1] == 0.0 && a[2] == 0.0; }
Float3 Add(const Float3& a, const Float3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

Float3 PositionOf(const RemeshingWorkingMesh& mesh, int w)
{
    const auto& v = mesh.Vertices[static_cast<std::size_t>(w)];
    return {v.x, v.y, v.z};
}

// Eigenvalues of a symmetric 3x3 matrix by the trigonometric closed form.
std::array<double, 3> SymmetricEigenvalues(const double c[3][3])
{
    const double p1 = c[0][1] * c[0][1] + c[0][2] * c[0][2] + c[1][2] * c[1][2];
    if (p1 == 0.0)
        return {c[0][0], c[1][1], c[2][2]};
    const double q = (c[0][0] + c[1][1] + c[2][2]) / 3.0;
    const double p2 = (c[0][0] - q) * (c[0][0] - q) + (c[1][1] - q) * (c[1][1] - q) + (c[2][2] - q) * (c[2][2] - q)
        + 2.0 * p1;
    const double p = std::sqrt(p2 / 6.0);
    double b[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            b[r][k] = (c[r][k] - (r == k ? q : 0.0)) / p;
    const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0])
        + b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    const double r = std::max(-1.0, std::min(1.0, det / 2.0));
    const double phi = std::acos(r) / 3.0;
    const double e1 = q + 2.0 * p * std::cos(phi);
    const double e3 = q + 2.0 * p * std::cos(phi + 2.0 * M_PI / 3.0);
    return {e1, 3.0 * q - e1 - e3, e3};
}

} // namespace

bool FuhrmannRemeshing::BuildInitialMesh()
{
    const int offset = InputVertexOffset();
    for (std::size_t i = 0; i < inputMesh.Vertices.size(); ++i) {
        if (cancelled)
            return true;
        const auto& in = inputMesh.Vertices[i];
        const int w = workingMesh.AddVertex(in.x, in.y, in.z);
        auto& v = workingMesh.Vertices[static_cast<std::size_t>(w)];
        v.density = in.density;
        const int vertex = static_cast<int>(i);
        if (inputMesh.VertexFaceCount(vertex) > 0) {
            v.position.face = inputMesh.VertexFace(vertex, 0);
            v.position.weights[inputMesh.VertexFaceCorner(vertex, 0)] = 1.0f;
        }
    }
    stepProgress = 0.15f;
    TriangulateFaces();
    stepProgress = 0.17f;
    // Every later step walks the links, so a mesh they cannot describe fails here.
    if (!workingMesh.BuildTopology())
        return false;
    stepProgress = 0.25f;
    inputEdgeToWorkingEdge.assign(inputMesh.Edges.size(), -1);
    // Each input edge's working edge is looked up on its own, on the pool;
    // the border's corners are marked after, on this thread, since two
    // border edges share a corner.
    std::atomic<bool> missing{false};
    vexathread::MeshWorkers().ParallelFor(inputMesh.Edges.size(), 4096, [&](std::size_t first, std::size_t last) {
        for (std::size_t e = first; e < last; ++e) {
            if (cancelled || missing.load(std::memory_order_relaxed))
                return;
            const int a = offset + inputMesh.Edges[e].first;
            const int b = offset + inputMesh.Edges[e].second;
            const auto& map = workingMesh.VertexLinksTable[static_cast<std::size_t>(a)].neighbours;
            const auto it = map.find(b);
            if (it == map.end()) {
                missing = true;
                return;
            }
            inputEdgeToWorkingEdge[e] = it->second.edge;
        }
    });
    if (missing && !cancelled)
        return false;
    for (std::size_t e = 0; e < inputMesh.Edges.size() && !cancelled; ++e)
        if (inputMesh.IsBoundaryEdge(static_cast<int>(e))) {
            workingMesh.Vertices[static_cast<std::size_t>(offset + inputMesh.Edges[e].first)].feature = true;
            workingMesh.Vertices[static_cast<std::size_t>(offset + inputMesh.Edges[e].second)].feature = true;
        }
    if (!cancelled)
        InsertFeatureSamples();
    if (!cancelled)
        FlipToDelaunay();
    stepProgress = 0.3f;
    RemoveInputVertices(0.3f, 1.0f);
    return true;
}

void FuhrmannRemeshing::TriangulateFaces()
{
    // Each face is triangulated on its own, from its corners and its own
    // samples, so the faces go to the pool in blocks; their triangles join
    // the working mesh afterwards in face order, as one by one.
    const int offset = InputVertexOffset();
    auto position = [this](int w) { return PositionOf(workingMesh, w); };
    const std::size_t faceCount = inputMesh.Faces.size();
    constexpr std::size_t kFacesPerBlock = 512;
    const std::size_t blocks = (faceCount + kFacesPerBlock - 1) / kFacesPerBlock;
    std::vector<std::vector<std::array<int, 3>>> blockTriangles(blocks);
    std::vector<std::uint8_t> blockDone(blocks, 0);
    vexathread::MeshWorkers().ParallelFor(blocks, 1, [&](std::size_t block, std::size_t) {
        std::vector<std::array<int, 3>>& triangles = blockTriangles[block];
        const std::size_t last = std::min(faceCount, (block + 1) * kFacesPerBlock);
        for (std::size_t f = block * kFacesPerBlock; f < last; ++f) {
            if (cancelled)
                return;
            const int* c = inputMesh.Faces[f].vertex;
            const std::array<int, 3> corner{offset + c[0], offset + c[1], offset + c[2]};
            const SampleRange range = f < faceSampleRanges.size() ? faceSampleRanges[f] : SampleRange{};
            if (range.end <= range.begin) {
                triangles.push_back(corner);
                continue;
            }
            const Float3 p0 = position(corner[0]);
            const Float3 e1 = Sub(position(corner[1]), p0);
            const Float3 e2 = Sub(position(corner[2]), p0);
            const Float3 x = Scale(e1, 1.0 / Norm(e1));
            Float3 y = Cross(Cross(x, e2), x);
            y = Scale(y, 1.0 / Norm(y));
            triangulator::DelaunayTriangulator triangulator;
            // A face holds a handful of samples: one thread, and no asking the
            // system for its core count once per face.
            triangulator.SetConstructionThreads(1);
            triangulator.ReserveVertices(3 + range.end - range.begin);
            auto add = [&](int w) {
                const Float3 d = Sub(position(w), p0);
                return triangulator.AddVertex(
                    triangulator::Point2{static_cast<float>(Dot(x, d)), static_cast<float>(Dot(y, d))}, w);
            };
            bool ok = add(corner[0]) && add(corner[1]) && add(corner[2]);
            for (int s = range.begin; ok && s < range.end; ++s)
                ok = add(s);
            ok = ok && triangulator.Run();
            if (!ok) {
                // The samples are this face's alone: no other block writes them.
                for (int s = range.begin; s < range.end; ++s)
                    workingMesh.Vertices[static_cast<std::size_t>(s)].deleted = true;
                triangles.push_back(corner);
                continue;
            }
            for (int t = 0; t < triangulator.TriangleCount(); ++t) {
                if (triangulator.IsTriangleDeleted(t))
                    continue;
                triangles.push_back({triangulator.GetTriangleVertexTag(t, 0), triangulator.GetTriangleVertexTag(t, 1),
                                     triangulator.GetTriangleVertexTag(t, 2)});
            }
        }
        blockDone[block] = 1;
    });
    std::size_t total = 0;
    for (const auto& triangles : blockTriangles)
        total += triangles.size();
    workingMesh.Faces.reserve(workingMesh.Faces.size() + total);
    for (std::size_t block = 0; block < blocks && blockDone[block]; ++block)
        for (const auto& t : blockTriangles[block])
            workingMesh.AddFace(t[0], t[1], t[2], false);
}

void FuhrmannRemeshing::InsertFeatureSamples()
{
    // Each edge is found again, at its turn, between the working vertices
    // that now stand at its two input corners, and its samples go in from the
    // corner its chain enters. Neither the stored edge nor its orientation
    // survives the split before it in every case: a split whose last sample
    // lands exactly on its far corner hands that corner's links to the
    // sample, and splitting one side of a face with two boundary sides
    // removes the face and with it the other side's edge record, which the
    // re-added faces replace by a new one.
    const int offset = InputVertexOffset();
    const std::size_t entries = std::min(featureEdges.size(), featureSampleRanges.size());
    std::vector<int> heldBy(inputMesh.Vertices.size(), -1); // the sample that took over a corner
    auto current = [&](int inputVertex) {
        const int held = heldBy[static_cast<std::size_t>(inputVertex)];
        return held >= 0 ? held : offset + inputVertex;
    };
    for (std::size_t i = 0; i < entries; ++i) {
        if (cancelled)
            return;
        const SampleRange range = featureSampleRanges[i];
        if (range.end <= range.begin)
            continue;
        const auto& inputEdge = inputMesh.Edges[static_cast<std::size_t>(featureEdges[i])];
        const int start = featureStartEnds[i] == 0 ? inputEdge.first : inputEdge.second;
        const int end = featureStartEnds[i] == 0 ? inputEdge.second : inputEdge.first;
        const int from = current(start);
        const int w = workingMesh.EdgeBetween(from, current(end));
        if (w < 0)
            continue;
        std::vector<int> vertices;
        for (int v = range.begin; v < range.end; ++v)
            vertices.push_back(v);
        workingMesh.SplitEdgeWithVertices(w, workingMesh.Edges[static_cast<std::size_t>(w)].vertex0 == from ? 0 : 1,
                                          vertices);
        // A corner whose links went to a sample at its very position.
        for (const int corner : {start, end}) {
            const auto& held = workingMesh.Vertices[static_cast<std::size_t>(current(corner))];
            if (!held.deleted)
                continue;
            for (int v : vertices) {
                const auto& sample = workingMesh.Vertices[static_cast<std::size_t>(v)];
                if (!sample.deleted && sample.x == held.x && sample.y == held.y && sample.z == held.z
                    && !workingMesh.VertexLinksTable[static_cast<std::size_t>(v)].neighbours.empty())
                    heldBy[static_cast<std::size_t>(corner)] = v;
            }
        }
    }
}

void FuhrmannRemeshing::FlipToDelaunay()
{
    std::deque<int> queue;
    std::vector<bool> queued(workingMesh.Edges.size(), false);
    for (int e : inputEdgeToWorkingEdge) {
        if (e < 0 || queued[static_cast<std::size_t>(e)])
            continue;
        queue.push_back(e);
        queued[static_cast<std::size_t>(e)] = true;
    }
    FlipQueuedEdges(queue, queued, true);
}

void FuhrmannRemeshing::FlipQueuedEdges(std::deque<int>& queue, std::vector<bool>& queued, bool stopOnCancel)
{
    // The flip test but for its look at the apices' edge reads only the
    // edge's two faces. It is taken on the pool for every edge of a
    // generation of the queue at once (the edges queued when the one before
    // it began; the first is the queue as given), and taken again at an
    // edge's turn only where a flip replaced its faces since: at the four
    // edges around the flipped one, and at edges the flips make. The answers
    // are those the test gives at each edge's turn, so the flips are the same.
    // Up to a generation's first flip the mesh stays as it was tested, the
    // apices' edges too, so the edges before that one are passed over at
    // once: a pass over a mesh that is already Delaunay flips nothing and
    // walks no edge on this thread.
    enum : std::uint8_t { Unknown = 0, Holds = 1, Fails = 2 };
    std::vector<std::uint8_t> geometry(workingMesh.Edges.size(), Unknown);
    // Below this many edges to test, a loop on the pool costs more than it saves.
    constexpr std::size_t kLeastForThePool = 256;
    constexpr std::size_t kGrain = 2048;
    std::vector<int> generation;
    std::vector<std::size_t> firstFlipOfChunk;
    // The generation's edges tested; answers how many at its front flip nothing.
    auto testGeneration = [&]() -> std::size_t {
        if (queue.size() < kLeastForThePool)
            return 0;
        generation.assign(queue.begin(), queue.end());
        const std::size_t count = generation.size();
        firstFlipOfChunk.assign((count + kGrain - 1) / kGrain, count);
        vexathread::MeshWorkers().ParallelFor(count, kGrain, [&](std::size_t begin, std::size_t end) {
            std::size_t firstFlip = count;
            for (std::size_t i = begin; i < end; ++i) {
                int apex[2];
                const bool holds = FlipGeometryHolds(generation[i], apex);
                geometry[static_cast<std::size_t>(generation[i])] = holds ? Holds : Fails;
                if (holds && firstFlip == count && !ApicesJoined(apex))
                    firstFlip = i;
            }
            firstFlipOfChunk[begin / kGrain] = firstFlip;
        });
        return *std::min_element(firstFlipOfChunk.begin(), firstFlipOfChunk.end());
    };
    // The edges a few turns on are asked for in stages (links, faces,
    // corners), each a stage further from the front; an edge the test
    // already refused is popped without a look and is not asked for.
    constexpr std::size_t kFacesAhead = 8;
    auto prefetchAhead = [&]() {
        auto looked = [&](int q) { return geometry[static_cast<std::size_t>(q)] != Fails; };
        if (queue.size() > 2 * kFacesAhead && looked(queue[2 * kFacesAhead]))
            PrefetchEdgeLinks(workingMesh, queue[2 * kFacesAhead]);
        if (queue.size() > kFacesAhead && looked(queue[kFacesAhead]))
            PrefetchEdgeFaces(workingMesh, queue[kFacesAhead]);
        if (queue.size() > 1 && looked(queue[1]))
            PrefetchEdgeCorners(workingMesh, queue[1]);
    };
    std::size_t passOver = testGeneration();
    std::size_t leftInGeneration = queue.size();
    while (!queue.empty() && !(stopOnCancel && cancelled)) {
        if (passOver > 0) {
            for (; passOver > 0; --passOver, --leftInGeneration) {
                queued[static_cast<std::size_t>(queue.front())] = false;
                queue.pop_front();
            }
        } else {
            const int e = queue.front();
            prefetchAhead();
            bool flip = false;
            const std::uint8_t answer = geometry[static_cast<std::size_t>(e)];
            if (answer == Unknown || workingMesh.Edges[static_cast<std::size_t>(e)].deleted) {
                flip = ShouldFlip(e);
            } else if (answer == Holds) {
                int apex[2];
                ApicesOf(e, apex);
                flip = !ApicesJoined(apex);
            }
            if (flip) {
                const int flipped = workingMesh.FlipEdge(e);
                queued.resize(workingMesh.Edges.size(), false);
                geometry.resize(workingMesh.Edges.size(), Unknown);
                if (flipped >= 0) {
                    geometry[static_cast<std::size_t>(flipped)] = Unknown;
                    for (int q : workingMesh.QuadEdgesOf(flipped))
                        if (q >= 0) {
                            geometry[static_cast<std::size_t>(q)] = Unknown;
                            if (!queued[static_cast<std::size_t>(q)]) {
                                queued[static_cast<std::size_t>(q)] = true;
                                queue.push_back(q);
                            }
                        }
                }
            }
            queue.pop_front();
            queued[static_cast<std::size_t>(e)] = false;
            --leftInGeneration;
        }
        if (leftInGeneration == 0) {
            passOver = testGeneration();
            leftInGeneration = queue.size();
        }
    }
}

void FuhrmannRemeshing::ApicesOf(int e, int apex[2]) const
{
    const auto& links = workingMesh.EdgeLinksTable[static_cast<std::size_t>(e)];
    for (int s = 0; s < 2; ++s)
        apex[s] = workingMesh.Faces[static_cast<std::size_t>(links.face[s])].Corner((links.corner[s] + 2) % 3);
}

bool FuhrmannRemeshing::ApicesJoined(const int apex[2]) const
{
    return workingMesh.VertexLinksTable[static_cast<std::size_t>(apex[0])].neighbours.count(apex[1]) != 0;
}

bool FuhrmannRemeshing::ShouldFlip(int e) const
{
    int apex[2];
    return FlipGeometryHolds(e, apex) && !ApicesJoined(apex);
}

bool FuhrmannRemeshing::FlipGeometryHolds(int e, int apex[2]) const
{
    if (workingMesh.Edges[static_cast<std::size_t>(e)].deleted)
        return false;
    const auto& links = workingMesh.EdgeLinksTable[static_cast<std::size_t>(e)];
    double cosine[2];
    for (int s = 0; s < 2; ++s) {
        const int f = links.face[s];
        if (f < 0 || workingMesh.Faces[static_cast<std::size_t>(f)].deleted)
            return false;
        const auto& face = workingMesh.Faces[static_cast<std::size_t>(f)];
        const int c = links.corner[s];
        apex[s] = face.Corner((c + 2) % 3);
        const auto& pa = workingMesh.Vertices[static_cast<std::size_t>(apex[s])];
        const auto& p0 = workingMesh.Vertices[static_cast<std::size_t>(face.Corner(c))];
        const auto& p1 = workingMesh.Vertices[static_cast<std::size_t>(face.Corner((c + 1) % 3))];
        const Float3 u{double(p0.x) - pa.x, double(p0.y) - pa.y, double(p0.z) - pa.z};
        const Float3 v{double(p1.x) - pa.x, double(p1.y) - pa.y, double(p1.z) - pa.z};
        const double length = Norm(u) * Norm(v);
        // A collapsed apex angle says nothing about the Delaunay property.
        if (!(length > 0.0))
            return false;
        cosine[s] = std::max(-1.0, std::min(1.0, Dot(u, v) / length));
    }
    const double sine0 = std::sqrt(1.0 - cosine[0] * cosine[0]);
    const double sine1 = std::sqrt(1.0 - cosine[1] * cosine[1]);
    if (!(sine0 * cosine[1] + cosine[0] * sine1 < 0.0))
        return false;
    return FlipKeepsOrientation(e, apex);
}

// On a flat or gently curved pair the angle test implies a convex quad, and
// the flip is sound. Where the pair is folded onto itself (the two faces on
// one side of their edge, as the first triangulation leaves it along nearly
// straight boundaries), the same test passes and the flip builds a triangle
// of zero area or one turned against its neighbours, which no later step
// repairs because boundary vertices never move. Such a flip is refused.
bool FuhrmannRemeshing::FlipKeepsOrientation(int e, const int apex[2]) const
{
    auto position = [this](int w) { return PositionOf(workingMesh, w); };
    const auto& links = workingMesh.EdgeLinksTable[static_cast<std::size_t>(e)];
    Float3 normal[2];
    for (int s = 0; s < 2; ++s) {
        const auto& face = workingMesh.Faces[static_cast<std::size_t>(links.face[s])];
        const Float3 p0 = position(face.Corner(0));
        const Float3 n = Cross(Sub(position(face.Corner(1)), p0), Sub(position(face.Corner(2)), p0));
        const double length = Norm(n);
        normal[s] = length > 0.0 ? Scale(n, 1.0 / length) : n;
    }
    const Float3 before = Add(normal[0], normal[1]);
    // The new faces in the order the flip builds them: (apex0, start0, apex1), (apex1, start1, apex0).
    for (int s = 0; s < 2; ++s) {
        const auto& face = workingMesh.Faces[static_cast<std::size_t>(links.face[s])];
        const int from = face.Corner(links.corner[s]);
        const Float3 a = position(apex[s]);
        const Float3 n = Cross(Sub(position(from), a), Sub(position(apex[1 - s]), a));
        const double length = Norm(n);
        const double scale = Norm(Sub(position(from), a)) * Norm(Sub(position(apex[1 - s]), a));
        // A triangle whose sine at the apex is below 1e-5 (float positions
        // of three points on one line give about 1e-7) has no direction of its own.
        if (!(length > 1e-5 * scale) || Dot(n, before) <= 0.0)
            return false;
    }
    return true;
}

// The hole filling checks that each diagonal splits its ring, but takes a
// three-vertex hole, and the side that closes the open ring of a boundary
// vertex, as they come. At a boundary corner with a ring vertex close to it,
// the new triangle then comes out turned against the fan it replaces; since
// boundary vertices never move, such a fold can stay in the result. A filling
// like that counts as failed, and the vertex stays.
bool FuhrmannRemeshing::FillKeepsOrientation(const std::vector<int>& fan,
                                             const std::vector<std::array<int, 3>>& newFaces) const
{
    auto position = [this](int w) { return PositionOf(workingMesh, w); };
    auto areaNormal = [&](int a, int b, int c) {
        const Float3 p = position(a);
        return Cross(Sub(position(b), p), Sub(position(c), p));
    };
    Float3 before{0.0, 0.0, 0.0};
    for (int f : fan) {
        const auto& face = workingMesh.Faces[static_cast<std::size_t>(f)];
        const Float3 n = areaNormal(face.vertex0, face.vertex1, face.vertex2);
        before = Add(before, n);
    }
    for (const auto& t : newFaces)
        if (Dot(areaNormal(t[0], t[1], t[2]), before) < 0.0)
            return false;
    return true;
}

bool FuhrmannRemeshing::WorkOutFilling(int vertex, const std::vector<int>& ring, std::vector<int>& fan,
                                       std::vector<std::array<int, 3>>& newFaces)
{
    const auto& links = workingMesh.VertexLinksTable[static_cast<std::size_t>(vertex)].faces;
    fan.assign(links.begin(), links.end());
    // The fan counts as gone while the hole is filled, so that no diagonal
    // is taken for an edge it still holds.
    for (int f : fan)
        workingMesh.Faces[static_cast<std::size_t>(f)].deleted = true;
    newFaces.clear();
    const bool filled = FillHole(ring, newFaces, Float3{0.0, 0.0, 0.0}) && FillKeepsOrientation(fan, newFaces);
    for (int f : fan)
        workingMesh.Faces[static_cast<std::size_t>(f)].deleted = false;
    return filled;
}

void FuhrmannRemeshing::RemoveInputVertices(float from, float to)
{
    const int offset = InputVertexOffset();
    const int count = static_cast<int>(inputMesh.Vertices.size());
    if (count == 0)
        return;
    // What the rounds leave goes in order: the copies they left, then every
    // copy from the first they did not look at.
    std::vector<int> left;
    int next = offset;
    RemoveInputVerticesInRounds(from, to, left, next);
    const float step = (to - from) / static_cast<float>(count);
    // Lists kept from vertex to vertex: a mesh has as many vertices to remove
    // as its input has, each with a ring of a handful.
    std::vector<int> ring;
    std::vector<int> fan;
    std::vector<std::array<int, 3>> newFaces;
    const auto removeInOrder = [&](int g) {
        if (static_cast<std::size_t>(g) < workingMesh.Vertices.size() && !workingMesh.Vertices[static_cast<std::size_t>(g)].deleted) {
            workingMesh.OneRing(g, ring);
            if (!ring.empty() && WorkOutFilling(g, ring, fan, newFaces))
                ReplaceVertexByFaces(g, fan, newFaces);
        }
        stepProgress = std::min(to, stepProgress.load() + step);
    };
    for (std::size_t k = 0; k < left.size() && !cancelled; ++k)
        removeInOrder(left[k]);
    // The vertex two turns on has its neighbourhood asked for, the one four
    // turns on its link record, through which the neighbourhood is found.
    constexpr int kNeighbourhoodAhead = 2;
    const int end = offset + count;
    for (int g = next; g < end && !cancelled; ++g) {
        if (g + 2 * kNeighbourhoodAhead < end)
            PrefetchLinksOf(workingMesh, g + 2 * kNeighbourhoodAhead);
        if (g + kNeighbourhoodAhead < end)
            PrefetchNeighbourhoodOf(workingMesh, g + kNeighbourhoodAhead);
        removeInOrder(g);
    }
}

// The hole's r - 2 triangles and at most r - 2 new edges go into the slots
// the removed fan frees (r - 1 or more faces, r edges), so the arrays keep
// their size however many vertices are removed.
void FuhrmannRemeshing::ReplaceVertexByFaces(int g, const std::vector<int>& fan,
                                             const std::vector<std::array<int, 3>>& newFaces)
{
    auto& mesh = workingMesh;
    thread_local std::vector<int> freeEdges;
    freeEdges.clear();
    for (const auto& entry : mesh.VertexLinksTable[static_cast<std::size_t>(g)].neighbours)
        freeEdges.push_back(entry.second.edge);
    mesh.RemoveVertex(g, true);
    std::size_t nextEdge = 0;
    for (std::size_t t = 0; t < newFaces.size(); ++t) {
        if (t >= fan.size()) {
            // Unreachable for a hole filled from a fan; kept so a short fan
            // never writes past the freed slots.
            mesh.AddFace(newFaces[t][0], newFaces[t][1], newFaces[t][2], true);
            continue;
        }
        const int f = fan[t];
        auto& face = mesh.Faces[static_cast<std::size_t>(f)];
        face.vertex0 = newFaces[t][0];
        face.vertex1 = newFaces[t][1];
        face.vertex2 = newFaces[t][2];
        face.deleted = false;
        auto& faceLinks = mesh.FaceLinksTable[static_cast<std::size_t>(f)];
        faceLinks = RemeshingWorkingMesh::FaceLinks{};
        for (int j = 0; j < 3; ++j) {
            const int a = face.Corner(j);
            const int b = face.Corner((j + 1) % 3);
            auto& aLinks = mesh.VertexLinksTable[static_cast<std::size_t>(a)];
            int e = -1;
            int end = 0;
            if (mesh.HasLiveEdge(a, b)) {
                const auto ref = aLinks.neighbours.at(b);
                e = ref.edge;
                end = ref.end;
            } else if (nextEdge < freeEdges.size()) {
                e = freeEdges[nextEdge++];
                auto& edge = mesh.Edges[static_cast<std::size_t>(e)];
                edge.vertex0 = a;
                edge.vertex1 = b;
                edge.deleted = false;
                mesh.EdgeLinksTable[static_cast<std::size_t>(e)] = RemeshingWorkingMesh::EdgeLinks{};
                aLinks.neighbours[b] = RemeshingWorkingMesh::EdgeRef{e, 0};
                mesh.VertexLinksTable[static_cast<std::size_t>(b)].neighbours[a] = RemeshingWorkingMesh::EdgeRef{e, 1};
            } else {
                e = static_cast<int>(mesh.Edges.size());
                mesh.Edges.push_back(RemeshingWorkingMesh::Edge{a, b, false});
                mesh.EdgeLinksTable.emplace_back();
                aLinks.neighbours[b] = RemeshingWorkingMesh::EdgeRef{e, 0};
                mesh.VertexLinksTable[static_cast<std::size_t>(b)].neighbours[a] = RemeshingWorkingMesh::EdgeRef{e, 1};
            }
            auto& edgeLinks = mesh.EdgeLinksTable[static_cast<std::size_t>(e)];
            edgeLinks.face[end] = f;
            edgeLinks.corner[end] = j;
            faceLinks.edge[j] = e;
            faceLinks.side[j] = end;
            faceLinks.slot[j] = static_cast<int>(aLinks.faces.size());
            aLinks.faces.push_back(f);
            aLinks.corners.push_back(j);
        }
    }
}

bool FuhrmannRemeshing::FillHole(const std::vector<int>& ring, std::vector<std::array<int, 3>>& faces, Float3 normal) const
{
    const std::size_t size = ring.size();
    if (size < 3)
        return true;
    if (size == 3) {
        const int r0 = ring[0], r1 = ring[1], r2 = ring[2];
        if (workingMesh.IsHalfEdgeTaken(r0, r1) || workingMesh.IsHalfEdgeTaken(r1, r2) || workingMesh.IsHalfEdgeTaken(r2, r0))
            return false;
        if (workingMesh.HasLiveEdge(r0, r1)) {
            const int e = workingMesh.VertexLinksTable[static_cast<std::size_t>(r0)].neighbours.at(r1).edge;
            const auto& links = workingMesh.EdgeLinksTable[static_cast<std::size_t>(e)];
            for (int s = 0; s < 2; ++s) {
                const int f = links.face[s];
                if (f < 0 || workingMesh.Faces[static_cast<std::size_t>(f)].deleted)
                    continue;
                const auto& face = workingMesh.Faces[static_cast<std::size_t>(f)];
                if (face.Corner((links.corner[s] + 2) % 3) == r2)
                    return false;
            }
        }
        faces.push_back({r0, r1, r2});
        return true;
    }
    const Float3 n = IsZero(normal) ? PolygonNormal(ring) : normal;
    if (IsZero(n))
        return false;
    double best = -std::numeric_limits<double>::infinity();
    int bestI = -1, bestJ = -1;
    // The ring's positions once for all its pairs. A pair whose geometric
    // score cannot beat the best so far cannot win whatever its edge, so
    // the edge lookup (most of a score's cost) is made only for the others:
    // the pair chosen is the one every score in turn would choose.
    thread_local std::vector<Float3> positions;
    positions.resize(size);
    for (std::size_t k = 0; k < size; ++k)
        positions[k] = PositionOf(workingMesh, ring[k]);
    for (std::size_t i = 0; i + 2 < size; ++i)
        for (std::size_t j = i + 2; j < size; ++j) {
            if (i == 0 && j == size - 1)
                continue;
            const double geometric = DiagonalGeometry(positions, n, static_cast<int>(i), static_cast<int>(j));
            if (!(geometric > best))
                continue;
            const double score = workingMesh.HasLiveEdge(ring[i], ring[j]) ? -1.0 : geometric;
            if (score > best) {
                best = score;
                bestI = static_cast<int>(i);
                bestJ = static_cast<int>(j);
            }
        }
    if (bestI < 0 || best < 0.0)
        return false;
    // The two halves of each split live in lists kept per depth of the
    // recursion, so a filling allocates nothing once they have grown (a
    // deque: growing it leaves the shallower levels' lists where they are).
    thread_local std::deque<std::vector<int>> halves;
    thread_local std::size_t depth = 0;
    struct Deeper {
        std::size_t& depth;
        explicit Deeper(std::size_t& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    } deeper(depth);
    if (halves.size() < 2 * depth)
        halves.resize(2 * depth);
    std::vector<int>& first = halves[2 * depth - 2];
    std::vector<int>& second = halves[2 * depth - 1];
    first.assign(ring.begin() + bestI, ring.begin() + bestJ + 1);
    second.assign(ring.begin() + bestJ, ring.end());
    second.insert(second.end(), ring.begin(), ring.begin() + bestI + 1);
    if (!FillHole(first, faces, n))
        return false;
    return FillHole(second, faces, n);
}

double FuhrmannRemeshing::DiagonalScore(const std::vector<int>& ring, Float3 n, int i, int j) const
{
    if (workingMesh.HasLiveEdge(ring[static_cast<std::size_t>(i)], ring[static_cast<std::size_t>(j)]))
        return -1.0;
    std::vector<Float3> positions(ring.size());
    for (std::size_t k = 0; k < ring.size(); ++k)
        positions[k] = PositionOf(workingMesh, ring[k]);
    return DiagonalGeometry(positions, n, i, j);
}

double FuhrmannRemeshing::DiagonalGeometry(const std::vector<Float3>& positions, Float3 n, int i, int j)
{
    const Float3 origin = positions[static_cast<std::size_t>(i)];
    const Float3 d = Sub(positions[static_cast<std::size_t>(j)], origin);
    const double length = Norm(d);
    Float3 m = Cross(d, n);
    const double mLength = Norm(m);
    if (!(length > 0.0) || !(mLength > 0.0))
        return -1.0;
    m = Scale(m, 1.0 / mLength);
    const int size = static_cast<int>(positions.size());
    double smallest = std::numeric_limits<double>::infinity();
    bool firstSide = false;
    bool haveFirst = false;
    bool afterJ = false;
    for (int k = (i + 1) % size; k != i; k = (k + 1) % size) {
        if (k == j) {
            afterJ = true;
            continue;
        }
        const double distance = Dot(Sub(positions[static_cast<std::size_t>(k)], origin), m);
        const bool negative = distance < 0.0;
        if (!haveFirst) {
            firstSide = negative;
            haveFirst = true;
        }
        if ((afterJ ? !firstSide : firstSide) != negative)
            return -1.0;
        smallest = std::min(smallest, std::fabs(distance));
    }
    return smallest / length;
}

Float3 FuhrmannRemeshing::PolygonNormal(const std::vector<int>& ring) const
{
    Float3 centroid{0.0, 0.0, 0.0};
    for (int w : ring) {
        const auto& v = workingMesh.Vertices[static_cast<std::size_t>(w)];
        centroid = {centroid[0] + v.x, centroid[1] + v.y, centroid[2] + v.z};
    }
    centroid = Scale(centroid, 1.0 / static_cast<double>(ring.size()));
    double c[3][3] = {};
    for (int w : ring) {
        const auto& v = workingMesh.Vertices[static_cast<std::size_t>(w)];
        const Float3 d = Sub(Float3{v.x, v.y, v.z}, centroid);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                c[r][k] += d[static_cast<std::size_t>(r)] * d[static_cast<std::size_t>(k)];
    }
    const std::array<double, 3> lambda = SymmetricEigenvalues(c);
    int smallest = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(lambda[static_cast<std::size_t>(k)]) < std::fabs(lambda[static_cast<std::size_t>(smallest)]))
            smallest = k;
    const double la = lambda[static_cast<std::size_t>((smallest + 1) % 3)];
    const double lb = lambda[static_cast<std::size_t>((smallest + 2) % 3)];
    double a[3][3], b[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            a[r][k] = c[r][k] - (r == k ? la : 0.0);
            b[r][k] = c[r][k] - (r == k ? lb : 0.0);
        }
    // Every column of the product points along the wanted eigenvector, but
    // those that are zero in exact arithmetic come out as rounding noise, so
    // the longest column is taken rather than the first non-zero one.
    Float3 best{0.0, 0.0, 0.0};
    for (int col = 0; col < 3; ++col) {
        Float3 v{0.0, 0.0, 0.0};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                v[static_cast<std::size_t>(r)] += a[r][k] * b[k][col];
        if (Dot(v, v) > Dot(best, best))
            best = v;
    }
    return std::isfinite(Dot(best, best)) ? best : Float3{0.0, 0.0, 0.0};
}

} // namespace fuhrmann_remeshing_property
