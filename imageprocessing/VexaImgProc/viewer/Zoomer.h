#pragma once

#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"
#include "render/smooth/SmoothVector.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <future>
#include <memory>
#include <mutex>

namespace VexaImgProc {

class ImgProcLib;

// Animates the preview between the fitted view (t = 0) and the zoomed view
// (t = 1) and, when zooming in, loads the full-size frame and its brush
// mask on a worker so that the zoomed view shows full resolution. A result
// that arrives after the viewer left the zoom is dropped. Everything but
// the loading runs on the GUI thread; destruction waits for the worker.
class Zoomer
{
public:
    static constexpr float Rate = 0.15f;
    static constexpr float ArrivalTolerance = 0.001f;

    explicit Zoomer(ImgProcLib* engine);
    ~Zoomer();
    Zoomer(const Zoomer&) = delete;
    Zoomer& operator=(const Zoomer&) = delete;

    bool IsBusy() const { return m_busy; }
    bool IsZoomingIn() const { return m_zoomingIn; }
    // Back to idle at t = 0; a running worker goes on.
    void Reset();
    void StartZoomIn(int index);
    void StartZoomOut();
    void Animate(float seconds);
    float Progress() const { return m_t; }
    // Blocks until a running load has ended (its hand-over stays queued).
    void WaitForWorker();
    // Ready once the last zoom-in's loading has been handed over (or
    // dropped) on the GUI thread.
    std::shared_future<void> LoadingDone() const;

private:
    void LoadFullFrame();
    void OnLoadHandedOver(std::shared_ptr<std::promise<void>> handedOver);
    void OnFullFrameLoaded();

    ImgProcLib* m_engine;
    float m_t = 0.0f;
    const float m_zoomed = 1.0f;
    const float m_unzoomed = 0.0f;
    bool m_busy = false;
    bool m_zoomingIn = false;
    int m_frameIndex = -1;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
    cv::Mat m_loadedFrame;
    QImage m_loadedMask;
    SmoothVector m_smoothing;
    // One loading worker at a time; its hand-over runs on the GUI thread.
    std::unique_ptr<vexathread::TaskRunner> m_runner;
    std::shared_future<void> m_loadingDone;
    mutable std::mutex m_lock;
};

} // namespace VexaImgProc
