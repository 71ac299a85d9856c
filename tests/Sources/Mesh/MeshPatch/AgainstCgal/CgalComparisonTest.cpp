// Disc patches cut from CGAL's demo meshes, mapped by the studio and by
// CGAL's mean-value parameterizer over its arc-length circular border; the
// written patch is read back by CGAL.
#include "tests/Sources/Mesh/MeshPatch/PatchMeshes.h"

#include "Sources/Mesh/MeshPatch/MeshPatchOrbMeshAdapter.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "tests/support/TempDir.h"

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/Circular_border_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Mean_value_coordinates_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using VertexIndex = Mesh::Vertex_index;
namespace SMP = CGAL::Surface_mesh_parameterization;

// When this archive is absent LoadDemoMesh returns false, and CompareBalls then fails its
// assertion.
const char* const kCgalArchive = "/usr/share/doc/libcgal-demo/data.tar.gz";

// A demo mesh, unpacked once per process.
bool LoadDemoMesh(const std::string& name, Mesh& mesh)
{
    // Shared by all calls and kept until the process ends; tar runs on each call and writes into
    // it.
    static velmoratest::TempDir dir;
    const std::string path = dir.File("data/meshes/" + name + ".off");
    // Extracts the one named file. The name goes into a quoted shell command, so it must not
    // contain a single quote.
    const std::string unpack = "tar xzf '" + std::string(kCgalArchive) + "' -C '" + dir.Path() + "' 'data/meshes/"
                               + name + ".off' 2>/dev/null";
    if (std::system(unpack.c_str()) != 0)
        return false;
    // An empty mesh counts as a failure, which also keeps CompareBalls from taking a remainder by
    // zero vertices.
    return CGAL::IO::read_polygon_mesh(path, mesh) && !mesh.is_empty();
}

struct SubMesh
{
    std::vector<OrbMesh::Float3> positions;
    std::vector<patchtest::Tri> faces;
};

// The faces whose corners all lie within the first `count` vertices that a
// breadth-first walk from the seed reaches.
SubMesh GeodesicBall(const Mesh& mesh, VertexIndex seed, size_t count)
{
    // Maps a mesh vertex to its number in the ball, -1 while it is not reached.
    std::vector<int32_t> local(mesh.number_of_vertices(), -1);
    std::deque<VertexIndex> queue{seed};
    SubMesh sub;
    local[seed] = 0;
    // A placeholder, filled in after the walk; until then the size of positions serves as the
    // count of reached vertices.
    sub.positions.push_back({});
    while (!queue.empty() && sub.positions.size() < count) {
        const VertexIndex v = queue.front();
        queue.pop_front();
        for (VertexIndex w : CGAL::vertices_around_target(mesh.halfedge(v), mesh)) {
            // The size is tested again here because one vertex's neighbours can pass the limit
            // halfway through.
            if (local[w] >= 0 || sub.positions.size() >= count)
                continue;
            local[w] = int32_t(sub.positions.size());
            sub.positions.push_back({});
            queue.push_back(w);
        }
    }
    for (VertexIndex v : mesh.vertices())
        if (local[v] >= 0) {
            const auto& p = mesh.point(v);
            sub.positions[local[v]] = {float(p.x()), float(p.y()), float(p.z())};
        }
    for (auto f : mesh.faces()) {
        patchtest::Tri tri{};
        int k = 0;
        bool inside = true;
        for (VertexIndex v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
            inside = inside && local[v] >= 0;
            // The bound on k keeps a face with more than three corners from writing past tri.
            if (inside && k < 3)
                tri[k++] = local[v];
        }
        // Reached vertices that belong to no kept face remain in positions without a face.
        if (inside && k == 3)
            sub.faces.push_back(tri);
    }
    return sub;
}

// Adds the vertices in order, so a CGAL vertex index equals the index in sub.positions.
// CompareWithCgal looks up vertices of both meshes by that shared number. add_face adds nothing
// for a face that would break the manifold, which shows later in the face count.
Mesh ToCgal(const SubMesh& sub)
{
    Mesh mesh;
    for (const auto& p : sub.positions)
        mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
    for (const auto& f : sub.faces)
        mesh.add_face(VertexIndex(f[0]), VertexIndex(f[1]), VertexIndex(f[2]));
    return mesh;
}

