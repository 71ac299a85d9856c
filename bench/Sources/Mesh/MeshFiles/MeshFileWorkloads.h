#pragma once

// The meshes the file benchmarks read and write, each saved once as OBJ
// (with its MTL) and as binary STL in a temporary folder: a waved grid of
// about one million faces with normals and texture coordinates, the same at
// five million, and CGAL's armadillo scan (libcgal-demo) subdivided three
// times, with vertex normals and without texture coordinates; and the same
// scan textured as the studio saves a scan: a texture coordinate beside
// every position (v/vt/vn corners), from a cylinder around its upright.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QTemporaryDir>

#include <cstddef>
#include <string>

namespace meshbench {

enum Workload
{
    Grid1M = 0,
    Grid5M = 1,
    ArmadilloScan = 2,
    TexturedScan = 3,
};

struct MeshFiles
{
    const char* name = "";
    OrbMesh mesh;
    std::string objPath;
    std::string stlPath;
    std::string folder; // with a trailing "/"
};

// Built on first use; an empty mesh when the scan's data is missing.
MeshFiles& Files(int workload);

// Bytes held by the mesh's arrays (what a reader must at least allocate).
size_t MeshBytes(const OrbMesh& mesh);

} // namespace meshbench
