/*
 * Holds the open and save steps that the session strategies share, plus two factories that pick a
 * strategy from a kind or a view type. Opening makes a handler through the virtual
 * CreateSessionHandler, gives it the lock, loads it and only then marks it as opened from file and
 * saved. Saving makes a file through the virtual CreateSessionFile, writes it through WriteSession
 * and needs Close to succeed as well. The path, lock and saved flag are set on the handler only
 * after that, so a failed save leaves them alone.
 */
#include "formats/session/strategies/ISession.h"

#include "Sources/Utils/FileLocks/IVexaLockFile.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/file/VexaSessionFile.h"
#include "formats/session/handlers/SessionHandlerImpl.h"
#include "formats/session/strategies/SessionKinds.h"
#include "formats/session/strategies/SessionScreens.h"

#include <QFileInfo>

namespace {

// Gives null both for a null handler and for one that is not a SessionHandlerImpl, so callers need
// a single check.
std::shared_ptr<orbsession::SessionHandlerImpl> AsImpl(const std::shared_ptr<ISessionHandler>& handler)
{
    return std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(handler);
}

} // namespace

bool ISession::WriteSession(std::shared_ptr<ISessionHandler> handler, IVexaSessionFile* file)
{
    return handler && handler->SaveSession(file);
}

std::shared_ptr<ISessionHandler> ISession::OpenFromFile(IVexaSessionFile* file,
                                                        const std::shared_ptr<IVexaLockFile>& lock,
                                                        const std::shared_ptr<TemporaryStorage>& storage)
{
    if (!lock || lock->Path().isEmpty())
        return {};
    // Missing storage does not stop the open: the handler is then created with a null folder.
    const auto root = storage ? storage->Get() : nullptr;
    auto handler = CreateSessionHandler(root ? root->CreateSubFolder() : nullptr);
    const auto impl = AsImpl(handler);
    if (!impl)
        return {};
    // The lock goes in before the load. The path and flags wait until the load answers 0, so a
    // handler that failed to load is dropped without them.
    impl->CreateSessionWithLock(lock);
    if (impl->LoadSession(file) != 0)
        return {};
    impl->SetSessionPath(lock->Path());
    impl->SetOpenedFromFile(true);
    impl->SetSessionSaved(true);
    return handler;
}

SaveSessionResult ISession::SaveToFile(int headerKind, const std::shared_ptr<ISessionHandler>& handler,
                                       const std::shared_ptr<IVexaLockFile>& lock)
{
    const auto impl = AsImpl(handler);
    if (!impl)
        return SaveFailed;
    // A lock's path wins over the session's own. Without a lock, a session that has no path yet
    // cannot be saved.
    const QString path = lock ? lock->Path() : impl->GetSessionPath();
    if (path.isEmpty())
        return SaveFailed;
    const QString folder = QFileInfo(path).absolutePath();
    if (!FileUtils::EnsureDir(folder)) {
        sessionstrategy::GetSessionScreens()->ShowCantAccessPath(folder);
        return SaveFailed;
    }
    std::unique_ptr<IVexaSessionFile> file(CreateSessionFile());
    if (!file)
        return SaveFailed;
    // Asked before Create, so a refused save never gets as far as creating a file at the path.
    if (!impl->CanSaveSession()) {
        LogHub::Log(QStringLiteral("SaveSession | The session can't be saved now: ") + path, false);
        return SaveFailed;
    }
    const bool created = file->Create(path, headerKind);
    if (!created)
        LogHub::Log(QStringLiteral("SaveSession | Can't create ") + path, false);
    const bool written = created && WriteSession(handler, file.get());
    if (created && !written)
        LogHub::Log(QStringLiteral("SaveSession | Can't write the session to ") + path, false);
    // A half-written file must not replace what is at the path.
    if (created && !written) {
        if (auto* sessionFile = dynamic_cast<VexaSessionFile*>(file.get()))
            sessionFile->Discard();
    }
    // Closing writes the compressed session chunk: a file that does not
    // close is not saved, and the handler keeps its old path and lock.
    const bool closed = file->Close();
    if (written && !closed)
        LogHub::Log(QStringLiteral("SaveSession | Can't close ") + path, false);
    const SaveSessionResult result = written && closed ? SaveOk : SaveFailed;
    if (result == SaveOk) {
        // Without a lock the path is already the session's own, so only the saved flag has to
        // change.
        if (lock) {
            impl->SetLockFile(lock);
            impl->SetSessionPath(path);
        }
        impl->SetSessionSaved(true);
    }
    if (result == SaveOk) {
        // Runs once per successful save and is then cleared, so the next save does not repeat it.
        // A failed save keeps it for the next attempt.
        impl->RunAfterSaveCallback();
        impl->SetAfterSaveCallback({});
    }
    return result;
}

std::unique_ptr<ISession> CreateSessionByKind(int kind)
{
    // 1, 2, 3 and 5 equal the HeaderKind of the strategy they create; 4 is the photo kind, which
    // has no header kind.
    switch (kind) {
    case 1:
        return std::make_unique<TurntableSession>();
    case 2:
        return std::make_unique<FusionSession>();
    case 3:
        return std::make_unique<MultiFusionSession>();
    case 4:
        return std::make_unique<Photo3DSession>();
    case 5:
        return std::make_unique<ImportedModelSession>();
    default:
        return {};
    }
}

std::unique_ptr<ISession> CreateSessionByViewType(int viewType)
{
    // Several view types share a strategy: 1, 9 and 29 all give the fusion one. The view types
    // that an open reports, 29 to 34, are all covered, so the strategy can be found again from the
    // screen.
    switch (viewType) {
    case 1:
    case 9:
    case 29:
        return std::make_unique<FusionSession>();
    case 2:
    case 30:
        return std::make_unique<TurntableSession>();
    case 6:
    case 31:
        return std::make_unique<MultiFusionSession>();
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 33:
    case 34:
        return std::make_unique<Photo3DSession>();
    case 18:
    case 32:
        return std::make_unique<ImportedModelSession>();
    default:
        return {};
    }
}
