#pragma once

#include <QObject>

class QDialog;
class QPushButton;

// The sign-in dialog as start-up and the sign-in gate run it. Signing in
// against the cloud joins it with the account service; until then the
// dialog shows the saved logins and lets the user go on offline ("Skip and
// work offline"), which counts as a sign-in result of 1. Closing the window
// answers 0. GUI thread only.
class SignInPresenter : public QObject
{
    Q_OBJECT
public:
    explicit SignInPresenter(QWidget* parent = nullptr);
    ~SignInPresenter() override;

    // The two interactor options the sign-in gate passes through.
    void SetOptions(bool first, bool second);
    // The "Connect devices" button, hidden unless a caller shows it.
    void ShowConnectDevices(bool visible);

    // Applies the stored proxy settings, then runs the dialog modally: 1
    // signed in or offline, 0 closed. Its "Internet Options" button opens
    // the proxy dialog.
    int Exec();

    QDialog* View() const { return m_view; }
    QPushButton* WorkOfflineButton() const { return m_workOffline; }
    QPushButton* ConnectDevicesButton() const { return m_connectDevices; }

private:
    QDialog* m_view = nullptr; // owned
    QPushButton* m_workOffline = nullptr;
    QPushButton* m_connectDevices = nullptr;
    QPushButton* m_internetOptions = nullptr;
    bool m_firstOption = true;
    bool m_secondOption = true;
};
