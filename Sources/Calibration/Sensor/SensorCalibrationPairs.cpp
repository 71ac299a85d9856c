// Two depth devices aligned from a recording of a board both see at the same
// moments, and the rebuild of a device's stored rotation.

#include "Sources/Calibration/Sensor/SensorCalibration.h"

#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Calibration/Math/VectorOps.h"
#include "Sources/Calibration/Sensor/ChessboardImages.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecPointCloud.h"
#include "recorder/RecVideo.h"

#include <QString>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace sensorcalib;

namespace {

// Collects the chessboard corners that two devices see in the same frame index and turns them into
// transforms held by a DevicePairCalibration, which is then saved as XML. The depth-pair methods
// check the timelines, build two point lists matched entry by entry, and end in AlignAndAddPair.
// The colour and infrared variants share one routine that searches the images and reaches the
// depth through a pixel mapping. The base-orientation and colour-pair methods instead write back a
// stored transform whose rotation RebuildRotation has rebuilt. In the pair methods a frame counts
// only when both devices pass in it, since a one-sided frame would shift all later matches.
int ConfigInt(const RecDeviceInfo& device, const char* key)
{
    int value = 0;
    // A failed lookup reads as 0, so the callers, which test for non-zero, treat an absent key as
    // a switch that is off.
    if (!GetDeviceConfigInt(device.Identifier().c_str(), key, &value))
        return 0;
    return value;
}

// The format goes straight to asprintf with one int, so it must hold exactly one %d.
void LogFrame(const char* format, int frame)
{
    LogHub::Log(QString::asprintf(format, frame), false);
}

// Both devices found by identifier with timelines of the same, non-zero
// length; the refusal is told to the user.
bool FindPairTimelines(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video, int& a, int& b, int& n)
{
    a = video.FindDeviceIndex(A.Identifier());
    b = video.FindDeviceIndex(B.Identifier());
    // Both indices are held against the timeline count before GetTimeline is called with them; a
    // negative index means the identifier was not found.
    if (a < 0 || b < 0 || a >= video.GetTimelineCount() || b >= video.GetTimelineCount()) {
        LogTranslatedError(QStringLiteral("Invalid devices"));
        return false;
    }
    // n is set from the first timeline and is meaningful to the caller only when the function
    // returns true.
    n = video.GetTimeline(a).FrameSetCount();
    if (video.GetTimeline(b).FrameSetCount() != n) {
        LogTranslatedError(QStringLiteral("Different frame counts"));
        return false;
    }
    if (n == 0) {
        LogTranslatedError(QStringLiteral("No frames in video"));
        return false;
    }
    return true;
}

// Aligns PB onto PA, logs the residual and hands the pair to the list.
bool AlignAndAddPair(const RecDeviceInfo& A, const RecDeviceInfo& B, const BiVector<calib::Vec3>& PA,
                     const BiVector<calib::Vec3>& PB, DevicePairCalibration& pairs)
{
    // Entry k of PA is matched with entry k of PB, so lists of different length have no valid
    // matching and are refused before the fit.
    if (PA.Count() != PB.Count()) {
        LogTranslatedError(QStringLiteral("Point counts different"));
        return false;
    }
    PairMatrix T{};
    // PA is the target and PB the moving side: the residual loop below applies T to PB and
    // compares the result with PA.
    calib::EstimatePointSetTransform(PA, PB, T.data());
    float sum = 0.0f;
    for (int k = 0; k < PA.Count(); ++k) {
        const calib::Vec3 q = calib::TransformPoint(T.data(), PB[k]);
        const float dx = q.x - PA[k].x, dy = q.y - PA[k].y, dz = q.z - PA[k].z;
        sum += dx * dx + dy * dy + dz * dz;
    }
    // The logged value is the root of the mean squared distance, in the units of the points: two
    // residuals of 0.003 and 0.004 give sqrt(0.000025 / 2), about 0.0035. It is only reported; a
    // large value does not stop the pair from being added.
    LogHub::Log(QString::asprintf("Error: %f", double(std::sqrt(sum / float(PA.Count())))), false);
    if (!pairs.AddPair(A, B, T, false)) {
        LogTranslatedError(QStringLiteral("Can't add transform pair"));
        return false;
    }
    // The pair is already in the list here, so a failed save returns false while the list in
    // memory keeps the new transform.
    if (!pairs.SaveXml(DevicePairCalibration::FileName()))
        return false;
    LogHub::LogCString("Calibration done", false);
    return true;
}

// The image of a frame set's image part as the own-search variants read it.
enum class ImageKind { Colour, Infrared };

// Takes a corner found in the image to the depth pixel that belongs to it. One instance serves
// both devices, so DepthUnderCorners and AppendGridPoints look at the same pixel for the same
// corner.
struct PixelMapping
{
    DepthMapping mapping;
    int depthWidth = 0;
    int depthHeight = 0;
    // Whole depth pixels added after scaling. Both shifts stay 0 for colour images and are set for
    // infrared ones.
    int columnShift = 0;
    int rowShift = 0;

