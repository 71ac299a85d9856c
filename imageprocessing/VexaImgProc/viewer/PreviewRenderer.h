#pragma once

#include <QColor>
#include <QImage>

#include <opencv2/core.hpp>

#include <memory>

namespace VexaRender {
class IEventHandler;
class IRenderManager;
struct TaskUserData;
} // namespace VexaRender

namespace VexaImgProc {

class IImageCache;
class ImgProcLib;
class PreviewView;
class Zoomer;

// How start-up sets up the preview.
struct PreviewSettings
{
    QColor panelBackground{Qt::white};
    QColor pictureBackground{Qt::white};
    QColor cropLineColor{Qt::white};
    float cropLineWidth = 1.0f;
    int verticalGuideLines = 2;
    int horizontalGuideLines = 2;
    int viewAspectWidth = 1;
    int viewAspectHeight = 1;
    int marginTop = 10;
    int marginLeft = 10;
    int marginBottom = 10;
    int marginRight = 10;
};

// Shows the photo being edited: picks the frame and the cache it comes
// from, keeps the GPU picture in step with the colour settings, transform
// and editing mode, binds the input handlers to the preview views and runs
// the per-frame step of the zoom animation and the view handlers. A frame
// that stays on screen for 11 frames in a row is redrawn once from the
// full-size cache. GUI thread only.
class PreviewRenderer
{
public:
    static constexpr int UpgradeRepeats = 11;

    PreviewRenderer(ImgProcLib* engine, VexaRender::IRenderManager* manager);
    // Removes the update task from the scheduler.
    ~PreviewRenderer();
    PreviewRenderer(const PreviewRenderer&) = delete;
    PreviewRenderer& operator=(const PreviewRenderer&) = delete;

    void Init(const PreviewSettings& settings);
    void Refresh();
    // Refresh without resizing to the views (after colour changes).
    void RefreshFilters();
    // Shows the held frame again with the context's flags.
    void UpdateTexture();
    void ShowImage(const cv::Mat& frame, bool colour, bool sharpen);
    void RefreshOverlay();
    void SetOverlayImage(const QImage& overlay);
    void SetSource(int cacheType);
    void ShowFrame(int displayIndex);
    void SetDualView(bool dual);
    bool SetLayerColors(int index, const QColor& key, const QColor& display, bool enabled);
    void SetEventHandler(std::shared_ptr<VexaRender::IEventHandler> handler);
    void ResetHandlers();
    void ResetZoom();
    void ResetSpin();
    void BeginZoomIn();
    void BeginZoomOut();
    void FinishZoomIn();
    void FinishZoomOut();
    void UpdateViewMatrices();
    void OnFrame(float seconds);

    PreviewView& View() { return *m_view; }
    Zoomer& GetZoomer() { return *m_zoomer; }
    IImageCache* SourceCache() const { return m_sourceCache.get(); }
    int SourceCacheType() const { return m_sourceCacheType; }
    int CurrentIndex() const { return m_currentIndex; }
    const cv::Mat& HeldFrame() const { return m_heldFrame; }
    bool IsUpgraded() const { return m_upgraded; }
    int RepeatCount() const { return m_repeatCount; }
    // How many times a frame went to the GPU (a picture upload).
    int UploadCount() const { return m_uploads; }

private:
    void Show(const cv::Mat& frame, bool colour, bool sharpen);
    void SetFramePosition();
    void ResizeMask(const cv::Mat& frame);
    int SourceCount() const;

    ImgProcLib* m_engine;
    VexaRender::IRenderManager* m_manager;
    std::unique_ptr<PreviewView> m_view;
    const void* m_updateTask = nullptr;
    std::shared_ptr<VexaRender::TaskUserData> m_taskData;
    std::shared_ptr<IImageCache> m_sourceCache;
    int m_currentIndex = -1;
    cv::Mat m_heldFrame;
    std::unique_ptr<Zoomer> m_zoomer;
    int m_sourceCacheType = 2;
    int m_repeatCount = 0;
    bool m_upgraded = false;
    int m_uploads = 0;
};

} // namespace VexaImgProc
