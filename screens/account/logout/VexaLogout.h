#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QAction;

// The main window's log-out button and its log-out and sign-in actions, with
// the two callbacks behind them. The controls stay registered and connected
// but hidden: signing in and out goes through the account screen and the
// sign-in gate. Process-wide, GUI thread.
class LogonState : public QObject
{
    Q_OBJECT
public:
    static LogonState& Instance();

    // Hides the kept button and both kept actions.
    void UpdateControls();

    QPointer<QAbstractButton> button;
    QPointer<QAction> logoutAction;
    QPointer<QAction> signInAction;
    std::function<void()> logoutCallback;
    std::function<void()> signInCallback;

private:
    LogonState() = default;
    friend class VexaLogout;
    QMetaObject::Connection m_buttonConnection;
    QMetaObject::Connection m_logoutConnection;
    QMetaObject::Connection m_signInConnection;
};

// A short-lived handle of the screens on the logon state; creating one
// installs the log-out callback (DoLogout, with its message) and the sign-in
// callback (ShowSignIn). Handing a new control releases the old one; null
// releases it.
class VexaLogout : public QObject
{
    Q_OBJECT
public:
    explicit VexaLogout(QObject* parent = nullptr);

    void SetSignInButton(QAbstractButton* button);
    void SetLogoutAction(QAction* action);
    void SetSignInAction(QAction* action);

    // After a sign-in dialog closed: the controls are hidden again.
    void Logout();
    // Hides the kept sign-in button and both account actions (a screen
    // leaving for a mode where they must not show).
    static void HideSignInControls();
    // The sign-in dialog without parent and with its default options.
    static void ShowSignIn();

    // What the logon state holds now (null when released).
    static QAbstractButton* SignInButton();
    static QAction* SignInAction();
    static QAction* LogoutAction();
};

// Signs the user out: the log-out listeners are told and the current user
// emptied, the saved current account cleared and saved, "SignAtStart" turned
// off, nobody signed in any more, the message unless silent, the web views
// keep no persistent cookies, "Logout succeeded" logged. Nobody signed in:
// only the controls are refreshed.
void DoLogout(bool silent);
