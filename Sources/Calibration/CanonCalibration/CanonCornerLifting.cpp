// Sensor corners lifted onto the board plane: the depth pixels that see the
// board around the corners give a least-squares plane, and each corner's
// ray meets it.

#include "Sources/Calibration/CanonCalibration/CanonBoardLifting.h"
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Calibration/CanonCalibration/CanonCvHelpers.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Utils/Geometry/RigidTransform.h"

#include <Eigen/Eigenvalues>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

using canoncv::Log;

namespace {

// p in depth-camera space to the colour camera: R p + t, the pose column by
// column; `scale` turns the translation's millimetres into the point's unit.
Eigen::Vector3d ToColour(const float pose[16], const Eigen::Vector3d& p, double scale)
{
    Eigen::Vector3d out;
    // The pose is stored by columns: elements 0 to 2 are the first column of R and 12 to 14 are t.
    // With no rotation, t = (50, 0, 0) and scale 0.001, the point (0.1, 0, 1) in metres becomes
    // (0.15, 0, 1).
    for (int r = 0; r < 3; ++r)
        out[r] = pose[r] * p.x() + pose[4 + r] * p.y() + pose[8 + r] * p.z() + pose[12 + r] * scale;
    return out;
}

// Width and height are compared first, so a record with zeroed sizes is refused before its other
// fields are read. The focal lengths must be non-zero because the ray computation divides by them.
bool RecordUsable(const StreamCameraParams& record, int width, int height)
{
    return record.width == width && record.height == height && record.fx != 0.0f && record.fy != 0.0f;
}

} // namespace

// The view only points into the member buffers, so it is valid as long as they aren't changed or
// resized. It carries no byte counts, which is why callers run SensorFrameIsWhole(true) first.
SensorFrameView CanonCalibration::SensorFrame() const
{
    SensorFrameView view;
    view.colorWidth = m_colorWidth;
    view.colorHeight = m_colorHeight;
    view.depthWidth = m_depthWidth;
    view.depthHeight = m_depthHeight;
    view.depth = reinterpret_cast<const uint16_t*>(m_depthPixels.Data());
    view.colorToDepth = reinterpret_cast<const float*>(m_colorToDepth.Data());
    view.depthToColor = reinterpret_cast<const float*>(m_depthToColor.Data());
    return view;
}

