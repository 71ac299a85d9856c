/*
 * Runs a depth command chosen by its exact word. Two commands are carried out here, each opening
 * the recording first and giving up when that fails: one writes a depth frame as point files, the
 * other searches a colour frame for the desk chessboard. The remaining two are passed on to their
 * own functions. The chessboard search keeps no state, so the live-camera command can call it as
 * well.
 */
#include "screens/developer/DepthCommands.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/developer/CanonPointCloudCommand.h"
#include "screens/developer/DeskCornersCommand.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/RecordingAccess.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

// The fixed desk transform of the point-cloud experiment (rows of 3 x 4).
const float kDeskTransform[3][4] = {
    {0.9903169f, 0.05839663f, -0.12594502f, 0.08401953f},
    {0.04929165f, 0.70019889f, 0.71224421f, -0.63035882f},
    {0.12977923f, -0.71155554f, 0.69054037f, 0.24294949f},
};

void BackProjectDepthFrame(const DeveloperCommandContext& context)
{
    const std::unique_ptr<RecIntelFileDevice> device = OpenRecordingAtFrame(context);
    if (!device)
        return;
    int w = 0, h = 0;
    const std::uint16_t* pixels = DepthPixels(*device->GetDepthFrame(), w, h);
    if (!pixels) {
        LogHub::Log(QStringLiteral("getPointCloud: the recording has no depth data at this frame"), false);
        return;
    }
    const float fx = DeviceIntrinsic(*device, 42), fy = DeviceIntrinsic(*device, 43);
    const float cx = DeviceIntrinsic(*device, 44), cy = DeviceIntrinsic(*device, 45);
    std::vector<ObjPoint> raw, transformed;
    raw.reserve(size_t(w) * size_t(h));
    transformed.reserve(raw.capacity());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // Millimetres become metres. A pixel without depth is kept: it lands at the origin,
            // and in the transformed list at the matrix's last column, about (0.084, -0.630,
            // 0.243), so both lists hold w * h points.
            const float z = float(pixels[size_t(y) * size_t(w) + size_t(x)]) / 1000.0f;
            // The row is subtracted from cy, so y grows upwards, unlike in DepthFramePoints: with
            // cy = 240 and fy = 500, row 140 at 2 m gives y = 0.4.
            const ObjPoint p{(float(x) - cx) * z / fx, (cy - float(y)) * z / fy, z};
            raw.push_back(p);
            ObjPoint t{};
            for (int r = 0; r < 3; ++r)
                t[r] = kDeskTransform[r][0] * p[0] + kDeskTransform[r][1] * p[1] + kDeskTransform[r][2] * p[2] +
                       kDeskTransform[r][3];
            transformed.push_back(t);
        }
    WriteObjPoints(QStringLiteral("Test.obj"), raw);
    WriteObjPoints(QStringLiteral("Test_transformed.obj"), transformed);
}

void FindBoardInRecording(const DeveloperCommandContext& context)
{
    const std::unique_ptr<RecIntelFileDevice> device = OpenRecordingAtFrame(context);
    if (!device || device->GetDepthFrame()->Data().empty())
        return;
    LogHub::Log(QStringLiteral("Finding corners on Color Sensor"), false);
    std::vector<cv::Point2f> corners;
    FindDeskChessboard(FrameAsBgr(*device->GetColorFrame()), corners);
}

} // namespace

bool FindDeskChessboard(const cv::Mat& colour, std::vector<cv::Point2f>& corners)
{
    // Cleared first so that an early return cannot leave corners of an earlier call behind.
    corners.clear();
    if (colour.empty() || colour.type() != CV_8UC3)
        return false;
    const cv::Size pattern(6, 4);
    // The size counts inner corners, so a full find gives 24 points. The fast check gives up early
    // on images that show no board.
    bool found = cv::findChessboardCorners(colour, pattern, corners,
                                           cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE |
                                               cv::CALIB_CB_FAST_CHECK);
    // The second try drops adaptive thresholding and normalisation and filters out false squares
    // instead, which may find a board the first one missed.
    if (!found)
        found = cv::findChessboardCorners(colour, pattern, corners,
                                          cv::CALIB_CB_FILTER_QUADS | cv::CALIB_CB_FAST_CHECK);
    if (!found) {
        // A failed search can leave some corners in the list.
        corners.clear();
        return false;
    }
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    // Searches 11 pixels to each side of a corner, with no excluded centre, until 30 rounds are
    // done or the move is below 0.1 pixel.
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
    else if (word == QLatin1String("CDTransformationTest"))
        ShowDeskCornersOfLiveDevice();
    else if (word == QLatin1String("CanonPointCloud"))
        ColourDepthPointsFromCanonPhoto(context);
    else
        return false;
    // True means the word was known, not that the command succeeded.
    return true;
}
