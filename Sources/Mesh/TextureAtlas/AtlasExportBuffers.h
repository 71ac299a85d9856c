#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// An atlas export held in memory: the texts, one JPEG per page and the
// names they would have as files.
struct ObjExportBuffers
{
    QByteArray obj;
    QByteArray mtl;
    std::vector<QByteArray> images;
    QString objFileName;
    QString mtlFileName;
    QStringList imageFileNames;
};

struct WrlExportBuffers
{
    QByteArray wrl;
    std::vector<QByteArray> images;
    QString wrlFileName;
    QStringList imageFileNames;
};
