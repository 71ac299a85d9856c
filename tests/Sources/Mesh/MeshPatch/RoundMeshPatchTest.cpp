/*
 * Builds round patches over small generated meshes and checks their status, numbering, boundary
 * loop, rings, chart in the unit circle and OBJ dumps. An adapter refers to an OrbMesh and a patch
 * refers to the adapter, so each must outlive the next, and positions moved after a build are seen
 * by Parametrize. The usual order is build, read the status, parametrize, then read the UVs or
 * save. Later tests compare recycled patches, and builds that share a thread, with fresh ones.
 */
#include "PatchMeshes.h"

#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundPatchFunctions.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <utility>
#include <sstream>
#include <thread>
#include <vector>

using namespace patchtest;

namespace {

// Local invariants of a built patch of status 0.
void ExpectConsistent(const RoundMeshPatch& patch)
{
    // Faces() lists mesh faces in patch order, and FaceLocal(), indexed by mesh face, must lead
    // back to that place. The vertex tables below pair up the same way.
    for (size_t k = 0; k < patch.Faces().size(); ++k)
        EXPECT_EQ(patch.FaceLocal()[patch.Faces()[k]], int32_t(k));
    for (size_t k = 0; k < patch.Vertices().size(); ++k)
        EXPECT_EQ(patch.VertexLocal()[patch.Vertices()[k]], int32_t(k));
    const size_t n = patch.Vertices().size();
    const size_t b = patch.BoundaryLoop().size();
    // Interior vertices come first and the boundary fills the tail. A 3 x 3 grid has 16 vertices
    // with 12 on the boundary, so numbers 0 to 3 are interior. The mean-value test below relies on
    // this order.
    for (size_t k = 0; k < n; ++k)
        EXPECT_EQ(patch.VertexKinds()[k] == RoundMeshPatch::Boundary, k >= n - b) << k;
}

// Positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 0.5. The float inputs are
// widened first so that small triangles keep their sign.
double SignedArea(const RoundMeshPatch::UV& a, const RoundMeshPatch::UV& b, const RoundMeshPatch::UV& c)
{
    return 0.5 * ((double(b.u) - a.u) * (double(c.v) - a.v) - (double(c.u) - a.u) * (double(b.v) - a.v));
}

std::string ReadFile(const std::string& path)
{
    // Binary mode leaves line ends as they are in the file, which the search for a carriage return
    // in ObjDumps depends on.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// At file scope because the error sink in ObjDumps is a lambda without captures.
std::vector<std::string> g_errors;

} // namespace

TEST(MeshPatchOrbMeshAdapter, ReadsTheMeshTables)
{
    OrbMesh single = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    MeshPatchOrbMeshAdapter one(&single);
    EXPECT_EQ(one.GetFaceCount(), 1u);
    EXPECT_EQ(one.GetVertexCount(), 3u);
    for (uint64_t e = 0; e < 3; ++e) {
        EXPECT_TRUE(one.IsBorderEdge(0, e));
        // A border edge names its own face as neighbour, so callers tell it apart with
        // IsBorderEdge, not by a special face number. It still counts as linked.
        EXPECT_EQ(one.GetNeighbourFace(0, e), 0u);
        EXPECT_TRUE(one.IsEdgeLinked(0, e));
    }
    EXPECT_EQ(one.GetCornerPosition(0, 1)[0], 1.0f);

    OrbMesh pair = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    MeshPatchOrbMeshAdapter two(&pair);
    EXPECT_EQ(two.GetNeighbourFace(0, 2), 1u); // edge 2 of face 0 is 2-0
    EXPECT_EQ(two.GetNeighbourEdge(0, 2), 0u); // edge 0 of face 1 is 0-2
    EXPECT_EQ(two.GetNeighbourFace(1, 0), 0u);
    EXPECT_FALSE(two.IsBorderEdge(0, 2));
    EXPECT_TRUE(two.IsEdgeLinked(0, 2));
    EXPECT_EQ(two.GetVertexFaceCount(0), 2u);

    // UpdateTopology is left out on purpose here: edges of such a mesh must read like border
    // edges, linked to themselves.
    OrbMesh raw;
    for (const auto& p : {OrbMesh::Float3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
        raw.AddVertex(p, {0, 0, 1}, {0, 0}, -1);
    raw.AddFace(0, 1, 2, -1);
    MeshPatchOrbMeshAdapter untouched(&raw);
    EXPECT_TRUE(untouched.IsBorderEdge(0, 1));
    EXPECT_TRUE(untouched.IsEdgeLinked(0, 1));

    // The deleted face keeps its slot, so the face count stays 2. Vertex 3 was used by that face
    // alone and has no faces once the topology is rebuilt.
    pair.MarkFaceDeleted(1);
    pair.UpdateTopology();
    MeshPatchOrbMeshAdapter deleted(&pair);
    EXPECT_EQ(deleted.GetFaceCount(), 2u);
    EXPECT_TRUE(deleted.IsFaceDeleted(1));
    EXPECT_EQ(deleted.GetVertexFaceCount(3), 0u);
}

TEST(RoundMeshPatch, StatusOfBuiltPatches)
{
    struct Case
    {
        const char* what;
        OrbMesh mesh;
        int32_t status;
        // Expected number of boundary vertices, compared only where the status is Ok.
        size_t loop;
    };
    // The annulus leaves out the middle 2 x 2 squares and so has an outer and an inner loop. The
    // triangles of the bow tie meet in vertex 0 alone, which breaks the fan there. FullGrid(3) has
    // 4 * 3 = 12 boundary vertices.
    Case cases[] = {
        {"closed surface", Octahedron(), RoundMeshPatch::NoBoundary, 0},
        {"annulus", Grid(4, [](int x, int y) { return !(x >= 1 && x <= 2 && y >= 1 && y <= 2); }),
         RoundMeshPatch::SeveralBoundaries, 0},
        {"bow tie", MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 3, 4}}),
         RoundMeshPatch::NonManifoldVertex, 0},
        {"one triangle", MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), RoundMeshPatch::Ok, 3},
        {"grid", FullGrid(3), RoundMeshPatch::Ok, 12},
        {"fan", Fan(6), RoundMeshPatch::Ok, 6},
    };
    for (Case& c : cases) {
        MeshPatchOrbMeshAdapter adapter(&c.mesh);
        RoundMeshPatch patch(&adapter);
        patch.BuildFromAllFaces();
        EXPECT_EQ(patch.GetStatus(), c.status) << c.what;
        if (c.status == RoundMeshPatch::Ok) {
            EXPECT_EQ(patch.BoundaryLoop().size(), c.loop) << c.what;
            ExpectConsistent(patch);
        }
    }

    OrbMesh grid = FullGrid(2);
    MeshPatchOrbMeshAdapter adapter(&grid);
    RoundMeshPatch repeated(&adapter);
    repeated.BuildFromFaces({3, 1, 3, 2});
    // A repeated face is dropped and the rest keep the order in which they were first given, not
    // sorted order.
    EXPECT_EQ(repeated.Faces(), (std::vector<uint64_t>{3, 1, 2}));
}

