#pragma once

#include "render/binarymesh/BinaryMesh.h"

namespace VexaRender {

// The two built-in meshes stored as binary mesh files in the resources
// (Meshes/sphere.bin, Meshes/arrow3D.bin); tools/meshgen writes them from
// these, and a test keeps the stored files equal to them.
//
// Unit sphere: an icosahedron subdivided three times, 642 vertices and 1280
// triangles, outward normals.
BinaryMesh MakeSphereMesh();
// Flat arrow 0.02 thick (y 0 to 0.02) in the xz plane, tip at the origin
// pointing to +z, head to (±0.1, −0.1), shaft 0.08 wide from z = −0.1 to
// −0.3: 42 vertices, 24 triangles. Texture coordinates are all (0, 0).
BinaryMesh MakeArrowMesh();

} // namespace VexaRender
