/*
 * Lays out three buttons in a bar and turns their clicks into signals for the owner. The
 * constructor styles the buttons, keeps each one's style sheet before any side padding is added,
 * and sets the icons. SetZoomed and Retranslate change what the zoom button shows and then call
 * EqualizeWidths, which also runs on showing and on a change of width. EqualizeWidths measures the
 * texts and picks button widths, side padding and gaps to suit the width from Room. The padding in
 * m_sidePadding must match the one in the style sheets, as the measuring subtracts it.
 */
#include "screens/showview/VexaShowViewSettings.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/style/ApplicationStyleTexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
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
    // The static's initializer runs once per process, so further bars do not register the icons
    // again.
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

// Left and right padding of each button, and the least it narrows to when
// the room is short.
constexpr int kSidePadding = 27;
constexpr int kLeastSidePadding = 4;

// The icon's own size, shrunk to fit the box.
QSize FittedIconSize(const QIcon& icon, const QSize& box)
{
    // A null icon gives an invalid size; the whole box is used then.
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
        button->setFixedHeight(m_buttonHeight);
    }
    // These sheets are read after ApplyButtonStyle and before the first SetSidePadding. Later
    // paddings are added to these copies, so a sheet never gathers a second padding rule from
    // here.
    const std::array<QPushButton*, 3> buttons = Buttons();
    for (std::size_t k = 0; k < buttons.size(); ++k)
        m_baseSheets[k] = buttons[k]->styleSheet();
    SetSidePadding(kSidePadding);
    // This must be read before EqualizeWidths first writes the layout's spacing, or a narrowed gap
    // would be taken for the normal one.
    m_spacing = m_ui.horizontalLayout->spacing();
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

// m_zoomed does not change here: the signal follows the state last given to SetZoomed, so a second
// click before the next SetZoomed asks for the same thing again.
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
    // This comes after retranslateUi, so the button ends with the text for the current zoom state,
    // whatever the form wrote to it.
    SetZoomText();
    EqualizeWidths();
}

void VexaShowViewSettings::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    EqualizeWidths();
}

void VexaShowViewSettings::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The owner's layout decides the room; the buttons follow it.
    if (event->size().width() != event->oldSize().width())
        EqualizeWidths();
}

// The order is shared: index k names the same button here, in m_baseSheets and in the widths
// EqualizeWidths measures.
std::array<QPushButton*, 3> VexaShowViewSettings::Buttons() const
{
    return {m_ui.btnSetStartFrame, m_ui.btnReset, m_ui.btnZoomIn};
}

void VexaShowViewSettings::SetSidePadding(int pixels)
{
    // Setting a style sheet makes Qt style the button anew, so an unchanged padding is skipped.
    // m_sidePadding starts at 0, which lets the constructor's first call through.
    if (pixels == m_sidePadding)
        return;
    m_sidePadding = pixels;
    const std::array<QPushButton*, 3> buttons = Buttons();
    for (std::size_t k = 0; k < buttons.size(); ++k)
        buttons[k]->setStyleSheet(m_baseSheets[k] + PushButtonPaddingStyleSheet(pixels, pixels, 1, 1));
}

int VexaShowViewSettings::Room() const
{
    if (!parentWidget() || !layout())
        return -1;
    const QMargins margins = layout()->contentsMargins();
    return width() - margins.left() - margins.right();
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

// Measures the buttons, then takes the first layout that fits: one shared width, own widths at
// full padding, own widths at less padding, and last of all narrower gaps. Every run starts from
// the full padding and the form's gap, so the bar widens again when room returns.
void VexaShowViewSettings::EqualizeWidths()
{
    // The style and size changes below can lead back here through a resize; the flag ends such a
    // nested call at once.
    if (m_fitting)
        return;
    m_fitting = true;
    const std::array<QPushButton*, 3> buttons = Buttons();
    // Each button's natural width without its side padding: a padding of p
    // makes it that plus 2 p.
    std::array<int, 3> bare{};
    int widest = 0;
    int sum = 0;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        buttons[k]->setMinimumWidth(0);
        buttons[k]->setMaximumWidth(QWIDGETSIZE_MAX);
        buttons[k]->adjustSize();
        // The size hint includes the padding now in the style sheet. A hint of 154 at padding 27
        // and one of 120 at padding 10 both give a bare width of 100.
        bare[k] = buttons[k]->sizeHint().width() - 2 * m_sidePadding;
        widest = std::max(widest, bare[k] + 2 * kSidePadding);
        sum += bare[k] + 2 * kSidePadding;
    }
    if (widest <= 0) {
        m_fitting = false;
        return;
    }
    const int count = int(buttons.size());
    const int spacing = m_spacing * (count - 1);
    const int room = Room();
    // Bare widths of 100, 80 and 60 make the widest button 154; with gaps of 10 the shared width
    // needs 3 * 154 + 20 = 482. A negative room means no limit.
    if (room < 0 || count * widest + spacing <= room) {
        SetSidePadding(kSidePadding);
        m_ui.horizontalLayout->setSpacing(m_spacing);
        for (QPushButton* button : buttons)
            button->setFixedWidth(widest);
    } else {
        // Too little room for one shared width: each button keeps its own,
        // with the side padding narrowed just enough, never below the least,
        // and then the gaps between them.
        const int excess = sum + spacing - room;
        // Each pixel of padding cut saves 2 pixels on each button, 6 in all, and the division
        // rounds up. For the widths above, sum is 402; a room of 400 leaves an excess of 22, a cut
        // of 4 and a padding of 23, and the bar takes 398.
        const int cut = excess > 0 ? (excess + 2 * count - 1) / (2 * count) : 0;
        const int padding = std::max(kLeastSidePadding, kSidePadding - cut);
        SetSidePadding(padding);
        int total = 0;
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            buttons[k]->setFixedWidth(bare[k] + 2 * padding);
            total += bare[k] + 2 * padding;
        }
        // At the least padding of 4 those buttons take 264. A room of 280 leaves gaps of 8, and a
        // room of 250 gives 0 instead of a negative gap.
        const int gap = total + spacing <= room ? m_spacing : std::max(0, (room - total) / (count - 1));
        m_ui.horizontalLayout->setSpacing(gap);
    }
    m_fitting = false;
}
