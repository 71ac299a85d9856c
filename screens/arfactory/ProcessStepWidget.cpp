#include "screens/arfactory/ProcessStepWidget.h"

#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"
#include "widgets/style/StyleAppliers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

ProcessStepWidget::ProcessStepWidget(QWidget* parent)
    : QWidget(parent)
{
    InitWidgetIconResources();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    row->addWidget(m_lblIcon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_lblStep = new QLabel(this);
    m_lblStep->setObjectName(QStringLiteral("lblStep"));
    ApplyGreyTextColor(m_lblStep);
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    SetBoldFont(m_lblTitle);
    texts->addWidget(m_lblStep);
    texts->addWidget(m_lblTitle);
    row->addLayout(texts);
    row->addStretch(1);
}

void ProcessStepWidget::SetActiveIcon(const QString& path)
{
    m_activePixmap = LoadSvgPixmap(path, QSize());
    ShowStatePicture();
}

void ProcessStepWidget::SetInactiveIcon(const QString& path)
{
    m_inactivePixmap = LoadSvgPixmap(path, QSize());
    ShowStatePicture();
}

void ProcessStepWidget::SetActive(bool active)
{
    m_active = active;
    ShowStatePicture();
}

void ProcessStepWidget::SetClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProcessStepWidget::SetStepText(const QString& text)
{
    m_lblStep->setText(text);
}

void ProcessStepWidget::SetTitle(const QString& text)
{
    m_lblTitle->setText(text);
}

void ProcessStepWidget::ShowStatePicture()
{
    m_lblIcon->setPixmap(m_active ? m_activePixmap : m_inactivePixmap);
}

void ProcessStepWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressedInside = event->button() == Qt::LeftButton && rect().contains(event->pos());
    QWidget::mousePressEvent(event);
}

void ProcessStepWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressedInside && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressedInside = false;
    QWidget::mouseReleaseEvent(event);
    if (click && m_clickable)
        emit SignalLeftMouseButtonClick();
}
