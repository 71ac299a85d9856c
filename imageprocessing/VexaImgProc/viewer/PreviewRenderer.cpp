/*
 * Keeps one unprocessed frame and turns it into what the preview draws: ShowFrame picks it from
 * the source cache, Show uploads a copy of it, colour-processed on request, and UpdateViewMatrices
 * hands over the transform's matrices. Changed settings go through UpdateTexture, which repeats
 * this with the held frame, so nothing is reread from the cache. The zoom steps pair up:
 * BeginZoomIn drops the held frame and FinishZoomOut reads it again. Init has to run first, since
 * it sets up the view and registers OnFrame with the scheduler. Engine parts are looked up when
 * needed and may be null, in which case their step is skipped.
 */
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomProcessHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ZoomedPanHandler.h"
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"
#include "render/core/IRenderManager.h"
#include "render/scheduler/IScheduler.h"

namespace VexaImgProc {

namespace {

// Packs the adjusted matrix into floats 0 to 15 and the base matrix into 16 to 31, the halves
// PreviewScene draws the photo and the overlay with.
PreviewScene::MatrixPair ScenePair(const MatrixPair& pair)
{
    PreviewScene::MatrixPair scene{};
    std::copy(pair.adjusted.begin(), pair.adjusted.end(), scene.begin());
    std::copy(pair.base.begin(), pair.base.end(), scene.begin() + 16);
    return scene;
}

// Mixes the two pairs float by float: t = 0 gives from, t = 1 gives to. With t = 0.25 a value
// going from 1 to 3 becomes 0.75 * 1 + 0.25 * 3 = 1.5.
PreviewScene::MatrixPair Blend(const MatrixPair& from, const MatrixPair& to, float t)
{
    const PreviewScene::MatrixPair a = ScenePair(from);
    const PreviewScene::MatrixPair b = ScenePair(to);
    PreviewScene::MatrixPair blended{};
    for (std::size_t k = 0; k < blended.size(); ++k)
        blended[k] = (1.0f - t) * a[k] + t * b[k];
    return blended;
}

} // namespace

PreviewRenderer::PreviewRenderer(ImgProcLib* engine, VexaRender::IRenderManager* manager)
    : m_engine(engine)
    , m_manager(manager)
    , m_view(std::make_unique<PreviewView>(engine, manager))
    , m_taskData(std::make_shared<VexaRender::TaskUserData>())
    , m_zoomer(std::make_unique<Zoomer>(engine))
{
    // The scheduler callback finds its way back to this object through owner, so it is set before
    // Init can register the task.
    m_taskData->owner = this;
}

// The task goes first, while the members OnFrame works on still exist; they are destroyed after
// this body.
PreviewRenderer::~PreviewRenderer()
{
    VexaRender::IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (scheduler && m_updateTask)
        scheduler->RemoveDrawTask(m_updateTask);
}

void PreviewRenderer::Init(const PreviewSettings& settings)
{
    m_view->Init();
    m_view->SetPanelBackground(settings.panelBackground);
    m_view->SetBackgroundColor(settings.pictureBackground);
    m_view->SetViewAspect(settings.viewAspectWidth, settings.viewAspectHeight);
    m_view->SetPanelMargins(settings.marginTop, settings.marginLeft, settings.marginBottom, settings.marginRight);
    m_view->Overlay().SetGuides(settings.verticalGuideLines, settings.horizontalGuideLines);
    m_view->Overlay().SetCropLine(settings.cropLineColor, settings.cropLineWidth);
    VexaRender::IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    // A second Init applies the new settings but adds no second task, which would step the
    // animations twice per frame.
    if (scheduler && !m_updateTask) {
        m_updateTask = scheduler->AddDrawTask(
            [](float seconds, VexaRender::IRenderManager*, std::weak_ptr<VexaRender::TaskUserData> weak) {
                // The callback gets a weak pointer: once the task data is gone, the lock gives
                // null and the frame does nothing.
                const auto data = weak.lock();
                if (auto* renderer = data ? static_cast<PreviewRenderer*>(data->owner) : nullptr)
                    renderer->OnFrame(seconds);
            },
            m_taskData);
    }
    Refresh();
}

void PreviewRenderer::Refresh()
{
    m_view->ResizeToViews();
    RefreshFilters();
}

void PreviewRenderer::RefreshFilters()
{
    m_view->UpdateLayerUniforms();
    UpdateTexture();
    RefreshOverlay();
}

void PreviewRenderer::UpdateTexture()
{
    const EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    const cv::Mat held = m_heldFrame;
    // Without an editing context both flags are false, so the frame is shown with neither colour
    // processing nor sharpening.
    Show(held, context && context->ProcessColors(), context && context->ShaderSharpening());
}

// The held frame shares its pixels with the caller's cv::Mat, so writing into that Mat later would
// change what the next redraw shows. The flags given here last until the next UpdateTexture, which
// takes the context's.
void PreviewRenderer::ShowImage(const cv::Mat& frame, bool colour, bool sharpen)
{
    m_heldFrame = frame;
    Show(frame, colour, sharpen);
}

// An empty frame uploads nothing, but the sharpening flag, background colour and matrices are
// still updated around the picture already there. BeginZoomIn relies on this.
void PreviewRenderer::Show(const cv::Mat& frame, bool colour, bool sharpen)
{
    m_view->SetSharpen(sharpen);
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    ColorSettings* colours = m_engine ? m_engine->FindColorSettings() : nullptr;
    if (!frame.empty()) {
        if (transform)
            transform->SetImageSize(frame.cols, frame.rows);
        // Processing works on a clone, so the held frame stays as it was read and repeated redraws
        // don't pile one adjustment on another.
        cv::Mat work = frame.clone();
        if (colour && colours)
            colours->ProcessImage(work, sharpen);
        m_view->SetImage(work);
        ++m_uploads;
    }
    if (colours)
        m_view->SetBackgroundColor(colour ? colours->GetAdjustmentColor() : colours->GetBackgroundColor());
    // Comes last, so that the matrices are fetched after the transform has the new image size.
    UpdateViewMatrices();
}

// Scene A moves from the crop view to the zoom view by the zoomer's progress, while scene B stays
// on the full view. Without a transform the earlier matrices stay.
void PreviewRenderer::UpdateViewMatrices()
{
    const ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    if (!transform)
        return;
    m_view->SetSceneAMatrices(ScenePair(transform->GetCropTextureMatrices()),
                              Blend(transform->GetCropViewMatrices(), transform->GetZoomMatrices(), m_zoomer->Progress()));
    m_view->SetSceneBMatrices(ScenePair(transform->GetFullTextureMatrices()), ScenePair(transform->GetFullViewMatrices()));
}

void PreviewRenderer::RefreshOverlay()
{
    const EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    MaskPainter* painter = m_engine ? m_engine->FindMaskPainter() : nullptr;
    if (context && context->ShowMaskLayer() && painter)
        m_view->SetOverlay(painter->GetMaskCopy());
    else
        m_view->ClearOverlay();
}

void PreviewRenderer::SetOverlayImage(const QImage& overlay)
{
    m_view->SetOverlay(overlay);
}

int PreviewRenderer::SourceCount() const
{
    return m_sourceCache ? int(m_sourceCache->Count()) : 0;
}

void PreviewRenderer::ResizeMask(const cv::Mat& frame)
{
    if (MaskPainter* painter = m_engine ? m_engine->FindMaskPainter() : nullptr) {
        painter->InitMask(frame.cols, frame.rows);
        painter->Redraw();
    }
}

// Switches caches and keeps the place in the series where it can. With 36 frames in the new cache
// an old index of 5 is kept, while 40 falls back to 0. When the cache is null, empty or can't give
// its first frame, the index stays -1 and the held frame remains.
void PreviewRenderer::SetSource(int cacheType)
{
    const int oldIndex = m_currentIndex;
    m_repeatCount = 0;
    m_upgraded = false;
    // With -1, ShowFrame(0) below counts as a new frame and reads from the new cache instead of
    // being taken for a repeat.
    m_currentIndex = -1;
    ImageCacheSet* caches = m_engine ? m_engine->GetCacheSet() : nullptr;
    m_sourceCache = caches ? caches->GetCache(cacheType) : nullptr;
    m_sourceCacheType = cacheType;

    m_zoomer->Reset();
    m_view->ResetHandlers();
    m_view->ResizeToViews();
    m_view->UpdateLayerUniforms();
    UpdateTexture();
    RefreshOverlay();

    const int count = SourceCount();
    cv::Mat first;
    // SourceCount gives 0 for a null cache, so the count test also guards the call after it.
    if (count < 1 || !m_sourceCache->GetImage(0, first))
        return;
    ResizeMask(first);
    int target = 0;
    if (oldIndex > 0 && oldIndex < count) {
        // The frame on screen stays; it is reread only by the repeat rule.
        m_currentIndex = oldIndex;
        SetFramePosition();
        target = oldIndex;
    }
    ShowFrame(target);
}

// Handles either a repeat of the current index or a change of frame. Repeats 1 to 10 only raise
// the count; the 11th swaps in the frame from the uncompressed cache. An index outside the source
// leaves picture and index alone and restarts the count.
void PreviewRenderer::ShowFrame(int index)
{
    if (index == m_currentIndex && m_sourceCache) {
        // Cache type 0 alone is upgraded, and once per stay on a frame.
        if (m_sourceCacheType != 0 || m_upgraded)
            return;
        if (++m_repeatCount < UpgradeRepeats)
            return;
        ImageCacheSet* caches = m_engine ? m_engine->GetCacheSet() : nullptr;
        const auto full = caches ? caches->GetCache(UncompressedImages) : nullptr;
        cv::Mat frame;
        // The full cache may be shorter or fail to give this frame. The count is then left as it
        // is, so the next repeat tries again.
        if (full && index >= 0 && index < full->Count() && full->GetImage(index, frame)) {
            m_currentIndex = index;
            SetFramePosition();
            m_heldFrame = frame;
            m_repeatCount = 0;
            m_upgraded = true;
            UpdateTexture();
            RefreshOverlay();
        }
        return;
    }
    if (m_sourceCache && index >= 0 && index < SourceCount()) {
        // Stored before SetFramePosition, which reads it; both come before UpdateTexture so that
        // the matrices are fetched for the new frame.
        m_currentIndex = index;
        SetFramePosition();
        cv::Mat frame;
        m_sourceCache->GetImage(index, frame);
        m_heldFrame = frame;
        m_upgraded = false;
        m_repeatCount = 0;
        UpdateTexture();
        return;
    }
    m_upgraded = false;
    m_repeatCount = 0;
}

// Turns the current index into a position along the series by way of the frames order: with 36
// frames and an order value of 7 it is 7 / 35 = 0.2. An index outside the order gives 0.
void PreviewRenderer::SetFramePosition()
{
    ImageTransform* transform = m_engine ? m_engine->FindTransform() : nullptr;
    ImageCacheSet* caches = m_engine ? m_engine->GetCacheSet() : nullptr;
    if (!transform)
        return;
    const std::vector<int32_t> order = caches ? caches->GetFramesOrder() : std::vector<int32_t>();
    const int n = int(order.size());
    // A single frame stands at the start (n - 1 would be 0).
    if (m_currentIndex >= 0 && m_currentIndex < n && n > 1)
        transform->SetFramePosition(float(order[std::size_t(m_currentIndex)]) / float(n - 1));
    else
        transform->SetFramePosition(0.0f);
}

void PreviewRenderer::SetDualView(bool dual)
{
    m_view->SetDualView(dual);
}

bool PreviewRenderer::SetLayerColors(int index, const QColor& key, const QColor& display, bool enabled)
{
    const bool changed = m_view->SetLayerColors(index, key, display, enabled);
    // The redraw happens even when the view reports no change.
    UpdateTexture();
    return changed;
}

void PreviewRenderer::SetEventHandler(std::shared_ptr<VexaRender::IEventHandler> handler)
{
    m_view->SetEventHandler(std::move(handler));
}

void PreviewRenderer::ResetHandlers()
{
    m_view->ResetHandlers();
}

void PreviewRenderer::ResetZoom()
{
    m_zoomer->Reset();
    m_view->ResetHandlers();
}

void PreviewRenderer::ResetSpin()
{
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (auto imageView = handlers ? handlers->GetImageView() : nullptr)
        imageView->ResetSpin();
}

// Releasing the held frame makes Show skip the upload, so the last picture stays while sharpening
// is turned off and the background takes the adjustment colour. The zoom handler takes over input
// before the animation starts.
void PreviewRenderer::BeginZoomIn()
{
    m_heldFrame.release();
    Show(m_heldFrame, true, false);
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (handlers)
        m_view->SetEventHandler(handlers->GetZoomProcess());
    m_zoomer->StartZoomIn(m_currentIndex);
}

void PreviewRenderer::BeginZoomOut()
{
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (handlers)
        m_view->SetEventHandler(handlers->GetZoomProcess());
    m_zoomer->StartZoomOut();
}

// The pan is centred before its handler is bound, so input starts from the centred position.
// Without a pan handler the zoom handler stays bound.
void PreviewRenderer::FinishZoomIn()
{
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (auto pan = handlers ? handlers->GetZoomedPan() : nullptr) {
        pan->CenterPan();
        m_view->SetEventHandler(pan);
    }
}

// Fetches the frame BeginZoomIn let go from the source cache and sets the mask up at that frame's
// size again. The repeat count starts over, so the frame can be upgraded anew. If the read fails,
// the held frame and the mask are left as they are.
void PreviewRenderer::FinishZoomOut()
{
    m_repeatCount = 0;
    m_upgraded = false;
    m_zoomer->Reset();
    m_view->ResetHandlers();
    cv::Mat frame;
    if (m_sourceCache && m_sourceCache->GetImage(m_currentIndex, frame)) {
        m_heldFrame = frame;
        ResizeMask(frame);
    }
    m_view->UpdateLayerUniforms();
    UpdateTexture();
    RefreshOverlay();
}

// One thing moves per frame: a running zoom wins, then panning in zoomed mode, then the spin. The
// zoom needs no handlers, so it is tested before their null check.
void PreviewRenderer::OnFrame(float seconds)
{
    if (m_zoomer->IsBusy()) {
        m_zoomer->Animate(seconds);
        return;
    }
    const EditingContext* context = m_engine ? m_engine->GetEditingContext() : nullptr;
    EventHandlerSet* handlers = m_engine ? m_engine->GetHandlers() : nullptr;
    if (!handlers)
        return;
    if (context && context->Mode() == ModeZoomed) {
        if (auto pan = handlers->GetZoomedPan())
            pan->AnimatePan(seconds);
        return;
    }
    if (auto imageView = handlers->GetImageView())
        imageView->UpdateSpin(seconds);
}

} // namespace VexaImgProc
