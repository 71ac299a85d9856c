/*
 * Fills a render mode's view set from what RecDeviceManager knows: one sized view of the selected
 * colour device, or a grid over all registered devices. Both builders clear the old views first,
 * so they can be called again when the devices change. Views are given weak handles; the shared
 * pointer taken in the loop lasts for one pass.
 */
#include "render/modes/CameraModes.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "render/multiview/MultiView.h"
#include "render/views/DeviceView.h"

#include <QApplication>

void ColorCameraMode::ShowColorDevice(int width, int height)
{
    m_viewSet.ClearViews();
    std::weak_ptr<IRecDevice> colour = RecDeviceManager::Instance().GetColorDevice();
    if (!colour.expired())
        m_viewSet.AddDeviceViewSized(colour, DeviceView::ColorDisplay, width, height, QString(), QFont(), Qt::black);
    // Runs whether or not a view was added, because the earlier views are gone either way.
    TargetOverlayAtFirstView();
}

void ColorCameraMode::ClearDevice()
{
    m_viewSet.ClearViews();
}

void MultiSensorViewMode::Init()
{
    std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel();
    if (!panel)
        return;
    panel->SetColumns(3);
    panel->SetMargins(10, 10, 10, 10);
    panel->SetBackgroundColor(Qt::white);
}

void MultiSensorViewMode::BuildDeviceViews()
{
    m_viewSet.ClearViews();
    QFont bold = QApplication::font();
    bold.setWeight(QFont::Bold);
    RecDeviceManager& devices = RecDeviceManager::Instance();
    for (int index = 0; index < devices.GetDeviceCount(); ++index) {
        std::shared_ptr<IRecDevice> device = devices.GetDeviceShared(index);
        if (!device)
            continue;
        std::weak_ptr<IRecDevice> handle = device;
        const RecDeviceInfo* info = device->GetDeviceInfo();
        // A device without info still gets its colour view, with an empty title, but no depth
        // view.
        const QString title = info ? QString::fromStdString(info->Identifier()) : QString();
        m_viewSet.AddDeviceView(handle, DeviceView::ColorDisplay, title, bold, Qt::black);
        // The depth view directly follows its colour view: a plain camera and then a depth sensor
        // fill one row as colour, colour, depth.
        if (info && IsDepthDeviceKind(info->Kind()))
            m_viewSet.AddDeviceView(handle, DeviceView::DepthDisplay, title, bold, Qt::black);
    }
}
