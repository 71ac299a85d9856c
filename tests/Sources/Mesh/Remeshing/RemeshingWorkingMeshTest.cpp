/*
 * Exercises the link tables of the working mesh: how they are built, how edits such as flips,
 * splits and removals keep them up to date, and how the mesh is compacted and saved. The usual
 * path is to make a mesh from a small soup, call BuildTopology, edit, and then let
 * ExpectLinkedInvariants check the tables as a whole. The link queries and edge edits here come
 * after a successful BuildTopology, and a compacted mesh is built again before its links are
 * checked. Compacting and saving work from the vertices and faces alone. One long run of random
 * edits covers combinations that the small cases do not.
 */
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/Remeshing/WorkingMeshSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <QString>

#include <random>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;
using Mesh = RemeshingWorkingMesh;

// Runs accepted and refused soups through one table. A build is refused when two faces run along
// an edge in the same direction, when an edge has three faces, or when a face repeats a corner.
TEST(RemeshingWorkingMesh, BuildTopologyAnswersPerFixture)
{
    struct Case {
        const char* name;
        TriangleSoup soup;
        bool ok;
        // Expected undirected edges, or 0 for a refused mesh. Two triangles with one common side
        // have 3 + 3 - 1 = 5, and on a closed mesh each face adds one and a half: 320 faces give
        // 480 on the icosphere, 96 give 144 on the torus.
        std::size_t edges;
    };
    const Case cases[] = {
        {"single triangle", SingleTriangle(), true, 3},
        {"two opposite", TwoOpposite(), true, 5},
        {"two equal winding", TwoEqualWinding(), false, 0},
        {"three on one edge", ThreeOnOneEdge(), false, 0},
        {"face (0, 0, 1)", RepeatedCorner(), false, 0},
        {"no faces", VerticesOnly(), true, 0},
        {"icosphere", Icosphere(2), true, 480},
        {"torus", Torus(8, 6), true, 144},
        {"open cone", OpenCone(7), true, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = ToWorkingMesh(c.soup);
        ASSERT_EQ(mesh.BuildTopology(), c.ok);
        EXPECT_EQ(mesh.Edges.size(), c.edges);
        // A mesh without faces is accepted but has no links either, so it takes this path with the
        // refused ones.
        if (!c.ok || c.soup.faces.empty()) {
            // A refused mesh keeps no half-built links.
            EXPECT_TRUE(mesh.VertexLinksTable.empty() && mesh.FaceLinksTable.empty()
                        && mesh.EdgeLinksTable.empty());
            continue;
        }
        ExpectLinkedInvariants(mesh);
    }
    Mesh two = ToWorkingMesh(TwoOpposite());
    ASSERT_TRUE(two.BuildTopology());
    // A negative face index marks an empty side of an edge, so both entries at 0 or above mean
    // that the edge has a face on each side.
    const int shared = two.EdgeBetween(1, 2);
    EXPECT_GE(two.EdgeLinksTable[shared].face[0], 0);
    EXPECT_GE(two.EdgeLinksTable[shared].face[1], 0);
}

namespace {

// The links of a mesh as lists of numbers, for comparing two builds.
std::vector<int> LinksOf(const RemeshingWorkingMesh& m)
{
    // The order of the records is part of the comparison: two builds with the same links but
    // differently numbered edges count as different.
    std::vector<int> all;
    for (const auto& e : m.Edges)
        all.insert(all.end(), {e.vertex0, e.vertex1, e.deleted ? 1 : 0});
    for (const auto& fl : m.FaceLinksTable)
        for (int k = 0; k < 3; ++k)
            all.insert(all.end(), {fl.edge[k], fl.slot[k], fl.side[k]});
    for (const auto& el : m.EdgeLinksTable)
        all.insert(all.end(), {el.face[0], el.face[1], el.corner[0], el.corner[1]});
    for (const auto& vl : m.VertexLinksTable) {
        // A vertex has a varying number of faces and neighbours, so a marker starts its run.
        // Without it, an entry that moved from the end of one vertex to the start of the next
        // could leave the list unchanged.
        all.push_back(-100);
        all.insert(all.end(), vl.faces.begin(), vl.faces.end());
        all.insert(all.end(), vl.corners.begin(), vl.corners.end());
        for (const auto& n : vl.neighbours)
            all.insert(all.end(), {n.first, n.second.edge, n.second.end});
    }
    return all;
}

} // namespace

// The result must not depend on the number of threads, nor on what an earlier build left in the
// tables. The same torus is therefore linked under a cap of one thread, again over its own links,
// and once more from a fresh mesh, and all three lists must be equal.
TEST(RemeshingWorkingMesh, BuildTopologyOnThePoolGivesTheOneThreadLinks)
{
    // Large enough to be cut into parts of vertices on the pool.
    RemeshingWorkingMesh mesh = ToWorkingMesh(Torus(160, 64));
    std::vector<int> alone;
    {
        // The cap object lives only in this block, so the later builds run after it is gone.
        vexathread::ThreadCap one(1);
        ASSERT_TRUE(mesh.BuildTopology());
        alone = LinksOf(mesh);
    }
    ASSERT_TRUE(mesh.BuildTopology()); // over the links of the last build
    EXPECT_EQ(LinksOf(mesh), alone);
    RemeshingWorkingMesh fresh = ToWorkingMesh(Torus(160, 64));
    ASSERT_TRUE(fresh.BuildTopology());
    EXPECT_EQ(LinksOf(fresh), alone);
    ExpectLinkedInvariants(fresh);

    // A face given twice anywhere refuses the whole mesh, and no link stays.
    mesh.AddFace(mesh.Faces[5000].vertex0, mesh.Faces[5000].vertex1, mesh.Faces[5000].vertex2, false);
    EXPECT_FALSE(mesh.BuildTopology());
    EXPECT_TRUE(mesh.Edges.empty());
    EXPECT_TRUE(mesh.VertexLinksTable.empty());
}

// Removing records renumbers what stays. Vertices 0, 2, 3 and 4 survive and become 0, 1, 2 and 3,
// so face (3, 2, 4) must come out as (2, 1, 3).
TEST(RemeshingWorkingMesh, CompactDropsUnusedAndDeleted)
{
    Mesh mesh = ToWorkingMesh(WithVertices(6, {{0, 2, 3}, {3, 2, 4}, {1, 3, 4}}));
    mesh.Vertices[5].x = 50; // live but used by no face
    mesh.Faces[2].deleted = true; // leaves vertex 1 unused too
    mesh.Compact();
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    ASSERT_EQ(mesh.Faces.size(), 2u);
    EXPECT_EQ(mesh.Faces[1].vertex0, 2);
    EXPECT_EQ(mesh.Faces[1].vertex2, 3);
    // The old edges would refer to the old numbers, so none may remain and the topology has to be
    // built again.
    EXPECT_TRUE(mesh.Edges.empty());
    EXPECT_TRUE(mesh.BuildTopology());
}

// An edge that was only marked deleted can still be found through its end vertices. A new face
// over the same corners must revive that record; a second record for 0-1 would give the pair two
// ids.
TEST(RemeshingWorkingMesh, AddFaceReusesDeletedEdgeRecord)
{
    Mesh mesh = ToWorkingMesh(TwoOpposite());
    ASSERT_TRUE(mesh.BuildTopology());
    const int e = mesh.EdgeBetween(0, 1);
    mesh.RemoveFace(0, true, false);
    mesh.RemoveEdge(e, false); // marks only: the neighbour entry stays
    const std::size_t edges = mesh.Edges.size();
    ASSERT_TRUE(mesh.Edges[e].deleted);
    const int f = mesh.AddFace(0, 1, 2, true);
    // An unchanged count shows that none of the three sides of the new face got a fresh record.
    EXPECT_EQ(mesh.Edges.size(), edges);
    EXPECT_FALSE(mesh.Edges[e].deleted);
    EXPECT_EQ(mesh.FaceLinksTable[f].edge[0], e);
    ExpectLinkedInvariants(mesh);
}

// The vectors are compared exactly, so the start and the direction of the walk are fixed along
// with the members. Around an inner vertex the ring is closed and its first vertex is not repeated
// at the end.
TEST(RemeshingWorkingMesh, OneRing)
{
    Mesh cone = ToWorkingMesh(OpenCone(5));
    ASSERT_TRUE(cone.BuildTopology());
    EXPECT_EQ(cone.OneRing(0), (std::vector<int>{1, 2, 3, 4, 5}));
    // A border vertex starts at its border edge and ends at the other one.
    EXPECT_EQ(cone.OneRing(1), (std::vector<int>{2, 0, 5}));

    Mesh bowTie = ToWorkingMesh(BowTie());
    ASSERT_TRUE(bowTie.BuildTopology());
    // An empty ring is the answer when the faces around a vertex do not form one connected fan.
    // The build itself accepts such a mesh, so callers have to check for it.
    EXPECT_TRUE(bowTie.OneRing(0).empty());

    Mesh sphere = ToWorkingMesh(Icosphere(1));
    ASSERT_TRUE(sphere.BuildTopology());
    // The 12 corners of the icosahedron keep five neighbours after a subdivision, while the
    // midpoints added after them, such as vertex 20, have six.
    EXPECT_EQ(sphere.OneRing(0).size(), 5u);
    EXPECT_EQ(sphere.OneRing(20).size(), 6u);
}

// The faces (0, 1, 2) and (0, 2, 3) are replaced by two that share 1-3. Edge ids taken before a
// flip may be dead afterwards, so the test looks edges up again by their end vertices.
TEST(RemeshingWorkingMesh, FlipTurnsTheSquareDiagonal)
{
    Mesh square = ToWorkingMesh(WithVertices(4, {{0, 1, 2}, {0, 2, 3}}));
    ASSERT_TRUE(square.BuildTopology());
    const int diagonal = square.EdgeBetween(0, 2);
    const std::vector<int> quad = square.QuadEdges(diagonal);
    // Compared as a set, because only the four sides matter here and not the order in which they
    // are returned.
    EXPECT_EQ(std::set<int>(quad.begin(), quad.end()),
              (std::set<int>{square.EdgeBetween(0, 1), square.EdgeBetween(1, 2), square.EdgeBetween(2, 3),
                             square.EdgeBetween(3, 0)}));
    const int flipped = square.FlipEdge(diagonal);
    // The new diagonal is a fresh record (the square's border edges lost both
    // faces with the old ones and were renewed too).
    EXPECT_GE(flipped, 5);
    EXPECT_EQ(square.EdgeBetween(1, 3), flipped);
    EXPECT_TRUE(square.Edges[diagonal].deleted);
    EXPECT_FALSE(square.HasLiveEdge(0, 2));
    EXPECT_TRUE(square.HasLiveEdge(1, 3));
    // Each of the two new faces runs along the diagonal in its own direction, so both half-edges
    // must be in use.
    EXPECT_TRUE(square.IsHalfEdgeTaken(1, 3) && square.IsHalfEdgeTaken(3, 1));
    ExpectLinkedInvariants(square);
    // A border edge cannot flip and stays as it was.
    const int border = square.EdgeBetween(0, 1);
    // A refused flip is reported as -1, which callers must tell apart from a new edge id.
    EXPECT_EQ(square.FlipEdge(border), -1);
    EXPECT_FALSE(square.Edges[border].deleted);
}

// A split point may coincide with the end where the split starts. It then replaces that vertex:
// vertex 0 is deleted, and its edges to 1 and 3 pass to onStart.
TEST(RemeshingWorkingMesh, SplitWithVertexOnTheStartTakesOverItsLinks)
{
    Mesh square = ToWorkingMesh(WithVertices(4, {{0, 1, 2}, {0, 2, 3}}));
    ASSERT_TRUE(square.BuildTopology());
    const int diagonal = square.EdgeBetween(0, 2);
    // The stored order of an edge's ends is not assumed. This picks the end that is vertex 0,
    // since the split points are listed from that end onwards.
    const int fromEnd = square.Edges[diagonal].vertex0 == 0 ? 0 : 1;
    const Mesh::Vertex p0 = square.Vertices[0]; // copies: AddVertex grows the array
    const Mesh::Vertex p2 = square.Vertices[2];
    const int onStart = square.AddVertex(p0.x, p0.y, p0.z);
    const int middle = square.AddVertex((p0.x + p2.x) / 2, (p0.y + p2.y) / 2, (p0.z + p2.z) / 2);
    square.SplitEdgeWithVertices(diagonal, fromEnd, {onStart, middle});
    EXPECT_TRUE(square.Vertices[0].deleted);
    EXPECT_TRUE(square.HasLiveEdge(onStart, 1));
    EXPECT_TRUE(square.HasLiveEdge(onStart, 3));
    EXPECT_TRUE(square.HasLiveEdge(onStart, middle));
    EXPECT_TRUE(square.HasLiveEdge(middle, 2));
    EXPECT_FALSE(square.HasLiveEdge(onStart, 2));
    // Each of the two faces beside the diagonal is cut in two at the middle vertex, which makes
    // four.
    EXPECT_EQ(square.VertexLinksTable[middle].faces.size(), 4u);
    ExpectLinkedInvariants(square);
}

// Mixes about 50% flips, 30% splits, 10% face removals and 10% vertex removals. A pick that hits a
// deleted record or an unsuitable edge is passed over, so fewer than 3000 edits take place.
TEST(RemeshingWorkingMesh, RandomEditsKeepTheLinks)
{
    Mesh mesh = ToWorkingMesh(Icosphere(3));
    ASSERT_TRUE(mesh.BuildTopology());
    ExpectLinkedInvariants(mesh);
    // The fixed seed makes the sequence repeatable, so a failing step can be reached again.
    std::mt19937 random(12345);
    for (int step = 0; step < 3000; ++step) {
        const int op = int(random() % 10);
        if (op < 5) {
            const int e = int(random() % mesh.Edges.size());
            if (mesh.Edges[e].deleted)
                continue;
            const Mesh::EdgeLinks& el = mesh.EdgeLinksTable[e];
            if (el.face[0] < 0 || el.face[1] < 0)
                continue;
            // An edge runs from corner k to corner k + 1 of its face, so the corner opposite is k
            // + 2, taken modulo 3. For k = 2 that is (2 + 2) % 3 = 1.
            const int apex0 = mesh.Faces[el.face[0]].Corner((el.corner[0] + 2) % 3);
            const int apex1 = mesh.Faces[el.face[1]].Corner((el.corner[1] + 2) % 3);
            if (apex0 == apex1 || mesh.HasLiveEdge(apex0, apex1))
                continue; // callers check that the flip makes no duplicate edge
            ASSERT_GE(mesh.FlipEdge(e), 0);
        } else if (op < 8) {
            const int e = int(random() % mesh.Edges.size());
            if (mesh.Edges[e].deleted)
                continue;
            const Mesh::Edge edge = mesh.Edges[e];
            // Both ends are held by value, because the second AddVertex call still reads them
            // after the first one has grown the array.
            const Mesh::Vertex a = mesh.Vertices[edge.vertex0];
            const Mesh::Vertex b = mesh.Vertices[edge.vertex1];
            // The points lie at one third and two thirds from vertex0, in that order, to match the
            // start end 0 passed to the split.
            const int first = mesh.AddVertex((2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3, (2 * a.z + b.z) / 3);
            const int second = mesh.AddVertex((a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3, (a.z + 2 * b.z) / 3);
            mesh.SplitEdgeWithVertices(e, 0, {first, second});
        } else if (op < 9) {
            const int f = int(random() % mesh.Faces.size());
            if (!mesh.Faces[f].deleted)
                mesh.RemoveFace(f, true, true);
        } else {
            // Vertex removal leaves the ring's far edges with one face each.
            const int v = int(random() % mesh.Vertices.size());
            if (!mesh.Vertices[v].deleted && !mesh.VertexLinksTable[v].faces.empty()) {
                // The spokes and the far edges must both have two faces. A far edge that had only
                // the removed face would be left with none.
                bool interior = true;
                for (int f : mesh.VertexLinksTable[v].faces)
                    for (int k = 0; k < 3; ++k) {
                        const int e = mesh.FaceLinksTable[f].edge[k];
                        interior = interior && mesh.EdgeLinksTable[e].face[0] >= 0
                                   && mesh.EdgeLinksTable[e].face[1] >= 0;
                    }
                if (interior)
                    mesh.RemoveVertex(v, true);
            }
        }
        if (step % 500 == 0)
            ExpectLinkedInvariants(mesh);
        // The invariant checks record a failure without leaving the test, so the loop stops here.
        // The step printed is where the failure was noticed; the edit behind it may lie further
        // back, since the full check runs only on some steps.
        if (HasFailure())
            FAIL() << "after step " << step;
    }
    ExpectLinkedInvariants(mesh);
    // What the edits left is still an oriented manifold with a border.
    mesh.Compact();
    EXPECT_TRUE(mesh.BuildTopology());
    ExpectLinkedInvariants(mesh);
}

// The number format must not follow the process locale, where 1.5 could be written as 1,5 and
// break the file. The mesh is saved and read back under both kinds of locale, with a deleted
// vertex and a deleted face that must not be written.
TEST(RemeshingWorkingMesh, SaveObjReadByTinyObjLoaderInAnyLocale)
{
    velmoratest::TempDir dir;
    Mesh mesh = ToWorkingMesh(TwoOpposite());
    mesh.Vertices[1].x = 1.5f;
    mesh.Vertices[0].deleted = true;
    mesh.Faces[0].deleted = true;
    auto load = [](const std::string& path, tinyobj::attrib_t& attrib, std::vector<tinyobj::shape_t>& shapes) {
        std::vector<tinyobj::material_t> materials;
        std::string warning, error;
        return tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path.c_str());
    };
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "C locale");
        // Held by pointer so that it is created only for the second pass, yet lasts to the end of
        // the loop body and covers both saving and loading.
        std::unique_ptr<meshtest::GermanNumericLocale> german;
        if (comma) {
            german = std::make_unique<meshtest::GermanNumericLocale>();
            if (!german->IsActive())
                GTEST_SKIP() << "no German locale can be made on this machine";
        }
        const std::string path = dir.File(comma ? "de.obj" : "c.obj");
        ASSERT_TRUE(mesh.SaveObj(QString::fromStdString(path)));
        const std::string text = meshtest::ReadFile(path);
        EXPECT_NE(text.find("v 1.50000000 "), std::string::npos) << text;
        // Numbers start at 1 and skip the deleted vertex 0. The two shifts cancel out, so face (2,
        // 1, 3) is written with the same digits.
        EXPECT_NE(text.find("\nf 2 1 3\n"), std::string::npos) << text; // vertex 1 is number 1
        EXPECT_EQ(text.find(','), std::string::npos);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        ASSERT_TRUE(load(path, attrib, shapes));
        // Three live vertices with three coordinates each.
        EXPECT_EQ(attrib.vertices.size(), 9u);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].mesh.indices.size(), 3u);
        EXPECT_FLOAT_EQ(attrib.vertices[0], 1.5f);
    }
}

// The folders in the path do not exist. SaveObj must report this through its result and not create
// them.
TEST(RemeshingWorkingMesh, SaveObjFailsCleanlyOnAnUnwritablePath)
{
    velmoratest::TempDir dir;
    Mesh mesh = ToWorkingMesh(SingleTriangle());
    EXPECT_FALSE(mesh.SaveObj(QString::fromStdString(dir.File("missing/folder/out.obj"))));
}
