#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using meshtest::AddLooseTriangle;
using meshtest::ErrorCapture;
using vmesh::Float2;
using vmesh::Float3;

namespace {

// Entry of face f across edge e: (adjacent face, its edge number).
std::pair<int32_t, int32_t> Across(const OrbMesh& mesh, size_t f, int e)
{
    return {mesh.FaceFace()[6 * f + e], mesh.FaceFace()[6 * f + 3 + e]};
}

} // namespace

TEST(OrbMeshTopology, SingleTriangleEdgesPointAtThemselves)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mesh.UpdateTopology();
    ASSERT_TRUE(mesh.IsFaceFaceValid());
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(Across(mesh, 0, e), std::make_pair(0, e));
}

TEST(OrbMeshTopology, TrianglesWithDuplicatedPositionsAreAdjacentAcrossTheSharedEdge)
{
    // Loose triangles: the shared edge exists twice with different position
    // indices, once in each direction.
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}); // edge 2: (1,1)-(0,0)
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}); // edge 0: (0,0)-(1,1)
    mesh.UpdateFaceFaceTopology();
    EXPECT_EQ(Across(mesh, 0, 2), std::make_pair(1, 0));
    EXPECT_EQ(Across(mesh, 1, 0), std::make_pair(0, 2));
    // The outer edges are borders.
    EXPECT_EQ(Across(mesh, 0, 0), std::make_pair(0, 0));
    EXPECT_EQ(Across(mesh, 1, 2), std::make_pair(1, 2));
}

TEST(OrbMeshTopology, NonManifoldEdgeFormsACycleThroughAllItsFaces)
{
    OrbMesh mesh;
    // Three fins on the edge (0,0,0)-(1,0,0), each using it as edge 0.
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, -1, 0});
    mesh.UpdateFaceFaceTopology();

    std::set<int32_t> visited;
    int32_t face = 0;
    for (int step = 0; step < 3; ++step) {
        visited.insert(face);
        const auto next = Across(mesh, face, 0);
        EXPECT_EQ(next.second, 0);
        face = next.first;
    }
    EXPECT_EQ(face, 0) << "the walk returns to its start after three steps";
    EXPECT_EQ(visited, (std::set<int32_t>{0, 1, 2}));

    // The non-manifold edge still joins everything into one component.
    const std::vector<OrbMesh::Component> components = mesh.ConnectedComponents();
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].faceCount, 3);
}

// Enough fins for the edge sort to run on several threads, their shared
// edges written with 0.0 in one fin and -0.0 in the next: each cycle runs
// through the fins in face order, the same however the sort splits.
TEST(OrbMeshTopology, ManyNonManifoldEdgesCycleInFaceOrder)
{
    OrbMesh mesh;
    const int fans = 30000;
    for (int k = 0; k < fans; ++k) {
        const float x = float(k);
        AddLooseTriangle(mesh, {x, 0.0f, 0.0f}, {x + 0.5f, 0.0f, 0.0f}, {x, 1.0f, 0.0f});
        AddLooseTriangle(mesh, {x, -0.0f, -0.0f}, {x + 0.5f, -0.0f, 0.0f}, {x, 0.0f, 1.0f});
        AddLooseTriangle(mesh, {x, 0.0f, 0.0f}, {x + 0.5f, 0.0f, -0.0f}, {x, -1.0f, 0.0f});
    }
    mesh.UpdateFaceFaceTopology();
    int wrong = 0;
    for (int k = 0; k < fans; ++k) {
        const int32_t first = 3 * k;
        wrong += Across(mesh, size_t(first), 0) != std::make_pair(first + 1, 0);
        wrong += Across(mesh, size_t(first + 1), 0) != std::make_pair(first + 2, 0);
        wrong += Across(mesh, size_t(first + 2), 0) != std::make_pair(first, 0);
        wrong += Across(mesh, size_t(first + 1), 1) != std::make_pair(first + 1, 1); // a border
    }
    EXPECT_EQ(wrong, 0);
}