    // The row offset is in image rows and is taken off before scaling, while the shifts are in
    // depth pixels and are added after it. With scale 0.5, row offset 60 and row shift -1, an
    // image row of 300 becomes (300 - 60) * 0.5 - 1 = 119. No range check is made here, so the
    // result can lie outside the depth image.
    cv::Point DepthPixel(const cv::Point2f& c) const
    {
        return cv::Point(TruncatePixel(mapping.scale * c.x) + columnShift,
                         TruncatePixel((c.y - mapping.rowOffset) * mapping.scale) + rowShift);
    }
};

// The searchable 8-bit image of a frame set; empty when the part is no
// image of the kind.
cv::Mat SearchImage(const RecFrameSet& set, ImageKind kind, double gain)
{
    const int W = GetResolutionX(set.color.info), H = GetResolutionY(set.color.info);
    if (kind == ImageKind::Colour) {
        // The pixel type is tested before a view is made, since the same image part can hold
        // colour or 16-bit samples depending on the recording.
        if (set.color.info.PixelType() != RecFrameInfo::Rgb24)
            return cv::Mat();
        return ColourView(set.color, W, H);
    }
    // An infrared picture travels in the color part as 16-bit samples, which is why the type asked
    // for is Depth16. The gain brings those samples down to the 8 bits the board search works on.
    if (set.color.info.PixelType() != RecFrameInfo::Depth16)
        return cv::Mat();
    return InfraredAs8Bit(set.color, W, H, gain);
}

// Finds the board in one frame set's own image and refines its corners. A true result guarantees
// exactly columns * rows corners; on false the list may hold a partial result and must not be
// used.
bool FindOwnCorners(const RecFrameSet& set, ImageKind kind, double gain, int columns, int rows,
                    std::vector<cv::Point2f>& corners)
{
    const cv::Mat image = SearchImage(set, kind, gain);
    if (image.empty() || !SearchBoard(image, columns, rows, corners))
        return false;
    // A partial board is refused because corners are matched between the devices by position in
    // the list. A board of 9 by 6 has to give 54.
    if (static_cast<int>(corners.size()) != columns * rows)
        return false;
    // Refinement works on a single channel: a colour image is turned to grey first, while the
    // infrared one is already 8-bit grey.
    RefineCorners(kind == ImageKind::Colour ? ToGrey(image) : image, corners);
    return true;
}

// Accepts a frame only if each corner has a non-zero depth sample under it. One hole rejects the
// whole frame, because leaving out a single corner would break the matching with the other
// device's list.
bool DepthUnderCorners(const RecFrameSet& set, const PixelMapping& map, const std::vector<cv::Point2f>& corners)
{
    for (const cv::Point2f& c : corners) {
        const cv::Point p = map.DepthPixel(c);
        if (DepthSampleAt(set.depth, map.depthWidth, map.depthHeight, p.x, p.y) == 0)
            return false;
    }
    return true;
}

// Appends one cloud point per corner, in corner order, so the lists of both devices stay matched.
// On false, points appended before the gap remain in out; the caller then gives up the whole
// calibration instead of using the list.
bool AppendGridPoints(const RecFrameSet& set, const PixelMapping& map, const std::vector<cv::Point2f>& corners,
                      BiVector<calib::Vec3>& out)
{
    RecPointCloud cloud;
    BuildDepthCloud(set, cloud);
    bool complete = true;
    for (const cv::Point2f& c : corners) {
        const cv::Point p = map.DepthPixel(c);
        const RecPoint* point = cloud.GridPointAt(p.x, p.y);
        if (point == nullptr) {
            complete = false;
            // Leaves the loop and not the function, so that the cloud is freed on the failing path
            // too.
            break;
        }
        out.PushBack(calib::Vec3{point->x, point->y, point->z});
    }
    cloud.Free();
    return complete;
}

// The corners of one frame in which both devices passed all tests, kept so the second pass need
// not search the images again.
struct KeptFrame
{
    // Index into both timelines, needed because skipped frames make it differ from the position in
    // the kept list.
    int frame = 0;
    std::vector<cv::Point2f> cornersA;
    std::vector<cv::Point2f> cornersB;
};

// Works in two passes. The first searches every frame and keeps those with a full board and depth
// under each corner on both sides; the second builds point clouds for the kept frames only and
// fills the two matched lists. A missing grid point in the second pass ends the calibration with
// an error, whereas a failed frame in the first is merely skipped.
bool CalibrateDepthPairByOwnSearch(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                   DevicePairCalibration& pairs, int columns, int rows, ImageKind kind)
{
    int a = 0, b = 0, n = 0;
    // A zero length is refused here, which is what allows frame set 0 to be read below without a
    // further test.
    if (!FindPairTimelines(A, B, video, a, b, n))
        return false;
    const RecTimeline& timelineA = video.GetTimeline(a);
    const RecTimeline& timelineB = video.GetTimeline(b);
    // One mapping and one gain for both devices and every frame, from A's
    // first frame.
    const RecFrameSet& first = *timelineA.GetFrameSet(0);
    PixelMapping map;
    map.depthWidth = GetResolutionX(first.depth.info);
    map.depthHeight = GetResolutionY(first.depth.info);
    map.mapping = MapImageToDepth(GetResolutionX(first.color.info), GetResolutionY(first.color.info),
                                  map.depthWidth, map.depthHeight);
    // The infrared lookup is moved four columns left and one row up in the depth image; the colour
    // lookup keeps shifts of 0.
    if (kind == ImageKind::Infrared) {
        map.columnShift = -4;
        map.rowShift = -1;
    }
    // Colour images are not scaled, so their gain is a neutral 1.0.
    const double gain = kind == ImageKind::Infrared ? IrScale(first.color) : 1.0;

    std::vector<KeptFrame> kept;
    for (int j = 0; j < n; ++j) {
        const RecFrameSet& setA = *timelineA.GetFrameSet(j);
        const RecFrameSet& setB = *timelineB.GetFrameSet(j);
        KeptFrame frame;
        frame.frame = j;
        const bool foundA = FindOwnCorners(setA, kind, gain, columns, rows, frame.cornersA);
        const bool foundB = FindOwnCorners(setB, kind, gain, columns, rows, frame.cornersB);
        // Both sides must succeed in the same frame, since the fit needs the same physical corners
        // at the same moment from each device.
        if (!foundA || !foundB || frame.cornersA.size() != frame.cornersB.size())
            continue;
        if (!DepthUnderCorners(setA, map, frame.cornersA) || !DepthUnderCorners(setB, map, frame.cornersB))
            continue;
        // The frame is moved to spare copying both corner lists, and is not used again in this
        // round of the loop.
        kept.push_back(std::move(frame));
    }
    if (kept.empty()) {
        LogTranslatedError(QStringLiteral("No frames with corners"));
        return false;
    }
    BiVector<calib::Vec3> PA, PB;
    for (const KeptFrame& frame : kept) {
        // A's and B's points of one frame are appended in the same round, so equal indices in PA
        // and PB refer to the same frame and corner position.
        if (!AppendGridPoints(*timelineA.GetFrameSet(frame.frame), map, frame.cornersA, PA) ||
            !AppendGridPoints(*timelineB.GetFrameSet(frame.frame), map, frame.cornersB, PB)) {
            LogTranslatedError(QStringLiteral("Can't find points"));
            return false;
        }
    }
    return AlignAndAddPair(A, B, PA, PB, pairs);
}

// The stored transform with its rotation rebuilt from its own axis and
// angle and its translation kept. A trace pushed past 3 by float error is
// clamped so no undefined angle reaches the list.
PairMatrix RebuildRotation(const PairMatrix& T)
{
    // The trace of a rotation is 1 + 2 cos(angle), so a trace of 1 gives cosine 0 and a quarter
    // turn, and a trace of 3 gives cosine 1 and no turn.
    const double cosine = std::max(-1.0, std::min(1.0, (double(T[0]) + T[5] + T[10] - 1.0) / 2.0));
    const double angle = std::acos(cosine);
    // With no turn the axis is undefined and the formula below would divide by zero, so the z axis
    // stands in; at angle 0 the choice of axis does not matter.
    float axis[3] = {0.0f, 0.0f, 1.0f};
    const double s = std::sin(angle);
    if (angle != 0.0 && s != 0.0) {
        // The axis comes from the differences of mirrored entries in the row-major matrix. For a
        // quarter turn about z, T[4] = 1, T[1] = -1 and s = 1, giving axis[2] = 2 / 2 = 1 and
        // zeros elsewhere.
        axis[0] = float((double(T[9]) - T[6]) / (2.0 * s));
        axis[1] = float((double(T[2]) - T[8]) / (2.0 * s));
        axis[2] = float((double(T[4]) - T[1]) / (2.0 * s));
    }
    PairMatrix R{};
    calib::AxisAngleMatrix(float(angle), axis, R.data());
    // The translation sits in the fourth column and is copied unchanged; the last row is then
    // written out so that the result is an affine matrix whatever the input held there.
    R[3] = T[3];
    R[7] = T[7];
    R[11] = T[11];
    R[12] = R[13] = R[14] = 0.0f;
    R[15] = 1.0f;
    return R;
}

} // namespace

