/*
 * Paints a QImage into the camera view through a paint task instead of a textured quad.
 * InstallPainter registers the task, Paint works out the target rectangle and remembers it with
 * the viewport, and PixelColorAt uses both to map a point back to an image pixel. Its answers
 * therefore match the last completed layout, not an image or margin set since.
 */
#include "render/views/ImageView.h"

#include "render/multiview/View.h"
#include "render/scheduler/IScheduler.h"

#include <QPainter>
#include <QPen>

#include <cmath>

using namespace VexaRender;

ImageView::ImageView(IRenderManager* manager)
    : RenderView(manager)
    , m_imageTaskData(std::make_shared<TaskUserData>())
{
    m_kind = ImageViewKind;
    // Separate from the base class's task data, so that the owner is stored from the same pointer
    // type the paint task casts it back to.
    m_imageTaskData->owner = this;
}

void ImageView::InstallPainter()
{
    if (!m_view)
        return;
    m_view->SetAspectRatio(1, 1);
    m_view->SetPaintTask(
        [](float, const QRect& rect, IRenderManager*, QPainter* painter, std::weak_ptr<TaskUserData> data) {
            // The lock fails once the view is gone, so a paint task that outlives it draws
            // nothing.
            std::shared_ptr<TaskUserData> alive = data.lock();
            if (alive && alive->owner && painter)
                static_cast<ImageView*>(alive->owner)->Paint(rect, painter);
        },
        m_imageTaskData);
}

QRect ImageView::Source() const
{
    if (m_sourceRect.width() > 0 && m_sourceRect.height() > 0)
        return m_sourceRect;
    return m_image.rect();
}

void ImageView::Paint(const QRect& rect, QPainter* painter)
{
    if (!painter)
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect source = Source();
    // With nothing to draw, the border is skipped too and the rectangles of the previous paint
    // remain.
    if (source.width() <= 0 || source.height() <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    const double aspect = double(source.width()) / source.height();
    double w = 0, h = 0;
    // The tighter side limits the size, and the smaller of view and image prevents enlarging. A
    // 400 x 200 image in an 800 x 600 view stays 400 x 200 at (200, 200).
    if (double(rect.width()) / rect.height() > aspect) {
        h = std::min(rect.height(), source.height());
        w = h * aspect;
    } else {
        w = std::min(rect.width(), source.width());
        h = w / aspect;
    }
    const double x = rect.x() + rect.width() / 2.0 - w / 2.0;
    const double y = rect.y() + rect.height() / 2.0 - h / 2.0;
    double dx = 0, dy = 0;
    // The full margin goes to the longer side and a proportional one to the shorter, which
    // preserves the aspect: 400 x 200 with margin 20 loses 20 and 10 on each side and becomes 360
    // x 180.
    if (w < h) {
        dy = m_margin;
        dx = w * m_margin / h;
    } else {
        dx = m_margin;
        dy = h * m_margin / w;
    }
    m_targetRect = QRect(int(std::lround(x + dx)), int(std::lround(y + dy)), int(std::lround(w - 2 * dx)),
                         int(std::lround(h - 2 * dy)));
    m_viewportRect = rect;
    if (m_targetRect.width() > 0 && m_targetRect.height() > 0)
        painter->drawImage(m_targetRect, m_image, source);
    if (m_drawBorder) {
        painter->setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
    }
}

QColor ImageView::PixelColorAt(int x, int y) const
{
    const QRect& target = m_targetRect;
    const QRect source = Source();
    const int rx = x - (target.x() - m_viewportRect.x());
    const int ry = y - (target.y() - m_viewportRect.y());
    if (target.width() <= 0 || target.height() <= 0 || rx < 0 || ry < 0 || rx >= target.width()
        || ry >= target.height() || source.isEmpty())
        return QColor(Qt::white);
    // Through the part of the image that was drawn there.
    const int px = source.x() + int(std::int64_t(source.width()) * rx / target.width());
    const int py = source.y() + int(std::int64_t(source.height()) * ry / target.height());
    if (!m_image.valid(px, py))
        return QColor(Qt::white);
    return m_image.pixelColor(px, py);
}
