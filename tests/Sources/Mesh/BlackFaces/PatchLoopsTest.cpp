// Patches around black components and their border loops on grids.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

using Inpainter = BlackFacesInpainter;

struct Patched
{
    OrbMesh patch;
    std::set<int> faces;
    std::vector<int> map;
};

Patched PatchOfLargest(Inpainter& inpainter)
{
    inpainter.FindComponents();
    Patched p;
    p.patch = inpainter.BuildPatch(Inpainter::ComponentFaces(inpainter.Components().at(0), -1), p.faces, p.map);
    return p;
}

void MergeAndBuild(OrbMesh& mesh)
{
    mesh.MergeDuplicatePositions();
    mesh.MergeDuplicateNormals();
    mesh.MergeDuplicateTexCoords();
    mesh.MergeDuplicateVertices();
    mesh.UpdateTopology();
}

// V - E + F over the live faces, edges counted once.
int Euler(const OrbMesh& mesh)
{
    std::set<std::pair<int, int>> edges;
    std::set<int> positions;
    for (const OrbMesh::Face& f : mesh.Faces()) {
        for (int k = 0; k < 3; ++k) {
            const int a = mesh.Vertices()[size_t(f.corner[k])].position;
            const int b = mesh.Vertices()[size_t(f.corner[(k + 1) % 3])].position;
            positions.insert(a);
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return int(positions.size()) - int(edges.size()) + int(mesh.Faces().size());
}

TEST(PatchLoops, AnnulusHasOneLoopAndNothingIsFilled)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(7, 7);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(7, 7, [](int x, int y) { return x == 3 && y == 3; }));
    Inpainter inpainter(&fusion);
    Patched p = PatchOfLargest(inpainter);
    // The square and every face sharing a position with it: the 3 x 3
    // block less the two triangles whose corners miss the square's.
    std::set<int> ring = bftest::GridSquares(7, 7, [](int x, int y) { return std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1; });
    ring.erase(bftest::GridFace(7, 4, 2, 0));
    ring.erase(bftest::GridFace(7, 2, 4, 1));
    EXPECT_EQ(p.faces, ring);
    EXPECT_EQ(p.patch.Faces().size(), 16u);
    EXPECT_EQ(std::set<int>(p.map.begin(), p.map.end()), ring);

    std::vector<std::set<int>> loops;
    std::vector<uint64_t> counts;
    ASSERT_TRUE(Inpainter::FindBorderLoops(p.patch, loops, counts));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(counts[0], 10u);
    // Every face touching the border: all but the two of the centre square.
    EXPECT_EQ(loops[0].size(), 14u);
    const int face = inpainter.PrepareOuterBorder(p.patch, p.faces, p.map);
    EXPECT_GE(face, 0);
    EXPECT_EQ(p.patch.Faces().size(), 16u);

    std::vector<std::vector<int64_t>> positionLoops;
    ASSERT_TRUE(Inpainter::BorderLoopsAsPositions(p.patch, Inpainter::BorderFaces(p.patch), positionLoops));
    ASSERT_EQ(positionLoops.size(), 1u);
    EXPECT_EQ(positionLoops[0].size(), 10u);
    EXPECT_EQ(std::set<int64_t>(positionLoops[0].begin(), positionLoops[0].end()).size(), 10u);
}

// A coloured 3 x 3 island inside a black ring: the patch copies the island's
// outer squares (they share positions with the ring) but not its centre,
// which is closed from the host.
TEST(PatchLoops, IslandIsClosedFromTheHost)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(11, 11);
    bftest::Blacken(*fusion.GetMesh(), bftest::GridSquares(11, 11, [](int x, int y) {
                        return std::max(std::abs(x - 5), std::abs(y - 5)) == 2;
                    }));
    Inpainter inpainter(&fusion);
    Patched p = PatchOfLargest(inpainter);
    // 7 x 7 squares less the centre one and two outer corner triangles
    // that share no position with the ring.
    EXPECT_EQ(p.patch.Faces().size(), 94u);

    std::vector<std::set<int>> loops;
    std::vector<uint64_t> counts;
    ASSERT_TRUE(Inpainter::FindBorderLoops(p.patch, loops, counts));
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(std::set<uint64_t>(counts.begin(), counts.end()), (std::set<uint64_t>{4, 26}));

    EXPECT_GE(inpainter.PrepareOuterBorder(p.patch, p.faces, p.map), 0);
    EXPECT_EQ(p.patch.Faces().size(), 96u);
    EXPECT_EQ(p.faces.count(bftest::GridFace(11, 5, 5, 0)), 1u);
    MergeAndBuild(p.patch);
    ASSERT_TRUE(Inpainter::FindBorderLoops(p.patch, loops, counts));
    EXPECT_EQ(counts, std::vector<uint64_t>{26});
    EXPECT_EQ(Euler(p.patch), 1);
}

