/*
 * Checks the mapping between depth pixels, camera points and colour pixels, mostly against
 * OpenCV's double-precision results and otherwise against values worked by hand. Two realistic
 * cameras with uneven intrinsics feed the OpenCV comparisons, while a camera with simple numbers
 * serves the tests of bounds and modes. Inputs are packed float triples (u, v, depth) or (x, y,
 * z), and the helpers turn the same triples and camera parameters into OpenCV's matrices and
 * points. The functions under test differ in two choices, which the tests mirror: whether the
 * depth lens is undistorted, and whether the colour side uses the pose without the colour lens or
 * the inverse pose with it.
 */
#include "Sources/Device/CoordinateMapping/ProjectionFunctions.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <vector>

namespace {

// fx = 512 and cx = 320 keep the pinhole round trips exact in floats.
StreamCameraParams ExactCamera(int w = 640, int h = 480)
{
    // Dividing by a power of two only changes a float's exponent, so (639 - 320) / 512 =
    // 0.623046875 is held exactly and comes back as pixel 639. A rounding error there could push a
    // corner pixel over the image edge. Distortion and pose keep their defaults.
    StreamCameraParams p;
    p.width = w;
    p.height = h;
    p.fx = p.fy = 512.0f;
    p.cx = 320.0f;
    p.cy = 240.0f;
    return p;
}

StreamCameraParams DepthCamera()
{
    StreamCameraParams p;
    p.width = 640;
    p.height = 480;
    p.fx = 580.0f;
    p.fy = 575.0f;
    p.cx = 318.5f;
    p.cy = 242.0f;
    // The five coefficients all differ, so one that is dropped or swapped on the way to a function
    // moves the result away from OpenCV's.
    p.k1 = 0.09f;
    p.k2 = -0.21f;
    p.k3 = 0.05f;
    p.p1 = 0.002f;
    p.p2 = -0.0015f;
    return p;
}

// A colour camera 25 mm beside the depth camera, turned by a few degrees.
StreamCameraParams ColorCamera(bool distorted)
{
    StreamCameraParams p;
    p.width = 1280;
    p.height = 720;
    p.fx = 920.0f;
    p.fy = 918.0f;
    p.cx = 642.0f;
    p.cy = 355.0f;
    // Without this branch the coefficients keep their defaults, and the camera differs from the
    // distorted one in nothing else.
    if (distorted) {
        p.k1 = -0.04f;
        p.k2 = 0.11f;
        p.p1 = 0.001f;
        p.p2 = 0.0007f;
    }
    // Rodrigues turns the axis-angle vector into a 3x3 matrix. The vector's length is the angle:
    // sqrt(0.02² + 0.05² + 0.01²) is about 0.055 rad, or 3.1 degrees.
    cv::Mat R;
    cv::Rodrigues(cv::Vec3d(0.02, -0.05, 0.01), R);
    // The pose is column-major with four floats per column: row 1 of column 0 goes to pose[1], row
    // 0 of column 1 to pose[4]. Swapping the indices would store the inverse rotation, which the
    // tests of the inverse variants depend on telling apart.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.pose[c * 4 + r] = float(R.at<double>(r, c));
    // The translation is the fourth column, in the same millimetres as the depth values.
    p.pose[12] = 25.0f;
    p.pose[13] = -1.5f;
    p.pose[14] = 3.0f;
    return p;
}

cv::Matx33d K(const StreamCameraParams& p) { return {p.fx, 0, p.cx, 0, p.fy, p.cy, 0, 0, 1}; }
// OpenCV's order: k1, k2, p1, p2, k3.
std::vector<double> D(const StreamCameraParams& p) { return {p.k1, p.k2, p.p1, p.p2, p.k3}; }
cv::Matx33d R(const StreamCameraParams& p)
{
    // Matx33d takes its values row by row, so the first row gathers pose[0], pose[4] and pose[8]
    // from three columns.
    return {p.pose[0], p.pose[4], p.pose[8], p.pose[1], p.pose[5], p.pose[9], p.pose[2], p.pose[6], p.pose[10]};
}

// A grid of depth pixels (u, v, depth in mm) over the depth image.
std::vector<float> DepthGrid()
{
    // Gives 10 rows of 12 pixels, 120 triples. The depth grows from 615 at pixel (5, 10) to 1621
    // at (588, 433), so the shift caused by the translation differs from pixel to pixel and a
    // wrong depth cannot hide.
    std::vector<float> t;
    for (int v = 10; v < 480; v += 47)
        for (int u = 5; u < 640; u += 53)
            t.insert(t.end(), {float(u), float(v), 600.0f + float(u + v)});
    return t;
}

// OpenCV's undistortion with enough iterations to converge as ours does.
std::vector<cv::Point3d> CvDepthPoints(const std::vector<float>& triples, const StreamCameraParams& depth)
{
    std::vector<cv::Point2d> pix;
    for (size_t i = 0; i < triples.size(); i += 3)
        pix.emplace_back(triples[i], triples[i + 1]);
    std::vector<cv::Point2d> norm;
    // With no rectification and no new camera matrix, OpenCV returns normalised coordinates x/z
    // and y/z instead of pixels.
    cv::undistortPoints(pix, norm, K(depth), D(depth), cv::noArray(), cv::noArray(),
                        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 100, 1e-12));
    std::vector<cv::Point3d> pts;
    // Multiplying the normalised coordinates by the depth gives the camera point. The depth is
    // therefore the distance along z, not along the ray.
    for (size_t i = 0; i < norm.size(); ++i)
        pts.emplace_back(norm[i].x * triples[3 * i + 2], norm[i].y * triples[3 * i + 2], triples[3 * i + 2]);
    return pts;
}

