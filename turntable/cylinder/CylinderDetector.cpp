/*
 * Finds the round top of a turntable in a depth or colour frame and gives the set-up object its
 * plane and two rays to the rim, from which come centre and radius. A depth frame goes, by a
 * setting, through planes fitted to small blocks or through a band of depths; colour frames first
 * collect centre proposals over several calls and then trace the outline by flood fills. Each path
 * ends with an upper and a lower rim pixel in one column, and deals with the plane before the
 * rays. Without a bound device and mapper no rays are handed over.
 */
#include "turntable/cylinder/CylinderDetector.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "turntable/cylinder/CylinderSetup.h"
#include "turntable/cylinder/PlaneFit.h"
#include "turntable/cylinder/RimEllipseVoting.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr int kBlock = 40;
constexpr float kPlaneBand = 0.01f; // metres
constexpr int kWorkWidth = 480;
constexpr int kWorkHeight = 270;
constexpr int kBandWidth = 640;
constexpr int kBandHeight = 480;

// The filled pixels of one outline search, shared like the fill settings by
// every detector; emptied at the end of each search.
std::mutex g_fillMutex;
// OutlineByFloodFill holds the mutex for its whole run; FloodFillInto appends here without locking
// and may only be called under it.
std::vector<cv::Point> g_filledPixels;

bool InsideWork(const cv::Point2f& p)
{
    return p.x > 0 && p.x < kWorkWidth && p.y > 0 && p.y < kWorkHeight;
}

// Tests the corners of the box around the ellipse, which is stricter than testing the ellipse:
// when they are inside, so is the whole curve.
bool CornersInside(const cv::RotatedRect& e)
{
    cv::Point2f corners[4];
    e.points(corners);
    for (const cv::Point2f& c : corners)
        if (!InsideWork(c))
            return false;
    return true;
}

// The ray through a pixel offset from the principal point, y up. Each
// offset goes over its own focal length: one mean focal length for both
// would squeeze the rim's vertical chord, and so the radius, wherever the
// pixels are not square.
QVector3D PinholeRay(float dx, float dy, float fx, float fy)
{
    if (fx == 0 || fy == 0)
        return QVector3D(dx, -dy, (fx + fy) / 2);
    return QVector3D(dx / fx, -dy / fy, 1.0f);
}

// The colour stream's pose takes a depth point p (y down, millimetres for
// the translation) to R p + t in the colour camera. Its rays are therefore
// turned by R^T into the depth camera's space and start at -R^T t: with a
// rotated extrinsic the colour rays otherwise miss the rim by the rotation's
// angle (some 10 mm per degree at the turntable's distance). Both here with
// y up, as the set-up's points are.
QVector3D TransposedRotation(const float pose[16], const QVector3D& down)
{
    const float in[3] = {down.x(), down.y(), down.z()};
    float out[3];
    // The pose is stored by columns, with the translation in elements 12 to 14, so elements 4i to
    // 4i + 2 are column i of R. Multiplying by them as a row gives R^T, the inverse of a rotation.
    for (int i = 0; i < 3; ++i)
        out[i] = pose[i * 4] * in[0] + pose[i * 4 + 1] * in[1] + pose[i * 4 + 2] * in[2];
    return QVector3D(out[0], out[1], out[2]);
}

QVector3D ColourRayInDepthSpace(const StreamCameraParams& colour, const QVector3D& rayUp)
{
    const QVector3D down = TransposedRotation(colour.pose, QVector3D(rayUp.x(), -rayUp.y(), rayUp.z()));
    return QVector3D(down.x(), -down.y(), down.z());
}

QVector3D ColourCameraInDepthSpace(const StreamCameraParams& colour)
{
    const QVector3D down =
        -TransposedRotation(colour.pose, QVector3D(colour.pose[12], colour.pose[13], colour.pose[14]) / 1000.0f);
    return QVector3D(down.x(), -down.y(), down.z());
}

// cv::floodFill raises an error for a seed outside the image; (485, -3) becomes (479, 0).
cv::Point ClampToWork(cv::Point seed)
{
    return cv::Point(std::min(std::max(seed.x, 0), kWorkWidth - 1), std::min(std::max(seed.y, 0), kWorkHeight - 1));
}

