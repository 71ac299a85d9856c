#pragma once

#include "render/modes/RenderMode.h"

#include <QImage>

#include <memory>

namespace VexaRender {
class MeshRenderResources;
}

// How the mesh scene is shown.
struct MeshSceneSettings
{
    float cameraYaw = 0.0f;
    float cameraPitch = 0.0f;
    int infoFlag = 0;
    bool solid = true;
    bool wireframe = false;
    bool lighted = true;
    bool textured = false;
    bool markerAVisible = false;
    bool helperVisible = false; // the auxiliary object beside the mesh
    float modelRotation = 0.0f; // radians
    bool visible = true;
};

// The render mode that shows a mesh (render mode 10), with its scene
// settings and its screenshots. Its panel stays empty until the mesh scene
// joins it. Screenshots need the render context: they run on the GUI thread
// only and answer a null image elsewhere. GUI thread only.
class MeshMode : public RenderMode
{
public:
    // Without parts the mode has no panel and shows nothing.
    explicit MeshMode(const RenderModeParts& parts = RenderModeParts());
    ~MeshMode() override;

    // The mesh's render resources; empty shows nothing.
    void SetMesh(std::shared_ptr<VexaRender::MeshRenderResources> mesh);
    std::shared_ptr<VexaRender::MeshRenderResources> GetMesh() const { return m_mesh; }

    void SetCameraAngles(float yaw, float pitch);
    void SetInfoFlag(int flag);
    void SetSolid(bool on);
    void SetWireframe(bool on);
    void SetLighted(bool on);
    void SetTextured(bool on);
    void SetMarkerAVisible(bool on);
    void SetHelperVisible(bool on);
    void SetModelRotation(float radians);
    void SetVisible(bool on);
    const MeshSceneSettings& Settings() const { return m_settings; }

    // The scene at width x height over the background (red, green, blue,
    // alpha, each 0..1), with solid, textured, wireframe and lighted set for
    // this one render and the helper object shown by `helper`; the settings
    // and background are restored afterwards. Null for a size that is not
    // positive or off the GUI thread.
    QImage Screenshot(int width, int height, bool solid, bool textured, bool wireframe, bool lighted, bool helper,
                      float red, float green, float blue, float alpha);
    // The same with the scene's solid switch and the helper object off.
    QImage PlainScreenshot(int width, int height, float red, float green, float blue, float alpha);

    // Screenshots rendered so far.
    int ScreenshotCount() const { return m_screenshots; }

private:
    QImage Render(int width, int height, const MeshSceneSettings& settings, float red, float green, float blue,
                  float alpha);

    std::shared_ptr<VexaRender::MeshRenderResources> m_mesh;
    MeshSceneSettings m_settings;
    int m_screenshots = 0;
};
