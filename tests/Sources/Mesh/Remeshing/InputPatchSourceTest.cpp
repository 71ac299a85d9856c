// The input mesh seen as a patch source, the per-worker patch pool, and the
// projection of working-face points onto the input surface.
#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/Remeshing/PatchesPool.h"
#include "tests/Sources/Mesh/Remeshing/EngineSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

// An n x n grid of unit squares in the z = 0 plane, two triangles each.
TriangleSoup PlanarGrid(int n)
{
    TriangleSoup s;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            s.vertices.push_back({float(x), float(y), 0.0f});
    auto at = [n](int x, int y) { return y * (n + 1) + x; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            s.faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            s.faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return s;
}

RemeshingInputMesh TopologyOf(const TriangleSoup& soup)
{
    RemeshingInputMesh mesh = ToInputMesh(soup);
    EXPECT_TRUE(mesh.BuildTopology(true));
    return mesh;
}

std::set<uint64_t> FaceSet(const RoundMeshPatch& patch)
{
    return {patch.Faces().begin(), patch.Faces().end()};
}

} // namespace

TEST(InputPatchSource, BoundaryAndSharedEdgeAnswers)
{
    // Face A = (0, 1, 2), face B = (0, 2, 3): A's edge 2 (2 -> 0) is B's edge 0 (0 -> 2).
    const RemeshingInputMesh mesh = TopologyOf(FlatSquare(1.0f));
    const MeshPatchFuhrmannInputAdapter adapter(&mesh);
    EXPECT_EQ(adapter.GetNeighbourFace(0, 2), 1u);
    EXPECT_EQ(adapter.GetNeighbourEdge(0, 2), 0u);
    EXPECT_EQ(adapter.GetNeighbourFace(1, 0), 0u);
    EXPECT_EQ(adapter.GetNeighbourEdge(1, 0), 2u);
    EXPECT_FALSE(adapter.IsBorderEdge(0, 2));
    const std::vector<std::pair<uint64_t, uint64_t>> border = {{0, 0}, {0, 1}, {1, 1}, {1, 2}};
    for (const auto& edge : border) {
        SCOPED_TRACE(testing::Message() << "face " << edge.first << " edge " << edge.second);
        EXPECT_EQ(adapter.GetNeighbourFace(edge.first, edge.second), edge.first);
        EXPECT_EQ(adapter.GetNeighbourEdge(edge.first, edge.second), edge.second);
        EXPECT_TRUE(adapter.IsBorderEdge(edge.first, edge.second));
    }
    for (uint64_t f = 0; f < 2; ++f) {
        EXPECT_FALSE(adapter.IsFaceDeleted(f));
        for (uint64_t k = 0; k < 3; ++k)
            EXPECT_TRUE(adapter.IsEdgeLinked(f, k));
    }
    EXPECT_EQ(adapter.GetFaceCount(), 2u);
    EXPECT_EQ(adapter.GetVertexCount(), 4u);
    // Positions are the mesh's own storage, not copies.
    EXPECT_EQ(adapter.GetPosition(2), &mesh.Vertices[2].x);
    EXPECT_EQ(adapter.GetCornerPosition(1, 2), &mesh.Vertices[3].x);
    EXPECT_EQ(adapter.GetFaceVertex(1, 1), 2);
    ASSERT_EQ(adapter.GetVertexFaceCount(0), 2u);
    for (uint64_t i = 0; i < 2; ++i)
        EXPECT_EQ(adapter.GetFaceVertex(adapter.GetVertexFace(0, i), adapter.GetVertexFaceCorner(0, i)), 0);
}

