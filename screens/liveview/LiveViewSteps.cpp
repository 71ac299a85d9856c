/*
 * Holds the single steps from which live views are put together, each working on the render system
 * passed in. Parts of the render system that are absent are skipped silently, so callers need no
 * checks of their own. AddRenderWidget and RemoveRenderWidget form a pair around one shared
 * widget.
 */
#include "screens/liveview/LiveViewSteps.h"

#include "Sources/Device/RecDeviceManager.h"
#include "render/core/IRenderWidget.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CameraModes.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SensorViewMode.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"

#include <QGridLayout>
#include <QLayout>

void liveview::BindAllDevices(RenderSystem& render)
{
    DeviceUpdater* updater = render.GetDeviceUpdater();
    if (!updater)
        return;
    RecDeviceManager& devices = RecDeviceManager::Instance();
    for (int i = 0; i < devices.GetDeviceCount(); ++i)
        updater->SetDevice(devices.GetDeviceShared(i));
}

void liveview::AddRenderWidget(RenderSystem& render, QGridLayout* layout)
{
    VexaRender::IRenderWidget* widget = render.GetRenderWidget();
    if (!widget || !layout)
        return;
    // Qt makes the layout's parent widget the parent of an added widget, which is why removal has
    // to clear the parent again. The show call undoes the hide of an earlier removal.
    layout->addWidget(widget, 0, 0);
    widget->show();
}

void liveview::RemoveRenderWidget(RenderSystem& render, QLayout* layout)
{
    VexaRender::IRenderWidget* widget = render.GetRenderWidget();
    if (!widget || !layout)
        return;
    layout->removeWidget(widget);
    widget->hide();
    // The widget belongs to the render record, not to the screen's page,
    // which may go before the record does.
    widget->setParent(nullptr);
}

void liveview::UnbindAndClearSensorViews(RenderSystem& render)
{
    // The updater is reset before the views are dropped, so devices are detached from the feeder
    // first. Both the single and the multi-sensor view sets are emptied, whichever mode was in
    // use.
    if (DeviceUpdater* updater = render.GetDeviceUpdater())
        updater->Reset();
    if (RenderModes* modes = render.GetRenderModes()) {
        modes->GetSensorViewMode().GetViewSet().ClearViews();
        modes->GetMultiSensorViewMode().GetViewSet().ClearViews();
        modes->GetSensorViewMode().ClearDevice();
    }
}

void liveview::SwitchRenderMode(RenderSystem& render, int index)
{
    if (RenderModes* modes = render.GetRenderModes())
        modes->SwitchMode(index);
}

void liveview::ClearOverlay(RenderSystem& render)
{
    if (VexaRender::OverlayPainter* overlay = render.GetOverlayPainter())
        overlay->Clear();
}
