/*
 * Builds the feeders lazily: the getters here call Follow first, which compares the render
 * system's manager with the one last used and rebuilds on a change. A reference to a feeder is
 * therefore good only until the manager changes or Reset runs.
 */
#include "render/systemparts/RenderSystemParts.h"

#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

RenderSystemParts& RenderSystemParts::Instance()
{
    static RenderSystemParts parts;
    return parts;
}

RenderSystemParts::RenderSystemParts() = default;

// Defined here, where the feeder types are complete, as unique_ptr needs to delete them.
RenderSystemParts::~RenderSystemParts() = default;

void RenderSystemParts::Follow()
{
    VexaRender::IRenderManager* manager = RenderSystem::Instance().Manager();
    // A null manager is a valid one to build for, so m_made tells "built without a manager" from
    // "not built yet".
    if (m_made && manager == m_manager)
        return;
    // A new manager: the old feeders hold textures of the old context.
    m_sensorView.reset();
    m_fusionUpdater.reset();
    m_deviceUpdater.reset();
    m_manager = manager;
    // The modes object itself is kept, so the current index and switch count survive a change of
    // manager.
    m_modes.SetManager(manager);
    m_deviceUpdater = std::make_unique<DeviceUpdater>(manager);
    m_fusionUpdater = std::make_unique<FusionUpdater>(manager);
    m_sensorView = std::make_unique<VexaRender::SensorViewMode>(manager);
    m_sensorView->Init();
    m_made = true;
}

RenderModes& RenderSystemParts::GetRenderModes()
{
    Follow();
    return m_modes;
}

DeviceUpdater& RenderSystemParts::GetDeviceUpdater()
{
    Follow();
    return *m_deviceUpdater;
}

FusionUpdater& RenderSystemParts::GetFusionUpdater()
{
    Follow();
    return *m_fusionUpdater;
}

VexaRender::SensorViewMode& RenderSystemParts::GetSensorViewMode()
{
    Follow();
    return *m_sensorView;
}

void RenderSystemParts::Reset()
{
    m_sensorView.reset();
    m_fusionUpdater.reset();
    m_deviceUpdater.reset();
    m_modes.SetManager(nullptr);
    m_manager = nullptr;
    m_made = false;
}