TEST(InputPatchSource, FlatTablesGiveTheAdaptersOwnAnswers)
{
    // The last is filled in several chunks.
    for (const TriangleSoup& soup : {Icosphere(2), OpenCone(16), PlanarGrid(6), Icosphere(5)}) {
        const RemeshingInputMesh mesh = TopologyOf(soup);
        const MeshPatchFuhrmannInputAdapter adapter(&mesh);
        const MeshPatch::MeshType::Tables* tables = adapter.FlatTables();
        ASSERT_NE(tables, nullptr);
        for (uint64_t v = 0; v < adapter.GetVertexCount(); ++v) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(tables->positions[3 * v + axis], adapter.GetPosition(v)[axis]);
            ASSERT_EQ(tables->vertexFaceStart[v + 1] - tables->vertexFaceStart[v], adapter.GetVertexFaceCount(v));
            for (uint64_t k = 0; k < adapter.GetVertexFaceCount(v); ++k) {
                EXPECT_EQ(tables->vertexFaces[tables->vertexFaceStart[v] + k], adapter.GetVertexFace(v, k));
                EXPECT_EQ(tables->vertexFaceCorners[tables->vertexFaceStart[v] + k], adapter.GetVertexFaceCorner(v, k));
            }
        }
        for (uint64_t f = 0; f < adapter.GetFaceCount(); ++f)
            for (uint64_t k = 0; k < 3; ++k) {
                EXPECT_EQ(tables->faceVertices[3 * f + k], adapter.GetFaceVertex(f, k));
                EXPECT_EQ(tables->neighbourFaces[3 * f + k], adapter.GetNeighbourFace(f, k)) << f << " " << k;
                EXPECT_EQ(tables->neighbourEdges[3 * f + k], adapter.GetNeighbourEdge(f, k)) << f << " " << k;
            }
    }
    // A mesh without adjacency has no tables to give.
    const RemeshingInputMesh bare = ToInputMesh(FlatSquare(1.0f));
    EXPECT_EQ(MeshPatchFuhrmannInputAdapter(&bare).FlatTables(), nullptr);
}

TEST(InputPatchSource, PatchesMatchThoseCutFromTheSameOrbMesh)
{
    // The OrbMesh adapter is the patch source of the mesh repair; both must cut
    // the same disc around the same three faces, open border included.
    for (const TriangleSoup& soup : {Icosphere(2), OpenCone(16), PlanarGrid(6)}) {
        const RemeshingInputMesh input = TopologyOf(soup);
        OrbMesh orb;
        for (const auto& p : soup.vertices)
            orb.AddVertex({p[0], p[1], p[2]}, {0, 0, 1}, {0, 0}, -1);
        for (const auto& f : soup.faces)
            orb.AddFace(f[0], f[1], f[2], -1);
        orb.UpdateTopology();
        const MeshPatchFuhrmannInputAdapter ours(&input);
        const MeshPatchOrbMeshAdapter theirs(&orb);
        const int last = static_cast<int>(soup.faces.size()) - 1;
        for (const std::array<int, 3> faces : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 4, 9},
                                                std::array<int, 3>{last, last - 3, last - 1}}) {
            SCOPED_TRACE(testing::Message() << faces[0] << " " << faces[1] << " " << faces[2]);
            RoundMeshPatch a(&ours), b(&theirs);
            const bool builtA = a.BuildAroundFaces(faces[0], faces[1], faces[2]);
            ASSERT_EQ(builtA, b.BuildAroundFaces(faces[0], faces[1], faces[2]));
            if (!builtA)
                continue;
            EXPECT_EQ(FaceSet(a), FaceSet(b));
            EXPECT_EQ(a.GetStatus(), b.GetStatus());
            EXPECT_EQ(a.BoundaryLoop().size(), b.BoundaryLoop().size());
        }
    }
}

