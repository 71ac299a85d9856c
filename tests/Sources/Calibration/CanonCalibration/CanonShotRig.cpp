/*
 * Builds the simulated scene in which a Canon stands beside a depth sensor, and produces the
 * pictures and frames the calibration tests use. MakeRig fixes the camera positions and stores
 * each board pose in the depth camera's frame; the Canon and colour poses are derived from it, so
 * all cameras see the same board. The picture functions render such a pose and return tightly
 * packed RGB bytes. Sensor puts the same scene into the simulated hardware and copies a frame from
 * the device it opens. That hardware is one instance for the whole process, so each shot replaces
 * the scene of the one before.
 */
#include "tests/Sources/Calibration/CanonCalibration/CanonShotRig.h"

#include "tests/support/calibration/RecordingRig.h"

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace calibrig;

namespace canonrig {

// The frame only borrows the vectors' memory, so the shot must outlive it and must not be changed
// meanwhile.
ComplexFrame SensorShot::Frame() const
{
    ComplexFrame frame;
    frame.colour = colour.data();
    frame.depth = depth.data();
    frame.inverseUVMap = colorToDepth.data();
    frame.uvMap = depthToColor.data();
    frame.colourWidth = colorWidth;
    frame.colourHeight = colorHeight;
    frame.depthWidth = depthWidth;
    frame.depthHeight = depthHeight;
    frame.colourBytes = int32_t(colour.size());
    // Sizes are in bytes: a depth sample takes two and a map value four, so 640 by 480 depth
    // samples make 614400 bytes.
    frame.depthBytes = int32_t(depth.size() * 2);
    frame.inverseUVBytes = int32_t(colorToDepth.size() * 4);
    frame.uvBytes = int32_t(depthToColor.size() * 4);
    return frame;
}

namespace {

// The pose is applied first and then the camera change: E(Rx + t) + e equals (ER)x + (Et + e),
// which gives the two parts below.
Pose Compose(const cv::Matx33d& E, const cv::Vec3d& e, const Pose& pose)
{
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    Pose out;
    cv::Rodrigues(E * R, out.rvec);
    out.tvec = E * pose.tvec + e;
    return out;
}

void ColourFromDepth(const DeviceRigSetup& setup, cv::Matx33d& E, cv::Vec3d& e)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            E(i, j) = setup.colorFromDepth.rotation(i, j);
        e[i] = setup.colorFromDepth.translation[i];
    }
}

// The field is built from the camera of the first call and returned for every later one, whatever
// camera is passed. All callers must therefore use the same Canon intrinsics, which holds as long
// as MakeRig leaves them at their defaults.
const RayField& CanonRays(const CameraTruth& camera)
{
    static const RayField field = MakeRayField(camera);
    return field;
}

std::vector<uint8_t> Rgb(const cv::Mat& grey)
{
    cv::Mat rgb;
    cv::cvtColor(grey, rgb, cv::COLOR_GRAY2RGB);
    // cvtColor allocates a fresh matrix without gaps between rows, so its memory can be copied as
    // one range of three bytes per pixel.
    return std::vector<uint8_t>(rgb.data, rgb.data + rgb.total() * 3);
}

} // namespace

Rig MakeRig(size_t views)
{
    Rig rig;
    // The colour lens is made free of distortion before anything is derived from the setup, so the
    // poses, the rendered pictures and the simulated device agree on it.
    rig.setup.colorLens.model = simscene::Distortion::None;
    for (double& c : rig.setup.colorLens.coeffs)
        c = 0.0;
    cv::Matx33d E;
    cv::Vec3d e;
    ColourFromDepth(rig.setup, E, e);
    // The Canon stands a few centimetres from the sensor's colour camera,
    // turned by a degree or two.
    cv::Matx33d canonFromColour;
    // The length of this rotation vector is about 0.0415 radians, or 2.4 degrees.
    cv::Rodrigues(cv::Vec3d(-0.02, -0.035, 0.01), canonFromColour);
    // Depth goes to colour first and then to the Canon, so the colour offset e has to be turned as
    // well before the Canon's own offset is added.
    rig.canonFromDepthR = canonFromColour * E;
    rig.canonFromDepthT = canonFromColour * e + cv::Vec3d(0.02, 0.01, 0.012);
    // Poses spread over the narrowest view (the colour camera's 16:9) and
    // pulled back a little, so that every camera sees the whole board.
    const CameraTruth colour = rig.ColourCamera(1280, 720);
    const BoardTexture board = CharucoTexture();
    for (const Pose& inColour : PoseTable(board, int(views), colour)) {
        Pose far = inColour;
        // Scaling the whole translation moves the board origin along its line of sight: (0.1, 0,
        // 1.0) becomes (0.13, 0, 1.3) with the same ratio x/z. The board gets smaller in the
        // picture but its origin stays at the same pixel.
        far.tvec *= 1.3;
        // Back from the colour camera into the depth camera.
        rig.depthPoses.push_back(Compose(E.t(), -(E.t() * e), far));
    }
    return rig;
}

