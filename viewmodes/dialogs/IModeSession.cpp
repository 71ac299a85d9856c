/*
 * Delays a switch away from an unsaved session until its save has ended. HoldsSwitch stores the
 * target, leaves a callback with the session and emits the save signal; the callback later emits
 * the switch signal, which the base class has already connected.
 */
#include "viewmodes/dialogs/IModeSession.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "formats/session/handlers/ISessionHandler.h"
#include "viewmodes/dialogs/GuiThreadCallback.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QMetaMethod>
#include <QString>

IModeSession::IModeSession(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
{
    connect(this, &IModeSession::SignalOpenPreviousSession, this,
            [](SharedTransmittedContainer data) { OpenPreviousViewModeWithData(std::move(data)); });
}

IModeSession::~IModeSession() = default;

std::shared_ptr<ISessionHandler> IModeSession::Session() const
{
    return nullptr;
}

// A null container fails the cast just as a foreign one does. A matching container with an empty
// handler still returns true and empties the caller's handler.
bool IModeSession::TakeSessionHandler(const SharedTransmittedContainer& data, std::shared_ptr<ISessionHandler>& handler)
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data);
    if (!container)
        return false;
    handler = container->Handler();
    return true;
}

void IModeSession::CheckForSavedModelWhenExit() {}

int IModeSession::AskSave()
{
    return 1;
}

// For example, with target 16 and answer 0, the pending target becomes 16 and the result is true,
// so the user stays for now; after the save, SignalSwitchMode(16) is emitted.
bool IModeSession::HoldsSwitch(int targetViewId)
{
    std::shared_ptr<ISessionHandler> session = Session();
    if (!session || session->IsSessionSaved())
        return false;

    const int answer = AskSave();
    if (answer == 1)
        return false;
    if (answer != 0)
        return true;

    // Nobody would save, so nothing would ever release a held switch: the
    // user stays, and no switch is left waiting to fire after some later
    // save.
    if (!isSignalConnected(QMetaMethod::fromSignal(&IModeSession::SignalSaveInAnotherThread))) {
        LogHub::Log(QStringLiteral("View modes: no save action for the session screen, switch to %1 refused")
                        .arg(targetViewId),
                    false);
        return true;
    }
    m_pendingTarget = targetViewId;
    // Set before the save is requested, so even a save that ends at once finds the callback.
    session->SetAfterSaveCallback(MakeGuiThreadCallback(m_alive, [this] { SwitchToPendingTarget(); }));
    emit SignalSaveInAnotherThread();
    return true;
}

// The target is cleared before the emit, because the switch runs inside it and a target stored
// meanwhile must not be wiped.
void IModeSession::SwitchToPendingTarget()
{
    const int target = m_pendingTarget;
    m_pendingTarget = 0;
    emit SignalSwitchMode(target);
}
