#pragma once

#include "GUI/ui/model3d/Model3DForm.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CameraSettingsRevidovuz;
class Init3DModel;
class RevidovuzClass;
class VexaFusionDialog;

namespace liveview {
class ILiveView;
}

namespace mode3dmodel {

// Bits of ScanCapability.
enum ScanCapabilityBit : int
{
    TurntableScanCapability = 1,
    HumanScanCapability = 2,
    SelfieCapability = 4,
};

// The 3D Model home screen (view mode 16): the selected depth sensor's live
// picture, its settings panel, and the buttons that start a human,
// turntable or turntable head scan with it. Which scan buttons show follows
// the sensor.
class Vexa3DModelDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit Vexa3DModelDialog(ModeDialogInfo listeners);
    ~Vexa3DModelDialog() override;

    QWidget* ViewWidget() override;
    // Prepares the devices, selects the defaults and starts them; the
    // container is not read.
    void Open(SharedTransmittedContainer data) override;
    // Stops the picture and closes and drops every device.
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnChangeEvent(QEvent* event) override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;

    // Whether the selected depth sensor can do the scans of the mask.
    static bool ScanCapability(int mask);

    // The fusion scan screen whose camera-settings button this screen
    // follows while open; set when the screens are built.
    void SetFusionScreen(VexaFusionDialog* screen);

    const Model3DForm& Form() const { return m_ui; }
    CameraSettingsRevidovuz* SettingsPanel() const { return m_settingsPanel.get(); }
    std::shared_ptr<liveview::ILiveView> LiveView() const;
    bool IsTurntableCalibrationPending() const { return m_turntableCalibrationPending; }

signals:
    // Asked of the scan chooser (the type a human scan starts with) and of
    // the turntable chooser and fusion mode; the modes connect them.
    void SignalScanTypeChosen(int type);
    void SignalTurntableTypeChosen(const QString& type);
    void SignalTurntableCalibrationWanted();

public slots:
    // Opens and starts every device, hands the depth sensor to the settings
    // panel, shows its picture and fits the buttons to it.
    void StartDevices();
    void OnClickCamera();
    void OnDepthToggled();
    void OnClickHumanScan();
    void OnClickTurntableScan();
    void OnClickSelfie();
    // Kept for a Canon colour camera; nothing in the program asks for it.
    void ShowDslrWarningOnce();

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void ConnectButtons();
    void DisconnectButtons();
    void ShowLiveView();
    void UpdateScanButtons();
    void UncheckDepth();
    // The render widget belongs to the render record: it leaves the page
    // before the page can go with the main window.
    void DetachRenderWidget();

    Model3DForm m_ui;
    std::unique_ptr<CameraSettingsRevidovuz> m_settingsPanel;
    std::unique_ptr<Init3DModel> m_startup;
    QPointer<QWidget> m_page;
    QPointer<VexaFusionDialog> m_fusionScreen;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<QMetaObject::Connection> m_panelConnections;
    bool m_turntableCalibrationPending = true;
    bool m_activationSeen = false;
    bool m_dslrWarningPending = true;
};

} // namespace mode3dmodel
