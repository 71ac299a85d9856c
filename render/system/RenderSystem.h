#pragma once

#include <memory>

class QColor;
class QImage;
class RenderManager;

// The process-wide render system: so far its render manager, which owns the
// shared OpenGL context. Views and the scene's other parts join it with the
// renderer. GUI thread only.
class RenderSystem
{
public:
    static RenderSystem& Instance();

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Creates the parts; a part that cannot be made stays absent, which
    // Check reports. Initialising again first releases the old parts.
    void Init();
    // Every part exists and the context answers: it becomes current and
    // names its version.
    bool Check();
    // Releases the parts in reverse order of creation.
    void Release();

    // Null before Init and after Release.
    RenderManager* Manager() const;

    // A 512 x 512 picture of the mesh view while the render widget shows a
    // mesh; otherwise the image becomes null. No view renders meshes yet, so
    // the image is always null and sessions keep their stored preview.
    void TakeMeshScreenshot(QImage& image, bool untextured, const QColor& background) const;

private:
    std::unique_ptr<RenderManager> m_manager;
};
