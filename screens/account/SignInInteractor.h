#pragma once

#include "Sources/Utils/RegService/UserInfo.h"
#include "screens/account/RegErrorProcessing.h"

#include <QStringList>
#include <QVariant>

#include <memory>

class AutoStartNetwork;
class ISignInInteractorDelegate;
class QAbstractButton;

// The logic of the sign-in dialog: signs a user in through the account
// service (with a two-factor passcode whenever the server asks), makes sure
// the account has an alias, makes the user the studio's current user,
// remembers the account and runs what follows a sign-in. Every request
// blocks until the server answered. GUI thread.
class SignInInteractor : public RegErrorProcessing
{
public:
    explicit SignInInteractor(std::weak_ptr<ISignInInteractorDelegate> delegate);
    ~SignInInteractor() override;

    // Asks for a passcode as often as the server wants one; true when the
    // user is signed in. A cancelled passcode ends with false, silently.
    bool SignIn(const QString& email, const QString& password);
    bool CompleteSignIn(const SharedUserInfo& user);
    // True when the account has, or now gets, an alias.
    bool CheckForAlias(const SharedUserInfo& user);
    void OnSignInSucceeded();
    void SendActivationAgain();
    bool ProcessError(const orbqApi::OrbError& error, int flags) override;
    bool RequestPasswordReset(const SharedUserInfo& user);
    static SharedUserInfo MakeUser(const QString& email, const QString& password);

    // Nobody signed in; "SignAtStart" off; an empty current user.
    void WorkOffline();
    // Unless no proxy is chosen, tests the connection and, when it fails,
    // opens the proxy options.
    void CheckProxy();

    // Usable before the interactor exists (the view asks while it is built).
    static QVariant GetUserSetting(const QString& key);
    static void SetUserSetting(const QString& key, const QVariant& value);
    bool SetLanguage(const QString& code);
    QStringList GetSavedLogins() const;
    QString GetCurrentLogin() const;
    QString GetSavedPassword() const;
    void ForgetSavedPassword();
    void ClearCurrentAccount();
    static QString GetLogoPath();
    orbqApi::OrbError GetLastError() const;
    void StartNetworkAutoStart(QAbstractButton* button);
    static void Log(const QString& text);

    // The web cookies stay only when the saved account is this user (by
    // user name or alias, without case).
    static bool IsOtherUser(const QString& savedUserName, const UserInfo& user);

private:
    QString GetDelegateEmail() const;
    QString GetDelegatePassword() const;
    void ClearCookiesIfOtherUser(const SharedUserInfo& user);

    std::weak_ptr<ISignInInteractorDelegate> m_delegate;
    std::unique_ptr<AutoStartNetwork> m_autoStart;
};
