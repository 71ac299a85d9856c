/*
 * Brings the image-processing engine up step by step and ends at the first step that fails, with
 * one status shared by all of them. StartImgProcLib initialises and checks the engine, copies the
 * view settings into its parts and then runs the installer it was handed. InstallGpuProcessors has
 * the signature of such an installer and takes its processors from a factory. Progress arrives
 * later, through a callback that picks a label by task kind and passes the fraction on to the log
 * hub.
 */
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"

#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QString>

#include <string>

namespace {

// The returned code is the same for every step, so the logged text is the one thing that tells the
// failures apart.
int Fail(const char* text)
{
    LogHub::LogCString(text, false);
    return StartupStatus::ImageProcessingCheckFailed;
}

VexaImgProc::PreviewSettings PreviewSettingsFromImage3DView()
{
    const Image3DViewParams& view = Settings::Image3DView();
    VexaImgProc::PreviewSettings settings;
    settings.panelBackground = Qt::white;
    settings.pictureBackground = Qt::white;
    settings.cropLineColor = QColor(view.CropRectLineColor);
    settings.cropLineWidth = view.CropRectLineWidth;
    settings.verticalGuideLines = view.CropRectInnerHorLines;
    settings.horizontalGuideLines = view.CropRectInnerVerLines;
    return settings;
}

} // namespace

const char* ImgProcProgressLabel(int kind)
{
    switch (kind) {
    case 0:
    case 2: return "#OrbSessionLoadingProgress";
    case 3: return "#OrbSessionSavingProgress";
    default: return "Processing";
    }
}

int InstallGpuProcessors(VexaImgProc::ImgProcLib& engine)
{
    std::string log;
    const auto factory = VexaImgProc::MakeImgProcFactory(log);
    // Logged before the factory is tested, so whatever it wrote is kept when no factory came back
    // too.
    LogHub::Log(QString::fromStdString(log), false);
    if (!factory)
        return Fail("Error. Can't create special img proc factory");
    auto imageProcessor = factory->NewImageProcessor();
    if (!imageProcessor)
        return Fail("Error. Can't create image processor");
    auto colorProcessor = factory->NewColorProcessor();
    if (!colorProcessor)
        return Fail("Error. Can't create color processor");
    // Both processors exist by now, so a failure above leaves the colour settings untouched. After
    // release() nothing here frees them any more: the settings hold the raw pointers.
    engine.GetColorSettings().SetImageProcessor(imageProcessor.release());
    engine.GetColorSettings().SetColorProcessor(colorProcessor.release());
    return StartupStatus::Success;
}

int StartImgProcLib(VexaImgProc::ImgProcLib& engine, VexaRender::IRenderManager* manager,
                    VexaRender::IRenderWidget* widget, const ImgProcProcessorInstaller& installProcessors)
{
    if (!engine.Init(manager, widget))
        return Fail("LibImProc Init Failed");
    if (!engine.IsComplete())
        return Fail("LibImProc Check Failed");

    const Image3DViewParams& view = Settings::Image3DView();
    engine.GetPreviewRenderer()->Init(PreviewSettingsFromImage3DView());
    engine.GetTransform().SetMargin(20);
    // The last two settings are numbers: 0 turns the option off, any other value turns it on.
    engine.Caches().SetJpegOptions(view.SourceSaveQuality, view.SourceSaveProgressive != 0, view.SourceSaveOptimize != 0);
    engine.Caches().ProfileStore().SetFilePath(DataPaths::ImgProcProfileFile());
    engine.GetEditingContext()->SetZoomInAllowed(view.EnableZoom);
    // The lambda captures nothing, so it can be called long after this function has returned.
    engine.GetSignaler()->SetProgressCallback(
        [](int kind, float fraction) { LogHub::Progress(fraction, ImgProcProgressLabel(kind)); });
    // Calling an empty std::function would throw, so a missing installer becomes an ordinary
    // failed status instead.
    if (!installProcessors)
        return Fail("Error. Can't create special img proc factory");
    return installProcessors(engine);
}