TEST(RoundMeshPatch, InteriorRingsAreClosedFans)
{
    OrbMesh fan = Fan(5);
    MeshPatchOrbMeshAdapter adapter(&fan);
    RoundMeshPatch patch(&adapter);
    patch.BuildFromAllFaces();
    ASSERT_EQ(patch.GetStatus(), RoundMeshPatch::Ok);
    // A pair of indices into the shared Ring() array, the second one past the end.
    const auto range = patch.RingRanges()[0]; // the centre is the only interior vertex
    EXPECT_EQ(patch.Vertices()[0], 0u);
    std::vector<uint64_t> ring(patch.Ring().begin() + range.first, patch.Ring().begin() + range.second);
    ASSERT_EQ(ring.size(), 5u);
    // Each neighbour once, in fan order (one step round the fan each).
    const uint64_t step = (ring[1] + 5 - ring[0]) % 5;
    // The rim vertices are numbered 1 to 5, so a step is 1 in one direction and 4, that is -1
    // modulo 5, in the other. Adding 5 before the subtraction keeps the unsigned value from
    // wrapping.
    EXPECT_TRUE(step == 1 || step == 4);
    // Taking k + 1 modulo 5 includes the step from the last neighbour back to the first, which
    // shows that the ring closes.
    for (size_t k = 0; k < ring.size(); ++k)
        EXPECT_EQ((ring[(k + 1) % 5] + 5 - ring[k]) % 5, step) << k;
}

