#pragma once

#include "render/core/IRenderWidget.h"

// A render widget that reports a set size in device pixels and nothing else.
class FixedSizeWidget : public VexaRender::IRenderWidget
{
public:
    explicit FixedSizeWidget(QSize pixelSize)
        : pixelSize(pixelSize)
    {
    }
    void SetEventHandler(std::weak_ptr<VexaRender::IEventHandler>) override {}
    QPoint ToDevicePixels(const QPoint& p) const override { return p; }
    QPoint ToLogicalPixels(const QPoint& p) const override { return p; }
    QPointF ToDevicePixels(const QPointF& p) const override { return p; }
    QSize GetPixelSize() const override { return pixelSize; }
    int GetContentOffsetX() const override { return 0; }
    void SetContentOffsetX(int) override {}

    QSize pixelSize;
};
