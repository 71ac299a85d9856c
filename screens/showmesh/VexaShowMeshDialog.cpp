#include "screens/showmesh/VexaShowMeshDialog.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QLayout>
#include <QWidget>

VexaShowMeshDialog::VexaShowMeshDialog(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaShowMeshDialog")))
{
}

VexaShowMeshDialog::~VexaShowMeshDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaShowMeshDialog::ViewWidget()
{
    return m_page;
}

void VexaShowMeshDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaShowMeshDialog::Close()
{
    m_data.reset();
}

void VexaShowMeshDialog::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaShowMeshDialog::CloseSession()
{
    m_data.reset();
}

std::shared_ptr<ISessionHandler> VexaShowMeshDialog::Session() const
{
    auto container = std::dynamic_pointer_cast<TransmittedSessionContainer>(m_data);
    return container ? container->Handler() : nullptr;
}

void VexaShowMeshDialog::UploadModel(const QString& name)
{
    ++m_uploadRequests;
    m_lastUploadName = name;
    LogHub::Log(QStringLiteral("VexaShowMeshDialog | UploadModel ") + name, false);
}

void VexaShowMeshDialog::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler;
    if (TakeSessionHandler(data, handler))
        m_data = std::move(data);
}
