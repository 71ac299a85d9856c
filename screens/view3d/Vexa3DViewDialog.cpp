#include "screens/view3d/Vexa3DViewDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

mode3dview::Vexa3DViewDialog::Vexa3DViewDialog(ListenersInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("Vexa3DViewDialog")))
{
}

mode3dview::Vexa3DViewDialog::~Vexa3DViewDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* mode3dview::Vexa3DViewDialog::ViewWidget()
{
    return m_page;
}

void mode3dview::Vexa3DViewDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void mode3dview::Vexa3DViewDialog::Close()
{
    m_data.reset();
}