TEST(PatchesPool, OldEntriesGoOnlyWhenTheFullPoolAddsAgain)
{
    const RemeshingInputMesh mesh = TopologyOf(PlanarGrid(8));
    const MeshPatchFuhrmannInputAdapter adapter(&mesh);
    const std::array<std::array<int, 3>, 4> around = {{{0, 1, 2}, {40, 41, 42}, {100, 101, 102}, {120, 121, 122}}};
    std::vector<std::shared_ptr<RoundMeshPatch>> patches;
    for (const auto& f : around) {
        patches.push_back(CreateInputPatch(&adapter, f[0], f[1], f[2]));
        ASSERT_FALSE(patches.back()->Faces().empty());
    }
    PatchesPool pool(mesh.Faces.size(), 2);
    for (int i = 0; i < 3; ++i)
        pool.Add(patches[i]);
    EXPECT_EQ(pool.EntryCount(), 3u); // ages 2, 1 and 0 are all below 2 at the third add
    EXPECT_EQ(pool.Find(100, 101, 102), patches[2]);
    EXPECT_EQ(pool.Find(100, 102, 101), patches[2]);
    EXPECT_EQ(pool.UseCounter(), 5u);
    pool.Add(patches[3]);
    EXPECT_EQ(pool.EntryCount(), 2u);
    EXPECT_FALSE(pool.Holds(patches[0].get()));
    EXPECT_FALSE(pool.Holds(patches[1].get()));
    EXPECT_EQ(pool.Find(0, 1, 2), nullptr);
    EXPECT_EQ(pool.Find(40, 41, 42), nullptr);
    EXPECT_EQ(pool.Find(120, 121, 122), patches[3]);
    // An evicted patch still in use lives on with its user.
    EXPECT_EQ(patches[0].use_count(), 1);
    EXPECT_FALSE(patches[0]->Faces().empty());
}

TEST(PatchesPool, ReleasedPatchesSeedTheNextPoolAsSparesOnly)
{
    const RemeshingInputMesh mesh = TopologyOf(PlanarGrid(8));
    const MeshPatchFuhrmannInputAdapter adapter(&mesh);
    PatchesPool pool(mesh.Faces.size(), 50);
    pool.Add(CreateInputPatch(&adapter, 0, 1, 2));
    pool.Add(CreateInputPatch(&adapter, 40, 41, 42));
    const auto held = CreateInputPatch(&adapter, 100, 101, 102);
    pool.Add(held);
    // A patch someone still reads stays theirs.
    std::vector<std::shared_ptr<RoundMeshPatch>> released = pool.ReleasePatches();
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(pool.Find(0, 1, 2), nullptr);
    EXPECT_EQ(pool.Find(100, 101, 102), nullptr);

    PatchesPool next(mesh.Faces.size(), 50);
    next.AddSpares(std::move(released));
    EXPECT_EQ(next.EntryCount(), 0u);
    EXPECT_EQ(next.Find(0, 1, 2), nullptr);
    // A spare builds as a fresh patch does.
    const auto rebuilt = CreateInputPatch(&adapter, 60, 61, 62, next.TakeSpare());
    const auto fresh = CreateInputPatch(&adapter, 60, 61, 62);
    EXPECT_EQ(FaceSet(*rebuilt), FaceSet(*fresh));
    EXPECT_EQ(rebuilt->Vertices(), fresh->Vertices());
    EXPECT_NE(next.TakeSpare(), nullptr);
    EXPECT_EQ(next.TakeSpare(), nullptr);
}

TEST(PatchesPool, FindNeedsAllThreeFacesAndTheNewestWins)
{
    const RemeshingInputMesh mesh = TopologyOf(PlanarGrid(8));
    const MeshPatchFuhrmannInputAdapter adapter(&mesh);
    PatchesPool pool(mesh.Faces.size(), 50);
    auto older = CreateInputPatch(&adapter, 0, 1, 2);
    auto newer = CreateInputPatch(&adapter, 0, 1, 3);
    ASSERT_GE(older->FaceLocal()[0], 0);
    pool.Add(older);
    pool.Add(newer);
    EXPECT_EQ(pool.Find(0, 1, 0), newer);
    EXPECT_EQ(pool.Find(-1, 1, 2), nullptr);
    // A face far from both patches is in neither.
    ASSERT_LT(older->FaceLocal()[127], 0);
    ASSERT_LT(newer->FaceLocal()[127], 0);
    const uint64_t uses = pool.UseCounter();
    EXPECT_EQ(pool.Find(0, 1, 127), nullptr);
    EXPECT_EQ(pool.UseCounter(), uses); // a miss is no use
}

