/*
 * Implements the strategies for the file-based session kinds and for photo sessions. A file-based
 * open goes in a fixed order: open the file, ready the chooser screens, then load a handler
 * through OpenFromFile; its saves go through SaveToFile with the kind's header number. Photo
 * sessions use no session file: the photo handler loads and saves a container at the path itself.
 * Default folders come from the installed session screens, and for the two fusion kinds the
 * chooser's current scan kind picks the folder.
 */
#include "formats/session/strategies/SessionKinds.h"

#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Sources/Utils/FileLocks/IVexaLockFile.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "formats/session/strategies/SessionScreens.h"
#include "formats/vxmlegacy/SessionProbes.h"

#include <QDir>
#include <QFileInfo>

using sessionstrategy::GetSessionScreens;
using sessionstrategy::SessionFolder;

namespace {

// These numbers are exchanged with the scan chooser through GetScanKind and SetScanKind, so they
// must stay equal to the values it uses.
constexpr int kHeadScan = 1;
constexpr int kFullBodyScan = 2;
constexpr int kObjectScan = 3;

// The preset's object names the scan: nothing when the file holds none.
bool ReadScanName(IVexaSessionFile* file, bool& hasPreset, QString& name)
{
    // False means only that the file is of another type. A file without a preset still answers
    // true, with hasPreset false and the name untouched.
    auto* scanFile = dynamic_cast<ScannedMeshSessionFile*>(file);
    if (!scanFile)
        return false;
    const auto preset = scanFile->ReadPreset();
    hasPreset = preset != nullptr;
    if (preset)
        name = preset->ObjectName;
    return true;
}

QString EnsuredOrEmpty(SessionFolder folder)
{
    // The path is read after EnsureFolder, because that call may move the data folders. An empty
    // string tells the caller that the folder could not be made.
    return GetSessionScreens()->EnsureFolder(folder) ? sessionstrategy::FolderPath(folder) : QString();
}

} // namespace

// ---- the four file-based kinds ----

OpenSessionInfo FileBasedSession::Open(std::shared_ptr<IVexaLockFile> lock, std::shared_ptr<TemporaryStorage> storage)
{
    // The view type stays 0 until the file is open and the screens are ready. After that even a
    // failed load names the screen: a fusion file then gives status 2 with view type 29.
    if (!lock)
        return {3, 0, nullptr};
    std::unique_ptr<IVexaSessionFile> file(CreateSessionFile());
    if (!file || !file->Open(lock->Path(), true))
        return {2, 0, nullptr};
    // Needs the file to be open already, since the fusion kinds read the preset from it here.
    if (!PrepareScreens(file.get())) {
        file->Close();
        return {2, 0, nullptr};
    }
    // The file is closed next and destroyed when Open returns, so a handler must not keep this
    // pointer after loading.
    auto handler = OpenFromFile(file.get(), lock, storage);
    file->Close();
    if (!handler)
        return {2, OpenedViewType(), nullptr};
    return {0, OpenedViewType(), std::move(handler)};
}

SaveSessionResult FileBasedSession::Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock)
{
    // Save and SaveAs take the same route here. Only the lock makes the difference: with one,
    // SaveToFile writes to the lock's path, without one to the session's own.
    return SaveToFile(HeaderKind(), handler, lock);
}

SaveSessionResult FileBasedSession::SaveAs(std::shared_ptr<ISessionHandler> handler,
                                           std::shared_ptr<IVexaLockFile> lock)
{
    return SaveToFile(HeaderKind(), handler, lock);
}

IVexaSessionFile* FusionSession::CreateSessionFile()
{
    return new ScannedMeshSessionFile;
}

std::shared_ptr<ISessionHandler> FusionSession::CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder>)
{
    // The folder is not used: scan handlers are built without a temporary folder, so this kind
    // also opens when there is no storage.
    return std::make_shared<orbsession::ScanSessionHandler>();
}

bool FusionSession::PrepareScreens(IVexaSessionFile* file)
{
    bool hasPreset = false;
    QString name;
    if (!ReadScanName(file, hasPreset, name))
        return false;
    if (!hasPreset)
        return true;
    // The comparison is case-sensitive and everything unknown counts as an object: "Head" gives 1,
    // but "head", "Cup" or an empty name gives 3.
    const int kind = name == QLatin1String("Head") ? kHeadScan
                     : name == QLatin1String("FullBody") ? kFullBodyScan
                                                         : kObjectScan;
    // Without a chooser screen this answers false and the open fails. A file with no preset has
    // already returned true above, so it opens even then.
    return GetSessionScreens()->SetScanKind(kind);
}

