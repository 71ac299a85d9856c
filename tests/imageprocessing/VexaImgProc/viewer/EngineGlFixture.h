#pragma once

// An engine initialised on a real render manager and its shown widget,
// with a photo series in its caches: frame k is dark with a bright marker
// whose left edge is at MarkerX(k), wider than the preview's 1024 pixels so
// that preview and full-size frames differ.
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "render/multiview/View.h"
#include "render/surface/RenderSurface.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/imageprocessing/VexaImgProc/viewer/ViewerGlFixture.h"
#include "tests/support/TempDir.h"

#include <opencv2/imgproc.hpp>

#include <future>

namespace viewertest {

constexpr int kFullWidth = 1100;
constexpr int kFullHeight = 200;

inline int MarkerX(int k)
{
    return 10 + 29 * k;
}

inline cv::Mat MarkedFrame(int k)
{
    cv::Mat frame(kFullHeight, kFullWidth, CV_8UC3, cv::Scalar(40, 40, 40));
    cv::rectangle(frame, cv::Rect(MarkerX(k), 0, 20, kFullHeight), cv::Scalar(250, 250, 250), cv::FILLED);
    return frame;
}

// Which marker a frame (preview or full size) shows: its brightest column
// scaled back to full-size pixels, as a frame index; -1 without a marker.
inline int MarkerOf(const cv::Mat& frame)
{
    if (frame.empty())
        return -1;
    const double scale = double(kFullWidth) / frame.cols;
    for (int x = 0; x < frame.cols; ++x)
        if (frame.at<cv::Vec3b>(frame.rows / 2, x)[0] > 200) {
            const double full = x * scale;
            return int((full - 10 + 14) / 29);
        }
    return -1;
}

class EngineGl : public ViewerGl
{
protected:
    void SetUp() override
    {
        ViewerGl::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        widget = manager->GetWidget();
        ShowWidget(widget, QSize(400, 200));
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(engine->Init(manager, widget));
        ASSERT_TRUE(engine->IsComplete());
        engine->GetPreviewRenderer()->Init(VexaImgProc::PreviewSettings());
        engine->GetEditingContext()->SetZoomInAllowed(true);
        engine->Caches().SetCacheFolder(QString::fromStdString(cacheDir.Path()));
        if (const int frames = ShowScreenFrames()) {
            FillFrames(frames);
            Context().HandleZoomAction(VexaImgProc::ModeShow);
            RenderFrame(); // lays the views out
            Renderer().Refresh();
        }
    }
    // The photo series the show screen opens with; none for 0.
    virtual int ShowScreenFrames() const { return 0; }
    void ReleaseGlObjects() override
    {
        engine->Shutdown();
        if (widget)
            widget->hide();
    }

    void FillFrames(int count)
    {
        ASSERT_TRUE(engine->Reset());
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(engine->Caches().AddFrame(MarkedFrame(k)));
    }

    void RenderFrame()
    {
        manager->SetUpdateMode(VexaRender::OnDemand);
        manager->StartRendering();
        manager->RequestUpdate();
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), VexaRender::RenderSurface::FrameRequestEvent());
    }

    // Runs the event loop until the future is ready (the zoomer's hand-over
    // arrives as a posted event).
    static bool AwaitOnGuiThread(const std::shared_future<void>& future)
    {
        if (!future.valid())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // The handler the single view hands its input to.
    std::shared_ptr<VexaRender::IEventHandler> ActiveHandler()
    {
        auto view = std::dynamic_pointer_cast<VexaRender::View>(Renderer().View().View(1));
        return view ? view->Handler() : nullptr;
    }

    VexaImgProc::PreviewRenderer& Renderer() { return *engine->GetPreviewRenderer(); }
    VexaImgProc::EditingContext& Context() { return *engine->GetEditingContext(); }

    velmoratest::TempDir cacheDir;
    VexaRender::RenderWidget* widget = nullptr;
};

} // namespace viewertest
