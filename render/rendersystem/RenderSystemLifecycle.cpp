/*
 * Builds, checks and tears down the parts of the render system. Init creates the manager first and
 * the modes last, since the later parts take pointers to the earlier ones. A part whose
 * constructor throws stays null and the steps that need it are skipped, so callers learn of it
 * from Check, not from Init.
 */
#include "render/system/RenderSystem.h"

#include "formats/session/handlers/MeshPreview.h"
#include "render/core/RenderRegistry.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/fusionupdater/FusionUpdater.h"
#include "render/modes/ImageViewMode.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"
#include "render/videoupdater/VideoUpdater.h"

#include <new>

namespace {

// Construction failures stay inside the library: the part is left empty and
// Check reports it.
template <class T, class... Args>
T* MakePart(Args&&... args)
{
    // If the constructor throws, the new expression frees the memory itself, so nothing is left to
    // delete.
    try {
        return new T(std::forward<Args>(args)...);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void RenderSystem::Init()
{
    // Lets Init be called again: the parts of an earlier call are deleted before their pointers
    // are overwritten.
    Release();
    VexaRender::RenderRegistry::CreateManagerList();
    m_manager = VexaRender::RenderRegistry::CreateManager();
    m_widget = m_manager ? m_manager->GetRenderWidget() : nullptr;
    if (m_manager) {
        m_manager->SetUpdateMode(VexaRender::OnDemand);
        m_manager->StartRendering();
    }

    m_deviceUpdater = MakePart<DeviceUpdater>(m_manager);
    m_fusionUpdater = MakePart<FusionUpdater>(m_manager);
    m_videoUpdater = MakePart<VideoUpdater>();

    m_overlayPainter = MakePart<VexaRender::OverlayPainter>(m_manager);
    if (m_overlayPainter)
        m_overlayPainter->Start();

    // Any of these pointers may be null when its part could not be made.
    RenderModeParts parts;
    parts.manager = m_manager;
    parts.deviceUpdater = m_deviceUpdater;
    parts.fusionUpdater = m_fusionUpdater;
    parts.overlay = m_overlayPainter;
    m_renderModes = MakePart<RenderModes>(parts);
    if (m_renderModes)
        m_renderModes->InitAll();
    // Sessions store the mesh view's picture as their preview; before the
    // modes exist there is no mesh view, so no picture (as after Release).
    orbsession::SetMeshScreenshotTaker([](QImage& image, bool untextured, const QColor& background) {
        RenderSystem::Instance().TakeMeshScreenshot(image, untextured, background);
    });
    if (m_videoUpdater && m_renderModes)
        m_videoUpdater->SetViewMode(&m_renderModes->GetVideoViewMode());
}

bool RenderSystem::Check()
{
    // The order matters: m_manager is tested before GetScheduler is called on it.
    if (!m_widget || !m_manager || !m_manager->GetScheduler() || !m_deviceUpdater || !m_videoUpdater
        || !m_renderModes || !m_overlayPainter || !m_fusionUpdater)
        return false;
    VexaRender::IShadersPool* shaders = m_manager->GetShadersPool();
    if (!shaders)
        return false;
    for (int index = 0; index < VexaRender::BuiltInProgramCount; ++index)
        if (!shaders->GetBuiltInProgram(index))
            return false;
    return true;
}

void RenderSystem::Release()
{
    // Rendering stops before the first part is deleted.
    if (m_manager)
        m_manager->StopRendering();
    delete m_overlayPainter; // removes its paint task first
    m_overlayPainter = nullptr;
    // The video updater points at a mode inside m_renderModes, so it lets go before the modes are
    // deleted.
    if (m_videoUpdater)
        m_videoUpdater->SetViewMode(nullptr);
    delete m_renderModes;
    m_renderModes = nullptr;
    delete m_fusionUpdater;
    m_fusionUpdater = nullptr;
    delete m_deviceUpdater;
    m_deviceUpdater = nullptr;
    delete m_videoUpdater;
    m_videoUpdater = nullptr;
    // Comes after the deletes because the overlay's destructor still asks the manager for its
    // scheduler. The widget came from the manager, so its pointer is only cleared.
    VexaRender::RenderRegistry::DestroyManagers();
    m_widget = nullptr;
    m_manager = nullptr;
}
