// Closing the floor openings of bunny00.off cut at a tenth of its height:
// AddPedestal's caps next to CGAL's triangulate_refine_and_fair_hole on
// every border cycle. Reports both times, their ratio, and CGAL's verdict
// (closed, bounding a volume, free of self-intersections) on both results.
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"

#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/MeshOperations/CgalMeshLoader.h"

#include <benchmark/benchmark.h>

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <chrono>
#include <iterator>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using cgalmesh::SurfaceMesh;
using vmesh::Float3;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Positions, not vertices, become surface vertices: a corner names a vertex and the vertex names
// its position. Vertices that differ only in other attributes but share a position therefore meet
// in one surface vertex, and no seam shows up as a border. Deleted faces stay in the face array,
// so they are skipped here.
SurfaceMesh ToSurface(const OrbMesh& mesh)
{
    SurfaceMesh surface;
    std::vector<SurfaceMesh::Vertex_index> index;
    for (const Float3& p : mesh.Positions())
        index.push_back(surface.add_vertex({p.x, p.y, p.z}));
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh.Faces()[f];
        surface.add_face(index[mesh.Vertices()[face.corner[0]].position],
                         index[mesh.Vertices()[face.corner[1]].position],
                         index[mesh.Vertices()[face.corner[2]].position]);
    }
    return surface;
}

// The order of the tests matters: does_bound_a_volume requires a closed mesh, so is_closed has to
// cut the chain short first. The answer is a double because it goes straight into a counter.
double Sound(const SurfaceMesh& surface)
{
    return CGAL::is_closed(surface) && PMP::does_bound_a_volume(surface) && !PMP::does_self_intersect(surface)
               ? 1.0
               : 0.0;
}

void BM_FloorOpeningsOfTheCutBunny(benchmark::State& state)
{
    const std::string path = cgaldemo::Unpack("data/meshes/bunny00.off");
    SurfaceMesh original;
    if (path.empty() || !CGAL::IO::read_polygon_mesh(path, original)) {
        state.SkipWithError("CGAL demo data not installed (libcgal-demo)");
        return;
    }
    OrbMesh cut = cgalmesh::ToOrbMesh(original);
    cut.FlipYZ();
    // The lift below reads the box, so it has to be brought up to date after the axes are swapped.
    cut.UpdateBoundingBox();
    // Moves the mesh so that a tenth of its height lies above y = 0. With y from 2 to 12 the lift
    // is 1 - 12 = -11, and the mesh then spans -9 to 1.
    const float lift = 0.1f * (cut.BoundingBox().max.y - cut.BoundingBox().min.y) - cut.BoundingBox().max.y;
    for (size_t i = 0; i < cut.Positions().size(); ++i)
        cut.SetPosition(i, cut.Positions()[i] + Float3{0, lift, 0});
    OrbMeshOperations cutter;
    cutter.SetMesh(&cut);
    cutter.CutBelowFloor();

    double ours = 0.0, theirs = 0.0, oursSound = 0.0, theirsSound = 0.0;
    for (auto _ : state) {
        // AddPedestal changes its mesh, so each pass works on a fresh copy and cut stays as the
        // common input of both sides. The copy is made before the clock starts.
        OrbMesh mesh(cut);
        OrbMeshOperations ops;
        ops.SetMesh(&mesh);
        auto start = std::chrono::steady_clock::now();
        const int result = ops.AddPedestal(false, false);
        ours += Seconds(start);
        benchmark::DoNotOptimize(result);

        SurfaceMesh surface = ToSurface(cut);
        start = std::chrono::steady_clock::now();
        // The cycles are collected before the first hole is filled, because filling changes the
        // border being walked. One halfedge stands for each cycle, and the search counts towards
        // CGAL's time.
        std::vector<SurfaceMesh::Halfedge_index> cycles;
        PMP::extract_boundary_cycles(surface, std::back_inserter(cycles));
        for (auto h : cycles) {
            std::vector<SurfaceMesh::Face_index> faces;
            std::vector<SurfaceMesh::Vertex_index> vertices;
            PMP::triangulate_refine_and_fair_hole(surface, h, std::back_inserter(faces),
                                                  std::back_inserter(vertices));
        }
        theirs += Seconds(start);

        // The verdicts cost time of their own, so they stay out of the benchmark's clock; the
        // counters of the last pass are the ones reported.
        state.PauseTiming();
        oursSound = Sound(ToSurface(mesh));
        theirsSound = Sound(surface);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["cgal_s"] = theirs / n;
    // Above 1 means AddPedestal was the faster side.
    state.counters["cgal_over_ours"] = ours > 0.0 ? theirs / ours : 0.0;
    state.counters["ours_sound"] = oursSound;
    state.counters["cgal_sound"] = theirsSound;
}

BENCHMARK(BM_FloorOpeningsOfTheCutBunny)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
