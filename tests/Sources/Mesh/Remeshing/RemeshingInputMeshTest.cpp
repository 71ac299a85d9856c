/*
 * Checks the connectivity tables that BuildTopology derives from the faces, the fan and manifold
 * queries that read them, and the operations that remove or reorder vertices and faces. Small
 * hand-made soups give answers that can be followed by hand, while spheres, a torus and cones
 * cover regular surfaces. Removal and reordering change the indices the tables are made of, so
 * those tests build the topology afterwards. ExpectConsistentTables cross-checks the tables
 * against the faces and is used wherever a build should have succeeded.
 */
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "tests/Sources/Mesh/Remeshing/InputMeshSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

// Looks only at the derived tables. Vertices and faces are the input of a build and may well be
// filled when it fails.
bool TablesEmpty(const RemeshingInputMesh& m)
{
    return m.Edges.empty() && m.VertexFaceRanges.empty() && m.VertexFaces.empty()
           && m.EdgeFaces.empty() && m.VertexEdgeRanges.empty() && m.VertexEdges.empty()
           && m.FaceEdges.empty();
}

// Every invariant the tables promise after a successful build.
void ExpectConsistentTables(const RemeshingInputMesh& m)
{
    // Sizes come first as ASSERTs, because the loops below index these tables by face and by edge.
    ASSERT_EQ(m.FaceEdges.size(), m.Faces.size());
    ASSERT_EQ(m.EdgeFaces.size(), m.Edges.size());
    std::set<std::pair<int, int>> keys;
    for (std::size_t e = 0; e < m.Edges.size(); ++e) {
        const auto& edge = m.Edges[e];
        // The key is sorted, so an edge stored once as (1, 2) and once as (2, 1) counts as a
        // duplicate.
        EXPECT_TRUE(keys.insert({std::min(edge.first, edge.second), std::max(edge.first, edge.second)}).second);
        EXPECT_TRUE(m.EdgeFaces[e][0] >= 0 || m.EdgeFaces[e][1] >= 0);
        for (int side = 0; side < 2; ++side) {
            const int f = m.EdgeFaces[e][side];
            if (f < 0)
                continue;
            // FaceEdges[f][k] is the edge from corner k to corner k + 1. The face on side 0 must
            // walk it from first to second and the face on side 1 the other way, which is what
            // opposite winding of neighbours means. The flag stays false if the face does not list
            // the edge at all.
            bool walks = false;
            for (int k = 0; k < 3; ++k) {
                const int a = m.Faces[f].vertex[k], b = m.Faces[f].vertex[(k + 1) % 3];
                if (m.FaceEdges[f][k] == int(e)) {
                    walks = side == 0 ? (a == edge.first && b == edge.second)
                                      : (a == edge.second && b == edge.first);
                }
            }
            EXPECT_TRUE(walks) << "edge " << e << " side " << side;
        }
        // Tested in one direction only: the ends of a border edge must be marked, but a marked
        // vertex without a border edge would go unnoticed here.
        if (m.IsBoundaryEdge(int(e))) {
            EXPECT_TRUE(m.Vertices[edge.first].boundary);
            EXPECT_TRUE(m.Vertices[edge.second].boundary);
        }
    }
    for (std::size_t v = 0; v < m.Vertices.size(); ++v) {
        // Entries are pairs of face and corner. Faces must rise strictly, which also rules out the
        // same face twice at one vertex.
        int previous = -1;
        for (const IntPair& entry : m.VertexFaceRange(int(v))) {
            EXPECT_GT(entry.first, previous);
            previous = entry.first;
            EXPECT_EQ(m.Faces[entry.first].vertex[entry.second], int(v));
        }
        for (const IntPair& entry : m.VertexEdgeRange(int(v))) {
            const auto& edge = m.Edges[entry.first];
            // The second number says which end of the edge the vertex is: 0 for first, otherwise
            // second.
            EXPECT_EQ(entry.second == 0 ? edge.first : edge.second, int(v));
        }
    }
}

} // namespace

