#include "screens/turntablecut/VexaTurntableCut.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaTurntableCut::VexaTurntableCut(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaTurntableCut")))
{
}

VexaTurntableCut::~VexaTurntableCut()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaTurntableCut::ViewWidget()
{
    return m_page;
}

void VexaTurntableCut::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaTurntableCut::Close()
{
    m_data.reset();
}