void FloodFillInto(cv::Mat& outline, const cv::Mat& blurred, cv::Mat& copy, cv::Point seed)
{
    seed = ClampToWork(seed);
    cv::RNG& rng = cv::theRNG();
    const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    // The fixed range compares each pixel with the seed and not with its neighbour, so the fill
    // cannot creep along a slow gradient: a seed channel of 120 accepts 100 to 140. Joining only
    // the four direct neighbours keeps it from slipping through diagonal gaps.
    cv::floodFill(copy, seed, colour, nullptr, cv::Scalar(20, 20, 20), cv::Scalar(20, 20, 20),
                  4 | (255 << 8) | cv::FLOODFILL_FIXED_RANGE);
    for (int row = 0; row < blurred.rows; ++row) {
        for (int column = 0; column < blurred.cols; ++column) {
            cv::Vec3b& o = outline.at<cv::Vec3b>(row, column);
            // Black pixels were recorded by an earlier seed. Skipping them keeps each pixel in the
            // list once although the five fills overlap.
            if (o == cv::Vec3b(0, 0, 0))
                continue;
            if (copy.at<cv::Vec3b>(row, column) != blurred.at<cv::Vec3b>(row, column)) {
                o = cv::Vec3b(0, 0, 0);
                g_filledPixels.emplace_back(column, row);
            }
        }
    }
}

} // namespace

CylinderDetector::CylinderDetector(CylinderSetup& setup)
    : m_params(std::make_unique<RimEllipseParams>())
    , m_setup(setup)
{}

CylinderDetector::~CylinderDetector() = default;

// Keeps plain pointers without taking ownership, so both objects have to outlive their use here.
// Either may be null: the steps that need them are then skipped.
void CylinderDetector::Bind(IRecDevice* device, RecCoordinateMapper* mapper)
{
    m_device = device;
    m_mapper = mapper;
}

void CylinderDetector::SetColourSize(int width, int height)
{
    m_colourWidth = width;
    m_colourHeight = height;
}

void CylinderDetector::SetDepthSize(int width, int height)
{
    m_depthWidth = width;
    m_depthHeight = height;
}

void CylinderDetector::BlockIntrinsics(float& fx, float& fy, float& cx, float& cy) const
{
    fx = fy = cx = cy = 0;
    if (!m_device)
        return;
    m_device->GetIntrinsic(42, &fx);
    m_device->GetIntrinsic(43, &fy);
    m_device->GetIntrinsic(44, &cx);
    m_device->GetIntrinsic(45, &cy);
    const RecDeviceInfo* info = m_device->GetDeviceInfo();
    if (info && info->Kind() == RecDeviceInfo::DeviceType::Sensor) {
        fx = fy = 585.0f;
        cx = 319.5f;
        cy = 239.5f;
    }
}

// Gives one point per pixel in row order, y up. A pixel without depth keeps the point (0, 0, 0),
// so callers test the depth and not the point. With distortion correction on, the mapper turns all
// pixels in one call; otherwise the pinhole model does, and without a focal length all points stay
// zero.
std::vector<QVector3D> CylinderDetector::BlockPoints(const std::uint16_t* depth, int width, int height) const
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<QVector3D> points(count);
    if (m_device && m_mapper && m_device->IsDistortionCorrectionOn()) {
        StreamCameraParams colour, depthCalibration;
        m_setup.GetCalibration(colour, depthCalibration);
        std::vector<float> in(count * 3), out(count * 3, 0.0f);
        for (size_t i = 0; i < count; ++i) {
            // Adds half a pixel to aim at the pixel's centre: at a width of 640, index 1285 is
            // column 5 in row 2 and gives (5.5, 2.5).
            in[3 * i] = static_cast<float>(i % static_cast<size_t>(width)) + 0.5f;
            in[3 * i + 1] = static_cast<float>(i / static_cast<size_t>(width)) + 0.5f;
            in[3 * i + 2] = static_cast<float>(depth[i]) / 1000.0f;
        }
        m_mapper->UnprojectPoints(in.data(), static_cast<int>(count), out.data(), depthCalibration);
        for (size_t i = 0; i < count; ++i)
            if (depth[i])
                points[i] = QVector3D(out[3 * i], -out[3 * i + 1], out[3 * i + 2]);
        return points;
    }
    cylinderfit::Pinhole lens;
    BlockIntrinsics(lens.fx, lens.fy, lens.cx, lens.cy);
    if (lens.fx == 0 || lens.fy == 0)
        return points;
    for (size_t i = 0; i < count; ++i)
        if (depth[i])
            points[i] = cylinderfit::PinholePoint(lens, static_cast<int>(i % static_cast<size_t>(width)),
                                                  static_cast<int>(i / static_cast<size_t>(width)), depth[i]);
    return points;
}