TEST(OrbMeshTopology, DegenerateFaceIsMarkedDeletedAndKeepsMinusOne)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddLooseTriangle(mesh, {5, 5, 5}, {6, 5, 5}, {5, 5, 5}); // corners 0 and 2 coincide
    mesh.UpdateTopology();
    EXPECT_FALSE(mesh.IsFaceDeleted(0));
    EXPECT_TRUE(mesh.IsFaceDeleted(1));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mesh.FaceFace()[6 + i], -1);
    // The lists built afterwards leave the deleted face out.
    EXPECT_TRUE(mesh.VertexFaces(3).faces.empty());
    EXPECT_TRUE(mesh.PositionFaces(3).faces.empty());
    EXPECT_TRUE(mesh.IsVertexFaceValid());
    EXPECT_TRUE(mesh.IsPositionFaceValid());
}

TEST(OrbMeshTopology, FaceWithDeletedVertexRecordIsDroppedFromTheEdges)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, -1, 0});
    mesh.MarkVertexDeleted(4);
    const std::vector<OrbMesh::Edge> edges = mesh.CollectEdges();
    EXPECT_EQ(edges.size(), 3u);
    EXPECT_TRUE(mesh.IsFaceDeleted(1));
}

TEST(OrbMeshTopology, EmptyMeshGetsEmptyValidTables)
{
    OrbMesh mesh;
    mesh.AddVertex({1, 2, 3}, {0, 0, 1}, {0, 0}, -1);
    mesh.UpdateTopology();
    EXPECT_TRUE(mesh.IsFaceFaceValid());
    EXPECT_TRUE(mesh.IsVertexFaceValid());
    EXPECT_TRUE(mesh.IsPositionFaceValid());
    EXPECT_TRUE(mesh.FaceFace().empty());
    EXPECT_TRUE(mesh.VertexFaces(0).faces.empty());
    EXPECT_TRUE(mesh.PositionFaces(0).faces.empty());
}

TEST(OrbMeshTopology, SharedGridAdjacencyListsAndNeighbours)
{
    OrbMesh mesh = meshtest::MakeGrid(2, true); // 3 x 3 points, 8 faces
    mesh.UpdateTopology();

    // The centre point (index 4) is used by six faces, each at one corner.
    const OrbMesh::AdjacencyEntry& centre = mesh.VertexFaces(4);
    ASSERT_EQ(centre.faces.size(), 6u);
    for (size_t i = 0; i < centre.faces.size(); ++i) {
        const OrbMesh::Face& face = mesh.Faces()[centre.faces[i]];
        EXPECT_EQ(face.corner[centre.corners[i]], 4);
    }
    EXPECT_EQ(mesh.PositionNeighbours(4), (std::set<int32_t>{0, 1, 3, 5, 7, 8}));
    EXPECT_EQ(mesh.PositionNeighbours(0), (std::set<int32_t>{1, 3, 4}));

    // Points 0 and 4 share faces 0 and 1 (the lower left square).
    EXPECT_EQ(mesh.FacesOfPositionPair(0, 4), (std::vector<uint64_t>{0, 1}));
    EXPECT_TRUE(mesh.FacesOfPositionPair(0, 8).empty());

    // Every interior edge links two faces both ways, and each entry's edge
    // number names the same edge from the other side.
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        for (int e = 0; e < 3; ++e) {
            const auto across = Across(mesh, f, e);
            EXPECT_EQ(Across(mesh, across.first, across.second), std::make_pair(int32_t(f), e));
            const OrbMesh::Edge mine = mesh.GetEdge(f, e);
            const OrbMesh::Edge theirs = mesh.GetEdge(across.first, across.second);
            EXPECT_TRUE(mine.a == theirs.a && mine.b == theirs.b);
        }
    }
}