TEST(RoundMeshPatch, ParametrizeTriangleAndFan)
{
    // Sides 3, 4 and 5, hence the perimeter of 12 used as total below.
    OrbMesh triangle = MakeMesh({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
    MeshPatchOrbMeshAdapter adapter(&triangle);
    RoundMeshPatch patch(&adapter);
    patch.BuildFromAllFaces();
    ASSERT_TRUE(patch.Parametrize());
    const float twoPi = 6.2831855f;
    const auto& loop = patch.BoundaryLoop();
    const auto& uv = patch.GetUV();
    // Compared exactly: the first loop vertex is placed at the float 2pi, whose sine is not quite
    // 0, so a chart starting at angle 0 would differ.
    EXPECT_EQ(uv[loop[0]].u, std::cos(twoPi));
    EXPECT_EQ(uv[loop[0]].v, std::sin(twoPi));
    // The other two at 2pi - 2pi a / L and 2pi - 2pi (a + b) / L.
    const auto length = [&](uint64_t i, uint64_t j) {
        const float* p = adapter.GetPosition(patch.Vertices()[i]);
        const float* q = adapter.GetPosition(patch.Vertices()[j]);
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]));
    };
    // Measured along the loop as built, so the test does not depend on which corner comes first.
    // With a = 3 the second vertex lies at 2pi - 2pi * 3 / 12, the point (0, -1).
    const float a = length(loop[0], loop[1]);
    const float b = length(loop[1], loop[2]);
    const float total = 12.0f;
    EXPECT_NEAR(uv[loop[1]].u, std::cos(twoPi - twoPi * a / total), 1e-6);
    EXPECT_NEAR(uv[loop[2]].v, std::sin(twoPi - twoPi * (a + b) / total), 1e-6);

    OrbMesh fan = Fan(7);
    MeshPatchOrbMeshAdapter fanAdapter(&fan);
    RoundMeshPatch fanPatch(&fanAdapter);
    fanPatch.BuildFromAllFaces();
    ASSERT_TRUE(fanPatch.Parametrize());
    // The seven rim vertices are spaced evenly, so by symmetry the weighted average at the centre
    // is the origin.
    EXPECT_NEAR(fanPatch.GetUV()[0].u, 0.0f, 1e-5);
    EXPECT_NEAR(fanPatch.GetUV()[0].v, 0.0f, 1e-5);
}

TEST(RoundMeshPatch, ParametrizeRefusesDegenerateInput)
{
    // Every boundary vertex at one place: no boundary length.
    OrbMesh collapsed = Fan(4);
    MeshPatchOrbMeshAdapter adapter(&collapsed);
    RoundMeshPatch built(&adapter);
    built.BuildFromAllFaces();
    ASSERT_EQ(built.GetStatus(), RoundMeshPatch::Ok);
    // Moves rim vertices 1 to 4 after the build. The connections and the status stay Ok, so the
    // refusal has to come from Parametrize itself.
    for (size_t i = 1; i < 5; ++i)
        collapsed.SetPosition(i, {1, 1, 0});
    EXPECT_FALSE(built.Parametrize());

    // An interior vertex with a neighbour at its own position.
    OrbMesh spoke = Fan(6);
    MeshPatchOrbMeshAdapter spokeAdapter(&spoke);
    RoundMeshPatch spokePatch(&spokeAdapter);
    spokePatch.BuildFromAllFaces();
    ASSERT_EQ(spokePatch.GetStatus(), RoundMeshPatch::Ok);
    // The boundary still has a length, but spoke 0-3 now has none, and a mean-value weight divides
    // by the spoke's length.
    spoke.SetPosition(3, {0, 0, 0});
    EXPECT_FALSE(spokePatch.Parametrize());
}

