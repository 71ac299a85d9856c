// The plane cut on CGAL's demo meshes, next to CGAL's own clip.
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using cgalmesh::SurfaceMesh;
using cgalmesh::ToOrbMesh;
using vmesh::Float3;

// extract_boundary_cycles yields one halfedge for each closed border loop, so the count is the
// number of holes; a closed surface gives 0.
size_t BorderCycles(const SurfaceMesh& surface)
{
    std::vector<SurfaceMesh::Halfedge_index> cycles;
    PMP::extract_boundary_cycles(surface, std::back_inserter(cycles));
    return cycles.size();
}

double Area(const OrbMesh& mesh)
{
    double area = 0.0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        // Deleted faces stay in Faces() and must be skipped. Half the normal's length is the
        // triangle's area only while the normal is the plain cross product of two edges, hence the
        // false.
        if (!mesh.IsFaceDeleted(f))
            area += 0.5 * double(vmesh::Length(mesh.FaceNormal(f, false)));
    }
    return area;
}

class CgalClipTest : public ::testing::TestWithParam<std::string>
{
};

// Cuts each mesh with both libraries and compares area and number of border loops, not single
// triangles, since the two may split the faces along the plane differently.
TEST_P(CgalClipTest, MatchesCgalClipAtThreePlanes)
{
    const std::string path = cgaldemo::Unpack("data/meshes/" + GetParam());
    if (path.empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    SurfaceMesh original;
    ASSERT_TRUE(CGAL::IO::read_polygon_mesh(path, original));
    const OrbMesh loaded = ToOrbMesh(original);

    const CGAL::Bbox_3 box = PMP::bbox(original);
    const Float3 centre{float((box.xmin() + box.xmax()) / 2), float((box.ymin() + box.ymax()) / 2),
                        float((box.zmin() + box.zmax()) / 2)};
    // The scale for the offset of the second plane and for the distance tolerance, so that both
    // suit meshes of any size.
    const double diagonal = std::sqrt(std::pow(box.xmax() - box.xmin(), 2) + std::pow(box.ymax() - box.ymin(), 2)
                                      + std::pow(box.zmax() - box.zmin(), 2));
    // Brings (1, 2, 3) to unit length, as 1 + 4 + 9 = 14. With unit normals the dot product
    // further down is a distance.
    const float n3 = 1.0f / std::sqrt(14.0f);
    // Mesh-frame planes: point and the normal of the side that stays.
    const std::vector<std::pair<Float3, Float3>> planes = {
        {centre, {1, 0, 0}},
        {centre + Float3{0, float(diagonal) * 0.1f, 0}, {0, -1, 0}},
        {centre, {n3, 2 * n3, 3 * n3}},
    };
    // Holds the points as floats because they are looked up with the float positions of the cut
    // mesh, and the lookup needs exact equality.
    std::set<std::tuple<float, float, float>> originalBorder;
    for (auto h : original.halfedges()) {
        if (original.is_border(h)) {
            const auto& p = original.point(original.target(h));
            originalBorder.insert({float(p.x()), float(p.y()), float(p.z())});
        }
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (size_t i = 0; i < planes.size(); ++i) {
        const Float3 point = planes[i].first;
        const Float3 normal = planes[i].second;
        SCOPED_TRACE("plane " + std::to_string(i));

        // clip changes its argument, so each plane starts from a fresh copy, as the OrbMesh below
        // does.
        SurfaceMesh clipped = original;
        // CGAL removes the positive side.
        const Kernel::Plane_3 plane(Kernel::Point_3(point.x, point.y, point.z),
                                    Kernel::Vector_3(-normal.x, -normal.y, -normal.z));
        // With clip_volume(false) the cut stays open. A closed mesh would otherwise be capped,
        // which adds area and leaves no border loop to count.
        ASSERT_TRUE(PMP::clip(clipped, plane, CGAL::parameters::clip_volume(false)));

        OrbMesh mesh = loaded;
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        // CutByPlane takes the plane in a frame turned half round about x, so y and z change sign
        // in both the point and the normal: (1, 2, 3) is passed as (1, -2, -3).
        ops.CutByPlane({point.x, -point.y, -point.z}, {normal.x, -normal.y, -normal.z}, 0);

        const double cgalArea = double(PMP::area(clipped));
        // If the plane missed the mesh, two untouched meshes would agree on everything and the
        // test would prove nothing.
        ASSERT_LT(cgalArea, 0.95 * double(PMP::area(original))); // the plane does cut
        ASSERT_GT(BorderCycles(clipped), 0u);
        EXPECT_NEAR(Area(mesh), cgalArea, 1e-5 * cgalArea);

        // The neighbours read through FaceFace() below must describe the mesh after the cut.
        mesh.UpdateTopology();
        const float tolerance = float(1e-6 * diagonal);
        for (size_t f = 0; f < mesh.Faces().size(); ++f) {
            if (mesh.IsFaceDeleted(f))
                continue;
            // An edge whose FaceFace entry is its own face has no neighbour and lies on a border.
            // Corner e is then either a new point on the plane or one from the original border.
            for (int e = 0; e < 3; ++e) {
                const Float3 p = mesh.Positions()[mesh.Vertices()[mesh.Faces()[f].corner[e]].position];
                const float side = vmesh::Dot(p - point, normal);
                ASSERT_GE(side, -tolerance);
                // A border vertex is on the plane or was on the border before.
                if (mesh.FaceFace()[6 * f + e] == int32_t(f)
                    && !originalBorder.count({p.x, p.y, p.z})) {
                    ASSERT_LE(std::fabs(side), tolerance) << p.x << " " << p.y << " " << p.z;
                }
            }
        }

        const QString objPath = folder.filePath(QString("cut%1.obj").arg(i));
        // Counting loops in the file read back also covers the vertex indices that SaveObj writes:
        // neighbours along the cut that did not share vertices would show up as extra loops.
        ASSERT_TRUE(vmesh::SaveObj(mesh, objPath, false, false));
        SurfaceMesh written;
        ASSERT_TRUE(CGAL::IO::read_polygon_mesh(objPath.toStdString(), written));
        EXPECT_EQ(BorderCycles(written), BorderCycles(clipped));
    }
}

INSTANTIATE_TEST_SUITE_P(DemoMeshes, CgalClipTest,
                         ::testing::Values("bunny00.off", "elephant.off", "refined_elephant.off"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // part from the dot on is cut off: "bunny00.off" becomes "bunny00".
                             std::string name = info.param.substr(0, info.param.find('.'));
                             return name;
                         });

} // namespace
