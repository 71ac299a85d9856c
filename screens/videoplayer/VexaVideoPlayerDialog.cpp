#include "screens/videoplayer/VexaVideoPlayerDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QLayout>
#include <QWidget>

VexaVideoPlayerDialog::VexaVideoPlayerDialog(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaVideoPlayerDialog")))
{
}

VexaVideoPlayerDialog::~VexaVideoPlayerDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaVideoPlayerDialog::ViewWidget()
{
    return m_page;
}

void VexaVideoPlayerDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaVideoPlayerDialog::Close()
{
    m_data.reset();
}

void VexaVideoPlayerDialog::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaVideoPlayerDialog::CloseSession()
{
    m_data.reset();
}

std::shared_ptr<ISessionHandler> VexaVideoPlayerDialog::Session() const
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(m_data);
    return container ? container->Handler() : nullptr;
}

void VexaVideoPlayerDialog::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler;
    if (TakeSessionHandler(data, handler))
        m_data = std::move(data);
}
