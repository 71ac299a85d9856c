/*
 * Puts the fusion updater's texture on a full-screen quad and gives the camera view the texture's
 * aspect. Binding needs both a camera view and an existing texture and otherwise does nothing, so
 * it is tried on attaching and again, through the render thread's queue, whenever UpdateTexture
 * reports a fused texture.
 */
#include "render/views/FusionView.h"

#include "render/fusionupdater/FusionUpdater.h"
#include "render/multiview/View.h"
#include "render/objects/RenderObjects.h"

#include <QOpenGLTexture>

FusionView::FusionView(VexaRender::IRenderManager* manager, FusionUpdater* updater)
    : RenderView(manager)
    , m_updater(updater)
{
    m_kind = FusionViewKind;
    CreateFullScreenObject();
    BindFusionTexture();
}

void FusionView::Attach(std::shared_ptr<VexaRender::IMultiViewPanel> panel)
{
    // The base class creates the camera view that the binding below needs.
    RenderView::Attach(std::move(panel));
    BindFusionTexture();
}

void FusionView::BindFusionTexture()
{
    if (!m_view || !m_updater)
        return;
    std::shared_ptr<QOpenGLTexture> texture = m_updater->GetTexture();
    if (!texture)
        return;
    m_view->SetAspectRatio(texture->width(), texture->height());
    if (m_renderObject && m_renderObject->GetPart(0))
        m_renderObject->GetPart(0)->SetTexture(0, texture);
}

void FusionView::UpdateTexture(int kind, std::weak_ptr<IRecDevice> device)
{
    if (kind != FusionTexture || device.lock())
        return;
    PostToRenderThread([](RenderView& view) { static_cast<FusionView&>(view).BindFusionTexture(); });
}
