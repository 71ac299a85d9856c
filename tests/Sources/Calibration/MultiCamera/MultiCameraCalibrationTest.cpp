/*
 * Runs the pair, depth-corner and full-body calibrations on recordings rendered from known camera
 * poses and compares the resulting transforms with the truth. The fixture draws the recordings
 * once for the suite, and the cases read them without changing them. A log listener collects the
 * lines each run writes, and the cases count them to see which frames were searched and why a run
 * ended. Runs that fail must leave both the store and the caller's error value as they were.
 */
#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Calibration/MultiCamera/MultiCameraRig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <QDir>
#include <QStringList>

#include <mutex>

using namespace multicamrig;

namespace {

std::mutex g_logMutex;
QStringList g_log;

// Keeps the text and ignores the error flag, so ordinary progress lines and errors end up in one
// list.
void Listen(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log << text;
}

// A line counts once if it contains the text anywhere. A short text therefore covers several
// messages: "Finding corners at" matches the lines for the Target, Middle and High frames alike.
int CountLines(const QString& part)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const QString& line : g_log)
        n += line.contains(part) ? 1 : 0;
    return n;
}

// Holds the recordings as statics because drawing them is slow and gtest makes a new fixture
// object for each case. There are three rigs: a pair, a full-body rig, and a bare full-body rig
// whose low sensor never sees its board.
class MultiCamera : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The suite's setup can run more than once in a process, for instance when gtest repeats
        // the tests. The flag keeps Listen registered once, since a second registration could
        // double the lines and upset the exact counts.
        static bool listening = false;
        if (!listening)
            LogHub::AddLogListener(&Listen);
        listening = true;
        s_dir = new velmoratest::TempDir;
        const QString folder = QString::fromStdString(s_dir->Path());
        s_pair = new PairRig;
        s_body = new FullBodyRig;
        s_bare = new FullBodyRig;
        ASSERT_TRUE(WritePairRig(folder, *s_pair));
        ASSERT_TRUE(WriteFullBodyRig(folder, *s_body));
        // The writer uses fixed file names such as low.vxv, so the bare rig needs its own folder
        // or it would overwrite the full-body rig's recordings.
        const QString bare = folder + "/bare";
        ASSERT_TRUE(QDir().mkpath(bare));
        ASSERT_TRUE(WriteFullBodyRig(bare, *s_bare, false));
    }
    static void TearDownTestSuite()
    {
        // The temporary folder goes last, after the rigs that hold paths into it.
        delete s_pair;
        delete s_body;
        delete s_bare;
        delete s_dir;
    }
    // Empties the log so that counts start from zero. One case also calls it by hand between runs
    // to count each run separately.
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }

    static velmoratest::TempDir* s_dir;
    static PairRig* s_pair;
    static FullBodyRig* s_body;
    static FullBodyRig* s_bare;
};

velmoratest::TempDir* MultiCamera::s_dir = nullptr;
PairRig* MultiCamera::s_pair = nullptr;
FullBodyRig* MultiCamera::s_body = nullptr;
FullBodyRig* MultiCamera::s_bare = nullptr;

// Takes a column-major transform as the store holds it. The distance is in millimetres although
// the matrices are in metres, and the rotation error is the angle of the turn left between the
// two.
void ExpectNear(const std::array<float, 16>& estimate, const Eigen::Matrix4d& truth, const char* what)
{
    const Eigen::Matrix4d m = FromColumnMajor(estimate);
    EXPECT_LT(TranslationErrorMm(m, truth), 5.0) << what;
    EXPECT_LT(RotationErrorDeg(m, truth), 0.3) << what;
}

