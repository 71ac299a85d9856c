/*
 * Finds the chessboard in a device's current colour frame and, where wanted, turns its corners
 * into depth camera points in metres. DetectBoard does the picture work for both finders;
 * DepthView takes the intrinsics, the colour-to-depth map and the depth frame from the recording
 * and back-projects single pixels. FindSensorCorners3D refuses the whole board when a corner
 * inside the picture lacks depth, while DepthPointsOfCorners marks such corners one by one.
 */
#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"

#include "Sources/Calibration/MultiCamera/RecordingPlayback.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>

namespace {

constexpr int kFastFlags = cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE | cv::CALIB_CB_FAST_CHECK;
// Tried only after the first set has failed; it leaves out adaptive thresholding and filters the
// quads instead.
constexpr int kQuadFlags = cv::CALIB_CB_FILTER_QUADS | cv::CALIB_CB_FAST_CHECK;

// Searches and refines the board on a BGRA picture. The picture's bytes are
// the frame's own; a short buffer is refused rather than read past.
bool DetectBoard(const RecFrame& frame, int width, int height, std::vector<cv::Point2f>& found)
{
    const int w = GetResolutionX(frame.Info());
    const int h = GetResolutionY(frame.Info());
    // Four bytes per BGRA pixel: 1920 x 1080 needs 8,294,400. Multiplying as size_t keeps large
    // sizes from overflowing int.
    if (w <= 0 || h <= 0 || frame.Data().size() < size_t(w) * size_t(h) * 4)
        return false;
    LogHub::LogCString("Finding corners on Sensor", false);
    try {
        // The matrix wraps the frame's bytes without copying. The cast is needed because the
        // constructor takes a mutable pointer; the calls below use the image as input only.
        const cv::Mat image(h, w, CV_8UC4, const_cast<uint8_t*>(frame.Data().data()));
        const cv::Size pattern(width, height);
        if (!cv::findChessboardCorners(image, pattern, found, kFastFlags) &&
            !cv::findChessboardCorners(image, pattern, found, kQuadFlags)) {
            LogHub::LogCString("CV Can't find corners", false);
            return false;
        }
        cv::Mat grey;
        cv::cvtColor(image, grey, cv::COLOR_BGRA2GRAY);
        // Refinement needs the single-channel picture. The window is a half size, so 23 x 23
        // pixels are examined around each corner, ending after 30 rounds or once a step is below
        // 0.1 pixel.
        cv::cornerSubPix(grey, found, cv::Size(11, 11), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 30, 0.1));
    } catch (const cv::Exception&) {
        // An OpenCV exception counts as a frame without a board, so the caller's search can go on.
        LogHub::LogCString("CV Can't find corners", false);
        return false;
    }
    return found.size() == size_t(width) * size_t(height);
}

} // namespace

bool FindSensorCorners(int width, int height, IRecDevice& device, std::vector<std::array<float, 2>>& corners)
{
    // Cleared first, so every failure leaves the list empty.
    corners.clear();
    RecFrame* colour = device.GetColorFrame();
    std::vector<cv::Point2f> found;
    if (!colour || !IsPlausibleBoard(width, height) || !DetectBoard(*colour, width, height, found))
        return false;
    LogHub::LogCString("Corners 2D found!", false);
    for (const cv::Point2f& p : found)
        corners.push_back({p.x, p.y});
    return true;
}

namespace {

// The recording's depth camera for back-projection, and its current frames.
struct DepthView
{
    float fx = 0, fy = 0, cx = 0, cy = 0;
    int cw = 0, ch = 0, dw = 0, dh = 0;
    // Both pointers borrow the device's buffers, so a view is for the current frame only and must
    // be read again after the device moves.
    const float* map = nullptr;
    const uint16_t* depth = nullptr;

    bool Read(RecIntelFileDevice& device)
    {
        device.GetIntrinsic('*', &fx);
        device.GetIntrinsic('+', &fy);
        device.GetIntrinsic(',', &cx);
        device.GetIntrinsic('-', &cy);
        RecFrame* colour = device.GetColorFrame();
        RecFrame* depthFrame = device.GetDepthFrame();
        map = device.GetInverseUVMap();
        // PointAt divides by both focal lengths, so zero is refused here.
        if (!colour || !depthFrame || !map || fx == 0.0f || fy == 0.0f)
            return false;
        cw = GetResolutionX(colour->Info()), ch = GetResolutionY(colour->Info());
        dw = GetResolutionX(depthFrame->Info()), dh = GetResolutionY(depthFrame->Info());
        const std::vector<uint8_t>& depthBytes = depthFrame->Data();
        if (depthBytes.size() < size_t(dw) * size_t(dh) * 2)
            return false;
        depth = reinterpret_cast<const uint16_t*>(depthBytes.data());
        return true;
    }

