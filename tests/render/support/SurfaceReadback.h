/*
 * Reads the surface's framebuffer into a QImage and leaves that framebuffer bound, with the pack
 * alignment back at OpenGL's default of 4.
 */
#pragma once

// The render surface's last frame as an image, top row first.
#include "render/system/RenderManager.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QSize>

namespace rendertest {

inline QImage ReadSurface(VexaRender::RenderManager& manager, const QSize& pixelSize)
{
    manager.MakeCurrent();
    QOpenGLExtraFunctions* gl = manager.GetContext()->extraFunctions();
    QImage image(pixelSize, QImage::Format_RGBA8888);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, manager.GetSurfaceFramebufferId());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(0, 0, pixelSize.width(), pixelSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // OpenGL delivers the bottom row first, hence the flip; RGB32 then ignores the alpha.
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

} // namespace rendertest
