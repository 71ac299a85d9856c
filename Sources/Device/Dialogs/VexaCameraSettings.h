#pragma once

#include "Sources/Device/IColorDeviceProperties.h"
#include "Sources/Device/Canon/Settings/IPhotoCameraImpl.h"
#include "Sources/Device/Canon/CameraSettings/VexaCameraSettingsForm.h"

#include <QFrame>

#include <atomic>
#include <memory>

class QComboBox;
class QShowEvent;

// The strip of drop-down lists with which the user sets a photo camera's
// exposure: mode, ISO, exposure compensation, shutter speed, aperture and
// white balance (profile and auto focus stay hidden). Each list shows what
// the camera allows and selects its current value; a choice is sent to the
// camera at once. The camera reports on its own threads; every report is
// carried to the GUI thread by a queued signal to the strip itself.
class VexaCameraSettings : public QFrame
{
    Q_OBJECT
public:
    // The parent's width shares out the lists' widths.
    explicit VexaCameraSettings(QWidget* parent = nullptr);
    ~VexaCameraSettings() override;

    // Replaces (and destroys) the settings object; a new one gets the
    // strip's report callbacks, builds its mode list and the mode list is
    // shown at once.
    void SetCameraSettings(std::unique_ptr<IPhotoCameraImpl> settings);
    IPhotoCameraImpl* CameraSettings() const { return m_settings.get(); }

    // Every list gets the drop-down arrow and white style, the height of the
    // tallest and an eighth of the parent's width.
    void LayoutComboBoxes();

    // Report callbacks, any thread: they only emit signals.
    void OnPropertyValue(ColorDeviceProperty property, int value);
    void OnPropertyDesc(ColorDeviceProperty property, const ColorDevicePropertyDesc& desc);

    const Ui::VexaCameraSettings& Form() const { return m_form; }

signals:
    void SignalFillProfile(ColorDevicePropertyDesc desc);
    void SignalFillMode(ColorDevicePropertyDesc desc);
    void SignalFillShutter(ColorDevicePropertyDesc desc);
    void SignalFillAperture(ColorDevicePropertyDesc desc);
    void SignalFillWhiteBalance(ColorDevicePropertyDesc desc);
    void SignalFillExposure(ColorDevicePropertyDesc desc);
    void SignalFillIso(ColorDevicePropertyDesc desc);
    void SignalFillAutoFocus(ColorDevicePropertyDesc desc);
    void SignalSetEnabled(QFrame* frame, bool isEnabled);
    void SignalUpdateProperty(ColorDeviceProperty prop, int value);

public slots:
    void OnProfileChanged(int index);
    void OnModeChanged(int index);
    void OnShutterChanged(int index);
    void OnApertureChanged(int index);
    void OnWhiteBalanceChanged(int index);
    void OnExposureChanged(int index);
    void OnIsoChanged(int index);
    void OnAutoFocusChanged(int index);

    void FillProfile();
    void FillMode();
    void FillShutter(ColorDevicePropertyDesc desc);
    void FillAperture(ColorDevicePropertyDesc desc);
    void FillWhiteBalance(ColorDevicePropertyDesc desc);
    void FillExposure(ColorDevicePropertyDesc desc);
    void FillIso(ColorDevicePropertyDesc desc);
    void FillAutoFocus();
    void UpdateProperty(ColorDeviceProperty property, int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct PropertyWidgets
    {
        QFrame* frame = nullptr;
        QComboBox* combo = nullptr;
        void (VexaCameraSettings::*changed)(int) = nullptr;
        const char* icon = nullptr;
    };

    // The frame and list of a property; empty for other numbers.
    PropertyWidgets Widgets(ColorDeviceProperty property) const;
    PropertyValueList ItemList(ColorDeviceProperty property) const;
    int CurrentValue(ColorDeviceProperty property) const;
    void SendValue(ColorDeviceProperty property, int value);
    void OnChanged(ColorDeviceProperty property, int index);
    // Rebuilds the list without sending anything to the camera.
    void RefillComboBox(ColorDeviceProperty property);
    int IndexOfValue(const PropertyValueList& list, int value) const;
    void ConnectChanged(ColorDeviceProperty property, bool on);
    void RemoveCallbacks();

    Ui::VexaCameraSettings m_form;
    QWidget* m_parent = nullptr;
    std::unique_ptr<IPhotoCameraImpl> m_settings;
    std::atomic<bool> m_hasSettings{false};
};
