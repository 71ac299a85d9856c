#pragma once

#include "screens/account/internetoptions/IInternetOptionsViewDelegate.h"
#include "screens/account/internetoptions/ProxySettings.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <QtGlobal>

#include <memory>

class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fieldvalidation {
class Validator;
}

// The Internet Options dialog: no proxy, the system's proxy, or a manual
// HTTP or SOCKS5 proxy with address, port, user and a masked password. It
// holds the form and its checks; storing, applying and testing are the
// presenter's. While a connection test runs it cannot be closed.
class InternetOptionsView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    static constexpr quint16 kMaxPort = 65535;

    InternetOptionsView(std::weak_ptr<IInternetOptionsViewDelegate> delegate, QWidget* parent);
    ~InternetOptionsView() override;

    // Enables the dialog and shows the settings; a port of 0 leaves the
    // field empty; an unknown type selects "Disabled".
    void SetSettings(const ProxySettings& settings);
    // The fields as entered: the port 0 unless it is a number, the type of
    // the selected button (none selected: 2).
    ProxySettings GetSettings() const;
    // Checks address and port, marking and reporting the first failure.
    bool Validate();
    // Shows "Waiting for connection" and disables the dialog, or undoes it.
    void SetWaiting(bool waiting);

    int GetProxyType() const;
    void SetProxyType(int type);
    quint16 GetPort() const;
    // 0 leaves the field as it is.
    void SetPort(quint16 port);
    // HTTP or SOCKS5: the fields apply.
    bool IsManualProxy() const;
    void UpdateFieldsEnabled();

    // Closes with a rejection without telling the delegate.
    void Dismiss();

    // Escape comes here: ignored while a test runs, otherwise told to the
    // delegate before the dialog closes.
    void reject() override;
    void ApplyStyle() override;
    void SetDefaultTitle() override;

protected:
    // The title bar's close button: refused while a test runs.
    void closeEvent(QCloseEvent* event) override;

private:
    void OnAddressEdited();
    void OnPortEdited();

    std::weak_ptr<IInternetOptionsViewDelegate> m_delegate;
    QFrame* m_main = nullptr;
    QFrame* m_proxy = nullptr;
    QFrame* m_fields = nullptr;
    QFrame* m_buttons = nullptr;
    QRadioButton* m_disabled = nullptr;
    QRadioButton* m_system = nullptr;
    QRadioButton* m_http = nullptr;
    QRadioButton* m_socks = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_waiting = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    fieldvalidation::Validator* m_validator = nullptr;
};
