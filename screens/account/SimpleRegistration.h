#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/validation/Validator.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The booth's short sign-up: names, e-mail twice and a user name, no
// password (the service mails one). Signs the new account in at once when the
// service's answer carries a token; otherwise hands the login name back.
class SimpleRegistration : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit SimpleRegistration(QWidget* parent = nullptr);
    ~SimpleRegistration() override;

    QLineEdit* FirstNameField() const { return m_firstName; }
    QLineEdit* LastNameField() const { return m_lastName; }
    QLineEdit* EmailField() const { return m_email; }
    QLineEdit* RepeatEmailField() const { return m_repeatEmail; }
    QLineEdit* UserNameField() const { return m_userName; }
    QPushButton* SignUpButton() const { return m_signUp; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    // The account exists, nobody was signed in; the alias, or the user name.
    void SignUpSucceeded(QString login);
    // The new account is signed in and is the current user.
    void AutoSignInSucceeded();

public slots:
    void OnSignUpClicked();
    void OnEmailEdited(const QString& text);
    void OnEditFinished();

private:
    void BuildForm();
    QLineEdit* AddRow(const char* name, const char* label, int maxLength);
    void FinishWithoutSignIn(const QString& login);

    QFrame* m_main = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_repeatEmail = nullptr;
    QLineEdit* m_userName = nullptr;
    QPushButton* m_signUp = nullptr;
    QPushButton* m_cancel = nullptr;
    fieldvalidation::Validator m_validator;
};
