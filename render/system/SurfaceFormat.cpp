/*
 * Prepares Qt's global OpenGL defaults, which it reads when the application object and its
 * contexts are created.
 */
#include "render/system/SurfaceFormat.h"

#include <QCoreApplication>
#include <QSurfaceFormat>

void SetDefaultSurfaceFormat(bool debugContext)
{
    QSurfaceFormat format;
    if (debugContext)
        format.setOption(QSurfaceFormat::DebugContext);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