TEST(OrbMeshTopology, LargeAdjacencyListsHoldEveryUseInFaceOrder)
{
    // Enough elements for the lists to be filled in several parts, records
    // sharing positions, and after a rebuild with faces deleted.
    std::mt19937 random(5);
    OrbMesh mesh;
    constexpr int32_t kPositions = 23000, kRecords = 37000, kFaces = 52000;
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (int32_t p = 0; p < kPositions; ++p)
        mesh.AddPosition({coordinate(random), coordinate(random), coordinate(random)});
    std::uniform_int_distribution<int32_t> position(0, kPositions - 1), record(0, kRecords - 1);
    for (int32_t v = 0; v < kRecords; ++v)
        mesh.AddVertexRecord(position(random), -1, -1, -1);
    for (int32_t f = 0; f < kFaces; ++f)
        mesh.AddFace(record(random), record(random), record(random), -1);

    const auto expectListsOfTheFaces = [&mesh](const char* when) {
        std::vector<OrbMesh::AdjacencyEntry> byRecord(mesh.Vertices().size()), byPosition(mesh.Positions().size());
        for (size_t f = 0; f < mesh.Faces().size(); ++f) {
            if (mesh.IsFaceDeleted(f))
                continue;
            for (uint64_t k = 0; k < 3; ++k) {
                const auto v = static_cast<size_t>(mesh.Faces()[f].corner[k]);
                byRecord[v].faces.push_back(f);
                byRecord[v].corners.push_back(k);
                const auto p = static_cast<size_t>(mesh.Vertices()[v].position);
                byPosition[p].faces.push_back(f);
                byPosition[p].corners.push_back(k);
            }
        }
        int wrong = 0;
        for (size_t v = 0; v < byRecord.size(); ++v)
            wrong += mesh.VertexFaces(v).faces != byRecord[v].faces || mesh.VertexFaces(v).corners != byRecord[v].corners;
        for (size_t p = 0; p < byPosition.size(); ++p)
            wrong += mesh.PositionFaces(p).faces != byPosition[p].faces
                  || mesh.PositionFaces(p).corners != byPosition[p].corners;
        EXPECT_EQ(wrong, 0) << when;
    };
    mesh.UpdateTopology();
    expectListsOfTheFaces("built");
    for (size_t f = 0; f < mesh.Faces().size(); f += 3)
        mesh.MarkFaceDeleted(f);
    mesh.UpdateTopology();
    expectListsOfTheFaces("built again with faces deleted");
    mesh.Cleanup(OrbMesh::ProgressCallback());
    mesh.UpdateTopology();
    expectListsOfTheFaces("built after a clean-up");
}

TEST(OrbMeshTopology, ConnectedComponentsInOrderOfLowestFace)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});     // island A
    AddLooseTriangle(mesh, {10, 0, 0}, {11, 0, 0}, {10, 1, 0});  // island B
    AddLooseTriangle(mesh, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});     // island A
    AddLooseTriangle(mesh, {20, 0, 0}, {21, 0, 0}, {20, 1, 0});  // island C, deleted
    mesh.MarkFaceDeleted(3);
    mesh.UpdateTopology();
    const std::vector<OrbMesh::Component> components = mesh.ConnectedComponents();
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].faces, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(components[1].faces, (std::vector<int32_t>{1}));
}

TEST(OrbMeshTopology, NaNPositionsNeitherCrashNorJoin)
{
    // Sorting edges with NaN keys must stay a valid sort; NaN edges match
    // nothing and stay borders.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OrbMesh mesh;
    for (int i = 0; i < 200; ++i)
        AddLooseTriangle(mesh, {nan, float(i), 0}, {float(i), nan, 1}, {0, 0, nan});
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mesh.UpdateTopology();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(Across(mesh, f, e), std::make_pair(int32_t(f), e));
    }
}

