/*
 * Opens and saves session files, as a rule on one worker thread. An operation checks its input
 * first, then StartTask runs the matching task method on the worker. The task's Emit method posts
 * the result back, a queued signal carries it to the matching slot, and the slot ends the busy
 * state, reports errors and calls the stored callback. Legacy photo sessions need two tasks in a
 * row, a conversion and then a container open. m_taskRunning follows the worker itself, while
 * m_busy lasts until the slot has dealt with the result.
 */
#include "screens/sessionmanager/VexaSessionManager.h"

#include "formats/session/asyncrun/AsyncRun.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/handlers/SessionHandlerImpl.h"
#include "formats/vxm/IVXMContainer.h"
#include "formats/vxmlegacy/SessionProbes.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/naming/NameVXMPresenter.h"
#include "screens/sessionmanager/SessionHolders.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileLocks/LockOrAsk.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace {

// 10 GB. Having less than this does not stop an open; it brings up a warning beforehand and
// decides which message a failed open shows.
constexpr float kRequiredCacheMb = 10240.0f;

// SaveAs passes the holder's view type, so 10 arrives here only when the substitution itself
// produced it.
bool IsPhotoViewType(ViewType viewType)
{
    switch (viewType) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 33:
    case 34:
        return true;
    default:
        return false;
    }
}

// Gives null both for a null handler and for a handler of another class, so callers need a single
// test for the two cases.
std::shared_ptr<orbsession::SessionHandlerImpl> AsImpl(const std::shared_ptr<ISessionHandler>& handler)
{
    return std::dynamic_pointer_cast<orbsession::SessionHandlerImpl>(handler);
}

void ShowSavingPlate()
{
    ShowProgressPlate(VexaPhrases::Saving(), VexaPhrases::Completed().toLower());
}

} // namespace

VexaSessionManager::VexaSessionManager(std::shared_ptr<TemporaryStorage> storage)
    : m_storage(std::move(storage))
{
    // Queued connections copy their arguments through Qt's meta type system, so these types have
    // to be registered before a signal carrying them is queued.
    qRegisterMetaType<OpenSessionInfo>("OpenSessionInfo");
    qRegisterMetaType<SaveSessionResult>("SaveSessionResult");
    VXMConverter::RegisterMetaType();
    // Queued even for signals emitted on the GUI thread: a direct Save returns its result to the
    // caller first, and the slot with its message box and callback runs later from the event loop.
    connect(this, &VexaSessionManager::OpenedSignal, this, &VexaSessionManager::OnOpenedImpl, Qt::QueuedConnection);
    connect(this, &VexaSessionManager::ConvertedSignal, this, &VexaSessionManager::OnConvertedImpl,
            Qt::QueuedConnection);
    connect(this, &VexaSessionManager::SavedSignal, this, &VexaSessionManager::OnSavedImpl, Qt::QueuedConnection);
}

VexaSessionManager::~VexaSessionManager()
{
    m_storage.reset();
    // The running task may still ask the GUI thread something; its events
    // keep running while it ends. Its queued results are dropped with us.
    WaitForWorker();
    // m_busy still set means that no slot has called EndTask for the last task, so the mode
    // buttons it disabled are given back here.
    if (m_busy)
        SetModeButtonsEnabled(true);
}

std::unique_ptr<ISession> VexaSessionManager::StrategyByKind(int kind)
{
    return CreateSessionByKind(kind);
}

std::unique_ptr<ISession> VexaSessionManager::StrategyByViewType(ViewType viewType)
{
    return CreateSessionByViewType(viewType);
}

std::shared_ptr<ISessionHandler> VexaSessionManager::GetSessionHandler(ViewType viewType)
{
    return sessionholders::GetSessionHandler(viewType);
}

