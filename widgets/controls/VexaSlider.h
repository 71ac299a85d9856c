#pragma once

#include "widgets/controls/ProxySliderStyle.h"

#include <QSlider>

// The slider of the adjustment and options screens: a left click jumps to
// the click, a double-click returns to the reset value, and each wheel step
// moves one value further than QSlider's own step. Built vertical, as
// QSlider is; forms set the orientation. GUI thread only.
class VexaSlider : public QSlider
{
    Q_OBJECT
public:
    explicit VexaSlider(QWidget* parent = nullptr);
    ~VexaSlider() override;

protected:
    // Clamps the reset value into the current range, keeps the clamped value
    // as the new reset value and moves there.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // One value in the wheel's direction, then QSlider's own wheel step.
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_resetValue = 0;
    ProxySliderStyle m_style;
};
