/*
 * Paints the crop frame, the grid and the border over a view, in that order, so the border ends up
 * on top. Paint decides which parts appear, and PaintCropFrame takes the frame's place from the
 * engine's transform on each call, so no geometry is kept between paints.
 */
#include "imageprocessing/VexaImgProc/viewer/CropGridOverlay.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <vector>

namespace VexaImgProc {

CropGridOverlay::CropGridOverlay(ImgProcLib* engine)
    : m_engine(engine)
{
}

// Negative counts become 0, which draws no guides.
void CropGridOverlay::SetGuides(int columns, int rows)
{
    m_guideColumns = std::max(0, columns);
    m_guideRows = std::max(0, rows);
}

// The grid lines sit at quarters of the view: 400 pixels wide from x 0 gives 100, 200 and 300. The
// painter keeps the last pen and brush set here.
void CropGridOverlay::Paint(const QRect& view, QPainter* painter, bool crop, bool grid) const
{
    if (!painter)
        return;
    if (crop && m_engine && m_engine->GetTransform().HasValidSizes())
        PaintCropFrame(view, painter);
    if (grid) {
        painter->setPen(QPen(QBrush(Qt::darkGray), 1));
        for (double f : {0.25, 0.5, 0.75}) {
            const int x = int(view.left() + view.width() * f);
            const int y = int(view.top() + view.height() * f);
            painter->drawLine(x, view.top(), x, view.bottom());
            painter->drawLine(view.left(), y, view.right(), y);
        }
    }
    painter->setPen(QPen(QBrush(m_borderColor), 1));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so the size
    // is cut by one to keep the border inside the view.
    painter->drawRect(view.adjusted(0, 0, -1, -1));
}

void CropGridOverlay::PaintCropFrame(const QRect& view, QPainter* painter) const
{
    const ImageTransform& transform = m_engine->GetTransform();
    // The crop rectangle is moved by the view's corner, since the painter's origin need not be the
    // view's, and then one pixel to the right.
    const QRect f = transform.NormalizedToWidgetRect(transform.GetCropRect()).translated(view.topLeft()).translated(1, 0);

    const QColor shade(0, 0, 0, 127);
    // x1 and y1 are exclusive. A band without width or height is skipped, as when the frame
    // touches the view's edge.
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0)
            painter->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), shade);
    };
    // The four bands share no pixels while the frame lies inside the view; an overlap would show
    // darker, as the shade is half transparent.
    fill(view.left(), view.top(), view.right(), f.top());
    fill(view.left(), f.top(), f.left(), f.bottom());
    fill(f.right(), f.top(), view.right(), f.bottom());
    fill(view.left(), f.bottom(), view.right(), view.bottom() + 1);

    std::vector<QLineF> lines = {
        QLineF(f.left(), f.top(), f.right(), f.top()),       QLineF(f.right(), f.top(), f.right(), f.bottom()),
        QLineF(f.right(), f.bottom(), f.left(), f.bottom()), QLineF(f.left(), f.bottom(), f.left(), f.top()),
    };
    const double width = f.width();
    const double height = f.height();
    // Guides split the frame into equal parts: 2 columns in a 300 pixel frame stand 100 and 200
    // pixels from its left.
    for (int i = 1; i <= m_guideColumns; ++i) {
        const double x = f.left() + i * (width / (m_guideColumns + 1));
        lines.emplace_back(x, f.top(), x, f.bottom());
    }
    for (int i = 1; i <= m_guideRows; ++i) {
        const double y = f.top() + i * (height / (m_guideRows + 1));
        lines.emplace_back(f.left(), y, f.right(), y);
    }
    painter->setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine));
    painter->drawLines(lines.data(), int(lines.size()));
    // Black dashes over the white lines, so the frame shows on any photo.
    QPen dashes(QBrush(Qt::black), 1, Qt::CustomDashLine);
    // Dash lengths count in pen widths, so this is 4 pixels of black and 4 of gap.
    dashes.setDashPattern({4, 4});
    painter->setPen(dashes);
    painter->drawLines(lines.data(), int(lines.size()));

    painter->save();
    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine));
    painter->setBrush(QBrush(Qt::white));
    const int middleX = (f.left() + f.right()) / 2;
    const int middleY = (f.top() + f.bottom()) / 2;
    const QPoint handles[8] = {f.topLeft(),           QPoint(f.right(), f.top()), QPoint(f.left(), f.bottom()),
                               f.bottomRight(),       QPoint(middleX, f.top()),   QPoint(f.left(), middleY),
                               QPoint(f.right(), middleY), QPoint(middleX, f.bottom())};
    // Each handle is a circle in an 8 pixel square that starts 4 pixels up and left of its point.
    for (const QPoint& handle : handles)
        painter->drawEllipse(QRect(int(handle.x() - 4), int(handle.y() - 4), 8, 8));
    painter->restore();
}

} // namespace VexaImgProc
