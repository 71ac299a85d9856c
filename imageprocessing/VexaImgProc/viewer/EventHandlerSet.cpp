#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"

#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include "imageprocessing/VexaImgProc/viewer/ClickHandler.h"
#include "imageprocessing/VexaImgProc/viewer/DrawHandler.h"
#include "imageprocessing/VexaImgProc/viewer/EmptyHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomProcessHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomedPanHandler.h"

namespace VexaImgProc {

EventHandlerSet::EventHandlerSet(ImgProcLib* engine)
    : m_engine(engine)
    , m_imageView(std::make_shared<ImageViewHandler>(engine))
    , m_click(std::make_shared<ClickHandler>(engine))
    , m_draw(std::make_shared<DrawHandler>(engine))
    , m_selectCrop(std::make_shared<SelectCropHandler>(engine))
    , m_empty(std::make_shared<EmptyHandler>())
    , m_zoomedPan(std::make_shared<ZoomedPanHandler>(engine))
    , m_zoomProcess(std::make_shared<ZoomProcessHandler>(engine))
{
    // The transform hands its crop to the crop frame whenever the picture's
    // size, flips or turn change, so the frame stays on the pixels it marks,
    // and asks the frame to fit a fixed aspect ratio.
    if (ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr)
        transform->SetCropHandler(m_selectCrop.get());
}

EventHandlerSet::~EventHandlerSet()
{
    m_zoomProcess.reset();
    m_zoomedPan.reset();
    m_empty.reset();
    // A view may still hold the crop handler; the transform lets go of it now.
    if (ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
        transform && transform->CropHandler() == m_selectCrop.get())
        transform->SetCropHandler(nullptr);
    m_selectCrop.reset();
    m_draw.reset();
    m_click.reset();
    m_imageView.reset();
}

} // namespace VexaImgProc
