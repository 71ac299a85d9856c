// The cylinder set-up on simulated Intel cameras opened through the device
// layer: a turntable (an upright cylinder of radius 0.15 m) stands on a
// table turned 20 degrees from facing the camera, and the frames arrive on
// the camera's own sensor thread.

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "turntable/cylinder/CylinderSetup.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {

constexpr double kTilt = 20.0 * 3.14159265358979 / 180.0;
constexpr double kRadius = 0.15;
constexpr double kHeight = 0.35;

bool WaitFor(const std::function<bool()>& done, int seconds = 600)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// World (simulator) frame: x right, y down, z forward, the camera at the
// origin looking along z. The table faces the camera and leans back 20
// degrees; the turntable's top lies within 0.8 m, the table beyond.
const Eigen::Vector3d kUp(0.0, -std::sin(kTilt), -std::cos(kTilt));
const Eigen::Vector3d kBase(0.0, 0.04, 0.9);
Eigen::Vector3d TopCentre()
{
    return kBase + kHeight * kUp;
}

simscene::Scene TurntableScene()
{
    simscene::Scene scene;
    simscene::Primitive table;
    table.type = simscene::Primitive::Type::Plane;
    table.center = kBase;
    table.normal = kUp;
    table.halfSize = Eigen::Vector2d(0.25, 0.25);
    table.texture = simscene::Texture{Eigen::Vector3d(0.15, 0.2, 0.15), Eigen::Vector3d(0.15, 0.2, 0.15), 0.0};
    scene.primitives.push_back(table);
    simscene::Primitive turntable;
    turntable.type = simscene::Primitive::Type::Cylinder;
    turntable.center = kBase;
    turntable.normal = kUp;
    turntable.radius = kRadius;
    turntable.height = kHeight;
    turntable.texture = simscene::Texture{Eigen::Vector3d(0.1, 0.1, 0.35), Eigen::Vector3d(0.1, 0.1, 0.35), 0.0};
    turntable.capTexture = simscene::Texture{Eigen::Vector3d(0.95, 0.85, 0.3), Eigen::Vector3d(0.95, 0.85, 0.3), 0.0};
    scene.primitives.push_back(turntable);
    return scene;
}

// Program points have y up.
QVector3D ToProgram(const Eigen::Vector3d& w)
{
    return QVector3D(float(w.x()), float(-w.y()), float(w.z()));
}

// Counts the frames the set-up has been given in detection mode and notes
// the first after which it held a cylinder. Registered after the set-up, so
// it runs after it on each frame.
struct DetectionWatch : IComplexFrameListener
{
    explicit DetectionWatch(const CylinderSetup& s)
        : setup(s)
    {}
    void OnComplexFrame(const ComplexFrame*) override
    {
        if (setup.GetMode() != 2)
            return;
        const int n = ++frames;
        if (setup.IsValid() && firstValid == 0)
            firstValid = n;
    }
    const CylinderSetup& setup;
    std::atomic<int> frames{0};
    std::atomic<int> firstValid{0};
};

struct FrameCounter : RecFrame::INewDataListener
{
    void OnNewData(RecFrame*) override { ++count; }
    std::atomic<int> count{0};
};

class CylinderScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void TearDown() override
    {
        setup.Stop();
        if (device) {
            device->RemoveComplexFrameListener(watch.get());
            device->GetDepthFrame()->RemoveListener(&depthFrames);
            device->Close();
        }
        device.reset();
        manager.reset();
        Settings::AutomaticTable().TableType = 0;
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }

    // One camera of the model before the turntable, open and streaming;
    // the set-up started on it once its depth lens is known.
    void OpenCamera(int model, const char* modelName,
                    const Eigen::Matrix3d& colourRotation = Eigen::Matrix3d::Identity())
    {
        SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) { p.CurrentModel = modelName; });
        simrs::HardwareDescription hw;
        hw.cameras.push_back(simrs::DefaultCamera(model, QStringLiteral("TURNTABLE-CAM")));
        hw.cameras.back().colorFromDepth.rotation = colourRotation;
        hw.scene = TurntableScene();
        hw.path = simscene::CameraPath::Fixed(simscene::Pose());
        simrs::SimulatedHardware::Instance().Install(hw);
        manager = std::make_unique<devicecreator::IntelManager>();
        ASSERT_EQ(manager->Count(), 1);
        device = manager->GetDevice(0);
        ASSERT_TRUE(device);
        device->GetDepthFrame()->AddListener(&depthFrames);
        // 1280 x 720 colour: a 16:9 frame at the lower of the two sizes.
        ASSERT_TRUE(device->Open(true, true, 3));
        ASSERT_TRUE(WaitFor([&] {
            float fx = 0;
            device->GetIntrinsic(42, &fx);
            return depthFrames.count >= 2 && fx > 0;
        }));
        setup.Start(device);
        watch = std::make_unique<DetectionWatch>(setup);
        device->AddComplexFrameListener(watch.get(), true);
    }

    // Detection until the set-up holds a cylinder.
    void Detect()
    {
        setup.SetDetected(false);
        setup.SetMode(2);
        ASSERT_TRUE(WaitFor([&] { return watch->firstValid > 0; }));
        EXPECT_TRUE(setup.IsDetected());
    }

    void ExpectTurntable(float centreTolerance, double radiusShare = 0.02)
    {
        EXPECT_NEAR(setup.GetRadius(), kRadius, radiusShare * kRadius);
        const QVector3D n = setup.GetTablePlane().toVector3D();
        EXPECT_GT(std::fabs(QVector3D::dotProduct(n.normalized(), ToProgram(kUp))), std::cos(3.0 * 3.14159 / 180));
        EXPECT_LT((setup.GetCenter() - ToProgram(TopCentre())).length(), centreTolerance);
    }

    std::unique_ptr<devicecreator::IntelManager> manager;
    std::shared_ptr<IRecDevice> device;
    FrameCounter depthFrames;
    CylinderSetup setup;
    std::unique_ptr<DetectionWatch> watch;
};

} // namespace

