/*
 * Finds or creates the engine's two panels in the multi view and remembers which one was selected.
 * The multi view is looked up on every call and no panel is stored here, so a new render record
 * gets its own panels.
 */
#include "imageprocessing/VexaImgProc/viewpanel/ViewPanels.h"

#include "render/multiview/MultiView.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <QString>

#include <atomic>

namespace VexaImgProc {

namespace {

std::atomic<int> g_selected{0};

QString PanelName(int panel)
{
    return QStringLiteral("VexaImgProcPanel%1").arg(panel);
}

} // namespace

std::shared_ptr<VexaRender::IMultiViewPanel> GetViewPanel(int panel)
{
    if (panel != 0 && panel != 1)
        return nullptr;
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    VexaRender::IMultiView* multiView = manager ? manager->GetMultiView() : nullptr;
    if (!multiView)
        return nullptr;
    const QString name = PanelName(panel);
    std::shared_ptr<VexaRender::IMultiViewPanel> found = multiView->Get(name);
    if (found)
        return found;
    found = multiView->CreatePanel();
    // Added under its name so that the next call finds this panel and does not create another.
    if (found)
        multiView->Add(name, found);
    return found;
}

void SelectViewPanel(int panel)
{
    // Stored before the lookup, so the choice is kept even when there is no panel to activate.
    g_selected = panel;
    std::shared_ptr<VexaRender::IMultiViewPanel> chosen = GetViewPanel(panel);
    if (!chosen)
        return;
    if (VexaRender::RenderManager* manager = RenderSystem::Instance().Manager())
        manager->GetMultiView()->SetActivePanel(chosen);
}

int GetSelectedViewPanel()
{
    return g_selected;
}

} // namespace VexaImgProc