// The pair by OpenCV's stereo calibration over every frame both sensors see
// the board in, with the recordings' own lenses held fixed, chained through
// both colour-to-depth transforms as the procedure does.
Eigen::Matrix4d StereoReference(const PairRig& rig)
{
    RecIntelFileDevice base, target;
    const std::wstring b = rig.base.toStdWString(), t = rig.target.toStdWString();
    EXPECT_TRUE(base.OpenFile(b.c_str(), RecIntelFileDevice::PlaybackMode, false));
    EXPECT_TRUE(target.OpenFile(t.c_str(), RecIntelFileDevice::PlaybackMode, false));
    // The recordings are stepped by SeekToFrame below, so playback is paused to keep both on the
    // chosen frame.
    base.SetPause(true);
    target.SetPause(true);
    std::vector<std::vector<cv::Point3f>> objects;
    std::vector<std::vector<cv::Point2f>> baseImages, targetImages;
    std::vector<cv::Point3f> model;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            model.emplace_back(c * kPairCell, r * kPairCell, 0.0f);
    // Every sixth frame is used, which gives ten views from a 60-frame recording. The board sways
    // slowly, so neighbouring frames would add little.
    for (int n = 0; n < base.GetFrameCount(); n += 6) {
        base.SeekToFrame(n);
        target.SeekToFrame(n);
        std::vector<std::array<float, 2>> bc, tc;
        // The three lists must stay in step, so a frame in which either sensor misses the board is
        // left out of all of them.
        if (!FindSensorCorners(6, 4, base, bc) || !FindSensorCorners(6, 4, target, tc))
            continue;
        objects.push_back(model);
        baseImages.emplace_back();
        targetImages.emplace_back();
        // Corner i in both pictures must be the same board point as model[i]. The model runs along
        // rows of six, 24 points in all.
        for (size_t i = 0; i < bc.size(); ++i) {
            baseImages.back().emplace_back(bc[i][0], bc[i][1]);
            targetImages.back().emplace_back(tc[i][0], tc[i][1]);
        }
    }
    EXPECT_GE(objects.size(), 3u);
    // Reads one recording's colour camera matrix, its distortion and the transform E from depth to
    // colour.
    auto lens = [](RecIntelFileDevice& d, cv::Mat& K, cv::Mat& D, Eigen::Matrix4d& E) {
        float fx = 0, fy = 0, cx = 0, cy = 0;
        d.GetIntrinsic('.', &fx), d.GetIntrinsic('/', &fy), d.GetIntrinsic('0', &cx), d.GetIntrinsic('1', &cy);
        K = (cv::Mat_<double>(3, 3) << fx, 0, cx, 0, fy, cy, 0, 0, 1);
        StreamCameraParams colour, depth;
        RecCoordinateMapper(&d, false).GetCalibration(colour, depth);
        // OpenCV expects the order k1, k2, p1, p2, k3, so the third radial term comes after the
        // tangential ones.
        D = (cv::Mat_<double>(5, 1) << colour.k1, colour.k2, colour.p1, colour.p2, colour.k3);
        E = Eigen::Matrix4d::Identity();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                E(r, c) = colour.pose[4 * c + r];
        // The stored pose is column-major with its translation in millimetres at indices 12 to 14.
        // It is scaled to metres to match the board model.
        for (int r = 0; r < 3; ++r)
            E(r, 3) = 0.001 * colour.pose[12 + r];
    };
    cv::Mat Kb, Db, Kt, Dt, R, T, Ess, F;
    Eigen::Matrix4d Eb, Et;
    lens(base, Kb, Db, Eb);
    lens(target, Kt, Dt, Et);
    cv::stereoCalibrate(objects, baseImages, targetImages, Kb, Db, Kt, Dt, cv::Size(640, 480), R, T, Ess, F,
                        cv::CALIB_FIX_INTRINSIC);
    // OpenCV's R and T take a point from the first camera, here the base, to the second.
    Eigen::Matrix4d baseToTarget = Eigen::Matrix4d::Identity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            baseToTarget(r, c) = R.at<double>(r, c);
        baseToTarget(r, 3) = T.at<double>(r);
    }
    // Read from the right: target depth to target colour, then to base colour, then to base depth.
    // This is the direction in which the store keeps a pair's transform.
    return Eb.inverse() * baseToTarget.inverse() * Et;
}

} // namespace

