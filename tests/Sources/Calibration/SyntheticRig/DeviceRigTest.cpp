// The rig's board before a whole simulated Intel camera, opened through the
// program's device layer: the camera's frames, its calibration records and
// its colour-to-depth mapping all give back the rig's truth, and a recording
// taken from it converts to points on the board.

#include "tests/support/calibration/DeviceRig.h"
#include "tests/support/calibration/RecordingRig.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "recorder/PointConversion.h"
#include "recorder/RecPointCloud.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace calibrig;

namespace {

bool WaitFor(const std::function<bool()>& done, int seconds = 180)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Counts the frames a camera stream publishes.
struct FrameCounter : RecFrame::INewDataListener
{
    void OnNewData(RecFrame*) override { ++count; }
    std::atomic<int> count{0};
};

class DeviceRig : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void TearDown() override { simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware()); }
};

} // namespace

TEST_F(DeviceRig, SimulatedIntelCameraGivesBackTheRigTruth)
{
    const DeviceRigSetup setup;
    const BoardTexture board = ChessboardTexture();
    // The R200 streams depth at 628 x 468; poses spread over that view.
    const simscene::Intrinsics depthLens = setup.depthLens.DepthAt(628, 468);
    CameraTruth depthCamera;
    depthCamera.size = cv::Size(628, 468);
    depthCamera.K = cv::Matx33d(depthLens.fx, 0, depthLens.ppx, 0, depthLens.fy, depthLens.ppy, 0, 0, 1);
    depthCamera.D = cv::Vec<double, 5>(0, 0, 0, 0, 0);
    const Pose pose = PoseTable(board, 3, depthCamera).back();

    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    simrs::SimulatedHardware::Instance().Install(BoardDesk(setup, board, pose));
    devicecreator::IntelManager manager;
    ASSERT_EQ(manager.Count(), 1);
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    ASSERT_TRUE(device);
    FrameCounter depthFrames, colourFrames;
    device->GetDepthFrame()->AddListener(&depthFrames);
    device->GetColorFrame()->AddListener(&colourFrames);
    ASSERT_TRUE(device->Open(true, true, 3));
    // Frames published from here on carry the format of the open stream.
    const int depthBefore = depthFrames.count, colourBefore = colourFrames.count;
    ASSERT_TRUE(WaitFor([&] { return depthFrames.count >= depthBefore + 2 && colourFrames.count >= colourBefore + 2; }));

    // The depth frame reports the lens's fields of view (known only once the
    // stream runs).
    RecVideo video;
    video.SetDevices({device.get()});
    ASSERT_TRUE(video.AddFrameFromDevice(*device, 0));
    const RecFrameSet& set = *video.GetFrameSet(0, 0);
    ASSERT_EQ(GetResolutionX(set.depth.info), 628);
    double hfov = 0, vfov = 0;
    ASSERT_TRUE(set.depth.info.GetAttribute("DEPTH_HORIZONTAL_FOV", &hfov));
    ASSERT_TRUE(set.depth.info.GetAttribute("DEPTH_VERTICAL_FOV", &vfov));
    EXPECT_NEAR(hfov, HorizontalFov(depthLens), 1e-5);
    EXPECT_NEAR(vfov, VerticalFov(depthLens), 1e-5);

    // The recording of the camera turns into points on the board plane.
    RecPointCloud cloud;
    cloud.Init();
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, true, true));
    ASSERT_GT(cloud.GetPointCount(), 5000);
    double maxDepth = 0;
    ASSERT_TRUE(set.depth.info.GetAttribute("MAX_DEPTH", &maxDepth));
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    const cv::Vec3d n = R * cv::Vec3d(0, 0, 1);
    const double d = n.dot(pose.tvec);
    double worst = 0.0;
    for (int i = 0; i < cloud.GetPointCount(); i += 11) {
        const RecPoint& p = cloud.GetPoint(i);
        const Eigen::Vector3d q = FovPointFromCamera(Eigen::Vector3d(p.x, p.y, p.z) * maxDepth / 1000.0);
        worst = std::max(worst, std::fabs(n[0] * q.x() + n[1] * q.y() + n[2] * q.z() - d));
    }
    EXPECT_LT(worst, 0.0015);

    // The calibration records are the rig's lenses and placement.
    RecCoordinateMapper mapper(device.get(), true);
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    const CameraTruth colourTruth = DeviceColorCamera(setup, colour.width, colour.height);
    ASSERT_EQ(colour.width, 1280);
    EXPECT_NEAR(depth.fx, depthLens.fx, 1e-3);
    EXPECT_NEAR(depth.fy, depthLens.fy, 1e-3);
    EXPECT_NEAR(depth.cx, depthLens.ppx, 1e-3);
    EXPECT_NEAR(depth.cy, depthLens.ppy, 1e-3);
    EXPECT_NEAR(colour.fx, colourTruth.K(0, 0), 1e-3);
    EXPECT_NEAR(colour.fy, colourTruth.K(1, 1), 1e-3);
    const float coefficients[5] = {colour.k1, colour.k2, colour.p1, colour.p2, colour.k3};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(coefficients[i], colourTruth.D[i], 1e-6) << i;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(colour.pose[column * 4 + row], setup.colorFromDepth.rotation(row, column), 1e-6);
        EXPECT_NEAR(colour.pose[12 + row], setup.colorFromDepth.translation[row] * 1000.0, 1e-3);
    }

    // A colour pixel of the board maps to the depth pixel that sees the same
    // board point.
    const cv::Point3f centre(float(board.Width() / 2), float(board.Height() / 2), 0.0f);
    const Eigen::Vector3d inDepth = BoardPointInCamera(pose, centre);
    const Eigen::Vector3d inColour = setup.colorFromDepth.rotation * inDepth + setup.colorFromDepth.translation;
    std::vector<cv::Point2f> colourPixel;
    cv::projectPoints(std::vector<cv::Point3f>{cv::Point3f(float(inColour.x()), float(inColour.y()),
                                                           float(inColour.z()))},
                      cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), colourTruth.K, colourTruth.D, colourPixel);
    Eigen::Vector2d depthPixel;
    ASSERT_TRUE(simscene::Project(depthLens, inDepth, depthPixel));
    float mapped[2] = {-1, -1};
    ASSERT_TRUE(WaitFor([&] {
        return mapper.MapColorPointToDepth(colourPixel[0].x, colourPixel[0].y, colour.width, colour.height, 628, 468,
                                           mapped);
    }));
    EXPECT_NEAR(mapped[0], depthPixel.x(), 1.0);
    EXPECT_NEAR(mapped[1], depthPixel.y(), 1.0);

    device->Close();
    device->GetDepthFrame()->RemoveListener(&depthFrames);
    device->GetColorFrame()->RemoveListener(&colourFrames);
}

