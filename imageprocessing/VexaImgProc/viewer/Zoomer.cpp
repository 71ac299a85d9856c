/*
 * Runs the zoom animation and the full-size load side by side. StartZoomIn sets the smoothing
 * target and starts the worker, while Animate moves m_t each frame and reports arrival to the
 * editing context. The worker leaves its frame and mask in members guarded by m_lock, and a
 * GUI-thread callback copies them out to the renderer. The two finish independently, so the frame
 * may arrive during the animation or after it.
 */
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"

#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QPainter>

#include <cmath>

namespace VexaImgProc {

Zoomer::Zoomer(ImgProcLib* engine)
    : m_engine(engine)
    , m_smoothing(1, Rate)
    , m_runner(vexathread::TaskRunner::Create())
{
    const float zero = 0.0f;
    m_smoothing.Set(&zero);
}

Zoomer::~Zoomer()
{
    // Has to happen in the destructor body, while every member the worker uses still exists:
    // m_lock is declared after m_runner, so it would be destroyed before it.
    vexathread::DestroyTask(m_runner);
}

void Zoomer::Reset()
{
    m_t = 0.0f;
    m_busy = false;
    m_zoomingIn = false;
    const float zero = 0.0f;
    m_smoothing.Set(&zero);
    m_previewWidth = 0;
    m_previewHeight = 0;
}

void Zoomer::WaitForWorker()
{
    vexathread::WaitTask(m_runner.get());
}

std::shared_future<void> Zoomer::LoadingDone() const
{
    return m_loadingDone;
}

void Zoomer::StartZoomIn(int index)
{
    // Set before the task starts, because the worker reads it in LoadFullFrame.
    m_frameIndex = index;
    m_busy = true;
    m_zoomingIn = true;
    ImageCacheSet* caches = m_engine ? m_engine->GetCacheSet() : nullptr;
    const auto preview = caches ? caches->GetCache(PreviewImages) : nullptr;
    cv::Mat frame;
    if (preview && preview->GetImage(index, frame)) {
        m_previewWidth = frame.cols;
        m_previewHeight = frame.rows;
    }
    m_smoothing.SetTarget(&m_zoomed);
    // Each zoom-in gets its own promise and future. std::promise can't be copied, so a shared
    // pointer carries it to the callback.
    auto handedOver = std::make_shared<std::promise<void>>();
    m_loadingDone = handedOver->get_future().share();
    m_runner->SetTask(&Zoomer::LoadFullFrame, this)->Run(&Zoomer::OnLoadHandedOver, this, handedOver);
}

void Zoomer::StartZoomOut()
{
    // m_t is left alone, so a zoom-in turned back at 0.6 runs down from 0.6 without a jump.
    m_busy = true;
    m_zoomingIn = false;
    m_smoothing.SetTarget(&m_unzoomed);
}

void Zoomer::LoadFullFrame()
{
    ImageCacheSet* caches = m_engine ? m_engine->GetCacheSet() : nullptr;
    const auto full = caches ? caches->GetCache(UncompressedImages) : nullptr;
    cv::Mat frame;
    if (!full || !full->GetImage(m_frameIndex, frame))
        return;
    QImage mask(frame.cols, frame.rows, QImage::Format_RGBA8888);
    if (MaskPainter* painter = m_engine->FindMaskPainter()) {
        QPainter on(&mask);
        painter->DrawTo(on, QRect(0, 0, frame.cols, frame.rows));
    } else {
        mask.fill(Qt::transparent);
    }
    // Taken only after the slow fetching and drawing, so the GUI thread never waits long for it.
    // Assigning a cv::Mat shares the pixels and does not copy them.
    std::lock_guard<std::mutex> lock(m_lock);
    m_loadedFrame = frame;
    m_loadedMask = mask;
}

void Zoomer::OnLoadHandedOver(std::shared_ptr<std::promise<void>> handedOver)
{
    // Fulfilled even when no frame was loaded or the result is about to be dropped, so a waiter is
    // released in those cases too.
    handedOver->set_value();
    OnFullFrameLoaded();
}

void Zoomer::OnFullFrameLoaded()
{
    const EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr;
    // The viewer may have left the zoom while the worker ran; showing the frame then would put the
    // full-size picture into another mode.
    if (!context || !renderer || (context->Mode() != ModeZoomingIn && context->Mode() != ModeZoomed))
        return;
    cv::Mat frame;
    QImage mask;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        frame = m_loadedFrame;
        mask = m_loadedMask;
    }
    if (frame.empty())
        return;
    renderer->ShowImage(frame, true, false);
    // The renderer now holds the full-size frame, but the transform goes on measuring in preview
    // pixels, as it did when the animation began.
    if (ImageTransform* transform = m_engine->FindTransform())
        transform->SetImageSize(m_previewWidth, m_previewHeight);
    renderer->SetOverlayImage(mask);
}

void Zoomer::Animate(float seconds)
{
    m_smoothing.Step(seconds);
    m_t = m_smoothing.Current()[0];
    EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    // The value closes in on its target gradually, so arrival is judged by tolerance: 0.9995 lies
    // within 0.001 of 1 and snaps to exactly 1. The flags are cleared before the context is told,
    // so it finds the zoomer idle. Once at rest at 1, neither branch matches.
    if (m_zoomingIn && std::fabs(m_t - m_zoomed) < ArrivalTolerance) {
        m_t = m_zoomed;
        m_busy = false;
        m_zoomingIn = false;
        if (context)
            context->HandleZoomAction(ModeZoomed);
        if (transform)
            transform->SetImageSize(m_previewWidth, m_previewHeight);
    } else if (!m_zoomingIn && std::fabs(m_t - m_unzoomed) < ArrivalTolerance) {
        m_t = m_unzoomed;
        m_busy = false;
        m_zoomingIn = false;
        if (context)
            context->HandleZoomAction(ModeShow);
    }
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->UpdateViewMatrices();
}

} // namespace VexaImgProc
