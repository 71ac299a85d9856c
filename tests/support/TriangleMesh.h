#pragma once

#include "Sources/Mesh/Import/OrbTexturedMesh.h"

#include <memory>

namespace velmoratest {

// One face with its normals and no texture: the least mesh a saved model
// holds.
inline std::shared_ptr<OrbTexturedMesh> TriangleMesh()
{
    auto mesh = std::make_shared<OrbTexturedMesh>();
    for (int i = 0; i < 3; ++i) {
        mesh->AddPosition({float(i), float(i % 2), 0});
        mesh->AddNormal({0, 0, 1});
        mesh->AddVertexRecord(i, i, -1, -1);
    }
    mesh->AddFace(0, 1, 2, -1);
    return mesh;
}

} // namespace velmoratest