void ExpectPixelsNear(const std::vector<float>& ours, const std::vector<cv::Point2d>& cv, const StreamCameraParams& c,
                      double tol)
{
    // Counts the entries really compared. Entries that OpenCV puts outside the image are skipped,
    // so without the closing check a mapping that sees nothing would pass; of 120 entries more
    // than 60 must land inside.
    int inside = 0;
    for (size_t i = 0; i < cv.size(); ++i) {
        // The last valid coordinate is width - 1 or height - 1, the same bound that the functions
        // under test keep.
        const bool in = cv[i].x >= 0 && cv[i].x <= c.width - 1 && cv[i].y >= 0 && cv[i].y <= c.height - 1;
        if (!in)
            continue; // near the border, float and double may disagree on inside
        ++inside;
        EXPECT_NEAR(ours[2 * i], cv[i].x, tol) << "entry " << i;
        EXPECT_NEAR(ours[2 * i + 1], cv[i].y, tol) << "entry " << i;
    }
    EXPECT_GT(inside, int(cv.size()) / 2);
}

} // namespace

TEST(ProjectionFunctions, VariantAMatchesOpenCvUndistortThenProject)
{
    const StreamCameraParams depth = DepthCamera();
    const StreamCameraParams color = ColorCamera(false);
    const std::vector<float> in = DepthGrid();
    std::vector<float> out(in.size() / 3 * 2);
    MapDepthPixelsToColor(in.data(), int(in.size() / 3), out.data(), color, depth);

    cv::Vec3d rvec;
    // projectPoints takes the rotation as an axis-angle vector, so the matrix from the pose has to
    // be turned back into one.
    cv::Rodrigues(cv::Mat(R(color)), rvec);
    const cv::Vec3d tvec(color.pose[12], color.pose[13], color.pose[14]);
    std::vector<cv::Point2d> expected;
    // Here the pose maps a depth point p to R p + t in the colour camera. Passing no distortion
    // mirrors that this variant treats the colour camera as a pinhole.
    cv::projectPoints(CvDepthPoints(in, depth), rvec, tvec, K(color), cv::noArray(), expected);
    ExpectPixelsNear(out, expected, color, 0.02);
}

TEST(ProjectionFunctions, VariantBMatchesOpenCvThroughInversePoseAndColourLens)
{
    const StreamCameraParams depth = DepthCamera();
    const StreamCameraParams color = ColorCamera(true);
    const std::vector<float> in = DepthGrid();
    std::vector<float> out(in.size() / 3 * 2);
    MapDepthPixelsToColorInverse(in.data(), int(in.size() / 3), out.data(), color, depth);

    // The inverse of q = R p + t is p = Rᵀ q - Rᵀ t, and a rotation's inverse is its transpose.
    // That is why the translation below is -(Rᵀ t) and not just -t.
    const cv::Matx33d Rt = R(color).t();
    cv::Vec3d rvec;
    cv::Rodrigues(cv::Mat(Rt), rvec);
    const cv::Vec3d tvec = -(Rt * cv::Vec3d(color.pose[12], color.pose[13], color.pose[14]));
    std::vector<cv::Point2d> expected;
    cv::projectPoints(CvDepthPoints(in, depth), rvec, tvec, K(color), D(color), expected);
    ExpectPixelsNear(out, expected, color, 0.02);
}

