// Black regions on CGAL's demo meshes: after hole closing and pinch
// resolution every patch is a disc, as CGAL reads it back from OBJ.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using cgalmesh::SurfaceMesh;
using Inpainter = BlackFacesInpainter;
using Point = std::tuple<float, float, float>;

// A face counts as inside only if its three corners are: one that straddles the sphere is outside,
// while a corner at exactly the radius still passes.
bool WithinBall(const OrbMesh& mesh, size_t face, const vmesh::Float3& centre, float radius)
{
    for (int k = 0; k < 3; ++k) {
        const vmesh::Float3 p = mesh.Positions()[size_t(mesh.Vertices()[size_t(mesh.Faces()[face].corner[k])].position)];
        if (vmesh::Length(p - centre) > radius)
            return false;
    }
    return true;
}

// Border cycles of CGAL's reading, each as its set of points.
std::vector<std::set<Point>> CgalBorderCycles(const SurfaceMesh& surface)
{
    std::vector<SurfaceMesh::Halfedge_index> cycles;
    // CGAL stores one halfedge per border cycle; the loop below walks the rest of the cycle from
    // it.
    PMP::extract_boundary_cycles(surface, std::back_inserter(cycles));
    std::vector<std::set<Point>> result;
    for (auto h : cycles) {
        std::set<Point> points;
        for (auto e : CGAL::halfedges_around_face(h, surface)) {
            const auto& p = surface.point(CGAL::target(e, surface));
            // Being a set, it drops order and merges equal coordinates, so a cycle that passes one
            // point twice yields fewer points than it has halfedges.
            points.insert(Point{float(p.x()), float(p.y()), float(p.z())});
        }
        result.push_back(points);
    }
    return result;
}

// The parameter is a mesh file name under data/meshes.
class DemoMeshPatchTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(DemoMeshPatchTest, EveryComponentPatchBecomesADisc)
{
    const std::string path = cgaldemo::Unpack("data/meshes/" + GetParam());
    if (path.empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    SurfaceMesh original;
    ASSERT_TRUE(CGAL::IO::read_polygon_mesh(path, original));

    OrbFusion fusion;
    // A reference into the fusion, so the tags set below are what the inpainter sees.
    OrbMesh& host = *fusion.GetMesh();
    host = cgalmesh::ToOrbMesh(original);
    host.UpdateBoundingBox();
    const OrbMesh::Box box = host.BoundingBox();
    // The balls scale with the mesh: for a box diagonal of 10 the radius is 1.2, the island's 0.48
    // and the second ball's 0.72.
    const float radius = 0.12f * vmesh::Length(box.max - box.min);
    const vmesh::Float3 a = host.Positions()[host.Positions().size() / 3];
    const vmesh::Float3 b = host.Positions()[host.Positions().size() * 2 / 3];
    for (size_t f = 0; f < host.Faces().size(); ++f) {
        // Two black balls; a coloured island inside the first.
        const bool black = (WithinBall(host, f, a, radius) && !WithinBall(host, f, a, 0.4f * radius)) ||
                           WithinBall(host, f, b, 0.6f * radius);
        // Tag -1 marks a black face. Faces straddling the island's sphere fail the inner test and
        // so turn black, while those straddling an outer sphere stay coloured.
        host.SetFaceTag(f, black ? -1 : 0);
    }

    Inpainter inpainter(&fusion);
    inpainter.FindComponents();
    ASSERT_GE(inpainter.Components().size(), 2u);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int discs = 0;
    for (size_t c = 0; c < inpainter.Components().size(); ++c) {
        SCOPED_TRACE("component " + std::to_string(c));
        Inpainter::FaceSet faces;
        std::vector<int> map;
        OrbMesh patch = inpainter.BuildPatch(Inpainter::ComponentFaces(inpainter.Components()[c], -1), faces, map);
        Inpainter::FaceSet border = Inpainter::BorderFaces(patch);
        // A false return means another step is needed. The bound turns a resolution that never
        // settles into a failure instead of a hang.
        for (int step = 0; !inpainter.ResolvePinchStep(patch, border, faces, map); ++step)
            ASSERT_LT(step, 50);
        const int outerFace = inpainter.PrepareOuterBorder(patch, faces, map);
        if (outerFace < 0)
            continue; // given up: the patch reaches a hole of the host itself
        // Vertex records refer to positions, normals and texture coordinates by index, so those
        // are merged first; only then can equal corners become equal records.
        patch.MergeDuplicatePositions();
        patch.MergeDuplicateNormals();
        patch.MergeDuplicateTexCoords();
        patch.MergeDuplicateVertices();
        patch.UpdateTopology();
        // The earlier border set describes the patch before hole closing and merging, so it is
        // taken afresh and checked for pinches again.
        border = Inpainter::BorderFaces(patch);
        for (int step = 0; !inpainter.ResolvePinchStep(patch, border, faces, map); ++step)
            ASSERT_LT(step, 50);

        const QString objPath = folder.filePath(QString("patch%1.obj").arg(c));
        ASSERT_TRUE(vmesh::SaveObj(patch, objPath, false, false));
        SurfaceMesh written;
        ASSERT_TRUE(CGAL::IO::read_polygon_mesh(objPath.toStdString(), written));
        const auto cycles = CgalBorderCycles(written);
        ASSERT_EQ(cycles.size(), 1u);
        // V - E + F is 1 for a disc: a square of two triangles gives 4 - 5 + 2. One border cycle
        // alone would also admit a torus with a hole, which gives -1. The casts keep the unsigned
        // counts from wrapping when E exceeds V.
        const long euler = long(written.number_of_vertices()) - long(written.number_of_edges()) +
                           long(written.number_of_faces());
        EXPECT_EQ(euler, 1);

        std::vector<std::vector<int64_t>> loops;
        ASSERT_TRUE(Inpainter::BorderLoopsAsPositions(patch, border, loops));
        ASSERT_EQ(loops.size(), cycles.size());
        // The OBJ holds rounded coordinates: match each point within 1e-5.
        ASSERT_EQ(loops[0].size(), cycles[0].size());
        // A repeated position would mean that the border still touches itself at a pinch.
        std::set<int64_t> distinct(loops[0].begin(), loops[0].end());
        EXPECT_EQ(distinct.size(), loops[0].size());
        for (int64_t p : loops[0]) {
            const vmesh::Float3 q = patch.Positions()[size_t(p)];
            bool found = false;
            // Here c is a border point and hides the component index of the outer loop.
            for (const Point& c : cycles[0])
                found = found || vmesh::Length(q - vmesh::Float3{std::get<0>(c), std::get<1>(c), std::get<2>(c)}) < 1e-5f;
            EXPECT_TRUE(found) << q.x << " " << q.y << " " << q.z;
        }
        ++discs;
    }
    // Components that are given up skip every check, so without this count the test could pass
    // having verified nothing.
    EXPECT_GE(discs, 2);
}

INSTANTIATE_TEST_SUITE_P(DemoMeshes, DemoMeshPatchTest, ::testing::Values("bunny00.off", "elephant.off"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the extension is cut at the dot: "bunny00.off" becomes
                             // "bunny00".
                             std::string name = info.param.substr(0, info.param.find('.'));
                             return name;
                         });

} // namespace
