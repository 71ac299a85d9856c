#include "screens/developer/DepthCommands.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QFile>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Point = std::array<float, 3>;

// The fixed desk transform of the point-cloud experiment (rows of 3 x 4).
const float kDeskTransform[3][4] = {
    {0.9903169f, 0.05839663f, -0.12594502f, 0.08401953f},
    {0.04929165f, 0.70019889f, 0.71224421f, -0.63035882f},
    {0.12977923f, -0.71155554f, 0.69054037f, 0.24294949f},
};

// Chooses a recording, opens it for stepping and positions it at the typed
// frame (twice, as the file device settles on the second seek).
std::unique_ptr<RecIntelFileDevice> OpenRecordingAtFrame(const DeveloperCommandContext& context)
{
    DeveloperPrompts& prompts = context.Prompts();
    const QString path = prompts.OpenFileName(context.Owner(), QString(), QString(), QStringLiteral("All files (*.*)"));
    if (path.isEmpty())
        return nullptr;
    auto device = std::make_unique<RecIntelFileDevice>();
    const std::wstring wide = path.toStdWString();
    device->OpenFile(wide.c_str(), 2, false);
    const int frame = prompts.GetInt(context.Owner(), QStringLiteral("Frame"), QStringLiteral("Frame"), 0);
    device->SeekToFrame(frame);
    device->SeekToFrame(frame);
    return device;
}

float Intrinsic(IRecDevice& device, int code)
{
    float value = 0.0f;
    device.GetIntrinsic(code, &value);
    return value;
}

bool WritePoints(const QString& name, const std::vector<Point>& points)
{
    QString path;
    if (!vdeveloper::DeveloperFile(name, path))
        return false;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file)
        return false;
    for (const Point& p : points)
        std::fprintf(file, "v %.8f %.8f %.8f\r\n", p[0], -p[1], -p[2]);
    return std::fclose(file) == 0;
}

void BackProjectDepthFrame(const DeveloperCommandContext& context)
{
    const std::unique_ptr<RecIntelFileDevice> device = OpenRecordingAtFrame(context);
    if (!device)
        return;
    RecFrame* depth = device->GetDepthFrame();
    const int w = GetResolutionX(depth->Info());
    const int h = GetResolutionY(depth->Info());
    const std::vector<std::uint8_t>& bytes = depth->Data();
    if (w <= 0 || h <= 0 || bytes.size() < size_t(w) * size_t(h) * 2) {
        LogHub::Log(QStringLiteral("getPointCloud: the recording has no depth data at this frame"), false);
        return;
    }
    const float fx = Intrinsic(*device, 42), fy = Intrinsic(*device, 43);
    const float cx = Intrinsic(*device, 44), cy = Intrinsic(*device, 45);
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(bytes.data());
    std::vector<Point> raw, transformed;
    raw.reserve(size_t(w) * size_t(h));
    transformed.reserve(raw.capacity());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const float z = float(pixels[size_t(y) * size_t(w) + size_t(x)]) / 1000.0f;
            const Point p{(float(x) - cx) * z / fx, (cy - float(y)) * z / fy, z};
            raw.push_back(p);
            Point t{};
            for (int r = 0; r < 3; ++r)
                t[r] = kDeskTransform[r][0] * p[0] + kDeskTransform[r][1] * p[1] + kDeskTransform[r][2] * p[2] +
                       kDeskTransform[r][3];
            transformed.push_back(t);
        }
    WritePoints(QStringLiteral("Test.obj"), raw);
    WritePoints(QStringLiteral("Test_transformed.obj"), transformed);
}

// The recorded colour frame as an 8-bit BGR image; empty without data. The
// recording keeps four bytes a pixel, so the row length tells the layout.
cv::Mat ColourImage(RecFrame& frame)
{
    const int w = GetResolutionX(frame.Info());
    const int h = GetResolutionY(frame.Info());
    const std::vector<std::uint8_t>& bytes = frame.Data();
    if (w <= 0 || h <= 0 || bytes.empty() || bytes.size() % (size_t(w) * size_t(h)) != 0)
        return cv::Mat();
    const int channels = int(bytes.size() / (size_t(w) * size_t(h)));
    if (channels != 3 && channels != 4)
        return cv::Mat();
    const cv::Mat wrapped(h, w, CV_8UC(channels), const_cast<std::uint8_t*>(bytes.data()));
    cv::Mat bgr;
    if (channels == 4)
        cv::cvtColor(wrapped, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = wrapped.clone();
    return bgr;
}

void FindBoardInRecording(const DeveloperCommandContext& context)
{
    const std::unique_ptr<RecIntelFileDevice> device = OpenRecordingAtFrame(context);
    if (!device || device->GetDepthFrame()->Data().empty())
        return;
    LogHub::Log(QStringLiteral("Finding corners on Color Sensor"), false);
    std::vector<cv::Point2f> corners;
    FindDeskChessboard(ColourImage(*device->GetColorFrame()), corners);
}

} // namespace

bool FindDeskChessboard(const cv::Mat& colour, std::vector<cv::Point2f>& corners)
{
    corners.clear();
    if (colour.empty() || colour.type() != CV_8UC3)
        return false;
    const cv::Size pattern(6, 4);
    bool found = cv::findChessboardCorners(colour, pattern, corners,
                                           cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE |
                                               cv::CALIB_CB_FAST_CHECK);
    if (!found)
        found = cv::findChessboardCorners(colour, pattern, corners,
                                          cv::CALIB_CB_FILTER_QUADS | cv::CALIB_CB_FAST_CHECK);
    if (!found) {
        corners.clear();
        return false;
    }
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 30, 0.1));
    return true;
}

bool RunDepthCommand(const QString& word, const DeveloperCommandContext& context)
{
    if (word == QLatin1String("getPointCloud"))
        BackProjectDepthFrame(context);
    else if (word == QLatin1String("SolvePnPtest"))
        FindBoardInRecording(context);
    else
        return false;
    return true;
}
