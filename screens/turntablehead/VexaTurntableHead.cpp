#include "screens/turntablehead/VexaTurntableHead.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaTurntableHead::VexaTurntableHead(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaTurntableHead")))
{
}

VexaTurntableHead::~VexaTurntableHead()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaTurntableHead::ViewWidget()
{
    return m_page;
}

void VexaTurntableHead::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaTurntableHead::Close()
{
    m_data.reset();
}
