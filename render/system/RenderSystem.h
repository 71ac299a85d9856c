#pragma once

class DeviceUpdater;
class FusionUpdater;
class QColor;
class QImage;
class RenderModes;
class VideoUpdater;

namespace VexaRender {
class IRenderWidget;
class IScheduler;
class OverlayPainter;
class RenderManager;
} // namespace VexaRender

// The process-wide render record every screen reaches the renderer through:
// the render widget, its render manager, the device, fusion and video
// feeders, the render modes and the overlay painter. It is empty until Init
// and stays as it is when the process ends; the shut-down sequence calls
// Release. GUI thread only.
//
// Init, Check and Release build and tear down the parts above the render
// manager; they are defined by the render_rendersystem library, which any
// program or test that builds the record links. The record and its
// accessors live here so that lower libraries (texturing tasks, sessions)
// can reach the manager without depending on the modes.
class RenderSystem
{
public:
    static RenderSystem& Instance();

    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Builds the record: registry and manager (rendering on request,
    // started), the three feeders, the overlay painter, then the modes with
    // their Init. Throws nothing: a part that cannot be made stays empty and
    // Check reports it. Initialising again first releases the old record.
    void Init();
    // Every member exists (widget, manager, its scheduler, device feeder,
    // video feeder, modes, overlay painter, fusion feeder, in that order) and
    // the manager's shaders pool has each of the ten built-in programs.
    bool Check();
    // Stops rendering, destroys the overlay painter, the modes, the fusion,
    // device and video feeders in that order, then the registry with the
    // manager and its widget. A record never initialised only releases the
    // empty registry.
    void Release();

    // Null before Init and after Release.
    VexaRender::IRenderWidget* GetRenderWidget() const { return m_widget; }
    VexaRender::RenderManager* Manager() const { return m_manager; }
    DeviceUpdater* GetDeviceUpdater() const { return m_deviceUpdater; }
    FusionUpdater* GetFusionUpdater() const { return m_fusionUpdater; }
    VideoUpdater* GetVideoUpdater() const { return m_videoUpdater; }
    RenderModes* GetRenderModes() const { return m_renderModes; }
    VexaRender::OverlayPainter* GetOverlayPainter() const { return m_overlayPainter; }
    // The manager's scheduler, where GPU and paint tasks are queued.
    VexaRender::IScheduler* GetScheduler() const;

    // A 512 x 512 picture of the mesh view over the background while the
    // current render mode is the mesh mode (10); otherwise, and before Init,
    // the image becomes null. Defined by render_rendersystem.
    void TakeMeshScreenshot(QImage& image, bool untextured, const QColor& background) const;

private:
    RenderSystem() = default;
    ~RenderSystem() = default;

    VexaRender::IRenderWidget* m_widget = nullptr;
    VexaRender::RenderManager* m_manager = nullptr;
    DeviceUpdater* m_deviceUpdater = nullptr;
    FusionUpdater* m_fusionUpdater = nullptr;
    VideoUpdater* m_videoUpdater = nullptr;
    RenderModes* m_renderModes = nullptr;
    VexaRender::OverlayPainter* m_overlayPainter = nullptr;
};
