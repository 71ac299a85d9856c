// A sensor's lens calibrated from the rig's recordings of the board (colour
// and 16-bit infrared), the mirrored principal point of Kinect kinds, and
// the board report's lines.

#include "tests/Sources/Calibration/Sensor/PairTestSupport.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <QString>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

using namespace calibrig;
using namespace sensortest;
using namespace pairtest;

namespace {

// Every log line, for counting the report's lines.
class ReportLines
{
public:
    // The listener is registered by the constructor on the first call, so lines logged before that
    // are lost. SetUp makes that first call through Clear, ahead of a test's own work.
    static ReportLines& Instance()
    {
        static ReportLines lines;
        return lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }
    // Counts lines, not occurrences: a line holding the text twice adds one. The match is
    // case-sensitive and may start anywhere in the line, so the spaces and capitals in the
    // callers' texts matter.
    int Count(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Takes the first line that begins with the prefix. std::stod skips leading blanks and ignores
    // text after the number, but throws if no number follows. The -1.0 for a missing line lies
    // outside the tolerance of a positive expected size.
    double ValueAfter(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines) {
            if (line.rfind(prefix, 0) == 0)
                return std::stod(line.substr(prefix.size()));
        }
        return -1.0;
    }

private:
    ReportLines() { LogHub::AddLogListener(&ReportLines::OnLine); }
    // Static, so that it can be handed over as a plain function; it reaches the object through
    // Instance(). The lock lets a line arrive from another thread while a test is counting.
    static void OnLine(const QString& text, bool)
    {
        ReportLines& self = Instance();
        std::lock_guard<std::mutex> lock(self.m_mutex);
        self.m_lines.push_back(text.toStdString());
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

double ConfigValue(const std::string& serial, const char* key)
{
    // The lookup's result is ignored. If it leaves v alone, -1e9 remains, which is far outside the
    // tolerances used here.
    double v = -1e9;
    GetDeviceConfigDouble(serial.c_str(), key, &v);
    return v;
}

// OpenCV's own detection and calibration of the recorded images, grid in
// cell units as the procedure uses.
cv::Matx33d OpenCvCalibration(const RecVideo& video, int columns, int rows, const cv::Size& size, double gain)
{
    std::vector<std::vector<cv::Point2f>> images;
    const RecTimeline& timeline = video.GetTimeline(0);
    for (int i = 0; i < timeline.FrameSetCount(); ++i) {
        // Infrared images are also kept in the frame set's colour part, so the pixel type decides
        // how the bytes are read, not the member's name.
        const RecFrameData& part = timeline.GetFrameSet(i)->color;
        cv::Mat grey;
        if (part.info.PixelType() == RecFrameInfo::Depth16) {
            // The Mat only wraps the recorded bytes and is read, never written, hence the
            // const_cast. convertTo multiplies by the gain and saturates at 255, so a sample of
            // 1000 with a gain of 0.1 becomes 100.
            cv::Mat(size, CV_16UC1, const_cast<uint8_t*>(part.bytes.data())).convertTo(grey, CV_8U, gain);
        } else {
            cv::cvtColor(cv::Mat(size, CV_8UC3, const_cast<uint8_t*>(part.bytes.data())), grey,
                         cv::COLOR_BGR2GRAY);
        }
        std::vector<cv::Point2f> corners;
        // An image without the full grid is left out entirely. Since the object list is sized from
        // the images kept, the two stay paired.
        if (!cv::findChessboardCorners(grey, cv::Size(columns, rows), corners))
            continue;
        // A half window of 11 searches 23 x 23 pixels around each corner, and (-1, -1) means no
        // excluded centre. Refinement stops after 30 rounds or once a step is below 0.1 pixel.
        cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.1));
        images.push_back(corners);
    }
    std::vector<cv::Point3f> grid;
    // Columns run fastest, as in OpenCV's corner order: with 9 columns, corner 10 is (1, 1). The
    // cell size scales only the board's translations, so unit cells leave K unchanged.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            grid.emplace_back(float(j), float(i), 0.0f);
    const std::vector<std::vector<cv::Point3f>> objects(images.size(), grid);
    cv::Mat K = cv::Mat::eye(3, 3, CV_64F), D = cv::Mat::zeros(8, 1, CV_64F);
    std::vector<cv::Mat> r, t;
    // No flags are given, so the identity in K is not used as a starting guess but overwritten.
    cv::calibrateCamera(objects, images, size, K, D, r, t);
    return cv::Matx33d(K);
}

class SensorIntrinsics : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    // Both sinks outlive the single test, so lines of an earlier test would otherwise satisfy or
    // spoil the checks of this one.
    void SetUp() override
    {
        LogCapture::Instance().Clear();
        ReportLines::Instance().Clear();
    }