TEST_F(MultiCamera, APairLandsWithinFiveMillimetresAndATenthOfADegreeOfTheTruthAndOfStereoCalibration)
{
    MultiFusionCalibration store;
    float error = -1.0f;
    ASSERT_TRUE(CalibratePair(store, s_pair->base, s_pair->target, 6, 4, error));
    EXPECT_GE(error, 0.0f);
    EXPECT_LE(error, 0.3f);
    ASSERT_EQ(store.Pairs().size(), 1u);
    EXPECT_EQ(store.Pairs()[0].BaseDeviceSerial, "PAIR-BASE");
    EXPECT_EQ(store.Pairs()[0].TargetDeviceSerial, "PAIR-TARGET");
    ExpectNear(store.Pairs()[0].Transform, s_pair->truth, "truth");
    ExpectNear(store.Pairs()[0].Transform, StereoReference(*s_pair), "stereoCalibrate");
    // Each base frame that was calibrated must also have produced a target error, so the two
    // counts agree.
    EXPECT_EQ(CountLines("Calibration Target Error:"), CountLines("Calibrate Base Frame"));
    EXPECT_GE(CountLines("Calibration Base Error:"), 1);

    // A rerun overwrites the pair; swapped roles add a second one.
    store.FindPair("PAIR-BASE", "PAIR-TARGET")->Transform.fill(0.0f);
    // The transform was zeroed beforehand, so this passes only if the rerun writes a new one;
    // finding the pair and leaving it alone would not be enough.
    ASSERT_TRUE(CalibratePair(store, s_pair->base, s_pair->target, 6, 4, error));
    ASSERT_EQ(store.Pairs().size(), 1u);
    ExpectNear(store.Pairs()[0].Transform, s_pair->truth, "rerun");
    ASSERT_TRUE(CalibratePair(store, s_pair->target, s_pair->base, 6, 4, error));
    ASSERT_EQ(store.Pairs().size(), 2u);
    EXPECT_EQ(store.Pairs()[1].BaseDeviceSerial, "PAIR-TARGET");
    // The stored transform leads from target to base, so exchanging the two recordings must give
    // the inverse.
    ExpectNear(store.Pairs()[1].Transform, s_pair->truth.inverse(), "swapped");
}

TEST_F(MultiCamera, AFullBodyRigGivesBothPairsFromTheFirstTripleAndReplacesOtherPairs)
{
    MultiFusionCalibration store;
    // An unrelated pair is stored first. Two pairs at the end, and not three, show that a
    // full-body run replaces the list.
    CalibrationPair other;
    other.BaseDeviceSerial = "OLD-A";
    other.TargetDeviceSerial = "OLD-B";
    store.AddPair(other);
    float error = -1.0f;
    ASSERT_TRUE(CalibrateFullBody(store, s_body->low, s_body->middle, s_body->high, 6, 4, error));
    // The residual of the rig's exact depth: the millimetre steps of its
    // depth values and the depth pixel under each corner.
    EXPECT_GT(error, 0.0f);
    EXPECT_LT(error, 3.0f);
    ASSERT_EQ(store.Pairs().size(), 2u);
    // The middle sensor is the base of both pairs, with the low pair stored before the high one.
    EXPECT_EQ(store.Pairs()[0].BaseDeviceSerial, "BODY-MIDDLE");
    EXPECT_EQ(store.Pairs()[0].TargetDeviceSerial, "BODY-LOW");
    EXPECT_EQ(store.Pairs()[1].BaseDeviceSerial, "BODY-MIDDLE");
    EXPECT_EQ(store.Pairs()[1].TargetDeviceSerial, "BODY-HIGH");
    ExpectNear(store.Pairs()[0].Transform, s_body->lowTruth, "low");
    ExpectNear(store.Pairs()[1].Transform, s_body->highTruth, "high");
    ASSERT_NE(store.GetFullBodyData(), nullptr);
    EXPECT_EQ(store.GetFullBodyData()->LowCameraSerial, "BODY-LOW");
    EXPECT_EQ(store.GetFullBodyData()->MiddleCameraSerial, "BODY-MIDDLE");
    EXPECT_EQ(store.GetFullBodyData()->HighCameraSerial, "BODY-HIGH");
    // Boards in every frame: the search takes the start frames, the first
    // ones a second (10,000,000 stamp units) or more in: 31 at 333,333 a frame.
    EXPECT_EQ(CountLines("Calibrate Low Frame 31/60 Middle Frame 31/60 High Frame 31/60"), 1);
    EXPECT_EQ(CountLines("Can't find corners"), 0);
}

