#pragma once

#include "Sources/Utils/ToneCurves/Histograms.h"
#include "widgets/drawers/AbstractDrawer.h"
#include "widgets/drawers/DrawerStyles.h"

#include <QWidget>

namespace vexawidgets {

class BorderDrawer;
class GridDrawer;
class HistogramDrawer;

struct HistogramWidgetStyle
{
    QColor histogramColor;
    GridStyle grid;
    BorderStyle border;
};

// One channel of an image's histograms over a grid, inside a frame.
class HistogramWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HistogramWidget(QWidget* parent = nullptr);

    void SetStyle(const HistogramWidgetStyle& style);
    void SetHistograms(const vfilter::Histograms& histograms);
    // 1 red, 2 green, 3 blue; any other number shows all channels.
    void SetChannel(int channel);
    int Channel() const { return m_channel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowChannel();

    CompositeDrawer m_root;
    GridDrawer* m_gridDrawer;
    HistogramDrawer* m_histogramDrawer;
    BorderDrawer* m_borderDrawer;
    vfilter::Histograms m_histograms;
    int m_channel = 0;
};

// A black-to-white strip labelling the output range.
class GradientWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GradientWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

} // namespace vexawidgets