    // GoogleTest builds a new fixture for each test, and members in order of declaration, so the
    // folder exists before the calibration object and goes after it.
    velmoratest::ConfigFolder folder{""};
    SensorCalibration calibration;
};

} // namespace

TEST_F(SensorIntrinsics, ColourAndInfraredLensesAreStoredUnderTheirKeys)
{
    struct Case
    {
        const char* name;
        ImagePart image;
        cv::Size size;
        // The order is fx, fy, cx, cy and then OpenCV's distortion order k1, k2, p1, p2, k3, which
        // lets entries 4 to 8 fill D directly.
        const char* keys[9];
        const char* untouched;
    };
    const Case cases[] = {
        {"colour", ImagePart::Color, {1280, 720}, {"fx", "fy", "cx", "cy", "k1", "k2", "p1", "p2", "k3"}, "ifx"},
        {"infrared", ImagePart::Infrared16, {640, 480},
         {"ifx", "ify", "icx", "icy", "ik1", "ik2", "ip1", "ip2", "ik3"}, "fx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for both cases. Without this, the infrared case would count 20 frames
        // with corners instead of 10.
        ReportLines::Instance().Clear();
        RecordingSetup setup;
        // Each case has its own serial. The colour run stores "fx" under another device, so the
        // infrared case can still expect that key to be absent.
        setup.serial = std::string("RIG-") + c.name;
        setup.image = c.image;
        setup.imageSize = c.size;
        RecVideo video;
        AddBoardTimeline(video, setup, Board9x6(), RecordingPoses(setup, Board9x6(), 10));
        const RecDeviceInfo device(setup.serial, RecDeviceInfo::DeviceType::Intel);
        ASSERT_TRUE(calibration.CalibrateIntrinsics(device, video, 9, 6));
        EXPECT_EQ(ReportLines::Instance().Count(" found all corners"), 10);
        EXPECT_TRUE(LogCapture::Instance().Contains("Total error "));
        EXPECT_TRUE(std::ifstream("devicesConfig.xml").good());

        ReloadDevicesConfig();
        const CameraTruth truth = RegisteredImageCamera(setup);
        const double fx = ConfigValue(setup.serial, c.keys[0]);
        EXPECT_NEAR(fx, truth.K(0, 0), 0.01 * truth.K(0, 0));
        EXPECT_NEAR(ConfigValue(setup.serial, c.keys[1]), truth.K(1, 1), 0.01 * truth.K(1, 1));
        EXPECT_NEAR(ConfigValue(setup.serial, c.keys[2]), truth.K(0, 2), 3.0);
        EXPECT_NEAR(ConfigValue(setup.serial, c.keys[3]), truth.K(1, 2), 3.0);
        cv::Mat D(5, 1, CV_64F);
        for (int i = 0; i < 5; ++i)
            D.at<double>(i) = ConfigValue(setup.serial, c.keys[4 + i]);
        const cv::Matx33d K(fx, 0, ConfigValue(setup.serial, c.keys[2]), 0, ConfigValue(setup.serial, c.keys[1]),
                            ConfigValue(setup.serial, c.keys[3]), 0, 0, 1);
        // Distortion coefficients can trade off against each other and the focal length, so they
        // are judged by their joint effect on the image rather than one by one.
        EXPECT_LT(DistortionFieldDifference(truth, K, D), 0.5);
        double other = 0.0;
        EXPECT_FALSE(GetDeviceConfigDouble(setup.serial.c_str(), c.untouched, &other));

        // Beside OpenCV's own detections of the same images.
        const cv::Matx33d reference =
            OpenCvCalibration(video, 9, 6, c.size, c.image == ImagePart::Infrared16 ? setup.irScale : 1.0);
        // Both calibrations see the same images and share much of their error, so 0.5 % is allowed
        // here against 1 % for the truth.
        EXPECT_NEAR(fx, reference(0, 0), 0.005 * reference(0, 0));
    }
}

TEST_F(SensorIntrinsics, KinectKindsStoreThePrincipalPointMirrored)
{
    RecordingSetup setup;
    setup.image = ImagePart::Infrared16;
    setup.imageSize = cv::Size(640, 480);
    RecVideo video;
    AddBoardTimeline(video, setup, Board9x6(), RecordingPoses(setup, Board9x6(), 6));
    ASSERT_TRUE(calibration.CalibrateIntrinsics(RecDeviceInfo(setup.serial, RecDeviceInfo::DeviceType::Intel), video,
                                                9, 6));
    // Read before the second run, which stores under the same serial and replaces the value.
    const double icx = ConfigValue(setup.serial, "icx");
    ASSERT_TRUE(calibration.CalibrateIntrinsics(RecDeviceInfo(setup.serial, RecDeviceInfo::DeviceType::Kinect),
                                                video, 9, 6));
    // The mirror is width - 1 - cx: a centre of 320 in a 640 wide image becomes 319. Both runs use
    // the same images, so the tolerance only has to cover rounding.
    EXPECT_NEAR(ConfigValue(setup.serial, "icx"), 639.0 - icx, 1e-9);
}

TEST_F(SensorIntrinsics, RefusalsAndFramesWithoutTheBoard)
{
    RecordingSetup setup;
    setup.image = ImagePart::Infrared16;
    setup.imageSize = cv::Size(640, 480);
    RecVideo video;
    AddBoardTimeline(video, setup, Board9x6(), RecordingPoses(setup, Board9x6(), 4));
    EXPECT_FALSE(calibration.CalibrateIntrinsics(RecDeviceInfo("NONE", RecDeviceInfo::DeviceType::Intel), video, 9,
                                                 6));
    // An unknown serial is refused before the opening log line is written.
    EXPECT_FALSE(LogCapture::Instance().Contains("Calibrate intrinsics"));
    for (int i = 0; i < 4; ++i) {
        RecFrameData& part = video.mTimeLines[0].GetFrameSet(i)->color;
        // Zeroing keeps the size, type and number of the frames, so the run gets as far as
        // searching all 4 and fails for lack of corners.
        std::fill(part.bytes.begin(), part.bytes.end(), 0);
    }
    EXPECT_FALSE(calibration.CalibrateIntrinsics(RecDeviceInfo(setup.serial, RecDeviceInfo::DeviceType::Intel), video,
                                                 9, 6));
    EXPECT_EQ(ReportLines::Instance().Count("NOT found corners"), 4);
    EXPECT_TRUE(LogCapture::Instance().Contains("Calibration failed"));
    EXPECT_FALSE(std::ifstream("devicesConfig.xml").good());
}

TEST_F(SensorIntrinsics, BoardReportMeasuresTheCells)
{
    RecordingSetup setup;
    RecVideo video;
    AddBoardTimeline(video, setup, Board9x6(), RecordingPoses(setup, Board9x6(), 1));
    calibration.ReportChessboardInfo(RecDeviceInfo(setup.serial, RecDeviceInfo::DeviceType::Intel), video, 9, 6);
    EXPECT_EQ(ReportLines::Instance().Count("Valid frames with corners 1"), 1);
    // A grid of 9 x 6 corners gives one width line for each of its 6 rows, one height line for
    // each of its 9 columns, and 8 * 5 = 40 cells. "Cell " with a capital does not match the
    // "Median cell" lines.
    EXPECT_EQ(ReportLines::Instance().Count(" chess width "), 6);
    EXPECT_EQ(ReportLines::Instance().Count(" chess height "), 9);
    EXPECT_EQ(ReportLines::Instance().Count("Cell "), 40);
    // 25 mm squares in cloud units (depth over "MAX_DEPTH" millimetres).
    const double cell = 0.025 / CloudUnit(setup);
    EXPECT_NEAR(ReportLines::Instance().ValueAfter("Median cell width: "), cell, 0.03 * cell);
    EXPECT_NEAR(ReportLines::Instance().ValueAfter("Median cell height: "), cell, 0.03 * cell);
    EXPECT_NEAR(ReportLines::Instance().ValueAfter("Median cell diagonal: "), cell * std::sqrt(2.0), 0.03 * cell);
    EXPECT_NEAR(ReportLines::Instance().ValueAfter("Mean cell width: "), cell, 0.03 * cell);
    EXPECT_EQ(ReportLines::Instance().Count("Done"), 1);

    // The first report has already logged "Done", so the zero expected below needs an empty list.
    ReportLines::Instance().Clear();
    calibration.ReportChessboardInfo(RecDeviceInfo("NONE", RecDeviceInfo::DeviceType::Intel), video, 9, 6);
    EXPECT_TRUE(LogCapture::Instance().Contains("Invalid device"));
    EXPECT_EQ(ReportLines::Instance().Count("Done"), 0);
}
