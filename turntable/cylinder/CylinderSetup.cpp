/*
 * Holds the turntable's cylinder (table plane, axis, centre, radius, height) and fills it from
 * sensor frames, by hand or by detection. Start hooks a listener to the device and the mode
 * decides what a frame does: mode 1 takes one snapshot, mode 2 passes frames to the detector. A
 * rectangle drawn in mode 1 becomes a mask of colour pixels, whose depth points give the plane and
 * whose centroid gives the centre; mode 3 then lets the view move that centre. Geometry,
 * snapshots, calibration and the snapshot request have a mutex each, none recursive, so a lock is
 * released before calling a method that takes it again.
 */
#include "turntable/cylinder/CylinderSetup.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "turntable/cylinder/CylinderDetector.h"
#include "turntable/cylinder/PlaneFit.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/CalibrateCylinderMode.h"
#include "render/modes/RenderModes.h"
#include "render/modes/SelectAreaMode.h"
#include "render/system/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// A rectangle narrower or lower than this share of the colour width is a
// slip of the mouse, not a selection.
constexpr float kMinSelectionShare = 0.03f;

// Within this distance of the camera the depth box plane takes its points.
constexpr float kNearLimit = 0.8f;
// A box plane needs more near points than this.
constexpr size_t kMinNearPoints = 5000;

// Null while the render system has no modes; callers test for that, so the geometry can be set and
// read without a view.
RenderModes* Modes()
{
    return RenderSystem::Instance().GetRenderModes();
}

bool HasNaN(const QVector3D& v)
{
    return std::isnan(v.x()) || std::isnan(v.y()) || std::isnan(v.z());
}

// True when a buffer's byte count is exactly what its dimensions need: 640 x 480 depth pixels of 2
// bytes must come as 614400 bytes. Zero or negative dimensions fail at once, and the product is
// taken in 64 bits so that large ones do not wrap round to a matching value.
bool CountMatches(std::int32_t bytes, std::int32_t width, std::int32_t height, size_t element)
{
    return width > 0 && height > 0 &&
           static_cast<long long>(bytes) ==
               static_cast<long long>(width) * static_cast<long long>(height) * static_cast<long long>(element);
}

} // namespace

// The detector receives a reference to a set-up that is still being built, so its constructor may
// keep the reference but must not call through it.
CylinderSetup::CylinderSetup()
    : m_detector(std::make_unique<CylinderDetector>(*this))
    , m_colourCalibration(std::make_unique<StreamCameraParams>())
    , m_depthCalibration(std::make_unique<StreamCameraParams>())
{}

// Asks the mapper first and takes the lock just for the two assignments, so a reader on another
// thread waits for a copy at most and gets colour and depth from the same refresh. Without a
// mapper, default-constructed parameters are stored.
void CylinderSetup::RefreshCalibration()
{
    StreamCameraParams colour, depth;
    if (m_mapper)
        m_mapper->GetCalibration(colour, depth);
    std::lock_guard<std::mutex> lock(m_calibrationLock);
    *m_colourCalibration = colour;
    *m_depthCalibration = depth;
}

void CylinderSetup::GetCalibration(StreamCameraParams& colour, StreamCameraParams& depth) const
{
    std::lock_guard<std::mutex> lock(m_calibrationLock);
    colour = *m_colourCalibration;
    depth = *m_depthCalibration;
}

// The listener and the detector both point back to this object, so the frames must be stopped
// before the members are destroyed.
CylinderSetup::~CylinderSetup()
{
    Stop();
}

