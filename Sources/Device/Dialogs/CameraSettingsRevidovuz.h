#pragma once

#include <QObject>

#include <memory>

class IRecDevice;
class RevidovuzClass;

namespace camerasettings {
class CameraSettingsImpl;
}

// The depth camera settings of a scanning screen: owns the panel that binds
// the main window's camera controls to the screen's Intel camera and passes
// on its requests to show the depth or the colour stream.
class ICameraSettings : public QObject
{
    Q_OBJECT
public:
    ICameraSettings();
    ~ICameraSettings() override;

    camerasettings::CameraSettingsImpl* Panel() const { return m_panel; }

signals:
    void DepthModeOn();
    void ColorModeOn();

protected:
    // Takes the panel over and forwards its two signals.
    void SetPanel(camerasettings::CameraSettingsImpl* panel);

private:
    camerasettings::CameraSettingsImpl* m_panel = nullptr;
};

// Built by the 3Z Orov and 3D Model screens on the main window form; without
// a form every operation does nothing.
class CameraSettingsRevidovuz : public ICameraSettings
{
    Q_OBJECT
public:
    explicit CameraSettingsRevidovuz(RevidovuzClass* form);

    void SetDevice(const std::weak_ptr<IRecDevice>& device);
    void ClearDevice();
    // The camera reloads and pushes its model's stored values (without the
    // user's), then the controls show them.
    void RestoreSettings();
    // The same in the variant of the camera's current modes, with the
    // user's values.
    void RestoreSettingsForMode();
    void Refresh();
};
