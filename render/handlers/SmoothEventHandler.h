#pragma once

#include "render/core/IEventHandler.h"
#include "render/smooth/SmoothVector.h"
#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <QMatrix4x4>
#include <QVector3D>

#include <vector>

namespace VexaRender {

// The 3D view's camera controls, as read from the settings.
struct OrbitControls
{
    float minDistance = 0.0f;      // multiple of the content radius, used above 0
    float maxDistance = 100.0f;    // multiple of the content radius, used above 0
    float distMulFromSphere = 2.5f;
    float delay = 0.15f;           // easing rate of the smoothers
    float panFactor = 0.002f;
    float rotateFactor = 0.1f;
    float zoomInFactor = 5.0f;
    float zoomOutFactor = 5.0f;

    // The "VexaSettings/Controls" group of the loaded settings.
    static OrbitControls FromSettings();
};

// The orbit camera of the mesh view: drags rotate (left), pan (other
// buttons or Shift) or zoom (Control), the wheel and two-finger pinches
// zoom; every motion is eased over the following frames by Update.
class SmoothEventHandler : public IEventHandler
{
public:
    // Reads the controls from the settings.
    SmoothEventHandler();
    explicit SmoothEventHandler(const OrbitControls& controls);

    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnWheel(QWheelEvent* event) override;
    void OnResize(QResizeEvent* event) override;
    void OnTouchBegin(QTouchEvent* event) override;
    void OnTouchUpdate(QTouchEvent* event) override;
    void OnTouchEnd(QTouchEvent* event) override;

    // One frame of easing; dt in seconds.
    void Update(float dt);
    void BuildProjection();
    // Frames the box given by two corners and resets the view.
    void FitBox(const QVector3D& a, const QVector3D& b);
    void ResetView();
    void ResetState();

    void SetDefaultYaw(float radians) { m_defaultYaw = radians; }
    void SetDefaultPitch(float radians) { m_defaultPitch = radians; }
    void SetYaw(float radians) { m_yaw = radians; }
    void SetPitch(float radians) { m_pitch = radians; }
    void SetTarget(const QVector3D& target) { m_target = target; }
    void SetDistance(float distance) { m_distance = distance; }
    float GetDistance() const { return m_distance; }
    float GetYaw() const { return m_yaw; }
    float GetPitch() const { return m_pitch; }
    QVector3D GetTarget() const { return m_target; }
    // Distance, target, rotation 3x3 by columns, camera matrix: 29 values.
    std::vector<float> GetState() const;
    // Ignored unless exactly 29 values are given.
    void SetState(const std::vector<float>& values);
    QMatrix4x4 GetCameraMatrix() const { return m_cameraMatrix; }
    QMatrix4x4 GetViewMatrix() const { return m_viewMatrix; }
    QMatrix4x4 GetProjection() const { return m_projection; }
    float GetMaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float value) { m_maxDistance = value; }
    float GetMinDistance() const { return m_minDistance; }
    void SetMinDistance(float value) { m_minDistance = value; }
    float GetMinZoomStep() const { return m_minZoomStep; }
    void SetMinZoomStep(float value) { m_minZoomStep = value; }
    float GetPanScale() const { return m_panScale; }
    void SetViewport(int width, int height);
    int DragMode() const { return m_dragMode; }
    bool IsTouchActive() const { return m_touchActive; }

    // Told when a drag starts.
    ThreadUnsafeFunctionalObserver<void()>& InteractionObservers() { return m_interaction; }

    static constexpr int StateSize = 29;

private:
    void Rotate(float a, float b);
    void Pan(float a, float b);
    void StartPinch(const QPointF& p0, const QPointF& p1);

    OrbitControls m_controls;
    bool m_readSettings = false;
    int m_dragMode = 0;
    bool m_released = true;
    float m_delay = 0.15f;
    float m_distance = 25.0f;
    QVector3D m_target;
    QVector3D m_up{0, 1, 0};
    QMatrix4x4 m_rotation;
    QMatrix4x4 m_cameraMatrix;
    QMatrix4x4 m_viewMatrix;
    QMatrix4x4 m_projection;
    SmoothVector m_rotateSmoother{2, 0.15f};
    SmoothVector m_panSmoother{2, 0.15f};
    SmoothVector m_zoomSmoother{1, 0.15f};
    float m_maxDistance = 3.4028235e38f;
    float m_minDistance = 1e-10f;
    float m_minZoomStep = 1e-10f;
    float m_rotateFactor = 0.1f;
    float m_panScale = 1.0f;
    float m_panFactor = 0.002f;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    bool m_touchActive = false;
    float m_pinchStartDistance = 0;
    float m_pinchRatio = 1.0f;
    float m_sphereRadius = 0;
    QVector3D m_sphereCenter;
    float m_defaultYaw = 0;
    float m_defaultPitch = 0;
    float m_yaw = 0;
    float m_pitch = 0;
    ThreadUnsafeFunctionalObserver<void()> m_interaction;
};

} // namespace VexaRender
