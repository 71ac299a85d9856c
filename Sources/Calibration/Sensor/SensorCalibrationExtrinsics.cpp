// Where a camera sits relative to a depth sensor's depth space: a
// perspective-n-point solution from the board's 3D corners measured by the
// depth sensor and the same corners seen in 2D by the camera.

#include "Sources/Calibration/Sensor/SensorCalibration.h"

#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecVideo.h"

#include <QString>

#include <opencv2/calib3d.hpp>

#include <cmath>
#include <utility>

namespace {

// One frame (or frame pair) in which both corner searches succeeded.
struct CornerEntry
{
    // Pair number in CalibrateColorExtrinsics, frame set index in the two device-pair methods.
    // CalibrateDevicePairFromPoints later turns it into an offset into the supplied points, so it
    // must stay the original index even when earlier frames were dropped.
    int frame = 0;
    // Once the search is over just the count of these is used, as the number of 3D points to pair.
    // They stay empty, like points, when the caller supplies the 3D corners.
    BiVector<calib::Vec2> depthCorners;
    BiVector<calib::Vec2> cameraCorners;
    BiVector<calib::Vec3> points;
};

struct CameraModel
{
    // The identity gives zero skew and a 1 in the bottom right corner, which ReadCameraModel
    // leaves alone. The elements are accessed as doubles, so the type must stay CV_64F.
    cv::Mat K = cv::Mat::eye(3, 3, CV_64F);
    // Ordered k1, k2, p1, p2, k3, the order OpenCV expects for five coefficients.
    cv::Mat dist = cv::Mat::zeros(5, 1, CV_64F);
};

// Fills the model from the camera's configuration in the stored order; the
// first missing value refuses the camera.
bool ReadCameraModel(const RecDeviceInfo& camera, CameraModel& model)
{
    struct Slot
    {
        const char* key;
        double* target;
    };
    // The targets point straight into the matrices of model, so values land there as they are
    // read. If p1 is missing, fx to k2 have already been replaced; callers must drop a refused
    // model, and they do by returning at once.
    const Slot slots[] = {
        {"fx", &model.K.at<double>(0, 0)},   {"fy", &model.K.at<double>(1, 1)}, {"cx", &model.K.at<double>(0, 2)},
        {"cy", &model.K.at<double>(1, 2)},   {"k1", &model.dist.at<double>(0)}, {"k2", &model.dist.at<double>(1)},
        {"p1", &model.dist.at<double>(2)},   {"p2", &model.dist.at<double>(3)}, {"k3", &model.dist.at<double>(4)},
    };
    const char* serial = camera.Identifier().c_str();
    for (const Slot& slot : slots) {
        if (!GetDeviceConfigDouble(serial, slot.key, slot.target)) {
            LogErrorWithArg(QStringLiteral("Can't retrieve intrinsics of device %s"), serial);
            return false;
        }
    }
    return true;
}

// format must contain exactly one int conversion, since it is handed to asprintf as it is.
void LogFrame(const char* format, int frame)
{
    LogHub::Log(QString::asprintf(format, frame), false);
}

// The root-mean-square reprojection error, in float arithmetic as the
// camera model is written.
double ProjectionError(const std::vector<cv::Point3f>& objects, const std::vector<cv::Point2f>& images,
                       const cv::Mat& R, const cv::Mat& tvec, const CameraModel& model)
{
    const float fx = float(model.K.at<double>(0, 0)), fy = float(model.K.at<double>(1, 1));
    const float cx = float(model.K.at<double>(0, 2)), cy = float(model.K.at<double>(1, 2));
    const float k1 = float(model.dist.at<double>(0)), k2 = float(model.dist.at<double>(1));
    const float p1 = float(model.dist.at<double>(2)), p2 = float(model.dist.at<double>(3));
    const float k3 = float(model.dist.at<double>(4));
    // R flattened row by row: i = 5 reads row 1, column 2.
    float r[9];
    for (int i = 0; i < 9; ++i)
        r[i] = float(R.at<double>(i / 3, i % 3));
    const float t[3] = {float(tvec.at<double>(0)), float(tvec.at<double>(1)), float(tvec.at<double>(2))};
    std::vector<cv::Point2f> projected;
    projected.reserve(objects.size());
    for (const cv::Point3f& X : objects) {
        const float xc = r[0] * X.x + r[1] * X.y + r[2] * X.z + t[0];
        const float yc = r[3] * X.x + r[4] * X.y + r[5] * X.z + t[1];
        const float zc = r[6] * X.x + r[7] * X.y + r[8] * X.z + t[2];
        // Perspective division comes before distortion, because the coefficients apply to
        // normalised coordinates and not to pixels. The focal lengths and the principal point are
        // applied last.
        const float x = xc / zc, y = yc / zc;
        const float r2 = x * x + y * y;
        const float radial = 1.0f + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
        const float xd = x * radial + 2.0f * p1 * x * y + p2 * (r2 + 2.0f * x * x);
        const float yd = y * radial + p1 * (r2 + 2.0f * y * y) + 2.0f * p2 * x * y;
        projected.emplace_back(fx * xd + cx, fy * yd + cy);
    }
    if (projected.empty())
        return 0.0;
    // The norm sums the squares of both coordinates, but the division is by points. With 54 points
    // each off by (0.3, 0.4), e squared is 13.5, 13.5 / 54 is 0.25, and the result is 0.5 pixels.
    const double e = cv::norm(projected, images, cv::NORM_L2);
    return std::sqrt(e * e / double(projected.size()));
}

// Solves the camera pose; false only when OpenCV finds none.
bool SolvePose(const std::vector<cv::Point3f>& objects, const std::vector<cv::Point2f>& images,
               const CameraModel& model, cv::Mat& rvec, cv::Mat& tvec, cv::Mat& R)
{
    // Checked first because OpenCV throws on too few or unequally many points instead of returning
    // false.
    if (objects.size() < 4 || objects.size() != images.size())
        return false;
    // No initial guess is used, so rvec and tvec are pure outputs and may arrive empty. They map
    // object points into the camera's space, with tvec in the unit of the object points.
    if (!cv::solvePnP(objects, images, model.K, model.dist, rvec, tvec, false, cv::SOLVEPNP_ITERATIVE))
        return false;
    // rvec is an axis-angle vector; ProjectionError and InverseRigid need the 3x3 matrix form.
    cv::Rodrigues(rvec, R);
    LogHub::Log(QString::asprintf("Error %f", ProjectionError(objects, images, R, tvec, model)), false);
    return true;
}

// Matches 3D point first + k with 2D corner k, so both searches must list the board's corners in
// the same order. Stopping at the shorter count keeps objects and images equally long, which
// SolvePose requires.
void AppendPairs(const BiVector<calib::Vec3>& points, int first, int count, const BiVector<calib::Vec2>& corners,
                 std::vector<cv::Point3f>& objects, std::vector<cv::Point2f>& images)
{
    for (int k = 0; k < count && k < corners.Count(); ++k) {
        const calib::Vec3& p = points[first + k];
        objects.emplace_back(p.x, p.y, p.z);
        images.emplace_back(corners[k].x, corners[k].y);
    }
}

// [R | t] inverted as a rigid transform: B's camera space into A's depth space.
PairMatrix InverseRigid(const cv::Mat& R, const cv::Mat& tvec)
{
    // Starts from all zeros, so the bottom row needs just its final 1. The layout is row-major
    // with the translation at indices 3, 7 and 11.
    PairMatrix m{};
    for (int r = 0; r < 3; ++r) {
        float shift = 0.0f;
        for (int c = 0; c < 3; ++c) {
            // The indices are swapped on purpose: the inverse of a rotation is its transpose. The
            // new translation is minus that transpose times tvec, so with no rotation and tvec
            // (0.1, 0, 0) it becomes (-0.1, 0, 0).
            m[size_t(4 * r + c)] = float(R.at<double>(c, r));
            shift -= float(R.at<double>(c, r)) * float(tvec.at<double>(c));
        }
        m[size_t(4 * r + 3)] = shift;
    }
    m[15] = 1.0f;
    return m;
}

// Success is logged and returned after both the insertion and the save have worked. A failed save
// returns false without taking the added pair back out.
bool AddAndSavePair(const RecDeviceInfo& A, const RecDeviceInfo& B, DevicePairCalibration& pairs,
                    const PairMatrix& m, bool relative)
{
    if (!pairs.AddPair(A, B, m, relative))
        return false;
    if (!pairs.SaveXml(DevicePairCalibration::FileName()))
        return false;
    LogHub::LogCString("Calibration done", false);
    return true;
}

} // namespace

