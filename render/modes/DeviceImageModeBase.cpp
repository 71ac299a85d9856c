/*
 * Keeps one panel and a weak reference to the device shown in it. Init creates the panel, Bind
 * swaps in a fresh view with its own scene, and Unbind drops views and device but keeps the panel
 * for the next Bind.
 */
#include "render/modes/DeviceImageModeBase.h"

#include "render/core/IRenderManager.h"
#include "render/multiview/MultiView.h"
#include "render/objects/RenderObjects.h"

namespace VexaRender {

DeviceImageModeBase::DeviceImageModeBase(IRenderManager* manager)
    : m_manager(manager)
{
}

DeviceImageModeBase::~DeviceImageModeBase() = default;

bool DeviceImageModeBase::Init()
{
    IMultiView* multiView = m_manager ? m_manager->GetMultiView() : nullptr;
    if (!multiView)
        return false;
    // A repeated Init keeps the existing panel and only sets its layout again.
    if (!m_panel)
        m_panel = multiView->CreatePanel();
    if (!m_panel)
        return false;
    m_panel->SetColumns(1);
    m_panel->SetMargins(0, 0, 0, 0);
    m_panel->SetBackgroundColor(Qt::white);
    return true;
}

void DeviceImageModeBase::Bind(std::weak_ptr<IRecDevice> device)
{
    // The device is stored before the checks, so GetDevice works even when no view could be made,
    // for example before Init.
    m_device = std::move(device);
    if (!m_panel || !m_manager || !m_manager->GetScenesPool())
        return;
    // Old views go first so that FirstView, which reads index 0, finds the new one.
    m_panel->RemoveAllViews();
    auto view = m_panel->AddView();
    view->SetScene(m_manager->GetScenesPool()->CreateScene());
}

void DeviceImageModeBase::Unbind()
{
    m_device.reset();
    if (m_panel)
        m_panel->RemoveAllViews();
}

std::shared_ptr<IView> DeviceImageModeBase::FirstView() const
{
    return m_panel ? m_panel->GetView(0) : nullptr;
}

} // namespace VexaRender
