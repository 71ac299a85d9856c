#pragma once

#include "render/systemparts/MeshMode.h"
#include "render/systemparts/RenderModes.h"

#include <memory>

class DeviceUpdater;
class FusionUpdater;

namespace VexaRender {
class IRenderManager;
class SensorViewMode;
} // namespace VexaRender

// The parts of the render system that screens and modes drive: the render
// modes, the mesh mode, and the device, fusion and sensor-view feeders. The
// feeders and the mode switch work with the render system's current manager
// and are made again when that manager changes (they work without one too:
// nothing is then drawn). GUI thread only.
class RenderSystemParts
{
public:
    static RenderSystemParts& Instance();

    RenderSystemParts();
    ~RenderSystemParts();
    RenderSystemParts(const RenderSystemParts&) = delete;
    RenderSystemParts& operator=(const RenderSystemParts&) = delete;

    RenderModes& GetRenderModes();
    MeshMode& GetMeshMode() { return m_meshMode; }
    DeviceUpdater& GetDeviceUpdater();
    FusionUpdater& GetFusionUpdater();
    VexaRender::SensorViewMode& GetSensorViewMode();

    // The index of the render mode shown; any thread.
    int CurrentRenderMode() const { return m_modes.GetCurrentModeIndex(); }

    // Forgets the feeders (the modes stay); the next use makes them for the
    // current manager.
    void Reset();

private:
    void Follow();

    VexaRender::IRenderManager* m_manager = nullptr;
    bool m_made = false;
    MeshMode m_meshMode;
    RenderModes m_modes;
    std::unique_ptr<DeviceUpdater> m_deviceUpdater;
    std::unique_ptr<FusionUpdater> m_fusionUpdater;
    std::unique_ptr<VexaRender::SensorViewMode> m_sensorView;
};