TEST_F(CylinderScene, AreaModeOnTheTurntableTopGivesItsPlaneAndCentre)
{
    OpenCamera(simrs::kModelSR300, "SR300");
    ASSERT_FALSE(HasFatalFailure());
    setup.SetMode(1);
    ASSERT_TRUE(WaitFor([&] { return !setup.DepthSnapshot().empty(); }, 60)) << setup.SkippedFrames() << " " << depthFrames.count;

    // Where the top's centre lands in the colour image.
    RecCoordinateMapper mapper(device.get(), true);
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    ASSERT_GT(colour.fx, 0.0f);
    const Eigen::Vector3d top = TopCentre();
    const Eigen::Vector3d inColour = top + Eigen::Vector3d(colour.pose[12], colour.pose[13], colour.pose[14]) / 1000.0;
    const int u = int(std::lround(colour.fx * inColour.x() / inColour.z() + colour.cx));
    const int v = int(std::lround(colour.fy * inColour.y() / inColour.z() + colour.cy));
    const int half = setup.GetMinSelectionWidth();
    int heard = 0;
    setup.AddObserver([&heard] { ++heard; });
    setup.SelectRectangle(u - half, v - half, u + half, v + half);

    ASSERT_TRUE(setup.IsValid());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(setup.GetMode(), 3);
    const QVector3D n = setup.GetTablePlane().toVector3D();
    EXPECT_GT(QVector3D::dotProduct(n, ToProgram(kUp)), std::cos(1.0 * 3.14159265 / 180.0));
    EXPECT_LT((setup.GetCenter() - ToProgram(top)).length(), 0.005f);
}

TEST_F(CylinderScene, F200DepthBandFindsTheRimAfterARunOfFrames)
{
    Settings::AutomaticTable().TableType = 0;
    OpenCamera(simrs::kModelF200, "F200");
    ASSERT_FALSE(HasFatalFailure());
    Detect();
    ASSERT_FALSE(HasFatalFailure());
    // Twelve frames with contours at the least before the vote lets the
    // tracker report; one frame never does.
    EXPECT_GE(watch->firstValid, 12);
    ExpectTurntable(0.02f);
}

TEST_F(CylinderScene, SR300PlanePatchFindsTheRimInOneFrame)
{
    Settings::AutomaticTable().TableType = 2;
    OpenCamera(simrs::kModelSR300, "SR300");
    ASSERT_FALSE(HasFatalFailure());
    Detect();
    ASSERT_FALSE(HasFatalFailure());
    // The watch may count the frame under way when the mode changed.
    EXPECT_LE(watch->firstValid, 2);
    ExpectTurntable(0.02f);
}

TEST_F(CylinderScene, R200ColourDetectionVotesOnTenProposals)
{
    OpenCamera(simrs::kModelR200, "R200");
    ASSERT_FALSE(HasFatalFailure());
    Detect();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(watch->firstValid, 10);
    // The rays start at the colour camera, 25 mm beside the depth camera:
    // the centre lands within a few millimetres, and the table plane is the
    // scene's to 1e-4. The rim points are taken at the edge itself, not at
    // the flood fills' border inside the blurred edge, and are not pulled
    // towards each other: the radius holds to 2 % as the depth methods'.
    ExpectTurntable(0.005f);
}

// A colour camera turned 3 degrees about the vertical and 1 about the
// horizontal against the depth camera: its rays are turned back into the
// depth camera's space, so the centre lands where the unturned one does.
// The image column through the outline's centre is then no longer a
// diameter's image: its chord comes out about 2 % short of the diameter.
TEST_F(CylinderScene, R200ColourDetectionWithARotatedColourCamera)
{
    const double degree = 3.14159265358979 / 180.0;
    const Eigen::Matrix3d rotation = (Eigen::AngleAxisd(3.0 * degree, Eigen::Vector3d::UnitY()) *
                                      Eigen::AngleAxisd(1.0 * degree, Eigen::Vector3d::UnitX()))
                                         .toRotationMatrix();
    OpenCamera(simrs::kModelR200, "R200", rotation);
    ASSERT_FALSE(HasFatalFailure());
    Detect();
    ASSERT_FALSE(HasFatalFailure());
    ExpectTurntable(0.005f, 0.03);
}

TEST_F(CylinderScene, StopWaitsForTheSensorThreadAndAGoneDeviceStillStops)
{
    OpenCamera(simrs::kModelSR300, "SR300");
    ASSERT_FALSE(HasFatalFailure());
    Settings::AutomaticTable().TableType = 0;
    setup.SetMode(2);
    ASSERT_TRUE(WaitFor([&] { return watch->frames >= 2; }));
    setup.Stop();
    const int framesAtStop = watch->frames;
    // No frame reaches the set-up once stopped: its snapshots stay.
    const std::vector<std::uint16_t> snapshot = setup.DepthSnapshot();
    ASSERT_TRUE(WaitFor([&] { return watch->frames >= framesAtStop + 2; }));
    EXPECT_EQ(setup.DepthSnapshot(), snapshot);

    setup.Start(device);
    device->RemoveComplexFrameListener(watch.get());
    device->Close();
    device.reset();
    manager.reset();
    setup.Stop();
    EXPECT_FALSE(setup.IsStarted());
}