TEST(RoundMeshPatch, GridMapsWithoutFlipsOrMirroring)
{
    OrbMesh grid = FullGrid(12, 0.2f);
    MeshPatchOrbMeshAdapter adapter(&grid);
    RoundMeshPatch patch(&adapter);
    patch.BuildFromAllFaces();
    ASSERT_EQ(patch.GetStatus(), RoundMeshPatch::Ok);
    ASSERT_TRUE(patch.Parametrize());
    ASSERT_TRUE(patch.IsParametrized());
    const auto& uv = patch.GetUV();
    for (uint64_t f : patch.Faces()) {
        // Goes from a face corner to its mesh vertex and on to the patch number that indexes the
        // UVs.
        const auto local = [&](uint64_t c) { return patch.VertexLocal()[adapter.GetFaceVertex(f, c)]; };
        // The grid's triangles are counter-clockwise seen from +z, so a mirrored chart would make
        // all areas negative and a single fold at least one.
        EXPECT_GT(SignedArea(uv[local(0)], uv[local(1)], uv[local(2)]), 0.0) << f;
    }
    // Boundary vertices lie on the unit circle and interior ones are averages with positive
    // weights, so nothing may leave the disc beyond rounding.
    for (const auto& p : uv)
        EXPECT_LE(p.u * p.u + p.v * p.v, 1.0f + 1e-5f);
}

// Each interior vertex of the chart is the mean-value average of its ring,
// whether the patch is small enough for the dense solve or not (a grid of n
// squares a side has (n - 1)^2 interior vertices).
TEST(RoundMeshPatch, ChartSolvesTheMeanValueSystemAtEverySize)
{
    // These sizes have 4, 121, 144 and 169 interior vertices.
    for (int n : {3, 12, 13, 14}) {
        OrbMesh grid = FullGrid(n, 0.2f);
        MeshPatchOrbMeshAdapter adapter(&grid);
        RoundMeshPatch patch(&adapter);
        patch.BuildFromAllFaces();
        ASSERT_EQ(patch.GetStatus(), RoundMeshPatch::Ok);
        ASSERT_TRUE(patch.Parametrize()) << n;
        const auto& uv = patch.GetUV();
        const size_t interior = patch.Vertices().size() - patch.BoundaryLoop().size();
        ASSERT_EQ(interior, size_t((n - 1) * (n - 1)));
        const auto position = [&](uint64_t host) {
            const float* p = adapter.GetPosition(host);
            return std::array<double, 3>{p[0], p[1], p[2]};
        };
        // Interior vertices occupy the first numbers, so i indexes Vertices(), RingRanges() and
        // the UVs alike.
        for (size_t i = 0; i < interior; ++i) {
            const auto centre = position(patch.Vertices()[i]);
            // Named apart, not bound: the lambda below takes `begin`, and
            // clang's C++17 lets no lambda capture a structured binding.
            const auto& range = patch.RingRanges()[i];
            const size_t begin = std::get<0>(range);
            const size_t r = std::get<1>(range) - begin;
            double total = 0.0, u = 0.0, v = 0.0;
            for (size_t k = 0; k < r; ++k) {
                // Direction from the centre to a ring vertex in elements 0 to 2, with the distance
                // in element 3.
                const auto unit = [&](size_t at) {
                    auto d = position(patch.Ring()[begin + at]);
                    for (int c = 0; c < 3; ++c)
                        d[c] -= centre[c];
                    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    return std::array<double, 4>{d[0] / length, d[1] / length, d[2] / length, length};
                };
                // The ring is a closed fan, so the neighbours wrap at both ends. Adding r before
                // subtracting 1 keeps the unsigned index from wrapping below zero: k = 0 gives r -
                // 1.
                const auto e = unit(k), before = unit((k + r - 1) % r), after = unit((k + 1) % r);
                // Tangent of half the angle at the centre between spoke e and the spoke a; both
                // are unit vectors, so their dot product is the cosine.
                const auto halfTan = [&](const std::array<double, 4>& a) {
                    return std::tan(std::acos(a[0] * e[0] + a[1] * e[1] + a[2] * e[2]) / 2.0);
                };
                // The mean-value weight. With right angles on both sides and a distance of 2 it is
                // (1 + 1) / 2 = 1.
                const double w = (halfTan(before) + halfTan(after)) / e[3];
                // A ring entry is a mesh vertex and may lie on the boundary, so its UV is found
                // through VertexLocal.
                const auto& at = uv[size_t(patch.VertexLocal()[patch.Ring()[begin + k]])];
                total += w;
                u += w * at.u;
                v += w * at.v;
            }
            // Dividing by the sum of the weights turns them into an average. The slack covers a
            // chart stored in floats and checked in doubles.
            EXPECT_NEAR(uv[i].u, u / total, 2e-5) << "grid " << n << " vertex " << i;
            EXPECT_NEAR(uv[i].v, v / total, 2e-5) << "grid " << n << " vertex " << i;
        }
    }
}

