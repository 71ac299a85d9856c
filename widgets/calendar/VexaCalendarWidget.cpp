#include "widgets/calendar/VexaCalendarWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/icons/WidgetIconResources.h"
#include "widgets/style/StyleAppliers.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString kDatePattern = QStringLiteral("yyyy.MM.dd");
}

VexaCalendarWidget::VexaCalendarWidget(QWidget* parent)
    : QWidget(parent), m_calendar(std::make_unique<QCalendarWidget>())
{
    m_formatter.separator = QLatin1Char('.');
    m_formatter.lastSection = 2;
    m_formatter.yearDigits = 4;
    m_formatter.dayDigits = 2;
    m_formatter.monthDigits = 2;
    InitWidgetIconResources();
    BuildForm();
    ConnectSignals();
    ApplyStyle();
}

VexaCalendarWidget::~VexaCalendarWidget()
{
    // A focused field reports editingFinished while QWidget destroys it,
    // when this object is no longer a calendar widget.
    m_txtDate->disconnect(this);
}

void VexaCalendarWidget::BuildForm()
{
    setObjectName(QStringLiteral("VexaCalendarWidget"));
    setWindowTitle(QStringLiteral("VexaCalendarWidget"));
    resize(391, 149);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setFrameShape(QFrame::NoFrame);
    frame2->setFrameShadow(QFrame::Plain);
    frame2->setLineWidth(0);
    outer->addWidget(frame2);
    auto* middle = new QHBoxLayout(frame2);
    middle->setObjectName(QStringLiteral("horizontalLayout_2"));
    middle->setSpacing(0);
    middle->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(frame2);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    middle->addWidget(frame);
    auto* inner = new QHBoxLayout(frame);
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->setSpacing(5);
    inner->setContentsMargins(0, 0, 5, 0);
    m_txtDate = new QLineEdit(frame);
    m_txtDate->setObjectName(QStringLiteral("txtDate"));
    m_txtDate->setMaxLength(10);
    m_txtDate->setPlaceholderText(TranslatorMessage::Tr(QStringLiteral("#DatePattern")));
    inner->addWidget(m_txtDate);
    m_toolBtnCalendar = new QToolButton(frame);
    m_toolBtnCalendar->setObjectName(QStringLiteral("toolBtnCalendar"));
    m_toolBtnCalendar->setText(QStringLiteral("..."));
    m_toolBtnCalendar->setIcon(QIcon(QStringLiteral(":/Revidovuz/icons/grey/buttons/calendar.svg")));
    m_toolBtnCalendar->setIconSize(QSize(26, 25));
    inner->addWidget(m_toolBtnCalendar);
}

void VexaCalendarWidget::ConnectSignals()
{
    connect(m_toolBtnCalendar, &QToolButton::clicked, this, &VexaCalendarWidget::ShowCalendar);
    connect(m_calendar.get(), &QCalendarWidget::clicked, this, &VexaCalendarWidget::SetDate);
    connect(m_txtDate, &QLineEdit::textEdited, this, &VexaCalendarWidget::OnTextEdited);
    connect(m_txtDate, &QLineEdit::editingFinished, this, &VexaCalendarWidget::OnEditingFinished);
}

void VexaCalendarWidget::ApplyStyle()
{
    ApplyBorderlessStyle(m_txtDate);
}

QDate VexaCalendarWidget::GetDate() const
{
    const QString text = m_txtDate->text();
    if (text.isEmpty())
        return QDate::currentDate();
    return QDate::fromString(text, kDatePattern);
}

void VexaCalendarWidget::SetDate(const QDate& date)
{
    m_calendar->hide();
    m_txtDate->setText(date.toString(kDatePattern));
}

void VexaCalendarWidget::ShowCalendar()
{
    const QString text = m_txtDate->text();
    if (text.size() == 10)
        m_calendar->setSelectedDate(QDate::fromString(text, kDatePattern));
    m_calendar->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The field's own top-left corner, whatever frames lie between.
    m_calendar->move(m_txtDate->mapToGlobal(QPoint(0, 0)));
    m_calendar->show();
}

void VexaCalendarWidget::OnTextEdited(const QString& text)
{
    QString formatted = text;
    const int position = m_formatter.Process(formatted, m_txtDate->cursorPosition());
    m_txtDate->setText(formatted);
    m_txtDate->setCursorPosition(position);
}

void VexaCalendarWidget::OnEditingFinished()
{
    QString text = m_txtDate->text();
    m_formatter.FixAll(text);
    m_txtDate->setText(text);
}
