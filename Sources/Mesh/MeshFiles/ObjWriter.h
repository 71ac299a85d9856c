#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class OrbMesh;

namespace vmesh {

// First line of every OBJ and MTL file the studio writes.
extern const char* const kObjHeaderLine;

// Writes the mesh as an OBJ file and, when it has faces, its material
// library "<complete base name>.mtl" beside it. Positions and normals are
// written as (x, -y, -z) with flipYZ. Live faces are grouped by tag into
// materials mat000, mat001, ... in ascending tag order. With
// writeMaterialMaps and texture coordinates, every material whose tag names
// a texture image (tag >= 0) refers to "<base name>_NNN.jpg", NNN being the
// material number. Numbers use "." whatever the locale.
//
// False, with an error for the user, when the mesh is empty or has no
// positions, the path is empty, or a file cannot be written completely.
bool SaveObj(const OrbMesh& mesh, const QString& path, bool flipYZ, bool writeMaterialMaps);

// One material of a written OBJ: its face tag and whether its MTL block
// names an image file ("<base name>_NNN.jpg" with its number NNN).
struct ObjMaterial
{
    int32_t tag = -1;
    bool hasMap = false;
};

// SaveObj with the caller deciding which tags have an image; materials
// lists the materials in number order. Used by the textured writers so that
// the images they write carry the numbers the MTL names.
bool SaveObjMaterials(const OrbMesh& mesh, const QString& path, bool flipYZ, bool writeMaterialMaps,
                      const std::function<bool(int32_t tag)>& tagHasImage, std::vector<ObjMaterial>* materials);

// "<directory>/<complete base name>_NNN.jpg" of an OBJ path, and its file
// name alone.
QString MaterialImagePath(const QString& objPath, int materialNumber);
QString MaterialImageName(const QString& objPath, int materialNumber);

} // namespace vmesh
