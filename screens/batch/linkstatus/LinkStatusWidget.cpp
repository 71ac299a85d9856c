/*
 * Shows a link in a sentence that shrinks to the room it has, and copies the link on request.
 * SetLink stores the link and builds the plain sentence, ShowLinkText measures and shortens it,
 * and SetLabelText turns the result into markup. A resize starts again from the kept plain
 * sentence, so widening brings back characters an earlier, narrower layout dropped.
 */
#include "screens/batch/linkstatus/LinkStatusWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/inputs/ClickedLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it
// stays outside the anonymous one.
static void InitLinkStatusIcons()
{
    Q_INIT_RESOURCE(linkstatus_icons);
}

LinkStatusWidget::LinkStatusWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_copiedText(TranslatorMessage::Tr(QStringLiteral("Link copied")))
{
    // Has to come before the icon is loaded below: a ":/" path resolves once its resource is
    // registered.
    InitLinkStatusIcons();
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(20);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_copyIcon = new ClickedLabel(this);
    m_copyIcon->setObjectName(QStringLiteral("copyIcon"));
    m_linkLabel = new QLabel(this);
    m_linkLabel->setObjectName(QStringLiteral("linkLabel"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_layout->addWidget(m_linkLabel);
    m_layout->addWidget(m_copyIcon);
    m_layout->addWidget(m_statusLabel);
    m_layout->addStretch(0);
    m_layout->addStretch(0);
    m_layout->addStretch(1);

    m_linkLabel->setTextFormat(Qt::RichText);
    m_linkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                         Qt::LinksAccessibleByKeyboard);
    m_linkLabel->setOpenExternalLinks(true);
    m_linkLabel->setContextMenuPolicy(Qt::NoContextMenu);

    const QSize iconSize(18, 18);
    m_copyIcon->setFixedSize(iconSize);
    m_copyIcon->setPixmap(LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/batch/copy_link.svg"), iconSize));
    m_copyIcon->setCursor(Qt::PointingHandCursor);
    // Slots run in the order they were connected, so the clipboard is already filled when
    // CopyLinkClicked goes out. Calling CopyLink directly does not emit that signal.
    connect(m_copyIcon, &ClickedLabel::clicked, this, &LinkStatusWidget::CopyLink);
    connect(m_copyIcon, &ClickedLabel::clicked, this, &LinkStatusWidget::CopyLinkClicked);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, m_statusLabel, &QLabel::hide);
}

void LinkStatusWidget::SetLink(const QString& link)
{
    m_link = link;
    const QString shown = TranslatorMessage::Tr(QStringLiteral("#YourModelLink"));
    // A translation without %1 is shown as it stands, because arg() would find no place for the
    // link and log a warning.
    m_plainText = shown.contains(QLatin1String("%1")) ? shown.arg(link) : shown;
    m_linkLabel->setToolTip(link);
    ShowLinkText();
}

void LinkStatusWidget::ShowLinkText()
{
    // The whole text goes in first so that the label itself can report its full width, which
    // sizeHint() also relies on later.
    SetLabelText(m_plainText);
    m_fullLabelWidth = m_linkLabel->sizeHint().width();
    // Before the first layout there is no room to measure: the text stays whole.
    if (width() <= 0)
        return;
    // The room left beside the copy icon (and the notice while it shows).
    int room = width() - m_copyIcon->width() - m_layout->spacing();
    if (m_statusLabel->isVisible())
        room -= m_statusLabel->sizeHint().width() + m_layout->spacing();
    if (m_fullLabelWidth <= room)
        return;
    const QFontMetrics metrics = m_linkLabel->fontMetrics();
    // What the label adds around its text. With a full width of 310, a text of 300 and a room of
    // 200, the margins are 10 and the text is elided to 190. The plain text is cut, not the
    // markup, so no tag or entity is split.
    const int margins = m_fullLabelWidth - metrics.horizontalAdvance(m_plainText);
    SetLabelText(metrics.elidedText(m_plainText, Qt::ElideRight, std::max(room - margins, 0)));
}

void LinkStatusWidget::SetLabelText(const QString& plain)
{
    // The link is the cloud's: escaped wherever it shows, and an anchor only
    // for a web link, so it can neither add markup nor open a local file.
    const QString text = LinkMarkup::Escape(plain);
    if (LinkMarkup::IsWebLink(m_link))
        m_linkLabel->setText(QStringLiteral("<a href=\"%1\"style=\"color:#333333;\">%2</a>")
                                 .arg(LinkMarkup::Escape(LinkMarkup::HrefOf(m_link)), text));
    else
        m_linkLabel->setText(text);
}

QSize LinkStatusWidget::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    // Swaps the label's present width for its full one: a hint of 240 with the label elided to 190
    // and a full width of 310 gives 360.
    return QSize(hint.width() - m_linkLabel->sizeHint().width() + m_fullLabelWidth, hint.height());
}

void LinkStatusWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_plainText.isEmpty())
        ShowLinkText();
}

void LinkStatusWidget::CopyLink()
{
    m_statusLabel->setText(m_copiedText);
    QPalette palette = m_statusLabel->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(Qt::gray), Qt::SolidPattern));
    m_statusLabel->setPalette(palette);
    m_statusLabel->show();
    // Starting a running timer begins its interval anew, so a second click after 1500 ms keeps the
    // notice until 3500 ms.
    m_timer.start(kNoticeMs);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_link, QClipboard::Clipboard);
}
