/*
 * Builds the flat adjacency tables of a triangle mesh, tests through them whether it is an
 * oriented 2-manifold, and reorders or compacts its vertices and faces. BuildTopology drives the
 * build: every face corner becomes a directed edge record, runs of sorted records become numbered
 * edges, and counting passes then lay out the faces and edges around each vertex. The order
 * matters, since the fan walks and the boundary flags read the face-edge and edge-face tables that
 * BuildEdges fills. The tables hold plain indices, so reordering or removing elements makes them
 * stale until they are built again.
 */
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>

namespace fuhrmann_remeshing_property {

// Drops only the tables; Faces stay, and so do Vertices with their boundary flags.
void RemeshingInputMesh::ClearTopology()
{
    Edges.clear();
    VertexFaceRanges.clear();
    VertexFaces.clear();
    EdgeFaces.clear();
    VertexEdgeRanges.clear();
    VertexEdges.clear();
    ClearFaceEdges();
}

void RemeshingInputMesh::AllocateVertexTables()
{
    VertexFaceRanges.assign(Vertices.size(), Range64{});
    VertexEdgeRanges.assign(Vertices.size(), Range32{});
    ResetFaceEdges();
}

void RemeshingInputMesh::ResetFaceEdges()
{
    // -1 means that no edge is set yet, the one value SetFaceEdge will overwrite.
    FaceEdges.assign(Faces.size(), {-1, -1, -1});
}

// Lays all vertices' entries end to end: counts of 2, 0 and 1 give the ranges [0,2), [2,2) and
// [2,3). The counts must come from the current Faces, or the entries of one vertex would run into
// the range of the next.
void RemeshingInputMesh::BuildVertexFaces(const std::vector<int>& counts)
{
    VertexFaceRanges.resize(Vertices.size());
    std::uint64_t total = 0;
    for (std::size_t v = 0; v < Vertices.size(); ++v) {
        VertexFaceRanges[v].begin = total;
        total += static_cast<std::uint64_t>(counts[v]);
        VertexFaceRanges[v].end = total;
    }
    VertexFaces.assign(total, IntPair{-1, -1});
    // Separate write cursors, so the ranges keep their begin while the entries are filled in.
    // Faces are visited in ascending order, which puts a vertex's lowest face first.
    std::vector<std::uint64_t> next(Vertices.size());
    for (std::size_t v = 0; v < Vertices.size(); ++v)
        next[v] = VertexFaceRanges[v].begin;
    for (std::size_t f = 0; f < Faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const int v = Faces[f].vertex[k];
            VertexFaces[next[v]++] = IntPair{static_cast<int>(f), k};
        }
    }
}

// Lists each edge under both its end vertices; the second number of an entry, 0 or 1, says which
// end of the edge the vertex is. EdgeFaces must be filled before this runs, because the boundary
// test reads it.
void RemeshingInputMesh::BuildVertexEdges()
{
    if (Edges.empty())
        return;
    std::vector<int> counts(Vertices.size(), 0);
    for (const auto& edge : Edges) {
        ++counts[edge.first];
        ++counts[edge.second];
    }
    VertexEdgeRanges.resize(Vertices.size());
    int total = 0;
    for (std::size_t v = 0; v < Vertices.size(); ++v) {
        VertexEdgeRanges[v].begin = total;
        total += counts[v];
        VertexEdgeRanges[v].end = total;
    }
    VertexEdges.assign(static_cast<std::size_t>(total), IntPair{-1, -1});
    std::vector<int> next(Vertices.size());
    for (std::size_t v = 0; v < Vertices.size(); ++v)
        next[v] = VertexEdgeRanges[v].begin;
    for (std::size_t e = 0; e < Edges.size(); ++e) {
        const auto& edge = Edges[e];
        VertexEdges[next[edge.first]++] = IntPair{static_cast<int>(e), 0};
        VertexEdges[next[edge.second]++] = IntPair{static_cast<int>(e), 1};
        if (IsBoundaryEdge(static_cast<int>(e))) {
            Vertices[edge.first].boundary = true;
            Vertices[edge.second].boundary = true;
        }
    }
}

