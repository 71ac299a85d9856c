/*
 * Holds a triangle mesh as vertex and face arrays, plus link tables that let callers walk between
 * vertices, edges and faces and edit the mesh in place. The links are either built in bulk on the
 * worker pool or grown one face at a time as linked faces are added. Local edits (removing,
 * flipping, splitting, replacing a vertex) only flag records as deleted, so indices stay stable
 * until the mesh is compacted or its faces are permuted. Those two calls, and permuting vertices,
 * leave the links empty, and topology must be built again before anything that reads links is
 * used.
 */
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>

namespace fuhrmann_remeshing_property {

void RemeshingWorkingMesh::Clear()
{
    Vertices.clear();
    Faces.clear();
    ClearLinks();
}

// Vertices and faces stay as they are. An empty vertex table is also the sign AddVertex reads as
// "no links yet".
void RemeshingWorkingMesh::ClearLinks()
{
    Edges.clear();
    VertexLinksTable.clear();
    FaceLinksTable.clear();
    EdgeLinksTable.clear();
}

// The count is of further vertices, on top of those already held; zero or a negative count does
// nothing.
void RemeshingWorkingMesh::Reserve(int count)
{
    if (count > 0)
        Vertices.reserve(Vertices.size() + static_cast<std::size_t>(count));
}

int RemeshingWorkingMesh::AddVertex(float x, float y, float z)
{
    Vertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    Vertices.push_back(v);
    // Once links exist, a new vertex gets its empty record at once, so the table keeps pace with
    // the vertex array. Before that the table stays empty and a later build sizes it.
    if (!VertexLinksTable.empty())
        VertexLinksTable.resize(Vertices.size());
    return static_cast<int>(Vertices.size()) - 1;
}

// Corners are taken in winding order. Without linking, the face is absent from every link table
// until topology is built, which suits bulk loading; with linking, the neighbouring records are
// current on return.
int RemeshingWorkingMesh::AddFace(int a, int b, int c, bool link)
{
    Face face;
    face.vertex0 = a;
    face.vertex1 = b;
    face.vertex2 = c;
    Faces.push_back(face);
    const int index = static_cast<int>(Faces.size()) - 1;
    if (link)
        LinkFace(index);
    return index;
}

// Adds the three half-edges of a face to the links. Side s of an edge belongs to the face that
// walks it from End(s) to End(1 - s), and the traversal and editing code relies on that. The
// caller must make sure that no live face already walks the same half-edges, which IsHalfEdgeTaken
// can tell, because the side records are overwritten without a check.
void RemeshingWorkingMesh::LinkFace(int f)
{
    // Both tables are resized before references into them are taken, since a later resize could
    // move the records.
    if (VertexLinksTable.size() < Vertices.size())
        VertexLinksTable.resize(Vertices.size());
    FaceLinksTable.resize(Faces.size());
    FaceLinks& links = FaceLinksTable[f];
    links = FaceLinks{};
    for (int k = 0; k < 3; ++k) {
        const int p = Faces[f].Corner(k);
        const int q = Faces[f].Corner((k + 1) % 3);
        VertexLinks& pl = VertexLinksTable[p];
        // The slot remembers where this face stands in the vertex's list, so RemoveFace can take
        // it out without a search.
        links.slot[k] = static_cast<int>(pl.faces.size());
        pl.faces.push_back(f);
        pl.corners.push_back(k);
        // The neighbour map tells whether the edge is known from either direction. If face 0
        // walked 4 to 7, vertex 7 already maps 4 to end 1, so a face walking 7 to 4 lands on side
        // 1 of the same edge.
        auto it = pl.neighbours.find(q);
        if (it != pl.neighbours.end()) {
            const int e = it->second.edge;
            const int s = it->second.end;
            // An edge removed without cascade keeps its neighbour entries, so it is found here and
            // brought back into use under its old index.
            Edges[e].deleted = false;
            links.edge[k] = e;
            links.side[k] = s;
            EdgeLinksTable[e].face[s] = f;
            EdgeLinksTable[e].corner[s] = k;
        } else {
            Edge edge;
            edge.vertex0 = p;
            edge.vertex1 = q;
            Edges.push_back(edge);
            EdgeLinksTable.emplace_back();
            const int e = static_cast<int>(Edges.size()) - 1;
            // Both ends are registered now, each with its own end number, so the opposite face
            // finds this edge instead of making a second one.
            pl.neighbours[q] = EdgeRef{e, 0};
            VertexLinksTable[q].neighbours[p] = EdgeRef{e, 1};
            links.edge[k] = e;
            links.side[k] = 0;
            EdgeLinksTable[e].face[0] = f;
            EdgeLinksTable[e].corner[0] = k;
        }
    }
}

// Lists the live faces around each vertex in flat arrays, using only the faces and no links.
// Vertex v owns the entries from begin[v] up to begin[v + 1], in face order. For faces (0,1,2) and
// (0,2,3) begin becomes 0, 2, 3, 5, 6, so vertex 2 owns entries 3 and 4: face 0 at corner 2 and
// face 1 at corner 1.
RemeshingWorkingMesh::FaceLists RemeshingWorkingMesh::CollectFaceLists() const
{
    FaceLists lists;
    const std::size_t vertexCount = Vertices.size();
    lists.begin.assign(vertexCount + 1, 0);
    // Counts go one place to the right, so that the running sum below turns them directly into
    // start positions.
    for (const Face& face : Faces)
        if (!face.deleted)
            for (int k = 0; k < 3; ++k)
                ++lists.begin[static_cast<std::size_t>(face.Corner(k)) + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        lists.begin[v + 1] += lists.begin[v];
    lists.faces.resize(static_cast<std::size_t>(lists.begin[vertexCount]));
    lists.corners.resize(lists.faces.size());
    // Write cursors are a copy, because begin must still hold the starts when the lists are
    // returned.
    std::vector<int> next(lists.begin.begin(), lists.begin.end() - 1);
    for (std::size_t f = 0; f < Faces.size(); ++f) {
        if (Faces[f].deleted)
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::size_t at = static_cast<std::size_t>(next[static_cast<std::size_t>(Faces[f].Corner(k))]++);
            lists.faces[at] = static_cast<int>(f);
            lists.corners[at] = k;
        }
    }
    return lists;
}

// Returns false, with all links cleared, when the live faces do not form a consistently oriented
// 2-manifold. A mesh without vertices or faces succeeds with empty links.
bool RemeshingWorkingMesh::BuildTopology()
{
    return Rebuild(nullptr, nullptr);
}

// Faster build for use after PermuteVertices: the face lists must be collected before the
// permutation, and the order must be the one given to it. Faces must not be reordered in between,
// because the lists refer to them by index.
bool RemeshingWorkingMesh::BuildTopology(const FaceLists& before, const std::vector<int>& order)
{
    return Rebuild(&before, &order);
}

// Works in stages that each need the previous one complete: vertex lists and bucket sizes, sorted
// half-edges with a count of edges per part, edge and face records, then neighbour maps. Edge
// numbers follow the sorted vertex pairs, so they differ from those LinkFace would hand out.
bool RemeshingWorkingMesh::Rebuild(const FaceLists* before, const std::vector<int>* order)
{
    Edges.clear();
    FaceLinksTable.clear();
    EdgeLinksTable.clear();
    if (Vertices.empty() || Faces.empty()) {
        VertexLinksTable.clear();
        return true;
    }
    const std::size_t vertexCount = Vertices.size();
    const std::size_t faceCount = Faces.size();
    vexathread::WorkerPool& pool = vexathread::MeshWorkers();
    // The work is cut into ranges of vertices. Each range's part walks every
    // face (and later every edge) in order but writes only the records of
    // its own vertices, so a vertex meets its faces, half-edges and
    // neighbours in the order one pass over the faces gives them, and the
    // links are those of that pass, whatever the number of parts.
    constexpr std::size_t kVerticesPerPart = 2048;
    // At least 2048 vertices go to a part, and small meshes run as one. With 8 threads, 10000
    // vertices give 10000 / 2048 = 4 parts of 2500 each, while 3000 vertices give a single part.
    const std::size_t parts = std::max<std::size_t>(
        1, std::min<std::size_t>(static_cast<std::size_t>(pool.ThreadsFor()), vertexCount / kVerticesPerPart));
    // The end of one part is computed by the same formula as the start of the next, so the ranges
    // cover the vertices without gap or overlap even when the division leaves a remainder.
    const auto rangeOf = [&](std::size_t part) {
        return std::pair<std::size_t, std::size_t>{vertexCount * part / parts, vertexCount * (part + 1) / parts};
    };
    // A rebuild over as many vertices keeps the vertices' link records (and
    // the room of their lists); they are emptied on the pool.
    if (VertexLinksTable.size() == vertexCount) {
        pool.ParallelFor(vertexCount, 4096, [&](std::size_t begin, std::size_t end) {
            for (std::size_t v = begin; v < end; ++v) {
                VertexLinksTable[v].faces.clear();
                VertexLinksTable[v].corners.clear();
                VertexLinksTable[v].neighbours.clear();
            }
        });
    } else {
        VertexLinksTable.clear();
        VertexLinksTable.resize(vertexCount);
    }
    // The table was cleared above, so every face starts from a fresh record; the checks further
    // down rely on its edges reading -1.
    FaceLinksTable.resize(faceCount);

    struct HalfEdge {
        int from, to, face, corner;
    };
    // Half-edges ordered by (lower end, upper end, face, corner): a counting
    // sort on the lower end (faces are walked in order, so each bucket starts
    // in face and corner order), then a sort of each bucket, which holds
    // about six entries, on the upper end.
    std::vector<int> bucketStart(vertexCount + 1, 0);
    // Parts may share a face record here but write different slots of it, and each bucket counter
    // belongs to one part, so no locking is needed.
    pool.ParallelFor(parts, 1, [&](std::size_t part, std::size_t) {
        const auto [first, last] = rangeOf(part);
        if (before) {
            // A vertex's faces are its old number's, less those the
            // renumbering dropped. Each half-edge is counted at its lower
            // end: at its start when that is not above its end, else at its end.
            for (std::size_t v = first; v < last; ++v) {
                VertexLinks& links = VertexLinksTable[v];
                const std::size_t old = static_cast<std::size_t>((*order)[v]);
                for (int j = before->begin[old]; j < before->begin[old + 1]; ++j) {
                    const std::size_t f = static_cast<std::size_t>(before->faces[static_cast<std::size_t>(j)]);
                    const Face& face = Faces[f];
                    if (face.deleted)
                        continue;
                    const int k = before->corners[static_cast<std::size_t>(j)];
                    FaceLinksTable[f].slot[k] = static_cast<int>(links.faces.size());
                    links.faces.push_back(static_cast<int>(f));
                    links.corners.push_back(k);
                    // Take face (5,2,9). Vertex 2 counts both 2 to 9 and 5 to 2, vertex 5 counts 9
                    // to 5, and vertex 9 counts nothing: three half-edges, each once. The strict
                    // comparison on the preceding corner keeps a half-edge with equal ends from
                    // being counted twice.
                    const std::size_t following = static_cast<std::size_t>(face.Corner((k + 1) % 3));
                    const std::size_t preceding = static_cast<std::size_t>(face.Corner((k + 2) % 3));
                    bucketStart[v + 1] += (v <= following ? 1 : 0) + (v < preceding ? 1 : 0);
                }
            }
            return;
        }
        const auto own = [first = first, last = last](int v) {
            return static_cast<std::size_t>(v) >= first && static_cast<std::size_t>(v) < last;
        };
        // The lists hold a vertex's usual handful inline: they are filled
        // without counting them out first.
        for (std::size_t f = 0; f < faceCount; ++f) {
            const Face& face = Faces[f];
            if (face.deleted)
                continue;
            for (int k = 0; k < 3; ++k) {
                const int v = face.Corner(k);
                if (own(v)) {
                    VertexLinks& links = VertexLinksTable[static_cast<std::size_t>(v)];
                    FaceLinksTable[f].slot[k] = static_cast<int>(links.faces.size());
                    links.faces.push_back(static_cast<int>(f));
                    links.corners.push_back(k);
                }
                // This must pick the same bucket as the pass that fills halfEdges, or the cursors
                // there would run into a neighbouring bucket.
                const int lower = std::min(v, face.Corner((k + 1) % 3));
                if (own(lower))
                    ++bucketStart[static_cast<std::size_t>(lower) + 1];
            }
        }
    });
    for (std::size_t v = 0; v < vertexCount; ++v)
        bucketStart[v + 1] += bucketStart[v];
    std::vector<HalfEdge> halfEdges(static_cast<std::size_t>(bucketStart.back()));
    // Direction is ignored, so the two opposite half-edges of an interior edge compare as one
    // pair.
    const auto samePair = [](const HalfEdge& l, const HalfEdge& r) {
        return std::min(l.from, l.to) == std::min(r.from, r.to) && std::max(l.from, l.to) == std::max(r.from, r.to);
    };
    // visit(begin, end) for the half-edges of each pair whose lower end is in
    // the range, in order, until it answers false. A pair's half-edges share
    // their lower end, so no pair crosses a range.
    const auto forEachPair = [&](std::size_t first, std::size_t last, const auto& visit) {
        std::size_t i = static_cast<std::size_t>(bucketStart[first]);
        const std::size_t stop = static_cast<std::size_t>(bucketStart[last]);
        while (i < stop) {
            std::size_t pairEnd = i + 1;
            while (pairEnd < stop && samePair(halfEdges[pairEnd], halfEdges[i]))
                ++pairEnd;
            if (!visit(i, pairEnd))
                return;
            i = pairEnd;
        }
    };
    std::vector<int> partEdges(parts + 1, 0);
    std::atomic<bool> failed{false};
    pool.ParallelFor(parts, 1, [&](std::size_t part, std::size_t) {
        const auto [first, last] = rangeOf(part);
        // Private cursors for this part's buckets, indexed from the start of its range;
        // bucketStart itself must stay intact, as the sort and forEachPair still read it.
        std::vector<int> next(bucketStart.begin() + static_cast<std::ptrdiff_t>(first),
                              bucketStart.begin() + static_cast<std::ptrdiff_t>(last));
        for (std::size_t f = 0; f < faceCount; ++f) {
            if (Faces[f].deleted)
                continue;
            for (int k = 0; k < 3; ++k) {
                const HalfEdge half{Faces[f].Corner(k), Faces[f].Corner((k + 1) % 3), static_cast<int>(f), k};
                const std::size_t lower = static_cast<std::size_t>(std::min(half.from, half.to));
                if (lower >= first && lower < last)
                    halfEdges[static_cast<std::size_t>(next[lower - first]++)] = half;
            }
        }
        // Insertion sort: stable, and without the buffer a library stable
        // sort allocates per call.
        auto upper = [](const HalfEdge& h) { return std::max(h.from, h.to); };
        for (std::size_t v = first; v < last; ++v)
            for (int i = bucketStart[v] + 1; i < bucketStart[v + 1]; ++i) {
                const HalfEdge moving = halfEdges[static_cast<std::size_t>(i)];
                int j = i;
                // The strict comparison leaves half-edges with equal upper ends in face order,
                // which decides the direction each edge gets later.
                for (; j > bucketStart[v] && upper(halfEdges[static_cast<std::size_t>(j - 1)]) > upper(moving); --j)
                    halfEdges[static_cast<std::size_t>(j)] = halfEdges[static_cast<std::size_t>(j - 1)];
                halfEdges[static_cast<std::size_t>(j)] = moving;
            }
        int pairs = 0;
        forEachPair(first, last, [&](std::size_t i, std::size_t end) {
            // One half-edge is a boundary edge and two opposite ones an interior edge. For example
            // 2 to 7 with 7 to 2 passes, 2 to 7 twice means the two faces are wound against each
            // other, and three entries mean more than two faces on the edge.
            if (end - i > 2 || (end - i == 2 && halfEdges[i + 1].from == halfEdges[i].from)
                || halfEdges[i].from == halfEdges[i].to) {
                failed = true; // not a 2-manifold, not oriented, or a face repeating a vertex
                return false;
            }
            ++pairs;
            return true;
        });
        partEdges[part + 1] = pairs;
    });
    auto fail = [&] {
        ClearLinks();
        return false;
    };
    if (failed)
        return fail();
    // Turns pair counts into the first edge number of each part. Counts 5, 3 and 4 become 0, 5, 8,
    // 12, so the second part writes edges 5 to 7 while the others work elsewhere in the table.
    for (std::size_t part = 0; part < parts; ++part)
        partEdges[part + 1] += partEdges[part];
    Edges.resize(static_cast<std::size_t>(partEdges[parts]));
    EdgeLinksTable.resize(Edges.size());
    pool.ParallelFor(parts, 1, [&](std::size_t part, std::size_t) {
        const auto [first, last] = rangeOf(part);
        int e = partEdges[part];
        forEachPair(first, last, [&](std::size_t i, std::size_t end) {
            Edge& edge = Edges[static_cast<std::size_t>(e)];
            // The edge takes the direction of its first half-edge, the one from the lowest face
            // index, so vertex0 is not necessarily the smaller vertex.
            edge.vertex0 = halfEdges[i].from;
            edge.vertex1 = halfEdges[i].to;
            for (std::size_t h = i; h < end; ++h) {
                const HalfEdge& half = halfEdges[h];
                FaceLinks& fl = FaceLinksTable[static_cast<std::size_t>(half.face)];
                // Sides follow the rule LinkFace keeps: side 0 walks from vertex0 and side 1 from
                // vertex1.
                const int side = half.from == edge.vertex0 ? 0 : 1;
                EdgeLinks& el = EdgeLinksTable[static_cast<std::size_t>(e)];
                if (fl.edge[half.corner] != -1 || el.face[side] != -1) {
                    failed = true;
                    return false;
                }
                fl.edge[half.corner] = e;
                el.face[side] = half.face;
                el.corner[side] = half.corner;
                fl.side[half.corner] = side;
            }
            ++e;
            return true;
        });
    });
    if (failed)
        return fail();
    // Each part scans all edges but fills only its own vertices' maps. Vertex 5 with neighbours 2,
    // 3 and 8 meets the edges (2,5), (3,5) and (5,8) in that order.
    pool.ParallelFor(parts, 1, [&](std::size_t part, std::size_t) {
        const auto [first, last] = rangeOf(part);
        for (std::size_t e = 0; e < Edges.size(); ++e)
            for (int s = 0; s < 2; ++s) {
                const std::size_t v = static_cast<std::size_t>(Edges[e].End(s));
                if (v < first || v >= last)
                    continue;
                // Edges come in (lower end, upper end) order, so every vertex
                // meets its neighbours in increasing order: each goes at the end.
                auto& neighbours = VertexLinksTable[v].neighbours;
                neighbours.emplace_hint(neighbours.end(), Edges[e].End(1 - s), EdgeRef{static_cast<int>(e), s});
            }
    });
    return true;
}

// Drops deleted records and also vertices that no live face uses, then closes the gaps without
// changing the relative order. All earlier indices become invalid and the links are cleared.
void RemeshingWorkingMesh::Compact()
{
    // Bytes and lists sized once: the bits and the lists' growth cost more
    // than the copying itself.
    std::vector<std::uint8_t> used(Vertices.size(), 0);
    for (const Face& face : Faces)
        if (!face.deleted)
            for (int k = 0; k < 3; ++k)
                used[face.Corner(k)] = 1;
    std::vector<int> newIndex(Vertices.size(), -1);
    std::vector<Vertex> keptVertices;
    keptVertices.reserve(Vertices.size());
    for (std::size_t v = 0; v < Vertices.size(); ++v) {
        // If vertex 1 of four is dropped, newIndex becomes 0, -1, 1, 2 and face (0,2,3) turns into
        // (0,1,2).
        if (used[v] && !Vertices[v].deleted) {
            newIndex[v] = static_cast<int>(keptVertices.size());
            keptVertices.push_back(Vertices[v]);
        }
    }
    std::vector<Face> keptFaces;
    keptFaces.reserve(Faces.size());
    for (const Face& face : Faces) {
        if (face.deleted)
            continue;
        Face renumbered;
        bool complete = true;
        for (int k = 0; k < 3; ++k) {
            // A live face with a deleted corner gets -1 here and is left out altogether.
            renumbered.Corner(k) = newIndex[face.Corner(k)];
            complete = complete && renumbered.Corner(k) >= 0;
        }
        if (complete)
            keptFaces.push_back(renumbered);
    }
    Vertices.swap(keptVertices);
    Faces.swap(keptFaces);
    ClearLinks();
}

// Without cascade only the flag is set, and the neighbour entries and side records stay. With
// cascade the edge leaves both ends' maps and its faces are removed too, along with any edge that
// this leaves without a face.
void RemeshingWorkingMesh::RemoveEdge(int e, bool cascade)
{
    if (Edges[e].deleted)
        return;
    // The flag goes up before the cascade because RemoveFace skips deleted edges; that stops the
    // recursion from coming back to this one.
    Edges[e].deleted = true;
    if (!cascade)
        return;
    for (int s = 0; s < 2; ++s) {
        const int v = Edges[e].End(s);
        if (!Vertices[v].deleted)
            VertexLinksTable[v].neighbours.erase(Edges[e].End(1 - s));
        const int f = EdgeLinksTable[e].face[s];
        if (f >= 0 && !Faces[f].deleted)
            RemoveFace(f, true, true);
    }
}

// Without unlink the face is only flagged and its links stay. The corners are kept in either case,
// so callers can still read them from the removed face. Cascading from here takes edges that have
// lost their last face but never spreads to another face.
void RemeshingWorkingMesh::RemoveFace(int f, bool unlink, bool cascade)
{
    Faces[f].deleted = true;
    if (!unlink)
        return;
    FaceLinks& fl = FaceLinksTable[f];
    for (int k = 0; k < 3; ++k) {
        const int v = Faces[f].Corner(k);
        if (!Vertices[v].deleted) {
            VertexLinks& vl = VertexLinksTable[v];
            const int slot = fl.slot[k];
            const int last = static_cast<int>(vl.faces.size()) - 1;
            if (slot >= 0 && slot <= last) {
                // The last entry fills the gap, so removal takes constant time but does not keep
                // the list's order. Removing face 4 from 4, 9, 6 leaves 6, 9, and face 6 must then
                // be told that its slot is now 0.
                if (slot != last) {
                    const int movedFace = vl.faces[last];
                    const int movedCorner = vl.corners[last];
                    vl.faces[slot] = movedFace;
                    vl.corners[slot] = movedCorner;
                    FaceLinksTable[movedFace].slot[movedCorner] = slot;
                }
                vl.faces.pop_back();
                vl.corners.pop_back();
            }
        }
        const int e = fl.edge[k];
        if (e < 0 || Edges[e].deleted)
            continue;
        const int side = fl.side[k];
        EdgeLinksTable[e].face[side] = -1;
        EdgeLinksTable[e].corner[side] = -1;
        // The test comes after this side is cleared, so an edge goes only when neither side has a
        // face.
        if (cascade && EdgeLinksTable[e].face[1 - side] < 0)
            RemoveEdge(e, true);
    }
}

// Removes the vertex with its faces and edges. The edges opposite the vertex stay, possibly with
// no face left, so the border of the hole is still there to be filled with new faces.
void RemeshingWorkingMesh::RemoveVertex(int v, bool unlink)
{
    if (Vertices[v].deleted)
        return;
    if (unlink && static_cast<std::size_t>(v) < VertexLinksTable.size()) {
        VertexLinks& vl = VertexLinksTable[v];
        // Each call takes the face out of this very list, which is what ends the loop. RemoveFace
        // skips the lists of deleted vertices, so the vertex may be flagged only after the loop.
        while (!vl.faces.empty())
            RemoveFace(vl.faces.back(), true, false);
        for (const auto& entry : vl.neighbours) {
            Edges[entry.second.edge].deleted = true;
            VertexLinksTable[entry.first].neighbours.erase(v);
        }
        vl.neighbours.clear();
    }
    Vertices[v].deleted = true;
}

// Replaces the two triangles at a live edge with the two that share the other diagonal. Returns
// the new edge's index, or -1 with nothing changed when a side has no face. The two apexes must
// not be joined already, since linking would reuse that edge and overwrite its sides. The old edge
// and face indices are retired and the new faces go to the end of the array.
int RemeshingWorkingMesh::FlipEdge(int e)
{
    int apex[2], start[2];
    for (int s = 0; s < 2; ++s) {
        const int f = EdgeLinksTable[e].face[s];
        const int c = EdgeLinksTable[e].corner[s];
        if (f < 0 || c < 0)
            return -1;
        apex[s] = Faces[f].Corner((c + 2) % 3);
        start[s] = Faces[f].Corner(c);
    }
    // With faces (u,w,a) and (w,u,b) around edge u-w, the new faces are (a,u,b) and (b,w,a). The
    // four outer edges keep their walking direction, so the winding still agrees with the
    // surrounding faces.
    RemoveEdge(e, true);
    AddFace(apex[0], start[0], apex[1], true);
    AddFace(apex[1], start[1], apex[0], true);
    return EdgeBetween(apex[0], apex[1]);
}

std::vector<int> RemeshingWorkingMesh::QuadEdges(int e) const
{
    const std::array<int, 4> quad = QuadEdgesOf(e);
    return {quad.begin(), quad.end()};
}

// Entries 0 and 1 are the other two edges of the face on side 0, in winding order from the edge,
// and entries 2 and 3 those on side 1. A side without a face leaves its two entries at -1.
std::array<int, 4> RemeshingWorkingMesh::QuadEdgesOf(int e) const
{
    std::array<int, 4> result{-1, -1, -1, -1};
    for (int s = 0; s < 2; ++s) {
        const int f = EdgeLinksTable[e].face[s];
        const int c = EdgeLinksTable[e].corner[s];
        if (f < 0 || c < 0)
            continue;
        result[2 * s] = FaceLinksTable[f].edge[(c + 1) % 3];
        result[2 * s + 1] = FaceLinksTable[f].edge[(c + 2) % 3];
    }
    return result;
}

std::vector<int> RemeshingWorkingMesh::OneRing(int v) const
{
    std::vector<int> ring;
    OneRing(v, ring);
    return ring;
}

// Collects the neighbours of v in winding order by stepping from face to face. The ring comes back
// empty when v has no links, no usable starting edge, or neighbours that one walk cannot all
// reach, so callers should check for that before using it.
void RemeshingWorkingMesh::OneRing(int v, std::vector<int>& ring) const
{
    ring.clear();
    if (static_cast<std::size_t>(v) >= VertexLinksTable.size())
        return;
    const VertexLinks& vl = VertexLinksTable[v];
    if (vl.neighbours.empty())
        return;
    // The outgoing side of an edge at v is the side whose face walks it away from v.
    auto outgoingFace = [&](const EdgeRef& ref) { return EdgeLinksTable[ref.edge].face[ref.end]; };
    int startEdge = -1;
    int startEnd = -1;
    // Any edge with an outgoing face will do for a closed fan. On an open fan the walk goes one
    // way only, so it must begin at the boundary edge that still has an outgoing face, and the
    // search stops as soon as one is found.
    for (const auto& entry : vl.neighbours) {
        const EdgeRef& ref = entry.second;
        if (Edges[ref.edge].deleted || outgoingFace(ref) < 0)
            continue;
        const EdgeLinks& el = EdgeLinksTable[ref.edge];
        const bool boundary = el.face[0] < 0 || el.face[1] < 0;
        if (startEdge < 0 || boundary) {
            startEdge = ref.edge;
            startEnd = ref.end;
        }
        if (boundary)
            break;
    }
    if (startEdge < 0)
        return;
    int edge = startEdge;
    int end = startEnd;
    for (;;) {
        ring.push_back(Edges[edge].End(1 - end));
        // More entries than neighbours means the walk is circling without meeting its start; this
        // keeps the loop finite.
        if (ring.size() > vl.neighbours.size()) {
            ring.clear();
            return;
        }
        const int f = EdgeLinksTable[edge].face[end];
        const int c = EdgeLinksTable[edge].corner[end];
        // In f the edge leaving v starts at corner c; the edge entering v is c + 2.
        const int entering = FaceLinksTable[f].edge[(c + 2) % 3];
        const int nextEnd = Edges[entering].vertex0 == v ? 0 : 1;
        edge = entering;
        end = nextEnd;
        if (edge == startEdge)
            break;
        // The far border of an open fan: no face leads on, so the last neighbour is added here.
        // Three faces in an open fan give four neighbours, while six faces in a closed one give
        // six.
        if (EdgeLinksTable[edge].face[end] < 0) {
            ring.push_back(Edges[edge].End(1 - end));
            break;
        }
    }
    // A shortfall means v joins several separate fans or has an edge without faces, and a partial
    // ring is not handed out.
    if (ring.size() != vl.neighbours.size())
        ring.clear();
}

// The map entry alone is not enough, because an edge removed without cascade stays in the map with
// its flag set.
bool RemeshingWorkingMesh::HasLiveEdge(int a, int b) const
{
    if (static_cast<std::size_t>(a) >= VertexLinksTable.size())
        return false;
    const auto& map = VertexLinksTable[a].neighbours;
    auto it = map.find(b);
    return it != map.end() && !Edges[it->second.edge].deleted;
}

// Asks about one direction only: on a boundary edge a to b can be taken while b to a is still free
// for a new face.
bool RemeshingWorkingMesh::IsHalfEdgeTaken(int a, int b) const
{
    if (!HasLiveEdge(a, b))
        return false;
    const EdgeRef& ref = VertexLinksTable[a].neighbours.at(b);
    const int f = EdgeLinksTable[ref.edge].face[ref.end];
    return f >= 0 && !Faces[f].deleted;
}

// Hands all edges and faces of one vertex to another, keeping their indices. The two must be
// different, and the new vertex should have no links of its own, because they are overwritten. It
// keeps its own position, so the surface moves if the two positions differ.
void RemeshingWorkingMesh::ReplaceVertex(int oldVertex, int newVertex)
{
    if (VertexLinksTable.size() < Vertices.size())
        VertexLinksTable.resize(Vertices.size());
    VertexLinks& from = VertexLinksTable[oldVertex];
    VertexLinks& to = VertexLinksTable[newVertex];
    to.neighbours = std::move(from.neighbours);
    to.faces = std::move(from.faces);
    to.corners = std::move(from.corners);
    from = VertexLinks{};
    // The neighbour sits at the opposite end of the same edge, hence 1 - ref.end when its entry is
    // filed again under the new vertex.
    for (const auto& entry : to.neighbours) {
        const int n = entry.first;
        const EdgeRef ref = entry.second;
        Edges[ref.edge].End(ref.end) = newVertex;
        auto& map = VertexLinksTable[n].neighbours;
        map.erase(oldVertex);
        map[newVertex] = EdgeRef{ref.edge, 1 - ref.end};
    }
    for (std::size_t i = 0; i < to.faces.size(); ++i)
        Faces[to.faces[i]].Corner(to.corners[i]) = newVertex;
    Vertices[oldVertex].deleted = true;
}

// Inserts a chain of existing vertices into an edge, listed from End(fromEnd) towards the other
// end. Each side's triangle is replaced by a fan around its apex: n inserted vertices give n + 1
// faces per side.
void RemeshingWorkingMesh::SplitEdgeWithVertices(int e, int fromEnd, const std::vector<int>& vertices)
{
    const int startVertex = Edges[e].End(fromEnd);
    const int otherVertex = Edges[e].End(1 - fromEnd);
    auto samePosition = [&](int a, int b) {
        return Vertices[a].x == Vertices[b].x && Vertices[a].y == Vertices[b].y
               && Vertices[a].z == Vertices[b].z;
    };
    // Vertices lying exactly on an end would produce zero-length edges, so they are trimmed off
    // the chain. The innermost one at each end takes that end's place instead, and the comparison
    // is exact, without a tolerance.
    std::size_t first = 0;
    std::size_t last = vertices.size();
    while (first < last && samePosition(vertices[first], startVertex))
        ++first;
    while (last > first && samePosition(vertices[last - 1], otherVertex))
        --last;
    if (first > 0)
        ReplaceVertex(startVertex, vertices[first - 1]);
    if (last < vertices.size())
        ReplaceVertex(otherVertex, vertices[last]);
    // Everything coincided with the ends, so the edge itself stays and only its end vertices may
    // have changed.
    if (first >= last)
        return;
    const std::vector<int> chain(vertices.begin() + first, vertices.begin() + last);
    int face[2], corner[2];
    for (int s = 0; s < 2; ++s) {
        face[s] = EdgeLinksTable[e].face[s];
        corner[s] = EdgeLinksTable[e].corner[s];
    }
    RemoveEdge(e, true);
    if (VertexLinksTable.size() < Vertices.size())
        VertexLinksTable.resize(Vertices.size());
    // For chain a, b and face (u,w,apex) the first pass adds (u,a,apex), (a,b,apex) and
    // (b,w,apex). The other side walks the edge backwards, so its chain is reversed, and its faces
    // attach to the free sides of the chain edges made by the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        const int s = pass == 0 ? fromEnd : 1 - fromEnd;
        if (face[s] < 0)
            continue;
        const Face f = Faces[face[s]]; // copied: AddFace grows the array
        const int u = f.Corner(corner[s]);
        const int w = f.Corner((corner[s] + 1) % 3);
        const int apex = f.Corner((corner[s] + 2) % 3);
        std::vector<int> along = chain;
        if (pass == 1)
            std::reverse(along.begin(), along.end());
        int previous = u;
        for (int vertex : along) {
            AddFace(previous, vertex, apex, true);
            previous = vertex;
        }
        AddFace(previous, w, apex, true);
    }
}

