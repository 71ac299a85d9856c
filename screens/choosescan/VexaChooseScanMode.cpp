/*
 * Runs a page of three scan-type buttons whose clicks all end in Choose, which records a number
 * from 1 to 3 and then signals that the next view mode should open. The number is turned into a
 * name and into a button by two separate switches, so a new type has to be added to both and given
 * its own click slot. Opening clears the number but closing leaves it, so the choice can still be
 * read once the page is hidden.
 */
#include "screens/choosescan/VexaChooseScanMode.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QEvent>
#include <QToolButton>
#include <QWidget>

VexaChooseScanMode::VexaChooseScanMode(ModeDialogInfo info)
    : IModeDialog(std::move(info))
{
    m_ui.setupUi(this);
    m_ui.MainWidget->hide();
    // An IconSize of 16 gives square icons of 64 by 64.
    const int side = 4 * Settings::Sizes().IconSize;
    for (QToolButton* button : {m_ui.btnHead, m_ui.btnFullBody, m_ui.btnObject})
        button->setIconSize(QSize(side, side));
    connect(m_ui.btnHead, &QToolButton::clicked, this, &VexaChooseScanMode::OnClickHead);
    connect(m_ui.btnFullBody, &QToolButton::clicked, this, &VexaChooseScanMode::OnClickFullBody);
    connect(m_ui.btnObject, &QToolButton::clicked, this, &VexaChooseScanMode::OnClickObject);
}

// Once placed, the page belongs to the mode's page area, which deletes it.
VexaChooseScanMode::~VexaChooseScanMode() = default;

QWidget* VexaChooseScanMode::ViewWidget()
{
    return m_ui.MainWidget;
}

void VexaChooseScanMode::Open(SharedTransmittedContainer)
{
    m_ui.MainWidget->show();
    m_chosenScanType = 0;
}

void VexaChooseScanMode::Close()
{
    m_ui.MainWidget->hide();
    // Undoes any earlier hiding of buttons. Because this happens here and not in Open, buttons
    // hidden before the page opens stay hidden while it is shown.
    SetButtonsVisible(true, true, true);
}

void VexaChooseScanMode::OnChangeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        Retranslate();
}

void VexaChooseScanMode::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    IModeDialog::changeEvent(event);
}

void VexaChooseScanMode::Retranslate()
{
    m_ui.retranslateUi(this);
}

QString VexaChooseScanMode::ScanTypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Head");
    case 2: return QStringLiteral("FullBody");
    case 3: return QStringLiteral("Object");
    default: return QStringLiteral("Unknown");
    }
}

QString VexaChooseScanMode::ChosenScanTypeName() const
{
    return ScanTypeName(m_chosenScanType);
}

void VexaChooseScanMode::SetButtonsVisible(bool head, bool fullBody, bool object)
{
    m_ui.btnHead->setVisible(head);
    m_ui.btnFullBody->setVisible(fullBody);
    m_ui.btnObject->setVisible(object);
}

QToolButton* VexaChooseScanMode::ScanButton(int type) const
{
    switch (type) {
    case 1: return m_ui.btnHead;
    case 2: return m_ui.btnFullBody;
    case 3: return m_ui.btnObject;
    default: return nullptr;
    }
}

void VexaChooseScanMode::OnClickHead()
{
    Choose(1);
}

void VexaChooseScanMode::OnClickFullBody()
{
    Choose(2);
}

void VexaChooseScanMode::OnClickObject()
{
    Choose(3);
}

void VexaChooseScanMode::Choose(int type)
{
    // The type is stored before the signal, since a directly connected slot runs inside the emit
    // and may already ask for it.
    m_chosenScanType = type;
    emit SignalOpenNextViewMode();
}
