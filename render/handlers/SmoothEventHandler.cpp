#include "render/handlers/SmoothEventHandler.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace VexaRender {

namespace {

constexpr float TwoPi = 6.2831855f;
constexpr float PitchLimit = 1.553343f; // 89 degrees
constexpr float HalfFieldOfView = 0.3926991f;

float Distance(const QPointF& a, const QPointF& b)
{
    const QPointF d = a - b;
    return float(std::sqrt(d.x() * d.x() + d.y() * d.y()));
}

} // namespace

OrbitControls OrbitControls::FromSettings()
{
    const ControlsParams& params = Settings::Controls();
    OrbitControls controls;
    controls.minDistance = params.MinDistance;
    controls.maxDistance = params.MaxDistance;
    controls.distMulFromSphere = params.DistMulFromSphere;
    controls.delay = params.Delay;
    controls.panFactor = params.PanFactor;
    controls.rotateFactor = params.RotateFactor;
    controls.zoomInFactor = params.ZoomInFactor;
    controls.zoomOutFactor = params.ZoomOutFactor;
    return controls;
}

SmoothEventHandler::SmoothEventHandler()
    : m_readSettings(true)
{
    ResetState();
}

SmoothEventHandler::SmoothEventHandler(const OrbitControls& controls)
    : m_controls(controls)
{
    ResetState();
}

void SmoothEventHandler::ResetState()
{
    if (m_readSettings)
        m_controls = OrbitControls::FromSettings();
    m_dragMode = 0;
    m_released = true;
    m_delay = m_controls.delay;
    m_distance = 25.0f;
    m_target = QVector3D();
    m_up = QVector3D(0, 1, 0);
    m_rotation.setToIdentity();
    m_cameraMatrix.setToIdentity();
    m_viewMatrix.setToIdentity();
    m_projection.setToIdentity();
    for (SmoothVector* smoother : {&m_rotateSmoother, &m_panSmoother, &m_zoomSmoother}) {
        smoother->SetRate(m_delay);
        smoother->Reset();
    }
    m_maxDistance = 3.4028235e38f;
    m_minDistance = 1e-10f;
    m_minZoomStep = 1e-10f;
    m_rotateFactor = m_controls.rotateFactor;
    m_panScale = 1.0f;
    m_panFactor = m_controls.panFactor;
    m_touchActive = false;
    m_pinchStartDistance = 0;
    m_pinchRatio = 1.0f;
    m_yaw = 0;
    m_pitch = 0;
}

void SmoothEventHandler::OnMousePress(QMouseEvent* event)
{
    if (m_touchActive)
        return;
    if (m_dragMode == 0) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (!(event->buttons() & Qt::LeftButton) || (modifiers & Qt::ShiftModifier))
            m_dragMode = 2;
        else if (modifiers & Qt::ControlModifier)
            m_dragMode = 3;
        else
            m_dragMode = 1;
    }
    m_released = false;
    m_interaction.Notify();
    const float point[2] = {float(event->localPos().x()), float(m_viewportHeight - event->localPos().y())};
    if (m_dragMode == 1) {
        m_rotateSmoother.Reset();
        m_rotateSmoother.Set(point);
    } else if (m_dragMode == 2) {
        m_panSmoother.Reset();
        m_panSmoother.Set(point);
    } else if (m_dragMode == 3) {
        const float zero = 0;
        m_zoomSmoother.SetLastInput(point[1]);
        m_zoomSmoother.Set(&zero);
    }
}