TEST(ProjectionFunctions, ZeroDistortionMakesUndistortedVariantsEqualTheLinearOnes)
{
    StreamCameraParams depth = DepthCamera();
    // Only the depth lens is cleared. The colour lens stays distorted, so the equalities below
    // also show that both members of a pair treat the colour side alike.
    depth.k1 = depth.k2 = depth.k3 = depth.p1 = depth.p2 = 0.0f;
    const StreamCameraParams color = ColorCamera(true);
    const std::vector<float> in = DepthGrid();
    const int n = int(in.size() / 3);
    std::vector<float> a(2 * n), b(2 * n), c(2 * n), d(2 * n);
    MapDepthPixelsToColor(in.data(), n, a.data(), color, depth);
    MapDepthPixelsToColorInverse(in.data(), n, b.data(), color, depth);
    MapDepthPixelsToColorInverseLinear(in.data(), n, c.data(), color, depth);
    MapDepthPixelsToColorLinear(in.data(), n, d.data(), color, depth);
    // Compared without tolerance: with zero coefficients the undistorting path must give the very
    // same floats as the linear one.
    EXPECT_EQ(a, d);
    EXPECT_EQ(b, c);
    EXPECT_NE(a, b); // the two colour sides really differ

    const float px[3] = {100.0f, 50.0f, 800.0f};
    float p[3];
    // The coefficients are passed as k1, k2, p1, p2, k3. With all of them zero, x is (100 - 318.5)
    // / 580 * 800, about -301.4, and the depth is handed through unchanged.
    UnprojectPixelIterative(px, depth.fx, depth.fy, depth.cx, depth.cy, 100, 0, 0, 0, 0, 0, p);
    EXPECT_FLOAT_EQ(p[0], (100.0f - depth.cx) / depth.fx * 800.0f);
    EXPECT_FLOAT_EQ(p[1], (50.0f - depth.cy) / depth.fy * 800.0f);
    EXPECT_EQ(p[2], 800.0f);
}

