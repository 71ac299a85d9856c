#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class RevidovuzClass;
class SessionActions;
class TemporaryStorage;
#include "screens/developer/VexaDeveloper.h"

// The handlers of the buttons the main window's form shows in every mode.
// So far: the exit, back and developer buttons, and the developer console,
// which exists only in developer mode and is handed to the view-mode
// manager (none otherwise).
class CommonActions : public QObject
{
    Q_OBJECT
public:
    // The main window must have the slot OnClickDoQuit(); the view-mode
    // manager should exist already.
    CommonActions(RevidovuzClass* form, QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject);
    ~CommonActions() override;

    VexaDeveloper* DeveloperConsole() const { return m_developer; }
    SessionActions* GetSessionActions() const { return m_sessionActions.get(); }
    // Connects a mode screen's save requests (SignalSaveInAnotherThread,
    // SignalSaveBeforeExit) to the session actions and its
    // SignalAcceptClosing to the main window, queued.
    void ConnectModeScreen(QObject* screen);

public slots:
    // Back to the start mode.
    void OpenMainWindow();
    // Runs the developer console's command prompt when the console exists.
    void OnClickDeveloper();

private:
    RevidovuzClass* m_form;
    QPointer<QObject> m_mainWindow;
    std::shared_ptr<TemporaryStorage> m_startupObject;
    // Released first on destruction: its manager waits for its worker.
    std::unique_ptr<SessionActions> m_sessionActions;
    // Its parent is the main window; deleted here first, unless the window
    // went before.
    QPointer<VexaDeveloper> m_developer;
};
