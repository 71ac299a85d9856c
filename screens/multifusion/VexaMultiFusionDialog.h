#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The multi-device fusion screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaMultiFusionDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaMultiFusionDialog(ModeDialogInfo listeners);
    ~VexaMultiFusionDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // Opens with the fusion preset the mode loaded.
    void OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data);
    std::shared_ptr<Preset> GetPreset() const { return m_preset; }

signals:
    // Asks the 3Z Orov home to end and start its network role again.
    void SignalRestartNetwork();

public slots:
    // Opens and starts every registered device again (the home restarted
    // them while this screen was shown).
    void RestartDevices();

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    std::shared_ptr<Preset> m_preset;
};
