#include "screens/chooseturntable/VexaChooseTurntableMode.h"

#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/core/IVexaMode.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QLayout>
#include <QWidget>

VexaChooseTurntableMode::VexaChooseTurntableMode(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaChooseTurntableMode")))
{
    auto* button = new QPushButton(QStringLiteral("Other"), m_page);
    button->setObjectName(QStringLiteral("btnOther"));
    m_page->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] {
        m_turntableType = QStringLiteral("Other");
        emit SignalOpenNextViewMode();
    });
}

VexaChooseTurntableMode::~VexaChooseTurntableMode()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaChooseTurntableMode::ViewWidget()
{
    return m_page;
}

void VexaChooseTurntableMode::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaChooseTurntableMode::Close()
{
    m_data.reset();
}

void VexaChooseTurntableMode::OnClickShortCut()
{
    // The mode class sits above this screen; the shortcut asks the manager
    // for its mode's state through the plain interface.
    IVexaMode* mode = GetModeByComponentId(8);
    if (!mode || !mode->IsOpened() || mode->IsHidden())
        return;
    m_turntableType = QStringLiteral("Other");
    emit SignalOpenNextViewMode();
}
