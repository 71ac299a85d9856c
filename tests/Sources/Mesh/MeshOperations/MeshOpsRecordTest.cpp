/*
 * Small hand-built meshes check the mesh operations record (box, printable flag, translation), the
 * position grid builder, the edge filters and the removal of small components. A test hands its
 * mesh to OrbMeshOperations by pointer, so results are read back from the same mesh object. The
 * grid tests pass an index buffer and a running counter along with the mesh, and all three must
 * stay in step. The cleanup tests call OrbMesh directly, and there the topology tables decide
 * whether components can be found.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/MeshOpsBuildingBlocks.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "tests/Sources/Mesh/MeshOperations/MeshOpsTestSupport.h"

#include <gtest/gtest.h>

using namespace opstest;

namespace {

TEST(MeshOpsRecordTest, FusionOwnsItsRecordAndPointsItAtItsMesh)
{
    OrbFusion fusion;
    EXPECT_EQ(fusion.GetMeshOps().GetOwner(), &fusion);
    EXPECT_EQ(fusion.GetMeshOps().GetMesh(), fusion.GetMesh());
    EXPECT_FALSE(fusion.GetMeshOps().HasBoundingBox());
    // The record's printable flag is separate from the fusion's own and starts out false.
    EXPECT_FALSE(fusion.GetMeshOps().IsPrintable());
    EXPECT_TRUE(fusion.IsPrintable()); // the fusion's own flag starts true
    fusion.GetMeshOps().SetPrintable(true);
    fusion.GetMeshOps().SetPrintable(false);
    EXPECT_FALSE(fusion.GetMeshOps().IsPrintable());
}

TEST(MeshOpsRecordTest, BoundingBoxCountsReferencedPositionsOnly)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 4, 0});
    mesh.AddPosition({100, 100, 100}); // unreferenced: does not count
    // This vertex alone stretches the box to x = -6 and z = 2: x then runs from -6 to 2, giving
    // size 8 and centre -2. Counting the loose position at 100 would give an x size of 106.
    mesh.AddVertex({-6, 0, 2}, {0, 0, 1}, {0, 0}, -1);
    mesh.MarkVertexDeleted(3); // deleted record: still counts
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.UpdateBoundingBox();
    ASSERT_TRUE(ops.HasBoundingBox());
    EXPECT_FLOAT_EQ(ops.GetBoxSize().x, 8.0f);
    EXPECT_FLOAT_EQ(ops.GetBoxSize().y, 4.0f);
    EXPECT_FLOAT_EQ(ops.GetBoxSize().z, 2.0f);
    EXPECT_FLOAT_EQ(ops.GetBoxCentre().x, -2.0f);
    EXPECT_FLOAT_EQ(ops.GetBoxCentre().y, 2.0f);
    EXPECT_FLOAT_EQ(ops.GetBoxCentre().z, 1.0f);
}

TEST(MeshOpsRecordTest, BoundingBoxLeftAloneWithoutMeshPositionsOrFaces)
{
    OrbMesh positionsOnly;
    positionsOnly.AddVertex({5, 5, 5}, {0, 0, 1}, {0, 0}, -1);
    OrbMesh empty;
    OrbMeshOperations ops;
    ops.UpdateBoundingBox(); // no mesh
    EXPECT_FALSE(ops.HasBoundingBox());
    // The arguments are size, then centre. Read as minimum and maximum they would give a y size of
    // 3 and a z centre of 4.5, not the 2 and 6 expected below.
    ops.SetBoundingBox({1, 2, 3}, {4, 5, 6});
    // A mesh with a position but no face is treated like an empty one: the earlier box stays
    // instead of being cleared or shrunk to a point.
    for (OrbMesh* mesh : {&positionsOnly, &empty}) {
        ops.SetMesh(mesh);
        ops.UpdateBoundingBox();
        EXPECT_TRUE(ops.HasBoundingBox());
        EXPECT_FLOAT_EQ(ops.GetBoxSize().y, 2.0f);
        EXPECT_FLOAT_EQ(ops.GetBoxCentre().z, 6.0f);
    }
}

TEST(MeshOpsRecordTest, TranslateMovesEveryPosition)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    mesh.AddPosition({7, 7, 7});
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    ops.Translate({0, 0.5f, -1});
    EXPECT_FLOAT_EQ(mesh.Positions()[1].y, 0.5f);
    EXPECT_FLOAT_EQ(mesh.Positions()[3].y, 7.5f);
    EXPECT_FLOAT_EQ(mesh.Positions()[3].z, 6.0f);
    // Normals are directions, so the offset must not reach them; adding z = -1 would turn this one
    // into 0.
    EXPECT_FLOAT_EQ(mesh.Normals()[0].z, 1.0f);
}

struct GridCase
{
    std::vector<float> outer;
    // A value of 0 or more puts a row of existing indices, counting up from it, before the new
    // rows; -1 adds none. With two inner values, 4 gives 4, 5. lastRow does the same after the new
    // rows.
    int32_t firstRow;
    int32_t lastRow;
    std::vector<int32_t> expected; // with counter starting at 10, inner = {0, 1}
};

TEST(PositionGridTest, RowsIndicesAndCounter)
{
    const std::vector<GridCase> cases = {
        {{1, 2, 3}, -1, -1, {10, 11, 12, 13, 14, 15}},
        {{1, 2}, 4, -1, {4, 5, 10, 11, 12, 13}},
        {{1}, -1, 7, {10, 11, 7, 8}},
        {{}, 4, 7, {4, 5, 7, 8}}, // empty outer range: shared rows only
    };
    for (const GridCase& c : cases) {
        OrbMesh mesh;
        // Ten positions make the next free index equal the starting counter of 10, so the new grid
        // entries point at the positions really appended.
        for (int i = 0; i < 10; ++i)
            mesh.AddPosition({});
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        std::vector<int32_t> grid;
        int32_t counter = 10;
        const int gridSize = static_cast<int>(c.expected.size()) + 2; // room to spare stays 0
        ASSERT_TRUE(vmeshops::AddPositionGrid(ops, grid, {0.0f, 1.0f}, c.outer, true, 9.0f, counter, gridSize,
                                              c.firstRow, c.lastRow));
        std::vector<int32_t> expected = c.expected;
        expected.resize(gridSize, 0);
        EXPECT_EQ(grid, expected);
        // Only new rows advance the counter and append positions, two per outer value: {1, 2} ends
        // at 14, with or without a shared row.
        EXPECT_EQ(counter, 10 + static_cast<int32_t>(2 * c.outer.size()));
        ASSERT_EQ(mesh.Positions().size(), 10 + 2 * c.outer.size());
        if (!c.outer.empty()) {
            // Rows run from the last outer value; y is the fixed value.
            EXPECT_FLOAT_EQ(mesh.Positions()[10].x, c.outer.back());
            EXPECT_FLOAT_EQ(mesh.Positions()[10].y, 9.0f);
            EXPECT_FLOAT_EQ(mesh.Positions()[11].z, 1.0f);
        }
    }
}

TEST(PositionGridTest, VerticalGridAndOverflowRefused)
{
    OrbMesh mesh;
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    std::vector<int32_t> grid;
    int32_t counter = 0;
    // With the flag false the fixed value goes to x and the outer values to y, while the inner
    // values stay on z. Rows again start from the last outer value, hence y = 2 first.
    ASSERT_TRUE(vmeshops::AddPositionGrid(ops, grid, {5.0f}, {1.0f, 2.0f}, false, -3.0f, counter, 2, -1, -1));
    EXPECT_FLOAT_EQ(mesh.Positions()[0].x, -3.0f);
    EXPECT_FLOAT_EQ(mesh.Positions()[0].y, 2.0f);
    EXPECT_FLOAT_EQ(mesh.Positions()[0].z, 5.0f);
    // Three rows do not fit in two entries: nothing is written.
    EXPECT_FALSE(vmeshops::AddPositionGrid(ops, grid, {5.0f}, {1.0f, 2.0f}, false, 0.0f, counter, 2, 0, -1));
    // The shared row at index 0 joins two outer rows of one column, needing 3 entries where 2 are
    // allowed. Size and counter therefore keep their values from the first call.
    EXPECT_EQ(mesh.Positions().size(), 2u);
    EXPECT_EQ(counter, 2);
}

TEST(BetweenHeightsTest, BothEndsStrictlyBetween)
{
    const vmeshops::BetweenHeights filter({0, 1, 0}, {0, 3, 0});
    struct Row
    {
        float y1, y2;
        bool accepted;
    };
    // An end exactly on a limit is refused, as in 1 to 2 and 2 to 3, and one end outside is enough
    // to refuse the edge.
    for (const Row& r : {Row{2, 2.5f, true}, Row{1, 2, false}, Row{2, 3, false}, Row{0, 2, false}, Row{2, 4, false}}) {
        const OrbMesh::Edge edge({0, r.y1, 0}, {1, r.y2, 0}, 0, 0);
        EXPECT_EQ(filter(edge), r.accepted) << r.y1 << " " << r.y2;
    }
    EXPECT_TRUE(vmeshops::AnyEdge()(OrbMesh::Edge()));
}

TEST(CleanupAndDecimateTest, DropsOnlyComponentsSmallerThanTheCount)
{
    struct Row
    {
        int minFaces;
        size_t faces;
    };
    // A lone triangle and a two-triangle square.
    for (const Row& r : {Row{0, 3}, Row{1, 3}, Row{2, 2}, Row{3, 3}, Row{10, 3}}) {
        OrbMesh mesh;
        AddTriangle(mesh, {10, 0, 0}, {11, 0, 0}, {10, 1, 0});
        AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        AddTriangle(mesh, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        mesh.CleanupAndDecimate(r.minFaces);
        EXPECT_EQ(mesh.LiveFaceCount(), r.faces) << r.minFaces;
        EXPECT_EQ(mesh.Normals().size(), mesh.Positions().size());
    }
}

TEST(CleanupAndDecimateTest, ComponentRemovalNeedsTheFaceFaceTable)
{
    OrbMesh mesh;
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Before UpdateTopology the call changes nothing. Afterwards the single face falls below 5 and
    // goes, even though that empties the mesh.
    mesh.RemoveSmallComponents(5);
    EXPECT_EQ(mesh.LiveFaceCount(), 1u);
    mesh.UpdateTopology();
    mesh.RemoveSmallComponents(5);
    EXPECT_EQ(mesh.LiveFaceCount(), 0u);
}

} // namespace
