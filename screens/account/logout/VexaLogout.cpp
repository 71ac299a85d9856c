/*
 * Keeps one process-wide record of the sign-in and log-out controls and carries out the log-out
 * itself. VexaLogout objects hold no state of their own: they pass controls and callbacks to
 * LogonState, and Hold connects each control to a callback slot there. A click therefore does
 * nothing until some VexaLogout has been constructed and filled the slots. Every path here that
 * changes a control, and every DoLogout, finishes in UpdateControls, which keeps the controls
 * hidden.
 */
#include "screens/account/logout/VexaLogout.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/WebLinks/Cookies.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// Swaps the held control and its connection together, so a released control can no longer trigger
// the callback. Without the disconnect, handing in the same button twice would run the callback
// twice per click.
template <typename Sender, typename Signal>
void Hold(QPointer<Sender>& held, QMetaObject::Connection& connection, Sender* next, Signal signal,
          std::function<void()> LogonState::*callback)
{
    QObject::disconnect(connection);
    connection = {};
    held = next;
    // The callback is looked up at each click: a later VexaLogout may have
    // installed it again.
    if (next)
        connection = QObject::connect(next, signal, &LogonState::Instance(), [callback] {
            // The copy keeps the function alive while it runs, even if a new VexaLogout assigns
            // the slot meanwhile.
            const auto call = LogonState::Instance().*callback;
            if (call)
                call();
        });
    LogonState::Instance().UpdateControls();
}

} // namespace

LogonState& LogonState::Instance()
{
    static LogonState* state = new LogonState; // lives until the process ends
    return *state;
}

void LogonState::UpdateControls()
{
    // A QPointer turns null when its object is destroyed, so this test covers deleted controls as
    // well as released ones.
    if (button)
        button->setVisible(false);
    if (logoutAction)
        logoutAction->setVisible(false);
    if (signInAction)
        signInAction->setVisible(false);
}

VexaLogout::VexaLogout(QObject* parent)
    : QObject(parent)
{
    LogonState& state = LogonState::Instance();
    // Neither lambda captures this, so the callbacks stay valid after the short-lived VexaLogout
    // is gone.
    state.logoutCallback = [] { DoLogout(false); };
    state.signInCallback = [] { VexaLogout::ShowSignIn(); };
}

void VexaLogout::SetSignInButton(QAbstractButton* button)
{
    LogonState& state = LogonState::Instance();
    Hold(state.button, state.m_buttonConnection, button, &QAbstractButton::clicked, &LogonState::logoutCallback);
}

void VexaLogout::SetLogoutAction(QAction* action)
{
    LogonState& state = LogonState::Instance();
    Hold(state.logoutAction, state.m_logoutConnection, action, &QAction::triggered, &LogonState::logoutCallback);
}

void VexaLogout::SetSignInAction(QAction* action)
{
    LogonState& state = LogonState::Instance();
    Hold(state.signInAction, state.m_signInConnection, action, &QAction::triggered, &LogonState::signInCallback);
}

void VexaLogout::Logout()
{
    LogonState::Instance().UpdateControls();
}

void VexaLogout::ShowSignIn()
{
    SignInGate::Instance().ShowSignIn(nullptr, true, true);
}

QAbstractButton* VexaLogout::SignInButton()
{
    return LogonState::Instance().button;
}

QAction* VexaLogout::SignInAction()
{
    return LogonState::Instance().signInAction;
}

QAction* VexaLogout::LogoutAction()
{
    return LogonState::Instance().logoutAction;
}

void DoLogout(bool silent)
{
    if (SignInGate::Instance().State() != 0) {
        RegService::Instance().Logout();
        SavedAccounts& accounts = SavedAccounts::Instance();
        accounts.ClearCurrent();
        accounts.Save();
        // A setting that cannot be saved is only logged; the log-out goes on.
        if (!UserSettings::Instance()->SetValue(QStringLiteral("SignAtStart"), false))
            LogHub::LogCString("Logout | Can't save setting.", false);
        // The state drops to 0 before the message box, so a further DoLogout arriving while the
        // box is open would skip this block.
        SignInGate::Instance().SetState(0);
        if (!silent) {
            VexaMessageBox box(QString(), QStringLiteral("reg_logout_from_revidovuz"), nullptr);
            ExecMessageBox(&box);
        }
        KeepNoPersistentCookies();
        LogHub::LogCString("Logout succeeded", false);
    }
    LogonState::Instance().UpdateControls();
}

void VexaLogout::HideSignInControls()
{
    LogonState::Instance().UpdateControls();
}
