#pragma once

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QString>

#include <vector>

// A textured model of a fusion held in memory until it is written or
// uploaded: the mesh in millimetres whose face tags name its atlases (tag t
// uses atlas t, -1 none), and the file name it was built for.
struct FusionModel
{
    enum Format { kObj, kWrl };

    Format format = kObj;
    QString fileName;
    OrbMesh mesh;
    std::vector<MeshTexture> atlases;

    // Writes the model beside path by its format: OBJ with its MTL and one
    // "<base>_NNN.jpg" per material, or VRML 2.0 with one
    // "<base>_atlas_N.jpg" per atlas. False when a file cannot be written.
    bool Save(const QString& path) const;
};

// Atlas size of a requested texture size: 8192 from 8192 on, 2048 below
// 4096, else 4096.
int ClampAtlasSize(int textureSize);

// Writes a VRML 2.0 model of the mesh and its atlases (faces without an
// atlas in a plain grey shape).
bool SaveWrl(const OrbMesh& mesh, const std::vector<MeshTexture>& atlases, const QString& path);
