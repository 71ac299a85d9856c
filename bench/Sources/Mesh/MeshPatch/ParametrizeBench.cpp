// Disc maps of grid patches of about 1k, 10k and 100k vertices: the
// studio's mean-value map (float, BiCGSTAB) next to CGAL's mean-value
// parameterizer over its arc-length circular border (double).
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/Circular_border_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Mean_value_coordinates_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>
#include <CGAL/Polygon_mesh_processing/measure.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace SMP = CGAL::Surface_mesh_parameterization;

// Plain arrays that both benchmarks turn into their own mesh type, so the two sides get the same
// points, indices and face order.
struct Grid
{
    std::vector<OrbMesh::Float3> positions;
    std::vector<std::array<int32_t, 3>> faces;
};

// n x n squares on a gently curved sheet.
Grid MakeGrid(int n)
{
    Grid grid;
    // n squares need n + 1 points a side. The sine's argument runs from 0 to 2 and its amplitude
    // grows with n, so the sheet keeps its shape at each size and only the resolution changes. For
    // n = 32 the amplitude is 1.6.
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            grid.positions.push_back({float(x), float(y), 0.05f * float(n) * std::sin(float(x + y) / float(n))});
    // Row by row, matching the order in which the points were pushed: for n = 2, at(1, 2) is 2 * 3
    // + 1 = 7.
    const auto at = [n](int x, int y) { return y * (n + 1) + x; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Both triangles turn the same way and run along their shared diagonal in opposite
            // directions, which CGAL's add_face needs to join them.
            grid.faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            grid.faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return grid;
}

void StudioParametrize(benchmark::State& state)
{
    const Grid grid = MakeGrid(int(state.range(0)));
    OrbMesh mesh;
    for (const auto& p : grid.positions)
        mesh.AddVertex(p, {0, 0, 1}, {0, 0}, -1);
    for (const auto& f : grid.faces)
        mesh.AddFace(f[0], f[1], f[2], -1);
    // Topology, adapter and patch are set up once, outside the loop, so that only Parametrize is
    // timed.
    mesh.UpdateTopology();
    MeshPatchOrbMeshAdapter adapter(&mesh);
    RoundMeshPatch patch(&adapter);
    patch.BuildFromAllFaces();
    for (auto _ : state) {
        if (!patch.Parametrize()) {
            benchcheck::FailCheck(state, "no map");
            return;
        }
        benchmark::DoNotOptimize(patch.GetUV().data());
    }
    state.counters["vertices"] = double(grid.positions.size());
}

void CgalParametrize(benchmark::State& state)
{
    const Grid grid = MakeGrid(int(state.range(0)));
    Mesh mesh;
    // Surface_mesh numbers new vertices from 0 in the order they are added, so the grid's indices
    // can be used directly as vertex indices below.
    for (const auto& p : grid.positions)
        mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
    for (const auto& f : grid.faces)
        mesh.add_face(Mesh::Vertex_index(f[0]), Mesh::Vertex_index(f[1]), Mesh::Vertex_index(f[2]));
    // The map is created once and overwritten by each pass.
    auto uvMap = mesh.add_property_map<Mesh::Vertex_index, Kernel::Point_2>("v:uv").first;
    // The parameterizer needs a halfedge on the border to start from. The sheet has a single
    // border of 4n edges, so the longest one is that border.
    const auto border = CGAL::Polygon_mesh_processing::longest_border(mesh).first;
    using Border = SMP::Circular_border_arc_length_parameterizer_3<Mesh>;
    for (auto _ : state) {
        // The timed call includes placing the border on the circle as well as solving for the
        // inner vertices.
        if (SMP::parameterize(mesh, SMP::Mean_value_coordinates_parameterizer_3<Mesh, Border>(), border, uvMap)
            != SMP::OK) {
            benchcheck::FailCheck(state, "no map");
            return;
        }
        // The result lies in the mesh's property map and is not read here, so the barrier makes
        // the writes count as used.
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = double(grid.positions.size());
}

} // namespace

// 32, 100 and 316 squares a side: 1 089, 10 201 and 100 489 vertices.
BENCHMARK(StudioParametrize)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(CgalParametrize)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
