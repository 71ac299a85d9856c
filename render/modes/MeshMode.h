#pragma once

#include "render/modes/RenderMode.h"

#include <QImage>
#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <vector>

namespace VexaRender {
class MeshRenderResources;
class MeshSceneRenderer;
class SmoothEventHandler;
} // namespace VexaRender

class MeshSceneView;

// Where the orbit camera stands: its target (three values), distance and
// its two orbit angles in radians.
struct MeshCameraPose
{
    std::vector<float> target;
    float distance = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The render mode every mesh-showing screen selects (render mode 10): two
// mesh scenes that may stand side by side (lit geometry left, the textured
// mesh right) seen through one shared orbit camera, and renderings of a
// scene into images of any size. Most operations take a scene selector:
// 0 the first scene, 1 the second, 2 both, anything else neither. GUI
// thread only; before Init there are no scenes and every setter does
// nothing.
class MeshMode : public RenderMode
{
public:
    // Without parts the mode has no panel and shows nothing.
    explicit MeshMode(const RenderModeParts& parts = RenderModeParts());
    ~MeshMode() override;

    // Two columns, no margins, white; both scenes and the camera, then the
    // views.
    void Init() override;
    // Both scenes start their frames; the overlay paints over the second
    // view when there are two.
    void Activate() override;
    void Deactivate() override;

    // Rebuilds the views: one for the first scene, and one for the second
    // when the two-view flag is set; the overlay paints over the last one.
    void UpdateInfoOverlay();
    void SetInfoFlag(bool twoViews);
    bool GetInfoFlag() const { return m_twoViews; }

    // Both scenes show the mesh; the camera frames the first scene's bounds
    // and the default display flags follow.
    void SetMesh(std::shared_ptr<VexaRender::MeshRenderResources> mesh);
    // The default display flags only.
    void UpdateFusionStatus();
    void ClearMeshes();

    void SetVisible(bool value, int which);
    void SetLighted(bool value, int which);
    void SetTextured(bool value, int which);
    void SetSolid(bool value, int which);
    void SetWireframe(bool value, int which);
    // 0 and 1 answer for that scene; any other selector is true only when
    // both scenes are.
    bool IsVisible(int which) const;
    bool IsLighted(int which) const;
    bool IsTextured(int which) const;
    bool IsSolid(int which) const;
    bool IsWireframe(int which) const;
    bool IsHelperVisible(int which) const;
    bool IsMarkerAVisible(int which) const;
    bool IsMarkerBVisible(int which) const;

    // The guide box beside the mesh.
    void SetHelperVisible(bool value, int which);
    // The measurement lines, and their squares (entry i: size, position,
    // colour and kind i).
    void SetMarkerAVisible(bool value, int which);
    void SetMeasureLines(const std::vector<QVector3D>& sizes, const std::vector<QVector3D>& positions,
                         const std::vector<QVector4D>& colours, const std::vector<int>& kinds, int which);
    // The cut plane: scaled by size, moved to centre; the height moves it
    // along y.
    void SetMarkerBVisible(bool value, int which);
    void SetCutPlane(const QVector3D& size, const QVector3D& centre, int which);
    void SetCutPlaneHeight(float height, int which);

    // The model's turn, in radians a second; 0 answers for the first scene,
    // any other selector for the second.
    void SetModelRotation(float value, int which);
    float GetModelRotation(int which) const;
    // Translation by the position, then a scale per axis.
    void SetModelPlacement(const QVector3D& position, const QVector3D& scale, int which);
    // Red, green, blue, alpha in 0..1; 0 answers for the first scene, any
    // other selector for the second.
    void SetBackgroundColor(const QVector4D& colour, int which);
    QVector4D GetBackgroundColor(int which) const;

    // Degrees: the camera's first orbit angle becomes -first, its second
    // the second, and it looks at the bounds' centre from the default
    // distance.
    void SetCameraAngles(float first, float second);
    // Empty before Init. Setting takes the target only when it holds
    // exactly three values.
    MeshCameraPose GetCameraPose() const;
    void SetCameraPose(const MeshCameraPose& pose);
    // The camera's whole state (29 values), empty before Init; restoring
    // ignores any other length.
    std::vector<float> GetCameraState() const;
    void SetCameraState(const std::vector<float>& state);

    // The chosen scene (false: the first, true: the second) rendered at
    // width x height into an upright RGBA image, seen at 45 degrees with
    // the scene's own near and far planes. Null, with a log line, when the
    // render target cannot be made (a side that is not positive, no
    // context); null also off the GUI thread, which owns the context.
    QImage RenderToImage(int width, int height, bool secondScene);
    // The first scene rendered with these display flags, helper visibility
    // and background, all restored afterwards.
    QImage Screenshot(int width, int height, bool lighted, bool solid, bool textured, bool wireframe, bool helper,
                      const QVector4D& background);
    // The first scene without wireframe and helper, over the background.
    QImage ScreenshotPlain(int width, int height, const QVector4D& background);

    // Images rendered so far.
    int ScreenshotCount() const { return m_screenshots; }

    // Null before Init.
    const std::shared_ptr<VexaRender::MeshSceneRenderer>& Scene(int index) const;
    const std::shared_ptr<VexaRender::SmoothEventHandler>& CameraHandler() const { return m_handler; }

private:
    void ApplyDefaultFlags();
    MeshSceneView* AddSceneView(const std::shared_ptr<VexaRender::MeshSceneRenderer>& scene);
    template <class Apply>
    void ForEach(int which, Apply apply);
    template <class Query>
    bool Ask(int which, Query query) const;

    std::shared_ptr<VexaRender::MeshSceneRenderer> m_scenes[2];
    std::shared_ptr<VexaRender::SmoothEventHandler> m_handler;
    bool m_twoViews = false;
    int m_screenshots = 0;
};
