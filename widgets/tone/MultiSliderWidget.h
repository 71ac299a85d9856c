#pragma once

#include "widgets/tone/DragEventType.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

class QSvgRenderer;

namespace vexawidgets {

// A horizontal slider with any number of independent handles, drawn as
// circles or as SVG images. It keeps no order between the handles: owners
// correct values with SetSliderValue in answer to the change signal.
class MultiSliderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MultiSliderWidget(QWidget* parent = nullptr);
    ~MultiSliderWidget() override;

    void SetMinimum(int minimum);
    void SetMaximum(int maximum);
    // New handles spread evenly from minimum (black) to maximum (white).
    void SetSliderCount(size_t count);
    // Clamped to the range, silently; an unknown index is ignored.
    void SetSliderValue(size_t index, int value);
    int GetSliderValue(size_t index) const;
    size_t GetSliderCount() const { return m_sliders.size(); }
    QColor GetSliderColor(size_t index) const;
    // An image that does not load leaves the handle as it was.
    void SetSliderSvg(size_t index, const QString& fileName);

    QSize sizeHint() const override;

signals:
    void SignalSliderChangeEvent(DragEventType eventType, size_t sliderIndex, int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Slider
    {
        int value = 0;
        int trackStart = 0;
        int trackEnd = 255;
        QColor color;
        QRect rect;
    };

    void SpreadEvenly();
    void LayOut();
    int MoveSliderTo(size_t index, int x);
    // The handle whose centre is horizontally nearest; the size when none.
    size_t NearestSlider(int x) const;

    int m_minimum = 0;
    int m_maximum = 100;
    std::vector<Slider> m_sliders;
    std::vector<std::shared_ptr<QSvgRenderer>> m_renderers;
    bool m_dragging = false;
    size_t m_draggedSlider = 0;
};

} // namespace vexawidgets
