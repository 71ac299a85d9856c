// A device's lens from a recording of a chessboard, and the report of the
// board's measured sizes.

#include "Sources/Calibration/Sensor/SensorCalibration.h"

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecVideo.h"

#include <QString>

#include <opencv2/calib3d.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void LogLine(const QString& text)
{
    LogHub::Log(text, false);
}

// Kinect devices report the principal point from the mirrored side.
bool MirrorsPrincipalPoint(const RecDeviceInfo& device)
{
    return device.Kind() == RecDeviceInfo::DeviceType::Kinect || device.Kind() == RecDeviceInfo::DeviceType::NetKinect;
}

// Stores nine values under the key set chosen by pixel type; other types leave the configuration
// untouched. The key arrays and values must keep the same order. ReadCameraModel reads the colour
// names back.
void WriteIntrinsics(const RecDeviceInfo& device, int pixelType, int width, const cv::Mat& K, const cv::Mat& D)
{
    static const char* const colourKeys[9] = {"fx", "fy", "cx", "cy", "k1", "k2", "p1", "p2", "k3"};
    static const char* const infraredKeys[9] = {"ifx", "ify", "icx", "icy", "ik1", "ik2", "ip1", "ip2", "ik3"};
    const char* const* keys = nullptr;
    if (pixelType == RecFrameInfo::Rgb24 || pixelType == RecFrameInfo::Encoded)
        keys = colourKeys;
    else if (pixelType == RecFrameInfo::Depth16)
        keys = infraredKeys;
    if (keys == nullptr)
        return;
    double cx = K.at<double>(0, 2);
    // Flips the column about the image centre, counting pixels from 0 to width - 1. At width 640,
    // a cx of 300 becomes 339. The other values don't change.
    if (MirrorsPrincipalPoint(device))
        cx = double(width) - 1.0 - cx;
    const double values[9] = {K.at<double>(0, 0), K.at<double>(1, 1), cx, K.at<double>(1, 2), D.at<double>(0),
                              D.at<double>(1),    D.at<double>(2),    D.at<double>(3),        D.at<double>(4)};
    const char* serial = device.Identifier().c_str();
    for (int i = 0; i < 9; ++i)
        SetDeviceConfigDouble(serial, keys[i], values[i]);
}

