#include "screens/model3d/Vexa3DModelDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

mode3dmodel::Vexa3DModelDialog::Vexa3DModelDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("Vexa3DModelDialog")))
{
}

mode3dmodel::Vexa3DModelDialog::~Vexa3DModelDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* mode3dmodel::Vexa3DModelDialog::ViewWidget()
{
    return m_page;
}

void mode3dmodel::Vexa3DModelDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void mode3dmodel::Vexa3DModelDialog::Close()
{
    m_data.reset();
}