void SmoothEventHandler::OnMouseMove(QMouseEvent* event)
{
    if (m_touchActive)
        return;
    const float point[2] = {float(event->localPos().x()), float(m_viewportHeight - event->localPos().y())};
    if (m_dragMode == 1) {
        m_rotateSmoother.SetRate(m_delay);
        m_rotateSmoother.SetTarget(point);
    } else if (m_dragMode == 2) {
        m_panSmoother.SetTarget(point);
    } else if (m_dragMode == 3) {
        if (m_zoomSmoother.IsUnset()) {
            const float zero = 0;
            m_zoomSmoother.SetLastInput(point[1]);
            m_zoomSmoother.Set(&zero);
        }
        const float previous = m_zoomSmoother.LastInput();
        m_zoomSmoother.SetLastInput(point[1]);
        const float target = m_zoomSmoother.Target()[0] - (point[1] - previous) / 20.0f;
        m_zoomSmoother.SetTarget(&target);
    }
}

void SmoothEventHandler::OnMouseRelease(QMouseEvent*)
{
    m_released = true;
    m_dragMode = 0;
}

void SmoothEventHandler::OnWheel(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // After a reset the smoother would jump to the first target and the
    // notch would be lost; start it from where it stands instead.
    if (m_zoomSmoother.IsUnset())
        m_zoomSmoother.Set(m_zoomSmoother.Target().data());
    const float target = m_zoomSmoother.Target()[0] - float(angle.x() + angle.y()) / 120.0f;
    m_zoomSmoother.SetTarget(&target);
}

void SmoothEventHandler::OnResize(QResizeEvent* event)
{
    SetViewport(event->size().width(), event->size().height());
}

void SmoothEventHandler::SetViewport(int width, int height)
{
    m_viewportWidth = width;
    m_viewportHeight = height;
    BuildProjection();
}

void SmoothEventHandler::StartPinch(const QPointF& p0, const QPointF& p1)
{
    const float middle[2] = {float(p0.x() + p1.x()) / 2, -float(p0.y() + p1.y()) / 2};
    m_panSmoother.Reset();
    m_panSmoother.Set(middle);
    m_pinchStartDistance = Distance(p0, p1);
    m_pinchRatio = 1.0f;
    const float one = 1.0f;
    m_zoomSmoother.Reset();
    m_zoomSmoother.Set(&one);
    m_touchActive = true;
}

void SmoothEventHandler::OnTouchBegin(QTouchEvent* event)
{
    const auto& points = event->touchPoints();
    if (points.size() == 2)
        StartPinch(points[0].pos(), points[1].pos());
    else
        m_touchActive = false;
}

void SmoothEventHandler::OnTouchUpdate(QTouchEvent* event)
{
    const auto& points = event->touchPoints();
    if (points.size() != 2) {
        m_touchActive = false;
        return;
    }
    const QPointF p0 = points[0].pos();
    const QPointF p1 = points[1].pos();
    if (!m_touchActive) {
        StartPinch(p0, p1);
        return;
    }
    const float middle[2] = {float(p0.x() + p1.x()) / 2, -float(p0.y() + p1.y()) / 2};
    m_panSmoother.SetTarget(middle);
    // Fingers that started on one spot give no ratio to zoom by.
    if (m_pinchStartDistance <= 0)
        return;
    const float ratio = Distance(p0, p1) / m_pinchStartDistance;
    const float factor = m_pinchRatio < ratio ? m_controls.zoomInFactor : m_controls.zoomOutFactor;
    const float target = m_zoomSmoother.Target()[0] - (ratio - m_pinchRatio) * factor;
    m_zoomSmoother.SetTarget(&target);
    m_pinchRatio = ratio;
}

void SmoothEventHandler::OnTouchEnd(QTouchEvent*)
{
    m_touchActive = false;
}

void SmoothEventHandler::Rotate(float a, float b)
{
    m_yaw -= a / 10.0f;
    if (m_yaw > TwoPi)
        m_yaw -= TwoPi;
    else if (m_yaw < -TwoPi)
        m_yaw += TwoPi;
    m_pitch = std::clamp(m_pitch + b / 10.0f, -PitchLimit, PitchLimit);
    const float degrees = 57.29578f;
    QMatrix4x4 pitch;
    pitch.rotate(m_pitch * degrees, 1, 0, 0);
    QMatrix4x4 yaw;
    yaw.rotate(m_yaw * degrees, 0, 1, 0);
    m_rotation = pitch * yaw;
}

