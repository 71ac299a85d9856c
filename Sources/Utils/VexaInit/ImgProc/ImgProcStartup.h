#pragma once

#include <functional>

namespace VexaImgProc {
class ImgProcLib;
}

namespace VexaRender {
class IRenderManager;
class IRenderWidget;
} // namespace VexaRender

// Hands the image and colour processors to the engine's colour settings;
// returns the start-up status (0, or 42 after logging why not).
using ImgProcProcessorInstaller = std::function<int(VexaImgProc::ImgProcLib& engine)>;

// The processors made by the GPU-filter factory: the one place start-up
// builds them.
int InstallGpuProcessors(VexaImgProc::ImgProcLib& engine);

// Initialises the engine on the render manager and widget, checks that it
// is complete, configures its parts from the settings (preview, margin 20,
// JPEG options, profile file, zoom permission, progress) and last installs
// the processors. 0 when all went well; 42 (image-processing check failed)
// after logging the step that failed.
int StartImgProcLib(VexaImgProc::ImgProcLib& engine, VexaRender::IRenderManager* manager,
                    VexaRender::IRenderWidget* widget, const ImgProcProcessorInstaller& installProcessors);

// The label a viewer task's progress is shown with: kinds 0 and 2 load, 3
// saves, any other processes.
const char* ImgProcProgressLabel(int kind);