void CylinderSetup::Start(std::weak_ptr<IRecDevice> device)
{
    std::shared_ptr<IRecDevice> locked = device.lock();
    // An expired device leaves the set-up stopped. Stop still takes the listener off the previous
    // device if that one is alive.
    if (!locked) {
        m_detector->Bind(nullptr, nullptr);
        Stop();
        return;
    }
    // Must come before m_device is overwritten: Stop reaches the old device through it to remove
    // the old listener.
    if (m_started)
        Stop();

    m_device = device;
    m_started = true;
    m_mapper = std::make_unique<RecCoordinateMapper>(locked.get());
    m_detector->Bind(locked.get(), m_mapper.get());
    if (RecFrame* colour = locked->GetColorFrame()) {
        m_colorWidth = GetResolutionX(colour->Info());
        m_colorHeight = GetResolutionY(colour->Info());
    }
    if (RecFrame* depth = locked->GetDepthFrame()) {
        m_depthWidth = GetResolutionX(depth->Info());
        m_depthHeight = GetResolutionY(depth->Info());
    }
    // The least height is taken from the width too, so the smallest selection is a square: a 1920
    // pixel wide colour image gives 57.6, cut to 57, for both sides.
    m_minSelectionWidth = static_cast<int>(static_cast<float>(m_colorWidth) * kMinSelectionShare);
    m_minSelectionHeight = m_minSelectionWidth;
    locked->GetIntrinsic(42, &m_fx);
    locked->GetIntrinsic(43, &m_fy);
    locked->GetIntrinsic(44, &m_cx);
    locked->GetIntrinsic(45, &m_cy);
    m_detector->SetColourSize(m_colorWidth, m_colorHeight);
    m_detector->SetDepthSize(m_depthWidth, m_depthHeight);
    RefreshCalibration();
    // Hooked up last: from here on frames may arrive on the sensor thread, and they need the
    // sizes, intrinsics, mapper and calibration set above.
    m_listener = std::make_unique<ComplexFrameListener>(this);
    locked->AddComplexFrameListener(m_listener.get(), true);
}

void CylinderSetup::Stop()
{
    // Removing the listener waits for a frame under way on the sensor
    // thread, so nothing below races with a detection.
    if (std::shared_ptr<IRecDevice> locked = m_device.lock())
        if (m_listener)
            locked->RemoveComplexFrameListener(m_listener.get());
    m_listener.reset();
    m_mapper.reset();
    m_detector->Bind(nullptr, nullptr);
    m_device.reset();
    m_started = false;
}

bool CylinderSetup::IsStarted() const
{
    return m_started;
}

// Stores the mode first, which is what the sensor thread looks at for its next frame, and then
// prepares the view that belongs to it. Modes 0 to 2 drop the present cylinder as invalid; mode 3
// keeps it, since it is there to adjust one already found.
void CylinderSetup::SetMode(int mode)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_mode = mode;
    }
    RefreshCalibration();
    if (mode == 1) {
        // Picked up by OnComplexFrame, which copies one frame and clears the flag, so the
        // rectangle is later evaluated on a still picture and not on a moving stream.
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_snapshotRequested = true;
    }
    RenderModes* modes = Modes();
    // Without a view, or with a mode outside 0 to 3, there is nothing to switch. Modes 0 to 2
    // still invalidate the cylinder, as their cases below would.
    if (!modes || mode < 0 || mode > 3) {
        if (mode >= 0 && mode <= 2)
            SetValid(false);
        return;
    }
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
        // Clearing first keeps a single subscription when mode 1 is entered repeatedly; otherwise
        // one selection would be evaluated several times.
        area.ClearSubscribers();
        // The view can outlive this set-up. The callback therefore holds a weak reference to
        // m_alive and does nothing once that has expired, instead of using a dangling this.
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
        // Closes the loop with the view: a centre moved there is stored by SetCenter, which pushes
        // the whole cylinder back to be drawn.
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

// The inner braces end the lock before PushToView, which takes the same mutex; holding it across
// the call would deadlock. The other setters that push follow the same pattern.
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

// Replaces the direction but keeps the plane offset in w. The table plane is left alone, so after
// this call the axis and the plane may differ until SetTablePlane sets both again.
void CylinderSetup::SetAxis(const QVector3D& axis)
{
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_axis = QVector4D(axis, m_axis.w());
    }
    PushToView();
}

// With scaled set, the axis is stretched to the cylinder's height: (0, 1, 0) at height 0.3 gives
// (0, 0.3, 0).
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

// Takes all four values under one lock, so the view never gets the radius of one cylinder with the
// centre of another. The view is called after the lock is released, so a callback from it may use
// the setters here.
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
    SelectRectangle(rect.left, rect.top, rect.right, rect.bottom);
}

