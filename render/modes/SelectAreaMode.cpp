/*
 * Lets the user mark a rectangle on the sensor view and keeps it twice, in view pixels for
 * painting and in colour image pixels. SetDevice attaches the input handler and reads the image
 * size that UpdateSelection scales by, so it has to come before a selection. SetAnchor fixes one
 * corner, and each UpdateSelection spans the rectangle from there to the given point. While the
 * mode is active, a scheduler paint task draws the view rectangle through Paint.
 */
#include "render/modes/SelectAreaMode.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "render/core/IRenderManager.h"
#include "render/modes/AreaSelectorHandler.h"
#include "render/modes/ModeHelpers.h"
#include "render/modes/RenderModes.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/scheduler/IScheduler.h"
#include "render/system/RenderSystem.h"
#include "render/views/DeviceView.h"

#include <QPainter>

#include <algorithm>

namespace {

// Alpha 80 of 255, roughly a third opaque, so the image stays visible under the selection.
const QColor kSelectionFill(255, 0, 0, 80);

} // namespace

SelectAreaMode::SelectAreaMode(const RenderModeParts& parts)
    : SensorViewMode(parts)
    , m_taskData(std::make_shared<VexaRender::TaskUserData>())
{
    m_taskData->owner = this;
}

SelectAreaMode::~SelectAreaMode()
{
    m_observers.Clear();
    // The task's function captures this, so it must be off the scheduler before the object goes.
    if (m_paintTask)
        if (VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager))
            scheduler->RemovePaintTask(m_paintTask);
}

void SelectAreaMode::SetDevice(std::weak_ptr<IRecDevice> device)
{
    SensorViewMode::SetDevice(std::move(device));
    m_handler = std::make_shared<VexaRender::AreaSelectorHandler>(this);
    std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel();
    if (std::shared_ptr<VexaRender::IView> view = panel ? panel->GetView(0) : nullptr)
        view->SetEventHandler(m_handler);
    // The size is taken once, at binding; without a device or colour frame it becomes 0 by 0.
    std::shared_ptr<IRecDevice> bound = GetDeviceView() ? GetDeviceView()->GetDevice().lock() : nullptr;
    RecFrame* colour = bound ? bound->GetColorFrame() : nullptr;
    m_imageWidth = colour ? GetResolutionX(colour->Info()) : 0;
    m_imageHeight = colour ? GetResolutionY(colour->Info()) : 0;
}

void SelectAreaMode::Activate()
{
    RenderMode::Activate();
    VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager);
    // A task still registered is kept, so repeated activation does not paint the translucent fill
    // twice.
    if (m_paintTask || !scheduler)
        return;
    m_paintTask = scheduler->AddPaintTask(
        [this](float, const QRect&, VexaRender::IRenderManager*, QPainter* painter,
               std::weak_ptr<VexaRender::TaskUserData> data) {
            if (painter && data.lock())
                Paint(*painter);
        },
        m_taskData);
}

void SelectAreaMode::Deactivate()
{
    RenderMode::Deactivate();
    if (m_paintTask)
        if (VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager))
            scheduler->RemovePaintTask(m_paintTask);
    // Cleared so that the next Activate registers a new task.
    m_paintTask = nullptr;
}

void SelectAreaMode::SetAnchor(int x, int y)
{
    m_anchorX = x;
    m_anchorY = y;
}

void SelectAreaMode::UpdateSelection(int x, int y)
{
    const int left = std::min(x, m_anchorX);
    const int top = std::min(y, m_anchorY);
    const int right = std::max(x, m_anchorX);
    const int bottom = std::max(y, m_anchorY);
    // Both corners count as inside, hence the + 1: anchor 10 and x 14 give width 5, and a drag
    // back to the anchor still gives 1 by 1. Min and max let the drag run in any direction.
    m_viewRect = {left, top, right - left + 1, bottom - top + 1};

    std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel();
    std::shared_ptr<VexaRender::IView> view = panel ? panel->GetView(0) : nullptr;
    // Guards the divisions below; the view rectangle just computed is kept, only the image one is
    // cleared.
    if (!view || view->GetWidth() < 1 || view->GetHeight() < 1) {
        m_imageRect = ImageRect();
        return;
    }
    const float sx = float(m_imageWidth) / float(view->GetWidth());
    const float sy = float(m_imageHeight) / float(view->GetHeight());
    // Scales view to image pixels and caps at the last one. With an image 1920 wide in a view 960
    // wide, sx is 2: x 100 maps to 200, while 960 would map to 1920 and is held at 1919.
    m_imageRect.left = std::min(int(float(left) * sx), m_imageWidth - 1);
    m_imageRect.right = std::min(int(float(right) * sx), m_imageWidth - 1);
    m_imageRect.top = std::min(int(float(top) * sy), m_imageHeight - 1);
    m_imageRect.bottom = std::min(int(float(bottom) * sy), m_imageHeight - 1);
}

void SelectAreaMode::ResetSelection()
{
    m_anchorX = m_anchorY = -1;
    m_viewRect = ViewRect();
    m_imageRect = ImageRect();
}

void SelectAreaMode::Paint(QPainter& painter) const
{
    // The task may outlive a switch within one frame: paint only as mode 5.
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes || modes->GetCurrentModeIndex() != SelectAreaKind)
        return;
    // UpdateSelection yields sides of at least 1, so a zero side means there is no selection.
    if (m_viewRect.width == 0 || m_viewRect.height == 0)
        return;
    std::shared_ptr<VexaRender::IMultiViewPanel> panel = m_viewSet.GetPanel();
    std::shared_ptr<VexaRender::IView> view = panel ? panel->GetView(0) : nullptr;
    if (!view)
        return;
    // The rectangle is relative to the view, so the view's own corner is added: a view at 200 puts
    // x 30 at 230.
    painter.fillRect(QRect(view->GetX() + m_viewRect.x, view->GetTop() + m_viewRect.y, m_viewRect.width,
                           m_viewRect.height),
                     kSelectionFill);
}