// Uses the search on frame sets that yields 3D corners directly, instead of the pixel mapping of
// the colour and infrared variants. Frames that cannot be copied or lack the board on either side
// are logged and skipped; the method fails only if no frame contributes or the final alignment
// does.
bool SensorCalibration::CalibrateDepthPair(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                           DevicePairCalibration& pairs, int columns, int rows) const
{
    int a = 0, b = 0, n = 0;
    if (!FindPairTimelines(A, B, video, a, b, n))
        return false;
    const RecTimeline& timelineA = video.GetTimeline(a);
    const RecTimeline& timelineB = video.GetTimeline(b);
    BiVector<calib::Vec3> PA, PB;
    int contributed = 0;
    for (int j = 0; j < n; ++j) {
        // The search runs on copies made with a point cloud, not on the recorded frame sets. If
        // either copy fails, the frame is dropped for both devices.
        RecFrameSet copyA, copyB;
        if (!timelineA.GetFrameSet(j)->CopyWithPointCloud(copyA) ||
            !timelineB.GetFrameSet(j)->CopyWithPointCloud(copyB)) {
            LogFrame("Can't generate calibrated frame %d", j);
            continue;
        }
        // A device paired with the top sensor may see the board turned.
        const int topA = ConfigInt(A, "TOP_SENSOR");
        const int topB = ConfigInt(B, "TOP_SENSOR");
        // A device's own flip setting counts only when the other device is the top sensor. With
        // TOP_SENSOR 1 on B alone and IR_CALIB_FLIP 1 on both, A is searched flipped and B is not.
        const int flipA = topB != 0 ? ConfigInt(A, "IR_CALIB_FLIP") : 0;
        const int flipB = topA != 0 ? ConfigInt(B, "IR_CALIB_FLIP") : 0;
        BiVector<calib::Vec2> cornersA, cornersB;
        BiVector<calib::Vec3> pointsA, pointsB;
        const bool foundA = FindChessboard3DInFrameSet(&copyA, &copyA, columns, rows, flipA != 0, cornersA, pointsA);
        const bool foundB = FindChessboard3DInFrameSet(&copyB, &copyB, columns, rows, flipB != 0, cornersB, pointsB);
        // Points are appended only after both searches succeeded, so a board seen by one device
        // leaves both lists untouched.
        if (foundA && foundB) {
            for (const calib::Vec3& p : pointsA)
                PA.PushBack(p);
            for (const calib::Vec3& p : pointsB)
                PB.PushBack(p);
            ++contributed;
            LogFrame("Frame %d found all corners", j);
        } else {
            LogFrame("Frame %d NOT found corners", j);
        }
    }
    if (contributed == 0) {
        LogTranslatedError(QStringLiteral("No frames with chessboard corners"));
        return false;
    }
    return AlignAndAddPair(A, B, PA, PB, pairs);
}