// Leaves plane as it was when the fit fails. The mask must have the size of the depth image, since
// its rows and columns index the depth.
void CylinderDetector::FitBlockPlane(const std::uint16_t* depth, const cv::Mat& blockMask, QVector4D& plane) const
{
    const std::vector<QVector3D> all = BlockPoints(depth, blockMask.cols, blockMask.rows);
    std::vector<QVector3D> points;
    for (int row = 0; row < blockMask.rows; ++row)
        for (int column = 0; column < blockMask.cols; ++column) {
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(blockMask.cols) + static_cast<size_t>(column);
            if (blockMask.at<uchar>(row, column) && depth[i])
                points.push_back(all[i]);
        }
    QVector3D n;
    float c = 0;
    if (cylinderfit::FitPlane(points, n, c))
        plane = cylinderfit::UpwardPlane(n, c);
}

// The byte count is checked here since the steps below read the depth buffer by width and height
// alone: 640 by 480 needs 614400 bytes. The product is formed in long long so that large sizes
// cannot overflow int.
void CylinderDetector::DetectInDepthFrame(const ComplexFrame& frame)
{
    if (!frame.depth || frame.depthWidth <= 0 || frame.depthHeight <= 0 ||
        static_cast<long long>(frame.depthBytes) !=
            static_cast<long long>(frame.depthWidth) * frame.depthHeight * static_cast<long long>(sizeof(std::uint16_t)))
        return;
    if (Settings::AutomaticTable().TableType == 2)
        DetectByPlanePatches(frame);
    else
        DetectByDepthBand(frame);
}

// Checks that the ellipse is filled with inliers. It is drawn with the value 128 into a copy of
// the mask, which may hold only 0 and 255, and each row is counted between its first and second
// outline pixel. Here out counts the empty pixels within the ellipse, not those around it. inside
// is written even when the answer is false.
bool EllipseEnclosesInliers(const cv::Mat& inlierMask, const cv::RotatedRect& ellipse, long long& inside)
{
    cv::Mat drawn = inlierMask.clone();
    cv::ellipse(drawn, ellipse, cv::Scalar(128), 1);
    long long outsideTotal = 0, insideTotal = 0;
    for (int row = 0; row < drawn.rows; ++row) {
        const uchar* p = drawn.ptr<uchar>(row);
        int column = 0;
        while (column < drawn.cols && p[column] != 128)
            ++column;
        long long out = 0, in = 0;
        bool closed = false;
        for (++column; column < drawn.cols; ++column) {
            if (p[column] == 128) {
                closed = true;
                break;
            }
            if (p[column] == 0)
                ++out;
            else if (p[column] == 255)
                ++in;
        }
        if (closed) {
            outsideTotal += out;
            insideTotal += in;
        }
    }
    inside = insideTotal;
    // Empty pixels must stay under 5 % of the inliers: 40 to 1000 passes, 50 to 1000 does not.
    return insideTotal != 0 && static_cast<double>(outsideTotal) / static_cast<double>(insideTotal) < 0.05;
}

// Takes the first contour that passes, not the best. The size limits count the points left after
// straight runs are reduced to their ends, and the lower one also meets cv::fitEllipse's need for
// five points.
bool FindPlanePatchEllipse(const cv::Mat& inlierMask, cv::RotatedRect& ellipse, long long& inside)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(inlierMask.clone(), contours, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
    for (const std::vector<cv::Point>& contour : contours) {
        if (contour.size() <= 100 || contour.size() >= 600)
            continue;
        const cv::RotatedRect fitted = cv::fitEllipse(contour);
        if (EllipseEnclosesInliers(inlierMask, fitted, inside)) {
            ellipse = fitted;
            return true;
        }
    }
    return false;
}