namespace {

// An engine over a planar input grid whose working mesh holds one triangle of
// three vertices placed on the input by hand.
struct ProjectionFixture {
    explicit ProjectionFixture(int n) : engine(EngineOver(PlanarGrid(n)))
    {
        engine->patchSource = std::make_unique<MeshPatchFuhrmannInputAdapter>(&engine->inputMesh);
        for (int k = 0; k < 3; ++k)
            engine->workingMesh.AddVertex(0, 0, 0);
        engine->workingMesh.AddFace(0, 1, 2, false);
    }
    // Puts working vertex v on the input at input vertex `at`, inside input face `face`.
    void PlaceAtVertex(int v, int face, int at)
    {
        auto& p = engine->workingMesh.Vertices[static_cast<std::size_t>(v)].position;
        p = PositionInMesh{};
        p.face = face;
        for (int c = 0; c < 3; ++c)
            if (engine->inputMesh.Faces[static_cast<std::size_t>(face)].vertex[c] == at)
                p.weights[c] = 1.0f;
    }
    void PlaceInside(int v, int face, float w0, float w1, float w2)
    {
        auto& p = engine->workingMesh.Vertices[static_cast<std::size_t>(v)].position;
        p.face = face;
        p.weights[0] = w0;
        p.weights[1] = w1;
        p.weights[2] = w2;
    }
    PositionInMesh Project(int moving, float b0, float b1, float b2)
    {
        const float weights[3] = {b0, b1, b2};
        return engine->ProjectOntoInput(moving, 0, weights, pool);
    }
    std::unique_ptr<FuhrmannRemeshing> engine;
    PatchesPool pool{engine->inputMesh.Faces.size(), 50};
};

} // namespace

TEST(InputProjection, CornersInOneInputFaceCombineWithoutAPatch)
{
    ProjectionFixture fixture(4);
    fixture.PlaceInside(0, 5, 1.0f, 0.0f, 0.0f);
    fixture.PlaceInside(1, 5, 0.0f, 0.5f, 0.5f);
    fixture.PlaceInside(2, 5, 0.2f, 0.2f, 0.6f);
    const PositionInMesh place = fixture.Project(2, 0.5f, 0.25f, 0.25f);
    EXPECT_EQ(place.face, 5);
    EXPECT_FLOAT_EQ(place.weights[0], 0.5f + 0.05f);
    EXPECT_FLOAT_EQ(place.weights[1], 0.125f + 0.05f);
    EXPECT_FLOAT_EQ(place.weights[2], 0.125f + 0.15f);
    EXPECT_EQ(fixture.pool.EntryCount(), 0u);
    EXPECT_EQ(fixture.pool.UseCounter(), 0u);
}