// Turns a rectangle in colour pixels, edges included, into plane and centre, using the snapshot
// taken for mode 1. The old mask is wiped before the size test, so a rejected rectangle leaves an
// empty mask. One with its corners reversed has a negative size and is rejected as well.
void CylinderSetup::SelectRectangle(int left, int top, int right, int bottom)
{
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        m_selectionMask.assign(static_cast<size_t>(m_colorWidth) * static_cast<size_t>(m_colorHeight), 0);
        if (right - left < m_minSelectionWidth || bottom - top < m_minSelectionHeight)
            return;
        for (int row = std::max(top, 0); row <= std::min(bottom, m_colorHeight - 1); ++row)
            for (int column = std::max(left, 0); column <= std::min(right, m_colorWidth - 1); ++column)
                m_selectionMask[static_cast<size_t>(row) * static_cast<size_t>(m_colorWidth) +
                                static_cast<size_t>(column)] = 1;
    }
    if (!FitTablePlane())
        return;
    SetCenterFromSelection();
    PushToView();
    // SetCenterFromSelection reports no result but sets the valid flag when it gets through. Only
    // then does the set-up move on to mode 3; otherwise the user can select again.
    if (IsValid()) {
        if (RenderModes* modes = Modes())
            modes->GetCalibrateCylinderMode().SetCylinderVisible(true);
        SetMode(3);
    }
}

// Turns a depth pixel with z in millimetres into a point in metres. The mapper is used where the
// device corrects distortion: it gets the pixel's middle, hence the 0.5, and its y is negated
// because rows count downwards while y here points up. False when the pinhole way is needed and a
// focal length is zero. Callers may hold m_bufferLock while GetCalibration takes
// m_calibrationLock, so never take these two in the opposite order.
bool CylinderSetup::DepthPoint(IRecDevice& device, int u, int v, std::uint16_t z, QVector3D& point) const
{
    if (device.IsDistortionCorrectionOn() && m_mapper) {
        StreamCameraParams colour, depth;
        GetCalibration(colour, depth);
        const float in[3] = {static_cast<float>(u) + 0.5f, static_cast<float>(v) + 0.5f, static_cast<float>(z) / 1000.0f};
        float out[3] = {0, 0, 0};
        m_mapper->UnprojectPoints(in, 1, out, depth);
        point = QVector3D(out[0], -out[1], out[2]);
        return true;
    }
    if (m_fx == 0 || m_fy == 0)
        return false;
    point = cylinderfit::PinholePoint({m_fx, m_fy, m_cx, m_cy}, u, v, z);
    return true;
}

// Finds the depth pixel seen by a colour pixel; the caller must hold m_bufferLock. The map holds a
// u, v pair per colour pixel as shares of the depth image, negative where there is no match. At a
// depth width of 640, u = 0.5 gives column 320, while u = 1 gives 640, which is outside and
// returns false.
bool CylinderSetup::MappedDepthPixel(size_t colourPixel, int& column, int& row) const
{
    if (2 * colourPixel + 1 >= m_mapSnapshot.size())
        return false;
    const float u = m_mapSnapshot[2 * colourPixel], v = m_mapSnapshot[2 * colourPixel + 1];
    if (u < 0 || v < 0)
        return false;
    column = static_cast<int>(static_cast<float>(m_depthWidth) * u + 0.5f);
    row = static_cast<int>(static_cast<float>(m_depthHeight) * v + 0.5f);
    return column >= 0 && column < m_depthWidth && row >= 0 && row < m_depthHeight &&
           static_cast<size_t>(row) * static_cast<size_t>(m_depthWidth) + static_cast<size_t>(column) <
               m_depthSnapshot.size();
}