QString FusionSession::DefaultFolderImpl()
{
    auto screens = GetSessionScreens();
    int kind = 0;
    // 0 matches neither head nor full body, so a missing chooser leads to the general scans folder
    // at the end.
    if (!screens->GetScanKind(kind))
        kind = 0;
    if (kind == kHeadScan) {
        // The head folder is proposed even when it cannot be made; a
        // successful check may have moved the data folders.
        QString folder = sessionstrategy::FolderPath(SessionFolder::HeadScans);
        if (screens->EnsureFolder(SessionFolder::HeadScans))
            folder = sessionstrategy::FolderPath(SessionFolder::HeadScans);
        return folder;
    }
    if (kind == kFullBodyScan) {
        QString folder = sessionstrategy::FolderPath(SessionFolder::FullBody);
        // Tried directly before EnsureFolder, which may ask the operator. As with head scans, the
        // path is returned even if the folder cannot be made, and it is read again after a
        // successful check.
        QDir().mkpath(folder);
        if (screens->EnsureFolder(SessionFolder::FullBody))
            folder = sessionstrategy::FolderPath(SessionFolder::FullBody);
        return folder;
    }
    // Unlike the two branches above, this one gives an empty path when the folder cannot be made.
    return EnsuredOrEmpty(SessionFolder::Scans);
}

IVexaSessionFile* MultiFusionSession::CreateSessionFile()
{
    return new ScannedMeshSessionFile;
}

std::shared_ptr<ISessionHandler> MultiFusionSession::CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder>)
{
    return std::make_shared<orbsession::ScanSessionHandler>();
}

bool MultiFusionSession::PrepareScreens(IVexaSessionFile* file)
{
    bool hasPreset = false;
    QString name;
    if (!ReadScanName(file, hasPreset, name))
        return false;
    if (!hasPreset)
        return true;
    int kind = 0;
    // The kind read here is not used afterwards. The call checks that the chooser exists; without
    // one, a file that has a preset does not open.
    if (!GetSessionScreens()->GetScanKind(kind))
        return false;
    if (name == QLatin1String("Object"))
        return GetSessionScreens()->SetScanKind(kObjectScan);
    if (name == QLatin1String("FullBody"))
        return GetSessionScreens()->SetScanKind(kFullBodyScan);
    // Other names, "Head" included, open the session and leave the chooser as it was.
    return true;
}

QString MultiFusionSession::DefaultFolderImpl()
{
    int kind = 0;
    if (!GetSessionScreens()->GetScanKind(kind))
        kind = 0;
    // Here a head or full-body folder that cannot be made gives an empty path, whereas
    // FusionSession still proposes it.
    if (kind == kHeadScan)
        return EnsuredOrEmpty(SessionFolder::HeadScans);
    if (kind == kFullBodyScan)
        return EnsuredOrEmpty(SessionFolder::FullBody);
    return EnsuredOrEmpty(SessionFolder::Scans);
}

IVexaSessionFile* TurntableSession::CreateSessionFile()
{
    return new ScannedMeshSessionFile;
}

std::shared_ptr<ISessionHandler> TurntableSession::CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder>)
{
    return std::make_shared<orbsession::ScanSessionHandler>();
}

bool TurntableSession::PrepareScreens(IVexaSessionFile*)
{
    // The file is not consulted: opening a turntable session sets the choice to "Other" whatever
    // the file holds, and this step never fails the open.
    GetSessionScreens()->SetTurntableChoice(QStringLiteral("Other"));
    return true;
}

QString TurntableSession::DefaultFolderImpl()
{
    return EnsuredOrEmpty(SessionFolder::TurntableScans);
}

IVexaSessionFile* ImportedModelSession::CreateSessionFile()
{
    return new ImportedMeshSessionFile;
}

std::shared_ptr<ISessionHandler> ImportedModelSession::CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder>)
{
    return std::make_shared<orbsession::ImportedModelHandler>();
}

