// The pedestal on CGAL's demo meshes: aligned, cut at several floor heights
// and closed in both modes; CGAL reads each written OBJ and judges it.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"
#include "tests/Sources/Mesh/MeshOperations/PedestalFixtures.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/border.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using vmesh::Float3;

// The demo mesh in the mesh frame (y down), aligned by the fusion so that
// its lowest point stands on y = 0 and its footprint's main axis is x.
OrbMesh LoadAligned(const std::string& name, cgalmesh::SurfaceMesh& surface)
{
    const std::string path = cgaldemo::Unpack("data/meshes/" + name);
    if (path.empty() || !CGAL::IO::read_polygon_mesh(path, surface))
        return {};
    OrbFusion fusion;
    auto preset = std::make_shared<Preset>();
    preset->AlignByCovariance = true;
    preset->AutoDetectAndCutPlane = false;
    preset->CutTableDelta = 0.0f;
    fusion.SetPreset(preset);
    OrbMesh* mesh = fusion.GetMesh();
    *mesh = cgalmesh::ToOrbMesh(surface);
    mesh->FlipYZ();
    mesh->UpdateBoundingBox();
    fusion.SetVolumeSize({0.0f, mesh->BoundingBox().max.y, 0.0f});
    fusion.GetMeshOps().SetMesh(mesh);
    fusion.GetMeshOps().AlignMesh();
    return *mesh;
}

// Border cycles of the demo mesh that lie wholly above a floor at the given
// fraction of its height (after the same alignment), and whether one
// crosses the floor.
struct OwnOpenings
{
    size_t above = 0;
    bool crossing = false;
};

OwnOpenings OpeningsAbove(const OrbMesh& mesh, float lift)
{
    cgalmesh::SurfaceMesh surface;
    std::vector<cgalmesh::SurfaceMesh::Vertex_index> index;
    for (const Float3& p : mesh.Positions())
        index.push_back(surface.add_vertex({p.x, p.y + lift, p.z}));
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh.Faces()[f];
        surface.add_face(index[mesh.Vertices()[face.corner[0]].position],
                         index[mesh.Vertices()[face.corner[1]].position],
                         index[mesh.Vertices()[face.corner[2]].position]);
    }
    std::vector<cgalmesh::SurfaceMesh::Halfedge_index> cycles;
    PMP::extract_boundary_cycles(surface, std::back_inserter(cycles));
    OwnOpenings result;
    for (auto start : cycles) {
        double low = 1e9, high = -1e9;
        for (auto h : CGAL::halfedges_around_face(start, surface)) {
            low = std::min(low, surface.point(surface.target(h)).y());
            high = std::max(high, surface.point(surface.target(h)).y());
        }
        if (high < 0.0)
            ++result.above; // y < 0 lies above the floor
        else if (low < 0.0)
            result.crossing = true;
    }
    return result;
}

struct DemoCase
{
    const char* file;
    // Floor heights as fractions of the mesh height; the shark's four
    // openings reach within 2.3 % of its bottom, so its floors stay lower.
    std::vector<float> heights;
};

class CgalPedestalTest : public ::testing::TestWithParam<DemoCase>
{
};

TEST_P(CgalPedestalTest, ClosedOutwardAndFreeOfSelfIntersections)
{
    const DemoCase& c = GetParam();
    cgalmesh::SurfaceMesh surface;
    OrbMesh aligned = LoadAligned(c.file, surface);
    if (aligned.Faces().empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    aligned.UpdateBoundingBox();
    const float height = aligned.BoundingBox().max.y - aligned.BoundingBox().min.y;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (float fraction : c.heights) {
        const float lift = height * fraction;
        const OwnOpenings own = OpeningsAbove(aligned, lift);
        ASSERT_FALSE(own.crossing) << "an opening of the mesh itself crosses the floor at " << fraction;
        for (bool mode3 : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(fraction) + (mode3 ? " box" : " caps"));
            OrbMesh mesh = aligned;
            for (size_t i = 0; i < mesh.Positions().size(); ++i)
                mesh.SetPosition(i, mesh.Positions()[i] + Float3{0, lift, 0});
            OrbMeshOperations ops;
            ops.SetMesh(&mesh);
            ops.CutBelowFloor();
            ASSERT_EQ(ops.AddPedestal(mode3, false), own.above > 0 ? 1 : 0);
            const std::string path = folder.filePath(QStringLiteral("pedestal.obj")).toStdString();
            const pedestaltest::Verdict verdict = pedestaltest::Judge(mesh, path);
            ASSERT_TRUE(verdict.read);
            EXPECT_FALSE(verdict.selfIntersects);
            if (own.above == 0) {
                EXPECT_TRUE(verdict.closed);
                EXPECT_TRUE(verdict.boundsVolume);
                EXPECT_TRUE(verdict.outward);
            } else {
                EXPECT_EQ(verdict.borderCycles, own.above);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoMeshes, CgalPedestalTest,
                         ::testing::Values(DemoCase{"bunny00.off", {0.02f, 0.1f, 0.3f}},
                                           DemoCase{"elephant.off", {0.05f, 0.2f}},
                                           DemoCase{"mech-holes-shark.off", {0.005f, 0.015f}}),
                         [](const ::testing::TestParamInfo<DemoCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
