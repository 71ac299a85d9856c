#pragma once

#include "widgets/dialogs/IVexaDialogWidget.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Asks for the address that receives a screenshot by e-mail. The address
// is handed on exactly as typed, empty included; the mail service judges it.
class VexaMailDialog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaMailDialog(QWidget* parent = nullptr);

    void ApplyStyle() override;

signals:
    // Emitted before the dialog accepts.
    void sendClick(QString address);

public slots:
    void onSendClick();
    void onCancelClick();

private:
    QWidget* BuildForm();

    QLabel* m_lblEmail = nullptr;
    QLineEdit* m_txtAddress = nullptr;
    QPushButton* m_btnSend = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
