#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class TemporaryStorage;
class VexaSessionManager;

// The main window's bridge to the session manager: the save buttons and the
// screens' save requests save the current view mode's session, and a screen
// that had to save before the window closes lets it close once saved.
class SessionActions : public QObject
{
    Q_OBJECT
public:
    // The main window must have the slot AcceptClosing(); SignalAcceptClosing
    // reaches it queued.
    SessionActions(QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject);
    // With a given session manager (null: none from the start).
    SessionActions(QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject,
                   std::unique_ptr<VexaSessionManager> manager);
    ~SessionActions() override;

    // Deletes the session manager, which waits for its worker; afterwards
    // the saves do nothing and a save before exit accepts at once.
    void ReleaseSessionManager();
    VexaSessionManager* SessionManager() const { return m_sessionManager.get(); }

public slots:
    void OnClickSaveScanInAnotherThread();
    void OnClickSaveAsScanInAnotherThread();
    // Saves here; emits SignalAcceptClosing only when the session was
    // written (or there is no manager any more).
    void OnSaveBeforeExit();

signals:
    void SignalAcceptClosing();

private:
    QPointer<QObject> m_mainWindow;
    std::unique_ptr<VexaSessionManager> m_sessionManager;
    std::shared_ptr<TemporaryStorage> m_startupObject;
};
