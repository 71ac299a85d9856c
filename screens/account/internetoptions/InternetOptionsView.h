#pragma once

#include "screens/account/internetoptions/IInternetOptionsViewDelegate.h"
#include "screens/account/internetoptions/ProxySettings.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fieldvalidation {
class Validator;
}

// The Internet Options dialog: no proxy, the system's proxy, or a manual
// HTTP or SOCKS5 proxy with address, port, user and a masked password.
class InternetOptionsView : public QDialog
{
    Q_OBJECT
public:
    InternetOptionsView(std::weak_ptr<IInternetOptionsViewDelegate> delegate, QWidget* parent);
    ~InternetOptionsView() override;

    // Enables the dialog and shows the settings; the port only when not 0.
    void SetSettings(const ProxySettings& settings);
    // The fields as entered: the port as an unsigned decimal (0 otherwise),
    // the type of the checked button (none checked: 2).
    ProxySettings GetSettings() const;
    // Checks address and port, marking and reporting the first failure.
    bool Validate();
    // Shows "Waiting for connection" and disables the dialog, or undoes it.
    void SetBusy(bool busy);
    // Closes with a rejection without telling the delegate.
    void Dismiss();

    // Esc and the window's close button come here: ignored while busy,
    // otherwise told to the delegate before the dialog closes.
    void reject() override;

private:
    void UpdateFieldsEnabled();

    std::weak_ptr<IInternetOptionsViewDelegate> m_delegate;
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