QString ImportedModelSession::DefaultFolderImpl()
{
    return EnsuredOrEmpty(SessionFolder::ImportedModels);
}

// ---- photo sessions ----

OpenSessionInfo Photo3DSession::Open(std::shared_ptr<IVexaLockFile> lock, std::shared_ptr<TemporaryStorage> storage)
{
    // Photo sessions cannot do without temporary storage, so its absence counts like a missing
    // lock, while the file-based kinds open without it.
    if (!storage || !lock || lock->Path().isEmpty())
        return {3, 0, nullptr};
    const QString path = lock->Path();
    // A path that the legacy probe recognises is refused before a handler is made or the default
    // profile applied.
    if (vexaformat::legacy::IsLegacySessionFile(path.toStdString()))
        return {2, 0, nullptr};
    const auto root = storage->Get();
    auto handler = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(
        CreateSessionHandler(root ? root->CreateSubFolder() : nullptr));
    if (!handler)
        return {2, 0, nullptr};
    handler->CreateSessionWithLock(lock);
    ProfileManager::Instance().ApplyDefaultProfile(false);
    const int status = handler->Load(path.toStdString(), [](double fraction) {
        LogHub::Progress(static_cast<float>(fraction), "#OrbSessionLoadingProgress");
    });
    // The loader's answers are not the open status: 2 stays 2, but 1 becomes 3, and any other
    // value goes on as loaded.
    if (status == 2)
        return {2, 0, nullptr};
    if (status == 1)
        return {3, 0, nullptr};
    handler->SetSessionPath(path);
    handler->SetOpenedFromFile(true);
    handler->SetSessionSaved(true);
    // The images decide the screen: with some, status 0 and view type 34; with none, status 1 and
    // view type 33. Both count as opened and carry the handler.
    if (handler->HasImages())
        return {0, 34, handler};
    return {1, 33, handler};
}

SaveSessionResult Photo3DSession::Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock)
{
    return SaveContainer(false, handler, lock);
}

SaveSessionResult Photo3DSession::SaveAs(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock)
{
    return SaveContainer(true, handler, lock);
}

// Goes through the same checks as ISession::SaveToFile, but the photo handler writes to the path
// itself, so its answer alone decides the result and there is no Close to wait for.
SaveSessionResult Photo3DSession::SaveContainer(bool saveAs, const std::shared_ptr<ISessionHandler>& handler,
                                                const std::shared_ptr<IVexaLockFile>& lock)
{
    const auto impl = std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(handler);
    if (!impl)
        return SaveFailed;
    const QString path = lock ? lock->Path() : impl->GetSessionPath();
    if (path.isEmpty())
        return SaveFailed;
    const QString folder = QFileInfo(path).absolutePath();
    if (!FileUtils::EnsureDir(folder)) {
        GetSessionScreens()->ShowCantAccessPath(folder);
        return SaveFailed;
    }
    const auto photo = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(handler);
    if (!impl->CanSaveSession() || !photo)
        return SaveFailed;
    const auto progress = [](double fraction) {
        LogHub::Progress(static_cast<float>(fraction), "#OrbSessionSavingProgress");
    };
    // The flag picks only the handler's method. The path was settled above from the lock or the
    // session, in the same way for both.
    const bool saved = saveAs ? photo->SaveAs(path.toStdString(), progress) : photo->Save(path.toStdString(), progress);
    if (!saved)
        return SaveFailed;
    // Reached only after a successful save, so a failed one keeps the old lock, path and
    // after-save callback.
    if (lock)
        impl->SetLockFile(lock);
    impl->SetSessionPath(path);
    impl->SetSessionSaved(true);
    impl->RunAfterSaveCallback();
    impl->SetAfterSaveCallback({});
    return SaveOk;
}

bool Photo3DSession::WriteSession(std::shared_ptr<ISessionHandler> handler, IVexaSessionFile* file)
{
    const auto photo = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(handler);
    return photo && photo->SaveSession(file);
}

std::shared_ptr<ISessionHandler> Photo3DSession::CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder> folder)
{
    // The photo handler is the one handler here that takes the folder. It may be null, when the
    // storage has no root.
    return std::make_shared<orbsession::Photo3DSessionHandler>(std::move(folder));
}

QString Photo3DSession::DefaultFolderImpl()
{
    return EnsuredOrEmpty(SessionFolder::View3D);
}
