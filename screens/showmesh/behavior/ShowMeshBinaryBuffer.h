#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A result packed for the cloud or a VIVE folder: the main file (JSON with
// its binary chunk) and the textures, names and data in parallel lists.
struct BinaryBuffer
{
    QString mainFileName;
    QByteArray mainData;
    QList<QString> textureNames;
    QList<QByteArray> textureData;
};
