#pragma once

#include "viewmodes/dialogs/IModeSessionPresenter.h"
#include "viewmodes/dialogs/ModeDialogPresenter.h"

#include <functional>
#include <memory>

// A presenter whose screen holds a session: before a switch away from an
// unsaved session it may ask to save, hold the switch, have the main window
// save in another thread, and switch on the GUI thread once the save has
// succeeded.
class ModeSessionPresenter : public ModeDialogPresenter, public IModeSessionPresenter
{
public:
    ModeSessionPresenter();
    ~ModeSessionPresenter() override;

    std::shared_ptr<ISessionHandler> GetSession() const override;

    // The main window's actions, set right after the mode exists.
    void SetSaveInAnotherThreadCallback(std::function<void()> callback);
    void SetSaveBeforeExitCallback(std::function<void()> callback);
    void SetAcceptClosingCallback(std::function<void()> callback);

    // The save-before-leaving flow.
    bool HoldSwitch(int targetViewId) override;
    // 0 save and then switch, 1 switch without saving, anything else stay.
    // The base answers 1 without asking.
    virtual int AskSaveBeforeSwitch();
    // A concrete presenter asks its exit question here, then runs the
    // save-before-exit or the accept-closing callback. Empty in the base.
    virtual void AskBeforeExit();
    // Switches to the pending target and clears it.
    virtual void SwitchToPendingTarget();

    // The switch waiting for a save; 0 when none waits.
    int GetPendingTarget() const { return m_pendingTarget; }

protected:
    void SetCurrentSession(std::shared_ptr<ISessionHandler> session);
    void RunSaveBeforeExit();
    bool HasSaveBeforeExit() const { return static_cast<bool>(m_saveBeforeExit); }
    void RunAcceptClosing();

private:
    std::shared_ptr<ISessionHandler> m_session;
    std::function<void()> m_saveInAnotherThread;
    std::function<void()> m_saveBeforeExit;
    std::function<void()> m_acceptClosing;
    int m_pendingTarget = 0;
    // Expires with the presenter, so a save that ends after it is gone
    // switches nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
