#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"
#include "widgets/drawers/AbstractDrawer.h"
#include "widgets/drawers/DrawerStyles.h"

#include <QBrush>
#include <QPen>
#include <QPointF>

#include <vector>

namespace vexawidgets {

// The tone curve through its control points, with the points drawn as
// circles on top. Remembers where the points were drawn for hit tests.
class CurveDrawer : public AbstractDrawer
{
    Q_OBJECT
public:
    explicit CurveDrawer(QObject* parent = nullptr);

    void SetPoints(const std::vector<vfilter::CurvePoint>& points);
    void SetStyle(const CurveStyle& style);
    // Where the control points were drawn by the last Draw.
    std::vector<QPointF> PixelPoints() const { return m_pixelPoints; }

    void Draw(QPainter& painter, const QRect& area) override;

private:
    QPen m_pen;
    QBrush m_brush;
    double m_pointRadius = 5.0;
    std::vector<vfilter::CurvePoint> m_points;
    std::vector<QPointF> m_pixelPoints;
};

} // namespace vexawidgets
