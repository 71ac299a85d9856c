#pragma once

#include "render/modes/SensorViewMode.h"
#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <memory>

namespace VexaRender {
class AreaSelectorHandler;
struct TaskUserData;
} // namespace VexaRender

// The sensor's live picture on which the operator drags out a rectangle,
// shown as a translucent red fill while this mode is current (render mode
// 5). The selection is kept in view pixels and in colour-image pixels, both
// inclusive. GUI thread only.
class SelectAreaMode : public SensorViewMode
{
public:
    // A rectangle in colour-image pixels, corners inclusive; all -1 for none.
    struct ImageRect
    {
        int left = -1, top = -1, right = -1, bottom = -1;
        bool operator==(const ImageRect& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };
    // A rectangle in view pixels; x, y -1 and no size for none.
    struct ViewRect
    {
        int x = -1, y = -1, width = 0, height = 0;
        bool operator==(const ViewRect& o) const
        {
            return x == o.x && y == o.y && width == o.width && height == o.height;
        }
    };

    explicit SelectAreaMode(const RenderModeParts& parts);
    ~SelectAreaMode() override;

    // Binds the device, installs a new area handler on the view and takes
    // the colour image size (0 x 0 without a live device).
    void SetDevice(std::weak_ptr<IRecDevice> device) override;
    // Registers the selection paint, once.
    void Activate() override;
    // Removes the selection paint.
    void Deactivate() override;

    // The view pixel the drag starts at.
    void SetAnchor(int x, int y);
    // The moving corner, in view pixels clamped to the view.
    void UpdateSelection(int x, int y);
    // Every subscriber, in order of subscription.
    void NotifySelection() const { m_observers.Notify(); }
    void ResetSelection();

    using AreaObserver = ThreadUnsafeFunctionalObserver<void()>;
    void Subscribe(AreaObserver::Callback callback) { m_observers.Add(std::move(callback)); }
    void ClearSubscribers() { m_observers.Clear(); }

    ImageRect GetImageRect() const { return m_imageRect; }
    ViewRect GetViewRect() const { return m_viewRect; }
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    std::shared_ptr<VexaRender::AreaSelectorHandler> GetHandler() const { return m_handler; }
    bool IsPainting() const { return m_paintTask != nullptr; }

private:
    void Paint(QPainter& painter) const;

    ImageRect m_imageRect;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    ViewRect m_viewRect;
    int m_anchorX = -1;
    int m_anchorY = -1;
    std::shared_ptr<VexaRender::AreaSelectorHandler> m_handler;
    AreaObserver m_observers;
    const void* m_paintTask = nullptr;
    std::shared_ptr<VexaRender::TaskUserData> m_taskData;
};