TEST(RoundMeshPatch, ObjDumps)
{
    velmoratest::TempDir dir;
    g_errors.clear();
    // Records each message as key|argument, so an empty argument shows as a trailing bar. The
    // former sink is kept and put back at the end, or later tests would go on reporting into
    // g_errors.
    const auto previous = vmesh::SetMeshErrorSink(
        [](const std::string& key, const std::string& arg) { g_errors.push_back(key + "|" + arg); });
    OrbMesh pair = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    MeshPatchOrbMeshAdapter adapter(&pair);
    RoundMeshPatch patch(&adapter);
    patch.BuildFromAllFaces();
    // The patch is built but has no chart yet, so SaveObj must refuse before it creates either
    // file.
    EXPECT_FALSE(patch.SaveObj(dir.File("m.obj"), dir.File("p.obj")));
    EXPECT_EQ(g_errors, std::vector<std::string>{"Patch is not parametrized|"});
    EXPECT_FALSE(std::ifstream(dir.File("m.obj")).good()) << "nothing written";

    ASSERT_TRUE(patch.Parametrize());
    ASSERT_TRUE(patch.SaveObj(dir.File("m.obj"), dir.File("p.obj")));
    const std::string mesh = ReadFile(dir.File("m.obj"));
    EXPECT_NE(mesh.find("v 1.00000000 1.00000000 0.00000000\n"), std::string::npos);
    // OBJ indices count from 1, so faces 0-1-2 and 0-2-3 become 1 2 3 and 1 3 4.
    EXPECT_NE(mesh.find("# 4 vertices\nf 1 2 3\nf 1 3 4\n# 2 faces\n"), std::string::npos) << mesh;
    EXPECT_EQ(mesh.find('\r'), std::string::npos);
    const std::string flat = ReadFile(dir.File("p.obj"));
    // The chart is written as a flat mesh, with the third coordinate of its vertices 0.
    EXPECT_NE(flat.find(" 0.00000000\n"), std::string::npos);
    EXPECT_FALSE(patch.SaveMeshObj(dir.File("missing/folder/m.obj")));
    // The sink gets the unformatted key, with %s still in it, and the path as a separate argument.
    EXPECT_EQ(g_errors.back(), "Can't create Obj File: %s|" + dir.File("missing/folder/m.obj"));
    vmesh::SetMeshErrorSink(previous);
}

