/*
 * Builds the viewer's shader program and keeps it, with its context, surface and the viewer's
 * options, in one process-wide record. InitEngine fills that record, ConfigureViewer adds the
 * options, and ShutdownEngine clears it. The processors are not part of it: SetProcessors passes
 * them to the engine's colour settings, where HasProcessors looks for them.
 */
#include "imageprocessing/VexaImgProc/startup/EngineStartup.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPointer>

#include <optional>

namespace VexaImgProc {

namespace {

// The viewer draws each photo as a textured quad.
const char* const kVertexShader =
    "attribute highp vec2 position;\n"
    "attribute highp vec2 texCoord;\n"
    "uniform highp mat4 transform;\n"
    "varying highp vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    uv = texCoord;\n"
    "    gl_Position = transform * vec4(position, 0.0, 1.0);\n"
    "}\n";

// The alpha written is the opacity uniform alone; the photo's own alpha is dropped.
const char* const kFragmentShader =
    "uniform sampler2D photo;\n"
    "uniform lowp float opacity;\n"
    "varying highp vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(texture2D(photo, uv).rgb, opacity);\n"
    "}\n";

struct EngineParts
{
    // The context may go first at a failed start-up.
    QPointer<QOpenGLContext> context;
    QSurface* surface = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> viewerShaders;
    std::optional<ViewerOptions> options;
};

EngineParts& Parts()
{
    // Never destroyed: the shader program must go while its context exists,
    // which ShutdownEngine sees to; at process exit it may not.
    static EngineParts* parts = new EngineParts;
    return *parts;
}

} // namespace

// The record is written only after both shaders compile and link, so a failed call leaves the
// earlier parts in place. On success the context stays current on the surface.
bool InitEngine(ImgProcLib& /*engine*/, QOpenGLContext* context, QSurface* surface)
{
    EngineParts& parts = Parts();
    if (!context || !surface)
        return false;
    if (!context->makeCurrent(surface))
        return false;
    auto shaders = std::make_unique<QOpenGLShaderProgram>();
    const bool built = shaders->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader)
        && shaders->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) && shaders->link();
    if (!built)
        return false;
    parts.context = context;
    parts.surface = surface;
    parts.viewerShaders = std::move(shaders);
    return true;
}

bool IsEngineComplete(const ImgProcLib& /*engine*/)
{
    const EngineParts& parts = Parts();
    return parts.viewerShaders && parts.viewerShaders->isLinked();
}

bool HasProcessors(const ImgProcLib& engine)
{
    const ColorSettings& settings = engine.GetColorSettings();
    return settings.GetImageProcessor() && settings.GetColorProcessor();
}

// An empty profile name leaves the store's path as it was, while the options are replaced either
// way.
void ConfigureViewer(ImgProcLib& engine, const ViewerOptions& options)
{
    Parts().options = options;
    if (!options.profileFile.isEmpty())
        engine.Caches().ProfileStore().SetFilePath(options.profileFile);
}

ViewerOptions CurrentViewerOptions()
{
    const EngineParts& parts = Parts();
    return parts.options ? *parts.options : ViewerOptions();
}

// release() gives up ownership, so nothing here deletes the processors later. Passing an empty
// pointer for either one makes HasProcessors false.
void SetProcessors(ImgProcLib& engine, std::unique_ptr<IImageProcessor> imageProcessor,
                   std::unique_ptr<IColorProcessor> colorProcessor)
{
    engine.GetColorSettings().SetImageProcessor(imageProcessor.release());
    engine.GetColorSettings().SetColorProcessor(colorProcessor.release());
}

// The processors go in the opposite order to SetProcessors. A second call finds no shader program
// and only clears the processors and options again.
void ShutdownEngine(ImgProcLib& engine)
{
    EngineParts& parts = Parts();
    engine.GetColorSettings().SetColorProcessor(nullptr);
    engine.GetColorSettings().SetImageProcessor(nullptr);
    parts.options.reset();
    // Without its context the shader program cannot be deleted safely; it
    // then stays until the process ends.
    if (parts.viewerShaders && parts.context && parts.surface && parts.context->makeCurrent(parts.surface)) {
        // Deleting the program frees GL objects, so it has to happen between makeCurrent and
        // doneCurrent.
        parts.viewerShaders.reset();
        parts.context->doneCurrent();
        parts.context = nullptr;
        parts.surface = nullptr;
    }
}

// Loading (0) and opening (2) share a label; processing (1) and unknown kinds get the default. The
// results are string literals, which callers must not free.
const char* ProgressLabelForTask(int kind)
{
    switch (kind) {
    case LoadingTask:
    case OpeningTask: return "#OrbSessionLoadingProgress";
    case SavingTask: return "#OrbSessionSavingProgress";
    default: return "Processing";
    }
}

} // namespace VexaImgProc
