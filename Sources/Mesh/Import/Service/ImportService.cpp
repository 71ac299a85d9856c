/*
 * Runs a mesh import from path to opened session. Import shows the plate and starts a task;
 * LoadMesh reads the file there, hides the plate and returns a success flag with the report text;
 * OnImportFinished then shows the text and passes a good mesh on. The mesh is shared by both
 * callbacks until the session takes it. Create must come before Import, as it makes the task and
 * copies the installed screen hooks into the service.
 */
#include "Sources/Mesh/Import/Service/ImportService.h"

#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/Loaders/StlLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/handlers/TransmittedSessionContainer.h"

#include <QFileInfo>

#include <cstdio>
#include <mutex>

namespace {

constexpr int kImportedResultKind = 4;
constexpr int kImportedModelView = 18;

std::mutex g_hooksMutex;

ImportService::ScreenHooks& InstalledHooks()
{
    static ImportService::ScreenHooks hooks;
    return hooks;
}

// A copy lets the hooks run later without the lock held, and a later install does not change
// services already created.
ImportService::ScreenHooks CopyInstalledHooks()
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    return InstalledHooks();
}

} // namespace

void ImportService::InstallScreenHooks(ScreenHooks hooks)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    InstalledHooks() = std::move(hooks);
}

ImportService::ImportService() = default;

ImportService::~ImportService()
{
    Destroy();
}

void ImportService::Create()
{
    vmesh::InstallMeshErrorSink();
    // A second Create replaces the first, as its Destroy would.
    if (m_hidePlateOnDestroy)
        vprogress::HidePlate();
    m_hidePlateOnDestroy = true;
    task = vexathread::QtCallbackHandler::Create();
    const ScreenHooks hooks = CopyInstalledHooks();
    m_openSession = hooks.openSession;
    m_tellResultKind = hooks.tellResultKind;
}

void ImportService::Destroy()
{
    // The task goes first because its callbacks hold a plain pointer to this service.
    vexathread::DestroyTask(task);
    if (m_hidePlateOnDestroy) {
        // Cleared so that the destructor, which calls Destroy again, does not hide the plate a
        // second time.
        m_hidePlateOnDestroy = false;
        vprogress::HidePlate();
    }
}

void ImportService::SetSessionOpener(SessionOpener opener)
{
    m_openSession = std::move(opener);
}

void ImportService::Import(const QString& path)
{
    // Before Create there is no task, so the call ends here without showing the plate.
    if (!task || path.isEmpty())
        return;
    vprogress::ShowPlate(VexaPhrases::Importing(), VexaPhrases::Completed().toLower());
    auto mesh = std::make_shared<OrbTexturedMesh>();
    vexathread::WaitTask(task.get());
    auto work = std::make_shared<vexathread::Task<LoadResult>>([this, path, mesh] { return LoadMesh(path, mesh); });
    // The lambda is mutable so it can give up its own reference to the mesh; it is good for one
    // call, as a second would pass a null mesh.
    auto done = std::make_shared<vexathread::Callback<LoadResult>>(
        [this, mesh](LoadResult result) mutable { OnImportFinished(std::move(mesh), std::move(result)); });
    task->Start(work, done);
}

ImportService::LoadResult ImportService::LoadMesh(QString path, std::shared_ptr<OrbTexturedMesh> mesh) const
{
    if (!mesh) {
        LogTranslatedError(QStringLiteral("Import error"));
        // This early return must hide the plate itself, since Import has already shown it.
        vprogress::HidePlate();
        return {false, TranslatorError::Tr(QStringLiteral("Import error"))};
    }
    ImportResultFlags flags = ReadMeshFile(std::move(path), mesh);
    vprogress::HidePlate();
    flags.ComposeMessages();
    return {flags.ok, flags.Report()};
}

ImportResultFlags ImportService::ReadMeshFile(QString path, std::shared_ptr<OrbTexturedMesh> mesh)
{
    ImportResultFlags flags;
    // Only a regular file that opens for reading is read.
    std::FILE* file = QFileInfo(path).isFile() ? DataPaths::OpenFile(path, QStringLiteral("r")) : nullptr;
    if (!file) {
        flags.fileOpened = false;
        return flags;
    }
    // The handle only proves that the file opens; the loaders get the path and not this handle.
    std::fclose(file);

    QFileInfo info(path);
    info.makeAbsolute();
    // Only the last suffix counts, in any case: "Chair.OBJ" and
    // "chair.low.obj" are OBJ files.
    const QString suffix = info.suffix().toLower();
    uint32_t kind = ImportResultFlags::KindUnknown;
    if (suffix == QLatin1String("obj")) {
        kind = ImportResultFlags::KindObj;
        flags = LoadObjFile(info, mesh.get());
    } else if (suffix == QLatin1String("stl")) {
        kind = ImportResultFlags::KindStl;
        flags = LoadStlFile(info, mesh.get());
    }
    // Set after loading because the loader's result replaces flags as a whole. With another suffix
    // no loader runs and the kind stays KindUnknown.
    flags.kind = kind;
    return flags;
}

void ImportService::OnImportFinished(std::shared_ptr<OrbTexturedMesh> mesh, LoadResult result) const
{
    // The text and the success flag are independent: a good import can still have something to
    // report, and its mesh is opened after the message.
    if (!result.second.isEmpty()) {
        operatorprompt::ShowMessage(result.second);
    }
    if (result.first && mesh) {
        // The kind is told before the view opens, and while mesh is still set: the session takes
        // it over below.
        if (m_tellResultKind)
            m_tellResultKind(kImportedResultKind, mesh);
        auto handler = std::make_shared<orbsession::ImportedModelHandler>();
        handler->CreateSession();
        handler->GetSession()->SetImportedMesh(std::move(mesh));
        auto container = std::make_shared<mode::TransmittedSessionContainer>(handler);
        if (m_openSession)
            m_openSession(kImportedModelView, container);
    }
    // A failed import's mesh is released here.
}
