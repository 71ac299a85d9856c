#pragma once

#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"
#include "imageprocessing/VexaImgProc/startup/ViewerOptions.h"

#include <memory>

class QOpenGLContext;
class QSurface;

namespace VexaImgProc {

class ImgProcLib;

// The parts of the image-processing engine that start-up creates beside its
// caches: the viewer's shader program, built in the render manager's
// context, the viewer's options and the GPU processors. One set per
// process, for the process-wide engine. GUI thread only.

// Builds the viewer's shaders with the render manager's context made
// current on the surface. False when either is missing or a shader does not
// build; the engine is then incomplete.
bool InitEngine(ImgProcLib& engine, QOpenGLContext* context, QSurface* surface);
// Every part InitEngine makes exists (the viewer's shaders). The options
// and the processors are handed over after this check.
bool IsEngineComplete(const ImgProcLib& engine);
// Both processors were handed over.
bool HasProcessors(const ImgProcLib& engine);
// Stores the viewer's options and hands the profile file to the engine's
// filter profile store (loaded, or created when missing).
void ConfigureViewer(ImgProcLib& engine, const ViewerOptions& options);
// The options ConfigureViewer stored; defaults before.
ViewerOptions CurrentViewerOptions();
// Installs the processors in the engine's colour settings, the image
// processor first.
void SetProcessors(ImgProcLib& engine, std::unique_ptr<IImageProcessor> imageProcessor,
                   std::unique_ptr<IColorProcessor> colorProcessor);
// Destroys the parts in reverse order of creation; the render manager's
// context must still exist. Harmless when nothing was made.
void ShutdownEngine(ImgProcLib& engine);

// The label a viewer task's progress is shown with.
const char* ProgressLabelForTask(int kind);

} // namespace VexaImgProc