// The view must be below the number given to MakeRig, as the index is not checked.
Pose Rig::CanonPose(size_t view) const { return Compose(canonFromDepthR, canonFromDepthT, depthPoses[view]); }

CameraTruth Rig::ColourCamera(int width, int height) const { return DeviceColorCamera(setup, width, height); }

Pose Rig::ColourPose(size_t view) const
{
    cv::Matx33d E;
    cv::Vec3d e;
    ColourFromDepth(setup, E, e);
    return Compose(E, e, depthPoses[view]);
}

std::vector<uint8_t> CanonPicture(const Rig& rig, const BoardTexture& board, size_t view)
{
    // The seed depends only on the view, so the same view renders the same way each time.
    return CanonPictureAt(rig, board, rig.CanonPose(view), 300 + view);
}

std::vector<uint8_t> CanonPictureAt(const Rig& rig, const BoardTexture& board, const Pose& pose, uint64_t seed)
{
    RenderOptions options;
    options.seed = seed;
    return Rgb(Render(rig.canon, CanonRays(rig.canon), board, pose, options));
}

std::vector<uint8_t> ColourPicture(const Rig& rig, const BoardTexture& board, size_t view, int width, int height)
{
    RenderOptions options;
    // The seeds start elsewhere than the Canon's 300, so a view's two pictures do not share one.
    options.seed = 500 + view;
    options.supersample = 2;
    return Rgb(Render(rig.ColourCamera(width, height), board, rig.ColourPose(view), options));
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb, int width, int height, int quality)
{
    const cv::Mat image(height, width, CV_8UC3, const_cast<uint8_t*>(rgb.data()));
    cv::Mat bgr;
    // imencode expects BGR; without the swap red and blue would change places in the file.
    cv::cvtColor(image, bgr, cv::COLOR_RGB2BGR);
    std::vector<uint8_t> bytes;
    cv::imencode(".jpg", bgr, bytes, {cv::IMWRITE_JPEG_QUALITY, quality});
    return bytes;
}

namespace {

// Copies the first frame that carries both pixel maps.
class FrameCopy : public IComplexFrameListener
{
public:
    // Each frame overwrites the copy until one has a usable map value. The done flag is set only
    // after everything is copied, so whoever sees it finds a whole shot, and later frames return
    // at the first check.
    void OnComplexFrame(const ComplexFrame* frame) override
    {
        if (m_done.load() || !frame->inverseUVMap || !frame->uvMap || !frame->colour || !frame->depth)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        shot.colorWidth = frame->colourWidth;
        shot.colorHeight = frame->colourHeight;
        shot.depthWidth = frame->depthWidth;
        shot.depthHeight = frame->depthHeight;
        shot.colour.assign(frame->colour, frame->colour + frame->colourBytes);
        // The frame gives sizes in bytes, so they are divided by the sample size to get the end of
        // each range.
        shot.depth.assign(frame->depth, frame->depth + frame->depthBytes / 2);
        shot.colorToDepth.assign(frame->inverseUVMap, frame->inverseUVMap + frame->inverseUVBytes / 4);
        shot.depthToColor.assign(frame->uvMap, frame->uvMap + frame->uvBytes / 4);
        // A frame from before the maps were made holds -1 everywhere.
        for (float v : shot.depthToColor)
            if (v >= 0.0f) {
                m_done.store(true);
                return;
            }
    }
    bool Done() const { return m_done.load(); }
    SensorShot shot;

private:
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
};

} // namespace

