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

class IRenderManager;

// Keeps the manager's context where it is current already (a frame in
// progress keeps its framebuffer and viewport); otherwise the manager's
// MakeCurrent. False for a null manager or when the context cannot be made
// current. Parts that only need the context, not a particular surface,
// use this.
bool EnsureCurrent(IRenderManager* manager);
} // namespace VexaRender
