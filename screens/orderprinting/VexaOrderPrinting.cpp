#include "screens/orderprinting/VexaOrderPrinting.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaOrderPrinting::VexaOrderPrinting(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaOrderPrinting")))
{
}

VexaOrderPrinting::~VexaOrderPrinting()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaOrderPrinting::ViewWidget()
{
    return m_page;
}

void VexaOrderPrinting::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaOrderPrinting::Close()
{
    m_data.reset();
}
