#pragma once

#include <QColor>

namespace vexawidgets {

// Plain style values that owners copy into their drawers. A default colour
// is invalid (Qt paints it black).
struct BorderStyle
{
    QColor color;
    int width = 1;
};

struct GridStyle
{
    QColor color;
    int width = 1;
    int rows = 2;
    int columns = 2;
};

struct CurveStyle
{
    QColor lineColor;
    QColor pointColor;
    double lineWidth = 1.0;
    double pointRadius = 5.0;
};

} // namespace vexawidgets