// Entry i of the order names the old vertex that moves to place i. An old vertex may appear at
// most once, since the parallel writes to newIndex depend on distinct targets. Vertices left out
// are dropped together with their faces.
void RemeshingWorkingMesh::PermuteVertices(const std::vector<int>& order)
{
    // Every new record is one old record, and every face is renumbered on
    // its own: the copies and renumberings run on the pool. The links and
    // edges are not carried over: the caller rebuilds them, and moving a
    // mesh's worth of link records to a fresh table only for the rebuild
    // to empty them cost an allocation as large as the mesh each time.
    vexathread::WorkerPool& pool = vexathread::MeshWorkers();
    constexpr std::size_t kGrain = 8192;
    // Order 2, 0, 1 gives newIndex 1, 2, 0, so face (0,1,2) becomes (1,2,0). It is sized by the
    // old vertex count because it is looked up by old index.
    std::vector<int> newIndex(Vertices.size(), -1);
    std::vector<Vertex> permuted(order.size());
    pool.ParallelFor(order.size(), kGrain, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            newIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
            permuted[i] = Vertices[static_cast<std::size_t>(order[i])];
        }
    });
    Vertices.swap(permuted);
    pool.ParallelFor(Faces.size(), kGrain, [&](std::size_t begin, std::size_t end) {
        for (std::size_t f = begin; f < end; ++f) {
            Face& face = Faces[f];
            if (face.deleted)
                continue;
            for (int k = 0; k < 3; ++k) {
                face.Corner(k) = newIndex[static_cast<std::size_t>(face.Corner(k))];
                if (face.Corner(k) < 0)
                    face.deleted = true;
            }
        }
    });
    // The link records stay, emptied, for the rebuild to fill; the room
    // their lists have grown is kept.
    Edges.clear();
    FaceLinksTable.clear();
    EdgeLinksTable.clear();
    // The table may shrink but not grow here; Rebuild reuses its records only when the size equals
    // the vertex count, and otherwise starts with a fresh table.
    VertexLinksTable.resize(std::min(VertexLinksTable.size(), Vertices.size()));
    pool.ParallelFor(VertexLinksTable.size(), 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t v = begin; v < end; ++v) {
            VertexLinksTable[v].faces.clear();
            VertexLinksTable[v].corners.clear();
            VertexLinksTable[v].neighbours.clear();
        }
    });
}

