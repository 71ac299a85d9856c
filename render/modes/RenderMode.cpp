/*
 * Gives a mode its common life: Init styles the panel, Activate brings up the view set and then
 * aims the overlay at the first view, and Deactivate takes that target away.
 */
#include "render/modes/RenderMode.h"

#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/overlay/OverlayPainter.h"

RenderMode::RenderMode(const RenderModeParts& parts)
    : m_parts(parts)
    , m_viewSet(parts.manager, parts.deviceUpdater, parts.fusionUpdater)
{
}

RenderMode::~RenderMode() = default;

void RenderMode::Init()
{
    std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel();
    if (!panel)
        return;
    panel->SetColumns(1);
    panel->SetMargins(0, 0, 0, 0);
    panel->SetBackgroundColor(Qt::white);
}

void RenderMode::Activate()
{
    m_viewSet.Activate();
    TargetOverlayAtFirstView();
}

void RenderMode::Deactivate()
{
    // Only the overlay is let go here; the panel is left to SwitchMode, which activates the next
    // mode or, for index 0, deactivates the active panel.
    if (m_parts.overlay)
        m_parts.overlay->SetTarget(std::weak_ptr<VexaRender::IView>());
}

void RenderMode::TargetOverlayAtFirstView()
{
    if (!m_parts.overlay)
        return;
    std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel();
    m_parts.overlay->SetTarget(panel ? panel->GetView(0) : std::shared_ptr<VexaRender::IView>());
}
