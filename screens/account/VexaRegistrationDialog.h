#pragma once

#include "Sources/Utils/RegService/UserInfo.h"
#include "screens/account/RegErrorProcessing.h"
#include "widgets/dialogs/IVexaDialogScrollArea.h"
#include "widgets/validation/Validator.h"

class ClickedLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class VexaCalendarWidget;

// The full sign-up form: user name with its public address, name, birthday,
// e-mail, password twice, the consent to the policies and the newsletter.
class VexaRegistrationDialog : public IVexaDialogScrollArea, public RegErrorProcessing
{
    Q_OBJECT
public:
    explicit VexaRegistrationDialog(QWidget* parent = nullptr);
    ~VexaRegistrationDialog() override;

    int Exec();
    void SetDefaultTitle() override;
    void ApplyStyle() override;
    void UpdateConsentTexts();

    QLineEdit* UserNameField() const { return m_userName; }
    QLabel* AccountUrlLabel() const { return m_accountUrl; }
    VexaCalendarWidget* Calendar() const { return m_calendar; }
    QLineEdit* FullNameField() const { return m_fullName; }
    QLineEdit* EmailField() const { return m_email; }
    QLineEdit* PasswordField() const { return m_password; }
    QLineEdit* RepeatPasswordField() const { return m_repeatPassword; }
    QCheckBox* PrivacyBox() const { return m_privacy; }
    QCheckBox* NewsletterBox() const { return m_newsletter; }
    ClickedLabel* PrivacyLabel() const { return m_privacyText; }
    ClickedLabel* NewsletterLabel() const { return m_newsletterText; }
    QPushButton* SignUpButton() const { return m_signUp; }
    QPushButton* SignInButton() const { return m_signIn; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void SignUpSucceeded(SharedUserInfo user);

public slots:
    void OnSignUpClicked();
    void OnSignInClicked();
    void OnCancelClicked();
    void OnUserNameChanged(const QString& text);
    void OnUsernameEditingFinished();
    void OnEmailEdited(const QString& text);
    void OnEmailEditingFinished();
    void OnPrivacyLinkClicked(const QString& link);
    void OnPrivacyLblClicked();
    void OnNewsletterLblClicked();

private:
    void BuildForm();
    void CreateConsentLabels();
    void RegisterValidation();
    SharedUserInfo CollectUserInfo() const;

    QScrollArea* m_area = nullptr;
    QFrame* m_mainFrame = nullptr;
    QFrame* m_fields = nullptr;
    QFrame* m_buttons = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_logo = nullptr;
    QLineEdit* m_userName = nullptr;
    QLabel* m_accountUrl = nullptr;
    VexaCalendarWidget* m_calendar = nullptr;
    QLineEdit* m_fullName = nullptr;
    QLabel* m_birthdayNote = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_repeatPassword = nullptr;
    QFrame* m_privacyFrame = nullptr;
    QFrame* m_newsletterFrame = nullptr;
    QCheckBox* m_privacy = nullptr;
    QCheckBox* m_newsletter = nullptr;
    ClickedLabel* m_privacyText = nullptr;
    ClickedLabel* m_newsletterText = nullptr;
    QPushButton* m_signIn = nullptr;
    QPushButton* m_signUp = nullptr;
    QPushButton* m_cancel = nullptr;
    fieldvalidation::Validator m_validator;
    bool m_signUpAttempted = false;
};
