#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The account screen as far as the studio has it so far: who is signed in
// (the user name and public alias) and a Close button. Exec refreshes the
// current user from the cloud first while somebody is signed in.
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

private:
    void ShowUser();

    SharedUserInfo m_user;
    QLabel* m_userLabel;
    QPushButton* m_close;
};