// Fits the table plane to the depth points under the colour mask and stores it as plane and axis.
// It fails, leaving the old plane, when the device is gone or the points give no plane. With
// alwaysPinhole the intrinsics are used even on a device that corrects distortion.
bool CylinderSetup::FitPlaneToMask(bool alwaysPinhole)
{
    std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return false;
    std::vector<QVector3D> points;
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        // Mask and map are sized at different times, the mask from Start's colour size and the map
        // from the copied frame, so the loop stops at the shorter one.
        const size_t pixels = std::min(m_selectionMask.size(), m_mapSnapshot.size() / 2);
        for (size_t i = 0; i < pixels; ++i) {
            int column = 0, row = 0;
            if (!MappedDepthPixel(i, column, row))
                continue;
            const std::uint16_t z =
                m_depthSnapshot[static_cast<size_t>(row) * static_cast<size_t>(m_depthWidth) + static_cast<size_t>(column)];
            if (z == 0 || m_selectionMask[i] != 1)
                continue;
            QVector3D p;
            if (alwaysPinhole) {
                if (m_fx == 0 || m_fy == 0)
                    continue;
                p = cylinderfit::PinholePoint({m_fx, m_fy, m_cx, m_cy}, column, row, z);
            } else if (!DepthPoint(*device, column, row, z, p)) {
                continue;
            }
            points.push_back(p);
        }
        // The colour box needs its mask for this fit alone. After a user's selection the mask must
        // stay, because SetCenterFromSelection reads it next.
        if (alwaysPinhole)
            std::fill(m_selectionMask.begin(), m_selectionMask.end(), 0);
    }
    QVector3D n;
    float c = 0;
    if (!cylinderfit::FitPlane(points, n, c))
        return false;
    SetTablePlane(cylinderfit::UpwardPlane(n, c));
    return true;
}

bool CylinderSetup::FitTablePlane()
{
    return FitPlaneToMask(false);
}

// Unlike SelectRectangle, this accepts the corners in either order and sets no least size.
bool CylinderSetup::FitTablePlaneInColourBox(int left, int top, int right, int bottom)
{
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        m_selectionMask.assign(static_cast<size_t>(m_colorWidth) * static_cast<size_t>(m_colorHeight), 0);
        for (int row = std::max(std::min(top, bottom), 0); row <= std::min(std::max(top, bottom), m_colorHeight - 1);
             ++row)
            for (int column = std::max(std::min(left, right), 0);
                 column <= std::min(std::max(left, right), m_colorWidth - 1); ++column)
                m_selectionMask[static_cast<size_t>(row) * static_cast<size_t>(m_colorWidth) +
                                static_cast<size_t>(column)] = 1;
    }
    return FitPlaneToMask(true);
}

// Fits the plane to the box's points, then paints red each near pixel of the whole image that lies
// on that plane, so the table top shows up beyond the box too. The image must hold three 8-bit
// channels in OpenCV's blue, green, red order. On failure neither the image nor the stored plane
// changes.
bool CylinderSetup::FitTablePlaneInDepthBox(int left, int top, int right, int bottom, cv::Mat& tableImage)
{
    const size_t pixels = static_cast<size_t>(m_depthWidth) * static_cast<size_t>(m_depthHeight);
    std::vector<std::uint8_t> mask(pixels, 0);
    for (int row = std::max(std::min(top, bottom), 0); row <= std::min(std::max(top, bottom), m_depthHeight - 1); ++row)
        for (int column = std::max(std::min(left, right), 0); column <= std::min(std::max(left, right), m_depthWidth - 1);
             ++column)
            mask[static_cast<size_t>(row) * static_cast<size_t>(m_depthWidth) + static_cast<size_t>(column)] = 1;
    std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return false;
    struct Near
    {
        QVector3D point;
        int column, row;
    };
    std::vector<Near> nearPoints;
    std::vector<QVector3D> boxPoints;
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        const size_t count = std::min(pixels, m_depthSnapshot.size());
        for (size_t i = 0; i < count && m_fx != 0 && m_fy != 0; ++i) {
            const std::uint16_t z = m_depthSnapshot[i];
            // A depth of 800 still counts, 801 does not; zero means no depth was measured.
            if (z == 0 || static_cast<float>(z) / 1000.0f > kNearLimit)
                continue;
            const int column = static_cast<int>(i % static_cast<size_t>(m_depthWidth));
            const int row = static_cast<int>(i / static_cast<size_t>(m_depthWidth));
            QVector3D p;
            if (!DepthPoint(*device, column, row, z, p))
                continue;
            nearPoints.push_back({p, column, row});
            if (mask[i] == 1)
                boxPoints.push_back(p);
        }
    }
    QVector3D n;
    float c = 0;
    // The 5000 point minimum applies to the near points of the whole image, not to the box, which
    // only has to hold enough for a fit.
    if (boxPoints.empty() || nearPoints.size() <= kMinNearPoints || !cylinderfit::FitPlane(boxPoints, n, c))
        return false;
    const QVector4D plane = cylinderfit::UpwardPlane(n, c);
    SetTablePlane(plane);
    // The plane equation gives a point's signed distance in metres, so the band is 1 cm to either
    // side: 0.004 is painted, 0.012 is not. Pixels beyond the edges of a smaller image are
    // skipped.
    for (const Near& p : nearPoints)
        if (std::fabs(QVector3D::dotProduct(plane.toVector3D(), p.point) + plane.w()) < 0.01f &&
            p.column < tableImage.cols && p.row < tableImage.rows)
            tableImage.at<cv::Vec3b>(p.row, p.column) = cv::Vec3b(0, 0, 255);
    return true;
}

