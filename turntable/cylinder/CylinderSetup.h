#pragma once

#include "Sources/Device/RecFrame.h"
#include "turntable/observer/ThreadUnsafeFunctionalObserver.h"

#include <QVector3D>
#include <QVector4D>

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CylinderDetector;
class IRecDevice;
class RecCoordinateMapper;
struct ComplexFrame;
struct StreamCameraParams;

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

    // The table plane and the centre and radius of the rim from two rays
    // out of the camera through rim points: each meets the plane, the centre
    // lies between them. A NaN component, or a ray that never meets the
    // plane, changes nothing. The rays start at origin: the colour camera
    // sits beside the depth camera.
    void SetCenterAndRadiusFromRim(const QVector3D& first, const QVector3D& second,
                                   const QVector3D& origin = QVector3D());

    // Sensor thread: in detection mode every frame is copied and searched,
    // otherwise only a requested one is copied.
    void OnComplexFrame(const ComplexFrame& frame);
    // Keeps the frame's colour, depth and colour-to-depth map. A block whose
    // byte count is not its width x height x element size is not copied
    // (the frame is skipped and logged once).
    bool CopyFrame(const ComplexFrame& frame);

    // Area mode: the operator's rectangle (colour pixels, inclusive) becomes
    // the selection; the plane under it and the centre under its middle are
    // taken from the last copied frame. Normally reached through the area
    // view's callback.
    void SelectRectangle(int left, int top, int right, int bottom);
    // The plane fitted to the depth points of the selected colour pixels.
    bool FitTablePlane();
    // The centre under the selection's centroid, on the table plane.
    void SetCenterFromSelection();
    // The plane of the depth points in a box of depth pixels, when more than
    // 5000 points lie within 0.8 m; the points on it are painted red into
    // the 640 x 480 table image.
    bool FitTablePlaneInDepthBox(int left, int top, int right, int bottom, cv::Mat& tableImage);
    // The plane of the depth points mapped from a box of colour pixels.
    bool FitTablePlaneInColourBox(int left, int top, int right, int bottom);

    // Copies of the snapshots, taken under their lock.
    std::vector<std::uint16_t> DepthSnapshot() const;
    std::vector<std::uint8_t> ColourSnapshot() const;
    // The number of frames skipped for disagreeing byte counts.
    int SkippedFrames() const;
    CylinderDetector& Detector() { return *m_detector; }

    // The device's colour and depth calibration as last read on the GUI
    // thread (at start and at every mode change): the device calls its
    // frame listeners under the very locks the mapper's query takes.
    void GetCalibration(StreamCameraParams& colour, StreamCameraParams& depth) const;

    // What Start read of the device; 0 before the first start.
    int GetColorWidth() const { return m_colorWidth; }
    int GetColorHeight() const { return m_colorHeight; }
    int GetDepthWidth() const { return m_depthWidth; }
    int GetDepthHeight() const { return m_depthHeight; }
    int GetMinSelectionWidth() const { return m_minSelectionWidth; }
    int GetMinSelectionHeight() const { return m_minSelectionHeight; }

    // Hands radius, axis, height and centre to the cylinder mode.
    void PushToView() const;

private:
    class ComplexFrameListener : public IComplexFrameListener
    {
    public:
        explicit ComplexFrameListener(CylinderSetup* owner)
            : m_owner(owner)
        {}
        void OnComplexFrame(const ComplexFrame* frame) override
        {
            if (frame)
                m_owner->OnComplexFrame(*frame);
        }

    private:
        CylinderSetup* m_owner;
    };

    // A depth pixel as a point: through the mapper's distortion model where
    // the device uses it, else the pinhole of the depth intrinsics.
    bool DepthPoint(IRecDevice& device, int u, int v, std::uint16_t z, QVector3D& point) const;
    // Depth pixel of a colour pixel through the copied map; false when it
    // has none.
    bool MappedDepthPixel(size_t colourPixel, int& column, int& row) const;
    bool FitPlaneToMask(bool alwaysPinhole);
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
    std::vector<float> m_mapSnapshot; // (u, v) per colour pixel
    std::vector<std::uint8_t> m_selectionMask;
    mutable std::mutex m_bufferLock;
    int m_skippedFrames = 0;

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
    std::unique_ptr<ComplexFrameListener> m_listener;
    std::unique_ptr<RecCoordinateMapper> m_mapper;
    std::unique_ptr<CylinderDetector> m_detector;
    mutable std::mutex m_calibrationLock;
    std::unique_ptr<StreamCameraParams> m_colourCalibration;
    std::unique_ptr<StreamCameraParams> m_depthCalibration;
    void RefreshCalibration();
    // The render modes keep the set-up's callbacks until their next
    // subscriber; once the set-up is gone those callbacks do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
