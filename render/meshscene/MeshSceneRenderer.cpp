/*
 * Owns one scene and refreshes it for each drawn frame. The constructor sets up the scene with a
 * line box, markers and a cut plane, SetMesh swaps the mesh shown in it, and Start registers
 * DrawFrame with the scheduler until Stop takes it out. DrawFrame advances the camera handler,
 * derives the mesh matrix from the stored placement and the running turn, and then passes camera
 * and light to the scene. Without a live camera handler a frame changes nothing.
 */
#include "render/meshscene/MeshSceneRenderer.h"

#include "render/core/IRenderManager.h"
#include "render/handlers/SmoothEventHandler.h"
#include "render/meshresources/MeshRenderObject.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/meshscene/SceneMarkers.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"

namespace VexaRender {

namespace {

constexpr int kGlLines = 0x0001;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

} // namespace

MeshSceneRenderer::MeshSceneRenderer(IRenderManager* manager)
    : m_manager(manager)
    , m_userData(std::make_shared<TaskUserData>())
{
    IScenesPool* scenes = manager ? manager->GetScenesPool() : nullptr;
    m_scene = scenes ? scenes->CreateScene() : nullptr;
    m_userData->owner = m_scene.get();
    m_meshObject = MeshRenderObject::Create(manager);
    if (m_scene)
        m_scene->SetClearColor(m_clearColor);

    IRenderObjectsPool* objects = manager ? manager->GetRenderObjectsPool() : nullptr;
    m_guideBox = objects ? objects->CreateObject() : nullptr;
    if (m_guideBox) {
        IRenderPart* part = m_guideBox->AddPart();
        // The manager cannot be null here, since the box came from its pool; the other two pools
        // are still checked.
        IGeometryPool* geometries = manager->GetGeometryPool();
        IShadersPool* shaders = manager->GetShadersPool();
        part->SetGeometry(geometries ? geometries->GetBuiltInGeometry(AxisBox) : nullptr);
        part->SetShader(shaders ? shaders->GetBuiltInProgram(VertexColoredProgram) : nullptr);
        part->SetPrimitive(kGlLines);
        part->GetRenderState().lineWidth = 3;
        m_guideBox->SetVisible(false);
        if (m_scene)
            m_scene->AddObject(m_guideBox);
    }
    m_markers = std::make_unique<MeasureMarkers>(manager, m_scene);
    m_cutPlane = std::make_unique<CutPlane>(manager, m_scene);
}

MeshSceneRenderer::~MeshSceneRenderer()
{
    // Stopped first, so that no draw task is left to call DrawFrame while the members are taken
    // down. The mesh then leaves the scene while m_meshObject still holds its render objects.
    Stop();
    if (m_scene)
        m_meshObject->RemoveFromScene(*m_scene);
    m_markers.reset();
    m_cutPlane.reset();
}

void MeshSceneRenderer::Start()
{
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    // A second Start returns here; registering twice would run DrawFrame twice per frame and
    // double the turn.
    if (m_drawTask || !scheduler)
        return;
    m_drawTask = scheduler->AddDrawTask(
        [this](float dt, IRenderManager*, std::weak_ptr<TaskUserData> data) {
            // The scene's record is gone once the renderer is.
            if (data.lock())
                DrawFrame(dt);
        },
        m_userData);
}

void MeshSceneRenderer::Stop()
{
    IScheduler* scheduler = m_manager ? m_manager->GetScheduler() : nullptr;
    if (m_drawTask && scheduler)
        scheduler->RemoveDrawTask(m_drawTask);
    // Cleared so that a later Start can register again.
    m_drawTask = nullptr;
}

void MeshSceneRenderer::SetCameraHandler(std::weak_ptr<SmoothEventHandler> handler)
{
    m_cameraHandler = std::move(handler);
}

void MeshSceneRenderer::SetMesh(std::shared_ptr<MeshRenderResources> resources)
{
    // The old objects have to leave while m_meshObject still points to them. SetResources replaces
    // those pointers, and RemoveFromScene could then no longer find what the scene holds.
    if (m_scene)
        m_meshObject->RemoveFromScene(*m_scene);
    m_meshObject->SetResources(std::move(resources));
    if (m_scene)
        m_meshObject->AddToScene(*m_scene);
}

void MeshSceneRenderer::ClearMesh()
{
    if (m_scene)
        m_meshObject->RemoveFromScene(*m_scene);
    m_meshObject->Release();
}

void MeshSceneRenderer::SetCameraAngles(float yawDegrees, float pitchDegrees)
{
    // Without a live handler the angles are dropped, not kept for later. Yaw changes sign: 90 and
    // 30 degrees become defaults of about -1.571 and 0.524 radians, set before ResetView so that
    // the reset finds them.
    if (auto handler = m_cameraHandler.lock()) {
        handler->SetDefaultYaw(-yawDegrees * kDegreesToRadians);
        handler->SetDefaultPitch(pitchDegrees * kDegreesToRadians);
        handler->ResetView();
    }
}

void MeshSceneRenderer::SetClearColor(const QVector4D& colour)
{
    m_clearColor = colour;
    if (m_scene)
        m_scene->SetClearColor(colour);
}

void MeshSceneRenderer::SetBoxPlacement(const QVector3D& position, const QVector3D& size)
{
    if (!m_guideBox)
        return;
    QMatrix4x4 world;
    // Qt multiplies on the right, so the scale, written last, acts first: with position 10 and
    // size 2 on x, a box point at 1 lands at 12.
    world.translate(position);
    world.scale(size);
    m_guideBox->SetWorld(world);
}

void MeshSceneRenderer::SetModelPlacement(const QVector3D& position, const QVector3D& scale)
{
    // translate and scale multiply into the current matrix, so it starts from identity. The result
    // is kept because DrawFrame sets the mesh matrix from it on each frame.
    m_placement.setToIdentity();
    m_placement.translate(position);
    m_placement.scale(scale);
    // At once; the next frame adds the turn.
    if (m_meshObject)
        m_meshObject->SetTransform(m_placement);
}

void MeshSceneRenderer::PlaceCutPlane(const QVector3D& size, const QVector3D& centre)
{
    // Forwarded without a check, as the constructor creates m_cutPlane and m_markers even when the
    // manager is null.
    m_cutPlane->Place(size, centre);
}

void MeshSceneRenderer::SetCutPlaneHeight(float height) { m_cutPlane->SetHeight(height); }

void MeshSceneRenderer::SetCutPlaneVisible(bool visible) { m_cutPlane->SetVisible(visible); }

bool MeshSceneRenderer::IsCutPlaneVisible() const { return m_cutPlane->IsVisible(); }

void MeshSceneRenderer::SetMarkers(const std::vector<QVector3D>& sizes, const std::vector<QVector3D>& positions,
                                   const std::vector<QVector4D>& colours, const std::vector<int>& kinds)
{
    m_markers->Set(sizes, positions, colours, kinds);
}

void MeshSceneRenderer::SetMarkersVisible(bool visible) { m_markers->SetVisible(visible); }

bool MeshSceneRenderer::IsMarkersVisible() const { return m_markers->IsVisible(); }

void MeshSceneRenderer::DrawFrame(float dt)
{
    const std::shared_ptr<SmoothEventHandler> handler = m_cameraHandler.lock();
    if (!handler || !m_scene || !m_meshObject)
        return;
    handler->Update(dt);
    handler->BuildProjection();

    // At zero speed the mesh gets the plain placement, and m_turnAngle is left as it was.
    QMatrix4x4 model = m_placement;
    if (m_turnSpeed != 0.0f) {
        // The angle is in radians and wraps by one full turn: 6.2 plus a step of 0.2 gives 6.4,
        // stored as about 0.117. Keeping it small preserves float precision for small steps.
        m_turnAngle += m_turnSpeed * dt;
        if (m_turnAngle >= kTwoPi)
            m_turnAngle -= kTwoPi;
        else if (m_turnAngle <= -kTwoPi)
            m_turnAngle += kTwoPi;
        // The bounds are in the mesh's own coordinates, and the calls below act on a vertex in
        // reverse order: move the centre to the origin, rotate, move back. The placement follows,
        // so the mesh turns in place wherever it stands.
        const QVector3D centre = (m_meshObject->GetBoundsMin() + m_meshObject->GetBoundsMax()) / 2.0f;
        model.translate(centre);
        model.rotate(m_turnAngle * kRadiansToDegrees, 0, 1, 0);
        model.translate(-centre);
    }
    m_meshObject->SetTransform(model);

    // A headlight: light and eye both along the camera's backward axis.
    const QMatrix4x4 camera = handler->GetCameraMatrix();
    const QVector3D backward = camera.column(2).toVector3D();
    m_scene->SetLightDir(backward);
    m_scene->SetViewDir(backward);
    // The handler's matrix maps camera to world and the view is its inverse: an unrotated camera
    // at z = 5 shifts the world by -5.
    m_scene->SetView(camera.inverted());
    m_scene->SetProj(handler->GetProjection());
}

} // namespace VexaRender
