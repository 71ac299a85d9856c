#pragma once

#include "GUI/ui/sensorcalibration/SensorCalibrationForm.h"
#include "Sources/Utils/BiVector/BiVector.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/Threads/CriticalLock.h"
#include "turntable/cylinder/CylinderSetup.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "widgets/progress/ProgressPlate.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class IRecDevice;
class OrbFusionNetwork;
class RecIntelFileDevice;
class RevidovuzClass;

// One result of a calibration run: the device it belongs to and the
// recording it was computed from.
struct SensorCalibrationRecord
{
    std::string serial;
    QString recording;
};

// The depth-sensor calibration screen (view mode 5): the live pictures of
// every sensor, the camera choices of the pair and full-body calibrations
// and the turntable cylinder's diameter. Built once at start-up with its
// devices stopped and the calibrate buttons disabled; opening lists the
// devices and, a moment later, opens and starts them and shows them all.
class VexaSensorCalibrateDialog : public IModeDialog
{
    Q_OBJECT
public:
    explicit VexaSensorCalibrateDialog(ModeDialogInfo info);
    ~VexaSensorCalibrateDialog() override;

    QWidget* ViewWidget() override;
    // The mode opens with a preset (OpenWithPreset); without one only the
    // devices are listed and started.
    void Open(SharedTransmittedContainer data) override;
    // Hides the page once no device start is under way and stops the
    // cylinder; the devices keep running and the render widget stays.
    void Close() override;
    void OnResize() override;
    // A language change translates the texts again, whether or not the
    // screen is open (the hidden dialog still gets the event).
    void OnChangeEvent(QEvent* event) override;
    // The cylinder controls and the right tool bar.
    void SetEnabledButtons(bool enabled) override;

    // Opens with the fusion preset the mode loaded (kind "Multi"); the
    // container is not read.
    void OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data);
    std::shared_ptr<Preset> GetPreset() const { return m_preset; }

    const SensorCalibrationForm& Form() const { return m_ui; }
    bool IsRenderWidgetEmbedded() const { return m_renderWidgetEmbedded; }
    const QTimer& StartTimer() const { return m_startTimer; }
    const QTimer* SecondTimer() const { return m_secondTimer.data(); }
    const BiVector<SensorCalibrationRecord*>& PairResults() const { return m_pairResults; }
    const BiVector<SensorCalibrationRecord*>& FullBodyResults() const { return m_fullBodyResults; }
    const CylinderSetup& Cylinder() const { return m_cylinder; }
    // 0 the calibration layout, 1 the turntable set-up.
    int GetLayoutMode() const { return m_layoutMode; }
    // The serials of the listed devices, in the combo boxes' order.
    const QStringList& DeviceSerials() const { return m_serials; }
    // The coordinator of the run under way; null when none.
    OrbFusionNetwork* Coordinator() const { return m_network; }
    // Called on every coordinator the screen makes, before its target is
    // set (where recordings are received, which calibration file is used).
    void SetCoordinatorSetup(std::function<void(OrbFusionNetwork&)> setup) { m_coordinatorSetup = std::move(setup); }
    const std::shared_ptr<RecIntelFileDevice>& RecordingDevice() const { return m_recordingDevice; }

signals:
    void SignalCalibrationComplete();
    void SignalResizeWindow();

public slots:
    // Opens every device, starts the depth sensors and the webcams and
    // shows them all in the render widget, which joins the screen's layout.
    void RestartDevices();
    void OnStartTimer();
    void OnClickCalibrate();
    void OnClickCalibrate3Desk();
    void OnSetupTurntable();
    void OnClickBack();
    void OnChangeComboIndex(int index);
    void SlotUpdateStatus(int status);
    void SlotUpdateTime(int time);
    void OnCalibrationComplete();
    // The diameter in millimetres: the cylinder's radius in metres and the
    // label in millimetres and inches.
    void OnScrollDiameter(int value);
    void OnClickResetCylinder();
    void OnSaveCylinderSetup();
    void OnResetCylinderSetup();
    void AddRenderWidget();
    void RemoveRenderWidget();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void ConnectSignals();
    RevidovuzClass* MainForm() const;
    void Init();
    void ListDevices();
    void SetupFullBody();
    void SetupPair();
    void UpdateCalibrateButtons();
    void ShowAllDevices();
    void SetLayoutMode(int mode);
    void RestartCylinderOnRecording();
    void ShowDiameter(int value);
    void WaitForDeviceLock();
    void ReleaseResults();
    // The render widget belongs to the render system: it leaves the page
    // before the page can go with the main window.
    void DetachRenderWidget();
    // A fresh coordinator on the preset, its time and status heard here;
    // false (logged) when it refuses the preset.
    bool MakeCoordinator();
    void DeleteCoordinator();
    // The serial of the device at a combo box's index; empty when none.
    std::string SerialAt(QComboBox* combo) const;
    // Live view on (true) or off on every capture station, when a
    // multi-device connection exists.
    void SetLiveView(bool on) const;
    void OpenTurntableRecording(const QString& path);

    SensorCalibrationForm m_ui;
    // The page once the mode has placed it; null once its area deleted it.
    QPointer<QWidget> m_page;
    bool m_renderWidgetEmbedded = false;
    QTimer m_startTimer;
    QPointer<QTimer> m_secondTimer;
    CriticalLock m_deviceLock;
    BiVector<SensorCalibrationRecord*> m_pairResults;
    BiVector<SensorCalibrationRecord*> m_fullBodyResults;
    std::shared_ptr<Preset> m_preset;
    std::shared_ptr<RecIntelFileDevice> m_recordingDevice;
    OrbFusionNetwork* m_network = nullptr;
    std::function<void(OrbFusionNetwork&)> m_coordinatorSetup;
    ProgressPlateScopePtr m_plateScope;
    int m_layoutMode = 0;
    CylinderSetup m_cylinder;
    QStringList m_serials;
};
