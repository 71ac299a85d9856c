#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class ToggleButton;

// Asks the Instagram user name and password with the caption, playback
// duration and logo choice of the post. Save accepts only with a user name,
// a password and a caption (as typed: blanks count); the caption is kept
// within Instagram's limit while it is typed.
class InstaAuthorization : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit InstaAuthorization(QWidget* parent = nullptr);
    // The slider holds 0..20: a longer duration shows 20.
    InstaAuthorization(const QString& userName, const QString& password, const QString& title, int duration,
                       QWidget* parent = nullptr);

    QString GetUserName() const;
    QString GetPassword() const;
    QString GetTitle() const;
    int GetDuration() const;
    bool IsLogoChecked() const;

    void ApplyStyle() override;

    QLineEdit* UserNameEdit() const { return m_txtUserName; }
    QLineEdit* PasswordEdit() const { return m_txtPassword; }
    QPlainTextEdit* TitleEdit() const { return m_txtTitle; }
    QLabel* TitleHint() const { return m_lblHintTitle; }
    QLabel* DurationLabel() const { return m_lblDuration; }
    QSlider* DurationSlider() const { return m_slDuration; }
    ToggleButton* LogoToggle() const { return m_logoToggle; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

public slots:
    void OnOkClicked();
    void OnTitleEdited();
    void OnSliderMove();

private:
    QFrame* BuildForm();

    int maxTitleLength = 2200;
    ToggleButton* m_logoToggle = nullptr;
    QFrame* m_frMain = nullptr;
    QFrame* m_frButtons = nullptr;
    QLabel* m_lblMain = nullptr;
    QLabel* m_lblHintTitle = nullptr;
    QLabel* m_lblDuration = nullptr;
    QLabel* m_lblAddLogo = nullptr;
    QLineEdit* m_txtUserName = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QPlainTextEdit* m_txtTitle = nullptr;
    QSlider* m_slDuration = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
