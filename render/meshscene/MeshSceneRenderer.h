#pragma once

#include "render/scheduler/IScheduler.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <vector>

namespace VexaRender {

class CutPlane;
class IRenderManager;
class IRenderObject;
class IScene;
class MeasureMarkers;
class MeshRenderObject;
class MeshRenderResources;
class SmoothEventHandler;

// Everything one mesh view draws: its scene with the mesh object, a guide
// box, the measurement markers and the cut plane. Each frame its draw task
// eases the view's orbit camera, turns the model when a turn speed is set
// and hands the camera to the scene. GUI thread.
class MeshSceneRenderer
{
public:
    // The manager is not owned and outlives the renderer.
    explicit MeshSceneRenderer(IRenderManager* manager);
    ~MeshSceneRenderer();
    MeshSceneRenderer(const MeshSceneRenderer&) = delete;
    MeshSceneRenderer& operator=(const MeshSceneRenderer&) = delete;

    // Registers the per-frame draw task once; Stop removes it.
    void Start();
    void Stop();
    bool IsStarted() const { return m_drawTask != nullptr; }

    // Held weakly: once the view's handler is gone, frames change nothing.
    void SetCameraHandler(std::weak_ptr<SmoothEventHandler> handler);
    void SetMesh(std::shared_ptr<MeshRenderResources> resources);
    void ClearMesh();
    // Degrees; the handler's default view looks from -yaw and pitch.
    void SetCameraAngles(float yawDegrees, float pitchDegrees);
    void SetTurnSpeed(float radiansPerSecond) { m_turnSpeed = radiansPerSecond; }
    float GetTurnSpeed() const { return m_turnSpeed; }
    float GetTurnAngle() const { return m_turnAngle; }
    void SetClearColor(const QVector4D& colour);
    QVector4D GetClearColor() const { return m_clearColor; }
    void SetBoxPlacement(const QVector3D& position, const QVector3D& size);
    // The model's transform under its turn: a translation by the position,
    // then a scale per axis.
    void SetModelPlacement(const QVector3D& position, const QVector3D& scale);
    QMatrix4x4 GetModelPlacement() const { return m_placement; }

    void PlaceCutPlane(const QVector3D& size, const QVector3D& centre);
    void SetCutPlaneHeight(float height);
    void SetCutPlaneVisible(bool visible);
    bool IsCutPlaneVisible() const;

    void SetMarkers(const std::vector<QVector3D>& sizes, const std::vector<QVector3D>& positions,
                    const std::vector<QVector4D>& colours, const std::vector<int>& kinds);
    void SetMarkersVisible(bool visible);
    bool IsMarkersVisible() const;

    // One frame of the draw task, dt in seconds.
    void DrawFrame(float dt);

    const std::shared_ptr<IScene>& Scene() const { return m_scene; }
    const std::shared_ptr<MeshRenderObject>& MeshObject() const { return m_meshObject; }
    const std::shared_ptr<IRenderObject>& GuideBox() const { return m_guideBox; }
    const MeasureMarkers& Markers() const { return *m_markers; }
    const CutPlane& GetCutPlane() const { return *m_cutPlane; }

private:
    IRenderManager* m_manager;
    std::shared_ptr<IScene> m_scene;
    std::shared_ptr<MeshRenderObject> m_meshObject;
    std::shared_ptr<IRenderObject> m_guideBox;
    std::weak_ptr<SmoothEventHandler> m_cameraHandler;
    TaskHandle m_drawTask = nullptr;
    std::shared_ptr<TaskUserData> m_userData;
    std::unique_ptr<MeasureMarkers> m_markers;
    std::unique_ptr<CutPlane> m_cutPlane;
    float m_turnSpeed = 0.0f;
    float m_turnAngle = 0.0f;
    QMatrix4x4 m_placement;
    QVector4D m_clearColor{1, 1, 1, 0};
};

} // namespace VexaRender