// Compares both maps of one disc patch; returns false when the patch is no disc.
bool CompareWithCgal(const SubMesh& sub, const std::string& what, bool writeBack)
{
    OrbMesh orb = patchtest::MakeMesh(sub.positions, sub.faces);
    MeshPatchOrbMeshAdapter adapter(&orb);
    RoundMeshPatch patch(&adapter);
    patch.BuildFromAllFaces();
    // Returned as false, not reported as a test failure, so that CompareBalls can go on to another
    // seed.
    if (patch.GetStatus() != RoundMeshPatch::Ok)
        return false;
    Mesh cgal = ToCgal(sub);
    if (cgal.number_of_faces() != sub.faces.size())
        return false; // CGAL refused a face: not a manifold
    EXPECT_TRUE(patch.Parametrize()) << what;

    // CGAL starts at the source of its border half-edge and turns clockwise,
    // as the studio does from the first loop vertex.
    const auto& loop = patch.BoundaryLoop();
    const VertexIndex first(uint32_t(patch.Vertices()[loop[0]]));
    const VertexIndex second(uint32_t(patch.Vertices()[loop[1]]));
    const auto border = cgal.halfedge(first, second);
    // The half-edge from first to second has no face only if the loop runs against the winding of
    // the faces, so this also checks the loop's direction.
    EXPECT_TRUE(border.is_valid() && cgal.is_border(border)) << what;
    auto uvMap = cgal.add_property_map<VertexIndex, Kernel::Point_2>("v:uv").first;
    using Border = SMP::Circular_border_arc_length_parameterizer_3<Mesh>;
    const auto status = SMP::parameterize(cgal, SMP::Mean_value_coordinates_parameterizer_3<Mesh, Border>(), border,
                                          uvMap);
    EXPECT_EQ(status, SMP::OK) << what;

    double worst = 0.0;
    for (size_t i = 0; i < patch.Vertices().size(); ++i) {
        // CGAL's circle has centre (0.5, 0.5) and radius 0.5, the studio's is the unit circle; 2u
        // - 1 takes the first to the second, for example (1, 0.5) to (1, 0).
        const auto& uv = uvMap[VertexIndex(uint32_t(patch.Vertices()[i]))];
        worst = std::max({worst, std::abs(2.0 * uv.x() - 1.0 - patch.GetUV()[i].u),
                          std::abs(2.0 * uv.y() - 1.0 - patch.GetUV()[i].v)});
    }
    EXPECT_LT(worst, 1e-4) << what << ", " << patch.Vertices().size() << " vertices";

    for (uint64_t f : patch.Faces()) {
        const auto& uv = patch.GetUV();
        // GetFaceVertex gives a mesh vertex, while the UVs are stored by patch number, so
        // VertexLocal translates between them.
        const auto a = uv[patch.VertexLocal()[adapter.GetFaceVertex(f, 0)]];
        const auto b = uv[patch.VertexLocal()[adapter.GetFaceVertex(f, 1)]];
        const auto c = uv[patch.VertexLocal()[adapter.GetFaceVertex(f, 2)]];
        // Twice the signed area: positive for counter-clockwise, zero for a collapsed triangle,
        // negative for a flipped one.
        const double area = (double(b.u) - a.u) * (double(c.v) - a.v) - (double(c.u) - a.u) * (double(b.v) - a.v);
        EXPECT_GT(area, 0.0) << what << " face " << f;
    }

    if (writeBack) {
        velmoratest::TempDir dir;
        EXPECT_TRUE(patch.SaveMeshObj(dir.File("patch.obj")));
        Mesh back;
        EXPECT_TRUE(CGAL::IO::read_polygon_mesh(dir.File("patch.obj"), back)) << what;
        EXPECT_EQ(back.number_of_faces(), sub.faces.size()) << what;
        std::vector<Mesh::Halfedge_index> cycles;
        CGAL::Polygon_mesh_processing::extract_boundary_cycles(back, std::back_inserter(cycles));
        // A single boundary cycle shows that the file kept the shared vertices; triangles written
        // apart would each have a border of their own.
        EXPECT_EQ(cycles.size(), 1u) << what;
    }
    // True says that the comparison took place, not that it passed; the EXPECT lines report
    // mismatches themselves.
    return true;
}

void CompareBalls(const std::string& name, const std::vector<size_t>& sizes)
{
    Mesh mesh;
    ASSERT_TRUE(LoadDemoMesh(name, mesh)) << name;
    for (size_t size : sizes) {
        bool compared = false;
        // Some seeds give balls with holes or handles: try a few.
        for (uint32_t seed = 0; seed < 40 && !compared; ++seed) {
            // The factor spreads the seeds over the mesh: 0, 7919, 15838 and so on, wrapped to the
            // vertex count.
            const VertexIndex v(uint32_t((seed * 7919u) % mesh.number_of_vertices()));
            // Only odd seeds also write the patch and read it back. The first ball that is a disc
            // ends the search.
            compared = CompareWithCgal(GeodesicBall(mesh, v, size), name + " ball " + std::to_string(size), seed % 2);
        }
        EXPECT_TRUE(compared) << "no disc of " << size << " vertices found in " << name;
    }
}

} // namespace

TEST(RoundMeshPatchAgainstCgal, GeneratedGrids)
{
    for (int n : {4, 20, 60}) {
        OrbMesh grid = patchtest::FullGrid(n, 0.25f);
        SubMesh sub;
        // In these grids vertex record i uses position i, so the face corners below can serve
        // directly as position numbers.
        sub.positions = grid.Positions();
        for (const auto& f : grid.Faces())
            sub.faces.push_back({f.corner[0], f.corner[1], f.corner[2]});
        EXPECT_TRUE(CompareWithCgal(sub, "grid " + std::to_string(n), true));
    }
}

TEST(RoundMeshPatchAgainstCgal, BunnyBalls)
{
    CompareBalls("bunny00", {1000, 5000, 30000});
}

TEST(RoundMeshPatchAgainstCgal, ElephantBalls)
{
    CompareBalls("refined_elephant", {1000, 10000});
}
