/*
 * Lays out an icon beside two lines of text and reports left clicks on itself. The icon setters
 * and SetActive each store their value and then go through UpdateIcon, so they may be called in
 * any order. A click takes two events: the press handler records whether the left button went
 * down, and the release handler emits the signal when that record, the clickable flag and the
 * position agree.
 */
#include "widgets/hologram/ProcessStepWidget.h"

#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr const char* kContext = "ProcessStepWidget";
}

ProcessStepWidget::ProcessStepWidget()
{
    InitWidgetIconResources();
    SetupForm();
    // Needs the label SetupForm creates. The rule is appended so that the font settings stay, and
    // it comes out as color: #484848. SetNoteStyleSheet replaces the whole sheet, this colour
    // included.
    m_lblNote->setStyleSheet(m_lblNote->styleSheet() + QStringLiteral("QLabel{color: ")
                             + QColor(72, 72, 72).name() + QStringLiteral(";}"));
    setCursor(Qt::ArrowCursor);
}

void ProcessStepWidget::SetupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProcessStepWidget"));
    resize(95, 29);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setHorizontalSpacing(10);
    m_gridLayout->setVerticalSpacing(3);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);

    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_gridLayout->addWidget(m_lblIcon, 0, 0, 2, 1);

    m_lblCaption = new QLabel(this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont bold = m_lblCaption->font();
    bold.setBold(true);
    bold.setItalic(false);
    bold.setWeight(75);
    m_lblCaption->setFont(bold);
    m_lblCaption->setStyleSheet(QStringLiteral("QLabel {font: bold \"Open Sans\";font-size: 11px;}"));
    // Bottom alignment here and top alignment for the note keep the two lines together around the
    // 3 pixel gap, however tall the icon makes the rows.
    m_gridLayout->addWidget(m_lblCaption, 0, 1, 1, 1, Qt::AlignBottom);

    m_lblNote = new QLabel(this);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_lblNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_lblNote->setStyleSheet(QStringLiteral("QLabel {font: \"Open Sans\"; font-size: 11px;}"));
    m_gridLayout->addWidget(m_lblNote, 1, 1, 1, 1, Qt::AlignTop);

    // Gives both labels starting texts, which stay until SetCaption and SetNote replace them.
    RetranslateForm();
    QMetaObject::connectSlotsByName(this);
}

void ProcessStepWidget::RetranslateForm()
{
    setWindowTitle(QString());
    m_lblIcon->setText(QString());
    m_lblCaption->setText(QCoreApplication::translate(kContext, "Step 2"));
    m_lblNote->setText(QCoreApplication::translate(kContext, "Create hologram"));
}

void ProcessStepWidget::SetActive(bool active)
{
    m_active = active;
    UpdateIcon();
}

void ProcessStepWidget::SetActiveIcon(const QString& path)
{
    m_activeIcon = LoadSvgPixmap(path, QSize());
    UpdateIcon();
}

void ProcessStepWidget::SetInactiveIcon(const QString& path)
{
    m_inactiveIcon = LoadSvgPixmap(path, QSize());
    UpdateIcon();
}

void ProcessStepWidget::UpdateIcon()
{
    // A state whose icon has not been set yet has a null pixmap, and the label then shows no
    // picture.
    m_lblIcon->setPixmap(m_active ? m_activeIcon : m_inactiveIcon);
}

void ProcessStepWidget::SetCaption(const QString& text)
{
    m_lblCaption->setText(text);
}

void ProcessStepWidget::SetNote(const QString& text)
{
    m_lblNote->setText(text);
}

QString ProcessStepWidget::CaptionStyleSheet() const
{
    return m_lblCaption->styleSheet();
}

void ProcessStepWidget::SetCaptionStyleSheet(const QString& sheet)
{
    m_lblCaption->setStyleSheet(sheet);
}

QString ProcessStepWidget::NoteStyleSheet() const
{
    return m_lblNote->styleSheet();
}

void ProcessStepWidget::SetNoteStyleSheet(const QString& sheet)
{
    m_lblNote->setStyleSheet(sheet);
}

void ProcessStepWidget::SetClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProcessStepWidget::mousePressEvent(QMouseEvent* event)
{
    // While not clickable the flag keeps whatever an earlier press left.
    if (m_clickable)
        m_pressed = event->button() == Qt::LeftButton;
    // The base handler ignores the event, so the press also travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

void ProcessStepWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release does not clear the press flag: a second release after one
    // left press still counts, as the step header always behaved.
    const QRect inside(0, 0, width() - 1, height() - 1);
    // Only the press checked the button, so the release of another button counts too. The
    // rectangle is one pixel short each way: in a widget of 95 by 29, x runs from 0 to 93 and y
    // from 0 to 27. The base call below still uses this object, so a directly connected slot must
    // not delete the widget; deleteLater is the way.
    if (m_clickable && m_pressed && inside.contains(event->pos()))
        emit SignalLeftMouseButtonClick();
    QWidget::mouseReleaseEvent(event);
}