TEST(RoundMeshPatch, BuildAroundFaces)
{
    OrbMesh grid = FullGrid(6);
    MeshPatchOrbMeshAdapter adapter(&grid);
    {
        RoundMeshPatch patch(&adapter);
        ASSERT_TRUE(patch.BuildAroundFaces(10, 10, 10));
        EXPECT_EQ(patch.Faces(), std::vector<uint64_t>{10});
        // The loop holds patch vertex numbers, not mesh ones. A lone triangle has no interior
        // vertex, so 0, 1 and 2 are all on it.
        EXPECT_EQ(patch.BoundaryLoop(), (std::vector<uint64_t>{0, 1, 2}));
        EXPECT_EQ(patch.GetStatus(), RoundMeshPatch::Ok);
        ASSERT_TRUE(patch.Parametrize());
    }
    {
        // Two equal seeds and another face: joined through a path.
        RoundMeshPatch patch(&adapter);
        ASSERT_TRUE(patch.BuildAroundFaces(0, 0, 30));
        // Square (column, row) owns faces 2 * (6 * row + column) and the next one, so face 30 is
        // in square (3, 2), away from face 0 in the corner.
        EXPECT_TRUE(patch.ContainsFace(0) && patch.ContainsFace(30));
        EXPECT_EQ(patch.GetStatus(), RoundMeshPatch::Ok);
        ExpectConsistent(patch);
    }
    {
        // Three consecutive faces round the interior vertex (3, 3): every
        // face round it joins the patch.
        const int n = 6;
        // Vertices are numbered row by row with n + 1 in each: 3 * 7 + 3 = 24.
        const uint64_t v = 3 * (n + 1) + 3;
        std::vector<uint64_t> around;
        for (uint64_t k = 0; k < adapter.GetVertexFaceCount(v); ++k)
            around.push_back(adapter.GetVertexFace(v, k));
        // The diagonals run from lower left to upper right, so two of the four squares at v touch
        // it with both triangles and two with one.
        ASSERT_EQ(around.size(), 6u);
        RoundMeshPatch patch(&adapter);
        // Faces of squares (2,2) upper, (3,2) lower and upper meet at v in a row.
        const uint64_t sq22 = 2 * (2 * n + 2 * 2), sq32 = 2 * (2 * n + 3);
        ASSERT_TRUE(patch.BuildAroundFaces(sq22 + 0, sq32 + 0, sq32 + 1));
        EXPECT_EQ(patch.GetStatus(), RoundMeshPatch::Ok);
        for (uint64_t f : around)
            EXPECT_TRUE(patch.ContainsFace(f)) << f;
        EXPECT_GT(patch.Faces().size(), 6u);
        ExpectConsistent(patch);
        EXPECT_TRUE(patch.Parametrize());
    }
    {
        // Two separate pieces: no join.
        OrbMesh pieces = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                                  {{0, 1, 2}, {3, 4, 5}});
        MeshPatchOrbMeshAdapter piecesAdapter(&pieces);
        RoundMeshPatch patch(&piecesAdapter);
        // No chain of neighbouring faces leads from one triangle to the other, so the build
        // reports failure.
        EXPECT_FALSE(patch.BuildAroundFaces(0, 1, 1));
        // Clear has to leave an empty patch after a failed build as well.
        patch.Clear();
        EXPECT_TRUE(patch.Faces().empty() && patch.GetUV().empty());
    }
}

// Remeshing reuses patches. A recycled patch that kept anything of its last
// build (a local number, a ring, a loop) would grow or map another patch, so
// each build on the recycled patch must equal a fresh one's.
TEST(RoundMeshPatch, RecycledPatchBuildsAsAFreshOne)
{
    OrbMesh grid = FullGrid(12, 0.2f);
    MeshPatchOrbMeshAdapter adapter(&grid);
    // The grid has 2 * 12 * 12 = 288 faces, so all seeds must stay below 288.
    const std::vector<std::array<uint64_t, 3>> seeds = {
        {10, 10, 10}, {0, 0, 30}, {100, 103, 126}, {40, 90, 44}, {200, 150, 151}, {7, 250, 130}, {60, 61, 62}};
    RoundMeshPatch reused(&adapter);
    for (const auto& s : seeds) {
        // Called before the first build too, when there is nothing to discard.
        reused.Recycle();
        // The table may keep its length; what counts is that no entry still holds a number from
        // the last build.
        EXPECT_EQ(reused.FaceLocal(), std::vector<int32_t>(reused.FaceLocal().size(), -1));
        EXPECT_EQ(reused.VertexLocal(), std::vector<int32_t>(reused.VertexLocal().size(), -1));
        RoundMeshPatch fresh(&adapter);
        const bool built = fresh.BuildAroundFaces(s[0], s[1], s[2]);
        // A seed triple may fail to build, but then it must fail on both patches, and what they
        // hold is still compared.
        ASSERT_EQ(reused.BuildAroundFaces(s[0], s[1], s[2]), built) << s[0];
        EXPECT_EQ(reused.Faces(), fresh.Faces()) << s[0];
        EXPECT_EQ(reused.Vertices(), fresh.Vertices());
        EXPECT_EQ(reused.FaceLocal(), fresh.FaceLocal());
        EXPECT_EQ(reused.VertexLocal(), fresh.VertexLocal());
        EXPECT_EQ(reused.Ring(), fresh.Ring());
        EXPECT_EQ(reused.BoundaryLoop(), fresh.BoundaryLoop());
        ASSERT_EQ(reused.GetStatus(), fresh.GetStatus());
        // Only discs go on to the chart; the other outcomes have already been compared above.
        if (!built || fresh.GetStatus() != RoundMeshPatch::Ok)
            continue;
        ASSERT_EQ(reused.Parametrize(), fresh.Parametrize());
        for (size_t k = 0; k < fresh.GetUV().size(); ++k) {
            // Exact equality is fair here: equal numbering and equal positions lead both patches
            // through the same arithmetic.
            EXPECT_EQ(reused.GetUV()[k].u, fresh.GetUV()[k].u);
            EXPECT_EQ(reused.GetUV()[k].v, fresh.GetUV()[k].v);
        }
    }
}

