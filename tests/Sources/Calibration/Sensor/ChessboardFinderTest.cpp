// The live chessboard finder: the stand-in R200's colour stream raises the
// found flag; a disabled finder takes no frames; a frame arriving while a
// search is pending only refreshes the finder's own frame set.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"
#include "tests/support/calibration/DeviceRig.h"

#include "Sources/Calibration/Sensor/RecChessboardFinder.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace calibrig;
using namespace sensortest;

namespace {

bool WaitFor(const std::function<bool()>& done, int seconds = 180)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class ChessboardFinder : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void TearDown() override { simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware()); }
};

// A colour frame holding the image part of a rig frame set.
void FillFrame(RecFrame& frame, const RecFrameSet& set)
{
    frame.SetFormat(nullptr, set.color.info);
    frame.ReplaceData(set.color.bytes.data(), int(set.color.bytes.size()));
}

} // namespace

TEST_F(ChessboardFinder, LiveColourStreamRaisesFound)
{
    const DeviceRigSetup setup;
    const BoardTexture board = ChessboardTexture();
    CameraTruth depthCamera;
    const simscene::Intrinsics depthLens = setup.depthLens.At(628, 468);
    depthCamera.size = cv::Size(628, 468);
    depthCamera.K = cv::Matx33d(depthLens.fx, 0, depthLens.ppx, 0, depthLens.fy, depthLens.ppy, 0, 0, 1);
    depthCamera.D = cv::Vec<double, 5>(0, 0, 0, 0, 0);
    Pose pose;
    pose.rvec = cv::Vec3d(0.05, -0.04, 0.0);
    pose.tvec = cv::Vec3d(-board.Width() / 2, -board.Height() / 2, 0.6);

    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    // The stand-in's checker is centred on the board (half cells at its
    // edges, 7 x 5 inner corners); a white card behind it gives the search
    // the light border it needs.
    simrs::HardwareDescription desk = BoardDesk(setup, board, pose);
    simscene::Primitive card = desk.scene.primitives.front();
    card.center -= 0.02 * card.normal;
    card.halfSize *= 1.6;
    card.texture = simscene::Texture();
    card.texture.colorA = card.texture.colorB = Eigen::Vector3d(0.95, 0.95, 0.95);
    desk.scene.primitives.push_back(card);
    simrs::SimulatedHardware::Instance().Install(desk);
    devicecreator::IntelManager manager;
    ASSERT_EQ(manager.Count(), 1);
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    ASSERT_TRUE(device);

    RecChessboardFinder finder;
    finder.SetBoardSize(7, 5);
    device->GetColorFrame()->AddListener(finder.Listener());
    ASSERT_TRUE(device->Open(true, true, 3));
    finder.SetEnabled(true);
    const bool found = WaitFor([&] { return finder.IsFound(); });
    finder.SetEnabled(false);
    device->GetColorFrame()->RemoveListener(finder.Listener());
    finder.FrameSet().color.SavePng("finder_live_colour.png");
    EXPECT_TRUE(found);
    EXPECT_FALSE(finder.Checker().IsRunning());
    device->Close();
    device->GetColorFrame()->RemoveListener(finder.Listener());
}

TEST_F(ChessboardFinder, DisabledFinderTakesNoFramesAndAPendingSearchOnlyRefreshesItsFrameSet)
{
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    const RecFrameSet withBoard = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board,
                                                RecordingPoses(setup, board, 1)[0], 1);
    RecFrameSet blank = withBoard;
    std::fill(blank.color.bytes.begin(), blank.color.bytes.end(), 90);

    RecChessboardFinder finder;
    finder.SetBoardSize(9, 6);
    RecFrame frame;
    FillFrame(frame, withBoard);
    finder.Listener()->OnNewData(&frame);
    EXPECT_FALSE(finder.FrameSet().color.HasData());
    EXPECT_FALSE(finder.Checker().IsPending());

    // The checker is idle: the first frame goes to it. The blank one that
    // follows while it is pending only replaces the finder's frame set.
    finder.OnFrame(&frame);
    EXPECT_TRUE(finder.Checker().IsPending());
    RecFrame blankFrame;
    FillFrame(blankFrame, blank);
    finder.OnFrame(&blankFrame);
    EXPECT_EQ(finder.FrameSet().color.bytes, blank.color.bytes);
    EXPECT_TRUE(finder.Checker().IsPending());

    // The search runs on the first frame, which shows the board.
    finder.SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return !finder.Checker().IsPending(); }));
    EXPECT_TRUE(finder.IsFound());
    // The blank frame is searched next and lowers the flag.
    finder.Listener()->OnNewData(&blankFrame);
    EXPECT_TRUE(WaitFor([&] { return !finder.Checker().IsPending() && !finder.IsFound(); }));
    finder.SetEnabled(false);
    finder.SetEnabled(false);
    EXPECT_FALSE(finder.Checker().IsRunning());
}