// Fits a plane to the depth points around the corners and intersects one ray per corner with it.
// With colourRays the work is done in the colour camera in metres and the result is moved back to
// the depth camera, still in metres; without it everything stays in the depth camera in
// millimetres. On failure `lifted` is empty; on success entry i belongs to corner i.
unsigned LiftCornersOntoBoard(RecCoordinateMapper& mapper, const StreamCameraParams& colour,
                              const StreamCameraParams& depth, const SensorFrameView& frame,
                              const std::vector<cv::Point2f>& corners, bool colourRays, int64_t expected,
                              std::vector<cv::Point3f>& lifted)
{
    constexpr unsigned SensorFailed = CanonCalibration::SensorFailed;
    constexpr unsigned ShotStored = CanonCalibration::ShotStored;
    const int colorWidth = frame.colorWidth, colorHeight = frame.colorHeight;
    const int depthWidth = frame.depthWidth, depthHeight = frame.depthHeight;
    const float* colourToDepth = frame.colorToDepth;
    const float* depthToColour = frame.depthToColor;
    const uint16_t* depthPixels = frame.depth;
    lifted.clear();

    // 1. Whole corner pixels inside the colour image, and their bounding box.
    std::vector<cv::Point> pixels;
    // The box starts inside out so that the first corner sets all four sides. With no corners it
    // stays that way, no depth pixel can fall in it, and the call fails for lack of points.
    int minX = colour.width, minY = colour.height, maxX = 0, maxY = 0;
    for (const cv::Point2f& c : corners) {
        const int x = int(c.x), y = int(c.y);
        if (x < 0 || y < 0 || x >= colorWidth || y >= colorHeight) {
            Log("CV corners out of color size");
            return SensorFailed;
        }
        pixels.emplace_back(x, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Records that do not describe this frame give no rays and no points.
    if (!RecordUsable(colour, colorWidth, colorHeight) || !RecordUsable(depth, depthWidth, depthHeight)) {
        Log("CV not enough corners found");
        return SensorFailed;
    }

    // 2. One ray per corner.
    std::vector<Eigen::Vector3d> rays;
    for (const cv::Point& p : pixels) {
        if (colourRays) {
            // Pinhole ray through the pixel's centre, with z = 1. For p.x = 1004, cx = 960.5 and
            // fx = 880 the x part is 44 / 880 = 0.05.
            rays.emplace_back((p.x + 0.5 - colour.cx) / colour.fx, (p.y + 0.5 - colour.cy) / colour.fy, 1.0);
            continue;
        }
        // The map holds two floats per colour pixel, row by row: pixel (10, 2) of a 1920 wide
        // image starts at float 2 * (2 * 1920 + 10) = 7700.
        const float* uv = colourToDepth + 2 * (size_t(p.y) * size_t(colorWidth) + size_t(p.x));
        const int dx = int(uv[0] * float(depthWidth)), dy = int(uv[1] * float(depthHeight));
        // The sign is tested on uv because the cast rounds toward zero: -0.001 * 640 is -0.64 and
        // would pass as column 0. At the other end, uv = 1.0 gives column 640 of 640 and is
        // refused.
        if (uv[0] < 0.0f || uv[1] < 0.0f || dx >= depthWidth || dy >= depthHeight) {
            // A corner whose colour pixel has no depth position has no ray.
            Log("CV not enough corners found");
            return SensorFailed;
        }
        const float in[3] = {float(dx) + 0.5f, float(dy) + 0.5f, 1.0f};
        float ray[3];
        // The ray is taken at depth 1, like the colour rays, so the same plane intersection serves
        // both kinds.
        mapper.UnprojectToUnitDepth(in, 1, ray, depth);
        rays.emplace_back(ray[0], ray[1], ray[2]);
    }

    // 3. Board points: depth pixels with depth whose colour position lies in
    // the corners' box.
    const double u0 = double(minX) / colorWidth, u1 = double(maxX) / colorWidth;
    // The box is turned into fractions of the image, the unit of the depth-to-colour map. Corners
    // from x = 480 to 1440 on a 1920 wide image give 0.25 to 0.75.
    const double v0 = double(minY) / colorHeight, v1 = double(maxY) / colorHeight;
    std::vector<Eigen::Vector3d> points;
    for (int j = 0; j < depthHeight; ++j) {
        for (int i = 0; i < depthWidth; ++i) {
            const size_t index = size_t(j) * size_t(depthWidth) + size_t(i);
            const uint16_t z = depthPixels[index];
            const float u = depthToColour[2 * index], v = depthToColour[2 * index + 1];
            // A depth of 0 is no reading and -1 marks a pixel with no colour position. The box's
            // edges count as inside.
            if (z == 0 || u == -1.0f || v == -1.0f || u < u0 || u > u1 || v < v0 || v > v1)
                continue;
            const float in[3] = {float(i) + 0.5f, float(j) + 0.5f, float(z)};
            float p[3];
            mapper.UnprojectPoints(in, 1, p, depth);
            // For colour rays the point goes from millimetres to metres and into the colour
            // camera, with the pose's translation scaled alike. Plane and rays must share one
            // camera space and one unit, or the intersection means nothing.
            Eigen::Vector3d point(p[0], p[1], p[2]);
            if (colourRays)
                point = ToColour(colour.pose, point * 0.001, 0.001);
            points.push_back(point);
        }
    }
    // Three points are the fewest that can fix a plane.
    if (points.size() < 3) {
        Log("CV not enough corners found");
        return SensorFailed;
    }

    // 4. The least-squares plane n . p = d.
    Eigen::Vector3d centroid = Eigen::Vector3d::Zero();
    for (const Eigen::Vector3d& p : points)
        centroid += p;
    centroid /= double(points.size());
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (const Eigen::Vector3d& p : points)
        scatter += (p - centroid) * (p - centroid).transpose();
    // Board points vary least across the board, so the eigenvector with the smallest eigenvalue of
    // the scatter matrix is the plane's normal. For points all at z = 1000 that is (0, 0, 1) or
    // (0, 0, -1).
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
    int smallest = 0;
    // Magnitudes are compared because rounding can push an eigenvalue near zero slightly below it.
    for (int k = 1; k < 3; ++k)
        if (std::fabs(solver.eigenvalues()[k]) < std::fabs(solver.eigenvalues()[smallest]))
            smallest = k;
    const Eigen::Vector3d normal = solver.eigenvectors().col(smallest).normalized();
    // The normal's sign is arbitrary, but d flips with it, so d / along comes out the same either
    // way.
    const double d = normal.dot(centroid);

    // 5. and 6. Rays meet the plane; colour-camera points go back to the
    // depth camera.
    float depthFromColour[16];
    for (int k = 0; k < 16; ++k)
        depthFromColour[k] = colour.pose[k];
    // The translation is brought to metres before the inversion, so that the inverted transform
    // takes the metre points of the colour camera directly. Only the colourRays case uses it.
    for (int r = 0; r < 3; ++r)
        depthFromColour[12 + r] *= 0.001f;
    RigidTransform::Invert(depthFromColour);
    for (const Eigen::Vector3d& ray : rays) {
        const double along = normal.dot(ray);
        // Avoids dividing by almost zero. A skipped corner leaves `lifted` short, so the count
        // check below fails the whole call and later corners can't shift to a wrong index.
        if (std::fabs(along) < 1e-8)
            continue; // parallel to the board: no corner point
        // With normal (0, 0, 1), d = 1000 and ray (0.1, 0, 1), `along` is 1 and the corner lands
        // at (100, 0, 1000).
        Eigen::Vector3d p = ray * (d / along);
        if (colourRays)
            p = ToColour(depthFromColour, p, 1.0);
        lifted.emplace_back(float(p.x()), float(p.y()), float(p.z()));
    }
    // 7. Every corner, and as many as the board has.
    if (lifted.size() != corners.size() || int64_t(lifted.size()) != expected) {
        Log("CV not enough corners found");
        lifted.clear();
        return SensorFailed;
    }
    return ShotStored;
}

namespace {

// Writes one vertex line per point with its colour as 0 to 255 integers; an empty list gives an
// empty file. Binary mode keeps the line ends as written on every platform.
bool WriteObj(const std::string& path, const std::vector<cv::Point3f>& points, const cv::Scalar& rgb)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    for (const cv::Point3f& p : points)
        std::fprintf(file, "v %.8f %.8f %.8f %d %d %d\r\n", double(p.x), double(p.y), double(p.z), int(rgb[0]),
                     int(rgb[1]), int(rgb[2]));
    // Closing flushes what is still buffered, so a failed write can first show up here.
    return std::fclose(file) == 0;
}

} // namespace

// Writes a point file and a marked picture for each of three sets: the lifted corners, the raw
// depth readings at the corners, and an ideal grid posed by solvePnP. It expects `lifted` in
// depth-camera millimetres. An OpenCV error is only logged, so the shot's result doesn't depend on
// it.
void CanonCalibration::WriteSensorDiagnostics(const StreamCameraParams& colour, const StreamCameraParams& depth,
                                              RecCoordinateMapper& mapper, const cv::Mat& converted,
                                              const std::vector<cv::Point2f>& corners,
                                              const std::vector<cv::Point3f>& lifted) const
{
    if (!canoncv::DiagnosticsFolderReady(DiagnosticsFolder))
        return;
    try {
        // The depth image's own reading at each corner's depth pixel.
        const float* colourToDepth = reinterpret_cast<const float*>(m_colorToDepth.Data());
        const uint16_t* depthPixels = reinterpret_cast<const uint16_t*>(m_depthPixels.Data());
        std::vector<cv::Point3f> sampled;
        for (const cv::Point2f& c : corners) {
            // The corners are used as an index without a range check, which holds because
            // LiftCornersOntoBoard has already accepted the same ones.
            const float* uv = colourToDepth + 2 * (size_t(int(c.y)) * size_t(m_colorWidth) + size_t(int(c.x)));
            const int dx = int(uv[0] * float(m_depthWidth)), dy = int(uv[1] * float(m_depthHeight));
            if (uv[0] < 0.0f || uv[1] < 0.0f || dx >= m_depthWidth || dy >= m_depthHeight)
                continue;
            const float in[3] = {float(dx) + 0.5f, float(dy) + 0.5f,
                                 float(depthPixels[size_t(dy) * size_t(m_depthWidth) + size_t(dx)])};
            float p[3] = {0, 0, 0};
            mapper.UnprojectPoints(in, 1, p, depth);
            // Corners without a depth reading are left out, so `sampled` can be shorter than
            // `corners` and their indices need not match.
            if (in[2] > 0.0f)
                sampled.emplace_back(p[0], p[1], p[2]);
        }
        // A 6 x 4 grid of 0.04 m posed from the corners in the colour camera.
        const cv::Matx33d K(colour.fx, 0, colour.cx, 0, colour.fy, colour.cy, 0, 0, 1);
        // OpenCV expects this order, with the two tangential terms ahead of k3.
        const cv::Vec<double, 5> D(colour.k1, colour.k2, colour.p1, colour.p2, colour.k3);
        std::vector<cv::Point3f> grid;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 6; ++column)
                grid.emplace_back(column * 0.04f, row * 0.04f, 0.0f);
        std::vector<cv::Point3f> posed;
        std::vector<cv::Point2f> gridPixels;
        // solvePnP pairs points by index, so the grid is posed only when there are 24 corners.
        // Otherwise the set stays empty, giving an empty point file and an unmarked picture.
        if (corners.size() == grid.size()) {
            cv::Vec3d rvec, tvec;
            cv::solvePnP(grid, corners, K, D, rvec, tvec);
            cv::Matx33d R;
            cv::Rodrigues(rvec, R);
            for (const cv::Point3f& g : grid) {
                // The grid is in metres, so the posed points are multiplied by 1000 to match the
                // millimetres of the other sets. They stay in colour-camera space.
                const cv::Vec3d p = (R * cv::Vec3d(g.x, g.y, g.z) + tvec) * 1000.0;
                posed.emplace_back(float(p[0]), float(p[1]), float(p[2]));
            }
            cv::projectPoints(grid, rvec, tvec, K, D, gridPixels);
        }
        // Depth-camera millimetres seen by the colour camera.
        auto toPixels = [&](const std::vector<cv::Point3f>& inDepth) {
            std::vector<cv::Point3f> inColour;
            for (const cv::Point3f& p : inDepth) {
                // Both the points and the pose's translation are in millimetres here, hence the
                // scale of 1.
                const Eigen::Vector3d q = ToColour(colour.pose, Eigen::Vector3d(p.x, p.y, p.z), 1.0);
                inColour.emplace_back(float(q.x()), float(q.y()), float(q.z()));
            }
            // projectPoints doesn't accept an empty list, so an empty set skips it. Rotation and
            // translation are zero because the points are already in the colour camera's space.
            std::vector<cv::Point2f> out;
            if (!inColour.empty())
                cv::projectPoints(inColour, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), K, D, out);
            return out;
        };
        const int shot = int(SensorCorners3D.size());
        // `points` is a reference, so the vectors it names must outlive this array, while the
        // pixels are held by value.
        const struct
        {
            const char* name;
            const std::vector<cv::Point3f>& points;
            std::vector<cv::Point2f> pixels;
            cv::Scalar rgb;
        } sets[] = {
            {"lifted", lifted, toPixels(lifted), cv::Scalar(255, 0, 0)},
            {"sampled", sampled, toPixels(sampled), cv::Scalar(0, 255, 0)},
            {"grid", posed, gridPixels, cv::Scalar(0, 0, 255)},
        };
        for (const auto& set : sets) {
            const std::string stem = "sensor_shot" + std::to_string(shot) + "_" + set.name;
            WriteObj(canoncv::DiagnosticsPath(DiagnosticsFolder, stem + ".obj"), set.points, set.rgb);
            // Each set is drawn on a fresh copy, so the marks don't pile up from one picture to
            // the next. The picture is blue-first, so the red, green, blue triple is reversed for
            // drawing: (255, 0, 0) becomes (0, 0, 255), which is red.
            cv::Mat drawn = converted.clone();
            for (const cv::Point2f& p : set.pixels)
                cv::circle(drawn, p, 2, cv::Scalar(set.rgb[2], set.rgb[1], set.rgb[0]), 1);
            cv::imwrite(canoncv::DiagnosticsPath(DiagnosticsFolder, stem + ".jpg"), drawn);
        }
    } catch (const cv::Exception& e) {
        Log(QStringLiteral("Sensor diagnostics not written: %1").arg(QString::fromStdString(e.msg)));
    }
}
