#pragma once

#include "viewmodes/dialogs/IModeDialog.h"

#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

// The depth-sensor calibration screen. Its page so far names the screen; opening keeps what
// the switch handed over until the screen is closed.
class VexaSensorCalibrateDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaSensorCalibrateDialog(ModeDialogInfo listeners);
    ~VexaSensorCalibrateDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;

    // What the last open handed over; empty once closed.
    SharedTransmittedContainer GetOpenedData() const { return m_data; }
    // Opens with the fusion preset the mode loaded.
    void OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data);
    std::shared_ptr<Preset> GetPreset() const { return m_preset; }

private:
    QPointer<QWidget> m_page;
    SharedTransmittedContainer m_data;
    std::shared_ptr<Preset> m_preset;
};
