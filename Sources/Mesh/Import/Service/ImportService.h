#pragma once

#include "Sources/Mesh/Import/ImportResultFlags.h"
#include "Sources/Utils/Tasks/CallbackTasks/CallbackTasks.h"
#include "viewmodes/core/ITransmittedContainer.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

class OrbTexturedMesh;

// Brings one OBJ or STL file chosen by the operator into the program as an
// imported model: the file is read on a worker thread, the report of what
// was skipped or refused is shown on the GUI thread, and a successful mesh
// moves into a new imported-model session that opens the mesh-result view.
// One import runs at a time; a second one waits for the first to be read.
class ImportService
{
public:
    using LoadResult = std::pair<bool, QString>;
    // Opens a view mode with a session container (the view-mode framework's
    // OpenViewModeWithSession unless replaced).
    using SessionOpener = std::function<void(int viewId, SharedTransmittedContainer container)>;

    ImportService();
    ~ImportService();
    ImportService(const ImportService&) = delete;
    ImportService& operator=(const ImportService&) = delete;

    void Create();
    // Joins a worker still reading; its pending completion is dropped.
    void Destroy();

    // GUI thread, path not empty; returns at once.
    void Import(const QString& path);

    // Worker thread: reads the file and builds the report.
    LoadResult LoadMesh(QString path, std::shared_ptr<OrbTexturedMesh> mesh) const;
    // GUI thread: shows the report and hands a good mesh to a new session.
    void OnImportFinished(std::shared_ptr<OrbTexturedMesh> mesh, LoadResult result) const;
    // Opens and reads the file by its suffix ("obj" or "stl", any case).
    static ImportResultFlags ReadMeshFile(QString path, std::shared_ptr<OrbTexturedMesh> mesh);

    void SetSessionOpener(SessionOpener opener);

private:
    // Between Create and Destroy: Destroy hides the plate.
    bool m_hidePlateOnDestroy = false;
    std::unique_ptr<vexathread::QtCallbackHandler> task;
    SessionOpener m_openSession;
};
