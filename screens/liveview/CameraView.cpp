/*
 * Shows the colour camera picture under a framing grid, using the shared render system and the
 * step helpers. Show binds devices and puts the render widget into the layout, Hide takes it out
 * again, and Stop also unbinds the devices. A shown flag keeps the widget and overlay steps from
 * running twice.
 */
#include "screens/liveview/CameraView.h"

#include "screens/liveview/LiveViewSteps.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "render/modes/CameraModes.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"

#include <QColor>
#include <QGridLayout>

namespace {

constexpr int kGridColumns = 5;
constexpr int kGridRows = 3;
constexpr float kGridPenWidth = 2.0f;

} // namespace

liveview::CameraView::CameraView()
    : m_render(RenderSystem::Instance())
{
}

void liveview::CameraView::ShowAll(QGridLayout*) {}

void liveview::CameraView::Show(QGridLayout* layout)
{
    // Binding and the camera size come before the shown check, so a repeated Show still picks up
    // new devices and changed size settings.
    BindAllDevices(m_render);
    if (RenderModes* modes = m_render.GetRenderModes()) {
        const ExternalColorCameraParams& camera = Settings::ExternalColorCamera();
        modes->GetColorCameraMode().ShowColorDevice(camera.ColorCameraWidth, camera.ColorCameraHeight);
    }
    if (m_shown)
        return;
    if (layout) {
        AddRenderWidget(m_render, layout);
    }
    SwitchRenderMode(m_render, ColorCameraKind);
    // Clearing has to precede the grid set-up, so that only the new grid is left on the overlay.
    ClearOverlay(m_render);
    if (VexaRender::OverlayPainter* overlay = m_render.GetOverlayPainter()) {
        overlay->SetGrid(kGridColumns, kGridRows, kGridPenWidth, QColor(Qt::darkGray), false);
        overlay->ShowGrid();
    }
    m_shown = true;
}

void liveview::CameraView::ClearRenderMode()
{
    SwitchRenderMode(m_render, NoRenderMode);
}

void liveview::CameraView::Hide(QLayout* layout)
{
    if (!m_shown)
        return;
    RemoveRenderWidget(m_render, layout);
    ClearOverlay(m_render);
    m_shown = false;
}

void liveview::CameraView::Stop(QLayout* layout)
{
    // Hide does nothing when the view is not shown, but the devices are unbound either way.
    Hide(layout);
    UnbindAndClearSensorViews(m_render);
}

void liveview::CameraView::SetDepthView(bool) {}