void SmoothEventHandler::Pan(float a, float b)
{
    const QMatrix4x4 inverse = m_rotation.inverted();
    const QVector3D right = inverse.column(0).toVector3D().normalized();
    const QVector3D up = inverse.column(1).toVector3D().normalized();
    const float k = std::max(m_minZoomStep, m_distance) * m_panScale;
    m_target += right * (a * k) + up * (b * k);
}

void SmoothEventHandler::Update(float dt)
{
    const std::vector<float>& rotate = m_rotateSmoother.Step(dt);
    Rotate(-(m_rotateFactor * rotate[0]), -(m_rotateFactor * rotate[1]));
    const std::vector<float>& pan = m_panSmoother.Step(dt);
    Pan(-(m_panFactor * pan[0]), -(m_panFactor * pan[1]));
    const float zoom = m_zoomSmoother.Step(dt)[0];
    m_distance += (zoom / 10.0f) * std::max(m_minZoomStep, m_distance);
    m_distance = std::min(std::max(m_distance, m_minDistance), m_maxDistance);

    const QVector3D eye = m_target + m_rotation.inverted().map(QVector3D(0, 0, m_distance));
    m_viewMatrix.setToIdentity();
    m_viewMatrix.lookAt(eye, m_target, m_up);
    m_cameraMatrix = m_viewMatrix.inverted();
}

void SmoothEventHandler::BuildProjection()
{
    if (m_viewportWidth <= 0 || m_viewportHeight <= 0) {
        m_projection.fill(0);
        return;
    }
    const float t = std::tan(HalfFieldOfView);
    const float depth = std::fabs(m_viewMatrix.map(m_sphereCenter).z());
    const float nearPlane = std::max(depth - m_sphereRadius, 0.01f);
    const float farPlane = std::max(depth + m_sphereRadius, 1.0f);
    m_projection.fill(0);
    const float aspect = float(m_viewportWidth) / float(m_viewportHeight);
    m_projection(0, 0) = 1.0f / (aspect * t);
    m_projection(1, 1) = 1.0f / t;
    m_projection(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m_projection(3, 2) = -1.0f;
    m_projection(2, 3) = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    m_panScale = 2.0f * t;
}

void SmoothEventHandler::FitBox(const QVector3D& a, const QVector3D& b)
{
    m_sphereCenter = (a + b) / 2.0f;
    m_sphereRadius = (b - a).length() / 2.0f;
    ResetView();
}

void SmoothEventHandler::ResetView()
{
    ResetState();
    m_distance = m_controls.distMulFromSphere * m_sphereRadius;
    m_target = m_sphereCenter;
    if (m_controls.maxDistance > 0)
        m_maxDistance = m_controls.maxDistance * m_sphereRadius;
    if (m_controls.minDistance > 0)
        m_minDistance = m_controls.minDistance * m_sphereRadius;
    m_yaw = m_defaultYaw;
    m_pitch = m_defaultPitch;
    BuildProjection();
}

std::vector<float> SmoothEventHandler::GetState() const
{
    std::vector<float> state;
    state.reserve(StateSize);
    state.push_back(m_distance);
    state.insert(state.end(), {m_target.x(), m_target.y(), m_target.z()});
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            state.push_back(m_rotation(row, column));
    const float* camera = m_cameraMatrix.constData();
    state.insert(state.end(), camera, camera + 16);
    return state;
}

void SmoothEventHandler::SetState(const std::vector<float>& values)
{
    if (values.size() != size_t(StateSize))
        return;
    m_distance = values[0];
    m_target = QVector3D(values[1], values[2], values[3]);
    m_rotation.setToIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m_rotation(row, column) = values[4 + column * 3 + row];
    m_cameraMatrix = QMatrix4x4(values.data() + 13).transposed();
}

} // namespace VexaRender