TEST(ProjectionFunctions, ColourBoundsAndInvalidDepth)
{
    const StreamCameraParams cam = ExactCamera();
    using Mapper = void (*)(const float*, int, float*, const StreamCameraParams&, const StreamCameraParams&);
    // The casts give the list one element type, so all four variants run through the same input
    // and expectations.
    for (Mapper map : {Mapper(MapDepthPixelsToColor), Mapper(MapDepthPixelsToColorInverse),
                       Mapper(MapDepthPixelsToColorInverseLinear), Mapper(MapDepthPixelsToColorLinear)}) {
        // depth 0, negative depth, the far corner (valid), one past it (not).
        const float in[] = {10, 10, 0, 10, 10, -5, 639, 479, 1, 640, 479, 1, 0, 0, 1};
        float out[10];
        // The fill value is neither a valid result here nor the -1 marker, so an entry that the
        // mapper skips without writing shows up as 7.
        std::fill(std::begin(out), std::end(out), 7.0f);
        map(in, 5, out, cam, cam);
        const float expected[] = {-1, -1, -1, -1, 639, 479, -1, -1, 0, 0};
        for (int i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    }
}

TEST(ProjectionFunctions, PointBehindTheColourCameraHasNoColourPixel)
{
    using Mapper = void (*)(const float*, int, float*, const StreamCameraParams&, const StreamCameraParams&);
    // The forward variants apply the pose, the inverse ones its inverse: put
    // the colour camera 2 m in front of the depth camera either way.
    const struct { Mapper map; float tz; } cases[] = {{MapDepthPixelsToColor, -2000.0f},
                                                      {MapDepthPixelsToColorLinear, -2000.0f},
                                                      {MapDepthPixelsToColorInverse, 2000.0f},
                                                      {MapDepthPixelsToColorInverseLinear, 2000.0f}};
    // The single point sits on the optical axis, at (0, 0, 1000). Adding -2000 in the forward
    // variants and subtracting 2000 in the inverse ones both give z = -1000. As x and y are 0,
    // dividing by that z would still give the valid pixel (320, 240), so only a test of the sign
    // yields -1.
    const StreamCameraParams depth = ExactCamera();
    const float in[] = {320, 240, 1000};
    for (const auto& c : cases) {
        StreamCameraParams color = ExactCamera();
        color.pose[14] = c.tz;
        float out[2] = {5, 5};
        c.map(in, 1, out, color, depth);
        EXPECT_EQ(out[0], -1.0f);
        EXPECT_EQ(out[1], -1.0f);
    }
}

TEST(ProjectionFunctions, TransformAndProjectModes)
{
    const StreamCameraParams cam = ExactCamera();
    // Points that land on pixels (0, 0) and (639, 479) at z = 1.
    const float pts[] = {-320.0f / 512, -240.0f / 512, 1, 319.0f / 512, 239.0f / 512, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case { int mode; float expected[6]; };
    // Mode 0 gives pixels, mode 1 scales them to 0..1 and mode 2 to -1..1. The divisor is the size
    // minus one: pixel 639 of a 640 wide image becomes 639 / 639 = 1, then 2 * 1 - 1 = 1.
    const Case cases[] = {{2, {-1, -1, 1, 1, 1, 1}}, {1, {0, 0, 1, 1, 1, 1}}, {0, {0, 0, 1, 639, 479, 1}}};
    for (const Case& c : cases) {
        float out[6];
        TransformAndProjectPoints(pts, 2, out, identity, c.mode, cam.width, cam.height, cam.fx, cam.fy, cam.cx, cam.cy,
                                  0, 0, 0, 0, 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << "mode " << c.mode << " value " << i;
    }
    // The pose moves the point before projection; z' is written.
    const float shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    const float p[] = {0, 0, 1};
    float out[3];
    TransformAndProjectPoints(p, 1, out, shifted, 0, 640, 480, 512, 512, 320, 240, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(out[2], 2.0f);
}

TEST(ProjectionFunctions, TransformAndProjectMatchesOpenCvWithDistortion)
{
    const StreamCameraParams depth = DepthCamera();
    const StreamCameraParams color = ColorCamera(true);
    std::vector<float> pts;
    std::vector<cv::Point3d> cvPts;
    for (int i = 0; i < 20; ++i) {
        // The points run from (-200, 150, 700) to (180, -135, 890) and so cross both sides of the
        // axis.
        const float p[3] = {-200.0f + 20.0f * i, 150.0f - 15.0f * i, 700.0f + 10.0f * i};
        pts.insert(pts.end(), p, p + 3);
        cvPts.emplace_back(p[0], p[1], p[2]);
    }
    std::vector<float> out(pts.size());
    // The colour camera's pose and size are combined with the depth camera's intrinsics and lens
    // on purpose: the function takes them as separate arguments. The coefficient order is k1, k2,
    // p1, p2, k3, unlike the order in which the cameras above are filled.
    TransformAndProjectPoints(pts.data(), 20, out.data(), color.pose, 0, color.width, color.height, depth.fx, depth.fy,
                              depth.cx, depth.cy, depth.k1, depth.k2, depth.p1, depth.p2, depth.k3);
    cv::Vec3d rvec;
    cv::Rodrigues(cv::Mat(R(color)), rvec);
    std::vector<cv::Point2d> expected;
    cv::projectPoints(cvPts, rvec, cv::Vec3d(color.pose[12], color.pose[13], color.pose[14]), K(depth), D(depth),
                      expected);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(out[3 * i], expected[i].x, 0.01);
        EXPECT_NEAR(out[3 * i + 1], expected[i].y, 0.01);
    }
}

TEST(ProjectionFunctions, ProjectionLeavesEntriesWithoutDepthUntouchedAndRaysAreLinear)
{
    const StreamCameraParams cam = DepthCamera();
    // The three points differ in z alone, so only the missing or negative depth can explain the
    // untouched entries. Unlike the depth pixel mappers, this function writes no -1, so a caller
    // has to fill the output beforehand.
    const float pts[] = {10, 20, 500, 10, 20, 0, 10, 20, -3};
    float out[6] = {9, 9, 9, 9, 9, 9};
    ProjectPointsWithDistortion(pts, 3, out, cam);
    EXPECT_NE(out[0], 9.0f);
    EXPECT_EQ(std::vector<float>(out + 2, out + 6), std::vector<float>(4, 9.0f));
    float kept[9] = {};
    // This form writes triples (u, v, z) instead of pairs, hence the larger buffer.
    ProjectPointsWithDistortionKeepDepth(pts, 1, kept, cam);
    EXPECT_EQ(kept[0], out[0]);
    EXPECT_EQ(kept[2], 500.0f);

    // One focal length right of the centre gives x = fx / fx = 1, two above it give y = -2. The
    // camera has distortion, so exact results show that the rays ignore it.
    const float pix[] = {cam.cx + cam.fx, cam.cy - 2 * cam.fy};
    float ray[3];
    PixelsToRays(pix, 1, ray, cam);
    EXPECT_FLOAT_EQ(ray[0], 1.0f);
    EXPECT_FLOAT_EQ(ray[1], -2.0f);
    EXPECT_EQ(ray[2], 1.0f);

    // Projecting then unprojecting returns the point.
    float back[3];
    const float uvz[3] = {out[0], out[1], 500.0f};
    UnprojectPixelIterative(uvz, cam.fx, cam.fy, cam.cx, cam.cy, 100, cam.k1, cam.k2, cam.p1, cam.p2, cam.k3, back);
    EXPECT_NEAR(back[0], 10.0f, 1e-3);
    EXPECT_NEAR(back[1], 20.0f, 1e-3);
}

// The four routes of texturing against OpenCV composed the same way, on a
// shot whose depth and colour lenses both distort.
TEST(ProjectionFunctions, TexturingRoutesMatchOpenCvOnADistortedShot)
{
    const StreamCameraParams depth = DepthCamera();
    const StreamCameraParams color = ColorCamera(true);
    const std::vector<float> in = DepthGrid();
    std::vector<cv::Point3d> pinholePoints;
    // These points skip the undistortion: (u - cx) / fx * z, as the pinhole routes compute them.
    for (size_t i = 0; i < in.size(); i += 3)
        pinholePoints.emplace_back((in[i] - depth.cx) / depth.fx * in[i + 2], (in[i + 1] - depth.cy) / depth.fy * in[i + 2],
                                   in[i + 2]);
    const std::vector<cv::Point3d> undistortedPoints = CvDepthPoints(in, depth);
    cv::Vec3d forward, inverse;
    cv::Rodrigues(cv::Mat(R(color)), forward);
    const cv::Matx33d Rt = R(color).t();
    cv::Rodrigues(cv::Mat(Rt), inverse);
    const cv::Vec3d t(color.pose[12], color.pose[13], color.pose[14]);
    const cv::Vec3d inverseT = -(Rt * t);
    using Route = void (*)(const float*, int, float*, const StreamCameraParams&, const StreamCameraParams&);
    struct Case
    {
        // undistort picks which depth points go to OpenCV; model picks the inverse pose together
        // with the colour lens, or else the forward pose without a lens.
        const char* name;
        Route route;
        bool undistort, model;
    };
    const Case cases[] = {{"ProjectPointsToPixels", ProjectPointsToPixels, true, false},
                          {"ProjectPointsToPixelsPinhole", ProjectPointsToPixelsPinhole, false, false},
                          {"ProjectPointsToPixelsWithModel", ProjectPointsToPixelsWithModel, true, true},
                          {"ProjectPointsToPixelsWithModelPinhole", ProjectPointsToPixelsWithModelPinhole, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> out(in.size() / 3 * 2);
        c.route(in.data(), int(in.size() / 3), out.data(), color, depth);
        std::vector<cv::Point2d> expected;
        cv::projectPoints(c.undistort ? undistortedPoints : pinholePoints, c.model ? inverse : forward,
                          c.model ? inverseT : t, K(color), c.model ? cv::Mat(D(color)) : cv::Mat(), expected);
        ExpectPixelsNear(out, expected, color, 0.02);
    }
    // UndistortPoint is the camera point of the undistorted pixel.
    float point[3] = {};
    // Only the grid's first triple, (5, 10, 615), is read. It lies near a corner, where the
    // distortion is strong.
    UndistortPoint(in.data(), point, depth.fx, depth.fy, depth.cx, depth.cy, 100, depth.k1, depth.k2, depth.p1,
                   depth.p2, depth.k3);
    EXPECT_NEAR(point[0], undistortedPoints[0].x, 1e-3);
    EXPECT_NEAR(point[1], undistortedPoints[0].y, 1e-3);
    EXPECT_EQ(point[2], in[2]);
}
