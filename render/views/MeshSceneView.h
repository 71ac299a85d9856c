#pragma once

#include "render/views/RenderView.h"

// Shows a mesh scene: the scene of the mesh's renderer replaces the view's
// own. Set it before Attach so the camera view shows it from the start.
class MeshSceneView : public RenderView
{
public:
    explicit MeshSceneView(VexaRender::IRenderManager* manager);

    // An empty scene keeps the current one.
    void SetScene(std::shared_ptr<VexaRender::IScene> scene);
};
