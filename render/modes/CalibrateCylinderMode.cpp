/*
 * Draws a calibration cylinder over the sensor picture by giving the scene a camera made from the
 * device's colour intrinsics. SetDevice drives the setup: it binds the device through the base
 * class, installs the drag handler, puts the cylinder into the new view's scene and computes the
 * camera. The cylinder object survives a rebind, while the handler and the camera are made anew.
 * Axis, centre, radius and height are plain state that UpdateCylinderTransform turns into
 * matrices, so they can be set before the cylinder exists and take effect once it is built.
 */
#include "render/modes/CalibrateCylinderMode.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "render/core/IRenderManager.h"
#include "render/geometrypool/BuiltInGeometries.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/modes/CalibrateCylinderHandler.h"
#include "render/modes/ModeHelpers.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/views/DeviceView.h"

#include <QOpenGLContext>

using namespace VexaRender;

namespace {

// Colour intrinsic codes of the device layer.
constexpr int ColorFx = 46, ColorFy = 47, ColorCx = 48, ColorCy = 49;

bool SceneHolds(const IScene& scene, const std::shared_ptr<IRenderObject>& object)
{
    // Compares pointers, so it finds this very object and not one that merely looks alike.
    for (size_t index = 0; index < scene.ObjectCount(); ++index)
        if (scene.GetObject(index) == object)
            return true;
    return false;
}

} // namespace

ColorCameraModel ReadColorCamera(IRecDevice& device)
{
    ColorCameraModel model;
    float values[4] = {0, 0, 0, 0};
    const int codes[4] = {ColorFx, ColorFy, ColorCx, ColorCy};
    // Return values are not looked at; an intrinsic the device does not write stays 0.
    for (int index = 0; index < 4; ++index)
        device.GetIntrinsic(codes[index], &values[index]);
    model.fx = values[0];
    model.fy = values[1];
    model.cx = values[2];
    model.cy = values[3];
    RecFrame* colour = device.GetColorFrame();
    model.width = colour ? GetResolutionX(colour->Info()) : 640;
    model.height = colour ? GetResolutionY(colour->Info()) : 480;
    // The colour stream's pose relative to the depth stream, column-major.
    float transform[16];
    RecCoordinateMapper(&device).GetColorStreamTransform(transform);
    // QMatrix4x4 reads a float array row by row, so column-major data has to be transposed.
    model.depthToColor = QMatrix4x4(transform).transposed();
    return model;
}

CalibrateCylinderMode::CalibrateCylinderMode(const RenderModeParts& parts)
    : SensorViewMode(parts)
{
}

CalibrateCylinderMode::~CalibrateCylinderMode()
{
    m_observers.Clear();
}

std::shared_ptr<IView> CalibrateCylinderMode::FirstView() const
{
    std::shared_ptr<IMultiViewPanel> panel = m_viewSet.GetPanel();
    return panel ? panel->GetView(0) : nullptr;
}

void CalibrateCylinderMode::RequestUpdate() const
{
    if (m_parts.manager)
        m_parts.manager->RequestUpdate();
}

void CalibrateCylinderMode::SetDevice(std::weak_ptr<IRecDevice> device)
{
    // Comes first because the base class binds the device and the steps below work on the
    // resulting view.
    SensorViewMode::SetDevice(std::move(device));
    std::shared_ptr<IView> view = FirstView();
    if (!view)
        return;
    m_handler = std::make_shared<CalibrateCylinderHandler>(this);
    view->SetEventHandler(m_handler);
    // Repeated on each bind, since a new device view brings its own picture.
    if (DeviceView* picture = GetDeviceView())
        MakeBackdrop(*picture);
    BuildCylinder();
    SetupCamera();
}

void CalibrateCylinderMode::BuildCylinder()
{
    IRenderManager* manager = m_parts.manager;
    if (!manager)
        return;
    // If a pool or the object is missing, m_cylinder stays empty and the next call tries again.
    if (!m_cylinder) {
        IRenderObjectsPool* objects = manager->GetRenderObjectsPool();
        IGeometryPool* geometries = manager->GetGeometryPool();
        IShadersPool* shaders = manager->GetShadersPool();
        if (!objects || !geometries || !shaders)
            return;
        m_cylinder = objects->CreateObject();
        if (!m_cylinder)
            return;
        IRenderPart* body = m_cylinder->AddPart();
        body->SetGeometry(geometries->GetBuiltInGeometry(Cylinder));
        body->SetShader(shaders->GetBuiltInProgram(ColoredProgram));
        SetPartColour(*body, m_bodyColor);
        body->GetRenderState().blendEnabled = 1;
        body->GetRenderState().depthTestEnabled = 1;
        body->GetRenderState().frontFace = GL_CCW;
        for (int geometry : {int(Circle), int(UnitLine)}) {
            IRenderPart* line = m_cylinder->AddPart();
            line->SetGeometry(geometries->GetBuiltInGeometry(geometry));
            line->SetShader(shaders->GetBuiltInProgram(ColoredProgram));
            line->SetPrimitive(GL_LINES);
            SetPartColour(*line, m_rimColor);
            // With the depth test off, the ring and the axis line show through the body instead of
            // being hidden by it.
            line->GetRenderState().depthTestEnabled = 0;
            line->GetRenderState().lineWidth = 3;
        }
        m_cylinder->SetStateSharing(false);
    }
    // Every bind makes a new device view with its own scene: join it, once.
    if (std::shared_ptr<IView> view = FirstView()) {
        std::shared_ptr<IScene> scene = view->GetScene();
        if (scene && !SceneHolds(*scene, m_cylinder))
            scene->AddObject(m_cylinder);
    }
    // Also applies values that were set while there was no cylinder.
    UpdateCylinderTransform();
}

