#pragma once

#include <QObject>
#include <QString>

class IBehaviorShowMesh;

// The Options / Remeshing button of the mesh result screen.
class IBehaviorShowMeshOptions : public QObject
{
    Q_OBJECT
public:
    virtual void SetOwner(IBehaviorShowMesh* owner) = 0;
    virtual void ShowOptions() = 0;
};

// The Export Model button; remembers the format (0 STL, 1 WRL, 2 OBJ) and
// the last export name.
class IBehaviorShowMeshExport : public QObject
{
    Q_OBJECT
public:
    virtual void SetOwner(IBehaviorShowMesh* owner) = 0;
    virtual void ExportModel() = 0;
    virtual QString GetExportPath() = 0;
    virtual void SetExportPath(const QString& path) = 0;
    virtual int GetExportFormat() = 0;
};