void RemeshingInputMesh::ResetEdgeFaces(int edgeCount)
{
    EdgeFaces.assign(static_cast<std::size_t>(edgeCount), {-1, -1});
}

// Refuses a side that is already taken, which would mean two faces running along the edge in the
// same direction.
bool RemeshingInputMesh::SetEdgeFace(int edge, int side, const CornerRecord& record)
{
    int& entry = EdgeFaces[edge][side];
    if (entry != -1)
        return false;
    entry = record.face;
    return true;
}

bool RemeshingInputMesh::SetFaceEdge(int face, int k, int edge)
{
    int& entry = FaceEdges[face][k];
    if (entry != -1)
        return false;
    entry = edge;
    return true;
}

void RemeshingInputMesh::ClearFaceEdges()
{
    FaceEdges.clear();
}

std::vector<RemeshingInputMesh::CornerRecord> RemeshingInputMesh::MakeCornerRecords() const
{
    // Records ordered by (lower vertex, upper vertex, face, corner), a total
    // order: a counting sort on the lower vertex, whose buckets fill in face
    // and corner order, then an insertion sort of each bucket (a vertex's
    // handful) on the upper vertex, which keeps that order among equal keys.
    // A comparison sort of all 3F records took as long as the rest of the
    // tables together.
    const std::size_t vertexCount = Vertices.size();
    // The extra slot lets the counts sit one place up, so that after the running sum start[v] and
    // start[v + 1] bound the bucket of v. With 2, 1 and 0 records for three vertices, {0, 2, 1, 0}
    // becomes {0, 2, 3, 3}.
    std::vector<std::size_t> start(vertexCount + 1, 0);
    for (const auto& face : Faces)
        for (int k = 0; k < 3; ++k) {
            const int a = face.vertex[k], b = face.vertex[(k + 1) % 3];
            if (a == b)
                return {};
            // The loaders give only indices of vertices the mesh has; a
            // bucket needs one.
            const int lower = std::min(a, b);
            // Once the lower index is known not to be negative, neither is the larger, so its cast
            // to an unsigned type keeps its value.
            if (lower < 0 || static_cast<std::size_t>(std::max(a, b)) >= vertexCount)
                return {};
            ++start[static_cast<std::size_t>(lower) + 1];
        }
    for (std::size_t v = 0; v < vertexCount; ++v)
        start[v + 1] += start[v];
    std::vector<CornerRecord> records(start.back());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t f = 0; f < Faces.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            CornerRecord record;
            record.a = Faces[f].vertex[k];
            record.b = Faces[f].vertex[(k + 1) % 3];
            record.face = static_cast<int>(f);
            record.corner = k;
            records[next[static_cast<std::size_t>(std::min(record.a, record.b))]++] = record;
        }
    const auto upper = [](const CornerRecord& r) { return std::max(r.a, r.b); };
    // Each bucket is sorted on its own, so the buckets go to the pool.
    vexathread::MeshWorkers().ParallelFor(vertexCount, 4096, [&](std::size_t first, std::size_t last) {
        for (std::size_t v = first; v < last; ++v)
            for (std::size_t i = start[v] + 1; i < start[v + 1]; ++i) {
                const CornerRecord moving = records[i];
                std::size_t j = i;
                // Stopping at start[v] keeps each task inside its own buckets. The comparison is
                // strict: with upper vertices 7, 4, 7 the 4 passes the first 7, and the second 7
                // stays behind it.
                for (; j > start[v] && upper(records[j - 1]) > upper(moving); --j)
                    records[j] = records[j - 1];
                records[j] = moving;
            }
    });
    return records;
}

