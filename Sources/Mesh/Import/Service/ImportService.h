#pragma once

#include "Sources/Mesh/Import/ImportResultFlags.h"
#include "Sources/Utils/Tasks/CallbackTasks/CallbackTasks.h"
#include "formats/session/handlers/ITransmittedContainer.h"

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
    // OpenViewModeWithSession, as installed, unless replaced).
    using SessionOpener = std::function<void(int viewId, SharedTransmittedContainer container)>;
    // Tells the mesh-result screen the kind of result it is about to show.
    using ResultKindTeller = std::function<void(int kind, std::shared_ptr<OrbTexturedMesh> mesh)>;
    // What a good import does with the screens. The service sits below the
    // view-mode framework, so the main window that owns the service installs
    // the framework's calls; until then a good import tells no screen and
    // opens no view (its mesh goes with the container).
    struct ScreenHooks
    {
        SessionOpener openSession;
        ResultKindTeller tellResultKind;
    };
    // Any thread before the first import; every service made afterwards
    // takes them at Create.
    static void InstallScreenHooks(ScreenHooks hooks);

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
    ResultKindTeller m_tellResultKind;
};
