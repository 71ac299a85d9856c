/*
 * Puts the render system's picture of one depth sensor, or of every device, into a caller's layout
 * and takes it out again. Show and ShowAll rebind the devices on each call, but enter their render
 * mode and add the widget only while m_shown is false. Hide resets that flag, so a caller that
 * changes from one picture to the other, or wants the mode entered again, must hide first.
 */
#include "screens/liveview/SensorView.h"

#include "screens/liveview/LiveViewSteps.h"

#include "Sources/Device/RecDeviceManager.h"
#include "render/modes/CameraModes.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/system/RenderSystem.h"

liveview::SensorView::SensorView()
    : m_render(RenderSystem::Instance())
{
}

void liveview::SensorView::ShowAll(QGridLayout* layout)
{
    BindAllDevices(m_render);
    if (RenderModes* modes = m_render.GetRenderModes())
        modes->GetMultiSensorViewMode().BuildDeviceViews();
    if (m_shown)
        return;
    SwitchRenderMode(m_render, MultiSensorViewKind);
    ClearOverlay(m_render);
    AddRenderWidget(m_render, layout);
    m_shown = true;
}

void liveview::SensorView::Show(QGridLayout* layout)
{
    SwitchRenderMode(m_render, NoRenderMode);
    BindAllDevices(m_render);
    if (RenderModes* modes = m_render.GetRenderModes())
        modes->GetSensorViewMode().SetDevice(RecDeviceManager::Instance().GetDepthDevice());
    if (m_shown)
        return;
    SwitchRenderMode(m_render, SensorViewKind);
    ClearOverlay(m_render);
    AddRenderWidget(m_render, layout);
    m_shown = true;
}

void liveview::SensorView::ClearRenderMode()
{
    SwitchRenderMode(m_render, NoRenderMode);
}

void liveview::SensorView::Hide(QLayout* layout)
{
    if (!m_shown)
        return;
    RemoveRenderWidget(m_render, layout);
    m_shown = false;
}

void liveview::SensorView::Stop(QLayout* layout)
{
    // Hide returns at once when nothing is shown, yet the unbinding below runs either way.
    Hide(layout);
    UnbindAndClearSensorViews(m_render);
}

void liveview::SensorView::SetDepthView(bool depth)
{
    if (RenderModes* modes = m_render.GetRenderModes())
        modes->GetSensorViewMode().SetDepthView(depth);
}