Sensor::Sensor() = default;

// The device is closed before the built-in hardware is put back, so it does not lose its scene
// while streaming.
Sensor::~Sensor()
{
    Close();
    simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
}

void Sensor::Close()
{
    if (m_device)
        m_device->Close();
    // The device is released before the manager that handed it out. Calling this again with
    // nothing open does no harm.
    m_device.reset();
    m_manager.reset();
}

// On success the device stays open, and it can serve as a calibration source until the next Shoot
// or Close.
bool Sensor::Shoot(const Rig& rig, const BoardTexture& board, size_t view, SensorShot& shot)
{
    Close();
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    simrs::SimulatedHardware::Instance().Install(BoardDesk(rig.setup, board, rig.depthPoses[view]));
    m_manager = std::make_unique<devicecreator::IntelManager>();
    if (m_manager->Count() != 1)
        return false;
    m_device = m_manager->GetDevice(0);
    if (!m_device)
        return false;
    FrameCopy copy;
    // The listener is added before the device opens, so the first frames are not missed. It lives
    // on the stack and must be removed on every way out after this.
    m_device->AddComplexFrameListener(&copy, true);
    if (!m_device->Open(true, true, 3)) {
        m_device->RemoveComplexFrameListener(&copy);
        return false;
    }
    // The steady clock keeps the limit of 180 seconds free from changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!copy.Done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_device->RemoveComplexFrameListener(&copy);
    if (!copy.Done())
        return false;
    shot = copy.shot;
    // The device's colour image is replaced by one rendered at the same size; the depth and both
    // maps stay as the device gave them.
    shot.colour = ColourPicture(rig, board, view, shot.colorWidth, shot.colorHeight);
    return true;
}

std::shared_ptr<RecCanonDevice> MakeCanonDevice(const std::string& serial, bool jpeg, int width, int height)
{
    auto device = std::make_shared<RecCanonDevice>(nullptr);
    device->GetDeviceInfo()->SetIdentifier(serial);
    RecFrameInfo info;
    info.Init(serial, width, height, jpeg ? RecFrameInfo::Encoded : RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    device->GetColorFrame()->SetFormat(device.get(), info);
    return device;
}

void DeliverPicture(CanonCalibration& store, RecCanonDevice& canon, const std::vector<uint8_t>& rgb, int width,
                    int height, bool jpeg)
{
    RecFrameInfo info;
    info.Init(canon.GetDeviceInfo()->Identifier(), width, height, jpeg ? RecFrameInfo::Encoded : RecFrameInfo::Rgb24,
              RecFrameInfo::ColorStream);
    // The format is set before the picture is handed over, so the store meets a frame that already
    // says whether the bytes are JPEG or plain RGB.
    canon.GetColorFrame()->SetFormat(&canon, info);
    if (jpeg) {
        const std::vector<uint8_t> bytes = EncodeJpeg(rgb, width, height);
        store.OnPicture(bytes.data(), int64_t(bytes.size()), width, height);
    } else {
        store.OnPicture(rgb.data(), int64_t(rgb.size()), width, height);
    }
}

double WorstDistance(const std::vector<cv::Point3f>& a, const std::vector<cv::Point3f>& b)
{
    // Lists of unequal length, and empty ones, give a huge distance, so a check for a small value
    // cannot pass when nothing was found.
    if (a.size() != b.size() || a.empty())
        return 1e9;
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        worst = std::max(worst, double(cv::norm(a[k] - b[k])));
    return worst;
}

std::vector<cv::Point3f> TrueDepthCorners(const Rig& rig, const BoardTexture& board, size_t view)
{
    std::vector<cv::Point3f> out;
    // The order of InnerCorners is kept, so the result can be compared index by index with
    // WorstDistance.
    for (const cv::Point3f& corner : InnerCorners(board)) {
        const Eigen::Vector3d p = BoardPointInCamera(rig.depthPoses[view], corner);
        out.emplace_back(float(p.x()), float(p.y()), float(p.z()));
    }
    return out;
}

} // namespace canonrig
