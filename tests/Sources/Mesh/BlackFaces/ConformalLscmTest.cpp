// The conformal chart of a bent patch against CGAL's least-squares
// conformal map with the same two pins: both minimise the same energy, so
// they agree up to a similarity.
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/BlackFaces/BlackFacesTestSupport.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"

#include <gtest/gtest.h>

#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Two_vertices_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>
#include <CGAL/Polygon_mesh_processing/measure.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

namespace SMP = CGAL::Surface_mesh_parameterization;
using cgalmesh::SurfaceMesh;
using Point2 = cgalmesh::Kernel::Point_2;
using Vertex = SurfaceMesh::Vertex_index;

// CGAL's map of the patch with the given pins, one point per position.
std::vector<std::complex<double>> CgalLscm(const OrbMesh& patch, int pinA, int pinB)
{
    SurfaceMesh mesh;
    for (const vmesh::Float3& p : patch.Positions())
        mesh.add_vertex(cgalmesh::Kernel::Point_3(p.x, p.y, p.z));
    for (const OrbMesh::Face& f : patch.Faces()) {
        mesh.add_face(Vertex(uint32_t(patch.Vertices()[size_t(f.corner[0])].position)),
                      Vertex(uint32_t(patch.Vertices()[size_t(f.corner[1])].position)),
                      Vertex(uint32_t(patch.Vertices()[size_t(f.corner[2])].position)));
    }
    auto uv = mesh.add_property_map<Vertex, Point2>("v:uv").first;
    using Border = SMP::Two_vertices_parameterizer_3<SurfaceMesh>;
    using Lscm = SMP::LSCM_parameterizer_3<SurfaceMesh, Border>;
    const auto border = CGAL::Polygon_mesh_processing::longest_border(mesh).first;
    const SMP::Error_code status =
        SMP::parameterize(mesh, Lscm(Border(Vertex(uint32_t(pinA)), Vertex(uint32_t(pinB)))), border, uv);
    std::vector<std::complex<double>> points;
    if (status != SMP::OK)
        return points;
    for (Vertex v : mesh.vertices())
        points.emplace_back(uv[v].x(), uv[v].y());
    return points;
}

// CGAL's equation per triangle, (Z1 - Z0)(U2 - U0) = (Z2 - Z0)(U1 - U0), is
// not divided by the triangle's area, so its energy weights each triangle
// by its area where the cotangent form does not: the two maps meet exactly
// where the triangles have equal areas. The cases are a grid rolled onto a
// cylinder (congruent triangles, bent) and a gently bent height field.
TEST(ConformalChart, BentPatchMatchesCgalLscmUpToSimilarity)
{
    constexpr int kSize = 10;
    struct Case
    {
        const char* name;
        vmesh::Float3 (*bend)(const vmesh::Float3&);
    };
    const Case cases[] = {
        {"cylinder",
         [](const vmesh::Float3& p) {
             return vmesh::Float3{4.0f * std::sin(p.x / 4.0f), p.y, 4.0f * (1.0f - std::cos(p.x / 4.0f))};
         }},
        {"height field",
         [](const vmesh::Float3& p) {
             return vmesh::Float3{p.x, p.y, 0.3f * std::sin(p.x / 2.5f) * std::cos(p.y / 3.0f) + 0.05f * p.x * p.y};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbFusion fusion;
        OrbMesh grid = bftest::Grid(kSize, kSize);
        for (size_t i = 0; i < grid.Positions().size(); ++i)
            grid.SetPosition(i, c.bend(grid.Positions()[i]));
        *fusion.GetMesh() = grid;
        EXPECT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 9), 0));
        EXPECT_TRUE(fusion.AddShot(100, 100, std::vector<uint8_t>(100 * 100 * 4, 9), 1));
        BlackFacesInpainter inpainter(&fusion);
        inpainter.LoadTextures();
        OrbMesh& patch = *fusion.GetMesh();
        patch.UpdateTopology();
        std::vector<std::vector<int64_t>> loops;
        ASSERT_TRUE(
            BlackFacesInpainter::BorderLoopsAsPositions(patch, BlackFacesInpainter::BorderFaces(patch), loops));
        ASSERT_EQ(loops.size(), 1u);
        int32_t a = -1, b = -1;
        const float diameter = inpainter.ChoosePins(patch, loops[0], a, b);
        ASSERT_TRUE(std::isfinite(diameter));

        const std::vector<BlackFacesInpainter::ChartPoint> chart = inpainter.ParametrizeConformal(patch, loops);
        ASSERT_EQ(chart.size(), patch.Positions().size());
        const std::vector<std::complex<double>> cgal = CgalLscm(patch, a, b);
        ASSERT_EQ(cgal.size(), chart.size());

        using C = std::complex<double>;
        auto ours = [&](int i) { return C(chart[size_t(i)].u, chart[size_t(i)].v); };
        double best = 1e30;
        for (bool mirror : {false, true}) {
            auto theirs = [&](int i) { return mirror ? std::conj(cgal[size_t(i)]) : cgal[size_t(i)]; };
            const C scale = (ours(b) - ours(a)) / (theirs(b) - theirs(a));
            double worst = 0.0;
            for (size_t i = 0; i < chart.size(); ++i)
                worst = std::max(worst, std::abs(ours(a) + scale * (theirs(int(i)) - theirs(a)) - ours(int(i))));
            best = std::min(best, worst);
        }
        EXPECT_LT(best / double(diameter), 1e-3);
    }
}

} // namespace
