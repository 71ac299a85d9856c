#pragma once

#include "GUI/ui/cameracalibration/CameraCalibrationForm.h"
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "viewmodes/dialogs/IModeDialog.h"

#include <QString>

#include <memory>

class IRecColorDevice;
class IRecDevice;
class RevidovuzClass;
class VexaDSLRTutorial;

// The Canon camera calibration screen (view mode 4): the live sensor view on
// the left, the DSLR tutorial picture and three status lines on the right,
// and the main window's camera calibration bar. Start runs a combined
// calibration of the process-wide CanonCalibration, which the screen follows
// as a listener; a failed run starts again once its message box is closed.
class VexaCalibrateDialog : public IModeDialog
{
    Q_OBJECT
public:
    // Follows one run for the screen: the countdowns and results reach the
    // screen's labels and boxes, the shot results are kept for the next
    // countdown.
    class IStatusListener : public CanonCalibration::ICanonCalibrationListener
    {
    public:
        explicit IStatusListener(VexaCalibrateDialog* owner) : m_owner(owner) {}
        virtual ~IStatusListener() = default;

        void OnIntrinsicsCountdown(int32_t secondsLeft) override;
        void OnIntrinsicsShot(int32_t status) override { m_lastStatus = status; }
        void OnIntrinsicsShotsDone() override {}
        void OnIntrinsicsDone(int32_t status, double error) override;
        void OnExtrinsicsCountdown(int32_t secondsLeft) override;
        void OnExtrinsicsShot(int32_t status) override { m_lastStatus = status; }
        void OnExtrinsicsShotsDone() override {}
        void OnExtrinsicsDone(int32_t status, double error) override;
        void OnCountdown(int32_t secondsLeft) override;
        void OnShot(int32_t status) override { m_lastStatus = status; }
        void OnShotsDone() override {}
        void OnDone(int32_t status, double intrinsicsError, double extrinsicsError) override;

        // The translated text of a shot or done status; empty for 0 and
        // unknown values.
        static QString StatusText(int32_t status);
        int32_t LastStatus() const { return m_lastStatus; }

    private:
        void ShowCountdown(int32_t secondsLeft, int32_t total, bool turnPage);
        void ShowComputationResult(int32_t status, double error);

        VexaCalibrateDialog* m_owner;
        int32_t m_lastStatus = 0;
    };

    explicit VexaCalibrateDialog(ModeDialogInfo info);
    ~VexaCalibrateDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnResize() override;

    // Open with another state: 2 asks first, 1 leaves the render area hidden.
    void OpenWithState(int state, SharedTransmittedContainer data);
    void ConnectButtons();
    void EnableToolBarButtons();
    void ApplyFonts();
    void StartCameraLiveView();
    void StopCameraLiveView();
    QString GetTutorialImage(int page) const;
    void ShowTutorialPage(int page);

    const CameraCalibrationForm& Form() const { return m_ui; }
    int GetState() const { return m_state; }
    bool IsCalibrated() const { return m_calibrated; }
    int GetTutorialPage() const { return m_tutorialPage; }
    bool IsRenderWidgetAttached() const { return m_renderWidgetAttached; }
    IStatusListener* GetStatusListener() const { return m_statusListener.get(); }
    IRecDevice* GetSensor() const { return m_sensor.get(); }
    IRecColorDevice* GetCamera() const { return m_camera; }

public slots:
    void OnClickStartCalibrate();
    void OnClickPrintBoard();
    // Nothing to do: the render system draws the external camera itself.
    void UpdateExternalFrame();

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void ReleaseCalibration();
    void SetupDevices();
    void AttachRenderWidget();
    void DetachRenderWidget();
    static std::unique_ptr<VexaDSLRTutorial> CreateDSLRTutorial(const ModeDialogInfo& info);

    CameraCalibrationForm m_ui;
    int m_state = 0;
    bool m_calibrated = false;
    // Held while the screen uses them, so that a device the manager drops
    // meanwhile does not vanish under a run.
    std::shared_ptr<IRecDevice> m_sensor;
    std::shared_ptr<IRecDevice> m_cameraDevice;
    IRecColorDevice* m_camera = nullptr;
    std::unique_ptr<IStatusListener> m_statusListener;
    std::unique_ptr<VexaDSLRTutorial> m_tutorial;
    int m_tutorialPage = 0;
    bool m_renderWidgetAttached = false;
};