// Searches the Rgb24 images; other pixel types yield no corners. The depth lookup uses no pixel
// shift.
bool SensorCalibration::CalibrateDepthPairByColor(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                                  DevicePairCalibration& pairs, int columns, int rows) const
{
    return CalibrateDepthPairByOwnSearch(A, B, video, pairs, columns, rows, ImageKind::Colour);
}

// Searches the 16-bit images after scaling them to 8 bits with the gain taken from A's first
// frame, and looks up depth with the fixed infrared shift.
bool SensorCalibration::CalibrateDepthPairByIr(const RecDeviceInfo& A, const RecDeviceInfo& B, RecVideo& video,
                                               DevicePairCalibration& pairs, int columns, int rows) const
{
    return CalibrateDepthPairByOwnSearch(A, B, video, pairs, columns, rows, ImageKind::Infrared);
}

// Replaces the base device's stored transform by the same one with a rebuilt rotation and leaves
// the other devices' transforms as they are. The early refusals return false without telling the
// user; once past them the method returns true even if no board was found.
bool SensorCalibration::CalibrateBaseOrientation(const RecDeviceInfo& base, RecVideo& video,
                                                 DevicePairCalibration& pairs, int columns, int rows) const
{
    const int m = video.GetMaxFrameSetCount();
    if (m == 0)
        return false;
    const int baseIndex = video.FindDeviceInfoIndex(base);
    // At least one other timeline is required besides the base's.
    if (baseIndex < 0 || baseIndex >= video.GetTimelineCount() || video.GetTimelineCount() < 2)
        return false;
    const PairMatrix baseTransform = pairs.GetTransform(base);
    // The correspondences are gathered the way a refinement would need them;
    // they do not change the stored rotation, which is rebuilt alone.
    BiVector<PointListPair> correspondences;
    const RecTimeline& baseTimeline = video.GetTimeline(baseIndex);
    for (int f = 0; f < m; ++f) {
        // The loop runs to the longest timeline, so shorter ones, the base's included, have to be
        // checked for each frame index.
        if (f >= baseTimeline.FrameSetCount())
            continue;
        BiVector<calib::Vec2> baseCorners;
        BiVector<calib::Vec3> basePoints;
        const RecFrameSet* baseSet = baseTimeline.GetFrameSet(f);
        if (!FindChessboard3DInFrameSet(baseSet, baseSet, columns, rows, false, baseCorners, basePoints))
            continue;
        for (int o = 0; o < video.GetTimelineCount(); ++o) {
            const RecTimeline& timeline = video.GetTimeline(o);
            if (o == baseIndex || f >= timeline.FrameSetCount())
                continue;
            const RecDeviceInfo& other = video.GetDeviceInfo(o);
            BiVector<calib::Vec2> corners;
            BiVector<calib::Vec3> points;
            const RecFrameSet* set = timeline.GetFrameSet(f);
            if (!FindChessboard3DInFrameSet(set, set, columns, rows, ConfigInt(other, "IR_CALIB_FLIP") != 0,
                                            corners, points))
                continue;
            const PairMatrix otherTransform = pairs.GetTransform(other);
            PointListPair pair;
            // The other device's points are first taken through its stored transform, while the
            // base's points stay in its own coordinates. PosePointResiduals reads its pairs in
            // this layout: first is the target and second the side the pose moves.
            calib::TransformPoints(otherTransform.data(), points, pair.first);
            for (const calib::Vec3& p : basePoints)
                pair.second.PushBack(p);
            correspondences.PushBack(std::move(pair));
        }
    }
    pairs.SetTransform(base, RebuildRotation(baseTransform));
    pairs.SaveXml(DevicePairCalibration::FileName());
    LogHub::LogCString("Done", false);
    return true;
}