// Each block proposes the plane through its own points, the whole frame is searched for pixels
// near that plane, and the ellipse found with the most inliers wins. At 640 by 480 this makes 16
// times 12 blocks, each with a full pass over the frame.
void CylinderDetector::DetectByPlanePatches(const ComplexFrame& frame)
{
    const int width = frame.depthWidth, height = frame.depthHeight;
    const std::vector<QVector3D> points = BlockPoints(frame.depth, width, height);
    struct Candidate
    {
        long long inside;
        cv::RotatedRect ellipse;
        QVector4D plane;
    };
    std::vector<Candidate> candidates;
    cv::Mat blockMask(height, width, CV_8UC1), inliers(height, width, CV_8UC1);
    for (int i = 0; i < height / kBlock; ++i) {
        for (int m = 0; m < width / kBlock; ++m) {
            blockMask.setTo(0);
            inliers.setTo(0);
            QVector4D plane(100, 100, 100, 100);
            blockMask(cv::Rect(kBlock * m, kBlock * i, kBlock, kBlock)).setTo(255);
            {
                std::vector<QVector3D> blockPoints;
                for (int r = kBlock * i; r < kBlock * i + kBlock; ++r)
                    for (int c = kBlock * m; c < kBlock * m + kBlock; ++c) {
                        const size_t k = static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c);
                        if (frame.depth[k])
                            blockPoints.push_back(points[k]);
                    }
                QVector3D n;
                float c = 0;
                if (cylinderfit::FitPlane(blockPoints, n, c))
                    plane = cylinderfit::UpwardPlane(n, c);
            }
            for (int r = 0; r < height; ++r) {
                uchar* mask = inliers.ptr<uchar>(r);
                const QVector3D* p = &points[static_cast<size_t>(r) * static_cast<size_t>(width)];
                for (int c = 0; c < width; ++c)
                    if (std::fabs(plane.x() * p[c].x() + plane.y() * p[c].y() + plane.z() * p[c].z() + plane.w()) <
                        kPlaneBand)
                        mask[c] = 255;
            }
            cv::RotatedRect ellipse;
            long long inside = 0;
            if (FindPlanePatchEllipse(inliers, ellipse, inside))
                candidates.push_back({inside, ellipse, plane});
        }
    }
    if (candidates.empty())
        return;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.inside > b.inside; });
    const Candidate& chosen = candidates.front();
    cv::Mat drawing = cv::Mat::zeros(height, width, CV_8UC3);
    cv::ellipse(drawing, chosen.ellipse, cv::Scalar(255, 255, 255), 1);
    const std::vector<cv::Point> rim =
        ColumnCrossings(drawing, static_cast<int>(chosen.ellipse.center.x), cv::Vec3b(255, 255, 255));
    // Tested before the plane is stored, so a frame without a usable rim leaves the set-up as it
    // was.
    if (rim.size() < 2)
        return;
    m_setup.SetTablePlane(chosen.plane);
    RimStep(static_cast<float>(rim.front().x), static_cast<float>(rim.front().y), static_cast<float>(rim.back().x),
            static_cast<float>(rim.back().y), false);
}

void CylinderDetector::DetectByDepthBand(const ComplexFrame& frame)
{
    if (frame.depthWidth != kBandWidth || frame.depthHeight != kBandHeight)
        return;
    cv::Mat band(kBandHeight, kBandWidth, CV_8UC3);
    for (int row = 0; row < kBandHeight; ++row) {
        cv::Vec3b* p = band.ptr<cv::Vec3b>(row);
        const std::uint16_t* z = frame.depth + static_cast<size_t>(row) * kBandWidth;
        // Depth values from 11 to 799 become green and all others, including the empty 0, red;
        // TrackRimEllipse looks for the rim in this picture.
        for (int c = 0; c < kBandWidth; ++c)
            p[c] = (z[c] >= 11 && z[c] <= 799) ? cv::Vec3b(0, 255, 0) : cv::Vec3b(0, 0, 255);
    }
    cv::RotatedRect ellipse;
    std::vector<cv::Point> rim;
    if (!TrackRimEllipse(band, ellipse, rim) || rim.size() != 2)
        return;
    for (cv::Point& p : rim)
        p = cv::Point(p.x * 4 / 3, p.y * 4 / 3);
    ellipse.center *= 4.0f / 3.0f;
    const float s = 0.25f * std::min(ellipse.size.width, ellipse.size.height);
    cv::Mat table(kBandHeight, kBandWidth, CV_8UC3, cv::Scalar(255, 255, 255));
    const bool planed = m_setup.FitTablePlaneInDepthBox(
        static_cast<int>(ellipse.center.x - s), static_cast<int>(ellipse.center.y - s),
        static_cast<int>(ellipse.center.x + s), static_cast<int>(ellipse.center.y + s), table);
    // FindRimInPaintedTable appends to the list, so the tracker's points have to go first or the
    // count of two would fail.
    rim.clear();
    if (!FindRimInPaintedTable(table, ellipse, rim) || rim.size() != 2 || !planed)
        return;
    RimStep(static_cast<float>(rim[0].x), static_cast<float>(rim[0].y), static_cast<float>(rim[1].x),
            static_cast<float>(rim[1].y), true);
}