// Takes sorted records and two passes: the first checks the runs and numbers them into FaceEdges,
// the second, with the edge count known, fills Edges and EdgeFaces. Edges must be empty and
// FaceEdges all -1 on entry. A false return can leave tables partly filled, so the callers clear
// them.
bool RemeshingInputMesh::BuildEdges(const std::vector<CornerRecord>& records)
{
    if (records.empty())
        return false;
    auto sameKey = [](const CornerRecord& l, const CornerRecord& r) {
        return std::min(l.a, l.b) == std::min(r.a, r.b) && std::max(l.a, l.b) == std::max(r.a, r.b);
    };
    int edge = 0;
    int recordsOnEdge = 1;
    if (!SetFaceEdge(records[0].face, records[0].corner, 0))
        return false;
    for (std::size_t i = 1; i < records.size(); ++i) {
        if (!sameKey(records[i], records[i - 1])) {
            ++edge;
            recordsOnEdge = 1;
        } else {
            // An edge may have two records at most, and they must run in opposite directions; 1→3
            // twice means that the two faces are oriented against each other.
            if (recordsOnEdge >= 2 || records[i].a == records[i - 1].a)
                return false;
            ++recordsOnEdge;
        }
        if (!SetFaceEdge(records[i].face, records[i].corner, edge))
            return false;
    }
    ResetEdgeFaces(edge + 1);
    Edges.reserve(static_cast<std::size_t>(edge + 1));
    // Numbering starts over and follows the same runs, so the edge numbers match those already
    // stored in FaceEdges.
    edge = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i == 0 || !sameKey(records[i], records[i - 1])) {
            Edges.push_back(remeshing_inner_mesh_property::Edge{records[i].a, records[i].b});
            ++edge;
        }
        // An edge takes the direction of its first record. If face 0 has 3→1 and face 2 has 1→3,
        // the edge is {3, 1}, with face 0 on side 0 and face 2 on side 1.
        const int side = Edges[edge].first == records[i].a ? 0 : 1;
        if (!SetEdgeFace(edge, side, records[i]))
            return false;
    }
    return true;
}

std::vector<int> RemeshingInputMesh::CornerCounts() const
{
    std::vector<int> counts(Vertices.size(), 0);
    for (const auto& face : Faces)
        for (int k = 0; k < 3; ++k)
            ++counts[face.vertex[k]];
    return counts;
}

bool RemeshingInputMesh::BuildTopology(bool checkVertices)
{
    ClearTopology();
    // An empty mesh is accepted and gets no tables, so true does not by itself mean that the
    // tables are there.
    if (Vertices.empty() || Faces.empty())
        return true;
    AllocateVertexTables();
    const std::vector<CornerRecord> records = MakeCornerRecords();
    if (records.empty() || !BuildEdges(records)) {
        ClearTopology();
        return false;
    }
    // The same counts size the vertex-to-face table and serve as the totals the fan sizes are held
    // against.
    const std::vector<int> counts = CornerCounts();
    BuildVertexFaces(counts);
    if (checkVertices && HasNonManifoldVertex(&counts)) {
        ClearTopology();
        return false;
    }
    BuildVertexEdges();
    return true;
}

// Walks from face to face across the edges that meet at the vertex, first one way round and then
// the other. Starting at the second face of an open fan of four, one way finds two faces and the
// other finds one, so 1 + 2 + 1 = 4. It needs FaceEdges and EdgeFaces of the current faces.
std::size_t RemeshingInputMesh::FanFaceCount(int face, int corner, const FacePredicate& stop) const
{
    std::size_t count = 1;
    auto step = NeighbourFaceAndEdge(face, corner);
    while (step.first >= 0 && step.first != face) {
        if (stop && stop(step.first))
            break;
        ++count;
        // The neighbour runs along the shared edge the opposite way, so the vertex sits at the
        // corner after step.second, and the edge starting there leads on round the fan.
        step = NeighbourFaceAndEdge(step.first, (step.second + 1) % 3);
    }
    // A closed fan came back to its start and is fully counted; walking the other way would count
    // it twice.
    if (step.first == face)
        return count;
    // The first walk ended at a border or a stopped face, which also keeps this one from coming
    // round to the start. Here the vertex sits at corner step.second of the neighbour, so the edge
    // before it, + 2 modulo 3, leads on.
    step = NeighbourFaceAndEdge(face, (corner + 2) % 3);
    while (step.first >= 0) {
        if (stop && stop(step.first))
            break;
        ++count;
        step = NeighbourFaceAndEdge(step.first, (step.second + 2) % 3);
    }
    return count;
}

