#pragma once

#include <QObject>

class QAbstractButton;
class QAction;

// A local handle on the process-wide logon state, which keeps the sign-in
// button, the sign-in/out action and the account action of the main window.
// Handing a new one releases the old one; null releases it.
class VexaLogout : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void SetSignInButton(QAbstractButton* button);
    void SetSignInAction(QAction* action);
    void SetAccountAction(QAction* action);

    // When somebody is signed in: the current user is cleared, nobody is
    // signed in any more, the logout message is shown unless quiet and
    // "Logout succeeded" is logged. Nothing when nobody is signed in.
    void LogoutUser(bool quiet);

    // What the logon state holds now (null when released).
    static QAbstractButton* SignInButton();
    static QAction* SignInAction();
    static QAction* AccountAction();
};