// ellipse goes in as the expected centre and comes out as the fitted curve. A contour counts when
// it has over 200 points and its centre is within 20 pixels in x and y; the first such contour
// ends the search.
bool FindRimInPaintedTable(const cv::Mat& tableImage, cv::RotatedRect& ellipse, std::vector<cv::Point>& rimPoints)
{
    cv::Mat edges;
    cv::Canny(tableImage, edges, 100, 150, 3, false);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    // The canvas is 1.4 times as high, 672 rows for 480, so a rim that passes below the image is
    // still drawn and crossed.
    cv::Mat canvas = cv::Mat::zeros(static_cast<int>(tableImage.rows * 1.4), tableImage.cols, CV_8UC3);
    for (const std::vector<cv::Point>& contour : contours) {
        if (contour.size() <= 200)
            continue;
        const cv::RotatedRect fitted = cv::fitEllipse(contour);
        if (std::fabs(fitted.center.x - ellipse.center.x) > 20 || std::fabs(fitted.center.y - ellipse.center.y) > 20)
            continue;
        ellipse = fitted;
        cv::ellipse(canvas, fitted, cv::Scalar(255, 0, 0), 1);
        const std::vector<cv::Point> crossings =
            ColumnCrossings(canvas, static_cast<int>(fitted.center.x), cv::Vec3b(255, 0, 0));
        rimPoints.insert(rimPoints.end(), crossings.begin(), crossings.end());
        return true;
    }
    return false;
}

// Finds the edge between table and surroundings to a fraction of a row. It walks along the column
// from 4 pixels inside to 12 outside, up for direction -1 and down for +1, and stops where the
// colour is half way from the inner to the outer one. If the walk would leave the image or the
// contrast is under 30, row comes back unchanged.
float CylinderDetector::EdgeRowAlongColumn(const cv::Mat& blurred, int column, int row, int direction)
{
    // The blur chain of the outline search reaches 6 pixels each way; the
    // fill's border lies within that ramp.
    constexpr int kInside = 4;
    constexpr int kOutside = 12;
    const int inside = row - direction * kInside;
    const int outside = row + direction * kOutside;
    if (blurred.type() != CV_8UC3 || column < 0 || column >= blurred.cols || inside < 0 || inside >= blurred.rows
        || outside < 0 || outside >= blurred.rows)
        return static_cast<float>(row);
    const auto at = [&](int y) {
        const cv::Vec3b p = blurred.at<cv::Vec3b>(y, column);
        return cv::Vec3f(p[0], p[1], p[2]);
    };
    const cv::Vec3f top = at(inside);
    const float contrast = static_cast<float>(cv::norm(at(outside) - top));
    if (contrast < 30.0f)
        return static_cast<float>(row);
    float previous = 0.0f;
    for (int y = inside; y != outside + direction; y += direction) {
        const float distance = static_cast<float>(cv::norm(at(y) - top));
        if (distance >= 0.5f * contrast) {
            // With a contrast of 100, a distance of 30 at row 207 and 70 at row 208, walking down,
            // the share is (50 - 30) / 40 = 0.5 and the edge lies at 207.5.
            const float share = distance > previous ? (0.5f * contrast - previous) / (distance - previous) : 1.0f;
            return static_cast<float>(y - direction) + direction * share;
        }
        previous = distance;
    }
    return static_cast<float>(row);
}

// Last step of both depth searches. The detected flag is set first, so it holds even when a
// missing mapper or device leaves centre and radius untouched.
void CylinderDetector::RimStep(float upperX, float upperY, float lowerX, float lowerY, bool integer)
{
    m_setup.SetDetected(true);
    // The points are used where they were found: moving them towards each
    // other shortened every radius by 4 %.
    if (integer) {
        upperY = static_cast<float>(static_cast<int>(upperY));
        lowerY = static_cast<float>(static_cast<int>(lowerY));
    }
    if (!m_mapper || !m_device)
        return;
    StreamCameraParams colour, depth;
    m_setup.GetCalibration(colour, depth);
    QVector3D rays[2];
    const float pixels[4] = {upperX, upperY, lowerX, lowerY};
    if (m_device->IsDistortionCorrectionOn()) {
        float out[6] = {0, 0, 0, 0, 0, 0};
        m_mapper->UnprojectToUnitDepth(pixels, 2, out, depth);
        rays[0] = QVector3D(out[0], -out[1], out[2]);
        rays[1] = QVector3D(out[3], -out[4], out[5]);
    } else {
        for (int k = 0; k < 2; ++k)
            rays[k] = PinholeRay(pixels[2 * k] - depth.cx, pixels[2 * k + 1] - depth.cy, depth.fx, depth.fy);
    }
    m_setup.SetCenterAndRadiusFromRim(rays[0], rays[1]);
}

