#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class ISignInInteractorDelegate;
class ISignInViewDelegate;
class QAbstractButton;
class SignInInteractor;
class SignInView;

// The sign-in dialog as start-up, the sign-in gate and the main window run
// it: "Sign in" signs in through the interactor (passcode and alias asked as
// the server wants), "Skip and work offline" goes on with nobody signed in;
// both answer 1. Closing the window answers 0. It always opens as a
// top-level window. The view and the interactor reach the presenter only
// through weak delegates, so neither outlives it with a dangling way back.
// GUI thread.
class SignInPresenter : public QObject
{
    Q_OBJECT
public:
    // The edition the program was built as.
    SignInPresenter();
    explicit SignInPresenter(bool regionalEdition);
    ~SignInPresenter() override;

    // The two interactor options the sign-in gate passes through.
    void SetOptions(bool first, bool second);
    // The "Connect devices" button, hidden unless a caller shows it.
    void SetConnectDevicesVisible(bool visible);

    // Runs the dialog modally: 1 signed in or offline, 0 closed. Once the
    // window shows, the proxy is applied and checked and a multi-device
    // client goes on offline.
    int Exec();

    // For the interactor: the view's login (trimmed, lower-cased, written
    // back) and password.
    QString GetEmail();
    QString GetPassword() const;

    // For the view.
    QVariant GetUserSetting(const QString& key);
    QString GetSavedPassword() const;
    QString GetCurrentLogin() const;
    QStringList GetSavedLogins() const;
    QString GetLogoPath() const;
    void OnSavePasswordChanged(int state);
    void OnInternetOptionsClicked();
    void OnWorkOfflineClicked();
    void OnForgotPswClicked();
    void OnConnectDevicesClicked();
    void OnSingInClicked();
    void OnSignUpClicked();
    void OnSignInViaSocialNetworksClicked();
    bool SetLanguage(const QString& code);
    void StartNetworkAutoStart(QAbstractButton* button);
    void CheckProxy();
    void ApplyProxySettings();
    // Works without the interactor: the view asks while the presenter is
    // being taken down.
    void ForgetSavedPassword();
    int GetProxyType() const;

    SignInView* View() const { return m_view.get(); }

private:
    void Trace(const char* prefix, const char* name);
    void SendPasswordReset();

    // Made in the constructor in this order: view delegate, view,
    // interactor delegate, interactor. The interactor's members come first
    // so that they are already (empty) pointers while the view, which asks
    // the presenter as it is built, comes into being.
    std::shared_ptr<ISignInInteractorDelegate> m_interactorDelegate;
    std::unique_ptr<SignInInteractor> m_interactor;
    std::shared_ptr<ISignInViewDelegate> m_viewDelegate;
    std::unique_ptr<SignInView> m_view;
    bool m_firstOption = true;
    bool m_secondOption = true;
};
