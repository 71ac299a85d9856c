#pragma once

#include "render/modes/SensorViewMode.h"
#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

namespace VexaRender {
class CalibrateCylinderHandler;
class IRenderObject;
class IView;
} // namespace VexaRender

// The colour camera as the cylinder is projected with it.
struct ColorCameraModel
{
    QMatrix4x4 depthToColor;
    float fx = 0, fy = 0, cx = 0, cy = 0;
    int width = 0, height = 0;
};

// The device's colour intrinsics (46 to 49), its colour image size (640 x
// 480 when the frame does not say) and its depth-to-colour transform.
ColorCameraModel ReadColorCamera(IRecDevice& device);

// The turntable calibration cylinder drawn in the sensor's camera space
// over its live picture: a translucent body, a base ring and an axis line,
// dragged across the floor by the operator; every move is told to the
// subscribers (render mode 6). GUI thread only.
class CalibrateCylinderMode : public SensorViewMode
{
public:
    explicit CalibrateCylinderMode(const RenderModeParts& parts);
    ~CalibrateCylinderMode() override;

    // Binds the device; with a view, installs a new drag handler, builds the
    // cylinder (once) into the view's scene and sets up its camera.
    void SetDevice(std::weak_ptr<IRecDevice> device) override;

    void SetAxis(const QVector3D& axis);
    void SetCentre(const QVector3D& centre);
    void SetRadius(float radius);
    void SetHeight(float height);
    QVector3D GetAxis() const { return m_axis; }
    QVector3D GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }
    float GetHeight() const { return m_height; }
    // Nothing (false) before the cylinder exists.
    void SetCylinderVisible(bool visible);
    bool IsCylinderVisible() const;

    using CentreObserver = ThreadUnsafeFunctionalObserver<void(const QVector3D&)>;
    void Subscribe(CentreObserver::Callback callback) { m_observers.Add(std::move(callback)); }
    void ClearSubscribers() { m_observers.Clear(); }
    // Every subscriber, in order, with the current centre.
    void NotifyCentreChanged() const { m_observers.Notify(m_centre); }

    // Makes the object the first time; joins view 0's scene unless it holds
    // the object already.
    void BuildCylinder();
    void UpdateCylinderTransform();
    // From the bound device's colour camera; unchanged without a device.
    void SetupCamera();

    // The floor directions across the axis n: u = (n x X) x n and v = u x n,
    // not normalised.
    static void Basis(const QVector3D& axis, QVector3D& u, QVector3D& v);
    // The colour camera's projection, depth 0.001 to 10 along +z.
    static QMatrix4x4 Projection(const ColorCameraModel& camera);

    std::shared_ptr<VexaRender::IRenderObject> GetCylinderObject() const { return m_cylinder; }
    std::shared_ptr<VexaRender::CalibrateCylinderHandler> GetHandler() const { return m_handler; }
    QMatrix4x4 GetViewMatrix() const { return m_viewMatrix; }
    QMatrix4x4 GetProjection() const { return m_projection; }

private:
    std::shared_ptr<VexaRender::IView> FirstView() const;
    void RequestUpdate() const;

    QVector3D m_axis;
    QVector3D m_centre;
    float m_radius = 0.125f;
    float m_height = 100.0f;
    QVector4D m_bodyColor{1, 1, 1, 0.25f};
    QVector4D m_rimColor{0, 1, 0, 0.75f};
    QMatrix4x4 m_viewMatrix;
    QMatrix4x4 m_projection;
    std::shared_ptr<VexaRender::IRenderObject> m_cylinder;
    std::shared_ptr<VexaRender::CalibrateCylinderHandler> m_handler;
    CentreObserver m_observers;
};
