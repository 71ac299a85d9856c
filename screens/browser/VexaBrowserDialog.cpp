#include "screens/browser/VexaBrowserDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaBrowserDialog::VexaBrowserDialog(ListenersInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaBrowserDialog")))
{
}

VexaBrowserDialog::~VexaBrowserDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaBrowserDialog::ViewWidget()
{
    return m_page;
}

void VexaBrowserDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaBrowserDialog::Close()
{
    m_data.reset();
}
