#include "screens/showview/VexaShowViewSettings.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/style/ApplicationStyleTexts.h"

#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

// Outside any namespace, as the resource's registration function is.
static void RegisterShowViewIcons()
{
    Q_INIT_RESOURCE(showview_icons);
}

namespace {

void InitShowViewIcons()
{
    static const bool registered = [] {
        RegisterShowViewIcons();
        return true;
    }();
    (void)registered;
}

const char* const kZoomInIcon = ":/Revidovuz/icons/grey/showview/zoom_in.svg";
const char* const kZoomOutIcon = ":/Revidovuz/icons/grey/showview/zoom_out.svg";
const char* const kResetIcon = ":/Revidovuz/icons/grey/showview/reset_view.svg";
const char* const kStartFrameIcon = ":/Revidovuz/icons/grey/showview/set_start_frame.svg";

// The icon's own size, shrunk to fit the box.
QSize FittedIconSize(const QIcon& icon, const QSize& box)
{
    const QSize actual = icon.actualSize(box);
    return actual.isValid() ? actual : box;
}

void SetButtonIcon(QPushButton* button, const QIcon& icon, const QSize& box)
{
    button->setIcon(icon);
    button->setIconSize(FittedIconSize(icon, box));
}

} // namespace

VexaShowViewSettings::VexaShowViewSettings(QWidget* parent)
    : QFrame(parent)
{
    InitShowViewIcons();
    m_ui.setupUi(this);
    AppendStyleSheet(this, ApplyPushButtonPaddings(true));
    for (QPushButton* button : {m_ui.btnReset, m_ui.btnZoomIn, m_ui.btnSetStartFrame}) {
        ApplyButtonStyle(button, ButtonStyleWhiteBordered);
        AppendStyleSheet(button, PushButtonPaddingStyleSheet(27, 27, 1, 1));
        button->setFixedHeight(m_buttonHeight);
    }
    SetButtonIcon(m_ui.btnReset, QIcon(QLatin1String(kResetIcon)), m_iconSize);
    SetButtonIcon(m_ui.btnSetStartFrame, QIcon(QLatin1String(kStartFrameIcon)), m_iconSize);
    m_zoomInIcon = QIcon(QLatin1String(kZoomInIcon));
    m_zoomOutIcon = QIcon(QLatin1String(kZoomOutIcon));
    ShowZoomIcon();

    connect(m_ui.btnReset, &QPushButton::clicked, this, &VexaShowViewSettings::SignalResetView);
    // Queued, so the click has finished before the viewer starts zooming.
    connect(m_ui.btnZoomIn, &QPushButton::clicked, this, &VexaShowViewSettings::ZoomClicked, Qt::QueuedConnection);
    connect(m_ui.btnSetStartFrame, &QPushButton::clicked, this, &VexaShowViewSettings::SignalSetStartFrame);
}

void VexaShowViewSettings::ZoomClicked()
{
    // The player zooms while the signal is delivered; the button stays
    // disabled until the viewer has taken the request.
    m_ui.btnZoomIn->setEnabled(false);
    if (m_zoomed)
        emit SignalZoomOut();
    else
        emit SignalZoomIn();
    m_ui.btnZoomIn->setEnabled(true);
}

void VexaShowViewSettings::SetZoomed(bool zoomed)
{
    m_zoomed = zoomed;
    ShowZoomIcon();
    ResetWidthLimits();
    SetZoomText();
    m_ui.btnReset->setEnabled(!m_zoomed);
    EqualizeWidths();
}

void VexaShowViewSettings::Retranslate()
{
    ResetWidthLimits();
    m_ui.retranslateUi(this);
    SetZoomText();
    EqualizeWidths();
}

void VexaShowViewSettings::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    EqualizeWidths();
}

void VexaShowViewSettings::ShowZoomIcon()
{
    SetButtonIcon(m_ui.btnZoomIn, m_zoomed ? m_zoomOutIcon : m_zoomInIcon, m_iconSize);
}

void VexaShowViewSettings::ResetWidthLimits()
{
    for (QPushButton* button : {m_ui.btnSetStartFrame, m_ui.btnReset, m_ui.btnZoomIn}) {
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void VexaShowViewSettings::SetZoomText()
{
    m_ui.btnZoomIn->setText(m_zoomed ? TranslatorButton::Tr(QStringLiteral("Zoom Out"))
                                     : TranslatorButton::Tr(QStringLiteral("Zoom In")));
}

void VexaShowViewSettings::EqualizeWidths()
{
    int widest = 0;
    for (QPushButton* button : {m_ui.btnSetStartFrame, m_ui.btnReset, m_ui.btnZoomIn}) {
        button->adjustSize();
        widest = std::max(widest, button->sizeHint().width());
    }
    if (widest <= 0)
        return;
    for (QPushButton* button : {m_ui.btnSetStartFrame, m_ui.btnReset, m_ui.btnZoomIn})
        button->setFixedWidth(widest);
}
