/*
 * Runs the locality reordering on small generated meshes and compares its effect with what their
 * connectivity predicts. A face order is computed first, from a mesh or a flat index list, and the
 * vertex order is then derived from it by first use. The tests check that the face order is a
 * permutation with the expected walk, that the full reordering keeps the edges and leaves valid
 * links, and that a mesh which cannot be linked is refused. The last test repeats the reordering
 * step by step on a copy and demands identical tables.
 */
#include "Sources/Mesh/Remeshing/LocalityReordering.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/Sources/Mesh/Remeshing/InputMeshSupport.h"
#include "tests/Sources/Mesh/Remeshing/WorkingMeshSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

// Face i's corners land at positions 3i to 3i + 2, so dividing a position by three gives its face
// back.
std::vector<int> Flatten(const TriangleSoup& soup)
{
    std::vector<int> indices;
    for (const auto& f : soup.faces)
        indices.insert(indices.end(), f.begin(), f.end());
    return indices;
}

// Takes the order by value because it is sorted here. Equality with 0 to count - 1 rules out a
// missing, repeated or out-of-range index as well as a wrong length.
bool IsPermutation(std::vector<int> order, std::size_t count)
{
    std::sort(order.begin(), order.end());
    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    return order == expected;
}

} // namespace

TEST(LocalityReordering, SingleTriangle)
{
    RemeshingInputMesh mesh = ToInputMesh(SingleTriangle());
    ASSERT_TRUE(mesh.BuildTopology(true));
    const std::vector<int> faces = LocalityFaceOrder(mesh);
    EXPECT_EQ(faces, (std::vector<int>{0}));
    // Vertices are numbered as the ordered faces first name them, so face (0, 1, 2) leaves them as
    // they are.
    EXPECT_EQ(VertexOrderByFirstUse(mesh, faces), (std::vector<int>{0, 1, 2}));
}

TEST(LocalityReordering, FacelessFirstVertexStartsTheScanAtOne)
{
    // Vertex 0 has no face; vertex 3 is the first with faces after it.
    const std::vector<int> indices = {3, 4, 5, 1, 2, 3};
    // The list holds face 0 = (3, 4, 5) and face 1 = (1, 2, 3), which share only vertex 3. A walk
    // begun at the first face would give {0, 1}, so {1, 0} shows that the start is chosen by
    // vertex number.
    const std::vector<int> order = LocalityFaceOrder(indices, 6);
    // Vertex 1's only face comes first, then the fan continues to the other.
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
}

TEST(LocalityReordering, StripIsWalkedWithoutReturning)
{
    // Gives 80 faces over 82 vertices. Faces 2i and 2i + 1 form square i, so a face index divided
    // by two is its place along the strip.
    const TriangleSoup strip = Strip(40);
    const std::vector<int> order = LocalityFaceOrder(Flatten(strip), int(strip.vertices.size()));
    ASSERT_TRUE(IsPermutation(order, strip.faces.size()));
    // Each face after the first lies one step on along the strip (a face pair
    // at most) from the last: the walk never jumps back.
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The order within a square is left open: 0, 1, 3, 2, 4 passes, being squares 0, 0, 1, 1,
        // 2, while 0, 1, 4 fails because it skips square 1.
        EXPECT_GE(order[i] / 2, order[i - 1] / 2) << "at " << i;
        EXPECT_LE(order[i] / 2 - order[i - 1] / 2, 1) << "at " << i;
    }
}

TEST(LocalityReordering, ClosedSurfacesKeepTheirShape)
{
    // The sphere and the torus are closed, while the cone has a border ring, so edges with a
    // single face are covered too.
    for (const TriangleSoup& soup : {Icosphere(3), Torus(12, 8), OpenCone(9)}) {
        RemeshingInputMesh mesh = ToInputMesh(soup);
        ASSERT_TRUE(mesh.BuildTopology(true));
        // Reordering only renumbers, so this count must survive it. It also serves for the working
        // mesh below, which is made from the same soup.
        const std::size_t edges = mesh.Edges.size();
        ASSERT_TRUE(IsPermutation(LocalityFaceOrder(mesh), mesh.Faces.size()));
        ASSERT_TRUE(ReorderForLocality(mesh, true, false));
        EXPECT_EQ(mesh.Edges.size(), edges);
        EXPECT_FALSE(mesh.HasNonManifoldVertex());

        RemeshingWorkingMesh working = ToWorkingMesh(soup);
        ASSERT_TRUE(ReorderForLocality(working, false, true));
        EXPECT_EQ(working.Vertices.size(), soup.vertices.size());
        EXPECT_EQ(working.Edges.size(), edges);
        ExpectLinkedInvariants(working);
    }
}

TEST(LocalityReordering, WorkingMeshDropsIsolatedVertex)
{
    TriangleSoup soup = TwoOpposite();
    // The insertion moves old vertices 1 to 3 up by one, so the faces become (0, 2, 3) and (3, 2,
    // 4). The new vertex's x of 9 is outside the others' range of 0 to 2, which lets it be
    // recognised after renumbering.
    soup.vertices.insert(soup.vertices.begin() + 1, {9.0f, 9.0f, 9.0f});
    for (auto& f : soup.faces)
        for (int& v : f)
            v = v >= 1 ? v + 1 : v; // vertex 1 is now used by no face
    RemeshingWorkingMesh mesh = ToWorkingMesh(soup);
    ASSERT_TRUE(mesh.BuildTopology());
    ASSERT_TRUE(ReorderForLocality(mesh, false, true));
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    for (const auto& v : mesh.Vertices)
        EXPECT_NE(v.x, 9.0f);
    // Two triangles that share one edge have 3 + 3 - 1 = 5 edges.
    EXPECT_EQ(mesh.Edges.size(), 5u);
    ExpectLinkedInvariants(mesh);
}

