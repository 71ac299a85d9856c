#pragma once

// CGAL's reading of a mesh file, turned into an OrbMesh: both sides of a
// comparison start from the same triangles. Shared by tests and benchmarks.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

namespace cgalmesh {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using vmesh::Float3;

// One loader for both sides: CGAL reads the file and the OrbMesh is built
// from what it read.
inline OrbMesh ToOrbMesh(const SurfaceMesh& surface)
{
    OrbMesh mesh;
    std::vector<int32_t> index(surface.number_of_vertices(), -1);
    int32_t next = 0;
    for (auto v : surface.vertices()) {
        const auto& p = surface.point(v);
        mesh.AddVertex(Float3{float(p.x()), float(p.y()), float(p.z())}, Float3{}, vmesh::Float2{}, -1);
        index[v.idx()] = next++;
    }
    for (auto f : surface.faces()) {
        std::vector<int32_t> corners;
        for (auto v : CGAL::vertices_around_face(surface.halfedge(f), surface))
            corners.push_back(index[v.idx()]);
        for (size_t k = 1; k + 1 < corners.size(); ++k)
            mesh.AddFace(corners[0], corners[k], corners[k + 1], -1);
    }
    return mesh;
}

} // namespace cgalmesh
