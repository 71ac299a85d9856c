#pragma once

#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// A result packed for the cloud or a VIVE folder. The files, as a folder
// export writes them: the main file (the JSON document), then the binary
// chunk and the textures, names and data in parallel lists. The package is
// the same result as the cloud takes it: the compressed chunk with its size
// before compression and the source hash, and the texture JPEGs alone
// (the bytes are shared, not copied).
struct BinaryBuffer
{
    QString mainFileName;
    QByteArray mainData;
    QList<QString> textureNames;
    QList<QByteArray> textureData;
    TexturedMeshJsonBin package;
};

// Both views of one packed result.
std::unique_ptr<BinaryBuffer> MakeBinaryBuffer(const TexturedMeshJsonBin& package);
