/*
 * Turns a triangle soup into a working mesh and checks that the link tables of such a mesh agree
 * with its faces, edges and vertices. The checker visits live faces, then live edges, then live
 * vertices, so a link is tested from both of its ends, and deleted elements are passed over. It
 * expects the tables to be filled already and stops at once if their sizes do not fit.
 */
#pragma once
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace remeshing_test {

inline fuhrmann_remeshing_property::RemeshingWorkingMesh ToWorkingMesh(const TriangleSoup& soup)
{
    fuhrmann_remeshing_property::RemeshingWorkingMesh mesh;
    for (const auto& p : soup.vertices)
        mesh.AddVertex(p[0], p[1], p[2]);
    for (const auto& f : soup.faces)
        mesh.AddFace(f[0], f[1], f[2], false);
    return mesh;
}

// Checks every invariant of a linked working mesh.
inline void ExpectLinkedInvariants(const fuhrmann_remeshing_property::RemeshingWorkingMesh& m)
{
    using Mesh = fuhrmann_remeshing_property::RemeshingWorkingMesh;
    // Vertex and face tables may be longer than their arrays, while the edge table must match
    // exactly. A failed assertion leaves just this function; the calling test goes on.
    ASSERT_GE(m.VertexLinksTable.size(), m.Vertices.size());
    ASSERT_GE(m.FaceLinksTable.size(), m.Faces.size());
    ASSERT_EQ(m.EdgeLinksTable.size(), m.Edges.size());
    std::size_t failures = 0;
    // The counter rises on failures alone, so a badly broken mesh prints ten messages instead of
    // thousands.
    auto check = [&](bool ok, const char* what, int index) {
        if (!ok && failures++ < 10)
            ADD_FAILURE() << what << " at " << index;
    };
    for (std::size_t fi = 0; fi < m.Faces.size(); ++fi) {
        const Mesh::Face& f = m.Faces[fi];
        if (f.deleted)
            continue;
        const Mesh::FaceLinks& fl = m.FaceLinksTable[fi];
        for (int k = 0; k < 3; ++k) {
            // Corner k and the next one form the directed edge a to b; k = 2 wraps back to corner
            // 0.
            const int a = f.Corner(k), b = f.Corner((k + 1) % 3);
            check(!m.Vertices[a].deleted, "live face on deleted vertex", int(fi));
            const auto& map = m.VertexLinksTable[a].neighbours;
            auto it = map.find(b);
            check(it != map.end(), "missing neighbour entry", int(fi));
            // Without an entry there is no edge to look up, and the iterator may not be
            // dereferenced.
            if (it == map.end())
                continue;
            const int e = fl.edge[k];
            check(it->second.edge == e, "neighbour names another edge", int(fi));
            check(!m.Edges[e].deleted, "live face on deleted edge", int(fi));
            check(m.Edges[e].End(it->second.end) == a, "neighbour end", int(fi));
            // A face sits on the side named by the end it starts from. For an edge with ends 4 and
            // 9, the face walking 4 to 9 is on side 0 and the one walking 9 to 4 on side 1, so two
            // consistently oriented neighbours never compete for a side.
            check(fl.side[k] == it->second.end, "side differs from walking direction", int(fi));
            check(m.EdgeLinksTable[e].face[fl.side[k]] == int(fi), "edge side face", int(fi));
            check(m.EdgeLinksTable[e].corner[fl.side[k]] == k, "edge side corner", int(fi));
            const auto& faces = m.VertexLinksTable[a].faces;
            // The range tests come first so that a bad slot is reported rather than used as an
            // index.
            check(fl.slot[k] >= 0 && fl.slot[k] < int(faces.size()) && faces[fl.slot[k]] == int(fi),
                  "slot", int(fi));
        }
    }
    std::set<std::pair<int, int>> pairs;
    for (std::size_t e = 0; e < m.Edges.size(); ++e) {
        if (m.Edges[e].deleted)
            continue;
        const Mesh::Edge& edge = m.Edges[e];
        const Mesh::EdgeLinks& el = m.EdgeLinksTable[e];
        // Ends are sorted before insertion, so edges 4-9 and 9-4 count as the same pair.
        check(pairs.insert({std::min(edge.vertex0, edge.vertex1), std::max(edge.vertex0, edge.vertex1)}).second,
              "two live edges join the same vertices", int(e));
        // One empty side marks a boundary edge; with both empty the edge should have been deleted.
        check(el.face[0] >= 0 || el.face[1] >= 0, "live edge without faces", int(e));
        for (int s = 0; s < 2; ++s) {
            const int f = el.face[s];
            if (f < 0)
                continue;
            check(!m.Faces[f].deleted, "edge names a deleted face", int(e));
            const int c = el.corner[s];
            // This is the way back from edge to face: the named corner must start at this side's
            // end and lead to the other.
            check(m.Faces[f].Corner(c) == edge.End(s) && m.Faces[f].Corner((c + 1) % 3) == edge.End(1 - s),
                  "edge side walks the wrong way", int(e));
        }
    }
    for (std::size_t v = 0; v < m.Vertices.size(); ++v) {
        if (m.Vertices[v].deleted)
            continue;
        const auto& vl = m.VertexLinksTable[v];
        check(vl.faces.size() == vl.corners.size(), "faces and corners differ in length", int(v));
        // Entry i of both lists describes one incident face and the corner at which this vertex
        // sits in it.
        for (std::size_t i = 0; i < vl.faces.size(); ++i)
            check(!m.Faces[vl.faces[i]].deleted && m.Faces[vl.faces[i]].Corner(vl.corners[i]) == int(v),
                  "vertex face list", int(v));
        for (const auto& entry : vl.neighbours)
            check(!m.Edges[entry.second.edge].deleted, "neighbour on deleted edge", int(v));
    }
}

} // namespace remeshing_test
