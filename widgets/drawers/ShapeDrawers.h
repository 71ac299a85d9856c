#pragma once

#include "widgets/drawers/AbstractDrawer.h"
#include "widgets/drawers/DrawerStyles.h"

#include <QBrush>
#include <QPen>

#include <cstdint>
#include <vector>

namespace vexawidgets {

// A frame along the area's edge; pens wider than one pixel stay inside.
class BorderDrawer : public AbstractDrawer
{
    Q_OBJECT
public:
    explicit BorderDrawer(QObject* parent = nullptr);
    void SetStyle(const BorderStyle& style);
    void Draw(QPainter& painter, const QRect& area) override;

private:
    QPen m_pen;
};

// Evenly spaced inner lines: rows - 1 horizontal, columns - 1 vertical.
class GridDrawer : public AbstractDrawer
{
    Q_OBJECT
public:
    explicit GridDrawer(QObject* parent = nullptr);
    void SetStyle(const GridStyle& style);
    void Draw(QPainter& painter, const QRect& area) override;

private:
    QPen m_pen;
    int m_rows = 2;
    int m_columns = 2;
};

// One bar per bin, scaled against the maximum; bins not above the minimum
// are left out.
class HistogramDrawer : public AbstractDrawer
{
    Q_OBJECT
public:
    explicit HistogramDrawer(QObject* parent = nullptr);
    void SetBins(const std::vector<uint64_t>& bins);
    void SetRange(uint64_t minimum, uint64_t maximum);
    void SetColor(const QColor& color);
    void Draw(QPainter& painter, const QRect& area) override;

private:
    QBrush m_brush;
    std::vector<uint64_t> m_bins;
    uint64_t m_minimum = 0;
    uint64_t m_maximum = 1000;
};

} // namespace vexawidgets