// Expects the recording to alternate: even frame sets supply the board's 3D corners, odd ones the
// camera's view of it. The board must not move within a pair, since the two views are treated as
// one pose.
bool SensorCalibration::CalibrateColorExtrinsics(const RecDeviceInfo& device, RecVideo& video, int columns,
                                                 int rows) const
{
    const int index = video.FindDeviceInfoIndex(device);
    if (index < 0 || index >= video.GetTimelineCount())
        return false;
    const RecTimeline& timeline = video.GetTimeline(index);
    const int n = timeline.FrameSetCount();
    // Six frame sets give the pairs (0,1), (2,3) and (4,5); an odd count would leave the last one
    // without a partner.
    if (n == 0 || n % 2 != 0)
        return false;
    const char* serial = device.Identifier().c_str();
    LogHub::Log(QString::asprintf("Calibrate extrinsics parameters for color sensor %s", serial), false);
    CameraModel model;
    if (!ReadCameraModel(device, model))
        return false;

    std::vector<CornerEntry> entries;
    for (int j = 0; j < n / 2; ++j) {
        const RecFrameSet* even = timeline.GetFrameSet(2 * j);
        const RecFrameSet* odd = timeline.GetFrameSet(2 * j + 1);
        CornerEntry entry;
        entry.frame = j;
        const bool depthSide =
            FindChessboard3DInFrameSet(even, even, columns, rows, false, entry.depthCorners, entry.points);
        const bool cameraSide = FindChessboardInFrameSet(odd, columns, rows, false, entry.cameraCorners);
        if (depthSide && cameraSide)
            entries.push_back(std::move(entry));
    }
    std::vector<cv::Point3f> objects;
    std::vector<cv::Point2f> images;
    // Corners of all accepted pairs go into one solve, because the sensor-to-camera pose is the
    // same in each of them.
    for (const CornerEntry& entry : entries)
        AppendPairs(entry.points, 0, entry.depthCorners.Count(), entry.cameraCorners, objects, images);
    cv::Mat rvec, tvec, R;
    if (entries.empty() || !SolvePose(objects, images, model, rvec, tvec, R)) {
        LogTranslatedError(QStringLiteral("Calibration failed"));
        return false;
    }
    // Stored as solved, from depth space to camera space and with the rotation as an axis-angle
    // vector; the device-pair methods store the inverse as a matrix instead.
    const char* keys[6] = {"r0", "r1", "r2", "t0", "t1", "t2"};
    for (int i = 0; i < 3; ++i) {
        SetDeviceConfigDouble(serial, keys[i], rvec.at<double>(i));
        SetDeviceConfigDouble(serial, keys[3 + i], tvec.at<double>(i));
    }
    if (!SaveDevicesConfig())
        return false;
    LogHub::LogCString("Calibration done", false);
    return true;
}