// Entry i names an old face; deleted faces and those not listed are dropped. Face indices change,
// so lists from CollectFaceLists no longer match afterwards.
void RemeshingWorkingMesh::PermuteFaces(const std::vector<int>& order)
{
    std::vector<Face> permuted;
    permuted.reserve(order.size());
    for (int f : order)
        if (!Faces[f].deleted)
            permuted.push_back(Faces[f]);
    Faces.swap(permuted);
    ClearLinks();
}

// Unlike HasLiveEdge this ignores the deleted flag, so it can return an edge that was removed
// without cascade; -1 means there is no entry at all.
int RemeshingWorkingMesh::EdgeBetween(int a, int b) const
{
    if (static_cast<std::size_t>(a) >= VertexLinksTable.size())
        return -1;
    const auto& map = VertexLinksTable[a].neighbours;
    auto it = map.find(b);
    return it == map.end() ? -1 : it->second.edge;
}

namespace {

// "%.8f" with a "." whatever the process locale.
void AppendFixed8(std::string& out, float value)
{
    // Large enough for any finite float: up to 39 digits before the point, the point, 8 decimals
    // and a sign make 49 characters. No terminator is written, so the end comes from result.ptr.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 8);
    out.append(buffer, result.ptr);
}

void AppendInt(std::string& out, long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

// Needs no links and skips deleted records, so an edited mesh can be saved without compacting it
// first. The text goes to a temporary file that is renamed only after every write has succeeded,
// so a failed save does not leave a half-written file at the target path.
bool RemeshingWorkingMesh::SaveObj(const QString& path) const
{
    const QString temporary = path + QStringLiteral(".part");
    std::FILE* file = FixedDataPaths::OpenFile(temporary, QStringLiteral("w"));
    if (!file)
        return false;
    bool ok = true;
    std::string chunk;
    // Output is gathered and written once it passes 65536 bytes, which avoids a library call per
    // line; the forced call at the end writes the rest.
    auto flushChunk = [&](bool force) {
        if (ok && (force || chunk.size() > (1u << 16))) {
            ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
            chunk.clear();
        }
    };
    // File positions of the vertices written, or -1 for deleted ones. If vertex 0 is deleted,
    // vertex 1 gets number 0.
    std::vector<long> number(Vertices.size(), -1);
    long next = 0;
    for (std::size_t v = 0; v < Vertices.size(); ++v) {
        if (Vertices[v].deleted)
            continue;
        number[v] = next++;
        chunk += "v ";
        AppendFixed8(chunk, Vertices[v].x);
        chunk += ' ';
        AppendFixed8(chunk, Vertices[v].y);
        chunk += ' ';
        AppendFixed8(chunk, Vertices[v].z);
        chunk += '\n';
        flushChunk(false);
    }
    chunk += '\n';
    for (const Face& face : Faces) {
        // A live face on a deleted vertex has nothing to point at; leave it out
        // rather than write an invalid index.
        if (face.deleted || number[face.vertex0] < 0 || number[face.vertex1] < 0
            || number[face.vertex2] < 0)
            continue;
        chunk += 'f';
        for (int k = 0; k < 3; ++k) {
            chunk += ' ';
            // Face indices in OBJ files start at 1, hence the added one.
            AppendInt(chunk, number[face.Corner(k)] + 1);
        }
        chunk += '\n';
        flushChunk(false);
    }
    flushChunk(true);
    // The calls stand to the left of ok so that they run even after an earlier failure; otherwise
    // the file would stay open. A full disk may show up only here, so their results count too.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

} // namespace fuhrmann_remeshing_property
