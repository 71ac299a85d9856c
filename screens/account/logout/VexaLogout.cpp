#include "screens/account/logout/VexaLogout.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SignInGate.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

namespace {

// The logon state: what it holds and the connections it made.
struct LogonState
{
    QPointer<QAbstractButton> button;
    QPointer<QAction> signInAction;
    QPointer<QAction> accountAction;
    QMetaObject::Connection buttonConnection;
    QMetaObject::Connection signInConnection;
    QMetaObject::Connection accountConnection;
};

LogonState& State()
{
    static LogonState state;
    return state;
}

// The sign-in/out handler: signs out whoever is signed in. Signing in is the
// account screens' job.
void OnSignInOut()
{
    if (SignInGate::Instance().State() != 0)
        VexaLogout().LogoutUser(false);
    else
        LogHub::LogCString("VexaLogout | nobody is signed in", false);
}

template <typename Sender, typename Signal>
void Hold(QPointer<Sender>& held, QMetaObject::Connection& connection, Sender* next, Signal signal)
{
    QObject::disconnect(connection);
    connection = {};
    held = next;
    if (next)
        connection = QObject::connect(next, signal, [] { OnSignInOut(); });
}

} // namespace

void VexaLogout::SetSignInButton(QAbstractButton* button)
{
    Hold(State().button, State().buttonConnection, button, &QAbstractButton::clicked);
}

void VexaLogout::SetSignInAction(QAction* action)
{
    Hold(State().signInAction, State().signInConnection, action, &QAction::triggered);
}

void VexaLogout::SetAccountAction(QAction* action)
{
    Hold(State().accountAction, State().accountConnection, action, &QAction::triggered);
}

void VexaLogout::LogoutUser(bool quiet)
{
    if (SignInGate::Instance().State() == 0)
        return;
    RegService::Instance().SetCurrentUser(nullptr);
    SignInGate::Instance().SetState(0);
    if (!quiet) {
        VexaMessageBox box(QStringLiteral("reg_logout_from_revidovuz"), nullptr);
        ExecMessageBox(&box);
    }
    LogHub::LogCString("Logout succeeded", false);
}

QAbstractButton* VexaLogout::SignInButton()
{
    return State().button;
}

QAction* VexaLogout::SignInAction()
{
    return State().signInAction;
}

QAction* VexaLogout::AccountAction()
{
    return State().accountAction;
}
