#include "widgets/webview/SafeWebView.h"

#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

SafeWebView::SafeWebView(QWidget* parent)
    : VexaWebView(parent)
{
}

SafeWebView::~SafeWebView()
{
    if (VexaRender::RenderManager* manager = RenderSystem::Instance().Manager())
        manager->StartRendering();
}

void SafeWebView::showEvent(QShowEvent* event)
{
    if (VexaRender::RenderManager* manager = RenderSystem::Instance().Manager())
        manager->StopRendering();
    VexaWebView::showEvent(event);
}
