/*
 * Streams prepared sensor shots from a background thread, forwards calibration and mapping queries
 * to another device, and brings up a simulated camera that shoots JPEGs from a folder. Registering
 * a listener starts the stream; removing it or destroying the sensor joins the thread. The shots
 * must be filled in before registration, while the view index may change during streaming.
 * Pictures should be in the folder before the camera is asked to shoot them.
 */
#include "tests/Sources/Calibration/CanonCalibration/CanonFlowRig.h"

#include "tests/Sources/Device/Canon/CanonCameraRig.h"

#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/RecFrameInfo.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>

namespace canonflow {

RigSensor::RigSensor(const std::string& serial, int32_t kind) : FakeDevice(serial, kind) {}

RigSensor::~RigSensor() { Stop(); }

// Joins the thread, so no listener call is running once this returns. It must not be called from
// inside OnComplexFrame, where the thread would be joining itself.
void RigSensor::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Cleared again so that the next registration's loop does not end at once.
    m_stop = false;
}

// Serves one listener at a time: a new registration ends the previous stream, since assigning to a
// joinable std::thread would terminate the program. The streams flag is read only here, so
// changing it later does not affect a running thread.
void RigSensor::AddComplexFrameListener(IComplexFrameListener* listener, bool)
{
    Stop();
    if (!streams || shots.empty())
        return;
    m_thread = std::thread([this, listener] {
        while (!m_stop) {
            // The view is read anew for each frame and clamped to the last shot: with 5 shots,
            // view 7 streams shot 4. The empty check above keeps size() - 1 from wrapping.
            const ComplexFrame frame = shots[std::min(view.load(), shots.size() - 1)].Frame();
            listener->OnComplexFrame(&frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
}

void RigSensor::RemoveComplexFrameListener(IComplexFrameListener*) { Stop(); }

void RigSensor::GetIntrinsic(int code, float* out)
{
    if (calibrationSource)
        calibrationSource->GetIntrinsic(code, out);
}

// Cast on each call, so a changed calibrationSource takes effect at once. The result is null when
// there is no source or it offers no mapping; the forwarding methods then leave outputs untouched
// or return null, false, 0 or -1.
IIntelMappingSource* RigSensor::Mapping() const { return dynamic_cast<IIntelMappingSource*>(calibrationSource); }

const float* RigSensor::LockInverseUVMap() { return Mapping() ? Mapping()->LockInverseUVMap() : nullptr; }
void RigSensor::UnlockInverseUVMap()
{
    if (Mapping())
        Mapping()->UnlockInverseUVMap();
}
bool RigSensor::HasNewUVMap() { return Mapping() && Mapping()->HasNewUVMap(); }
void RigSensor::SetColorPointMappingTarget(IColorPointMappingTarget* target)
{
    if (Mapping())
        Mapping()->SetColorPointMappingTarget(target);
}
void RigSensor::RequestColorPointMapping(float x, float y)
{
    if (Mapping())
        Mapping()->RequestColorPointMapping(x, y);
}
bool RigSensor::QueryStreamCalibration(int streamType, IntelStreamCalibration& out)
{
    return Mapping() && Mapping()->QueryStreamCalibration(streamType, out);
}
void RigSensor::GetColorToDepthTransform(float translation[3], float rotation[9])
{
    if (Mapping())
        Mapping()->GetColorToDepthTransform(translation, rotation);
}
float RigSensor::GetDistortionCoefficient(int index)
{
    return Mapping() ? Mapping()->GetDistortionCoefficient(index) : 0.0f;
}
void RigSensor::GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight)
{
    if (Mapping())
        Mapping()->GetFrameSizes(colorWidth, colorHeight, depthWidth, depthHeight);
}
int RigSensor::ProjectCameraToColor(int count, const float* points, float* pixels)
{
    return Mapping() ? Mapping()->ProjectCameraToColor(count, points, pixels) : -1;
}
int RigSensor::ProjectColorToCamera(int count, const float* triples, float* points)
{
    return Mapping() ? Mapping()->ProjectColorToCamera(count, triples, points) : -1;
}
int RigSensor::MapDepthToColor(int count, const float* depthTriples, float* pixels)
{
    return Mapping() ? Mapping()->MapDepthToColor(count, depthTriples, pixels) : -1;
}

RigCanon::RigCanon(const QString& folder)
{
    canon::sdk::SimProfile profile = canon::sdk::SimProfile::BuiltIn();
    profile.cameras[0].pictureFolder = folder.toStdString();
    camera = std::make_unique<canontest::CameraRig>(profile);
    device = std::make_shared<RecCanonDevice>(camera->controller.get());
    // The pictures are JPEG files, as the camera's colour frame says.
    RecFrameInfo info;
    info.Init(device->GetDeviceInfo()->Identifier(), 1280, 853, RecFrameInfo::Encoded, RecFrameInfo::ColorStream);
    device->GetColorFrame()->SetFormat(device.get(), info);
    device->StartListen();
    // Polls for the session for at most 60 seconds. A timeout raises no error, so the caller has
    // to check IsSessionOpened itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!device->IsSessionOpened() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

RigCanon::~RigCanon()
{
    // The device was built on a raw pointer to the camera's controller, so it is closed and
    // released before the camera goes.
    if (device)
        device->Close();
    device.reset();
    camera.reset();
}

bool WritePictures(const QString& folder, const std::vector<std::vector<uint8_t>>& jpegs)
{
    QDir().mkpath(folder);
    for (size_t k = 0; k < jpegs.size(); ++k) {
        // Two digits keep name order equal to index order: 02.jpg sorts before 10.jpg. This holds
        // up to 100 pictures.
        QFile file(QDir(folder).filePath(QString::asprintf("%02d.jpg", int(k))));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (file.write(reinterpret_cast<const char*>(jpegs[k].data()), qint64(jpegs[k].size())) !=
            qint64(jpegs[k].size()))
            return false;
    }
    return true;
}

calibrig::BoardTexture BoardWithoutMarker(int id)
{
    calibrig::BoardTexture board = calibrig::CharucoTexture();
    const cv::Ptr<cv::aruco::CharucoBoard> charuco = calibrig::MakeCharucoBoard();
    const std::vector<cv::Point3f>& q = charuco->objPoints[size_t(id)];
    const cv::Point2d a = board.TexturePoint(std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y));
    const cv::Point2d b = board.TexturePoint(std::max(q[0].x, q[2].x), std::max(q[0].y, q[2].y));
    // Corners 0 and 2 are opposite, so they span the marker. The far corner of a cv::Rect is
    // exclusive, hence the + 1: edges at 10.4 and 50.6 paint pixels 10 to 51.
    board.image(cv::Rect(cv::Point(int(std::lround(a.x)), int(std::lround(a.y))),
                         cv::Point(int(std::lround(b.x)) + 1, int(std::lround(b.y)) + 1)))
        .setTo(255);
    return board;
}

// Matches the whole text: "Shot 1" finds neither "Shot 10" nor "IntrinsicsShot 1".
bool EventLog::Has(const std::string& event) const
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

} // namespace canonflow
