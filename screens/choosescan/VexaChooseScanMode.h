#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include <QPushButton>
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The scan chooser: head, full body or object; each button records its type and leads on to the next screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaChooseScanMode : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaChooseScanMode(ModeDialogInfo listeners);
    ~VexaChooseScanMode() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // 0 none, 1 head, 2 full body, 3 object.
    int ChosenScanType() const { return m_chosenType; }
    void SetChosenScanType(int type) { m_chosenType = type; }
    // "Head", "FullBody", "Object", or "Unknown" for any other type.
    QString ChosenScanTypeName() const;
    void SetButtonsVisible(bool head, bool fullBody, bool object);
    QPushButton* ScanButton(int type) const;

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    int m_chosenType = 0;
    QPushButton* m_buttons[3] = {nullptr, nullptr, nullptr};
};