// A build works in maps that stay with its thread, so whatever one build
// leaves there the next one on the thread meets. Builds one after another on
// one thread, a failed one and one over another mesh among them, must equal
// the same builds each made on a thread of its own.
TEST(RoundMeshPatch, BuildsInARowEqualBuildsOnFreshThreads)
{
    OrbMesh grid = FullGrid(12, 0.2f);
    MeshPatchOrbMeshAdapter adapter(&grid);
    OrbMesh pieces = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}, {3, 4, 5}});
    MeshPatchOrbMeshAdapter piecesAdapter(&pieces);
    struct Build {
        const MeshPatchOrbMeshAdapter* adapter;
        std::array<uint64_t, 3> seeds;
    };
    // The builds over the two separate triangles fail and use tables of another size. Each one
    // stands between builds over the grid, so whatever it leaves on the thread meets a grid build
    // next.
    const std::vector<Build> builds = {{&adapter, {100, 103, 126}}, {&piecesAdapter, {0, 1, 1}},
                                       {&adapter, {40, 90, 44}},    {&adapter, {7, 250, 130}},
                                       {&piecesAdapter, {0, 1, 1}}, {&adapter, {200, 150, 151}}};
    // The patch is local to the call, so only state held by the thread can pass from one build to
    // the next. The results are copied out before the patch is destroyed.
    const auto build = [](const Build& b, std::vector<uint64_t>& faces, std::vector<uint64_t>& ring) {
        RoundMeshPatch patch(b.adapter);
        const bool built = patch.BuildAroundFaces(b.seeds[0], b.seeds[1], b.seeds[2]);
        faces = patch.Faces();
        ring = patch.Ring();
        return built;
    };
    for (const Build& b : builds) {
        std::vector<uint64_t> faces, ring, freshFaces, freshRing;
        const bool built = build(b, faces, ring);
        bool freshBuilt = false;
        // A new thread starts with empty maps of its own. Joining at once makes it proper to read
        // the three captured results below.
        std::thread([&] { freshBuilt = build(b, freshFaces, freshRing); }).join();
        EXPECT_EQ(built, freshBuilt) << b.seeds[0];
        EXPECT_EQ(faces, freshFaces) << b.seeds[0];
        EXPECT_EQ(ring, freshRing) << b.seeds[0];
    }
}

TEST(RoundPatchFunctions, MakeAndParametrize)
{
    OrbMesh disc = Fan(6);
    MeshPatchOrbMeshAdapter discAdapter(&disc);
    // Returns a patch that is already built over the six faces, so no separate build call follows.
    std::unique_ptr<RoundMeshPatch> patch = MakeRoundPatch(&discAdapter);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->GetStatus(), RoundMeshPatch::Ok);
    EXPECT_EQ(patch->Faces().size(), 6u);
    EXPECT_TRUE(ParametrizeRoundPatch(*patch));
    EXPECT_TRUE(patch->IsParametrized());

    OrbMesh closed = Octahedron();
    MeshPatchOrbMeshAdapter closedAdapter(&closed);
    std::unique_ptr<RoundMeshPatch> closedPatch = MakeRoundPatch(&closedAdapter);
    // A closed surface still gives a patch object; its status says why there is no chart, so
    // callers must look beyond the pointer.
    ASSERT_TRUE(closedPatch);
    EXPECT_EQ(closedPatch->GetStatus(), RoundMeshPatch::NoBoundary);
    EXPECT_FALSE(ParametrizeRoundPatch(*closedPatch));
    EXPECT_TRUE(closedPatch->GetUV().empty());

    // Built fine, then the boundary collapses: the half-written chart goes.
    for (size_t i = 1; i < 7; ++i)
        disc.SetPosition(i, {1, 1, 0});
    EXPECT_FALSE(ParametrizeRoundPatch(*patch));
    // The chart from the successful call above must go too: after a failed call the patch has
    // neither UVs nor the parametrized mark.
    EXPECT_TRUE(patch->GetUV().empty());
    EXPECT_FALSE(patch->IsParametrized());
}