// Frame set i of A is matched with frame set i of B, so both must show the board in the same
// position. A supplies the 3D corners, and just B needs stored intrinsics.
bool SensorCalibration::CalibrateDevicePair(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                            DevicePairCalibration& pairs, int columns, int rows,
                                            bool relative) const
{
    const int a = video.FindDeviceInfoIndex(A);
    const int b = video.FindDeviceInfoIndex(B);
    if (a < 0 || b < 0 || a >= video.GetTimelineCount() || b >= video.GetTimelineCount())
        return false;
    const RecTimeline& timelineA = video.GetTimeline(a);
    const RecTimeline& timelineB = video.GetTimeline(b);
    if (timelineA.FrameSetCount() == 0 || timelineB.FrameSetCount() == 0)
        return false;
    // Surplus frame sets of the longer recording have no counterpart and are ignored.
    const int n = std::min(timelineA.FrameSetCount(), timelineB.FrameSetCount());
    LogHub::Log(QString::asprintf("Calibrate extrinsics parameters for devices %s %s", A.Identifier().c_str(),
                                  B.Identifier().c_str()),
                false);
    CameraModel model;
    if (!ReadCameraModel(B, model))
        return false;

    std::vector<CornerEntry> entries;
    for (int i = 0; i < n; ++i) {
        const RecFrameSet* source = timelineA.GetFrameSet(i);
        // Declared outside the condition because source may point to it until the end of this
        // iteration. If the copy can't be made, the search runs on the original frame set.
        RecFrameSet registered;
        if (source->depth.HasData() && source->CopyWithPointCloud(registered))
            source = &registered;
        CornerEntry entry;
        entry.frame = i;
        const bool depthSide =
            FindChessboard3DInFrameSet(source, source, columns, rows, false, entry.depthCorners, entry.points);
        const bool cameraSide = FindChessboardInFrameSet(timelineB.GetFrameSet(i), columns, rows, false,
                                                         entry.cameraCorners);
        if (depthSide && cameraSide) {
            entries.push_back(std::move(entry));
            LogFrame("Frame %d found all corners", i);
        } else {
            LogFrame("Frame %d NOT found corners", i);
        }
    }
    std::vector<cv::Point3f> objects;
    std::vector<cv::Point2f> images;
    for (const CornerEntry& entry : entries)
        AppendPairs(entry.points, 0, entry.depthCorners.Count(), entry.cameraCorners, objects, images);
    cv::Mat rvec, tvec, R;
    if (entries.empty() || !SolvePose(objects, images, model, rvec, tvec, R)) {
        LogTranslatedError(QStringLiteral("Calibration failed"));
        return false;
    }
    // The solve gives A's depth space to B's camera space; the pair is stored in the opposite
    // direction.
    return AddAndSavePair(A, B, pairs, InverseRigid(R, tvec), relative);
}

