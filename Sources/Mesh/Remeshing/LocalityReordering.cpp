#include "Sources/Mesh/Remeshing/LocalityReordering.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <cstdint>

namespace fuhrmann_remeshing_property {

namespace {

constexpr int kCacheSize = 12;

// listSize(v) and listFace(v, i) give the faces around v; corner(v, i, f, k)
// the vertex at corner k of f, the i-th of them (a caller that keeps the
// corners beside the list reads them by place, the others by face).
template <class ListSize, class ListFace, class Corner>
std::vector<int> FanOrder(int vertexCount, int faceCount, ListSize listSize, ListFace listFace, Corner corner)
{
    std::vector<int> order;
    if (vertexCount <= 0 || faceCount <= 0)
        return order;
    // What the walk keeps of a vertex, side by side: each corner it meets
    // reads and writes all of it, and three tables of their own cost three
    // cache misses a corner on a mesh larger than the cache.
    struct VertexState {
        int live;  // faces around it not yet emitted
        int stamp; // the time it last entered the cache
        int seen;  // met already
    };
    std::vector<VertexState> state(static_cast<std::size_t>(vertexCount));
    for (int v = 0; v < vertexCount; ++v)
        state[v] = VertexState{static_cast<int>(listSize(v)), 0, 0};
    int time = kCacheSize + 1;
    // Bytes, not bits: the walk tests and sets them at every corner.
    std::vector<std::uint8_t> emitted(static_cast<std::size_t>(faceCount), 0);
    std::vector<int> deadEnd;
    std::vector<int> candidates;
    order.reserve(static_cast<std::size_t>(faceCount));
    int scan = 1;
    int v = 0;
    for (;;) {
        candidates.clear();
        const std::size_t count = listSize(v);
        for (std::size_t i = 0; i < count; ++i) {
            const int f = listFace(v, i);
            if (emitted[f])
                continue;
            for (int k = 0; k < 3; ++k) {
                const int w = corner(v, i, f, k);
                VertexState& at = state[w];
                if (!at.seen) {
                    at.seen = 1;
                    deadEnd.push_back(w);
                    if (w != v)
                        candidates.push_back(w);
                }
                --at.live;
                if (time - at.stamp > kCacheSize) {
                    at.stamp = time;
                    ++time;
                }
            }
            order.push_back(f);
            emitted[f] = 1;
        }
        int next = -1;
        int best = -1;
        for (int c : candidates) {
            const VertexState& at = state[c];
            if (at.live <= 0)
                continue;
            int priority = time - at.stamp;
            if (2 * at.live + priority >= kCacheSize + 1)
                priority = 0;
            if (priority > best) {
                best = priority;
                next = c;
            }
        }
        while (next < 0 && !deadEnd.empty()) {
            const int d = deadEnd.back();
            deadEnd.pop_back();
            if (state[d].live > 0)
                next = d;
        }
        while (next < 0 && scan < vertexCount) {
            if (state[scan].live > 0)
                next = scan;
            ++scan;
        }
        if (next < 0)
            break;
        v = next;
    }
    return order;
}

template <class Corner>
std::vector<int> FirstUse(int vertexCount, const std::vector<int>& faceOrder, Corner corner)
{
    std::vector<std::uint8_t> listed(static_cast<std::size_t>(vertexCount), 0);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(vertexCount));
    for (int f : faceOrder) {
        for (int k = 0; k < 3; ++k) {
            const int v = corner(f, k);
            if (!listed[v]) {
                listed[v] = 1;
                order.push_back(v);
            }
        }
    }
    return order;
}

} // namespace

std::vector<int> LocalityFaceOrder(const std::vector<int>& indices, int vertexCount)
{
    const int faceCount = static_cast<int>(indices.size() / 3);
    std::vector<std::size_t> begin(static_cast<std::size_t>(vertexCount) + 1, 0);
    for (int i = 0; i < faceCount * 3; ++i)
        ++begin[indices[i] + 1];
    for (int v = 0; v < vertexCount; ++v)
        begin[v + 1] += begin[v];
    std::vector<int> faces(begin[vertexCount]);
    std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
    for (int i = 0; i < faceCount * 3; ++i)
        faces[next[indices[i]]++] = i / 3;
    return FanOrder(
        vertexCount, faceCount, [&](int v) { return begin[v + 1] - begin[v]; },
        [&](int v, std::size_t i) { return faces[begin[v] + i]; },
        [&](int, std::size_t, int f, int k) { return indices[3 * f + k]; });
}

std::vector<int> LocalityFaceOrder(const RemeshingInputMesh& mesh)
{
    return FanOrder(
        static_cast<int>(mesh.Vertices.size()), static_cast<int>(mesh.Faces.size()),
        [&](int v) { return mesh.VertexFaceCount(v); },
        [&](int v, std::size_t i) { return mesh.VertexFace(v, static_cast<int>(i)); },
        [&](int, std::size_t, int f, int k) { return mesh.Faces[f].vertex[k]; });
}

