#include "turntable/cylinder/CylinderSetup.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SelectAreaMode.h"
#include "render/system/RenderSystem.h"

#include <algorithm>

namespace {

// A rectangle narrower or lower than this share of the colour width is a
// slip of the mouse, not a selection.
constexpr float kMinSelectionShare = 0.03f;

RenderModes* Modes()
{
    return RenderSystem::Instance().GetRenderModes();
}

} // namespace

CylinderSetup::CylinderSetup() = default;

CylinderSetup::~CylinderSetup()
{
    Stop();
}

void CylinderSetup::Start(std::weak_ptr<IRecDevice> device)
{
    std::shared_ptr<IRecDevice> locked = device.lock();
    if (!locked) {
        Stop();
        return;
    }
    if (m_started)
        Stop();

    m_device = device;
    m_started = true;
    if (RecFrame* colour = locked->GetColorFrame()) {
        m_colorWidth = GetResolutionX(colour->Info());
        m_colorHeight = GetResolutionY(colour->Info());
    }
    if (RecFrame* depth = locked->GetDepthFrame()) {
        m_depthWidth = GetResolutionX(depth->Info());
        m_depthHeight = GetResolutionY(depth->Info());
    }
    m_minSelectionWidth = static_cast<int>(static_cast<float>(m_colorWidth) * kMinSelectionShare);
    m_minSelectionHeight = m_minSelectionWidth;
    locked->GetIntrinsic(42, &m_fx);
    locked->GetIntrinsic(43, &m_fy);
    locked->GetIntrinsic(44, &m_cx);
    locked->GetIntrinsic(45, &m_cy);
}

void CylinderSetup::Stop()
{
    m_device.reset();
    m_started = false;
}

bool CylinderSetup::IsStarted() const
{
    return m_started;
}

void CylinderSetup::SetMode(int mode)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_mode = mode;
    }
    RenderModes* modes = Modes();
    if (!modes || mode < 0 || mode > 3)
        return;
    SelectAreaMode& area = modes->GetSelectAreaMode();
    CalibrateCylinderMode& cylinder = modes->GetCalibrateCylinderMode();
    switch (mode) {
    case 0:
        Invalidate();
        area.ClearSubscribers();
        cylinder.ClearSubscribers();
        modes->SwitchMode(SensorViewKind);
        break;
    case 1:
        Invalidate();
        area.SetDevice(m_device);
        area.SetDepthView(true);
        if (DeviceUpdater* updater = RenderSystem::Instance().GetDeviceUpdater())
            updater->RequestFrame();
        {
            std::lock_guard<std::mutex> lock(m_requestLock);
            m_snapshotRequested = true;
        }
        area.ClearSubscribers();
        area.Subscribe([this, alive = std::weak_ptr<int>(m_alive)] {
            if (alive.lock())
                OnAreaSelected();
        });
        modes->SwitchMode(SelectAreaKind);
        break;
    case 2:
        Invalidate();
        cylinder.SetDevice(m_device);
        cylinder.SetDepthView(true);
        cylinder.ClearSubscribers();
        modes->SwitchMode(CalibrateCylinderKind);
        break;
    case 3:
        cylinder.SetDevice(m_device);
        cylinder.SetDepthView(true);
        cylinder.ClearSubscribers();
        cylinder.Subscribe([this, alive = std::weak_ptr<int>(m_alive)](const QVector3D& centre) {
            if (alive.lock())
                SetCenter(centre);
        });
        modes->SwitchMode(CalibrateCylinderKind);
        break;
    }
}

int CylinderSetup::GetMode() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_mode;
}

void CylinderSetup::AddObserver(std::function<void()> callback)
{
    m_observers.Add(std::move(callback));
}

void CylinderSetup::ClearObservers()
{
    m_observers.Clear();
}

void CylinderSetup::SetRadius(float radius)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_radius = radius;
    }
    PushToView();
}

float CylinderSetup::GetRadius() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_radius;
}

float CylinderSetup::GetRadiusSquared() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_radius * m_radius;
}

void CylinderSetup::SetHeight(float height)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_height = height;
    }
    PushToView();
}

float CylinderSetup::GetHeight() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_height;
}

float CylinderSetup::GetHeightSquared() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_height * m_height;
}

void CylinderSetup::SetCenter(const QVector3D& centre)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_centre = centre;
    }
    PushToView();
}

QVector3D CylinderSetup::GetCenter() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_centre;
}

void CylinderSetup::SetAxis(const QVector3D& axis)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_axis = QVector4D(axis, m_axis.w());
    }
    PushToView();
}

QVector3D CylinderSetup::GetAxis(bool scaled) const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    const QVector3D axis = m_axis.toVector3D();
    return scaled ? axis * m_height : axis;
}

void CylinderSetup::SetTablePlane(const QVector4D& plane)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_tablePlane = plane;
        m_axis = plane;
    }
    PushToView();
}

QVector4D CylinderSetup::GetTablePlane() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_tablePlane;
}

void CylinderSetup::SetValid(bool valid)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_valid = valid;
    }
    if (RenderModes* modes = Modes())
        modes->GetCalibrateCylinderMode().SetCylinderVisible(valid);
}

bool CylinderSetup::IsValid() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_valid;
}

void CylinderSetup::SetDetected(bool detected)
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    m_detected = detected;
}

bool CylinderSetup::IsDetected() const
{
    std::lock_guard<std::mutex> lock(m_geometryLock);
    return m_detected;
}

void CylinderSetup::PushToView() const
{
    RenderModes* modes = Modes();
    if (!modes)
        return;
    float radius, height;
    QVector3D axis, centre;
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        radius = m_radius;
        height = m_height;
        axis = m_axis.toVector3D();
        centre = m_centre;
    }
    CalibrateCylinderMode& cylinder = modes->GetCalibrateCylinderMode();
    cylinder.SetRadius(radius);
    cylinder.SetAxis(axis);
    cylinder.SetHeight(height);
    cylinder.SetCentre(centre);
}

void CylinderSetup::Invalidate()
{
    SetValid(false);
}

void CylinderSetup::OnAreaSelected()
{
    RenderModes* modes = Modes();
    if (!modes)
        return;
    SelectAreaMode& area = modes->GetSelectAreaMode();
    const SelectAreaMode::ImageRect rect = area.GetImageRect();
    area.ResetSelection();
    m_selectionMask.assign(static_cast<size_t>(m_colorWidth) * static_cast<size_t>(m_colorHeight), 0);
    if (rect.right - rect.left < m_minSelectionWidth || rect.bottom - rect.top < m_minSelectionHeight)
        return;
    for (int row = std::max(rect.top, 0); row <= std::min(rect.bottom, m_colorHeight - 1); ++row)
        for (int column = std::max(rect.left, 0); column <= std::min(rect.right, m_colorWidth - 1); ++column)
            m_selectionMask[static_cast<size_t>(row) * static_cast<size_t>(m_colorWidth) + static_cast<size_t>(column)] = 1;
}