// Collects kRingSize usable centres, one per call, and only then answers true with the one that
// has the most others within 10 pixels. A rejected centre takes no place in the ring. With x at
// 200, 204, 209 and 215 on one row, 209 gets four votes including its own and wins.
bool CylinderDetector::Propose(const cv::Point2f& centre, Proposal& winner)
{
    if (!(centre.x > 20 && centre.x < kWorkWidth && centre.y > 20 && centre.y < kWorkHeight))
        return false;
    m_ring[static_cast<size_t>(m_ringIndex)] = {centre.x + 0.5, centre.y + 0.5, 0};
    if (++m_ringIndex < kRingSize)
        return false;
    m_ringIndex = 0;
    for (Proposal& i : m_ring) {
        i.votes = 0;
        for (const Proposal& j : m_ring)
            if (std::fabs(i.x - j.x) < 10 && std::fabs(i.y - j.y) < 10)
                i.votes += 1;
    }
    // Sorting mixes the ring, which does no harm as the next round overwrites every slot before it
    // counts.
    std::stable_sort(m_ring.begin(), m_ring.end(), [](const Proposal& a, const Proposal& b) { return a.votes > b.votes; });
    m_ring[0].x = std::min(std::max(m_ring[0].x, 0.0), double(kWorkWidth - 1));
    m_ring[0].y = std::min(std::max(m_ring[0].y, 0.0), double(kWorkHeight - 1));
    winner = m_ring[0];
    return true;
}

std::array<cv::Point, 5> FloodSeeds(cv::Point seed)
{
    return {ClampToWork(seed), ClampToWork(seed + cv::Point(-10, -10)), ClampToWork(seed + cv::Point(10, -10)),
            ClampToWork(seed + cv::Point(-10, 10)), ClampToWork(seed + cv::Point(10, 10))};
}

// Camera pixels per working pixel: 4 at a height of 1080, about 2.67 at 720. It is used for x as
// well, which fits 16:9 frames like the 480 by 270 working image.
float ColourScale(int colourHeight)
{
    return 4.0f * static_cast<float>(colourHeight) / 1080.0f;
}

