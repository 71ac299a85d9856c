#include "screens/tutorial/VexaTutorialDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaTutorialDialog::VexaTutorialDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaTutorialDialog")))
{
}

VexaTutorialDialog::~VexaTutorialDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaTutorialDialog::ViewWidget()
{
    return m_page;
}

void VexaTutorialDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaTutorialDialog::Close()
{
    m_data.reset();
}

void VexaTutorialDialog::OpenTutorial(int tutorial, SharedTransmittedContainer data)
{
    m_tutorial = tutorial;
    m_data = std::move(data);
}