std::vector<int> LocalityFaceOrder(const RemeshingWorkingMesh& mesh)
{
    // The walk reads one vertex's face list at each step, in no order it can
    // foresee, and the corners of each face on it; the lists are first
    // copied, on the pool, into one table of their own with the faces'
    // corners beside them, so that a step reads a few bytes in a row rather
    // than a link record several cache lines long and a face record
    // elsewhere for each face (the faces keep the order the flips left).
    const auto& links = mesh.VertexLinksTable;
    const std::size_t vertexCount = mesh.Vertices.size();
    const std::size_t listed = std::min(vertexCount, links.size());
    std::vector<std::size_t> begin(vertexCount + 1, 0);
    for (std::size_t v = 0; v < listed; ++v)
        begin[v + 1] = links[v].faces.size();
    for (std::size_t v = 0; v < vertexCount; ++v)
        begin[v + 1] += begin[v];
    struct ListedFace {
        int face;
        int corner[3];
    };
    std::vector<ListedFace> faces(begin[vertexCount]);
    vexathread::MeshWorkers().ParallelFor(listed, 4096, [&](std::size_t first, std::size_t last) {
        for (std::size_t v = first; v < last; ++v) {
            ListedFace* out = faces.data() + begin[v];
            for (const int f : links[v].faces) {
                const auto& face = mesh.Faces[static_cast<std::size_t>(f)];
                *out++ = ListedFace{f, {face.vertex0, face.vertex1, face.vertex2}};
            }
        }
    });
    return FanOrder(
        static_cast<int>(vertexCount), static_cast<int>(mesh.Faces.size()),
        [&](int v) { return begin[v + 1] - begin[v]; },
        [&](int v, std::size_t i) { return faces[begin[v] + i].face; },
        [&](int v, std::size_t i, int, int k) { return faces[begin[v] + i].corner[k]; });
}

std::vector<int> VertexOrderByFirstUse(const RemeshingInputMesh& mesh, const std::vector<int>& faceOrder)
{
    return FirstUse(static_cast<int>(mesh.Vertices.size()), faceOrder,
                    [&](int f, int k) { return mesh.Faces[f].vertex[k]; });
}

std::vector<int> VertexOrderByFirstUse(const RemeshingWorkingMesh& mesh, const std::vector<int>& faceOrder)
{
    return FirstUse(static_cast<int>(mesh.Vertices.size()), faceOrder,
                    [&](int f, int k) { return mesh.Faces[f].Corner(k); });
}

bool ReorderForLocality(RemeshingInputMesh& mesh, bool reorderFaces, bool reorderVertices)
{
    // The order walks the vertex-to-face tables; build them when missing.
    if (mesh.VertexFaceRanges.size() != mesh.Vertices.size() && !mesh.BuildTopology(false))
        return false;
    return ReorderForLocality(mesh, LocalityFaceOrder(mesh), reorderFaces, reorderVertices);
}

bool ReorderForLocality(RemeshingInputMesh& mesh, const std::vector<int>& faceOrder, bool reorderFaces,
                        bool reorderVertices)
{
    std::vector<int> vertexOrder;
    if (reorderVertices) {
        vertexOrder = VertexOrderByFirstUse(mesh, faceOrder);
        std::vector<bool> listed(mesh.Vertices.size(), false);
        for (int v : vertexOrder)
            listed[v] = true;
        for (std::size_t v = 0; v < listed.size(); ++v)
            if (!listed[v])
                vertexOrder.push_back(static_cast<int>(v));
    }
    if (reorderFaces)
        mesh.ReorderFaces(faceOrder);
    if (reorderVertices)
        mesh.ReorderVertices(vertexOrder);
    return mesh.BuildTopology(false);
}

bool ReorderForLocality(RemeshingWorkingMesh& mesh, bool reorderFaces, bool reorderVertices)
{
    if (mesh.VertexLinksTable.size() != mesh.Vertices.size() && !mesh.BuildTopology())
        return false;
    if (reorderFaces || !reorderVertices) {
        const std::vector<int> faceOrder = LocalityFaceOrder(mesh);
        std::vector<int> vertexOrder;
        if (reorderVertices)
            vertexOrder = VertexOrderByFirstUse(mesh, faceOrder);
        if (reorderFaces)
            mesh.PermuteFaces(faceOrder);
        if (reorderVertices)
            mesh.PermuteVertices(vertexOrder);
        return mesh.BuildTopology();
    }
    // With the faces left in place, each vertex's faces after the rebuild
    // are its faces now, whatever number it gets: they are collected on one
    // thread of the pool beside the walk, which reads only the links as they
    // stand, and the rebuild then takes them instead of walking the faces.
    std::vector<int> faceOrder;
    RemeshingWorkingMesh::FaceLists lists;
    vexathread::MeshWorkers().ParallelFor(2, 1, [&](std::size_t task, std::size_t) {
        if (task == 0)
            faceOrder = LocalityFaceOrder(mesh);
        else
            lists = mesh.CollectFaceLists();
    });
    const std::vector<int> vertexOrder = VertexOrderByFirstUse(mesh, faceOrder);
    mesh.PermuteVertices(vertexOrder);
    return mesh.BuildTopology(lists, vertexOrder);
}

} // namespace fuhrmann_remeshing_property