bool RemeshingInputMesh::HasNonManifoldVertex(const std::vector<int>* counts) const
{
    std::vector<int> own;
    if (!counts) {
        own = CornerCounts();
        counts = &own;
    }
    // A vertex's fan through any of its corners holds all its corners only
    // when it has one fan, so each vertex is asked once, through any corner:
    // with the vertex-to-face tables built, their first entry, on the pool.
    if (VertexFaceRanges.size() == Vertices.size() && counts->size() == Vertices.size()) {
        std::atomic<bool> found{false};
        const FacePredicate none;
        vexathread::MeshWorkers().ParallelFor(Vertices.size(), 2048, [&](std::size_t begin, std::size_t end) {
            // found only ever goes from false to true, so a late view of it in a relaxed read
            // costs some extra walks but cannot change the answer.
            for (std::size_t v = begin; v < end && !found.load(std::memory_order_relaxed); ++v) {
                const Range64& range = VertexFaceRanges[v];
                // A vertex without faces has no corner to start from and counts as manifold.
                if (range.begin == range.end)
                    continue;
                const IntPair& first = VertexFaces[range.begin];
                if (FanFaceCount(first.first, first.second, none) < static_cast<std::size_t>((*counts)[v]))
                    found = true;
            }
        });
        return found;
    }
    // Visit each vertex once, at its first corner.
    std::vector<bool> visited(Vertices.size(), false);
    // Works without the vertex-to-face tables, though the fan walk still reads FaceEdges and
    // EdgeFaces.
    for (std::size_t f = 0; f < Faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const int v = Faces[f].vertex[k];
            if (visited[v])
                continue;
            visited[v] = true;
            if (FanFaceCount(static_cast<int>(f), k, nullptr) < static_cast<std::size_t>((*counts)[v]))
                return true;
        }
    }
    return false;
}

// Compares the faces left at the vertex with those one walk can reach. If two opposite faces of a
// closed fan of six are ignored, four remain but a walk finds only two, so the vertex fails; with
// just one ignored, the walk finds all five. A vertex with no face left passes.
bool RemeshingInputMesh::IsVertexManifold(int vertex, const FacePredicate& ignore) const
{
    std::size_t n = 0;
    int firstFace = -1;
    int firstCorner = -1;
    for (const IntPair& entry : VertexFaceRange(vertex)) {
        if (ignore && ignore(entry.first))
            continue;
        if (n++ == 0) {
            firstFace = entry.first;
            firstCorner = entry.second;
        }
    }
    if (n == 0)
        return true;
    return n == FanFaceCount(firstFace, firstCorner, ignore);
}

// A face whose index is not in order is dropped.
void RemeshingInputMesh::ReorderFaces(const std::vector<int>& order)
{
    std::vector<remeshing_input_mesh_property::Face> reordered;
    reordered.reserve(order.size());
    for (int old : order)
        reordered.push_back(Faces[old]);
    Faces.swap(reordered);
}

void RemeshingInputMesh::ReorderVertices(const std::vector<int>& order)
{
    std::vector<remeshing_input_mesh_property::Vertex> reordered;
    reordered.reserve(order.size());
    // Turns order round into old-to-new: {2, 0, 1} sends old 2 to 0, old 0 to 1 and old 1 to 2, so
    // face (0, 1, 2) becomes (1, 2, 0). A vertex missing from order stays at -1, and so do the
    // corners that name it.
    std::vector<int> newIndex(Vertices.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        reordered.push_back(Vertices[order[i]]);
        newIndex[order[i]] = static_cast<int>(i);
    }
    Vertices.swap(reordered);
    for (auto& face : Faces)
        for (int& v : face.vertex)
            v = v >= 0 ? newIndex[v] : -1;
}

