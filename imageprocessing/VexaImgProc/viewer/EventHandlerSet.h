#pragma once

#include <memory>

namespace VexaImgProc {

class ClickHandler;
class DrawHandler;
class EmptyHandler;
class ImageViewHandler;
class ImgProcLib;
class SelectCropHandler;
class ZoomedPanHandler;
class ZoomProcessHandler;

// One shared instance of each of the viewer's input handlers; the preview
// renderer and the handler switcher hand them to the views.
class EventHandlerSet
{
public:
    explicit EventHandlerSet(ImgProcLib* engine);
    // Releases the handlers in reverse order.
    ~EventHandlerSet();
    EventHandlerSet(const EventHandlerSet&) = delete;
    EventHandlerSet& operator=(const EventHandlerSet&) = delete;

    std::shared_ptr<ImageViewHandler> GetImageView() const { return m_imageView; }
    std::shared_ptr<ClickHandler> GetClick() const { return m_click; }
    std::shared_ptr<DrawHandler> GetDraw() const { return m_draw; }
    std::shared_ptr<SelectCropHandler> GetSelectCrop() const { return m_selectCrop; }
    std::shared_ptr<EmptyHandler> GetEmpty() const { return m_empty; }
    std::shared_ptr<ZoomedPanHandler> GetZoomedPan() const { return m_zoomedPan; }
    std::shared_ptr<ZoomProcessHandler> GetZoomProcess() const { return m_zoomProcess; }

private:
    ImgProcLib* m_engine;
    std::shared_ptr<ImageViewHandler> m_imageView;
    std::shared_ptr<ClickHandler> m_click;
    std::shared_ptr<DrawHandler> m_draw;
    std::shared_ptr<SelectCropHandler> m_selectCrop;
    std::shared_ptr<EmptyHandler> m_empty;
    std::shared_ptr<ZoomedPanHandler> m_zoomedPan;
    std::shared_ptr<ZoomProcessHandler> m_zoomProcess;
};

} // namespace VexaImgProc
