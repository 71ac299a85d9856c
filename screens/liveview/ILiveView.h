#pragma once

class QGridLayout;
class QLayout;

namespace liveview {

// How a home screen shows the live device picture: the one render widget of
// the render system goes into the screen's layout, every registered device
// is bound to the device feeder and the render mode of the picture is
// selected. A screen shows a view only while it is not shown (a new view, or
// after Hide or Stop). GUI thread only.
class ILiveView
{
public:
    virtual ~ILiveView() = default;

    // Every registered device at once.
    virtual void ShowAll(QGridLayout* layout) = 0;
    // The selected device's picture.
    virtual void Show(QGridLayout* layout) = 0;
    virtual void ClearRenderMode() = 0;
    // The render widget leaves the layout; the devices stay bound.
    virtual void Hide(QLayout* layout) = 0;
    // As Hide, then every device is unbound and the device views dropped.
    virtual void Stop(QLayout* layout) = 0;
    virtual void SetDepthView(bool depth) = 0;
};

} // namespace liveview
