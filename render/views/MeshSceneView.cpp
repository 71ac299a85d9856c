/*
 * Shows a scene supplied from outside by swapping it for the one the base class created.
 */
#include "render/views/MeshSceneView.h"

MeshSceneView::MeshSceneView(VexaRender::IRenderManager* manager)
    : RenderView(manager)
{
    m_kind = MeshSceneViewKind;
}

void MeshSceneView::SetScene(std::shared_ptr<VexaRender::IScene> scene)
{
    if (scene)
        ReplaceScene(std::move(scene));
}