// Takes the mask's centroid as the table's centre. Columns 100 to 300 and rows 50 to 150 average
// to pixel (200, 100), which in an image 1920 wide is index 100 * 1920 + 200 = 192200. An empty
// mask, a lost device or an unmapped centroid ends the method without marking the cylinder valid.
void CylinderSetup::SetCenterFromSelection()
{
    long long sumX = 0, sumY = 0, count = 0;
    int width = 0;
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        width = m_colorWidth;
        for (size_t i = 0; i < m_selectionMask.size() && width > 0; ++i)
            if (m_selectionMask[i]) {
                sumX += static_cast<long long>(i % static_cast<size_t>(width));
                sumY += static_cast<long long>(i / static_cast<size_t>(width));
                ++count;
            }
    }
    if (count == 0)
        return;
    std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return;
    const size_t centroid = static_cast<size_t>(sumY / count) * static_cast<size_t>(width) +
                            static_cast<size_t>(sumX / count);
    int column = 0, row = 0;
    std::uint16_t z = 0;
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        if (!MappedDepthPixel(centroid, column, row))
            return;
        z = m_depthSnapshot[static_cast<size_t>(row) * static_cast<size_t>(m_depthWidth) + static_cast<size_t>(column)];
    }
    QVector3D p;
    if (z != 0 && DepthPoint(*device, column, row, z, p)) {
        QVector4D axis;
        {
            std::lock_guard<std::mutex> lock(m_geometryLock);
            axis = m_axis;
        }
        // Drops the measured point along the normal onto the plane, so noise in that one depth
        // value does not lift the centre off the table. With plane (0, 1, 0, 0.2) and point (0.1,
        // -0.15, 0.6), s is 0.05 and the centre becomes (0.1, -0.2, 0.6).
        const float s = QVector3D::dotProduct(axis.toVector3D(), p) + axis.w();
        SetCenter(p - s * axis.toVector3D());
    }
    // Observers run before the flag is set, so a callback that asks IsValid still gets the earlier
    // answer. No lock is held here, so they may call the getters.
    m_observers.Notify();
    SetValid(true);
}

// Casts rays from the origin through two rim points onto the table plane and takes the hits as the
// ends of a diameter, so the points must lie opposite each other. Hits at (-0.1, 0, 0.5) and (0.1,
// 0, 0.5) give centre (0, 0, 0.5) and radius 0.1. The table plane must have been set before.
void CylinderSetup::SetCenterAndRadiusFromRim(const QVector3D& first, const QVector3D& second,
                                              const QVector3D& origin)
{
    if (HasNaN(first) || HasNaN(second) || HasNaN(origin))
        return;
    const QVector4D plane = GetTablePlane();
    QVector3D p1, p2;
    // A ray along the plane meets it nowhere: the old centre stays.
    if (!cylinderfit::RayOnPlane(first, plane, p1, origin) || !cylinderfit::RayOnPlane(second, plane, p2, origin))
        return;
    const QVector3D centre = (p1 + p2) / 2;
    {
        std::lock_guard<std::mutex> lock(m_geometryLock);
        m_centre = centre;
        m_radius = (p1 - centre).length();
    }
    PushToView();
    SetValid(true);
}