// Leaves image blurred, which EdgeRowAlongColumn relies on afterwards. A size of zero tells the
// caller that no outline was found.
void OutlineByFloodFill(cv::Mat& image, cv::Point seed, cv::RotatedRect& ellipse)
{
    std::lock_guard<std::mutex> lock(g_fillMutex);
    for (int size : {1, 3, 5, 7})
        cv::blur(image, image, cv::Size(size, size), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    cv::Mat outline(image.size(), CV_8UC3, cv::Scalar(255, 255, 255));
    for (const cv::Point& s : FloodSeeds(seed)) {
        cv::Mat copy = image.clone();
        FloodFillInto(outline, image, copy, s);
    }
    ellipse = g_filledPixels.size() >= 5 ? cv::fitEllipse(g_filledPixels) : cv::RotatedRect();
    g_filledPixels.clear();
    if (ellipse.size.width <= 0 || ellipse.size.height <= 0 || !CornersInside(ellipse)) {
        ellipse.size = cv::Size2f(0, 0);
        return;
    }
    // The side midpoints of the box are the ends of the ellipse's axes. It grows by 1 % a time
    // until at least two of them lie outside the filled area or a corner leaves the working image,
    // which bounds the loop.
    for (;;) {
        cv::Point2f corners[4];
        ellipse.points(corners);
        int white = 0;
        for (int k = 0; k < 4; ++k) {
            const cv::Point2f mid = (corners[k] + corners[(k + 1) % 4]) * 0.5f;
            const int x = static_cast<int>(std::nearbyint(mid.x)), y = static_cast<int>(std::nearbyint(mid.y));
            if (x < 0 || y < 0 || x >= outline.cols || y >= outline.rows ||
                outline.at<cv::Vec3b>(y, x) == cv::Vec3b(255, 255, 255))
                ++white;
        }
        if (white > 1)
            return;
        ellipse.size.width *= 1.01f;
        ellipse.size.height *= 1.01f;
        if (!CornersInside(ellipse)) {
            // Undoes the last step and a little more: 200 grew to 202 and becomes about 198.
            ellipse.size.width /= 1.02f;
            ellipse.size.height /= 1.02f;
            return;
        }
    }
}

void CylinderDetector::DetectInColourFrame(const ComplexFrame&)
{
    if (!m_device || m_colourWidth <= 0 || m_colourHeight <= 0)
        return;
    RecFrame* colourFrame = m_device->GetColorFrame();
    if (!colourFrame)
        return;
    std::vector<std::uint8_t> bytes;
    colourFrame->CopyData(bytes);
    if (bytes.size() != static_cast<size_t>(m_colourWidth) * static_cast<size_t>(m_colourHeight) * 3)
        return;
    // The matrix uses the memory of bytes without a copy, so bytes has to stay alive until
    // cvtColor has written work.
    cv::Mat rgb(m_colourHeight, m_colourWidth, CV_8UC3, bytes.data());
    cv::Mat work;
    cv::cvtColor(rgb, work, cv::COLOR_RGB2BGR);
    cv::resize(work, work, cv::Size(kWorkWidth, kWorkHeight), 0, 0, cv::INTER_LINEAR);
    const float s = ColourScale(m_colourHeight);

    m_finder = std::make_unique<RimEllipseFinder>(work, 250, 300, *m_params, m_seeds);
    m_finder->Find();
    const cv::Point2f proposal = m_finder->GetCenter();
    m_finder.reset();
    Proposal winner;
    if (!Propose(proposal, winner))
        return;

    cv::RotatedRect ellipse;
    OutlineByFloodFill(work, cv::Point(static_cast<int>(winner.x), static_cast<int>(winner.y)), ellipse);
    if (ellipse.size.width == 0 || ellipse.size.height == 0)
        return;
    cv::Mat drawing = cv::Mat::zeros(work.size(), CV_8UC3);
    cv::ellipse(drawing, ellipse, cv::Scalar(255, 0, 0), 1);
    if (!(std::fabs(ellipse.center.x - winner.x) < 30 && std::fabs(ellipse.center.y - winner.y) < 30))
        return;
    // The box reaches a quarter of the short axis each way, so it stays within the ellipse: for a
    // short axis of 200 its corners are about 71 from the centre, under the 100 of the nearest
    // rim.
    const float r = 0.25f * std::min(ellipse.size.width, ellipse.size.height);
    m_setup.FitTablePlaneInColourBox(
        static_cast<int>((ellipse.center.x - r) * s), static_cast<int>((ellipse.center.y - r) * s),
        static_cast<int>((ellipse.center.x + r) * s), static_cast<int>((ellipse.center.y + r) * s));
    std::vector<cv::Point> rim = ColumnCrossings(drawing, static_cast<int>(ellipse.center.x), cv::Vec3b(255, 0, 0));
    if (rim.size() != 2)
        return;
    m_setup.SetDetected(true);
    // The outline follows the flood fills, which stop inside the edge the
    // blur spreads: each rim point moves out to the edge itself.
    const float rows[2] = {EdgeRowAlongColumn(work, rim[0].x, rim[0].y, -1),
                           EdgeRowAlongColumn(work, rim[1].x, rim[1].y, +1)};
    if (!m_mapper)
        return;
    StreamCameraParams colour, depth;
    m_setup.GetCalibration(colour, depth);
    QVector3D rays[2];
    for (int k = 0; k < 2; ++k) {
        // x is cut to a whole camera pixel while y keeps its fraction: at a scale of 4, row 180.5
        // becomes 722.
        const float x = static_cast<float>(static_cast<int>(static_cast<float>(rim[static_cast<size_t>(k)].x) * s));
        const float y = rows[k] * s;
        rays[k] = ColourRayInDepthSpace(colour, PinholeRay(x - colour.cx, y - colour.cy, colour.fx, colour.fy));
    }
    // These rays start at the colour camera and not at the depth camera, so its position goes
    // along with them.
    m_setup.SetCenterAndRadiusFromRim(rays[0], rays[1], ColourCameraInDepthSpace(colour));
}
