#include "screens/cloud/VexaCloudDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaCloudDialog::VexaCloudDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaCloudDialog")))
{
}

VexaCloudDialog::~VexaCloudDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaCloudDialog::ViewWidget()
{
    return m_page;
}

void VexaCloudDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaCloudDialog::Close()
{
    m_data.reset();
}
