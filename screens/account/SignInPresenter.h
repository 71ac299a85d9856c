#pragma once

#include <QObject>

#include <memory>

class ISignInInteractorDelegate;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class SignInInteractor;

namespace fieldvalidation {
class Validator;
}

// The sign-in dialog as start-up, the sign-in gate and the main window run
// it: "Sign in" signs in through the interactor (passcode and alias asked as
// the server wants), "Skip and work offline" goes on with nobody signed in;
// both answer 1. Closing the window answers 0. The saved current login is
// filled in, with its saved password while "Save password" is ticked. GUI
// thread.
class SignInPresenter : public QObject
{
    Q_OBJECT
public:
    explicit SignInPresenter(QWidget* parent = nullptr);
    ~SignInPresenter() override;

    // The two interactor options the sign-in gate passes through.
    void SetOptions(bool first, bool second);
    // The "Connect devices" button, hidden unless a caller shows it.
    void SetConnectDevicesVisible(bool visible);

    // Applies the stored proxy settings, then runs the dialog modally: 1
    // signed in or offline, 0 closed. Once the window shows, the proxy
    // connection is checked and a multi-device client goes on offline.
    int Exec();

    // The login as typed, trimmed and lower-cased (written back, the cursor
    // kept); the password as typed.
    QString GetEmail();
    QString GetPassword() const;

    void OnSignInClicked();
    void OnForgotPasswordClicked();
    void OnWorkOfflineClicked();
    void OnInternetOptionsClicked();
    void OnConnectDevicesClicked();
    void OnSavePasswordChanged(int state);

    QDialog* View() const { return m_view; }
    QComboBox* LoginBox() const { return m_login; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QCheckBox* SavePasswordBox() const { return m_savePassword; }
    QPushButton* SignInButton() const { return m_signIn; }
    QPushButton* ForgotPasswordButton() const { return m_forgot; }
    QPushButton* WorkOfflineButton() const { return m_workOffline; }
    QPushButton* ConnectDevicesButton() const { return m_connectDevices; }

private:
    void Trace(const char* prefix, const char* name);

    std::shared_ptr<ISignInInteractorDelegate> m_interactorDelegate;
    std::unique_ptr<SignInInteractor> m_interactor;
    QDialog* m_view = nullptr; // owned
    fieldvalidation::Validator* m_validator = nullptr;
    QComboBox* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_savePassword = nullptr;
    QPushButton* m_signIn = nullptr;
    QPushButton* m_forgot = nullptr;
    QPushButton* m_workOffline = nullptr;
    QPushButton* m_connectDevices = nullptr;
    QPushButton* m_internetOptions = nullptr;
    bool m_firstOption = true;
    bool m_secondOption = true;
};
