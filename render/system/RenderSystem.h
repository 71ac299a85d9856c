#pragma once

class QColor;
class QImage;

namespace VexaRender {
class RenderManager;
}

// The process-wide render system: the render manager, made through the
// render registry, which owns the shared OpenGL context. Views and the
// scene's other parts join it with the renderer. GUI thread only.
class RenderSystem
{
public:
    static RenderSystem& Instance();

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Makes the manager list and one manager, sets on-demand updates and
    // starts rendering. Initialising again first releases the old parts.
    void Init();
    // The manager exists, its context answers (it becomes current and
    // names its version) and offers OpenGL 3.3 or later.
    bool Check();
    // Stops rendering and destroys the managers.
    void Release();

    // Null before Init and after Release.
    VexaRender::RenderManager* Manager() const;

    // A 512 x 512 picture of the mesh view while the render widget shows a
    // mesh; otherwise the image becomes null. No view renders meshes yet, so
    // the image is always null and sessions keep their stored preview.
    void TakeMeshScreenshot(QImage& image, bool untextured, const QColor& background) const;

private:
    VexaRender::RenderManager* m_manager = nullptr;
};
