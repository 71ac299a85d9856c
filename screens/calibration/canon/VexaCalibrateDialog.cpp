#include "screens/calibration/canon/VexaCalibrateDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaCalibrateDialog::VexaCalibrateDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaCalibrateDialog")))
{
}

VexaCalibrateDialog::~VexaCalibrateDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaCalibrateDialog::ViewWidget()
{
    return m_page;
}

void VexaCalibrateDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaCalibrateDialog::Close()
{
    m_data.reset();
}
