#pragma once

#include <memory>

class IRecDevice;

namespace VexaRender {

class IMultiViewPanel;
class IRenderManager;
class IView;

// The first base of the cylinder and area modes, which keep their own panel
// until they join the render modes: owns the mode's panel
// and, while bound, a view of it for that device. The live image itself is
// drawn by the sensor view of the camera modes; this base keeps the panel,
// the view and its scene.
class DeviceImageModeBase
{
public:
    // The manager is not owned and outlives the mode.
    explicit DeviceImageModeBase(IRenderManager* manager);
    virtual ~DeviceImageModeBase();

    // One column, no margins, white background. False without a context.
    virtual bool Init();
    // A fresh view with its own scene for the device.
    virtual void Bind(std::weak_ptr<IRecDevice> device);
    virtual void Unbind();

    std::shared_ptr<IMultiViewPanel> GetPanel() const { return m_panel; }
    // The panel's first view, or empty.
    std::shared_ptr<IView> FirstView() const;
    std::shared_ptr<IRecDevice> GetDevice() const { return m_device.lock(); }
    IRenderManager* Manager() const { return m_manager; }
    // Whether the live image shows the depth stream (true) or the colour
    // stream; read by the view that draws it.
    void SetDepthView(bool depth) { m_depthView = depth; }
    bool IsDepthView() const { return m_depthView; }

private:
    IRenderManager* m_manager;
    std::shared_ptr<IMultiViewPanel> m_panel;
    std::weak_ptr<IRecDevice> m_device;
    bool m_depthView = false;
};

} // namespace VexaRender
