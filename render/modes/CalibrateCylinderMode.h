#pragma once

#include "render/modes/DeviceImageModeBase.h"
#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

namespace VexaRender {

class CalibrateCylinderHandler;
class IRenderObject;

// The colour camera as the cylinder is projected with it.
struct ColorCameraModel
{
    QMatrix4x4 depthToColor;
    float fx = 0, fy = 0, cx = 0, cy = 0;
    int width = 0, height = 0;
};

// Reads the device's colour intrinsics and its depth-to-colour transform;
// false when the colour frame has no size.
bool ReadColorCamera(IRecDevice& device, ColorCameraModel& model);

// The calibration cylinder over a depth camera's colour image: a
// translucent body, a base ring and an axis line, dragged across the floor
// by the operator; every move is told to the subscribers.
class CalibrateCylinderMode : public DeviceImageModeBase
{
public:
    explicit CalibrateCylinderMode(IRenderManager* manager);
    ~CalibrateCylinderMode() override;

    // Binds the view, installs a new drag handler, builds the cylinder (once)
    // and the camera matrices.
    void Bind(std::weak_ptr<IRecDevice> device) override;

    void SetAxis(const QVector3D& axis);
    void SetCentre(const QVector3D& centre);
    void SetRadius(float radius);
    void SetHeight(float height);
    QVector3D GetAxis() const { return m_axis; }
    QVector3D GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }
    float GetHeight() const { return m_height; }
    void SetCylinderVisible(bool visible);

    using CentreObserver = ThreadUnsafeFunctionalObserver<void(const QVector3D&)>;
    void Subscribe(CentreObserver::Callback callback) { m_observers.Add(std::move(callback)); }
    void ClearSubscribers() { m_observers.Clear(); }
    void NotifyCentreChanged() const { m_observers.Notify(m_centre); }

    void BuildCylinder();
    void UpdateCylinderTransform();
    // From the bound device's colour camera; unchanged without a device.
    void SetupCamera();

    // u = (n x X) x n and v = u x n for the axis n, not normalised.
    static void Basis(const QVector3D& axis, QVector3D& u, QVector3D& v);
    // The colour camera's projection, depth 0.001 to 10 along +z.
    static QMatrix4x4 Projection(const ColorCameraModel& camera);

    std::shared_ptr<IRenderObject> GetCylinderObject() const { return m_cylinder; }
    std::shared_ptr<CalibrateCylinderHandler> GetHandler() const { return m_handler; }
    QMatrix4x4 GetViewMatrix() const { return m_viewMatrix; }
    QMatrix4x4 GetProjection() const { return m_projection; }

private:
    std::shared_ptr<CalibrateCylinderHandler> m_handler;
    QVector3D m_axis;
    QVector3D m_centre;
    float m_radius = 0.125f;
    float m_height = 100.0f;
    QVector4D m_outlineColor{0, 1, 0, 0.75f};
    QVector4D m_bodyColor{1, 1, 1, 0.25f};
    QMatrix4x4 m_viewMatrix;
    QMatrix4x4 m_projection;
    std::shared_ptr<IRenderObject> m_cylinder;
    CentreObserver m_observers;
};

} // namespace VexaRender
