#include "formats/session/handlers/MeshPreview.h"

#include <QColor>
#include <QImage>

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
    if (taker)
        taker(image, untextured, background);
}

} // namespace orbsession