// Runs on the sensor thread. In mode 2 the detection happens inside this call, so Stop waits for
// it; in the other modes a frame is ignored unless a snapshot was asked for.
void CylinderSetup::OnComplexFrame(const ComplexFrame& frame)
{
    if (GetMode() == 2) {
        CopyFrame(frame);
        std::shared_ptr<IRecDevice> device = m_device.lock();
        // The cast gives null for a device that is gone as well as for one of another kind, so
        // this one test covers both.
        auto* intel = dynamic_cast<RecIntelDevice*>(device.get());
        if (!intel)
            return;
        switch (intel->GetCameraModel()) {
        case 0:
        case 2: m_detector->DetectInDepthFrame(frame); break;
        case 1: m_detector->DetectInColourFrame(frame); break;
        default: break;
        }
        return;
    }
    // Held while CopyFrame takes m_bufferLock, so code that holds the buffer lock must not ask for
    // the request lock.
    std::lock_guard<std::mutex> lock(m_requestLock);
    if (m_snapshotRequested) {
        CopyFrame(frame);
        m_snapshotRequested = false;
    }
}

// Copies colour, depth and map under one lock, so the three snapshots come from the same frame. A
// frame that fails the check leaves the earlier snapshots as they were. The map has two floats per
// colour pixel: 1920 x 1080 needs 16588800 bytes.
bool CylinderSetup::CopyFrame(const ComplexFrame& frame)
{
    std::lock_guard<std::mutex> lock(m_bufferLock);
    // Each count must be what its width and height say, or a copy by the
    // count would run past the snapshot sized by the dimensions.
    const bool agree = frame.colour && frame.depth &&
                       CountMatches(frame.colourBytes, frame.colourWidth, frame.colourHeight, 3) &&
                       CountMatches(frame.depthBytes, frame.depthWidth, frame.depthHeight, sizeof(std::uint16_t)) &&
                       (!frame.inverseUVMap ||
                        CountMatches(frame.inverseUVBytes, frame.colourWidth, frame.colourHeight, 2 * sizeof(float)));
    if (!agree) {
        // Each skipped frame is counted but just the first is logged, or a stream of bad frames
        // would flood the log.
        if (m_skippedFrames++ == 0)
            LogHub::Log(QStringLiteral("Cylinder setup: a frame whose sizes disagree with its byte counts is skipped"),
                        false);
        return false;
    }
    m_colorSnapshot.resize(static_cast<size_t>(frame.colourBytes));
    m_depthSnapshot.resize(static_cast<size_t>(frame.depthBytes) / sizeof(std::uint16_t));
    std::copy(frame.colour, frame.colour + frame.colourBytes, m_colorSnapshot.begin());
    std::copy(frame.depth, frame.depth + m_depthSnapshot.size(), m_depthSnapshot.begin());
    // Without a map (recorded streams) every colour pixel counts as unmapped.
    if (frame.inverseUVMap) {
        m_mapSnapshot.resize(static_cast<size_t>(frame.inverseUVBytes) / sizeof(float));
        std::copy(frame.inverseUVMap, frame.inverseUVMap + m_mapSnapshot.size(), m_mapSnapshot.begin());
    } else {
        m_mapSnapshot.clear();
    }
    return true;
}

// Returns a copy, because the sensor thread may overwrite or resize the snapshot as soon as the
// lock is released.
std::vector<std::uint16_t> CylinderSetup::DepthSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_bufferLock);
    return m_depthSnapshot;
}

std::vector<std::uint8_t> CylinderSetup::ColourSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_bufferLock);
    return m_colorSnapshot;
}

int CylinderSetup::SkippedFrames() const
{
    std::lock_guard<std::mutex> lock(m_bufferLock);
    return m_skippedFrames;
}
