/*
 * Builds two helper objects in a mesh view's scene: a set of outlined squares and a translucent
 * plane. Both classes take geometry and programs from the manager's built-in pools, assemble a
 * fresh render object and withdraw the old one from the scene before replacing it. The visibility
 * flag lives in the class, so it can be set before an object exists and carries over to the next
 * one. When no object can be created, nothing is drawn.
 */
#include "render/meshscene/SceneMarkers.h"

#include "render/core/IRenderManager.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"

#include <QMatrix4x4>

#include <cmath>

namespace VexaRender {

namespace {

// Same values as GL_LINES and GL_TRIANGLES; SetPrimitive takes them as plain numbers.
constexpr int kGlLines = 0x0001;
constexpr int kGlTriangles = 0x0004;

std::shared_ptr<IGeometry> BuiltInGeometryOf(IRenderManager* manager, int index)
{
    IGeometryPool* pool = manager ? manager->GetGeometryPool() : nullptr;
    return pool ? pool->GetBuiltInGeometry(index) : nullptr;
}

std::shared_ptr<QOpenGLShaderProgram> BuiltInProgramOf(IRenderManager* manager, int index)
{
    IShadersPool* pool = manager ? manager->GetShadersPool() : nullptr;
    return pool ? pool->GetBuiltInProgram(index) : nullptr;
}

std::shared_ptr<IRenderObject> NewObject(IRenderManager* manager)
{
    IRenderObjectsPool* pool = manager ? manager->GetRenderObjectsPool() : nullptr;
    return pool ? pool->CreateObject() : nullptr;
}

void CopyColour(const QVector4D& colour, float (&target)[4])
{
    for (int k = 0; k < 4; ++k)
        target[k] = colour[k];
}

// The tilt of a unit square onto a diagonal plane of the unit box: stretched
// by the square root of two along one axis, then turned by 45 degrees.
QMatrix4x4 MarkerTilt(int kind)
{
    const float root2 = std::sqrt(2.0f);
    QMatrix4x4 turn, stretch;
    switch (kind) {
    case 0:
        // Traced for kind 0: the edge point (0, 0, 0.5) is stretched to (0, 0, 0.707), and the
        // turn about x takes it to (0, -0.5, 0.5), an edge of the unit box. Without the stretch it
        // would stop short at 0.354.
        turn.rotate(45.0f, 1, 0, 0);
        stretch.scale(1, 1, root2);
        break;
    case 1:
        turn.rotate(-45.0f, 0, 0, 1);
        stretch.scale(root2, 1, 1);
        break;
    case 2:
        turn.rotate(45.0f, 0, 0, 1);
        stretch.scale(root2, 1, 1);
        break;
    default:
        break;
    }
    // The right-hand factor acts first, so the square is stretched before it turns. A kind outside
    // 0 to 2 leaves both matrices at identity and the square flat.
    return turn * stretch;
}

} // namespace

MeasureMarkers::MeasureMarkers(IRenderManager* manager, std::shared_ptr<IScene> scene)
    : m_manager(manager)
    , m_scene(std::move(scene))
{
}

MeasureMarkers::~MeasureMarkers() { RemoveObject(); }

void MeasureMarkers::RemoveObject()
{
    if (m_object && m_scene)
        m_scene->RemoveObject(m_object);
    m_object.reset();
}

void MeasureMarkers::Set(const std::vector<QVector3D>& sizes, const std::vector<QVector3D>& positions,
                         const std::vector<QVector4D>& colours, const std::vector<int>& kinds)
{
    RemoveObject();
    const size_t count = sizes.size();
    // The loop below indexes all four lists with one counter, so their lengths have to match.
    if (count == 0 || positions.size() != count || colours.size() != count || kinds.size() != count)
        return;
    m_object = NewObject(m_manager);
    if (!m_object)
        return;
    const auto geometry = BuiltInGeometryOf(m_manager, SquareOutline);
    const auto program = BuiltInProgramOf(m_manager, ColoredProgram);
    for (size_t i = 0; i < count; ++i) {
        IRenderPart* part = m_object->AddPart();
        part->SetGeometry(geometry);
        part->SetShader(program);
        part->SetPrimitive(kGlLines);
        CopyColour(colours[i], part->GetMaterial().diffuse);
        part->GetRenderState().lineWidth = 3;
        QMatrix4x4 local;
        local.translate(positions[i]);
        local.scale(sizes[i]);
        // Read from the right: tilt, scale to the box, then move. Scaling after the tilt keeps the
        // square on the diagonal even when the box's sides differ.
        part->SetLocal(local * MarkerTilt(kinds[i]));
    }
    m_object->SetVisible(m_visible);
    if (m_scene)
        m_scene->AddObject(m_object);
}

void MeasureMarkers::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_object)
        m_object->SetVisible(visible);
}

CutPlane::CutPlane(IRenderManager* manager, std::shared_ptr<IScene> scene)
    : m_manager(manager)
    , m_scene(std::move(scene))
{
}

CutPlane::~CutPlane()
{
    if (m_object && m_scene)
        m_scene->RemoveObject(m_object);
}

void CutPlane::Place(const QVector3D& size, const QVector3D& centre)
{
    // The old object has to leave the scene while m_object still names it; after the next
    // assignment this class could no longer ask for its removal.
    if (m_object && m_scene)
        m_scene->RemoveObject(m_object);
    m_object = NewObject(m_manager);
    if (!m_object)
        return;
    IRenderPart* part = m_object->AddPart();
    part->SetGeometry(BuiltInGeometryOf(m_manager, Plane));
    part->SetShader(BuiltInProgramOf(m_manager, BlinnProgram));
    part->SetPrimitive(kGlTriangles);
    RenderState& state = part->GetRenderState();
    state.cullingEnabled = 0;
    state.blendEnabled = 1;
    CopyColour(m_ambient, part->GetMaterial().ambient);
    CopyColour(m_diffuse, part->GetMaterial().diffuse);
    QMatrix4x4 local;
    local.scale(size);
    // Applied to the vertices before the scale: (0, 1, 0) turns to (0, 0, 1), so size.z sets the
    // extent along z and size.x the one along x.
    local.rotate(90.0f, 1, 0, 0);
    part->SetLocal(local);
    QMatrix4x4 world;
    world.translate(centre);
    m_object->SetWorld(world);
    if (m_scene)
        m_scene->AddObject(m_object);
    m_object->SetVisible(m_visible);
}

void CutPlane::SetHeight(float height)
{
    m_height = height;
    if (!m_object)
        return;
    // A fresh matrix replaces the whole placement, so the x and z of an earlier centre are
    // dropped.
    QMatrix4x4 world;
    world.translate(0, height, 0);
    m_object->SetWorld(world);
}

void CutPlane::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_object)
        m_object->SetVisible(visible);
}

} // namespace VexaRender