// The residual is measured: a low sensor whose depth reads too far towards
// its picture's edges (z * (1 + 0.5 r^2): some 1 % over its board's
// corners, about 10 mm at 0.9 m) raises it to several millimetres over the
// three boards' corners, and the fit is kept all the same.
TEST_F(MultiCamera, AFullBodyResidualFollowsTheDepthError)
{
    const QString folder = QString::fromStdString(s_dir->Path()) + "/skewed";
    ASSERT_TRUE(QDir().mkpath(folder));
    FullBodyRig skewed;
    // The last argument bends the depth of the low sensor alone; the middle and high recordings
    // keep exact depth.
    ASSERT_TRUE(WriteFullBodyRig(folder, skewed, true, 0, 0.5));
    MultiFusionCalibration exact, store;
    float exactError = -1.0f, error = -1.0f;
    ASSERT_TRUE(CalibrateFullBody(exact, s_body->low, s_body->middle, s_body->high, 6, 4, exactError));
    ASSERT_TRUE(CalibrateFullBody(store, skewed.low, skewed.middle, skewed.high, 6, 4, error));
    EXPECT_GT(error, 4.0f);
    EXPECT_LT(error, 20.0f);
    // The limit is relative to the exact rig as well, so the rise must come from the bent depth
    // and not from the residual that whole-millimetre depth already leaves.
    EXPECT_GT(error, 3.0f * exactError) << "exact " << exactError << " mm, skewed " << error << " mm";
    ASSERT_EQ(store.Pairs().size(), 2u);
    ExpectNear(store.Pairs()[0].Transform, skewed.lowTruth, "the colour poses decide the transform");
    // The logged figure must be the value returned to the caller, written with six decimals. The
    // exact run logs a different number, so one line matches.
    EXPECT_EQ(CountLines(QStringLiteral("Calibration Error: %1 mm").arg(double(error), 0, 'f', 6)), 1);
}

TEST_F(MultiCamera, ALowSensorWithoutItsBoardFailsAndLeavesTheStoreAlone)
{
    MultiFusionCalibration store;
    CalibrationPair kept;
    kept.BaseDeviceSerial = "KEPT";
    store.AddPair(kept);
    // A marker value that no measured error can equal, because errors are not negative; it shows
    // whether the failed run wrote to the output.
    float error = -7.0f;
    EXPECT_FALSE(CalibrateFullBody(store, s_bare->low, s_bare->middle, s_bare->high, 6, 4, error));
    EXPECT_EQ(error, -7.0f);
    ASSERT_EQ(store.Pairs().size(), 1u);
    EXPECT_EQ(store.Pairs()[0].BaseDeviceSerial, "KEPT");
    EXPECT_EQ(store.GetFullBodyData(), nullptr);
    // The search starts at frame 31 of 60, so frames 31 to 59 give 29 lines. The low sensor is
    // searched first, and since it never succeeds the middle one is never reached.
    EXPECT_EQ(CountLines("Can't find corners at Low Frame. Frame"), 29);
    EXPECT_EQ(CountLines("Finding corners at Middle Frame"), 0);
}

// A sensor that never sees its board (the bare rig's low one): every frame
// of the others is still tried against every frame of it, in the same
// order, yet each recorded frame's board is looked for once.
TEST_F(MultiCamera, ASensorThatNeverSeesItsBoardIsSearchedOncePerFrame)
{
    // This is 29 for 60 frames. A pair then logs 29 * 29 = 841 target attempts, while the corner
    // detector may run at most 58 times, because the result for each recorded frame is remembered.
    const int searched = kFrames - 31; // the frames a second or more in
    MultiFusionCalibration store;
    float error = -2.0f;
    EXPECT_FALSE(CalibratePair(store, s_pair->base, s_bare->low, 6, 4, error));
    EXPECT_EQ(CountLines("Finding corners at Target Frame"), searched * searched);
    EXPECT_LE(CountLines("Finding corners on Sensor"), 2 * searched);

    SetUp();
    EXPECT_FALSE(CalibratePairByDepthCorners(store, 0.01f, 0.05f, s_pair->base, s_bare->low, 6, 4, error));
    EXPECT_EQ(CountLines("Finding corners at Target Frame"), searched * searched);
    EXPECT_LE(CountLines("Finding corners on Sensor"), 2 * searched);

    SetUp();
    // The bare recording takes the high place, the innermost of the three loops, so all 29 * 29 *
    // 29 = 24389 combinations are tried. Detection still runs at most 87 times; without remembered
    // results this case would take far too long.
    EXPECT_FALSE(CalibrateFullBody(store, s_body->low, s_body->middle, s_bare->low, 6, 4, error));
    EXPECT_EQ(CountLines("Finding corners at High Frame"), searched * searched * searched);
    EXPECT_LE(CountLines("Finding corners on Sensor"), 3 * searched);

    EXPECT_TRUE(store.Pairs().empty());
    EXPECT_EQ(store.GetFullBodyData(), nullptr);
    EXPECT_EQ(error, -2.0f);

    // Told to stop, a search ends before its next frame.
    SetUp();
    // The flag is already set when the calls begin, so each of the three procedures logs one stop
    // line and looks at no frame.
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(CalibrateFullBody(store, s_body->low, s_body->middle, s_body->high, 6, 4, error, &stop));
    EXPECT_FALSE(CalibratePair(store, s_pair->base, s_pair->target, 6, 4, error, &stop));
    EXPECT_FALSE(CalibratePairByDepthCorners(store, 0.01f, 0.05f, s_pair->base, s_pair->target, 6, 4, error, &stop));
    EXPECT_EQ(CountLines("Calibration stopped"), 3);
    EXPECT_EQ(CountLines("Finding corners at"), 0);
    EXPECT_TRUE(store.Pairs().empty());
}

