#pragma once

// Small solids standing on the floor (mesh frame, y down, floor y = 0) for
// the pedestal tests, and CGAL's verdict on a written mesh.
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshOperations/GeneratedScan.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/IO/polygon_mesh_io.h>

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace pedestaltest {

using vmesh::Float3;

// Which sides of the box [x0, x1] x [-h, 0] x [z0, z1] are built, and a
// point dropped from the top (an opening above the floor).
struct BoxSides
{
    bool bottom = true;
    bool topHole = false;
};

inline OrbMesh MakeBox(const BoxSides& sides, float x0 = -0.03f, float x1 = 0.05f, float z0 = -0.02f,
                       float z1 = 0.04f, float h = 0.06f, int n = 6)
{
    OrbMesh mesh;
    const float dx = x1 - x0, dz = z1 - z0;
    // The far sides where the near grids end, to the last bit.
    x1 = x0 + dx;
    z1 = z0 + dz;
    const Float3 X{dx, 0, 0}, Y{0, h, 0}, Z{0, 0, dz};
    std::function<bool(Float3&)> top;
    if (sides.topHole) {
        const Float3 centre{x0 + dx * 0.5f, -h, z0 + dz * 0.5f};
        top = [centre](Float3& p) { return vmesh::Length(p - centre) > 1e-6f; };
    }
    opstest::AddPatch(mesh, {x0, -h, z0}, X, Z, n, top);       // top, faces -y
    if (sides.bottom)
        opstest::AddPatch(mesh, {x0, 0, z0}, Z, X, n);       // bottom, +y
    opstest::AddPatch(mesh, {x0, -h, z0}, Z, Y, n);          // x0, -x
    opstest::AddPatch(mesh, {x1, -h, z0}, Y, Z, n);          // x1, +x
    opstest::AddPatch(mesh, {x0, -h, z0}, Y, X, n);          // z0, -z
    opstest::AddPatch(mesh, {x0, -h, z1}, X, Y, n);          // z1, +z
    mesh.Cleanup({});
    mesh.UpdateTopology();
    return mesh;
}

// CGAL's reading of the OBJ the mesh writer makes.
struct Verdict
{
    bool read = false;
    bool closed = false;
    bool boundsVolume = false;
    bool outward = false;
    bool selfIntersects = true;
    size_t borderCycles = 0;
    double volume = 0.0;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

inline Verdict Judge(const OrbMesh& mesh, const std::string& path)
{
    namespace PMP = CGAL::Polygon_mesh_processing;
    Verdict verdict;
    if (!vmesh::SaveObj(mesh, QString::fromStdString(path), false, false))
        return verdict;
    SurfaceMesh surface;
    if (!CGAL::IO::read_polygon_mesh(path, surface) || surface.number_of_faces() == 0)
        return verdict;
    verdict.read = true;
    std::vector<SurfaceMesh::Halfedge_index> cycles;
    PMP::extract_boundary_cycles(surface, std::back_inserter(cycles));
    verdict.borderCycles = cycles.size();
    verdict.closed = CGAL::is_closed(surface);
    verdict.selfIntersects = PMP::does_self_intersect(surface);
    if (verdict.closed) {
        verdict.boundsVolume = PMP::does_bound_a_volume(surface);
        verdict.outward = PMP::is_outward_oriented(surface);
        verdict.volume = PMP::volume(surface);
    }
    return verdict;
}

} // namespace pedestaltest
