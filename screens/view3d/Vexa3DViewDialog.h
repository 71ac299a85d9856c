#pragma once

#include "GUI/ui/view3d/View3DForm.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "widgets/progress/ProgressPlate.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class Countdowner;
class IColorDeviceObservable;
class IRecColorDevice;
class IRecDevice;
class Init3DView;
class QLabel;
class RevidovuzClass;
class ToggleButton;
class TurntablePresenter;
class VexaCameraSettings;

namespace vstreams {
class ITempFolder;
}

namespace mode3dview {

// The 3D View recording screen (view mode 15, the home mode): the Canon
// camera's live picture, its exposure strip and the turntable panel. Start
// records a video on the camera while the turntable turns once; the end of
// the rotation, Stop, the optional countdown or a download the camera starts
// by itself ends it. The camera downloads the video into a fresh temporary
// sub-folder and the path leaves through SignalReceiveFileName, which the
// main window hands to the video loader. Made in a shared pointer by its
// mode: the camera observer holds the screen weakly.
class Vexa3DViewDialog : public IModeDialog, public std::enable_shared_from_this<Vexa3DViewDialog>
{
    Q_OBJECT
public:
    explicit Vexa3DViewDialog(ModeDialogInfo listeners);
    ~Vexa3DViewDialog() override;

    QWidget* ViewWidget() override;
    // Prepares the devices and starts the camera's live view; the container
    // is not read.
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;

    const View3DForm& Form() const { return m_ui; }
    VexaCameraSettings* SettingsPanel() const;
    TurntablePresenter* Turntable() const { return m_turntable.get(); }
    ToggleButton* ClockwiseToggle() const;
    QLabel* ClockwiseLabel() const;
    Countdowner* Countdown() const { return m_countdown.get(); }
    bool IsRecording() const { return m_recording; }
    // The temporary sub-folder the camera downloads into; empty when closed.
    std::shared_ptr<vstreams::ITempFolder> TempFolder() const { return m_tempFolder; }

signals:
    // A recorded video's path; the main window passes it to the video loader.
    void SignalReceiveFileName(const QString& path);
    void SignalRecordingVideoFailed();
    void SignalDownloadStart();
    void SignalUpdateProgress(unsigned long progress);
    void SignalCameraShutdown();

public slots:
    // Once per installation: where the instructions are and, without a
    // camera, how to open a video instead.
    void ShowFirstLaunchMessages();
    // The main window's answer to SignalReceiveFileName, before it hands the
    // video on: the path is logged and the bars come back.
    void HandleFileReceived(const QString& path);
    void StartRecording();
    void StopRecording();
    void UpdateRenderWidget();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void HandleRecordingFailed();
    void HandleDownloadStart();
    void HandleDownloadProgress(unsigned long percent);
    void DetachLiveView();

private:
    RevidovuzClass* MainForm() const;
    std::shared_ptr<IRecColorDevice> Camera() const;
    void CreateClockwiseToggle();
    void UpdateClockwiseLabel();
    void ConnectRecordingSignals();
    void DisconnectRecordingSignals();
    void AttachLiveView();
    void AddCameraObserver(const std::shared_ptr<IRecColorDevice>& camera);
    void SetupCameraSettingsPanel(const std::shared_ptr<IRecDevice>& camera);
    void DestroyCameraSettingsPanel();
    void UpdateRecordButtons();
    void SetToolBarsEnabled(bool enabled, bool keepVideoBar);
    void ReportRecordingFailed();
    // The render widget belongs to the render record: it leaves the page
    // before the page can go with the main window.
    void DetachRenderWidget();

    View3DForm m_ui;
    std::unique_ptr<Init3DView> m_startup;
    std::weak_ptr<IRecDevice> m_camera;
    std::shared_ptr<IColorDeviceObservable> m_observer;
    ProgressPlateScopePtr m_plate;
    // Children of the main window's widgets; whichever goes first takes them.
    QPointer<VexaCameraSettings> m_settingsPanel;
    QPointer<ToggleButton> m_clockwiseToggle;
    QPointer<QLabel> m_clockwiseLabel;
    std::unique_ptr<Countdowner> m_countdown;
    bool m_countdownEnabled = false;
    bool m_recording = false;
    bool m_cameraReported = false;
    std::shared_ptr<vstreams::ITempFolder> m_tempFolder;
    std::shared_ptr<TurntablePresenter> m_turntable;
    std::vector<QMetaObject::Connection> m_recordingConnections;
};

} // namespace mode3dview
