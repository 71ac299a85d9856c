/*
 * Runs a page of four buttons whose clicks end in Choose, which stores a type name and then
 * signals that the next view mode should open. Enter and Return reach the same method through two
 * shortcuts, but only after a check that the mode is open and not hidden. Opening resets the name
 * to "Unknown", while closing keeps it for whoever reads it afterwards.
 */
#include "screens/chooseturntable/VexaChooseTurntableMode.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "viewmodes/core/IVexaMode.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QEvent>

#include <algorithm>
#include <QFont>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>

namespace {
constexpr int kChooseTurntableComponent = 8;
}

VexaChooseTurntableMode::VexaChooseTurntableMode(ModeDialogInfo info)
    : IModeDialog(std::move(info))
{
    m_ui.setupUi(this);
    m_ui.MainWidget->hide();
    QFont titleFont = m_ui.title->font();
    // QFont accepts only pixel sizes above zero, so a setting of 0 becomes 1.
    titleFont.setPixelSize(std::max(1, Settings::Sizes().LargeTextPx));
    m_ui.title->setFont(titleFont);
    const int side = 4 * Settings::Sizes().IconSize;
    for (QToolButton* button : {m_ui.btnOther, m_ui.btnShoes, m_ui.btnHighres, m_ui.btnToy})
        button->setIconSize(QSize(side, side));

    connect(m_ui.btnShoes, &QToolButton::clicked, this, &VexaChooseTurntableMode::OnClickShoes);
    connect(m_ui.btnHighres, &QToolButton::clicked, this, &VexaChooseTurntableMode::OnClickHighres);
    connect(m_ui.btnToy, &QToolButton::clicked, this, &VexaChooseTurntableMode::OnClickToy);
    connect(m_ui.btnOther, &QToolButton::clicked, this, &VexaChooseTurntableMode::OnClickOther);
    // Qt reports the keypad's Enter and the main Return key as different keys, so each needs its
    // own shortcut.
    m_enter = new QShortcut(QKeySequence(Qt::Key_Enter), m_ui.MainWidget);
    m_return = new QShortcut(QKeySequence(Qt::Key_Return), m_ui.MainWidget);
    for (QShortcut* shortcut : {m_enter.data(), m_return.data()}) {
        // With window context the keys work wherever the focus is in the page's window, not just
        // on the page itself.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, SIGNAL(activated()), this, SLOT(OnClickShortCut()));
    }
}

// The shortcuts are children of the page. If the page is deleted first it takes them along, the
// QPointers turn null and both deletes do nothing.
VexaChooseTurntableMode::~VexaChooseTurntableMode()
{
    // The page may outlive the screen in the mode's page area; its keys must
    // not.
    delete m_enter.data();
    delete m_return.data();
}

QWidget* VexaChooseTurntableMode::ViewWidget()
{
    return m_ui.MainWidget;
}

void VexaChooseTurntableMode::Open(SharedTransmittedContainer)
{
    m_turntableType = QStringLiteral("Unknown");
    m_ui.MainWidget->show();
}

void VexaChooseTurntableMode::Close()
{
    m_ui.MainWidget->hide();
}

void VexaChooseTurntableMode::OnChangeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange)
        Retranslate();
}

void VexaChooseTurntableMode::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    IModeDialog::changeEvent(event);
}

void VexaChooseTurntableMode::Retranslate()
{
    m_ui.retranslateUi(this);
}

void VexaChooseTurntableMode::OnClickShoes()
{
    Choose(QStringLiteral("Shoes"));
}

void VexaChooseTurntableMode::OnClickHighres()
{
    Choose(QStringLiteral("Highres"));
}

void VexaChooseTurntableMode::OnClickToy()
{
    Choose(QStringLiteral("Toy"));
}

void VexaChooseTurntableMode::OnClickOther()
{
    Choose(QStringLiteral("Other"));
}

void VexaChooseTurntableMode::OnClickShortCut()
{
    // The mode is looked up at each key press, so its state is current.
    IVexaMode* mode = GetModeByComponentId(kChooseTurntableComponent);
    if (!mode || !mode->IsOpened() || mode->IsHidden())
        return;
    Choose(QStringLiteral("Other"));
}

void VexaChooseTurntableMode::Choose(const QString& type)
{
    m_turntableType = type;
    emit SignalOpenNextViewMode();
}
