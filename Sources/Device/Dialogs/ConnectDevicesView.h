#pragma once

#include "Sources/Device/Dialogs/ConnectDevicesFlags.h"
#include "Sources/Device/Dialogs/ConnectDevicesForm.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class IConnectDevicesViewDelegate;
class QCloseEvent;

// The connect-devices dialog: two switches, "Ok" and "Cancel". Ticking the
// Canon switch warns at once, except while stored states are being shown.
class ConnectDevicesView : public IVexaDialogWidget
{
    Q_OBJECT
public:
    // Keeps only a weak reference to the delegate.
    ConnectDevicesView(const std::shared_ptr<IConnectDevicesViewDelegate>& delegate, QWidget* parent);

    ConnectDevicesFlags GetCheckStates() const;
    void SetCheckStates(const ConnectDevicesFlags& flags);

    void ApplyStyle() override;
    const ConnectDevicesForm& Form() const { return m_form; }

protected:
    // Refused while the dialog is disabled.
    void closeEvent(QCloseEvent* event) override;

private:
    void OnOk();
    void OnCancel();
    void OnCanonToggled(bool checked);

    ConnectDevicesForm m_form;
    std::weak_ptr<IConnectDevicesViewDelegate> m_delegate;
    bool m_updating = false;
};
