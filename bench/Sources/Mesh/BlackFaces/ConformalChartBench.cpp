// The conformal chart of a patch (cotangent system with border terms, one
// sparse LU solve in single precision) next to CGAL's least-squares
// conformal map with the same two pins, on bent grids of 400 to 6400
// triangles. Time ratio: BM_ConformalChart / BM_CgalLscm at equal size.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Two_vertices_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace SMP = CGAL::Surface_mesh_parameterization;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Vertex = SurfaceMesh::Vertex_index;

// A bent size x size grid, every corner with its own texture coordinate on
// a 1000-texel shot, in a fusion with its inpainter state loaded.
struct Patch
{
    // Declared before the inpainter, which is built on a pointer to it: members are destroyed in
    // reverse order, so the inpainter goes first.
    OrbFusion fusion;
    std::unique_ptr<BlackFacesInpainter> inpainter;
    std::vector<std::vector<int64_t>> loops;
    // Positions of the two pinned vertices, -1 until ChoosePins sets them.
    int32_t pinA = -1, pinB = -1;

    // A side of size squares gives (size + 1)^2 vertices and 2 * size^2 triangles: 14 makes 225
    // and 392.
    explicit Patch(int size)
    {
        OrbMesh& mesh = *fusion.GetMesh();
        for (int y = 0; y <= size; ++y)
            for (int x = 0; x <= size; ++x) {
                const float fx = float(x) / float(size) * 10.0f, fy = float(y) / float(size) * 10.0f;
                mesh.AddVertex(vmesh::Float3{fx, fy, std::sin(fx / 2.5f) * std::cos(fy / 3.0f)},
                               vmesh::Float3{0.0f, 0.0f, 1.0f},
                               vmesh::Float2{float(x) / float(size), float(y) / float(size)}, -1);
            }
        // Index of a grid corner in the order the vertices were added: for size 14, corner (3, 2)
        // is 2 * 15 + 3 = 33. Changing the order of the loops above would break it.
        auto at = [size](int x, int y) { return y * (size + 1) + x; };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Both triangles share the diagonal from (x, y) to (x + 1, y + 1) and turn the
                // same way, which keeps the patch consistently oriented.
                mesh.AddFace(at(x, y), at(x + 1, y), at(x + 1, y + 1), 0);
                mesh.AddFace(at(x, y), at(x + 1, y + 1), at(x, y + 1), 0);
            }
        fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0), 0);
        fusion.AddShot(1000, 1000, std::vector<uint8_t>(1000 * 1000 * 4, 0), 1);
        inpainter.reset(new BlackFacesInpainter(&fusion));
        inpainter->LoadTextures();
        // Order matters from here on: the topology needs all faces in place, the border loops are
        // read from the mesh after it, and the pins are chosen on the first loop. The at() throws
        // if no loop was found.
        mesh.UpdateTopology();
        BlackFacesInpainter::BorderLoopsAsPositions(mesh, BlackFacesInpainter::BorderFaces(mesh), loops);
        inpainter->ChoosePins(mesh, loops.at(0), pinA, pinB);
    }
};

void BM_ConformalChart(benchmark::State& state)
{
    Patch patch(int(state.range(0)));
    OrbMesh& mesh = *patch.fusion.GetMesh();
    for (auto _ : state) {
        // Solved from the start in each iteration; mesh, loops and pins were prepared outside the
        // timing.
        std::vector<BlackFacesInpainter::ChartPoint> chart = patch.inpainter->ParametrizeConformal(mesh, patch.loops);
        if (chart.empty())
            benchcheck::FailCheck(state, "no chart");
        benchmark::DoNotOptimize(chart.data());
    }
    state.counters["triangles"] = double(mesh.Faces().size());
}

void BM_CgalLscm(benchmark::State& state)
{
    Patch patch(int(state.range(0)));
    const OrbMesh& mesh = *patch.fusion.GetMesh();
    SurfaceMesh surface;
    // The vertices are added in the order of the mesh's positions, so a CGAL vertex index equals a
    // position index. The faces below and the pins rely on this.
    for (const vmesh::Float3& p : mesh.Positions())
        surface.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
    // A face corner names a vertex record, not a position. Going through the record's position
    // joins the triangles at shared points even where records differ in their texture coordinates.
    for (const OrbMesh::Face& f : mesh.Faces())
        surface.add_face(Vertex(uint32_t(mesh.Vertices()[size_t(f.corner[0])].position)),
                         Vertex(uint32_t(mesh.Vertices()[size_t(f.corner[1])].position)),
                         Vertex(uint32_t(mesh.Vertices()[size_t(f.corner[2])].position)));
    auto uv = surface.add_property_map<Vertex, Kernel::Point_2>("v:uv").first;
    // The grid has a single border, its outline, so the longest one is the right one.
    const auto border = CGAL::Polygon_mesh_processing::longest_border(surface).first;
    using Border = SMP::Two_vertices_parameterizer_3<SurfaceMesh>;
    using Lscm = SMP::LSCM_parameterizer_3<SurfaceMesh, Border>;
    for (auto _ : state) {
        // The parameterizer is built in the loop, so its construction is timed too, but the
        // copying of the mesh into CGAL's structure is not.
        const Lscm lscm(Border(Vertex(uint32_t(patch.pinA)), Vertex(uint32_t(patch.pinB))));
        if (SMP::parameterize(surface, lscm, border, uv) != SMP::OK)
            benchcheck::FailCheck(state, "no map");
    }
    state.counters["triangles"] = double(mesh.Faces().size());
}

// Sides of 14, 28 and 56 give 392, 1568 and 6272 triangles, four times as many at each step, which
// shows how the cost grows.
BENCHMARK(BM_ConformalChart)->Arg(14)->Arg(28)->Arg(56)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalLscm)->Arg(14)->Arg(28)->Arg(56)->Unit(benchmark::kMillisecond);

} // namespace
