// The field-of-view search on a rig board seen by the depth sensor: from a
// start 0.1 rad off it finds the sensor's fields of view, leaves the board
// as it was, and on a board without a complete row only ever steps down.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"

#include "Sources/Calibration/Sensor/FovEstimation.h"
#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "recorder/CalibrationDeviceEntry.h"

#include <gtest/gtest.h>

using namespace calibrig;
using namespace sensortest;

namespace {

// The settings are loaded once for the suite, while gtest builds a new fixture, and so a new board
// and setup, for each test. The log is cleared before each test because the checks search it for
// text, and a line left by an earlier test would satisfy them.
class FovEstimation : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { LogCapture::Instance().Clear(); }

    const BoardTexture board = Board9x6();
    RecordingSetup setup;
};

} // namespace

TEST_F(FovEstimation, BothFieldsOfViewAreFoundFromATenthOfARadianOff)
{
    const Pose pose = RecordingPoses(setup, board, 3)[1];
    const RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board, pose, 5);
    RecChessboard chessboard;
    ASSERT_TRUE(chessboard.FindCorners(set, 9, 6, true, false));
    const double hfov = HorizontalFov(setup.depthLens), vfov = VerticalFov(setup.depthLens);
    // The board's own sizes at the sensor's fields of view are the targets:
    // 8 and 5 cells of 25 mm measured through the depth.
    ASSERT_TRUE(chessboard.Measure());
    const float width = chessboard.BoardWidth(), height = chessboard.BoardHeight();
    // Board sizes come out in cloud units, so they are scaled by maxDepth / 1000 to compare them
    // in metres.
    const float unit = float(setup.maxDepth) / 1000.0f;
    EXPECT_NEAR(width * unit, 0.2f, 0.004f);
    EXPECT_NEAR(height * unit, 0.125f, 0.004f);

    // The two starts miss in opposite directions, horizontal too wide and vertical too narrow, so
    // the search has to prove itself both downwards and upwards.
    const float startH = float(hfov + 0.1), startV = float(vfov - 0.1);
    chessboard.SetFov(startH, startV);
    // The order matters: the new angles first, then the points rebuilt from them, then the sizes
    // measured on those points.
    chessboard.RecomputePoints();
    chessboard.Measure();
    const float foundH = EstimateHorizontalFov(chessboard, width);
    EXPECT_NEAR(foundH, hfov, 1e-3);
    EXPECT_TRUE(LogCapture::Instance().Contains("num iteration: 17"));
    EXPECT_TRUE(LogCapture::Instance().Contains("Calculated HFov = "));
    const float foundV = EstimateVerticalFov(chessboard, height);
    EXPECT_NEAR(foundV, vfov, 1e-3);
    EXPECT_TRUE(LogCapture::Instance().Contains("Calculated VFov = "));

    // The board keeps its start values, as floats, and sizes measured with them.
    EXPECT_EQ(chessboard.HorizontalFov(), startH);
    EXPECT_EQ(chessboard.VerticalFov(), startV);
    // A second board taken through the same steps without any search gives the reference width.
    // Equal widths show that the search left no trial angle behind in the first board.
    RecChessboard again;
    ASSERT_TRUE(again.FindCorners(set, 9, 6, true, false));
    again.SetFov(startH, startV);
    again.RecomputePoints();
    again.Measure();
    EXPECT_FLOAT_EQ(chessboard.BoardWidth(), again.BoardWidth());
}

TEST_F(FovEstimation, ABoardWithoutACompleteRowStepsDownEveryTime)
{
    RecChessboard empty;
    empty.SetFov(1.0, 0.8);
    const float found = EstimateHorizontalFov(empty, 0.02f);
    // With every step going down, the 17 steps add up to 0.2618 rad, so the result is about
    // 0.7382.
    EXPECT_NEAR(found, 1.0f - 0.2618f, 1e-4f);
    EXPECT_TRUE(LogCapture::Instance().Contains("num iteration: 17"));
    EXPECT_EQ(empty.HorizontalFov(), 1.0f);
}

TEST_F(FovEstimation, EntryCloudIsRecomputedWithItsFramesFieldsOfView)
{
    RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board,
                                    RecordingPoses(setup, board, 1)[0], 6);
    const double hfov = HorizontalFov(setup.depthLens), vfov = VerticalFov(setup.depthLens);
    CalibrationDeviceEntry entry(RecDeviceInfo(setup.serial, RecDeviceInfo::DeviceType::Intel), 0);
    // The entry only points at the frame set, so the set has to outlive every call that uses the
    // entry.
    entry.frames = &set;
    RecPoint p;
    p.column = 10;
    p.row = 20;
    p.depth = 0.5f;
    RecPoint hole = p;
    hole.depth = 0.0f;
    // The 7 is a marker: a point without depth must be skipped, so its old x has to survive the
    // recalculation.
    hole.x = 7.0f;
    entry.SetPoints({p, hole}, 640, 480);
    SensorCalibration calibration;
    ASSERT_TRUE(calibration.AddChessboardSet(entry, 9, 6, false));
    ASSERT_EQ(calibration.GetSphereSetCount(), 1);
    ASSERT_TRUE(calibration.RecalculatePointCloudFov(0));
    EXPECT_TRUE(LogCapture::Instance().Contains(
        QString::asprintf("Recalculate point cloud with HFov = %f, VFov = %f", float(hfov), float(vfov))
            .toStdString()));
    EXPECT_FLOAT_EQ(entry.pointCloud.hfov, float(hfov));
    const RecPoint& q = entry.pointCloud.GetPoint(0);
    EXPECT_NEAR(q.z, 0.5f, 1e-6f);
    // With column 10 of 640 and depth 0.5 this is 0.484375 * tan(hfov / 2). Columns left of the
    // middle give a positive x, and rows above it a positive y.
    EXPECT_NEAR(q.x, (0.5 - 10.0 / 640.0) * 0.5 * 2.0 * std::tan(hfov / 2.0), 1e-5);
    EXPECT_NEAR(q.y, (0.5 - 20.0 / 480.0) * 0.5 * 2.0 * std::tan(vfov / 2.0), 1e-5);
    EXPECT_EQ(entry.pointCloud.GetPoint(1).x, 7.0f);
}
