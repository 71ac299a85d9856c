#pragma once

#include "render/modes/DeviceImageModeBase.h"
#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <QRect>

namespace VexaRender {

// Lets the operator drag out a rectangle on the live image; the rectangle
// is kept in the pixels of the mode's target frame.
class SelectAreaMode : public DeviceImageModeBase
{
public:
    explicit SelectAreaMode(IRenderManager* manager);
    ~SelectAreaMode() override;

    // Binds the view and installs a new area handler on it.
    void Bind(std::weak_ptr<IRecDevice> device) override;

    // The frame the selection is expressed in.
    void SetTargetResolution(int width, int height);
    // The corner the drag started at, in view pixels.
    void SetAnchor(int x, int y);
    // The moving corner, in view pixels: the selection becomes the
    // rectangle of both corners in target pixels; reset when the view has
    // no size.
    void UpdateSelection(int x, int y);
    void ResetSelection() { m_selection = QRect(); }
    QRect GetSelection() const { return m_selection; }

    using AreaObserver = ThreadUnsafeFunctionalObserver<void()>;
    void Subscribe(AreaObserver::Callback callback) { m_observers.Add(std::move(callback)); }
    void ClearSubscribers() { m_observers.Clear(); }
    void NotifySelection() const { m_observers.Notify(); }

private:
    std::shared_ptr<class AreaSelectorHandler> m_handler;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    QRect m_selection;
    AreaObserver m_observers;
};

} // namespace VexaRender
