#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <memory>

class ISessionHandler;

// The base of the screens that show or edit a session. Before a switch away
// from an unsaved session it asks the save question; "save" holds the
// switch, has the main window save in another thread and switches once the
// save has succeeded.
class IModeSession : public IModeDialog
{
    Q_OBJECT
public:
    explicit IModeSession(ModeDialogInfo listeners);
    ~IModeSession() override;

    // Opens the screen on the session the container carries.
    virtual void OpenSession(int viewId, SharedTransmittedContainer data) = 0;
    // Ends the screen's session (a mode opened through the session route is
    // closed).
    virtual void CloseSession() = 0;
    // The screen's current session; none in the base.
    virtual std::shared_ptr<ISessionHandler> Session() const;
    // 0 save and then switch, 1 switch without saving, anything else stay.
    // The base answers 1 without asking; a screen shows its question here
    // (MapQuestionAnswer turns a yes/no/cancel box result into the answer).
    virtual int AskSave();
    // Takes the session out of the container the switch handed over; the
    // screens' OpenSession begins with it.
    virtual void SetSession(SharedTransmittedContainer data) = 0;

    // The save-before-leaving rule.
    bool HoldsSwitch(int targetViewId) override;

    // The switch waiting for a save; 0 when none waits.
    int GetPendingTarget() const { return m_pendingTarget; }

    // The handler a TransmittedSessionContainer carries replaces the given
    // one (true); any other container, or none, leaves it (false).
    static bool TakeSessionHandler(const SharedTransmittedContainer& data, std::shared_ptr<ISessionHandler>& handler);

public slots:
    // The main window is about to close; a screen with unsaved work asks
    // here. Nothing in the base.
    virtual void CheckForSavedModelWhenExit();

signals:
    // Back one history step, handing the container to the screen reopened.
    void SignalOpenPreviousSession(SharedTransmittedContainer data);

private:
    void SwitchToPendingTarget();

    int m_pendingTarget = 0;
    // Expires with the screen, so a save that ends after it is gone switches
    // nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