TEST(RemeshingInputMesh, BuildTopologyAnswersPerFixture)
{
    struct Case {
        const char* name;
        TriangleSoup soup;
        // Expected answer of BuildTopology(true), which also refuses a vertex with more than one
        // fan. The bow-tie is the one case where it differs from the unchecked answer.
        bool checked;
        bool unchecked;
        std::size_t edges;
    };
    // Edge counts follow from the faces. Icosphere(2) has 20 * 16 = 320 triangles and each edge is
    // shared by two, so 320 * 3 / 2 = 480. The cone has 7 spokes and 7 rim edges, and two
    // triangles with a common edge have 3 + 3 - 1 = 5. Refused soups carry 0, which is not
    // compared.
    const Case cases[] = {
        {"single triangle", SingleTriangle(), true, true, 3},
        {"two opposite", TwoOpposite(), true, true, 5},
        {"two equal winding", TwoEqualWinding(), false, false, 0},
        {"three on one edge", ThreeOnOneEdge(), false, false, 0},
        {"bow-tie", BowTie(), false, true, 6},
        {"face (0, 0, 1)", RepeatedCorner(), false, false, 0},
        {"face naming a vertex past the last", WithVertices(3, {{0, 1, 2}, {2, 1, 3}}), false, false, 0},
        {"no faces", VerticesOnly(), true, true, 0},
        {"icosphere", Icosphere(2), true, true, 480},
        {"torus", Torus(8, 6), true, true, 144},
        {"open cone", OpenCone(7), true, true, 14},
    };
    for (const Case& c : cases) {
        for (bool check : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (check ? " checked" : " unchecked"));
            RemeshingInputMesh mesh = ToInputMesh(c.soup);
            const bool expected = check ? c.checked : c.unchecked;
            ASSERT_EQ(mesh.BuildTopology(check), expected);
            // A mesh without faces builds successfully but has nothing to index, so its tables
            // must be empty just like those of a refused one.
            if (!expected || c.soup.faces.empty()) {
                EXPECT_TRUE(TablesEmpty(mesh));
                continue;
            }
            EXPECT_EQ(mesh.Edges.size(), c.edges);
            ExpectConsistentTables(mesh);
        }
    }
}

TEST(RemeshingInputMesh, SingleTriangleIsAllBorder)
{
    RemeshingInputMesh mesh = ToInputMesh(SingleTriangle());
    ASSERT_TRUE(mesh.BuildTopology(true));
    for (int e = 0; e < 3; ++e) {
        EXPECT_TRUE(mesh.IsBoundaryEdge(e));
        // With a single face the edge takes its direction, so the face sits on side 0 and side 1
        // holds -1.
        EXPECT_EQ(mesh.EdgeFaces[e][0], 0);
        EXPECT_EQ(mesh.EdgeFaces[e][1], -1);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(mesh.Vertices[k].boundary);
        EXPECT_EQ(mesh.NeighbourFace(0, k), -1);
        EXPECT_EQ(mesh.NeighbourFaceAndEdge(0, k), (std::pair<int, int>(-1, -1)));
        EXPECT_EQ(mesh.VertexFaceCount(k), 1u);
    }
}

TEST(RemeshingInputMesh, SharedEdgeHasAFaceOnEachSide)
{
    RemeshingInputMesh mesh = ToInputMesh(TwoOpposite());
    ASSERT_TRUE(mesh.BuildTopology(true));
    // Face 0 (0,1,2) meets face 1 (2,1,3) across 1-2: edge 1 of face 0, edge 0 of face 1.
    const int shared = mesh.FaceEdges[0][1];
    EXPECT_EQ(mesh.FaceEdges[1][0], shared);
    EXPECT_FALSE(mesh.IsBoundaryEdge(shared));
    // Face 0 comes first among the records of the edge and so fixes its direction.
    EXPECT_EQ(mesh.Edges[shared].first, 1);
    EXPECT_EQ(mesh.EdgeFaces[shared][0], 0);
    EXPECT_EQ(mesh.EdgeFaces[shared][1], 1);
    EXPECT_EQ(mesh.NeighbourFace(0, 1), 1);
    // The pair gives the neighbour and the number of the shared edge inside that neighbour. Asking
    // again with the answer leads back: (0, 1) gives (1, 0), and (1, 0) gives (0, 1).
    EXPECT_EQ(mesh.NeighbourFaceAndEdge(0, 1), (std::pair<int, int>(1, 0)));
    EXPECT_EQ(mesh.NeighbourFaceAndEdge(1, 0), (std::pair<int, int>(0, 1)));
    // Edge 1 of face 1 runs from 1 to 3 and is a border, so both numbers are -1.
    EXPECT_EQ(mesh.NeighbourFaceAndEdge(1, 1), (std::pair<int, int>(-1, -1)));
    std::vector<int> facesOf1;
    for (int f : mesh.VertexFaceIndices(1))
        facesOf1.push_back(f);
    EXPECT_EQ(facesOf1, (std::vector<int>{0, 1}));
}