void CalibrateCylinderMode::SetAxis(const QVector3D& axis)
{
    m_axis = axis;
    UpdateCylinderTransform();
}

void CalibrateCylinderMode::SetCentre(const QVector3D& centre)
{
    m_centre = centre;
    UpdateCylinderTransform();
}

void CalibrateCylinderMode::SetRadius(float radius)
{
    m_radius = radius;
    UpdateCylinderTransform();
}

void CalibrateCylinderMode::SetHeight(float height)
{
    m_height = height;
    UpdateCylinderTransform();
}

void CalibrateCylinderMode::SetCylinderVisible(bool visible)
{
    if (!m_cylinder)
        return;
    m_cylinder->SetVisible(visible);
    RequestUpdate();
}

bool CalibrateCylinderMode::IsCylinderVisible() const
{
    return m_cylinder && m_cylinder->IsVisible();
}

void CalibrateCylinderMode::Basis(const QVector3D& axis, QVector3D& u, QVector3D& v)
{
    // For the axis (0, 1, 0) this gives u = (1, 0, 0) and v = (0, 0, 1). The axis must not be
    // parallel to X, where both products vanish. The axis length also enters the result: (0, 2, 0)
    // gives lengths 4 and 8, so pass a unit axis to keep the proportions.
    u = QVector3D::crossProduct(QVector3D::crossProduct(axis, QVector3D(1, 0, 0)), axis);
    v = QVector3D::crossProduct(u, axis);
}

void CalibrateCylinderMode::UpdateCylinderTransform()
{
    if (!m_cylinder)
        return;
    QVector3D u, v;
    Basis(m_axis, u, v);
    QMatrix4x4 world;
    // The columns send the object's x to u, y to the axis, z to v and its origin to the centre.
    world.setColumn(0, QVector4D(u, 0));
    world.setColumn(1, QVector4D(m_axis, 0));
    world.setColumn(2, QVector4D(v, 0));
    world.setColumn(3, QVector4D(m_centre, 1));
    m_cylinder->SetWorld(world);
    QMatrix4x4 local;
    // Height runs along the object's y, radius along x and z. With a radius of 0.125, a height of
    // 100, the axis (0, 1, 0) and the centre (0, 0, 2), the point (1, 1, 0) ends at (0.125, 100,
    // 2).
    local.scale(m_radius, m_height, m_radius);
    for (size_t index = 0; index < m_cylinder->PartCount(); ++index)
        m_cylinder->GetPart(index)->SetLocal(local);
    // The setters for axis, centre, radius and height all end here, so a drag step redraws without
    // asking for it separately.
    RequestUpdate();
}

QMatrix4x4 CalibrateCylinderMode::Projection(const ColorCameraModel& camera)
{
    QMatrix4x4 projection;
    // A new QMatrix4x4 is the identity; its 1 at (3, 3) would otherwise be added to the clip w.
    projection.fill(0);
    const float w = float(camera.width);
    const float h = float(camera.height);
    projection(0, 0) = 2 * camera.fx / w;
    projection(1, 1) = 2 * camera.fy / h;
    // Moves the principal point from pixels to the range -1 to 1: cx = 320 of 640 gives 0. The row
    // below counts cy from the bottom edge, so cy = 180 of 480 gives 2 * 300 / 480 - 1 = 0.25,
    // above the middle. Width and height must not be zero.
    projection(0, 2) = 2 * camera.cx / w - 1;
    projection(1, 2) = 2 * (h - camera.cy) / h - 1;
    // (n + f) / (f - n) and -2nf / (f - n) for n = 0.001, f = 10.
    projection(2, 2) = 1.0002f;
    // Makes the clip w equal to z, so the division by w gives the perspective. Depth 0.001 then
    // lands at -1 and depth 10 at about 1.
    projection(3, 2) = 1.0f;
    projection(2, 3) = -0.0020002f;
    return projection;
}

void CalibrateCylinderMode::SetupCamera()
{
    DeviceView* deviceView = GetDeviceView();
    // The locked pointer keeps the device alive while its camera is read.
    std::shared_ptr<IRecDevice> device = deviceView ? deviceView->GetDevice().lock() : nullptr;
    if (!device)
        return;
    const ColorCameraModel camera = ReadColorCamera(*device);
    // Both matrices are stored even when there is no view to receive them, so the getters still
    // return the current camera.
    m_viewMatrix = camera.depthToColor.inverted();
    m_projection = Projection(camera);
    if (std::shared_ptr<IView> view = FirstView())
        if (std::shared_ptr<IScene> scene = view->GetScene()) {
            scene->SetView(m_viewMatrix);
            scene->SetProj(m_projection);
        }
}
