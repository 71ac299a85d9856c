#pragma once

#include "screens/account/RegErrorProcessing.h"
#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/validation/Validator.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the password of the signed-in cloud account, or asks the service
// to e-mail a new one. Works on the current user; after a change the saved
// accounts keep the new password (in their protected form).
class VexaChangePassword : public IVexaDialogWidget, public RegErrorProcessing
{
    Q_OBJECT
public:
    explicit VexaChangePassword(QWidget* parent);
    ~VexaChangePassword() override;

    QLineEdit* CurrentPasswordField() const { return m_current; }
    QLineEdit* NewPasswordField() const { return m_new; }
    QLineEdit* RepeatPasswordField() const { return m_repeat; }
    QPushButton* ChangeButton() const { return m_change; }
    QPushButton* ForgotButton() const { return m_forgot; }
    QPushButton* CancelButton() const { return m_cancel; }

    void ApplyStyle() override;

public slots:
    void OnChangePasswordClick();
    void OnForgotPasswordClick();

private:
    void BuildForm();

    QFrame* m_main = nullptr;
    QFrame* m_label = nullptr;
    QFrame* m_passwords = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_repeat = nullptr;
    QPushButton* m_forgot = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_cancel = nullptr;
    fieldvalidation::Validator m_validator;
};