namespace {

// Keeps the items before the first removed one in place and fills each gap
// with the last kept item; moved(from, to) is told of every move. Returns the
// number kept.
template <class Items, class RemoveFn, class MovedFn>
std::size_t CompactFromEnd(Items& items, RemoveFn remove, MovedFn moved)
{
    // Signed, because j starts at -1 for an empty list and may fall below i. With A B C D E and B
    // and D removed, E moves to place 1, then i stops at 3 and j drops to 2, leaving A E C.
    long i = 0;
    long j = static_cast<long>(items.size()) - 1;
    for (;;) {
        while (i <= j && !remove(i))
            ++i;
        while (j >= i && remove(j))
            --j;
        if (i >= j)
            break;
        // Both indices move on after this, so remove is asked about a place only while its
        // original item is there, and marks made by old index stay right.
        items[i] = items[j];
        moved(j, i);
        ++i;
        --j;
    }
    items.resize(static_cast<std::size_t>(i));
    return static_cast<std::size_t>(i);
}

} // namespace

void RemeshingInputMesh::RemoveMarkedFaces(const std::vector<bool>& marks)
{
    // Marks may be shorter than Faces; a face past their end goes only if it has a negative
    // corner.
    auto remove = [&](long f) {
        const auto& face = Faces[f];
        return (static_cast<std::size_t>(f) < marks.size() && marks[f]) || face.vertex[0] < 0
               || face.vertex[1] < 0 || face.vertex[2] < 0;
    };
    CompactFromEnd(Faces, remove, [](long, long) {});
}

void RemeshingInputMesh::RemoveMarkedVertices(const std::vector<bool>& marks)
{
    const std::size_t count = Vertices.size();
    // Ends as the old-to-new map, with -1 for removed vertices: if 1 and 3 of five are marked, it
    // becomes {0, -1, 2, -1, 1}.
    std::vector<int> newIndex(count, -1);
    // Looks only at the marks and not at Vertices, so it still answers for old indices after the
    // compaction.
    auto remove = [&](long v) { return static_cast<std::size_t>(v) < marks.size() && marks[v]; };
    auto moved = [&](long from, long to) { newIndex[from] = static_cast<int>(to); };
    const std::size_t kept = CompactFromEnd(Vertices, remove, moved);
    // Kept vertices that did not move keep their index.
    for (std::size_t v = 0; v < kept && v < count; ++v)
        if (!remove(static_cast<long>(v)))
            newIndex[v] = static_cast<int>(v);
    for (auto& face : Faces)
        for (int& v : face.vertex)
            v = (v >= 0 && static_cast<std::size_t>(v) < count) ? newIndex[v] : -1;
}

// Made from raw pointers into VertexFaces, which are no longer valid once the table is cleared or
// rebuilt.
IntPairRange RemeshingInputMesh::VertexFaceRange(int vertex) const
{
    const Range64& range = VertexFaceRanges[vertex];
    const IntPair* base = VertexFaces.data();
    return IntPairRange(base + range.begin, base + range.end);
}

FirstOfPairRange RemeshingInputMesh::VertexFaceIndices(int vertex) const
{
    const Range64& range = VertexFaceRanges[vertex];
    const IntPair* base = VertexFaces.data();
    return FirstOfPairRange(base + range.begin, base + range.end);
}

IntPairRange RemeshingInputMesh::VertexEdgeRange(int vertex) const
{
    const Range32& range = VertexEdgeRanges[vertex];
    const IntPair* base = VertexEdges.data();
    return IntPairRange(base + range.begin, base + range.end);
}

IntRange RemeshingInputMesh::FaceEdgeRange(int face) const
{
    const int* base = FaceEdges[face].data();
    return IntRange(base, base + 3);
}

} // namespace fuhrmann_remeshing_property