TEST(LocalityReordering, RefusedMeshReportsFalseWithoutLinks)
{
    // Both faces walk edge 1-2 from 1 to 2, so they have no common orientation.
    RemeshingInputMesh input = ToInputMesh(TwoEqualWinding());
    EXPECT_FALSE(ReorderForLocality(input, true, false));
    EXPECT_TRUE(input.VertexFaces.empty() && input.Edges.empty());

    // Edge 0-1 has three faces, one more than a manifold edge can have.
    RemeshingWorkingMesh working = ToWorkingMesh(ThreeOnOneEdge());
    EXPECT_FALSE(ReorderForLocality(working, false, true));
    EXPECT_TRUE(working.VertexLinksTable.empty() && working.Edges.empty());
}

TEST(LocalityReordering, WorkingMeshRebuiltFromItsFaceListsAsFromItsFaces)
{
    // Enough vertices for the rebuild to split them into several ranges; the
    // flips leave the vertices' lists out of face order, and the removed
    // faces stay behind with their mark, as the relaxation leaves them.
    RemeshingWorkingMesh mesh = ToWorkingMesh(Icosphere(5));
    ASSERT_TRUE(mesh.BuildTopology());
    int flipped = 0;
    // The mesh has 30720 edges, so a step of 7 tries 4389 of them, spread over the whole surface.
    for (std::size_t e = 0; e < mesh.Edges.size(); e += 7) {
        // Only a flip that makes no second edge between two vertices.
        const auto& links = mesh.EdgeLinksTable[e];
        // The edge starts at corner[s] of its face, so two corners further on is the vertex
        // opposite it. A flip would join the two vertices found this way.
        const auto apex = [&](int s) {
            return mesh.Faces[static_cast<std::size_t>(links.face[s])].Corner((links.corner[s] + 2) % 3);
        };
        // The face tests must come first: a border edge has a negative face on one side, and apex
        // would use it as an index.
        if (links.face[0] < 0 || links.face[1] < 0 || mesh.HasLiveEdge(apex(0), apex(1)))
            continue;
        flipped += mesh.FlipEdge(static_cast<int>(e)) >= 0 ? 1 : 0;
    }
    // Without enough real flips the vertices' lists would stay in face order and the comparison
    // below would show little.
    ASSERT_GT(flipped, 1000);
    for (std::size_t f = 5; f < mesh.Faces.size(); f += 997)
        mesh.RemoveFace(static_cast<int>(f), true, false);
    // The copy is taken after the flips and removals but before the reordering, so both meshes
    // start from the same state.
    RemeshingWorkingMesh reference = mesh;

    ASSERT_TRUE(ReorderForLocality(mesh, false, true));
    // The steps one by one, the faces walked by the rebuild itself.
    const std::vector<int> vertexOrder = VertexOrderByFirstUse(reference, LocalityFaceOrder(reference));
    // The order has to be computed before the vertices move, and the links rebuilt after, since
    // they are stored by vertex number. The faces keep their slots, which the comparison of the
    // face tables relies on.
    reference.PermuteVertices(vertexOrder);
    ASSERT_TRUE(reference.BuildTopology());

    // Equal sizes are asserted first because the loops below index both meshes with one counter.
    ASSERT_EQ(mesh.Vertices.size(), reference.Vertices.size());
    ASSERT_EQ(mesh.VertexLinksTable.size(), reference.VertexLinksTable.size());
    ASSERT_EQ(mesh.Edges.size(), reference.Edges.size());
    // Mismatches are counted and checked once, so a broken rebuild does not report thousands of
    // failures. Coordinates are compared exactly, as a permutation moves values without computing
    // new ones.
    int differing = 0;
    for (std::size_t v = 0; v < mesh.Vertices.size(); ++v)
        differing += mesh.Vertices[v].x != reference.Vertices[v].x || mesh.Vertices[v].y != reference.Vertices[v].y
                             || mesh.Vertices[v].z != reference.Vertices[v].z
                         ? 1
                         : 0;
    for (std::size_t v = 0; v < mesh.VertexLinksTable.size(); ++v) {
        const auto& a = mesh.VertexLinksTable[v];
        const auto& b = reference.VertexLinksTable[v];
        // The sizes are compared before the contents because the loops below are bounded by a's
        // lists alone. The second one advances j with no end test of its own.
        bool same = a.faces.size() == b.faces.size() && a.corners.size() == b.corners.size()
                    && a.neighbours.size() == b.neighbours.size();
        // Entries are compared place by place, so the same faces in another order count as a
        // difference.
        for (std::size_t i = 0; same && i < a.faces.size(); ++i)
            same = a.faces[i] == b.faces[i] && a.corners[i] == b.corners[i];
        for (auto i = a.neighbours.begin(), j = b.neighbours.begin(); same && i != a.neighbours.end(); ++i, ++j)
            same = i->first == j->first && i->second.edge == j->second.edge && i->second.end == j->second.end;
        differing += same ? 0 : 1;
    }
    for (std::size_t e = 0; e < mesh.Edges.size(); ++e)
        differing += mesh.Edges[e].vertex0 != reference.Edges[e].vertex0
                             || mesh.Edges[e].vertex1 != reference.Edges[e].vertex1
                             || mesh.Edges[e].deleted != reference.Edges[e].deleted
                         ? 1
                         : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(meshtest::SameBytes(mesh.FaceLinksTable, reference.FaceLinksTable));
    EXPECT_TRUE(meshtest::SameBytes(mesh.EdgeLinksTable, reference.EdgeLinksTable));
    ExpectLinkedInvariants(mesh);
}
