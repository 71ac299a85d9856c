/*
 * Saves the session of the current view mode through one owned session manager and tells the main
 * window when it may close. The two button slots start the save in another thread, while
 * OnSaveBeforeExit saves in place, because the result decides whether the closing goes on.
 */
#include "screens/mainwindow/actions/SessionActions.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "viewmodes/core/ModeHistory.h"

namespace {

// "->> name" on entry, "<<- name" on exit.
class EntryTrace
{
public:
    explicit EntryTrace(const char* name) : m_name(name)
    {
        LogHub::Log(QStringLiteral("->> ") + QLatin1String(m_name), false);
    }
    ~EntryTrace() { LogHub::Log(QStringLiteral("<<- ") + QLatin1String(m_name), false); }

private:
    // Not copied, so the text must outlive the trace; the slots pass string literals.
    const char* m_name;
};

} // namespace

// The pointer is copied into both arguments: their evaluation order is unspecified, so a move
// could empty it before the manager is built.
SessionActions::SessionActions(QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject)
    : SessionActions(mainWindow, startupObject, std::make_unique<VexaSessionManager>(startupObject))
{
}

SessionActions::SessionActions(QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject,
                               std::unique_ptr<VexaSessionManager> manager)
    : m_mainWindow(mainWindow)
    , m_sessionManager(std::move(manager))
    , m_startupObject(std::move(startupObject))
{
    // Queued: the window closes only after the handler that accepted has
    // returned to the event loop.
    if (mainWindow)
        connect(this, SIGNAL(SignalAcceptClosing()), mainWindow, SLOT(AcceptClosing()), Qt::QueuedConnection);
}

SessionActions::~SessionActions()
{
    // The manager was built with the startup object, so it goes first.
    ReleaseSessionManager();
    m_startupObject.reset();
}

void SessionActions::ReleaseSessionManager()
{
    m_sessionManager.reset();
}

void SessionActions::OnClickSaveScanInAnotherThread()
{
    EntryTrace trace("OnClickSaveScanInAnotherThread");
    if (m_sessionManager)
        m_sessionManager->SaveInAnotherThread(GetCurrentViewModeId(), {});
}

void SessionActions::OnClickSaveAsScanInAnotherThread()
{
    EntryTrace trace("OnClickSaveAsScanInAnotherThread");
    if (m_sessionManager)
        m_sessionManager->SaveAsInAnotherThread(GetCurrentViewModeId(), {});
}

void SessionActions::OnSaveBeforeExit()
{
    EntryTrace trace("OnSaveBeforeExit");
    // A failed save emits nothing, so no closing is requested.
    if (!m_sessionManager || m_sessionManager->Save(GetCurrentViewModeId()))
        emit SignalAcceptClosing();
}
