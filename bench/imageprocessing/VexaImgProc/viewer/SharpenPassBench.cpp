// The preview's sharpen pass on a 24-megapixel frame (6000 x 4000) against
// OpenCV's filter2D with the same kernel on the CPU. Needs an X server with
// OpenGL (xvfb-run); the counter "vs_filter2D" of the GPU run is its time
// over filter2D's.
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewScene.h"
#include "imageprocessing/VexaImgProc/viewer/ViewerPrograms.h"
#include "render/core/RenderRegistry.h"
#include "render/system/RenderManager.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <memory>

namespace {

// The photo size shared by both benchmarks: the GPU output is resized to it, so the pass sharpens
// as many pixels as filter2D does.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// Used both for the CPU kernel and for the engine's setting; the two times compare only while both
// read the same value.
constexpr float kSharpness = 0.4f;

cv::Mat Photo()
{
    cv::Mat photo(kHeight, kWidth, CV_8UC3);
    cv::randu(photo, 0, 256);
    return photo;
}

// Mean seconds of one filter2D call, left here for BM_PreviewSharpenPass. It stays 0 when the CPU
// benchmark is filtered out or has not run yet, and the ratio is then left out, so the CPU
// benchmark must be registered first.
double g_filter2DSeconds = 0;

void BM_Filter2DSharpen(benchmark::State& state)
{
    const cv::Mat photo = Photo();
    cv::Mat kernel(3, 3, CV_32F, cv::Scalar(-kSharpness));
    // The weights sum to 1, so flat areas keep their brightness: at 0.4 the centre is 1 + 3.2 =
    // 4.2 and its eight neighbours take away 3.2.
    kernel.at<float>(1, 1) = 1 + 8 * kSharpness;
    cv::Mat out;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cv::filter2D(photo, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data);
    }
    g_filter2DSeconds = total / double(state.iterations());
}
BENCHMARK(BM_Filter2DSharpen)->Unit(benchmark::kMillisecond);

void BM_PreviewSharpenPass(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("OpenGL needs an X server (DISPLAY)");
        return;
    }
    // QApplication keeps references to argc and argv, so they must live as long as it does. The
    // statics also keep a second call of this function from making a second application.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    namespace reg = VexaRender::RenderRegistry;
    if (!reg::CreateManagerList()) {
        state.SkipWithError("no render manager list");
        return;
    }
    VexaRender::RenderManager* manager = reg::CreateManager();
    if (!manager || !manager->MakeCurrent() || !VexaImgProc::RegisterViewerPrograms(manager->GetShadersPool())) {
        state.SkipWithError("no OpenGL render manager");
        reg::DestroyManagers();
        return;
    }
    {
        // The engine and the scene live in this inner block so that both are destroyed before
        // DestroyManagers takes away the manager the scene was given.
        VexaImgProc::ImgProcLib engine;
        engine.GetColorSettings().SetSharpness(kSharpness);
        VexaImgProc::PreviewScene scene(&engine, manager);
        scene.Init();
        scene.Resize(kWidth, kHeight);
        scene.SetImage(Photo());
        scene.ClearOverlay();
        QOpenGLFunctions* gl = manager->GetContext()->functions();
        double total = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            scene.Render();
            // Waits until the GPU has finished; without it the clock would mostly measure the
            // queuing of commands.
            gl->glFinish();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // The ratio is mean seconds per render over mean seconds per filter2D call: 0.25 would
        // mean the GPU pass takes a quarter of the CPU's time.
        if (!scene.OutputTexture())
            state.SkipWithError("framebuffers of that size could not be made");
        else if (g_filter2DSeconds > 0)
            state.counters["vs_filter2D"] = total / double(state.iterations()) / g_filter2DSeconds;
    }
    reg::DestroyManagers();
}
BENCHMARK(BM_PreviewSharpenPass)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
