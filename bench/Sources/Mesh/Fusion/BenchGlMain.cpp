// The main of the benchmarks that draw on the render system. The
// application lives on main's stack and the render system is released
// before it, as in the studio. Left to the exit handlers (a function-local
// static), the application outlived Qt's per-thread OpenGL storage: the
// first makeCurrent creates that storage after the application, so the
// exit handlers destroy it first, and the application's teardown then
// handed its slot to the font cache, took the thread's OpenGL record for a
// font cache and deleted it as one; the program crashed after its results.
#include "bench/support/BenchCheck.h"
#include "bench/Sources/Mesh/Fusion/BenchGlContext.h"

#include "render/system/RenderSystem.h"
#include "Sources/Utils/Tasks/OpenCvLoops/OpenCvLoops.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

namespace {

QApplication* g_application = nullptr;

} // namespace

namespace benchgl {

bool GlReady()
{
    static const bool ready = [] {
        if (!g_application)
            return false;
        RenderSystem::Instance().Init();
        return RenderSystem::Instance().Check();
    }();
    return ready;
}

} // namespace benchgl

int main(int argc, char** argv)
{
    // As the studio has it: OpenCV's loops on the engines' pool.
    vexathread::RunOpenCvLoopsOnPool();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        // Without a display the cases that need none still run. With one,
        // the application takes the offscreen platform, which draws through
        // the same X server and GL driver: these programs show no window,
        // and the xcb platform's event reader would be a thread of its own
        // beside the engines' pool and the driver's.
        // The application keeps a reference to its arguments: they are made
        // before it and outlive it.
        char platformOption[] = "-platform";
        char platformName[] = "offscreen";
        std::vector<char*> arguments(argv, argv + argc);
        arguments.push_back(platformOption);
        arguments.push_back(platformName);
        int argumentCount = static_cast<int>(arguments.size());
        arguments.push_back(nullptr);
        std::unique_ptr<QApplication> application;
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            application = std::make_unique<QApplication>(argumentCount, arguments.data());
        g_application = application.get();
        benchmark::RunSpecifiedBenchmarks();
        // A record never made only releases its empty registry.
        RenderSystem::Instance().Release();
        g_application = nullptr;
    }
    benchmark::Shutdown();
    return benchcheck::ExitStatus();
}
