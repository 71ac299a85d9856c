#pragma once

#include "formats/session/convert/VXMConverter.h"
#include "formats/session/strategies/ISession.h"
#include "formats/session/strategies/SessionResults.h"
#include "viewmodes/core/ViewType.h"
#include "widgets/progress/ProgressDialogHolder.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class IVexaLockFile;
class ISessionHandler;
class TemporaryStorage;

Q_DECLARE_METATYPE(OpenSessionInfo)
Q_DECLARE_METATYPE(SaveSessionResult)

// Opens session files for the screens and saves the session a screen
// holds. Opening, converting and saving run as tasks on the manager's one
// worker; each task ends with one of the three signals, which the manager
// receives on the GUI thread to finish the work there. While a task runs
// the mode screens are disabled.
//
// The public operations belong to the GUI thread. A new task that must wait
// for the running one waits in a local event loop, so the running task can
// still show its questions and progress through the GUI thread.
class VexaSessionManager : public QObject
{
    Q_OBJECT
public:
    explicit VexaSessionManager(std::shared_ptr<TemporaryStorage> storage);
    ~VexaSessionManager() override;

    // True when an open or conversion task was started. done is called on
    // the GUI thread when that open (or conversion and open) has ended, with
    // its success; it is not called when Open returns false.
    bool Open(const QString& path, std::function<void(bool)> done);
    // Saves the session of the view type's holder to its own path (a
    // session never saved turns into a save as).
    bool Save(ViewType viewType, bool inAnotherThread);
    // Before exit: saved here, after any running task has ended.
    bool Save(ViewType viewType);
    // Asks for a new name and SKU and saves there.
    bool SaveAs(ViewType viewType, bool inAnotherThread);
    bool SaveInAnotherThread(ViewType viewType, std::function<void(bool)> done);
    bool SaveAsInAnotherThread(ViewType viewType, std::function<void(bool)> done);
    std::shared_ptr<ISessionHandler> GetSessionHandler(ViewType viewType);

    // True from the start of a task until its result has been handled on
    // the GUI thread.
    bool IsBusy() const { return m_busy; }

signals:
    void OpenedSignal(OpenSessionInfo info);
    void ConvertedSignal(VXMConverter::Result result);
    void SavedSignal(SaveSessionResult result);
    // The worker's task and its completion have ended.
    void TaskEndedSignal();

protected:
    // The strategies; tests replace them.
    virtual std::unique_ptr<ISession> StrategyByKind(int kind);
    virtual std::unique_ptr<ISession> StrategyByViewType(ViewType viewType);
    // Waits, with the GUI thread's events running, until the worker's task
    // has ended, then joins it. False on the worker itself.
    bool WaitForWorker();

private slots:
    void OnOpenedImpl(OpenSessionInfo info);
    void OnConvertedImpl(VXMConverter::Result result);
    void OnSavedImpl(SaveSessionResult result);

private:
    OpenSessionInfo OpenContainerTask(std::shared_ptr<IVexaLockFile> lock);
    OpenSessionInfo OpenLegacyTask(std::shared_ptr<IVexaLockFile> lock);
    VXMConverter::Result ConvertTask(std::shared_ptr<const vstreams::ITempFolder> folder, QString path,
                                     std::shared_ptr<IVexaLockFile> lock, std::function<void(double)> progress);
    // The backup of the previous file goes into the temporary folder.
    SaveSessionResult SaveTask(ViewType viewType, std::shared_ptr<ISessionHandler> handler,
                               std::shared_ptr<vstreams::ITempFolder> temp);
    // replacesFile: the chosen file existed before the name question, so a
    // failure puts it back instead of deleting it.
    SaveSessionResult SaveAsTask(ViewType viewType, std::shared_ptr<ISession> strategy,
                                 std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile> lock,
                                 bool replacesFile, std::shared_ptr<vstreams::ITempFolder> temp);
    void EmitOpened(OpenSessionInfo info);
    void EmitConverted(VXMConverter::Result result);
    void EmitSaved(SaveSessionResult result);

    // Runs the task method with its arguments on the worker, its result
    // handed to the emit method there.
    template <typename R, typename TaskMethod, typename DoneMethod, typename... Args>
    bool StartTask(TaskMethod task, DoneMethod done, Args... args);
    void BeginTask();
    void EndTask();
    void ShowMessage(const char* key);
    // Writes the session to path through the strategy, keeping a copy of
    // what was there to put back on failure.
    static SaveSessionResult SaveWithBackup(const QString& path, const std::shared_ptr<vstreams::ITempFolder>& temp,
                                            const std::function<SaveSessionResult()>& save);

    std::function<void(bool)> m_saveDone;
    std::function<void(bool)> m_openDone;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::thread m_worker;
    std::atomic<bool> m_taskRunning{false};
    bool m_busy = false;
    ProgressDialogHolder m_progress;
};
