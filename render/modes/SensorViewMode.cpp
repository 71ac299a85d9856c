/*
 * Keeps a view of the bound device in the mode's view set, with a plain pointer to it for later
 * changes of display. SetDevice empties the set before adding, and the calibration mode builds on
 * that by appending a second view behind the sensor's.
 */
#include "render/modes/SensorViewMode.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "render/multiview/MultiView.h"
#include "render/views/DeviceView.h"

SensorViewMode::SensorViewMode(const RenderModeParts& parts)
    : RenderMode(parts)
{
}

SensorViewMode::~SensorViewMode() = default;

void SensorViewMode::SetDevice(std::weak_ptr<IRecDevice> device)
{
    m_viewSet.ClearViews();
    // The pointer does not own the view, so it is reset along with the set; it stays null for an
    // expired device.
    m_deviceView = nullptr;
    if (!device.expired())
        m_deviceView = m_viewSet.AddDeviceView(device,
                                               m_depthView ? DeviceView::CombinedDisplay : DeviceView::ColorDisplay,
                                               QString(), QFont(), Qt::black);
    TargetOverlayAtFirstView();
}

void SensorViewMode::ClearDevice()
{
    m_viewSet.ClearViews();
    m_deviceView = nullptr;
}

void SensorViewMode::SetDepthView(bool depth)
{
    m_depthView = depth;
    if (m_deviceView)
        m_deviceView->SetDisplayKind(depth ? DeviceView::CombinedDisplay : DeviceView::ColorDisplay);
}

void ExternalCameraCalibrateMode::Init()
{
    RenderMode::Init();
    if (std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel())
        panel->SetMargins(0, 0, 16, 0);
}

void ExternalCameraCalibrateMode::SetDevice(std::weak_ptr<IRecDevice> device)
{
    // The base call empties the set, so it has to come before the colour view is added.
    SensorViewMode::SetDevice(std::move(device));
    if (!Settings::ExternalColorCamera().UseExternalCamera)
        return;
    std::weak_ptr<IRecDevice> colour = RecDeviceManager::Instance().GetColorDevice();
    if (!colour.expired())
        m_viewSet.AddDeviceView(colour, DeviceView::ColorDisplay, QString(), QFont(), Qt::black);
}
