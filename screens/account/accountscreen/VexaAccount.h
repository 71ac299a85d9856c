#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The account screen as far as the studio has it so far: who is signed in
// (the user name and public alias), buying extra models, the payment
// history and a Close button. Exec refreshes the current user from the
// cloud first while somebody is signed in.
class VexaAccount : public QDialog
{
    Q_OBJECT
public:
    VexaAccount(SharedUserInfo user, QWidget* parent);
    ~VexaAccount() override;

    // Runs the screen modally; the QDialog result.
    int Exec();

    QLabel* UserLabel() const { return m_userLabel; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* BuyExtraModelsButton() const { return m_buyExtraModels; }
    QPushButton* PaymentHistoryButton() const { return m_paymentHistory; }

public slots:
    // The user's plan (looked up by its id when the record has none) and
    // the buy dialog; nothing without a plan.
    void OnBuyExtraModels();
    void OnShowHistory();

private:
    void ShowUser();

    SharedUserInfo m_user;
    QLabel* m_userLabel;
    QPushButton* m_buyExtraModels;
    QPushButton* m_paymentHistory;
    QPushButton* m_close;
};
