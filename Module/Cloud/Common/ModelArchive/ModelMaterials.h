#pragma once

#include <QString>
#include <QStringList>

// The material library an OBJ file names ("mtllib"), as a path beside it;
// empty (and an error line for the user where something is wrong) when the
// suffix is not exactly "obj", the file cannot be read, or "mtllib" has no
// name. An OBJ without "mtllib" gives empty without a message.
QString ReadObjMaterialLibrary(const QString& objPath);

// The textures an MTL file names with map_Kd or map_Ka, in order of first
// appearance, each once. A name must stay inside the library's folder (no
// absolute path, "..", separator or NUL): others are left out. A map line
// without a name makes the whole list empty ("Invalid MTL file: <path>").
QStringList ReadMtlTextures(const QString& mtlPath);
