#pragma once

#include "render/core/IRenderWidget.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <QCoreApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <set>

// Pictures of the render widget as OpenGL drew them: a widget grab alone
// leaves the GL view blank.
namespace rendershots {

// The render widget's next frame as it is on the surface.
inline QImage ReadSurface()
{
    RenderSystem& render = RenderSystem::Instance();
    VexaRender::RenderManager* manager = render.Manager();
    manager->SetUpdateMode(VexaRender::OnDemand);
    manager->RequestUpdate();
    QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), VexaRender::RenderSurface::FrameRequestEvent());
    manager->MakeCurrent();
    QOpenGLExtraFunctions* gl = manager->GetContext()->extraFunctions();
    const QSize size = render.GetRenderWidget()->GetPixelSize();
    QImage image(size, QImage::Format_RGBA8888);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, manager->GetSurfaceFramebufferId());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

// Distinct colours in a coarse sample: a picture shows several, an empty
// view one or two.
inline int DistinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y) & 0xF0F0F0u);
    return static_cast<int>(colours.size());
}

// Renders until the picture is a live one, with more than `minimumColours`
// distinct colours (a minute at most); the last frame either way.
inline QImage WaitForLivePicture(int minimumColours = 4)
{
    QImage shot;
    (void)QTest::qWaitFor(
        [&] {
            shot = ReadSurface();
            return DistinctColours(shot) > minimumColours;
        },
        60000);
    return shot;
}

// The window as grabbed, with the surface's picture where the render widget
// stands.
inline QImage WindowWithSurface(QWidget& window, const QImage& surface)
{
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QWidget* view = RenderSystem::Instance().GetRenderWidget();
    if (!view || !view->isVisible() || !window.isAncestorOf(view))
        return shot;
    const qreal ratio = shot.devicePixelRatio();
    const QPoint at = view->mapTo(&window, QPoint(0, 0));
    QPainter painter(&shot);
    painter.drawImage(QRectF(at.x() * ratio, at.y() * ratio, view->width() * ratio, view->height() * ratio), surface);
    return shot;
}

} // namespace rendershots