// Requires usable matches between C's image corners and D's 3D corners, then rewrites D's stored
// transform with a rebuilt rotation. C's entry in the list is not changed.
bool SensorCalibration::CalibrateColorPair(const RecDeviceInfo& C, const RecDeviceInfo& D, RecVideo& video,
                                           DevicePairCalibration& pairs, int columns, int rows) const
{
    const int c = video.FindDeviceIndex(C.Identifier());
    const int d = video.FindDeviceIndex(D.Identifier());
    if (c < 0 || d < 0 || c >= video.GetTimelineCount() || d >= video.GetTimelineCount()) {
        LogTranslatedError(QStringLiteral("Invalid devices"));
        return false;
    }
    // Both devices need a configuration before any frame is searched; without one the method stops
    // with an error.
    if (GetDeviceConfig(C.Identifier().c_str()) == nullptr || GetDeviceConfig(D.Identifier().c_str()) == nullptr) {
        LogTranslatedError(QStringLiteral("No color calibration info"));
        return false;
    }
    const RecTimeline& timelineC = video.GetTimeline(c);
    const RecTimeline& timelineD = video.GetTimeline(d);
    const int count = timelineC.FrameSetCount();
    if (timelineD.FrameSetCount() != count) {
        LogTranslatedError(QStringLiteral("Different frame counts"));
        return false;
    }
    if (count == 0) {
        LogTranslatedError(QStringLiteral("No frames in video"));
        return false;
    }
    BiVector<calib::Vec2> L2;
    BiVector<calib::Vec3> L3;
    for (int n = 0; n < count; ++n) {
        RecFrameSet copyD;
        if (!timelineD.GetFrameSet(n)->CopyWithPointCloud(copyD)) {
            LogFrame("Frame %d can't generate calibrated shot", n);
            continue;
        }
        // The same rule as in CalibrateDepthPair: a flip applies only if the other device is the
        // top sensor.
        const bool reverseC = ConfigInt(D, "TOP_SENSOR") != 0 && ConfigInt(C, "IR_CALIB_FLIP") != 0;
        const bool reverseD = ConfigInt(C, "TOP_SENSOR") != 0 && ConfigInt(D, "IR_CALIB_FLIP") != 0;
        BiVector<calib::Vec2> cornersC, cornersD;
        BiVector<calib::Vec3> pointsD;
        // C supplies only 2D corners, so its recorded frame set is searched directly, while D
        // needs the copy with a point cloud for its 3D points.
        const bool foundC = FindChessboardInFrameSet(timelineC.GetFrameSet(n), columns, rows, reverseC, cornersC);
        const bool foundD = FindChessboard3DInFrameSet(&copyD, &copyD, columns, rows, reverseD, cornersD, pointsD);
        if (foundC && foundD) {
            for (const calib::Vec2& p : cornersC)
                L2.PushBack(p);
            for (const calib::Vec3& p : pointsD)
                L3.PushBack(p);
            LogFrame("Frame %d found all corners", n);
        } else {
            LogFrame("Frame %d NOT found corners", n);
        }
    }
    // The counts must agree because each image corner stands opposite one 3D point; an empty list
    // means no frame passed on both sides.
    if (L2.Count() == 0 || L2.Count() != L3.Count()) {
        LogTranslatedError(QStringLiteral("Invalid points count"));
        return false;
    }
    pairs.SetTransform(D, RebuildRotation(pairs.GetTransform(D)));
    pairs.SaveXml(DevicePairCalibration::FileName());
    LogHub::LogCString("Calibration done", false);
    return true;
}