    bool Inside(float x, float y) const
    {
        // Rounds exactly as PointAt does, so an accepted pixel is the one PointAt reads. With a
        // width of 1920, x = 1919.4 is inside and 1919.6 rounds to 1920, outside.
        const int px = int(x + 0.5f), py = int(y + 0.5f);
        return px >= 0 && py >= 0 && px < cw && py < ch;
    }

    // The depth camera point under a colour pixel inside the picture; false
    // without depth there.
    bool PointAt(float x, float y, std::array<float, 3>& point) const
    {
        const int px = int(x + 0.5f), py = int(y + 0.5f);
        // The map holds two floats per colour pixel, row by row, as fractions of the depth
        // picture. For pixel (100, 2) at width 1920 the index is (100 + 3840) * 2 = 7880; a value
        // of 0.5 there with a depth width of 640 gives column 320.
        const size_t at = (size_t(px) + size_t(cw) * size_t(py)) * 2;
        const int dx = int(float(dw) * map[at] + 0.5f);
        const int dy = int(float(dh) * map[at + 1] + 0.5f);
        // The map's sign is tested separately because the int cast truncates towards zero: -0.002
        // * 640 + 0.5 is -0.78 and would become column 0.
        const bool inside = map[at] >= 0.0f && map[at + 1] >= 0.0f && dx >= 0 && dy >= 0 && dx < dw && dy < dh;
        const float z = inside ? float(depth[size_t(dy) * size_t(dw) + size_t(dx)]) : 0.0f;
        if (z == 0.0f)
            return false;
        // Pinhole back-projection from millimetres to metres: column 420 with cx 320, fx 600 and
        // depth 1500 gives x = 100 * 1500 / 600 / 1000 = 0.25 and z = 1.5.
        point = {(float(dx) - cx) * z / fx / 1000.0f, (float(dy) - cy) * z / fy / 1000.0f, z / 1000.0f};
        return true;
    }
};

} // namespace

bool FindSensorCorners3D(int, int, RecIntelFileDevice& device, std::vector<std::array<float, 3>>& points)
{
    // The board this search is made for; the sizes passed in do not enter.
    constexpr int kColumns = 6, kRows = 4;
    points.clear();
    DepthView view;
    if (!view.Read(device))
        return false;
    std::vector<cv::Point2f> found;
    // Read has already established that the colour frame is not null, which this dereference
    // depends on.
    if (!DetectBoard(*device.GetColorFrame(), kColumns, kRows, found))
        return false;
    LogHub::LogCString("Corners 2D found!", false);
    bool missingDepth = false;
    for (const cv::Point2f& corner : found) {
        // A corner outside the picture only shortens the list, and the answer can still be true.
        // Callers that pair corners by number must therefore check the count.
        if (!view.Inside(corner.x, corner.y))
            continue;
        std::array<float, 3> point{};
        if (!view.PointAt(corner.x, corner.y, point)) {
            missingDepth = true;
            continue;
        }
        points.push_back(point);
    }
    if (missingDepth) {
        LogHub::LogCString("Can't find depth of corner", false);
        points.clear();
        return false;
    }
    return true;
}

bool DepthPointsOfCorners(RecIntelFileDevice& device, const std::vector<std::array<float, 2>>& corners,
                          std::vector<std::array<float, 3>>& points, std::vector<bool>& measured)
{
    // Sized before anything can fail, so both lists match the corners even on false. An unmeasured
    // corner keeps a zero point; only measured tells it from a real one.
    points.assign(corners.size(), std::array<float, 3>{});
    measured.assign(corners.size(), false);
    DepthView view;
    if (!view.Read(device))
        return false;
    for (size_t k = 0; k < corners.size(); ++k)
        if (view.Inside(corners[k][0], corners[k][1]))
            measured[k] = view.PointAt(corners[k][0], corners[k][1], points[k]);
    return true;
}
