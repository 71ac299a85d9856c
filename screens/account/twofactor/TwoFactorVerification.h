#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QString>
#include <QTimer>

class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a verification code sent by text message and offers to send a new
// one once a one-minute countdown has run out. The owner reads the code with
// GetCode when SignalVerifyClicked arrives, and accepts or closes the dialog.
class TwoFactorVerification : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit TwoFactorVerification(QWidget* parent = nullptr);
    ~TwoFactorVerification() override;

    // Shows the dialog and runs it modally; true when it was accepted.
    bool ShowAndExec(bool startCountdown);
    void StartCountdown();
    QString GetCode() const { return m_code; }

    QLineEdit* CodeField() const { return m_codeField; }
    QLabel* HintLabel() const { return m_hint; }
    QPushButton* SendCodeButton() const { return m_sendCode; }
    QPushButton* VerifyButton() const { return m_verify; }
    QPushButton* CancelButton() const { return m_cancel; }
    int Counter() const { return m_counter; }
    bool IsCounting() const { return m_timer.isActive(); }

signals:
    void SignalVerifyClicked();
    void SignalSendCodeClicked();

public slots:
    void OnVerifyClick();
    void OnSendCodeClick();
    void OnTimerTick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void UpdateHint(int elapsed);
    void ResetCountdown();

    QFrame* m_main = nullptr;
    QLabel* m_codeLabel = nullptr;
    QLineEdit* m_codeField = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_sendCode = nullptr;
    QPushButton* m_verify = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_code;
    int m_counter = 0;
    QTimer m_timer;
};