TEST(RemeshingInputMesh, FansAndVertexTests)
{
    RemeshingInputMesh sphere = ToInputMesh(Icosphere(1));
    ASSERT_TRUE(sphere.BuildTopology(true));
    // Every vertex of a closed surface: the fan has exactly its faces, once each.
    for (std::size_t v = 0; v < sphere.Vertices.size(); ++v) {
        // The walk starts at the vertex's first listed face and needs the corner there as well,
        // since a face alone does not say which vertex to circle.
        const int f = sphere.VertexFace(int(v), 0);
        const int k = sphere.VertexFaceCorner(int(v), 0);
        EXPECT_EQ(sphere.FanFaceCount(f, k, nullptr), sphere.VertexFaceCount(int(v)));
    }

    // The six faces form a ring round the apex, vertex 0. Ignoring one face still leaves a
    // connected strip, but ignoring two that do not touch splits it: without 1 and 4, the groups
    // {2, 3} and {5, 0} remain.
    RemeshingInputMesh cone = ToInputMesh(OpenCone(6));
    ASSERT_TRUE(cone.BuildTopology(true));
    // Starting mid-fan at the apex walks both ways to the borders.
    EXPECT_EQ(cone.FanFaceCount(3, 0, nullptr), 6u);
    // A stopping face cuts the fan into the part reachable from the start.
    EXPECT_EQ(cone.FanFaceCount(3, 0, [](int f) { return f == 1 || f == 5; }), 3u);
    EXPECT_TRUE(cone.IsVertexManifold(0, nullptr));
    // Ignoring two faces on opposite sides splits the apex fan in two.
    EXPECT_FALSE(cone.IsVertexManifold(0, [](int f) { return f == 1 || f == 4; }));
    // The predicate names the faces to ignore, so only face 2 is left here, and one face is a
    // single fan.
    EXPECT_TRUE(cone.IsVertexManifold(0, [](int f) { return f != 2; }));
    // With every face ignored there is no second fan, so the vertex counts as manifold.
    EXPECT_TRUE(cone.IsVertexManifold(0, [](int) { return true; }));

    RemeshingInputMesh bowTie = ToInputMesh(BowTie());
    // Built unchecked, because the checked build refuses this soup and would leave no tables for
    // the queries.
    ASSERT_TRUE(bowTie.BuildTopology(false));
    EXPECT_TRUE(bowTie.HasNonManifoldVertex());
    EXPECT_FALSE(bowTie.IsVertexManifold(0, nullptr));
    EXPECT_FALSE(cone.HasNonManifoldVertex());

    // The vertices are looked at in several chunks: a second fan at the last
    // one, a triangle touching the sphere there only, is found as well.
    TriangleSoup touched = Icosphere(5);
    // Taken before the new points are added, so it stays the sphere's last vertex. Icosphere(5)
    // has 10 * 1024 + 2 = 10242 vertices, which makes it 10241.
    const int last = static_cast<int>(touched.vertices.size()) - 1;
    const auto at = touched.vertices[static_cast<std::size_t>(last)];
    // Both points lie outside the sphere and are shifted along different axes, so the added
    // triangle has an area and shares nothing but the vertex last with the sphere.
    touched.vertices.push_back({at[0] * 1.5f, at[1] * 1.5f, at[2] * 1.5f + 0.1f});
    touched.vertices.push_back({at[0] * 1.5f + 0.1f, at[1] * 1.5f, at[2] * 1.5f});
    touched.faces.push_back({last, last + 1, last + 2});
    // The plain sphere is the control: it shows that the find below comes from the added triangle.
    RemeshingInputMesh fine = ToInputMesh(Icosphere(5));
    ASSERT_TRUE(fine.BuildTopology(true));
    EXPECT_FALSE(fine.HasNonManifoldVertex());
    RemeshingInputMesh twoFans = ToInputMesh(touched);
    EXPECT_FALSE(twoFans.BuildTopology(true));
    // The same mesh can be built again after a refusal, this time without the vertex check.
    ASSERT_TRUE(twoFans.BuildTopology(false));
    EXPECT_TRUE(twoFans.HasNonManifoldVertex());
}

