#include "screens/cropview/VexaCropView.h"

#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QLayout>
#include <QWidget>

VexaCropView::VexaCropView(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaCropView")))
{
}

VexaCropView::~VexaCropView()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaCropView::ViewWidget()
{
    return m_page;
}

void VexaCropView::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaCropView::Close()
{
    m_data.reset();
}

void VexaCropView::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaCropView::CloseSession()
{
    m_data.reset();
}

std::shared_ptr<ISessionHandler> VexaCropView::Session() const
{
    auto container = std::dynamic_pointer_cast<TransmittedSessionContainer>(m_data);
    return container ? container->Handler() : nullptr;
}

void VexaCropView::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler;
    if (TakeSessionHandler(data, handler))
        m_data = std::move(data);
}