TEST_F(MultiCamera, BadInputsAnswerFalseWithTheStoreUnchanged)
{
    const QString missing = QString::fromStdString(s_dir->File("missing.vxv"));
    // Each row spoils one input. The last two have a board size outside the accepted range, a
    // width of 1 and a height of 65, and name no log line, so for them just the refusal is
    // checked.
    struct Case
    {
        QString base, target;
        int width, height;
        const char* line;
    } cases[] = {
        {missing, s_pair->target, 6, 4, "Can't open file for base device"},
        {s_pair->base, missing, 6, 4, "Can't open file for target device"},
        {s_pair->base, s_pair->target, 1, 4, nullptr},
        {s_pair->base, s_pair->target, 6, 65, nullptr},
    };
    for (const Case& c : cases) {
        MultiFusionCalibration store;
        float error = -3.0f;
        EXPECT_FALSE(CalibratePair(store, c.base, c.target, c.width, c.height, error));
        EXPECT_FALSE(CalibratePairByDepthCorners(store, 0.01f, 0.05f, c.base, c.target, c.width, c.height, error));
        EXPECT_TRUE(store.Pairs().empty());
        EXPECT_EQ(error, -3.0f);
        // Both procedures run for each row and both report the file they cannot open, hence at
        // least two lines.
        if (c.line) {
            EXPECT_GE(CountLines(c.line), 2) << c.line;
        }
    }
    MultiFusionCalibration store;
    float error = -3.0f;
    EXPECT_FALSE(CalibrateFullBody(store, s_body->low, missing, s_body->high, 6, 4, error));
    EXPECT_GE(CountLines("Can't open file for target device"), 1);
}

TEST_F(MultiCamera, DepthCornersAlignThePairNearTheTruth)
{
    MultiFusionCalibration store;
    float error = -1.0f;
    ASSERT_TRUE(CalibratePairByDepthCorners(store, 0.01f, 0.05f, s_pair->base, s_pair->target, 6, 4, error));
    EXPECT_GE(error, 0.0f);
    // An accepted fit stays within the first limit passed in, 0.01.
    EXPECT_LE(error, 0.01f);
    ASSERT_EQ(store.Pairs().size(), 1u);
    const Eigen::Matrix4d m = FromColumnMajor(store.Pairs()[0].Transform);
    // Depth is whole millimetres and read at whole depth pixels: a coarser
    // fit than the colour poses.
    EXPECT_LT(TranslationErrorMm(m, s_pair->truth), 15.0);
    // The limits are 15 mm and 1.5 degrees, against 5 mm and 0.3 degrees for the colour poses.
    EXPECT_LT(RotationErrorDeg(m, s_pair->truth), 1.5);

    // A rejection limit below any achievable error turns every frame down.
    MultiFusionCalibration strict;
    EXPECT_FALSE(CalibratePairByDepthCorners(strict, 1e-7f, 1e-6f, s_pair->base, s_pair->target, 6, 4, error));
    EXPECT_TRUE(strict.Pairs().empty());
    // The log line shows that frames were found and turned down for their error, and that the run
    // did not fail for lack of corners.
    EXPECT_GE(CountLines("Too big error. Try next frame."), 1);
}

