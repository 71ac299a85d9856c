/*
 * Takes pictures of the render view by running each request as a task on the GUI thread through
 * OnGuiThread. Mesh pictures come from the mesh mode's screenshot calls, named compositions from
 * ScreenshotComposer. The lambdas capture their arguments by value and hand the image back as the
 * task's result, so SaveMeshImage writes its file on the calling thread once the rendering is
 * done.
 */
#include "widgets/snapshots/RenderSnapshots.h"

#include "Sources/Utils/Tasks/ImplementationInMainThread.h"
#include "Sources/Utils/Tasks/Task.h"
#include "render/systemparts/ImageFiles.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "render/systemparts/ScreenshotComposer.h"

#include <QVector4D>

namespace {

// Runs the work on the GUI thread and answers its result; a runner of its
// own per call, so callers on several threads each wait for their own work.
template <class T, class Work>
T OnGuiThread(Work work)
{
    auto task = vexathread::MakeTask<T>(std::move(work));
    vexathread::ImplementationInMainThread runner;
    return runner.Execute<T>(task);
}

} // namespace

QImage RenderMeshImage(int width, int height, bool plain, const QColor& background)
{
    if (width <= 0 || height <= 0)
        return QImage();
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    if (!modes || modes->GetCurrentModeIndex() != MeshKind)
        return QImage();
    // The colour parts become floats from 0 to 1: opaque red, 255, 0, 0, turns into (1, 0, 0, 1).
    const QVector4D colour(float(background.redF()), float(background.greenF()), float(background.blueF()),
                           float(background.alphaF()));
    return OnGuiThread<QImage>([modes, colour, plain, height, width] {
        MeshMode& mesh = modes->GetMeshMode();
        if (plain)
            return mesh.ScreenshotPlain(width, height, colour);
        // Going by the order SaveMeshImage uses, the first four switches are lighted, solid,
        // textured and wireframe, so this picture is unlit and not solid.
        return mesh.Screenshot(width, height, false, false, true, true, false, colour);
    });
}

QImage RenderMeshPreview(bool plain, const QColor& background)
{
    return RenderMeshImage(1280, 960, plain, background);
}

QImage RenderMeshThumbnail(bool plain, const QColor& background)
{
    return RenderMeshImage(512, 512, plain, background);
}

bool TakeScreenshot(const QString& path, const QString& compositionName)
{
    return OnGuiThread<bool>(
        [path, compositionName] { return ScreenshotComposer::Instance().SaveComposition(compositionName, path); });
}

std::unique_ptr<QImage> GrabScreenshotImage(const QString& compositionName)
{
    QImage image = OnGuiThread<QImage>([compositionName] {
        QImage composed;
        ScreenshotComposer::Instance().Compose(compositionName, composed);
        return composed;
    });
    // The pointer is never null, so callers have to test the image it holds.
    return std::make_unique<QImage>(std::move(image));
}

bool SaveMeshImage(const QString& path, int width, int height, const float background[4], bool textured,
                   bool wireframe, bool lighted, bool solid)
{
    // Reads all four floats before the task is made, so the array is not touched from the GUI
    // thread.
    const QVector4D colour(background[0], background[1], background[2], background[3]);
    const QImage image = OnGuiThread<QImage>([=] {
        RenderModes* modes = RenderSystem::Instance().GetRenderModes();
        if (!modes)
            return QImage();
        // Screenshot takes lighted and solid ahead of textured and wireframe, the reverse of this
        // function's parameter order. All four are bools, so the compiler would not notice a
        // mix-up.
        return modes->GetMeshMode().Screenshot(width, height, lighted, solid, textured, wireframe, false, colour);
    });
    return renderimages::SaveImageAtomically(image, path, -1);
}