TEST_F(DeviceRig, RecordedStreamDevicePlaysTheRigRecordingBack)
{
    // The rig's ".vxv" recording, played by the recorded-stream device: its
    // frames are the rig's renders, its calibration records are the rig's
    // lenses and extrinsic, and its colour-to-depth map sends a colour pixel
    // of the board to the depth pixel that sees the same board point.
    const CameraTruth camera;
    const DepthTruth truth;
    const BoardTexture board = ChessboardTexture();
    const std::vector<Pose> poses = PoseTable(board, 3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("board.vxv"));
    QString error;
    ASSERT_TRUE(WriteBoardRecording(path, camera, truth, board, poses, error)) << error.toStdString();

    RecIntelFileDevice device;
    ASSERT_TRUE(device.OpenFile(path.toStdWString().c_str(), 2, false));
    device.SetRealtime(false);
    device.SetPause(true);
    ASSERT_EQ(device.GetFrameCount(), 3);

    RecCoordinateMapper mapper(&device, false);
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    EXPECT_EQ(colour.width, camera.size.width);
    EXPECT_EQ(depth.width, truth.lens.width);
    EXPECT_NEAR(colour.fx, camera.K(0, 0), 1e-3);
    EXPECT_NEAR(colour.cx, camera.K(0, 2), 1e-3);
    EXPECT_NEAR(colour.cy, camera.K(1, 2), 1e-3);
    const float coefficients[5] = {colour.k1, colour.k2, colour.p1, colour.p2, colour.k3};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(coefficients[i], camera.D[i], 1e-6) << i;
    EXPECT_NEAR(depth.fy, truth.lens.fy, 1e-3);
    EXPECT_NEAR(depth.cx, truth.lens.ppx, 1e-3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(colour.pose[column * 4 + row], truth.toColor.rotation(row, column), 1e-6);
        EXPECT_NEAR(colour.pose[12 + row], truth.toColor.translation[row] * 1000.0, 1e-3);
    }

    const std::vector<cv::Point3f> corners = InnerCorners(board);
    double sumDx = 0.0, sumDy = 0.0;
    int mapped = 0;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(device.SeekToFrame(n));
        EXPECT_EQ(device.GetFrameIndex(), n);
        EXPECT_EQ(device.GetFrameTimeStamp(), int64_t(n) * 333333);
        const std::vector<uint16_t> rendered = RenderDepth(truth, BoardScene(board, poses[size_t(n)]));
        const std::vector<uint8_t>& played = device.GetDepthFrame()->Data();
        ASSERT_EQ(played.size(), rendered.size() * 2);
        EXPECT_EQ(std::memcmp(played.data(), rendered.data(), played.size()), 0) << "frame " << n;

        const float* map = device.GetInverseUVMap();
        ASSERT_NE(map, nullptr);
        const std::vector<cv::Point2f> colourPixels = TruthProjection(camera, poses[size_t(n)], corners);
        double worst = 0.0;
        int inside = 0;
        for (size_t k = 0; k < corners.size(); ++k) {
            // Corners are in the colour camera's frame; the depth camera
            // sees them through the extrinsic.
            const Eigen::Vector3d inColour = BoardPointInCamera(poses[size_t(n)], corners[k]);
            const Eigen::Vector3d inDepth = truth.DepthPose().ToCamera(inColour);
            Eigen::Vector2d expected;
            ASSERT_TRUE(simscene::Project(truth.lens, inDepth, expected));
            // The colour camera sees more than the depth camera.
            if (expected.x() < 1 || expected.y() < 1 || expected.x() > truth.lens.width - 2
                || expected.y() > truth.lens.height - 2)
                continue;
            ++inside;
            const long cx = std::lround(colourPixels[k].x), cy = std::lround(colourPixels[k].y);
            const float* uv = map + 2 * (size_t(cy) * size_t(camera.size.width) + size_t(cx));
            ASSERT_GE(uv[0], 0.0f) << "corner " << k << " of frame " << n;
            const double dx = uv[0] * truth.lens.width - expected.x(), dy = uv[1] * truth.lens.height - expected.y();
            worst = std::max(worst, std::hypot(dx, dy));
            sumDx += dx;
            sumDy += dy;
            ++mapped;
        }
        // The map holds whole depth pixels, read at the nearest colour pixel.
        EXPECT_GT(inside, 12) << "frame " << n;
        EXPECT_LT(worst, 1.0) << "frame " << n;
    }
    // Without bias: the rounding errors average out.
    EXPECT_LT(std::fabs(sumDx / mapped), 0.12);
    EXPECT_LT(std::fabs(sumDy / mapped), 0.12);
    device.CloseFile();
}