bool VexaSessionManager::WaitForWorker()
{
    // A thread that has finished its work stays joinable until it is joined, and assigning to or
    // destroying a joinable std::thread ends the program. That is why the join below also happens
    // when no task is running.
    if (!m_worker.joinable())
        return true;
    // A thread cannot join itself, so a call from the worker is refused and the caller has to give
    // up its operation.
    if (m_worker.get_id() == std::this_thread::get_id())
        return false;
    if (m_taskRunning) {
        QEventLoop loop;
        connect(this, &VexaSessionManager::TaskEndedSignal, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // The flag is read again after connecting, so an end signalled in
        // between is not missed.
        if (m_taskRunning)
            loop.exec();
    }
    m_worker.join();
    return true;
}

// Returns true once the task is running; its outcome arrives later through the done method. The
// arguments are taken by value, so shared pointers passed in are copied and the caller keeps its
// own.
template <typename R, typename TaskMethod, typename DoneMethod, typename... Args>
bool VexaSessionManager::StartTask(TaskMethod task, DoneMethod done, Args... args)
{
    if (!WaitForWorker())
        return false;
    auto taskUnion = asyncrun::MakeTaskUnion<R>(task, this, done, this, std::move(args)...);
    // Set before the thread starts. A short task may clear the flag at once in its Emit method;
    // setting it afterwards would leave it true with no task left to clear it.
    m_taskRunning = true;
    BeginTask();
    // A true result is handled as a failed start. No Emit method will follow in that case, so the
    // flag and the buttons are put back here.
    if (asyncrun::RunTaskUnion(m_worker, std::move(taskUnion))) {
        m_taskRunning = false;
        EndTask();
        return false;
    }
    return true;
}

// A conversion followed by an open comes here twice without an EndTask in between; the m_busy test
// disables the buttons once, and the EndTask after the open enables them again.
void VexaSessionManager::BeginTask()
{
    if (!m_busy)
        SetModeButtonsEnabled(false);
    m_busy = true;
}

// May be repeated: when the second StartTask of a conversion fails to run, it ends the task itself
// and OnConvertedImpl does so again, which then changes nothing.
void VexaSessionManager::EndTask()
{
    if (m_busy)
        SetModeButtonsEnabled(true);
    m_busy = false;
}

void VexaSessionManager::ShowMessage(const char* key)
{
    VexaMessageBox box(QString::fromLatin1(key));
    ExecMessageBox(&box);
}

// ---- open ----

bool VexaSessionManager::Open(const QString& path, std::function<void(bool)> done)
{
    if (!QFileInfo::exists(path)) {
        ShowMessage("#OrbSessionLoadErrorInvalidFormat");
        return false;
    }

    // The screen's own file keeps the lock its handler holds.
    std::shared_ptr<IVexaLockFile> lock;
    // Tells a lock taken here from one borrowed from the current screen's handler. Only the former
    // is released when the format turns out to be unknown; the screen still needs the latter.
    bool ownLock = false;
    if (auto impl = AsImpl(GetSessionHandler(GetCurrentViewModeId()))) {
        if (DataPaths::IsSameFile(impl->GetSessionPath(), path) && QFileInfo::exists(impl->GetSessionPath()))
            lock = impl->GetLockFile();
    }
    if (!lock) {
        lock = lockfile::LockOrAsk(lockfile::VexaFileLocker::Instance(), path);
        ownLock = true;
    }
    if (!lock)
        return false;

    // The file is recognised before anything on screen is reset.
    const std::string file = lock->Path().toStdString();
    // Three routes follow from these two flags: a legacy photo session is converted first, any
    // other legacy file goes to OpenLegacyTask, and a container goes to OpenContainerTask. A file
    // that is neither legacy nor a container is refused.
    const bool legacy = vexaformat::legacy::IsLegacySessionFile(file);
    const bool convert = legacy && vexaformat::legacy::IsLegacyPhotoSession(file);
    if (!legacy && !vexaformat::IsVXMContainerFile(file)) {
        LogHub::LogCString("VexaSession::Open() : unknown format", false);
        ShowMessage("#OrbSessionLoadErrorInvalidFormat");
        if (ownLock)
            lockfile::Release(lockfile::VexaFileLocker::Instance(), lock);
        return false;
    }
    std::shared_ptr<vstreams::ITempFolder> subFolder;
    if (convert) {
        const auto root = m_storage ? m_storage->Get() : nullptr;
        subFolder = root ? root->CreateSubFolder() : nullptr;
    }

    VexaImgProc::GetImgProcLib()->Reset();
    NotifyModesSessionOpened();
    // Only a warning: the open goes on after the message. If it then fails for lack of space,
    // OnOpenedImpl reports that.
    if (!FileUtils::HasFreeSpace(DataPaths::CacheDir(), kRequiredCacheMb)) {
        LogHub::LogCString("VexaSession::Open() : ErrorLoadNotEnoughSpace Message", false);
        ShowMessage("#OrbSessionLoadErrorNotEnoughSpace");
    }

    m_progress.Show(QString(), QString(), true, 0, 100);
    m_openDone = std::move(done);
    bool started = false;
    if (convert) {
        std::function<void(double)> progress = [](double fraction) {
            LogHub::Progress(static_cast<float>(fraction), "#OrbSessionLoadingProgress");
        };
        started = StartTask<VXMConverter::Result>(&VexaSessionManager::ConvertTask,
                                                  &VexaSessionManager::EmitConverted,
                                                  std::shared_ptr<const vstreams::ITempFolder>(subFolder), lock->Path(),
                                                  lock, progress);
    } else if (legacy) {
        started = StartTask<OpenSessionInfo>(&VexaSessionManager::OpenLegacyTask, &VexaSessionManager::EmitOpened,
                                             lock);
    } else {
        started = StartTask<OpenSessionInfo>(&VexaSessionManager::OpenContainerTask, &VexaSessionManager::EmitOpened,
                                             lock);
    }
    // A false return promises that done is not called, so the stored callback is dropped along
    // with the progress window.
    if (!started) {
        m_progress.Close();
        m_openDone = nullptr;
    }
    return started;
}

// Every container uses the strategy of kind 4, while OpenLegacyTask reads the kind from the file.
// The failure results carry no handler, which OnOpenedImpl takes as not opened.
OpenSessionInfo VexaSessionManager::OpenContainerTask(std::shared_ptr<IVexaLockFile> lock)
{
    std::unique_ptr<ISession> strategy = StrategyByKind(4);
    if (!strategy)
        return {2, 0, nullptr};
    return strategy->Open(std::move(lock), m_storage);
}

OpenSessionInfo VexaSessionManager::OpenLegacyTask(std::shared_ptr<IVexaLockFile> lock)
{
    if (!lock)
        return {3, 0, nullptr};
    MeshSessionFile file;
    if (!file.Open(lock->Path(), true))
        return {2, 0, nullptr};
    const int kind = file.GetKind();
    // The file was opened here just to learn its kind. It is closed before the strategy opens the
    // session through the lock.
    file.Close();
    std::unique_ptr<ISession> strategy = StrategyByKind(kind);
    if (!strategy)
        return {2, 0, nullptr};
    return strategy->Open(std::move(lock), m_storage);
}

VXMConverter::Result VexaSessionManager::ConvertTask(std::shared_ptr<const vstreams::ITempFolder> folder, QString path,
                                                     std::shared_ptr<IVexaLockFile> lock,
                                                     std::function<void(double)> progress)
{
    return VXMConverter::Convert(std::move(folder), path.toStdString(), std::move(lock), std::move(progress));
}

void VexaSessionManager::EmitOpened(OpenSessionInfo info)
{
    // On the task's thread: the result is emitted on this object's, with
    // what the task made handed over.
    vexathread::PostCall(this, [this, info] { emit OpenedSignal(info); });
    // Cleared before the end signal is posted. WaitForWorker connects first and reads the flag
    // second, so it either sees false here or is already connected when the signal comes.
    m_taskRunning = false;
    vexathread::PostCall(this, [this] { emit TaskEndedSignal(); });
}

void VexaSessionManager::EmitConverted(VXMConverter::Result result)
{
    // On the task's thread: the result is emitted on this object's, with
    // what the task made handed over.
    vexathread::PostCall(this, [this, result] { emit ConvertedSignal(result); });
    m_taskRunning = false;
    vexathread::PostCall(this, [this] { emit TaskEndedSignal(); });
}

void VexaSessionManager::EmitSaved(SaveSessionResult result)
{
    // On the task's thread: the result is emitted on this object's, with
    // what the task made handed over.
    vexathread::PostCall(this, [this, result] { emit SavedSignal(result); });
    m_taskRunning = false;
    vexathread::PostCall(this, [this] { emit TaskEndedSignal(); });
}

// A null container means that the conversion failed. Otherwise the project info must parse as JSON
// before the converted file is opened; in both failure cases the backup is put back.
void VexaSessionManager::OnConvertedImpl(VXMConverter::Result result)
{
    bool opened = false;
    if (!result.container) {
        LogHub::LogCString("VexaSessionManager::OnConvertedImpl() : VXM convert error", false);
        VXMConverter::RestoreFromBackup(result.sourcePath, result.backupPath);
    } else {
        // The last argument turns exceptions off, so malformed text gives a discarded value, which
        // is tested below, instead of throwing inside a slot.
        const auto info = nlohmann::json::parse(result.container->GetInfo(), nullptr, false);
        // The result gives up its hold on the container before the file is either restored from
        // the backup or opened again by the next task.
        result.container.reset();
        if (info.is_discarded()) {
            LogHub::LogCString("VexaSessionManager::OnConvertedImpl() : infoProjectJSON.is_discarded()", false);
            VXMConverter::RestoreFromBackup(result.sourcePath, result.backupPath);
        } else {
            // The converted file opens with the lock the conversion had.
            opened = StartTask<OpenSessionInfo>(&VexaSessionManager::OpenContainerTask,
                                                &VexaSessionManager::EmitOpened, result.lock);
        }
    }
    // The progress window, the busy state and m_openDone are left as they are, because
    // OnOpenedImpl finishes them when the second task ends.
    if (opened)
        return;
    m_progress.Close();
    EndTask();
    ShowMessage("#OrbSessionLoadErrorInvalidFormat");
    // Moved into a local first, so a callback that calls Open again can store a new m_openDone
    // without replacing the function that is running.
    if (auto done = std::move(m_openDone))
        done(false);
}

void VexaSessionManager::OnOpenedImpl(OpenSessionInfo info)
{
    m_progress.Close();
    // Ended before the view switch, the messages and the callback, so all of these run with IsBusy
    // false and the buttons enabled.
    EndTask();
    // Status 0 and 1 count as opened, but only with a handler; the tasks' own failures use 2 and
    // 3. Status 1 also resets the image library, before the change signal goes out.
    const bool opened = (info.status == 0 || info.status == 1) && info.handler;
    if (info.status == 1)
        VexaImgProc::GetImgProcLib()->Reset();
    if (opened) {
        emit VexaImgProc::GetImgProcLib()->GetLegacyBinder().SignalImageChanged();
        OpenViewModeWithSession(info.viewType, std::make_shared<mode::TransmittedSessionContainer>(info.handler));
    } else if (FileUtils::FreeSpaceMb(DataPaths::CacheDir()) < kRequiredCacheMb) {
        ShowMessage("#OrbSessionLoadErrorNotEnoughSpace");
    } else {
        ShowMessage("#OrbSessionLoadErrorInvalidFormat");
    }
    if (auto done = std::move(m_openDone))
        done(opened);
}

// ---- save ----

bool VexaSessionManager::SaveInAnotherThread(ViewType viewType, std::function<void(bool)> done)
{
    m_saveDone = std::move(done);
    return Save(viewType, true);
}

bool VexaSessionManager::SaveAsInAnotherThread(ViewType viewType, std::function<void(bool)> done)
{
    m_saveDone = std::move(done);
    return SaveAs(viewType, true);
}

bool VexaSessionManager::Save(ViewType viewType)
{
    return Save(viewType, false);
}

bool VexaSessionManager::Save(ViewType viewType, bool inAnotherThread)
{
    auto handler = GetSessionHandler(viewType);
    auto impl = AsImpl(handler);
    // Without a session the failure still goes through SavedSignal, so OnSavedImpl shows the error
    // and calls the stored callback.
    if (!handler) {
        emit SavedSignal(SaveFailed);
        return false;
    }
    // Also taken by a handler that is not a SessionHandlerImpl; SaveAs then reports the failure.
    if (!impl || impl->GetSessionPath().isEmpty())
        return SaveAs(viewType, inAnotherThread);
    // The folder is fetched here and handed to the task, so the save tasks do not read m_storage
    // from the worker.
    auto temp = m_storage ? m_storage->Get() : nullptr;
    // Runs on the calling thread, before the worker starts to read the handler.
    handler->PrepareSave();
    if (inAnotherThread)
        return StartTask<SaveSessionResult>(&VexaSessionManager::SaveTask, &VexaSessionManager::EmitSaved, viewType,
                                            handler, temp);
    // Never two saves of one file at once: a running task ends first.
    if (!WaitForWorker()) {
        emit SavedSignal(SaveFailed);
        return false;
    }
    const SaveSessionResult result = SaveTask(viewType, handler, temp);
    emit SavedSignal(result);
    return result == SaveOk;
}

// Without a copy of an existing file, save is not called at all, so that file stays untouched.
// When nothing exists at path, backup stays empty and a failure has nothing to put back.
SaveSessionResult VexaSessionManager::SaveWithBackup(const QString& path,
                                                     const std::shared_ptr<vstreams::ITempFolder>& temp,
                                                     const std::function<SaveSessionResult()>& save)
{
    QString backup;
    if (QFileInfo::exists(path)) {
        backup = temp ? QString::fromStdString(temp->MakeUniquePath("vxm")) : QString();
        if (backup.isEmpty() || !QFile::copy(path, backup)) {
            LogHub::Log(QStringLiteral("Can't backup previous session ") + path, false);
            return SaveFailed;
        }
    }
    const SaveSessionResult result = save();
    if (result != SaveOk && !backup.isEmpty() && QFileInfo::exists(backup)) {
        // QFile::copy does not overwrite, so whatever the failed save left at path has to go
        // before the backup can be copied there.
        FileUtils::RemoveFile(path);
        if (!QFile::copy(backup, path))
            LogHub::Log(QStringLiteral("Can't restore previous session ") + backup, false);
    }
    if (!backup.isEmpty())
        QFile::remove(backup);
    return result;
}

SaveSessionResult VexaSessionManager::SaveTask(ViewType viewType, std::shared_ptr<ISessionHandler> handler,
                                               std::shared_ptr<vstreams::ITempFolder> temp)
{
    ShowSavingPlate();
    std::shared_ptr<ISession> strategy = StrategyByViewType(sessionholders::HolderViewType(viewType));
    auto impl = AsImpl(handler);
    if (!strategy || !impl) {
        HideProgressPlate();
        return SaveFailed;
    }
    const QString path = impl->GetSessionPath();
    // The lambda is called before SaveWithBackup returns, so it can refer to the locals of this
    // method.
    const SaveSessionResult result =
        SaveWithBackup(path, temp, [&] { return strategy->Save(handler, nullptr); });
    HideProgressPlate();
    return result;
}

// Everything that can refuse the save comes before the session is changed: handler, strategy,
// default folder, name, and for another file its lock. Only then are the SKU set and the data
// prepared.
bool VexaSessionManager::SaveAs(ViewType viewType, bool inAnotherThread)
{
    const ViewType holderType = sessionholders::HolderViewType(viewType);
    auto handler = GetSessionHandler(viewType);
    auto impl = AsImpl(handler);
    if (!handler || !impl) {
        emit SavedSignal(SaveFailed);
        return false;
    }
    std::shared_ptr<ISession> strategy = StrategyByViewType(holderType);
    if (!strategy) {
        emit SavedSignal(SaveFailed);
        return false;
    }
    const QString folder = strategy->DefaultFolder();
    if (folder.isEmpty()) {
        emit SavedSignal(SaveFailed);
        return false;
    }
    // A session that was never saved starts the name question in the default folder, a saved one
    // at its present path.
    const QString proposal = impl->GetSessionPath().isEmpty() ? folder : impl->GetSessionPath();
    auto presenter = CreateNamePresenter(!IsPhotoViewType(holderType), 1, proposal);
    // Cancelling is not a failure: no SavedSignal is emitted, so the user sees no error message.
    if (!presenter || !presenter->Exec() || presenter->GetPath().isEmpty())
        return false;
    const QString chosen = presenter->GetPath();
    const bool sameFile = presenter->IsSameFile();
    // Decides what a failed save does to the chosen file: one that existed before is restored, one
    // that the name question created is deleted.
    const bool replacesFile = !presenter->CreatedNewFile();
    presenter.reset();

    const QString sku = AskSku(impl->GetSessionSku(), true);
    // The session's own file needs no new lock and goes through the plain Save, which keeps a
    // backup of it.
    if (sameFile) {
        impl->SetSessionSku(sku);
        return Save(holderType, inAnotherThread);
    }
    auto lock = lockfile::LockOrAsk(lockfile::VexaFileLocker::Instance(), chosen);
    if (!lock)
        return false;
    // Only a file the save can write gets the new SKU.
    impl->SetSessionSku(sku);
    auto temp = m_storage ? m_storage->Get() : nullptr;
    handler->PrepareSave();
    // The strategy was already made for the folder question and travels with the task, whereas
    // SaveTask makes its own.
    if (inAnotherThread)
        return StartTask<SaveSessionResult>(&VexaSessionManager::SaveAsTask, &VexaSessionManager::EmitSaved, holderType,
                                            strategy, handler, lock, replacesFile, temp);
    if (!WaitForWorker()) {
        emit SavedSignal(SaveFailed);
        return false;
    }
    const SaveSessionResult result = SaveAsTask(holderType, strategy, handler, lock, replacesFile, temp);
    emit SavedSignal(result);
    return result == SaveOk;
}

SaveSessionResult VexaSessionManager::SaveAsTask(ViewType, std::shared_ptr<ISession> strategy,
                                                 std::shared_ptr<ISessionHandler> handler,
                                                 std::shared_ptr<IVexaLockFile> lock, bool replacesFile,
                                                 std::shared_ptr<vstreams::ITempFolder> temp)
{
    ShowSavingPlate();
    if (!lock || !strategy) {
        HideProgressPlate();
        return SaveFailed;
    }
    const QString path = lock->Path();
    SaveSessionResult result;
    if (replacesFile) {
        // The user chose to overwrite this file: a failure puts it back.
        result = SaveWithBackup(path, temp, [&] { return strategy->SaveAs(handler, lock); });
    } else {
        result = strategy->SaveAs(handler, lock);
        // Removes the new file, so that a failed save leaves no incomplete session under the
        // chosen name.
        if (result != SaveOk)
            FileUtils::RemoveFile(path);
    }
    HideProgressPlate();
    return result;
}

void VexaSessionManager::OnSavedImpl(SaveSessionResult result)
{
    // Comes before the message box, so the mode screens are no longer marked busy while the error
    // is shown or when the callback runs.
    EndTask();
    if (result == SaveInvalidData)
        ShowMessage("#OrbSessionInvalidData");
    else if (result != SaveOk)
        ShowMessage("#OrbSessionSaveError");
    if (m_saveDone)
        m_saveDone(result == SaveOk);
}
