#pragma once

#include "Module/Cloud/Common/ModelArchive/ModelMaterials.h"

// The archive "<complete base name>.zip" in outDir holding the model and
// everything it refers to, each under its bare name; empty when the suffix
// is neither exactly "obj" nor "wrl" ("Invalid source file: <path>") or no
// archive was written. Textures over 2048 pixels on a side are first shrunk
// to 2048 × 2048 in place: the model must be the share folder's own copy.
QString CreateModelZip(const QString& modelPath, const QString& outDir);
// The OBJ with its material library and readable textures. An OBJ without a
// material library is archived alone.
QString ZipObjModel(const QString& objPath, const QString& outDir);
// The VRML with "<complete base name>_atlas_0.jpg" beside it when that loads.
QString ZipWrlModel(const QString& wrlPath, const QString& outDir);

// Removes the files (not folders) of dir whose names contain baseName,
// showing the progress plate meanwhile.
void RemoveTempFiles(const QString& dir, const QString& baseName);