TEST(OrbMeshTopology, ChangingOperationsClearTheFlagsTheyInvalidate)
{
    OrbMesh mesh = meshtest::MakeGrid(1, true);
    const auto allValid = [&mesh]() {
        mesh.UpdateTopology();
        mesh.UpdateBoundingBox();
    };

    allValid();
    mesh.AddFace(0, 1, 2, -1);
    EXPECT_FALSE(mesh.IsFaceFaceValid());
    EXPECT_FALSE(mesh.IsVertexFaceValid());
    EXPECT_FALSE(mesh.IsPositionFaceValid());
    EXPECT_TRUE(mesh.IsBoundingBoxValid());

    allValid();
    mesh.AddVertex({9, 9, 9}, {0, 0, 1}, {0, 0}, -1);
    EXPECT_TRUE(mesh.IsFaceFaceValid());
    EXPECT_FALSE(mesh.IsVertexFaceValid());
    EXPECT_FALSE(mesh.IsPositionFaceValid());
    EXPECT_FALSE(mesh.IsBoundingBoxValid());

    allValid();
    mesh.AddVertices(2, false);
    EXPECT_FALSE(mesh.IsVertexFaceValid());
    EXPECT_FALSE(mesh.IsPositionFaceValid()) << "new positions outgrow the position-face table";
    EXPECT_FALSE(mesh.IsBoundingBoxValid());

    // Moving a position changes which faces meet and the box.
    allValid();
    mesh.SetPosition(0, {-5, 0, 0});
    EXPECT_FALSE(mesh.IsFaceFaceValid());
    EXPECT_FALSE(mesh.IsPositionFaceValid());
    EXPECT_FALSE(mesh.IsBoundingBoxValid());
    EXPECT_TRUE(mesh.IsVertexFaceValid());

    allValid();
    mesh.AddTexCoord(0.5f, 0.5f);
    EXPECT_TRUE(mesh.IsFaceFaceValid());
    EXPECT_TRUE(mesh.IsVertexFaceValid());
    EXPECT_TRUE(mesh.IsPositionFaceValid());
    EXPECT_TRUE(mesh.IsBoundingBoxValid());
}

TEST(OrbMeshTopology, AddVerticesWithAndWithoutTexCoords)
{
    OrbMesh mesh;
    mesh.AddVertices(2, false);
    EXPECT_EQ(mesh.Vertices()[1].texCoord, -1);
    mesh.AddVertices(1, true);
    mesh.AddVertices(1, false);
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_EQ(mesh.Vertices()[2].texCoord, 0);
    EXPECT_EQ(mesh.Vertices()[3].texCoord, 0) << "reuses the last texture coordinate";
    EXPECT_EQ(mesh.Vertices()[3].position, 3);
    EXPECT_EQ(mesh.Vertices()[3].normal, 3);
    EXPECT_EQ(mesh.Vertices()[3].extra, -1);
    EXPECT_EQ(mesh.TexCoords().size(), 1u);
}

TEST(OrbMeshTopology, MirrorTwiceRestoresAndClearsStaleTables)
{
    OrbMesh mesh = meshtest::MakeGrid(2, true);
    mesh.SetPosition(4, {1, 1, 0.5f});
    mesh.UpdateTopology();
    mesh.UpdateBoundingBox();
    const OrbMesh original(mesh);

    mesh.MirrorAxis(0);
    EXPECT_FALSE(mesh.IsFaceFaceValid());
    EXPECT_FALSE(mesh.IsVertexFaceValid());
    EXPECT_FALSE(mesh.IsPositionFaceValid());
    EXPECT_EQ(mesh.Faces()[0].corner[0], original.Faces()[0].corner[1]);
    EXPECT_FLOAT_EQ(mesh.BoundingBox().min.x, -2.0f);
    EXPECT_FLOAT_EQ(mesh.BoundingBox().max.x, 0.0f);
    // The box stays what a fresh computation gives.
    ASSERT_TRUE(mesh.IsBoundingBoxValid());
    OrbMesh fresh(mesh);
    fresh.SetPosition(0, fresh.Positions()[0]);
    fresh.UpdateBoundingBox();
    EXPECT_TRUE(fresh.BoundingBox().min == mesh.BoundingBox().min);
    EXPECT_TRUE(fresh.BoundingBox().max == mesh.BoundingBox().max);

    // Mirrored faces still get consistent adjacency once rebuilt.
    mesh.UpdateTopology();
    for (int e = 0; e < 3; ++e) {
        const auto across = Across(mesh, 0, e);
        EXPECT_EQ(Across(mesh, across.first, across.second), std::make_pair(0, e));
    }

    mesh.MirrorAxis(0);
    EXPECT_TRUE(mesh.Positions()[4] == original.Positions()[4]);
    EXPECT_TRUE(mesh.Normals()[4] == original.Normals()[4]);
    EXPECT_EQ(mesh.Faces()[3].corner[0], original.Faces()[3].corner[0]);
    EXPECT_TRUE(mesh.BoundingBox().min == original.BoundingBox().min);
    EXPECT_TRUE(mesh.BoundingBox().max == original.BoundingBox().max);

    mesh.MirrorAxis(3); // no such axis
    EXPECT_TRUE(mesh.Positions()[4] == original.Positions()[4]);
}

