#include "screens/fusion/VexaFusionDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaFusionDialog::VexaFusionDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaFusionDialog")))
{
}

VexaFusionDialog::~VexaFusionDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaFusionDialog::ViewWidget()
{
    return m_page;
}

void VexaFusionDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaFusionDialog::Close()
{
    m_data.reset();
}

void VexaFusionDialog::OpenScan(int kind, const QString& typeName, SharedTransmittedContainer data)
{
    m_scanKind = kind;
    m_scanTypeName = typeName;
    m_data = std::move(data);
}
