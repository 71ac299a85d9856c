#pragma once

#include "render/views/RenderView.h"

class FusionUpdater;

// Shows the fused image of the fusion feeder on a full-viewport quad, kept
// at the image's aspect.
class FusionView : public RenderView
{
public:
    // Neither is owned; both outlive the view.
    FusionView(VexaRender::IRenderManager* manager, FusionUpdater* updater);

    // Also binds the feeder's texture when it exists already.
    void Attach(std::shared_ptr<VexaRender::IMultiViewPanel> panel) override;
    // Kind 3 without a live device re-binds the fused texture on the render
    // thread; anything else is not for this view.
    void UpdateTexture(int kind, std::weak_ptr<IRecDevice> device) override;
    void BindFusionTexture();

private:
    FusionUpdater* m_updater;
};