TEST(OrbMeshTopology, FlipYZTurnsTheBoxAlong)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {2, 2, 2}, {3, 2, 2}, {2, 5, 4});
    mesh.UpdateBoundingBox();
    mesh.FlipYZ();
    EXPECT_TRUE(mesh.Positions()[2] == (Float3{2, -5, -4}));
    EXPECT_TRUE(mesh.Normals()[0] == (Float3{0, 0, -1}));
    ASSERT_TRUE(mesh.IsBoundingBoxValid());
    EXPECT_TRUE(mesh.BoundingBox().min == (Float3{2, -5, -4}));
    EXPECT_TRUE(mesh.BoundingBox().max == (Float3{3, -2, -2}));
}

TEST(OrbMeshTopology, RotateAxesFourTimesRestores)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {1, 2, 3}, {4, 5, 6}, {7, 8, 10});
    mesh.UpdateBoundingBox();
    const OrbMesh original(mesh);

    mesh.RotateAxes(0, 1);
    EXPECT_TRUE(mesh.Positions()[0] == (Float3{-2, 1, 3}));
    EXPECT_TRUE(mesh.BoundingBox().min == (Float3{-8, 1, 3}));
    EXPECT_TRUE(mesh.BoundingBox().max == (Float3{-2, 7, 10}));
    for (int i = 0; i < 3; ++i)
        mesh.RotateAxes(0, 1);
    for (size_t i = 0; i < original.Positions().size(); ++i)
        EXPECT_TRUE(mesh.Positions()[i] == original.Positions()[i]);
    EXPECT_TRUE(mesh.BoundingBox().min == original.BoundingBox().min);
    EXPECT_TRUE(mesh.BoundingBox().max == original.BoundingBox().max);

    mesh.RotateAxes(1, 1);
    mesh.RotateAxes(0, 3);
    EXPECT_TRUE(mesh.Positions()[0] == original.Positions()[0]);

    Float3 single{1, 2, 3};
    OrbMesh::RotateAxes(single, 2, 0);
    EXPECT_TRUE(single == (Float3{3, 2, -1}));
}

TEST(OrbMeshTopology, FaceNormals)
{
    OrbMesh mesh;
    AddLooseTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}); // no area
    AddLooseTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mesh.MarkVertexDeleted(7);

    EXPECT_TRUE(mesh.FaceNormal(0, false) == (Float3{0, 0, 4}));
    EXPECT_TRUE(mesh.FaceNormal(0, true) == (Float3{0, 0, 1}));
    const Float3 flat = mesh.FaceNormal(1, true);
    EXPECT_TRUE(flat == (Float3{0, 0, 0})) << "no NaN for a face without area";
    EXPECT_TRUE(mesh.FaceNormal(2, false) == (Float3{0, 0, 0})) << "a deleted vertex record";
    mesh.MarkFaceDeleted(0);
    EXPECT_TRUE(mesh.FaceNormal(0, false) == (Float3{0, 0, 0}));
}

TEST(OrbMeshTopology, EdgeOrdersItsEndpoints)
{
    const OrbMesh::Edge forward({1, 2, 3}, {1, 2, 4}, 7, 2);
    const OrbMesh::Edge backward({1, 2, 4}, {1, 2, 3}, 8, 0);
    EXPECT_TRUE(forward.a == backward.a && forward.b == backward.b);
    EXPECT_TRUE(forward.a == (Float3{1, 2, 3}));
    EXPECT_EQ(forward.face, 7);
    EXPECT_EQ(forward.edge, 2);
}

