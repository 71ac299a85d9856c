#pragma once

#include "render/modes/RenderMode.h"

#include <memory>

class DeviceView;
class IRecDevice;

// One depth sensor's live picture, in colour or combined with its depth
// (render mode 1). GUI thread only.
class SensorViewMode : public RenderMode
{
public:
    explicit SensorViewMode(const RenderModeParts& parts);
    ~SensorViewMode() override;

    // Replaces the view with one of the device (none when it has expired) and
    // points the overlay at it, also while another mode is current.
    virtual void SetDevice(std::weak_ptr<IRecDevice> device);
    virtual void ClearDevice();
    // Combined display (true) or colour (false); applied at once to a view
    // that exists, otherwise kept for the next SetDevice.
    void SetDepthView(bool depth);
    bool IsDepthView() const { return m_depthView; }

    DeviceView* GetDeviceView() const { return m_deviceView; }

private:
    DeviceView* m_deviceView = nullptr;
    bool m_depthView = false;
};

// The sensor with the external colour camera below it, while the Canon
// calibration screen runs (render mode 7).
class ExternalCameraCalibrateMode : public SensorViewMode
{
public:
    using SensorViewMode::SensorViewMode;

    // The single column with a 16-pixel bottom margin.
    void Init() override;
    // The sensor's view, then the selected colour device's view when the
    // external camera is in use; the overlay stays on the sensor.
    void SetDevice(std::weak_ptr<IRecDevice> device) override;
};
