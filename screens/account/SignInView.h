#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class ISignInViewDelegate;
class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace fieldvalidation {
class Validator;
}
namespace vexawidgets {
class ComboBox;
}

// The window of the sign-in dialog. It holds no logic: every value it
// shows comes from its delegate and every click goes to it; once the
// delegate is gone, the view shows empty values and its clicks do nothing.
// The regional edition adds a language list and the social-network note's
// button. GUI thread.
class SignInView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    SignInView(std::weak_ptr<ISignInViewDelegate> delegate, bool regionalEdition);
    // An unticked "Save password" drops the saved password on the way out.
    ~SignInView() override;

    // The login trimmed and lower-cased, written back into the field.
    QString GetEmail();
    QString GetPassword() const;
    // Marks and reports the first invalid field.
    bool Validate();
    void UpdateProxyLabel();
    // The delegate's logo, width logical pixels wide, sharp at any scale.
    void SetLogo(int width);
    void SetConnectDevicesVisible(bool visible);

    void ApplyStyle() override;
    void ShowEvent(QShowEvent* event) override;
    void FitToScreen() override;

    vexawidgets::ComboBox* LoginBox() const { return m_login; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QCheckBox* SavePasswordBox() const { return m_savePassword; }
    QPushButton* SignInButton() const { return m_signIn; }
    QToolButton* ForgotPasswordButton() const { return m_forgot; }
    QPushButton* WorkOfflineButton() const { return m_workOffline; }
    QToolButton* ConnectDevicesButton() const { return m_connectDevices; }
    QToolButton* InternetOptionsButton() const { return m_internetOptions; }
    QPushButton* SocialNetworksButton() const { return m_socialNetworks; }
    QLabel* ProxyLabel() const { return m_proxyState; }
    vexawidgets::ComboBox* LanguagesBox() const { return m_languages; }

signals:
    void windowLoaded();

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildForm();
    void Connect();
    void Retranslate();
    void RefreshTexts();
    void CenterWorkOfflineText();
    void OnWindowLoaded();
    std::shared_ptr<ISignInViewDelegate> Delegate() const;

    std::weak_ptr<ISignInViewDelegate> m_delegate;
    const bool m_regional;
    // Reparenting while the form is built sends locale changes: they are
    // not the user's.
    bool m_built = false;
    fieldvalidation::Validator* m_validator = nullptr;
    QWidget* m_main = nullptr;
    QFrame* m_centralFrame = nullptr;
    QFrame* m_bottomFrame = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_emailLabel = nullptr;
    vexawidgets::ComboBox* m_login = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_savePassword = nullptr;
    QToolButton* m_forgot = nullptr;
    QPushButton* m_signIn = nullptr;
    QPushButton* m_signUp = nullptr;
    QPushButton* m_workOffline = nullptr;
    QPushButton* m_socialNetworks = nullptr;
    QToolButton* m_connectDevices = nullptr;
    QToolButton* m_internetOptions = nullptr;
    QLabel* m_proxyState = nullptr;
    vexawidgets::ComboBox* m_languages = nullptr;
};