TEST(RemeshingInputMesh, RemoveMarkedVerticesMovesLastIntoGap)
{
    RemeshingInputMesh mesh = ToInputMesh(TwoOpposite());
    // A mark to recognise vertex 3 by after it has moved.
    mesh.Vertices[3].x = 42.0f;
    mesh.RemoveMarkedVertices({true, false, false, false});
    ASSERT_EQ(mesh.Vertices.size(), 3u);
    EXPECT_EQ(mesh.Vertices[0].x, 42.0f);
    // A corner that named the removed vertex becomes -1, while face 1 follows vertex 3 to its new
    // index: (2, 1, 3) turns into (2, 1, 0).
    EXPECT_EQ(mesh.Faces[0].vertex[0], -1);
    EXPECT_EQ(mesh.Faces[0].vertex[1], 1);
    EXPECT_EQ(mesh.Faces[1].vertex[2], 0);
    // Even without marks this drops faces that have a corner of -1. It has to run before
    // BuildTopology, as face 0 no longer names three vertices. Face 1 then moves to index 0.
    mesh.RemoveMarkedFaces({});
    ASSERT_EQ(mesh.Faces.size(), 1u);
    EXPECT_EQ(mesh.Faces[0].vertex[0], 2);
    ASSERT_TRUE(mesh.BuildTopology(true));
}

TEST(RemeshingInputMesh, RemoveMarkedFacesFillsGapsFromTheEnd)
{
    struct Case {
        // One mark per face, so Strip(3) has to supply six faces. In the first case the gaps at 1
        // and 3 are filled from the end by 5 and then 4, giving 0, 5, 2, 4. In the last case face
        // 5 is marked itself, so 4 fills the gap at 0.
        std::vector<bool> marks;
        std::vector<int> kept; // original indices, in their new order
    };
    const Case cases[] = {
        {{false, true, false, true, false, false}, {0, 5, 2, 4}},
        {{true, true, true, true, true, true}, {}},
        {{false, false, false, false, false, false}, {0, 1, 2, 3, 4, 5}},
        {{true, false, false, false, false, true}, {4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        RemeshingInputMesh mesh = ToInputMesh(Strip(3));
        // Stores the original index in a reserved field, which travels with the face and shows
        // where it ended up.
        for (std::size_t f = 0; f < mesh.Faces.size(); ++f)
            mesh.Faces[f].reserved[0] = int(f);
        mesh.RemoveMarkedFaces(c.marks);
        std::vector<int> kept;
        for (const auto& face : mesh.Faces)
            kept.push_back(face.reserved[0]);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(RemeshingInputMesh, ReorderingRenumbersAndTablesRebuild)
{
    RemeshingInputMesh mesh = ToInputMesh(TwoOpposite());
    // Reverses the numbering, so index i becomes 3 - i: face 0 turns from (0, 1, 2) into (3, 2, 1)
    // and face 1 from (2, 1, 3) into (1, 2, 0).
    mesh.ReorderVertices({3, 2, 1, 0});
    EXPECT_EQ(mesh.Faces[0].vertex[0], 3);
    EXPECT_EQ(mesh.Faces[1].vertex[2], 0);
    EXPECT_EQ(mesh.Vertices[0].x, ToInputMesh(TwoOpposite()).Vertices[3].x);
    mesh.ReorderFaces({1, 0});
    // The former face 1 now comes first. Its corners are unchanged by the face order, so the last
    // one is still 0.
    EXPECT_EQ(mesh.Faces[0].vertex[2], 0);
    // Built after both reorderings, since tables made earlier would hold the old vertex and face
    // indices.
    ASSERT_TRUE(mesh.BuildTopology(true));
    ExpectConsistentTables(mesh);
}
