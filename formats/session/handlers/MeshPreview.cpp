#include "formats/session/handlers/MeshPreview.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <mutex>
#include <utility>

namespace orbsession {

namespace {

std::mutex g_takerMutex;
MeshScreenshotTaker g_taker;

} // namespace

void SetMeshScreenshotTaker(MeshScreenshotTaker taker)
{
    std::lock_guard<std::mutex> lock(g_takerMutex);
    g_taker = std::move(taker);
}

void TakeMeshScreenshot(QImage& image, bool untextured, const QColor& background)
{
    MeshScreenshotTaker taker;
    {
        std::lock_guard<std::mutex> lock(g_takerMutex);
        taker = g_taker;
    }
    image = QImage();
    // Drawing needs the render context, which lives on the GUI thread; a
    // save on a worker gets no picture rather than drawing behind the
    // view's back.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    if (taker)
        taker(image, untextured, background);
}

} // namespace orbsession
