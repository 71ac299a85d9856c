#include "screens/choosescan/VexaChooseScanMode.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaChooseScanMode::VexaChooseScanMode(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaChooseScanMode")))
{
    const char* names[3] = {"btnHead", "btnFullBody", "btnObject"};
    for (int type = 1; type <= 3; ++type) {
        auto* button = new QPushButton(QString::fromLatin1(names[type - 1]), m_page);
        button->setObjectName(QString::fromLatin1(names[type - 1]));
        m_page->layout()->addWidget(button);
        m_buttons[type - 1] = button;
        connect(button, &QPushButton::clicked, this, [this, type] {
            m_chosenType = type;
            emit SignalOpenNextViewMode();
        });
    }
}

VexaChooseScanMode::~VexaChooseScanMode()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaChooseScanMode::ViewWidget()
{
    return m_page;
}

void VexaChooseScanMode::Open(SharedTransmittedContainer data)
{
    m_chosenType = 0;
    m_data = std::move(data);
}

void VexaChooseScanMode::Close()
{
    m_data.reset();
}

QString VexaChooseScanMode::ChosenScanTypeName() const
{
    switch (m_chosenType) {
    case 1: return QStringLiteral("Head");
    case 2: return QStringLiteral("FullBody");
    case 3: return QStringLiteral("Object");
    default: return QStringLiteral("Unknown");
    }
}

void VexaChooseScanMode::SetButtonsVisible(bool head, bool fullBody, bool object)
{
    m_buttons[0]->setVisible(head);
    m_buttons[1]->setVisible(fullBody);
    m_buttons[2]->setVisible(object);
}

QPushButton* VexaChooseScanMode::ScanButton(int type) const
{
    return type >= 1 && type <= 3 ? m_buttons[type - 1] : nullptr;
}
