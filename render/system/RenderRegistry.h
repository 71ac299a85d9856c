#pragma once

class QOpenGLContext;
class QSurface;

namespace VexaRender {
namespace RenderRegistry {

// Every make-current of the renderer goes through here, so the one pair
// of current context and surface is known process-wide. Releases the
// context made current last, records the new pair and makes it current;
// with a null context or surface it records the pair and answers false,
// leaving no context current. GUI thread only.
bool MakeCurrent(QOpenGLContext* context, QSurface* surface);
// The pair recorded by the last MakeCurrent.
QOpenGLContext* CurrentContext();
QSurface* CurrentSurface();

} // namespace RenderRegistry
} // namespace VexaRender
