#pragma once

#include "Sources/Device/Dialogs/CameraSettingsWidgets.h"

#include <QString>
#include <QWidget>

#include <memory>

class IRecDevice;

namespace camerasettings {

// Binds the depth camera controls of the main window to a started Intel
// camera: shows the values stored for its model, sends the user's changes
// as camera parameters and always shows what the camera then holds. Never
// shown; it only receives the controls' signals. With an incomplete control
// record it stays inert; without a started Intel camera the controls do
// nothing. GUI thread.
class CameraSettingsImpl : public QWidget
{
    Q_OBJECT
public:
    // Intel camera parameters the panel uses.
    enum Parameter : int
    {
        Filter = 2,
        MotionRangeTradeOff = 3,
        ColorAutoExposure = 4,
        ColorExposure = 5,
        ColorAutoWhiteBalance = 6,
        ColorWhiteBalance = 7,
        ColorSharpness = 17,
        MotionRangeMin = 20,
        MotionRangeMax = 21,
        ExposureMin = 22,
        ExposureMax = 23,
        WhiteBalanceMin = 24,
        WhiteBalanceMax = 25,
        SharpnessMin = 40,
        SharpnessMax = 41,
    };

    explicit CameraSettingsImpl(const CameraSettingsWidgets& widgets);

    // Binds a started or later-started camera of kind 9; any other device, or
    // none, unbinds. Sets the slider ranges from the camera, shows the
    // stored values and the groups the camera's model has.
    void SetDevice(const std::weak_ptr<IRecDevice>& device);
    void ClearDevice();
    // Shows the values stored for the current camera's model.
    void Refresh();
    // Has the camera reload and push its model's stored values (without the
    // user's, or with them in the variant of its current modes), then shows
    // them.
    void Restore();
    void RestoreForMode();

    // The bound device while it lives, is an Intel camera and is started.
    std::shared_ptr<IRecDevice> CurrentIntelDevice() const;
    bool IsInert() const { return !m_widgets.IsComplete(); }

signals:
    void DepthModeOn();
    void ColorModeOn();

public slots:
    void ChangeFilterOption(int index);
    void UpdateWhiteBalance(int value);
    void UpdateSharpness(int value);
    void UpdateMotionRange(int value);
    void UpdateExposure(int value);
    void ChangeSharpness();
    void ChangeAndWarningMotionRange();
    void ChangeExposure();
    void ChangeWhiteBalance();
    void CheckAutoWhiteBalance();
    void CheckAutoExposure();

private:
    void Connect();
    // Sends the value when the camera holds another one; true when the
    // camera took it.
    bool SetIfChanged(int value, int parameter);
    // Sets the parameter, then shows what the camera holds.
    void UpdateSlider(int value, int parameter, QSlider* slider, QGroupBox* group, const QString& baseTitle);
    bool CheckAuto(QCheckBox* box, QSlider* slider, int parameter);
    void ApplyRanges(IRecDevice& device);
    void ApplyModelVisibility(IRecDevice& device);

    CameraSettingsWidgets m_widgets;
    std::weak_ptr<IRecDevice> m_device;
    QString m_whiteBalanceTitle;
    QString m_exposureTitle;
    QString m_sharpnessTitle;
    QString m_sensorRangeTitle;
};

// The slider shows the value and the group's title reads "base [value]".
// Only displays: the slider's signals are held back meanwhile.
void ShowValue(QSlider* slider, int value, QGroupBox* group, const QString& baseTitle);

} // namespace camerasettings
