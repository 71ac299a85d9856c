#pragma once

#include "screens/account/RegErrorProcessing.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexawidgets {
class ComboBox;
}

// The booth's quick sign-in before a scan: a visitor signs in, registers
// ("First time") or skips. Exec answers 1 when the scan may go on (Skip or a
// successful sign-in), 0 when the window was closed.
class SimpleSignIn : public IVexaDialogWidget, public RegErrorProcessing
{
    Q_OBJECT
public:
    explicit SimpleSignIn(QWidget* parent = nullptr);
    ~SimpleSignIn() override;

    vexawidgets::ComboBox* LoginBox() const { return m_login; }
    QLineEdit* PasswordField() const { return m_password; }
    QPushButton* SignInButton() const { return m_signIn; }
    QPushButton* FirstTimeButton() const { return m_firstTime; }
    QPushButton* SkipButton() const { return m_skip; }

    void ApplyStyle() override;

public slots:
    void OnFirstTimeClick();
    void OnSignInClick();
    void OnSignUpSucceeded(const QString& login);
    void OnSignInSucceeded();

private:
    void BuildForm();

    QFrame* m_main = nullptr;
    QLabel* m_icon = nullptr;
    vexawidgets::ComboBox* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_signIn = nullptr;
    QPushButton* m_firstTime = nullptr;
    QPushButton* m_skip = nullptr;
};
