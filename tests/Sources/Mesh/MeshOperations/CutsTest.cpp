/*
 * Checks the mesh cuts on small hand-built triangles whose outcome can be worked out on paper. A
 * table of cases pairs a mesh builder with one cut, and a single test runs each pair with and
 * without a marker on the corner that the cut would remove. The other tests pin down the kept
 * side, the floor height, the share of upward normals and the empty inputs. Meshes are built with
 * y down, while plane arguments to the cut use the display frame, where y and z change sign.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/MeshOperations/MeshOpsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace opstest;

namespace {

// Mesh frame: y down. Each fixture has one corner (the apex) on the side
// the cut removes; it carries the marker under test.
struct MarkerCase
{
    std::string name;
    std::function<void(OrbMesh&, int32_t marker)> build;
    std::function<void(OrbFusion&)> cut;
    // Looked up by position after the cut, so it has to match the corner that build adds.
    Float3 apex;
    // True if a marker of 1 saves the apex; false for a cut that removes it regardless.
    bool markerKeeps;
};

// Covers a square of side n * spacing at y = 0 with two triangles per cell: 12 and 0.05 give 288
// triangles over 0.6 by 0.6.
void AddFloorGrid(OrbMesh& mesh, int n, float spacing)
{
    const Float3 up{0, -1, 0};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float x = i * spacing, z = j * spacing;
            // Wound so the face normal points up (-y).
            AddTriangle(mesh, {x, 0, z}, {x + spacing, 0, z}, {x, 0, z + spacing}, -1, -1, up);
            AddTriangle(mesh, {x + spacing, 0, z}, {x + spacing, 0, z + spacing}, {x, 0, z + spacing}, -1, -1, up);
        }
    }
}

std::vector<MarkerCase> MarkerCases()
{
    // Two corners lie above the floor and the apex 0.5 below it. CutByPlane and CutBelowFloor
    // share this shape, so their different results come from how each treats the marker.
    const auto belowTriangle = [](OrbMesh& mesh, int32_t marker) {
        AddTriangle(mesh, {0, -1, 0}, {1, -1, 0}, {0.5f, 0.5f, 0}, 2, marker);
    };
    // The cylinder takes squared sizes: 4 is a height of 2 and 1 a radius of 1. The apex at x = 3
    // is 2 away from the axis, hence outside. The case below captures this lambda by value because
    // the returned table outlives it.
    const auto cylinder = [](OrbFusion& fusion) {
        fusion.SetVolumeSize({2, 2, 2});
        fusion.SetScanCylinder({true, 4.0f, 1.0f}); // mesh y 0..2 around x = 1, z = 1
    };
    return {
        {"CutByPlane", belowTriangle,
         [](OrbFusion& f) { f.GetMeshOps().CutByPlane({0, 0, 0}, {0, 1, 0}, 0); }, {0.5f, 0.5f, 0}, true},
        {"CutBelowFloor", belowTriangle, [](OrbFusion& f) { f.GetMeshOps().CutBelowFloor(); }, {0.5f, 0.5f, 0},
         false},
        {"CutByVolume",
         [](OrbMesh& mesh, int32_t marker) { AddTriangle(mesh, {1, 1, 1}, {1.2f, 1, 1}, {3, 1.2f, 1}, 2, marker); },
         [cylinder](OrbFusion& f) {
             cylinder(f);
             f.GetMeshOps().CutByVolume();
         },
         {3, 1.2f, 1}, true},
        {"CutByFloorPlane",
         [](OrbMesh& mesh, int32_t marker) {
             AddFloorGrid(mesh, 12, 0.05f);
             AddTriangle(mesh, {0.2f, -0.2f, 0.3f}, {0.3f, -0.2f, 0.3f}, {0.25f, 0.05f, 0.3f}, 2, marker);
         },
         [](OrbFusion& f) {
             // The floor lies at y = 0 and the cut runs one tolerance above it, so normal -y comes
             // with offset 0.01. A failed ASSERT leaves only this lambda, not the test that calls
             // it.
             Plane plane;
             ASSERT_TRUE(f.GetMeshOps().CutByFloorPlane(50, 200, 0.25f, 0.01f, 0, plane));
             EXPECT_NEAR(plane.Normal().y, -1.0f, 1e-4f);
             EXPECT_NEAR(plane.Offset(), 0.01f, 1e-4f);
         },
         {0.25f, 0.05f, 0.3f}, true},
        {"RemoveFloor",
         [](OrbMesh& mesh, int32_t marker) {
             // A flat, upward-facing patch right at the floor, apex included.
             AddTriangle(mesh, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, marker, Float3{0, -1, 0});
         },
         [](OrbFusion& f) { f.GetMeshOps().RemoveFloor(); }, {1, 0, 0}, false},
    };
}

TEST(MarkerTest, MarkedApexSurvivesOnlyTheCutsThatHonourMarkers)
{
    for (const MarkerCase& c : MarkerCases()) {
        // The unmarked run proves that the cut does reach the apex; without it, a surviving marked
        // apex would show nothing.
        for (int32_t marker : {-1, 1}) {
            OrbFusion fusion;
            c.build(*fusion.GetMesh(), marker);
            fusion.GetMeshOps().SetMesh(fusion.GetMesh());
            c.cut(fusion);
            const OrbMesh& mesh = *fusion.GetMesh();
            const bool expected = marker == 1 && c.markerKeeps;
            EXPECT_EQ(HasPosition(mesh, c.apex), expected) << c.name << " marker " << marker;
            // Markers are used up by the cut: even a vertex that was saved by its marker must come
            // out with -1.
            for (const OrbMesh::Vertex& v : mesh.Vertices())
                EXPECT_EQ(v.extra, -1) << c.name;
        }
    }
}

TEST(CutByPlaneTest, KeepsTheNormalSideAndPutsTheBorderOnThePlane)
{
    OrbMesh mesh;
    AddFloorGrid(mesh, 4, 1.0f); // mesh y = 0, x and z in 0..4
    OrbMeshOperations ops;
    ops.SetMesh(&mesh);
    // Display plane x = 1.5 keeping x >= 1.5.
    ops.CutByPlane({1.5f, 0, 0}, {1, 0, 0}, 0);
    // The plane passes through the cells between x = 1 and 2, so triangles must be split, not just
    // dropped: 2.5 of the 4 units in x remain.
    EXPECT_NEAR(LiveArea(mesh), 2.5f * 4.0f, 1e-5f);
    // Starts beyond the grid's largest x of 4, so a mesh with no live corners fails the check
    // below.
    float lowest = 10.0f;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        for (const Float3& p : LiveCorners(mesh, f))
            lowest = std::min(lowest, p.x);
    }
    EXPECT_FLOAT_EQ(lowest, 1.5f);
}

TEST(CutAtTurntableTest, CutsAtTheVolumeFloorAndDropsEveryTag)
{
    OrbFusion fusion;
    auto preset = std::make_shared<Preset>();
    preset->CutTableDelta = 0.25f;
    fusion.SetPreset(preset);
    fusion.SetVolumeSize({2, 2, 2}); // floor at mesh y = 2 - 0.25
    OrbMesh& mesh = *fusion.GetMesh();
    AddTriangle(mesh, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, 4);
    // Lies wholly above the cut, which shows that tags are cleared on untouched faces too.
    AddTriangle(mesh, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, 7);
    fusion.GetMeshOps().SetMesh(&mesh);
    fusion.GetMeshOps().CutAtTurntable();
    // With no live faces the corner checks below would pass without testing anything.
    ASSERT_GT(mesh.LiveFaceCount(), 0u);
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        EXPECT_EQ(mesh.Faces()[f].tag, -1);
        for (const Float3& p : LiveCorners(mesh, f))
            EXPECT_LE(p.y, 1.75f + 1e-6f);
    }
    // The edge from y = 0 to y = 2 at x = 0 is split exactly at the floor height.
    EXPECT_TRUE(HasPosition(mesh, {0, 1.75f, 0}));
}

TEST(RemoveFloorTest, CellNeedsOneInOnePointTwoFacingUp)
{
    OrbFusion fusion; // volume size 0: vertices below y = -0.015 count
    OrbMesh& mesh = *fusion.GetMesh();
    const Float3 up{0, -1, 0}, side{1, 0, 0};
    // Cell (0, 0): 5 of 6 up, exactly 6 / 1.2: floor, removed.
    AddTriangle(mesh, {0, 0, 0}, {0, 0, 0.2f}, {0.2f, 0, 0}, -1, -1, up);
    AddTriangle(mesh, {0.1f, 0, 0.1f}, {0.1f, 0, 0.3f}, {0.3f, 0, 0.1f}, -1, -1, up);
    // Each triangle brings three normals of its own, so index 5 is the last corner of the second
    // triangle and 10 and 11 belong to the fourth.
    mesh.SetNormal(5, side);
    // Cell (50, 50): 4 of 6 up: kept.
    AddTriangle(mesh, {50, 0, 50}, {50, 0, 50.2f}, {50.2f, 0, 50}, -1, -1, up);
    AddTriangle(mesh, {50.1f, 0, 50.1f}, {50.1f, 0, 50.3f}, {50.3f, 0, 50.1f}, -1, -1, up);
    mesh.SetNormal(10, side);
    mesh.SetNormal(11, side);
    // Far corner, facing sideways: sets the extent to 100 and stays.
    AddTriangle(mesh, {99.6f, 0, 99.6f}, {99.6f, 0, 100}, {100, 0, 99.6f}, -1, -1, side);
    // An upward-facing triangle well above the floor: never looked at.
    AddTriangle(mesh, {0, -1, 0}, {0, -1.2f, 0}, {0.2f, -1, 0}, -1, -1, up);
    fusion.GetMeshOps().SetMesh(&mesh);
    fusion.GetMeshOps().RemoveFloor();
    // Six triangles went in and only the two of cell (0, 0) go. In cell (50, 50), 4 * 1.2 = 4.8
    // falls short of 6.
    EXPECT_EQ(mesh.LiveFaceCount(), 4u);
    EXPECT_FALSE(HasPosition(mesh, {0.1f, 0, 0.1f}));
    EXPECT_TRUE(HasPosition(mesh, {50.1f, 0, 50.1f}));
    EXPECT_TRUE(HasPosition(mesh, {0, -1.2f, 0}));
}

TEST(CutByFloorPlaneTest, NoMeshAndEmptyMesh)
{
    OrbMeshOperations ops;
    // Starts with normal +y so that the last check can tell that the call on the empty mesh left
    // the plane alone.
    Plane plane({0, 1, 0}, {0, 0, 0});
    EXPECT_FALSE(ops.CutByFloorPlane(10, 10, 0.25f, 0.01f, 0, plane));
    OrbMesh empty;
    empty.AddPosition({1, 2, 3}); // positions but no vertex record
    ops.SetMesh(&empty);
    EXPECT_TRUE(ops.CutByFloorPlane(10, 10, 0.25f, 0.01f, 0, plane));
    EXPECT_EQ(empty.Positions().size(), 1u);
    EXPECT_FLOAT_EQ(plane.Normal().y, 1.0f);
}

} // namespace