float Distance(const calib::Vec3& a, const calib::Vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// P must hold columns * rows points, row by row, and both counts must be at least 2: the mean cell
// sizes divide by one less than each count. ReportChessboardInfo checks this before calling.
void ReportFrame(int frame, const BiVector<calib::Vec3>& P, int columns, int rows)
{
    LogLine(QString::asprintf("Frame %d", frame));
    std::vector<float> widths, heights;
    for (int r = 0; r < rows; ++r) {
        // Straight distance between the first and last corner of the row, so a bent or noisy row
        // isn't measured along its path.
        widths.push_back(Distance(P[r * columns + columns - 1], P[r * columns]));
        LogLine(QString::asprintf("#%d chess width %f", r, double(widths.back())));
    }
    for (int c = 0; c < columns; ++c) {
        heights.push_back(Distance(P[(rows - 1) * columns + c], P[c]));
        LogLine(QString::asprintf("#%d chess height %f", c, double(heights.back())));
    }
    std::sort(widths.begin(), widths.end());
    std::sort(heights.begin(), heights.end());
    // After sorting, the middle element is the median; for an even count it is the upper of the
    // two middle ones, such as index 3 of 6.
    const float medianWidth = widths[widths.size() / 2];
    const float medianHeight = heights[heights.size() / 2];
    LogLine(QString::asprintf("Median chess width: %f", double(medianWidth)));
    LogLine(QString::asprintf("Median chess height: %f", double(medianHeight)));
    LogLine(QString::asprintf("Min chess width: %f", double(widths.front())));
    LogLine(QString::asprintf("Min chess height: %f", double(heights.front())));
    LogLine(QString::asprintf("Max chess width: %f", double(widths.back())));
    LogLine(QString::asprintf("Max chess height: %f", double(heights.back())));
    // A row of 9 corners spans 8 cells, so a median width of 0.24 gives 0.03 per cell.
    LogLine(QString::asprintf("Mean cell width: %f", double(medianWidth / float(columns - 1))));
    LogLine(QString::asprintf("Mean cell height: %f", double(medianHeight / float(rows - 1))));

    std::vector<float> cellWidths, cellHeights, diagonals;
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            // A and B are the cell's corners on row i, C and D those below them on row i + 1. AD
            // and CB are therefore the diagonals.
            const calib::Vec3& A = P[i * columns + j];
            const calib::Vec3& B = P[i * columns + j + 1];
            const calib::Vec3& C = P[(i + 1) * columns + j];
            const calib::Vec3& D = P[(i + 1) * columns + j + 1];
            const float AB = Distance(B, A), CD = Distance(D, C), AC = Distance(C, A), BD = Distance(D, B);
            const float AD = Distance(D, A), CB = Distance(B, C);
            // Cells are numbered row by row with columns - 1 cells to a row: with 4 columns, i = 1
            // and j = 2 give cell 5.
            LogLine(QString::asprintf("Cell %d AB %f CD %f AC %f BD %f AD %f CB %f", i * (columns - 1) + j,
                                      double(AB), double(CD), double(AC), double(BD), double(AD), double(CB)));
            cellWidths.push_back(AB);
            // CD is also the AB of the cell below, so it is added for the last row of cells alone.
            // This counts each edge once: 4 by 3 corners give 6 + 3 = 9 widths.
            if (i + 2 == rows)
                cellWidths.push_back(CD);
            cellHeights.push_back(AC);
            // Likewise BD is the AC of the next cell, and is added in the last column alone. The
            // same board gives 6 + 2 = 8 heights.
            if (j + 2 == columns)
                cellHeights.push_back(BD);
            diagonals.push_back(AD);
            diagonals.push_back(CB);
        }
    }
    std::sort(cellWidths.begin(), cellWidths.end());
    std::sort(cellHeights.begin(), cellHeights.end());
    std::sort(diagonals.begin(), diagonals.end());
    // Yields 0 for an empty list. Callers asking for the last element must still avoid size() - 1
    // on an empty list, as it would wrap around.
    const auto at = [](const std::vector<float>& v, size_t i) { return v.empty() ? 0.0 : double(v[i]); };
    LogLine(QString::asprintf("Median cell width: %f", at(cellWidths, cellWidths.size() / 2)));
    LogLine(QString::asprintf("Median cell height: %f", at(cellHeights, cellHeights.size() / 2)));
    LogLine(QString::asprintf("Median cell diagonal: %f", at(diagonals, diagonals.size() / 2)));
    LogLine(QString::asprintf("Minimum cell width: %f", at(cellWidths, 0)));
    LogLine(QString::asprintf("Minimum cell height: %f", at(cellHeights, 0)));
    LogLine(QString::asprintf("Minimum cell diagonal: %f", at(diagonals, 0)));
    LogLine(QString::asprintf("Maximum cell width: %f", at(cellWidths, cellWidths.empty() ? 0 : cellWidths.size() - 1)));
    LogLine(QString::asprintf("Maximum cell height: %f",
                              at(cellHeights, cellHeights.empty() ? 0 : cellHeights.size() - 1)));
    LogLine(QString::asprintf("Maximum cell diagonal: %f", at(diagonals, diagonals.empty() ? 0 : diagonals.size() - 1)));
}

} // namespace

// Collects the 2D corners of each frame set where the board is found, fits one lens to all of them
// and stores it. Frames without a full board are skipped, and one usable view is enough to go on.
bool SensorCalibration::CalibrateIntrinsics(const RecDeviceInfo& device, RecVideo& video, int columns,
                                            int rows) const
{
    const int index = video.FindDeviceInfoIndex(device);
    if (index < 0 || index >= video.GetTimelineCount())
        return false;
    const RecTimeline& timeline = video.GetTimeline(index);
    if (timeline.FrameSetCount() == 0)
        return false;
    cv::Mat K = cv::Mat::eye(3, 3, CV_64F);
    cv::Mat D = cv::Mat::zeros(8, 1, CV_64F);
    LogLine(QString::asprintf("Calibrate intrinsics parameters for device %s", device.Identifier().c_str()));
    // The first frame set's colour image decides the image size and the key set for the whole
    // recording. Reading it relies on the check above that there is at least one frame set.
    const RecFrameInfo& first = timeline.GetFrameSet(0)->color.info;
    const int W = GetResolutionX(first), H = GetResolutionY(first);
    const int pixelType = first.PixelType();

    std::vector<std::vector<cv::Point2f>> imagePoints;
    for (int i = 0; i < timeline.FrameSetCount(); ++i) {
        BiVector<calib::Vec2> corners;
        if (FindChessboardInFrameSet(timeline.GetFrameSet(i), columns, rows, false, corners)) {
            std::vector<cv::Point2f> points;
            for (const calib::Vec2& c : corners)
                points.emplace_back(c.x, c.y);
            imagePoints.push_back(std::move(points));
            LogLine(QString::asprintf("Frame %d found all corners", i));
        } else {
            LogLine(QString::asprintf("Frame %d NOT found corners", i));
        }
    }
    if (imagePoints.empty() || W <= 0 || H <= 0) {
        LogTranslatedError(QStringLiteral("Calibration failed"));
        return false;
    }
    // Corner k lies at column k % columns and row k / columns, so with 9 columns corner 10 is (1,
    // 1, 0). This must match the order of the detected corners. Squares are one unit wide: the
    // scale affects the board's distance, not the lens.
    std::vector<cv::Point3f> grid;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            grid.emplace_back(float(j), float(i), 0.0f);
    // One copy of the grid per accepted view, since OpenCV needs both lists to have the same
    // length and matching point counts.
    const std::vector<std::vector<cv::Point3f>> objectPoints(imagePoints.size(), grid);
    std::vector<cv::Mat> rvecs, tvecs;
    // Stops after 30 iterations, or earlier once the change falls below double precision's
    // epsilon.
    const cv::TermCriteria criteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30,
                                    std::numeric_limits<double>::epsilon());
    // With flags 0 OpenCV works out its own starting values, which it can do because the grid is
    // flat at z = 0. K and D are overwritten with the result.
    const double rms =
        cv::calibrateCamera(objectPoints, imagePoints, cv::Size(W, H), K, D, rvecs, tvecs, 0, criteria);
    LogLine(QString::asprintf("rms %f", rms));

    // Squared errors are pooled over the views before the root is taken, so larger views weigh
    // more. Two views of 54 points with norms 3 and 4 give the root of 25 / 108, about 0.48
    // pixels.
    double squared = 0.0;
    size_t count = 0;
    for (size_t v = 0; v < imagePoints.size(); ++v) {
        std::vector<cv::Point2f> projected;
        cv::projectPoints(objectPoints[v], rvecs[v], tvecs[v], K, D, projected);
        const double e = cv::norm(imagePoints[v], projected, cv::NORM_L2);
        squared += e * e;
        count += objectPoints[v].size();
    }
    LogLine(QString::asprintf("Total error %f", double(float(std::sqrt(squared / double(count))))));

    WriteIntrinsics(device, pixelType, W, K, D);
    SaveDevicesConfig();
    LogHub::LogCString("Calibration done", false);
    return true;
}

