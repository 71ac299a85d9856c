/*
 * Ties a scene to a camera view in a panel and gives derived views a full-screen quad and a way to
 * run work on the render thread. The scene is created with the object and survives Detach, so a
 * view can be filled before it is attached and moved between panels later.
 */
#include "render/views/RenderView.h"

#include "render/core/IRenderManager.h"
#include "render/geometrypool/BuiltInGeometries.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"
#include "render/scheduler/IScheduler.h"
#include "render/shaderspool/ShadersPool.h"

using namespace VexaRender;

RenderView::RenderView(IRenderManager* manager)
    : m_manager(manager)
    , m_taskUserData(std::make_shared<TaskUserData>())
{
    m_taskUserData->owner = this;
    if (m_manager && m_manager->GetScenesPool())
        m_scene = m_manager->GetScenesPool()->CreateScene();
}

RenderView::~RenderView()
{
    Detach();
}

void RenderView::Attach(std::shared_ptr<IMultiViewPanel> panel)
{
    // The panel is held by value, so attaching again to the same panel is fine even if Detach
    // drops this view's own reference.
    Detach();
    if (!panel)
        return;
    m_panel = std::move(panel);
    m_view = m_panel->AddView();
    if (m_view)
        m_view->SetScene(m_scene);
}

void RenderView::Detach()
{
    if (m_panel && m_view)
        m_panel->RemoveView(m_view);
    m_panel.reset();
    m_view.reset();
}

// Adds the quad to the current scene, so a later ReplaceScene leaves it behind in the old one.
void RenderView::CreateFullScreenObject()
{
    if (!m_manager || !m_manager->GetRenderObjectsPool())
        return;
    m_renderObject = m_manager->GetRenderObjectsPool()->CreateObject();
    if (!m_renderObject)
        return;
    IRenderPart* part = m_renderObject->AddPart();
    if (IGeometryPool* geometries = m_manager->GetGeometryPool())
        part->SetGeometry(geometries->GetBuiltInGeometry(ScreenQuadFlipped));
    if (IShadersPool* shaders = m_manager->GetShadersPool())
        part->SetShader(shaders->GetBuiltInProgram(FullscreenTextureProgram));
    part->GetRenderState().blendEnabled = 0;
    if (m_scene)
        m_scene->AddObject(m_renderObject);
}

void RenderView::ReplaceScene(std::shared_ptr<IScene> scene)
{
    m_scene = std::move(scene);
    if (m_view)
        m_view->SetScene(m_scene);
}

void RenderView::PostToRenderThread(std::function<void(RenderView&)> work)
{
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (!scheduler || !work)
        return;
    scheduler->PostTask(
        [work = std::move(work)](IRenderManager*, std::weak_ptr<TaskUserData> data) {
            std::shared_ptr<TaskUserData> alive = data.lock();
            if (alive && alive->owner)
                work(*static_cast<RenderView*>(alive->owner));
        },
        m_taskUserData);
}