TEST(OrbMeshTopology, CheckFaceFaceTopologyAsksForAnUpdate)
{
    OrbMesh mesh = meshtest::MakeGrid(1, true);
    ErrorCapture errors;
    EXPECT_FALSE(mesh.CheckFaceFaceTopology());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "ERROR: Error. Update face-face topology before checking!");
    mesh.UpdateFaceFaceTopology();
    EXPECT_TRUE(mesh.CheckFaceFaceTopology());
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(OrbMeshTopology, CopyTakesOnlyCurrentTables)
{
    OrbMesh mesh = meshtest::MakeGrid(2, true);
    mesh.UpdateTopology();
    mesh.UpdateBoundingBox();
    OrbMesh copy;
    copy.CopyFrom(mesh);
    EXPECT_TRUE(copy.IsFaceFaceValid());
    EXPECT_EQ(copy.FaceFace(), mesh.FaceFace());
    EXPECT_TRUE(copy.BoundingBox().max == mesh.BoundingBox().max);

    mesh.AddFace(0, 1, 4, 3);
    OrbMesh second(mesh);
    EXPECT_FALSE(second.IsFaceFaceValid());
    EXPECT_TRUE(second.FaceFace().empty());
    EXPECT_EQ(second.Faces().size(), mesh.Faces().size());
    EXPECT_EQ(second.Faces().back().tag, 3);

    second.CopyFrom(second);
    EXPECT_EQ(second.Faces().size(), mesh.Faces().size());
}

namespace {

// Random faces over a few records per position on a 4x4x2 lattice: many
// shared, non-manifold and repeated edges, faces whose corners share a
// position, faces with a deleted or out-of-range record. order lists the
// lattice points in the positions' index order.
OrbMesh LatticeFaces(const std::vector<Float3>& points, const std::vector<size_t>& order, unsigned seed)
{
    OrbMesh mesh;
    std::vector<size_t> slot(points.size());
    for (size_t i = 0; i < order.size(); ++i)
        slot[order[i]] = i;
    for (size_t i : order)
        mesh.AddPosition(points[i]);
    std::mt19937 random(seed);
    const int32_t recordsPer = 3;
    for (size_t point = 0; point < points.size(); ++point) {
        for (int32_t r = 0; r < recordsPer; ++r)
            mesh.AddVertexRecord(int32_t(slot[point]), -1, -1, r);
    }
    const int32_t records = int32_t(mesh.Vertices().size());
    for (int f = 0; f < 4000; ++f) {
        int32_t c[3];
        for (int32_t& corner : c)
            corner = int32_t(random() % points.size()) * recordsPer + int32_t(random() % recordsPer);
        if (f % 97 == 0)
            c[1] = records + 5;
        mesh.AddFace(c[0], c[1], c[2], -1);
    }
    mesh.MarkVertexDeleted(7);
    return mesh;
}

} // namespace

// Positions unique and in the value order take the build on position
// indices; a mesh with the same faces over shuffled positions takes the
// build on coordinates. Both must give the same table and the same
// degenerate faces, also when two positions differ only in the sign of a
// zero (equal coordinates at two indices).
TEST(OrbMeshTopology, OrderedPositionsLinkAsTheirCoordinatesDo)
{
    for (const bool signedZero : {false, true}) {
        SCOPED_TRACE(signedZero);
        std::vector<Float3> points;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                for (int z = 0; z < 2; ++z)
                    points.push_back({float(x), float(y), float(z)});
        if (signedZero)
            points.push_back({0.0f, -0.0f, 1.0f}); // after (0, 0, 1)
        std::vector<size_t> ordered(points.size()), shuffled(points.size());
        std::iota(ordered.begin(), ordered.end(), 0);
        shuffled = ordered;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
        for (unsigned seed = 0; seed < 4; ++seed) {
            OrbMesh byIndex = LatticeFaces(points, ordered, seed);
            OrbMesh byCoordinates = LatticeFaces(points, shuffled, seed);
            byIndex.UpdateFaceFaceTopology();
            byCoordinates.UpdateFaceFaceTopology();
            ASSERT_TRUE(byIndex.IsFaceFaceValid());
            EXPECT_EQ(byIndex.FaceFace(), byCoordinates.FaceFace());
            size_t deleted = 0;
            for (size_t f = 0; f < byIndex.Faces().size(); ++f) {
                EXPECT_EQ(byIndex.IsFaceDeleted(f), byCoordinates.IsFaceDeleted(f)) << f;
                deleted += byIndex.IsFaceDeleted(f) ? 1 : 0;
            }
            EXPECT_GT(deleted, 40u);
        }
    }
}