// Measures the board from the depth data and logs the sizes; it changes no configuration. Corners
// are searched in all frame sets first, then the kept ones are reported.
void SensorCalibration::ReportChessboardInfo(const RecDeviceInfo& device, RecVideo& video, int columns,
                                             int rows) const
{
    const char* serial = device.Identifier().c_str();
    LogLine(QString::asprintf("ChessboardInfo for %s", serial));
    const int index = video.FindDeviceIndex(device.Identifier());
    if (index < 0 || index >= video.GetTimelineCount()) {
        LogTranslatedError(QStringLiteral("Invalid device"));
        return;
    }
    const RecTimeline& timeline = video.GetTimeline(index);
    const int n = timeline.FrameSetCount();
    if (n == 0) {
        LogHub::LogCString("No frames in video", false);
        return;
    }
    const RecFrameSet& first = *timeline.GetFrameSet(0);
    LogLine(QString::asprintf("Frames in video for device %s - %d", serial, n));
    LogLine(QString::asprintf("Color width: %d height: %d Depth width: %d height %d",
                              GetResolutionX(first.color.info), GetResolutionY(first.color.info),
                              GetResolutionX(first.depth.info), GetResolutionY(first.depth.info)));
    LogHub::LogCString("Finding corners ========================================= ", false);

    struct Kept
    {
        // Original frame index, kept because failed frames are dropped and the position in the
        // list no longer tells it.
        int frame;
        BiVector<calib::Vec3> points;
    };
    std::vector<Kept> kept;
    const int perFrame = columns * rows;
    for (int i = 0; i < n; ++i) {
        const RecFrameSet* set = timeline.GetFrameSet(i);
        // Must live as long as set, which may point to it for the rest of this iteration. When the
        // copy fails, set keeps pointing to the recorded frame set.
        RecFrameSet copy;
        if (set->CopyWithPointCloud(copy))
            set = &copy;
        BiVector<calib::Vec2> corners;
        BiVector<calib::Vec3> points;
        // The count is checked as well because ReportFrame indexes the full grid without bounds
        // checks of its own.
        if (FindChessboard3DInFrameSet(set, set, columns, rows, false, corners, points) &&
            points.Count() == perFrame) {
            LogLine(QString::asprintf("Frame %d found all corners", i));
            kept.push_back(Kept{i, std::move(points)});
        } else {
            LogLine(QString::asprintf("Frame %d NOT found corners", i));
        }
    }
    LogLine(QString::asprintf("Valid frames with corners %d", int(kept.size())));
    LogHub::LogCString("Estimating cell sizes ========================================= ", false);
    // A cell needs two corners in each direction; smaller boards get the corner search but no size
    // report.
    if (columns >= 2 && rows >= 2) {
        for (const Kept& frame : kept)
            ReportFrame(frame.frame, frame.points, columns, rows);
    }
    LogHub::LogCString("Done", false);
}
