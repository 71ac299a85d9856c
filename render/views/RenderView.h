#pragma once

#include "render/texture/ITextureUpdater.h"

#include <functional>
#include <memory>

namespace VexaRender {
class IMultiViewPanel;
class IRenderManager;
class IRenderObject;
class IScene;
class IView;
struct TaskUserData;
} // namespace VexaRender

// One picture inside a multi-view panel: owns its scene, creates its camera
// view in the panel it is attached to and hears the feeders' texture
// changes. Created, configured and destroyed on the GUI thread (the render
// thread); feeders hold it weakly.
class RenderView : public ITextureUpdater
{
public:
    enum Kind : int
    {
        PlainView = 0,
        DeviceViewKind = 1,
        FusionViewKind = 2,
        MeshSceneViewKind = 3,
        ImageViewKind = 4,
    };

    // The manager is not owned and outlives the view.
    explicit RenderView(VexaRender::IRenderManager* manager);
    ~RenderView() override;
    RenderView(const RenderView&) = delete;
    RenderView& operator=(const RenderView&) = delete;

    // Detaches, then adds a camera view showing the scene to the panel. An
    // empty panel leaves the view detached.
    virtual void Attach(std::shared_ptr<VexaRender::IMultiViewPanel> panel);
    void Detach();
    bool IsAttached() const { return m_panel != nullptr; }

    std::shared_ptr<VexaRender::IView> GetView() const { return m_view; }
    std::shared_ptr<VexaRender::IScene> GetScene() const { return m_scene; }
    std::shared_ptr<VexaRender::IRenderObject> GetRenderObject() const { return m_renderObject; }
    int GetKind() const { return m_kind; }

protected:
    // The full-viewport quad drawn with the full-screen texture program,
    // blending off, added to the scene.
    void CreateFullScreenObject();
    // Replaces the scene (also in the camera view when attached).
    void ReplaceScene(std::shared_ptr<VexaRender::IScene> scene);
    // Queues work for the render thread; it runs only if the view still
    // lives then.
    void PostToRenderThread(std::function<void(RenderView&)> work);

    VexaRender::IRenderManager* m_manager;
    std::shared_ptr<VexaRender::IMultiViewPanel> m_panel;
    std::shared_ptr<VexaRender::IView> m_view;
    std::shared_ptr<VexaRender::IScene> m_scene;
    std::shared_ptr<VexaRender::IRenderObject> m_renderObject;
    int m_kind = PlainView;
    std::shared_ptr<VexaRender::TaskUserData> m_taskUserData;
};
