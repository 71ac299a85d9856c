// The depth-recording family on stream files of the simulated depth camera
// written here: a known depth frame and a chessboard colour frame.
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "screens/developer/DepthCommands.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/support/TempDir.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace developertest;

namespace {

constexpr int kR200 = 0x20000F;

// A white page with a 7 x 5 board of 40-pixel squares: 6 x 4 inner corners.
cv::Mat Chessboard(int width, int height)
{
    cv::Mat page(height, width, CV_8UC3, cv::Scalar::all(255));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            if ((r + c) % 2 == 0)
                cv::rectangle(page, cv::Rect(100 + c * 40, 100 + r * 40, 40, 40), cv::Scalar::all(0), cv::FILLED);
    return page;
}

// Two frames; the second has depth 1000 + x mm, and zero on its first row.
QString WriteRecording(velmoratest::TempDir& dir, int depthWidth, int depthHeight)
{
    vxv::Header header;
    header.model = kR200;
    header.serial = QStringLiteral("R1");
    header.colorWidth = 640;
    header.colorHeight = 480;
    header.depthWidth = depthWidth;
    header.depthHeight = depthHeight;
    header.depth = {300.0f, 310.0f, depthWidth / 2.0f, depthHeight / 2.0f};
    header.color = {600.0f, 600.0f, 320.0f, 240.0f};
    const QString path = QString::fromStdString(dir.File("take.vxv"));
    vxv::Writer writer;
    QString error;
    if (!writer.Open(path, header, error))
        return QString();
    cv::Mat bgra;
    cv::cvtColor(Chessboard(640, 480), bgra, cv::COLOR_BGR2BGRA);
    for (int f = 0; f < 2; ++f) {
        vxv::Frame frame;
        frame.stamp = f * 333333;
        frame.bgra = QByteArray(reinterpret_cast<const char*>(bgra.data), int(bgra.total() * 4));
        frame.depth.assign(size_t(depthWidth) * depthHeight, 0);
        for (int y = 1; y < depthHeight && f == 1; ++y)
            for (int x = 0; x < depthWidth; ++x)
                frame.depth[size_t(y) * depthWidth + x] = uint16_t(1000 + x);
        if (!writer.Append(frame, error))
            return QString();
    }
    return writer.Close() ? path : QString();
}

QStringList VLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class DepthConsoleTest : public ConsoleTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    velmoratest::TempDir dir;
};

} // namespace

TEST_F(DepthConsoleTest, GetPointCloudWritesEveryPixelOfTheFrame)
{
    const QString recording = WriteRecording(dir, 640, 480);
    ASSERT_FALSE(recording.isEmpty());
    prompts->paths = {recording};
    prompts->numbers = {1};
    Type(QStringLiteral("getPointCloud"));
    const QStringList raw = VLines(Dev(QStringLiteral("Test.obj")));
    const QStringList moved = VLines(Dev(QStringLiteral("Test_transformed.obj")));
    ASSERT_EQ(raw.size(), 307200);
    ASSERT_EQ(moved.size(), 307200);
    // Column-major order: (0, 0) first, a zero-depth pixel at the origin.
    const QStringList origin = raw.front().split(' ');
    ASSERT_EQ(origin.size(), 4);
    EXPECT_EQ(origin[0], QStringLiteral("v"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(origin[i].toDouble(), 0.0) << raw.front().toStdString();
    // (x = 0, y = 1): z = 1 m, X = -320 / 300, Y = (240 - 1) / 310.
    const QStringList second = raw[1].split(' ');
    ASSERT_EQ(second.size(), 4);
    EXPECT_NEAR(second[1].toDouble(), -320.0 / 300.0, 1e-6);
    EXPECT_NEAR(second[2].toDouble(), -239.0 / 310.0, 1e-6);
    EXPECT_NEAR(second[3].toDouble(), -1.0, 1e-6);
    // The desk transform moves the origin to its translation.
    EXPECT_EQ(moved.front(), QStringLiteral("v 0.08401953 0.63035882 -0.24294949"));
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Frame"));
}

TEST_F(DepthConsoleTest, WithoutDepthDataNothingIsWritten)
{
    prompts->paths = {QString::fromStdString(dir.File("missing.vxv"))};
    Type(QStringLiteral("getPointCloud"));
    EXPECT_FALSE(QFileInfo::exists(Dev(QStringLiteral("Test.obj"))));
    EXPECT_EQ(Lines().filter(QStringLiteral("getPointCloud: ")).size(), 1);

    ConsoleLines::Instance().Clear();
    prompts->paths = {QString::fromStdString(dir.File("missing.vxv"))};
    Type(QStringLiteral("SolvePnPtest"));
    EXPECT_TRUE(Lines().filter(QStringLiteral("Finding corners")).isEmpty());
}

TEST_F(DepthConsoleTest, SolvePnPTestLooksForTheBoardInTheColourFrame)
{
    const QString recording = WriteRecording(dir, 64, 48);
    ASSERT_FALSE(recording.isEmpty());
    prompts->paths = {recording};
    Type(QStringLiteral("SolvePnPtest"));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Finding corners on Color Sensor")});

    std::vector<cv::Point2f> corners;
    ASSERT_TRUE(FindDeskChessboard(Chessboard(640, 480), corners));
    ASSERT_EQ(corners.size(), 24u);
    for (const cv::Point2f& p : corners) {
        // Every corner sits on the 40-pixel grid.
        EXPECT_NEAR(std::remainder(p.x - 100.0f, 40.0f), 0.0f, 1.0f) << p.x;
        EXPECT_NEAR(std::remainder(p.y - 100.0f, 40.0f), 0.0f, 1.0f) << p.y;
    }
    EXPECT_FALSE(FindDeskChessboard(cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(255)), corners));
    EXPECT_TRUE(corners.empty());
}