TEST(InputProjection, CornersInSeveralFacesLandOnTheInputThroughOnePooledPatch)
{
    ProjectionFixture fixture(6);
    fixture.PlaceInside(0, 14, 0.6f, 0.2f, 0.2f);
    fixture.PlaceInside(1, 15, 0.2f, 0.6f, 0.2f);
    fixture.PlaceInside(2, 26, 0.2f, 0.2f, 0.6f);
    for (int round = 0; round < 2; ++round) {
        const PositionInMesh place = fixture.Project(0, 0.4f, 0.3f, 0.3f);
        ASSERT_GE(place.face, 0);
        float sum = 0.0f;
        for (float w : place.weights) {
            EXPECT_GE(w, 0.0f);
            sum += w;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
    EXPECT_EQ(fixture.pool.EntryCount(), 1u);
    EXPECT_EQ(fixture.pool.UseCounter(), 2u); // one insertion, one hit
    // A corner without a place on the input gives no place.
    fixture.engine->workingMesh.Vertices[1].position.face = -1;
    EXPECT_EQ(fixture.Project(0, 0.4f, 0.3f, 0.3f).face, -1);
}

TEST(InputProjection, TargetOnACornerIsTakenInTheFirstFaceReached)
{
    // Input vertex 8 of a 6 x 6 grid (x 1, y 1) is a corner of faces 0, 1, 3, 12, 14
    // and 15. The target is that vertex itself, so two of its weights are exactly 0
    // in every face around it.
    ProjectionFixture fixture(6);
    const int vertex = 8;
    fixture.PlaceAtVertex(0, 14, vertex);
    fixture.PlaceInside(1, 15, 0.3f, 0.3f, 0.4f);
    fixture.PlaceInside(2, 26, 0.3f, 0.3f, 0.4f);
    for (int start : {1, 2}) {
        SCOPED_TRACE(start);
        const int startFace = fixture.engine->workingMesh.Vertices[static_cast<std::size_t>(start)].position.face;
        const PositionInMesh place = fixture.Project(start, 1.0f, 0.0f, 0.0f);
        ASSERT_GE(place.face, 0);
        const auto& face = fixture.engine->inputMesh.Faces[static_cast<std::size_t>(place.face)];
        int corner = -1;
        for (int c = 0; c < 3; ++c)
            if (face.vertex[c] == vertex)
                corner = c;
        ASSERT_GE(corner, 0);
        EXPECT_FLOAT_EQ(place.weights[corner], 1.0f);
        if (start == 1)
            EXPECT_EQ(place.face, startFace); // face 15 holds the vertex: no step is taken
        else
            EXPECT_NE(place.face, startFace);
    }
}

TEST(InputProjection, WalksLeavingTheInputOrThePatchGiveNoPlace)
{
    // A 2 x 2 grid: the patch around three of its faces is the whole mesh, so a
    // target beyond the disc runs into the input's own boundary.
    {
        ProjectionFixture fixture(2);
        fixture.PlaceInside(0, 0, 0.4f, 0.3f, 0.3f);
        fixture.PlaceInside(1, 3, 0.3f, 0.4f, 0.3f);
        fixture.PlaceInside(2, 6, 0.3f, 0.3f, 0.4f);
        ASSERT_GE(fixture.Project(0, 0.4f, 0.3f, 0.3f).face, 0);
        EXPECT_EQ(fixture.Project(0, 6.0f, -2.5f, -2.5f).face, -1);
    }
    // A 12 x 12 grid: the patch around three close faces is a small part of it.
    {
        ProjectionFixture fixture(12);
        fixture.PlaceInside(0, 100, 0.4f, 0.3f, 0.3f);
        fixture.PlaceInside(1, 101, 0.3f, 0.4f, 0.3f);
        fixture.PlaceInside(2, 125, 0.3f, 0.3f, 0.4f);
        ASSERT_GE(fixture.Project(0, 0.4f, 0.3f, 0.3f).face, 0);
        std::shared_ptr<RoundMeshPatch> patch = fixture.pool.Find(100, 101, 125);
        ASSERT_TRUE(patch);
        ASSERT_LT(patch->Faces().size(), fixture.engine->inputMesh.Faces.size());
        EXPECT_EQ(fixture.Project(0, 6.0f, -2.5f, -2.5f).face, -1);
        // The walk starts at the moving vertex's own face, which must be in the patch.
        const int outside = fixture.engine->workingMesh.AddVertex(0, 0, 0);
        fixture.PlaceInside(outside, 287, 0.3f, 0.3f, 0.4f);
        ASSERT_LT(patch->FaceLocal()[287], 0);
        EXPECT_EQ(fixture.Project(outside, 0.4f, 0.3f, 0.3f).face, -1);
    }
}
