/*
 * Keeps the current session and delays a switch away from it while unsaved work is stored.
 * HoldSwitch records the target, arms the session's after-save callback and starts the main
 * window's save action; SwitchToPendingTarget then finishes the job on the GUI thread. The save
 * and closing actions are plain callbacks that may be empty.
 */
#include "viewmodes/dialogs/ModeSessionPresenter.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "formats/session/handlers/ISessionHandler.h"
#include "viewmodes/dialogs/GuiThreadCallback.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QString>

ModeSessionPresenter::ModeSessionPresenter() = default;

// The guard goes first, so an after-save call still waiting in the event queue finds it expired
// and does not touch this object.
ModeSessionPresenter::~ModeSessionPresenter()
{
    m_alive.reset();
    m_acceptClosing = nullptr;
    m_saveBeforeExit = nullptr;
    m_saveInAnotherThread = nullptr;
    m_session.reset();
}

std::shared_ptr<ISessionHandler> ModeSessionPresenter::GetSession() const
{
    return m_session;
}

void ModeSessionPresenter::SetCurrentSession(std::shared_ptr<ISessionHandler> session)
{
    m_session = std::move(session);
}

// An empty callback removes the action; HoldSwitch then refuses the switch when the answer is to
// save.
void ModeSessionPresenter::SetSaveInAnotherThreadCallback(std::function<void()> callback)
{
    m_saveInAnotherThread = std::move(callback);
}

void ModeSessionPresenter::SetSaveBeforeExitCallback(std::function<void()> callback)
{
    m_saveBeforeExit = std::move(callback);
}

void ModeSessionPresenter::SetAcceptClosingCallback(std::function<void()> callback)
{
    m_acceptClosing = std::move(callback);
}

void ModeSessionPresenter::RunSaveBeforeExit()
{
    if (m_saveBeforeExit)
        m_saveBeforeExit();
}

void ModeSessionPresenter::RunAcceptClosing()
{
    if (m_acceptClosing)
        m_acceptClosing();
}

int ModeSessionPresenter::AskSaveBeforeSwitch()
{
    return 1;
}

void ModeSessionPresenter::AskBeforeExit()
{
}

// A missing or saved session lets the switch pass unasked. With target 15 and answer 0, 15 becomes
// pending and true is returned; answer 1 returns false and leaves at once, and answer 2 stays with
// nothing pending.
bool ModeSessionPresenter::HoldSwitch(int targetViewId)
{
    std::shared_ptr<ISessionHandler> session = GetSession();
    if (!session || session->IsSessionSaved())
        return false;

    const int answer = AskSaveBeforeSwitch();
    if (answer == 1)
        return false;
    if (answer != 0)
        return true;

    // Without the main window's save action nothing would ever release a
    // held switch: the user stays, and no switch is left armed to fire
    // after some later save.
    if (!m_saveInAnotherThread) {
        LogHub::Log(QStringLiteral("View modes: no save action for the session screen, switch to %1 refused")
                        .arg(targetViewId),
                    false);
        return true;
    }
    m_pendingTarget = targetViewId;
    // Must precede the save action, which could otherwise finish before the session has a callback
    // to run.
    session->SetAfterSaveCallback(MakeGuiThreadCallback(m_alive, [this] { SwitchToPendingTarget(); }));
    m_saveInAnotherThread();
    return true;
}

// The target is copied and cleared first, so a hold begun during the switch keeps its own target.
void ModeSessionPresenter::SwitchToPendingTarget()
{
    const int target = m_pendingTarget;
    m_pendingTarget = 0;
    SwitchViewMode(target);
}
