/*
 * Converts a test soup into a remeshing input mesh, keeping vertex and face order so that soup
 * indices stay valid; adjacency is not built, so tests needing it call BuildTopology themselves.
 */
#pragma once
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"

namespace remeshing_test {

inline fuhrmann_remeshing_property::RemeshingInputMesh ToInputMesh(const TriangleSoup& soup)
{
    fuhrmann_remeshing_property::RemeshingInputMesh mesh;
    for (const auto& p : soup.vertices) {
        remeshing_input_mesh_property::Vertex v;
        v.x = p[0];
        v.y = p[1];
        v.z = p[2];
        mesh.Vertices.push_back(v);
    }
    for (const auto& f : soup.faces)
        mesh.Faces.push_back(remeshing_input_mesh_property::MakeFace(f[0], f[1], f[2]));
    return mesh;
}

} // namespace remeshing_test
