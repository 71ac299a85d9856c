#pragma once

#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <QVector3D>
#include <QVector4D>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class IRecDevice;

// The turntable cylinder of one depth camera: the table plane, the axis, the
// centre on the table top, the radius and the height, in metres in the
// camera's space. The sensor calibration and fusion screens own one each,
// start it on their depth device and switch its modes; every change of the
// geometry is handed to the render system's cylinder mode, which draws it.
//
// Modes: 0 idle (sensor view), 1 area selection, 2 rim detection, 3 manual
// adjusting (both in the cylinder view). The geometry is read and written
// under a lock of its own, as the detection writes it from the device's
// thread.
class CylinderSetup
{
public:
    CylinderSetup();
    ~CylinderSetup();
    CylinderSetup(const CylinderSetup&) = delete;
    CylinderSetup& operator=(const CylinderSetup&) = delete;

    // Binds the device and reads its frame sizes and depth intrinsics; a
    // device already gone only stops. A second start first stops.
    void Start(std::weak_ptr<IRecDevice> device);
    // Drops the device; geometry, mode and observers stay.
    void Stop();
    bool IsStarted() const;

    // Stores the mode, then shows the render mode that goes with it: 0 the
    // sensor view, 1 the area selection, 2 and 3 the cylinder view. Modes 0
    // to 2 drop the valid flag and hide the cylinder; 3 lets the operator
    // drag the centre. Any other value is only stored.
    void SetMode(int mode);
    int GetMode() const;

    // Callbacks told when a centre was taken from a selected area.
    void AddObserver(std::function<void()> callback);
    void ClearObservers();

    // The screens pass the slider's diameter in millimetres / 2000.
    void SetRadius(float radius);
    float GetRadius() const;
    float GetRadiusSquared() const;
    void SetHeight(float height);
    float GetHeight() const;
    float GetHeightSquared() const;
    void SetCenter(const QVector3D& centre);
    QVector3D GetCenter() const;
    // Sets the axis direction; the plane offset stays.
    void SetAxis(const QVector3D& axis);
    // The axis, multiplied by the height when scaled.
    QVector3D GetAxis(bool scaled) const;
    // (nx, ny, nz, d) with n.p + d = 0; also becomes the axis with its
    // offset.
    void SetTablePlane(const QVector4D& plane);
    QVector4D GetTablePlane() const;

    // Shows (true) or hides (false) the drawn cylinder with the flag.
    void SetValid(bool valid);
    bool IsValid() const;
    // Set by the rim detection once it has found the turntable.
    void SetDetected(bool detected);
    bool IsDetected() const;

    // What Start read of the device; 0 before the first start.
    int GetColorWidth() const { return m_colorWidth; }
    int GetColorHeight() const { return m_colorHeight; }
    int GetDepthWidth() const { return m_depthWidth; }
    int GetDepthHeight() const { return m_depthHeight; }
    int GetMinSelectionWidth() const { return m_minSelectionWidth; }
    int GetMinSelectionHeight() const { return m_minSelectionHeight; }

private:
    // Hands radius, axis, height and centre to the cylinder mode.
    void PushToView() const;
    // Valid false and the drawn cylinder hidden.
    void Invalidate();
    // The selection was drawn: reads and resets it. Fitting the table
    // under it needs the device's frames, which the detection copies.
    void OnAreaSelected();

    int m_colorWidth = 0;
    int m_colorHeight = 0;
    int m_depthWidth = 0;
    int m_depthHeight = 0;
    int m_minSelectionWidth = 0;
    int m_minSelectionHeight = 0;
    float m_fx = 0, m_fy = 0, m_cx = 0, m_cy = 0;
    std::vector<std::uint8_t> m_colorSnapshot;
    std::vector<std::uint16_t> m_depthSnapshot;
    std::vector<std::uint8_t> m_selectionMask;

    mutable std::mutex m_geometryLock;
    QVector4D m_tablePlane;
    QVector4D m_axis;
    QVector3D m_centre;
    float m_radius = 0.125f;
    float m_height = 100.0f;
    bool m_valid = false;
    bool m_detected = false;
    int m_mode = 0;

    ThreadUnsafeFunctionalObserver<void()> m_observers;
    bool m_snapshotRequested = false;
    std::mutex m_requestLock;
    std::weak_ptr<IRecDevice> m_device;
    bool m_started = false;
    // The render modes keep the set-up's callbacks until their next
    // subscriber; once the set-up is gone those callbacks do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
