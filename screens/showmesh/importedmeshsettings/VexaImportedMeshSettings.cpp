/*
 * Chooses between the strip's usual look and its compact one by measuring the room there is. Each
 * resize and each change of language runs FitLook, which compares the strip's width with the width
 * the usual look needs. CompactSaving gives the difference between the two looks, so the width of
 * one follows from the measured width of the other. m_compact tells which look is set and has to
 * change together with the layout spacing and the style sheet.
 */
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/style/ApplicationStyleTexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The compact look: narrower side paddings and spacing, the same buttons.
constexpr int kCompactPadding = 10;
constexpr int kCompactSpacing = 8;
// The form's spacing between the buttons.
constexpr int kRoomySpacing = 20;

} // namespace

VexaImportedMeshSettings::VexaImportedMeshSettings(QWidget* parent)
    : QFrame(parent)
{
    m_ui.setupUi(this);
    // Kept whole, because FitLook puts it back as it is when there is room again and builds the
    // compact sheet from it.
    m_roomySheet = styleSheet() + ApplyFontSizeStyle() + ApplyPushButtonPaddings(true);
    setStyleSheet(m_roomySheet);
    connect(m_ui.btnFlipX, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalFlipXClicked);
    connect(m_ui.btnFlipY, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalFlipYClicked);
    connect(m_ui.btnFlipZ, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalFlipZClicked);
    connect(m_ui.btnVerticalX, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalSetVerticalXClicked);
    connect(m_ui.btnVerticalZ, &QPushButton::clicked, this, &VexaImportedMeshSettings::SignalSetVerticalZClicked);
}

VexaImportedMeshSettings::~VexaImportedMeshSettings() = default;

void VexaImportedMeshSettings::SetButtonsVisible(bool visible)
{
    for (QPushButton* button : {m_ui.btnFlipX, m_ui.btnFlipY, m_ui.btnFlipZ, m_ui.btnVerticalX, m_ui.btnVerticalZ})
        button->setVisible(visible);
}

void VexaImportedMeshSettings::Retranslate()
{
    m_ui.retranslateUi(this);
    // New texts can change the button widths without resizing the strip, so the look is chosen
    // again here.
    FitLook();
}

int VexaImportedMeshSettings::CompactSaving() const
{
    // isHidden doesn't depend on the strip itself being shown, so the count also holds before the
    // first show.
    int buttons = 0;
    for (const QPushButton* button :
         {m_ui.btnFlipX, m_ui.btnFlipY, m_ui.btnFlipZ, m_ui.btnVerticalX, m_ui.btnVerticalZ})
        buttons += button->isHidden() ? 0 : 1;
    const int padding = std::max(0, Settings::Sizes().BtnSidePadding - kCompactPadding);
    const int spacing = kRoomySpacing - kCompactSpacing;
    // With a usual side padding of 30, five buttons save 5 * 2 * 20 = 200 and their four gaps 4 *
    // 12 = 48, together 248 pixels. With no button left, the max keeps the gap count from becoming
    // -1.
    return buttons * 2 * padding + std::max(0, buttons - 1) * spacing;
}

QSize VexaImportedMeshSettings::minimumSizeHint() const
{
    QSize size = QFrame::minimumSizeHint();
    // In the usual look the hint is lowered to the compact width. Otherwise a layout would hold
    // the strip at its usual width, and FitLook would never see it narrower.
    if (!m_compact)
        size.rwidth() -= CompactSaving();
    return size;
}

void VexaImportedMeshSettings::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FitLook();
}

void VexaImportedMeshSettings::FitLook()
{
    // The width the usual look takes, measured in it or worked out from the
    // compact one.
    const int usual = QFrame::minimumSizeHint().width() + (m_compact ? CompactSaving() : 0);
    // The usual width comes out the same in either look, so switching doesn't move the threshold
    // and the look doesn't flip back and forth.
    const bool compact = width() < usual;
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_ui.horizontalLayout->setSpacing(compact ? kCompactSpacing : kRoomySpacing);
    // The added rule stands last, so it wins over earlier padding rules of equal weight. Building
    // from m_roomySheet each time keeps such rules from piling up.
    setStyleSheet(compact ? m_roomySheet + QStringLiteral("QPushButton{padding-left: %1px; padding-right: %1px;}")
                                               .arg(kCompactPadding)
                          : m_roomySheet);
    updateGeometry();
}
