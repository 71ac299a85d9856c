#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <vector>

namespace VexaRender {

class IRenderManager;
class IRenderObject;

// One triangle of an OBJ face: position, normal and texture-coordinate
// index of each corner, zero-based after ResolveObjIndices; -1 (or any
// index outside its array) means the corner has none.
struct ObjTriangle
{
    std::array<int, 3> position{};
    std::array<int, 3> normal{};
    std::array<int, 3> texCoord{};
};

struct ObjData
{
    std::vector<float> positions; // 3 per entry
    std::vector<float> normals;   // 3 per entry
    std::vector<float> texCoords; // 2 per entry
    // By material name, in name order; "default" before any "usemtl".
    std::map<QString, std::vector<ObjTriangle>> faces;
    QString materialLibrary; // empty when none was named
};

// Reads the OBJ text (one-based and negative indices, converted to
// zero-based). Never fails: lines it does not understand are skipped.
ObjData ParseObj(const QByteArray& text);

// The diffuse texture path ("map_Kd") of each material of an MTL text.
std::map<QString, QString> ParseMtlDiffuseMaps(const QByteArray& text);

// 40-byte vertices (position x, y, z, 1; normal x, y, z, 0; u, v), three per
// triangle. A triangle whose position index is outside the positions is
// dropped; a missing or outside normal or texture coordinate is zero.
std::vector<float> AssembleObjVertices(const ObjData& data, const std::vector<ObjTriangle>& triangles);

// Fills the object with one part per material (textured lit program, the
// material's diffuse texture in slot 0). The library and textures are
// looked for in the OBJ's folder only. False only when the OBJ cannot be
// read.
bool LoadObjIntoRenderObject(IRenderManager* manager, const QString& path, IRenderObject* object);

} // namespace VexaRender
