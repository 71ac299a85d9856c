#include "screens/look3d/Vexa3DLookDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

mode3dlook::Vexa3DLookDialog::Vexa3DLookDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("Vexa3DLookDialog")))
{
}

mode3dlook::Vexa3DLookDialog::~Vexa3DLookDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* mode3dlook::Vexa3DLookDialog::ViewWidget()
{
    return m_page;
}

void mode3dlook::Vexa3DLookDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void mode3dlook::Vexa3DLookDialog::Close()
{
    m_data.reset();
}