// Like CalibrateDevicePair, but A's 3D corners come from the caller, stored frame after frame with
// columns * rows points each. Points are needed for the frames where B's search fails too, as the
// offsets count them.
bool SensorCalibration::CalibrateDevicePairFromPoints(const RecDeviceInfo& A, const RecDeviceInfo& B,
                                                      BiVector<calib::Vec3>& pointsOfA, RecVideo& video,
                                                      DevicePairCalibration& pairs, int columns, int rows,
                                                      bool relative) const
{
    // The points are the caller's to hand over: released on every path.
    BiVector<calib::Vec3> given;
    // Done before the first check, so pointsOfA is emptied even when the call is refused.
    given.Swap(pointsOfA);
    const int a = video.FindDeviceInfoIndex(A);
    const int b = video.FindDeviceInfoIndex(B);
    if (a < 0 || b < 0 || a >= video.GetTimelineCount() || b >= video.GetTimelineCount())
        return false;
    const RecTimeline& timelineA = video.GetTimeline(a);
    const RecTimeline& timelineB = video.GetTimeline(b);
    if (timelineA.FrameSetCount() == 0 || timelineB.FrameSetCount() == 0)
        return false;
    const int n = std::min(timelineA.FrameSetCount(), timelineB.FrameSetCount());
    const int perFrame = columns * rows;
    // The points must cover exactly the shared frames: a 9 by 6 board over 10 frames needs 540.
    // The product with n is formed in 64 bits so that it can't wrap and match by accident.
    if (perFrame <= 0 || static_cast<long long>(perFrame) * n != given.Count())
        return false;
    LogHub::Log(QString::asprintf("Calibrate extrinsics parameters for devices %s %s", A.Identifier().c_str(),
                                  B.Identifier().c_str()),
                false);
    CameraModel model;
    if (!ReadCameraModel(B, model))
        return false;

    std::vector<CornerEntry> entries;
    for (int i = 0; i < n; ++i) {
        CornerEntry entry;
        entry.frame = i;
        if (FindChessboardInFrameSet(timelineB.GetFrameSet(i), columns, rows, false, entry.cameraCorners)) {
            entries.push_back(std::move(entry));
            LogFrame("Frame %d found all corners", i);
        } else {
            LogFrame("Frame %d NOT found corners", i);
        }
    }
    std::vector<cv::Point3f> objects;
    std::vector<cv::Point2f> images;
    // The block for a frame starts at its original index times perFrame. With 54 corners, frame 3
    // uses points 162 to 215, whether or not frames 0 to 2 were kept.
    for (const CornerEntry& entry : entries)
        AppendPairs(given, entry.frame * perFrame, perFrame, entry.cameraCorners, objects, images);
    cv::Mat rvec, tvec, R;
    if (entries.empty() || !SolvePose(objects, images, model, rvec, tvec, R)) {
        LogTranslatedError(QStringLiteral("Calibration failed"));
        return false;
    }
    return AddAndSavePair(A, B, pairs, InverseRigid(R, tvec), relative);
}