// A U of black squares whose two arms end beside position p = (4, 4): the
// patch's border passes p twice.
TEST(PatchLoops, PinchIsResolvedByTheFacesAroundIt)
{
    OrbFusion fusion;
    *fusion.GetMesh() = bftest::Grid(9, 9);
    const std::set<std::pair<int, int>> u = {{5, 3}, {5, 2}, {5, 1}, {4, 1}, {3, 1}, {2, 1},
                                             {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}};
    bftest::Blacken(*fusion.GetMesh(),
                    bftest::GridSquares(9, 9, [&](int x, int y) { return u.count({x, y}) != 0; }));
    Inpainter inpainter(&fusion);
    Patched p = PatchOfLargest(inpainter);
    const int pinch = 4 * 10 + 4;

    Inpainter::FaceSet border = Inpainter::BorderFaces(p.patch);
    std::set<int> pinches;
    ASSERT_TRUE(inpainter.FindPinchPositions(p.patch, *border.begin(), p.map, pinches));
    EXPECT_EQ(pinches, std::set<int>{pinch});

    int steps = 0;
    while (!inpainter.ResolvePinchStep(p.patch, border, p.faces, p.map))
        ASSERT_LT(++steps, 10);
    EXPECT_EQ(steps, 1);
    for (uint64_t f : fusion.GetMesh()->PositionFaces(pinch).faces)
        EXPECT_EQ(p.faces.count(int(f)), 1u);
    ASSERT_TRUE(inpainter.FindPinchPositions(p.patch, *border.begin(), p.map, pinches));
    EXPECT_TRUE(pinches.empty());

    EXPECT_GE(inpainter.PrepareOuterBorder(p.patch, p.faces, p.map), 0);
    MergeAndBuild(p.patch);
    std::vector<std::vector<int64_t>> loops;
    ASSERT_TRUE(Inpainter::BorderLoopsAsPositions(p.patch, Inpainter::BorderFaces(p.patch), loops));
    EXPECT_EQ(loops.size(), 1u);
    EXPECT_EQ(Euler(p.patch), 1);
}

TEST(PatchLoops, StartEdgesAndIsolatedFaces)
{
    bftest::ErrorLog log;
    OrbMesh square = bftest::Grid(1, 1);
    square.UpdateTopology();
    // Face 0: border edges 0 and 1; face 1: border edges 1 and 2 (run
    // starts at 1); on a 3 x 3 grid the centre faces have none.
    EXPECT_EQ(Inpainter::BorderCorner(square, 0), 0);
    EXPECT_EQ(Inpainter::BorderCorner(square, 1), 1);
    OrbMesh grid = bftest::Grid(3, 3);
    grid.UpdateTopology();
    EXPECT_EQ(Inpainter::BorderCorner(grid, bftest::GridFace(3, 1, 1, 0)), -1);
    // Edges 0 and 2 are borders, edge 1 is not: the run starts at edge 2.
    OrbMesh fan;
    fan.AddVertex({0, 0, 0}, {}, {}, -1);
    fan.AddVertex({1, 0, 0}, {}, {}, -1);
    fan.AddVertex({0, 1, 0}, {}, {}, -1);
    fan.AddVertex({1, 1, 0}, {}, {}, -1);
    fan.AddFace(0, 1, 2, 0);
    fan.AddFace(2, 1, 3, 0);
    fan.UpdateTopology();
    EXPECT_EQ(Inpainter::BorderCorner(fan, 0), 2);
    EXPECT_EQ(log.Count("Error. Isolated face detected."), 0);

    OrbMesh lone;
    lone.AddVertex({0, 0, 0}, {}, {}, -1);
    lone.AddVertex({1, 0, 0}, {}, {}, -1);
    lone.AddVertex({0, 1, 0}, {}, {}, -1);
    lone.AddFace(0, 1, 2, 0);
    EXPECT_EQ(Inpainter::BorderCorner(lone, 0), 0); // no face-face table yet
    EXPECT_EQ(log.Count("Error. Isolated face detected."), 1);
    std::vector<std::set<int>> loops;
    std::vector<uint64_t> counts;
    ASSERT_TRUE(Inpainter::FindBorderLoops(lone, loops, counts));
    EXPECT_EQ(counts, std::vector<uint64_t>{3});
    EXPECT_EQ(log.Count("Error. Isolated face detected."), 2);
    std::vector<std::vector<int64_t>> positionLoops;
    ASSERT_TRUE(Inpainter::BorderLoopsAsPositions(lone, {0}, positionLoops));
    EXPECT_EQ(positionLoops, (std::vector<std::vector<int64_t>>{{0, 1, 2}}));
}

// Two loops with the same count (two separate squares): the first found is
// the outer one; the second has no host face behind it, so it cannot be
// closed and the patch is given up.
TEST(PatchLoops, TieKeepsTheFirstLoopAndAnUnclosableHoleGivesUp)
{
    OrbFusion fusion;
    OrbMesh& host = *fusion.GetMesh();
    host = bftest::Grid(1, 1);
    OrbMesh second = bftest::Grid(1, 1);
    const int32_t offset = int32_t(host.Vertices().size());
    for (size_t i = 0; i < second.Vertices().size(); ++i)
        host.AddVertex(second.Positions()[i] + vmesh::Float3{5.0f, 0.0f, 0.0f}, {0, 0, 1}, {0, 0}, -1);
    for (const OrbMesh::Face& f : second.Faces())
        host.AddFace(f.corner[0] + offset, f.corner[1] + offset, f.corner[2] + offset, -1);
    bftest::Blacken(host, {0, 1});
    Inpainter inpainter(&fusion);
    Inpainter::FaceSet faces;
    std::vector<int> map;
    OrbMesh patch;
    inpainter.GrowPatch({0, 1}, patch, faces, map);
    inpainter.GrowPatch({2, 3}, patch, faces, map);
    MergeAndBuild(patch);
    std::vector<std::set<int>> loops;
    std::vector<uint64_t> counts;
    ASSERT_TRUE(Inpainter::FindBorderLoops(patch, loops, counts));
    EXPECT_EQ(counts, (std::vector<uint64_t>{4, 4}));
    EXPECT_EQ(loops[0], (std::set<int>{0, 1}));
    // The second loop's host faces have no neighbour outside the patch.
    EXPECT_FALSE(inpainter.FillInnerHoles(patch, loops, 0, faces, map));
    EXPECT_EQ(inpainter.PrepareOuterBorder(patch, faces, map), -1);
}

} // namespace
