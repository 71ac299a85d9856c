#include "widgets/shift/ShiftWidget.h"

#include "widgets/shift/ShiftWidgetItem.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

QPixmap Turned(const QPixmap& source, int angle)
{
    if (source.isNull() || angle == 0)
        return source;
    // QTransform turns clockwise on screen; 360 - a turns counter-clockwise.
    return source.transformed(QTransform().rotate(360 - angle), Qt::FastTransformation);
}

QPixmap Faded(const QPixmap& source, double opacity)
{
    if (source.isNull())
        return source;
    QPixmap faded(source.size());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, source);
    return faded;
}

// Image pixels of the unturned images into the turned frame, and back.
QPointF ToTurned(QPointF p, int angle)
{
    switch (angle) {
    case 90:
        return {p.y(), -p.x()};
    case 180:
        return {-p.x(), -p.y()};
    case 270:
        return {-p.y(), p.x()};
    default:
        return p;
    }
}

QPoint FromTurned(QPoint d, int angle)
{
    switch (angle) {
    case 0:
        return d;
    case 90:
        return {-d.y(), d.x()};
    case 180:
        return {-d.x(), -d.y()};
    case 270:
        return {d.y(), -d.x()};
    default:
        return {};
    }
}

} // namespace

ShiftWidget::ShiftWidget(QWidget* parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    m_backgroundItem = new QGraphicsPixmapItem();
    m_backgroundItem->setTransformationMode(Qt::SmoothTransformation);
    m_overlayItem = new ShiftWidgetItem(m_backgroundItem);
    m_scene->addItem(m_backgroundItem);
    m_scene->addItem(m_overlayItem);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
    m_scene->setSceneRect(rect());
}

QGraphicsPixmapItem* ShiftWidget::OverlayItem() const
{
    return m_overlayItem;
}

int ShiftWidget::NormalizeAngle(int angle)
{
    int a = angle % 360;
    if (a < 0)
        a += 360;
    a = int(std::round(float(a) / 90.0f)) * 90;
    return a == 360 ? 0 : a;
}

void ShiftWidget::RebuildBackground()
{
    m_backgroundPixmap = Turned(m_backgroundSource, m_angle);
    m_backgroundItem->setPixmap(m_backgroundPixmap);
}

void ShiftWidget::RebuildOverlay()
{
    m_overlayPixmap = Faded(Turned(m_overlaySource, m_angle), m_opacity);
    m_overlayItem->setPixmap(m_overlayPixmap);
}

void ShiftWidget::FitScale()
{
    const qreal bw = m_backgroundPixmap.width() > 0 ? m_backgroundPixmap.width() : 1;
    const qreal bh = m_backgroundPixmap.height() > 0 ? m_backgroundPixmap.height() : 1;
    const qreal s = std::min(qreal(width()) / bw, qreal(height()) / bh);
    m_backgroundItem->setScale(s);
    m_overlayItem->setScale(s);
}

void ShiftWidget::Center(QGraphicsPixmapItem* item)
{
    const QRectF bounds = item->boundingRect();
    const qreal s = item->scale();
    item->setPos((width() - bounds.width() * s) * 0.5, (height() - bounds.height() * s) * 0.5);
}

QPointF ShiftWidget::TurnedShift() const
{
    const qreal s = m_backgroundItem->scale();
    if (s <= 0)
        return m_pendingShift;
    return (m_overlayItem->pos() - m_backgroundItem->pos()) / s;
}

void ShiftWidget::MoveOverlayBy(QPointF imagePixels)
{
    const qreal s = m_overlayItem->scale();
    if (s <= 0) {
        m_pendingShift = imagePixels;
        return;
    }
    m_pendingShift = QPointF();
    m_overlayItem->setPos(m_overlayItem->pos() + imagePixels * s);
}

void ShiftWidget::SetBackgroundImage(const QImage& image)
{
    SetBackgroundPixmap(QPixmap::fromImage(image));
}

void ShiftWidget::SetBackgroundPixmap(const QPixmap& pixmap)
{
    const QPointF shift = TurnedShift();
    m_backgroundSource = pixmap;
    RebuildBackground();
    FitScale();
    Center(m_backgroundItem);
    // The overlay follows the background and keeps its shift.
    Center(m_overlayItem);
    MoveOverlayBy(shift);
}

void ShiftWidget::SetOverlayImage(const QImage& image)
{
    SetOverlayPixmap(QPixmap::fromImage(image));
}

void ShiftWidget::SetOverlayPixmap(const QPixmap& pixmap)
{
    m_overlaySource = pixmap;
    RebuildOverlay();
    FitScale();
    Center(m_overlayItem);
    m_pendingShift = QPointF();
}

void ShiftWidget::SetRotation(int angle)
{
    m_angle = NormalizeAngle(angle);
    RebuildBackground();
    RebuildOverlay();
    FitScale();
    Center(m_backgroundItem);
    Center(m_overlayItem);
    m_pendingShift = QPointF();
}

void ShiftWidget::SetRotationAndShift(QPoint shift, int angle)
{
    SetRotation(angle);
    MoveOverlayBy(ToTurned(QPointF(shift), m_angle));
}

QPoint ShiftWidget::GetShift() const
{
    return FromTurned(TurnedShift().toPoint(), m_angle);
}

void ShiftWidget::SetOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 0.95);
    // Same size, same place: only the fading changes.
    RebuildOverlay();
}

void ShiftWidget::Clear()
{
    m_backgroundSource = QPixmap();
    m_overlaySource = QPixmap();
    RebuildBackground();
    RebuildOverlay();
    m_pendingShift = QPointF();
}

void ShiftWidget::keyPressEvent(QKeyEvent* event)
{
    int step = 1;
    if (event->modifiers() & Qt::ShiftModifier)
        step = 10;
    else if (event->modifiers() & Qt::ControlModifier)
        step = 5;
    QPointF move;
    switch (event->key()) {
    case Qt::Key_Left:
        move = {qreal(-step), 0};
        break;
    case Qt::Key_Up:
        move = {0, qreal(-step)};
        break;
    case Qt::Key_Right:
        move = {qreal(step), 0};
        break;
    case Qt::Key_Down:
        move = {0, qreal(step)};
        break;
    default:
        return;
    }
    m_overlayItem->setPos(m_overlayItem->pos() + move);
}

void ShiftWidget::resizeEvent(QResizeEvent* event)
{
    const QPointF shift = TurnedShift();
    m_scene->setSceneRect(rect());
    FitScale();
    Center(m_backgroundItem);
    Center(m_overlayItem);
    MoveOverlayBy(shift);
    QGraphicsView::resizeEvent(event);
}
