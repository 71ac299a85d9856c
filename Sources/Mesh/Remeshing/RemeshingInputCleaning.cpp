// Clean-up of a remeshing input that is not an oriented 2-manifold.
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"

#include <algorithm>
#include <deque>

namespace fuhrmann_remeshing_property {

namespace {

// The direction is left out of the comparison, so 2→5 and 5→2 count as the same edge; the caller
// compares a separately to tell directions apart.
bool SameEdge(const remeshing_inner_mesh_property::CornerRecord& l,
              const remeshing_inner_mesh_property::CornerRecord& r)
{
    return std::min(l.a, l.b) == std::min(r.a, r.b) && std::max(l.a, l.b) == std::max(r.a, r.b);
}

void Report(const RemeshingInputMesh::Progress& progress, float fraction)
{
    // Calling an empty std::function throws, so a caller that wants no progress can pass an empty
    // one.
    if (progress)
        progress(fraction);
}

} // namespace

void RemeshingInputMesh::Clean(const Progress& progress)
{
    ClearTopology();
    RemoveNonManifoldEdgeFaces([&](float x) { Report(progress, 0.5f * x); });
    // The first pass compacts Faces and so changes face indices, which is why the records are made
    // again and not carried over.
    const std::vector<CornerRecord> records = MakeCornerRecords();
    if (records.empty()) {
        ClearTopology();
        return;
    }
    // BuildEdges writes through SetFaceEdge, which needs one slot per current face and takes a
    // slot only while it holds -1.
    ResetFaceEdges();
    if (BuildEdges(records))
        RemoveNonManifoldVertices([&](float x) { Report(progress, 0.5f + 0.5f * x); });
    ClearTopology();
}

void RemeshingInputMesh::RemoveNonManifoldEdgeFaces(const Progress& progress)
{
    if (Faces.empty())
        return;
    ResetFaceEdges();
    const std::vector<CornerRecord> records = MakeCornerRecords();
    if (records.empty()) {
        ClearFaceEdges();
        return;
    }
    std::vector<bool> marks(Faces.size(), false);
    const std::size_t n = records.size();
    int edge = 0;
    int recordsOnEdge = 1;
    std::size_t edgeStart = 0;
    bool bad = false;
    SetFaceEdge(records[0].face, records[0].corner, edge);
    for (std::size_t i = 1; i < n; ++i) {
        Report(progress, static_cast<float>(static_cast<double>(i) / static_cast<double>(n)));
        if (!SameEdge(records[i], records[i - 1])) {
            ++edge;
            recordsOnEdge = 1;
            edgeStart = i;
            bad = false;
        } else {
            ++recordsOnEdge;
            // Sorting puts all records of an edge next to each other, so one run is one edge. For
            // 2→5, 5→2, 2→5 on faces 0, 1 and 4, the third record makes the run bad: the loop
            // marks faces 0 and 1 from edgeStart on, and the test below marks face 4.
            if (!bad && (recordsOnEdge >= 3 || records[i].a == records[i - 1].a)) {
                bad = true;
                for (std::size_t j = edgeStart; j < i; ++j)
                    marks[records[j].face] = true;
            }
        }
        SetFaceEdge(records[i].face, records[i].corner, edge);
        if (bad)
            marks[records[i].face] = true;
    }
    RemoveMarkedFaces(marks);
    ClearFaceEdges();
}

void RemeshingInputMesh::RemoveNonManifoldVertices(const Progress& progress)
{
    const std::size_t vertexCount = Vertices.size();
    // True while a vertex still has a test to come, in the sweep or from the queue, so a cut fan
    // does not queue it twice.
    std::vector<bool> pending(vertexCount, true);
    std::vector<bool> vertexMarks(vertexCount, false);
    std::vector<bool> faceMarks(Faces.size(), false);
    std::deque<int> queue;
    BuildVertexFaces(CornerCounts());

    // The lambda reads faceMarks by reference, so each walk sees the deletions made so far while
    // the tables themselves stay unchanged.
    const FacePredicate ignore = [&](int f) { return static_cast<bool>(faceMarks[f]); };
    auto deleteFace = [&](int f) {
        if (faceMarks[f])
            return;
        for (int u : Faces[f].vertex) {
            if (!vertexMarks[u] && !pending[u]) {
                pending[u] = true;
                queue.push_back(u);
            }
        }
        faceMarks[f] = true;
    };
    // A vertex whose fan was cut by deleted faces is tested again, so one
    // sweep and the queue reach the same end as repeated full sweeps.
    auto handle = [&](int v) {
        if (!IsVertexManifold(v, ignore)) {
            // Marked before its faces are deleted, so deleteFace does not queue this vertex again.
            vertexMarks[v] = true;
            for (const IntPair& entry : VertexFaceRange(v))
                deleteFace(entry.first);
        }
        pending[v] = false;
    };

    for (std::size_t v = 0; v < vertexCount; ++v)
        handle(static_cast<int>(v));
    Report(progress, 0.45f);
    // This ends because a face is deleted at most once and queues at most its three vertices.
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        handle(u);
    }
    Report(progress, 0.6f);
    RemoveMarkedVertices(vertexMarks);
    Report(progress, 0.7f);
    // Removing vertices renumbers corners but keeps the order of the faces, so faceMarks still
    // fits them here.
    RemoveMarkedFaces(faceMarks);
    Report(progress, 1.0f);
}

} // namespace fuhrmann_remeshing_property
