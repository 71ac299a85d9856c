// Calibration point sets: boards and spheres of device entries become sets,
// the rigid fit of two lists, the alignment of sets to a base set, the
// removal of corners without depth, and two rig sensors aligned by their
// board sets.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"

#include "Sources/Calibration/Sensor/RecChessboard.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Device/DeviceConfig.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "recorder/CalibrationDeviceEntry.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>

#include <Eigen/Geometry>

#include <cmath>
#include <random>

using namespace calibrig;
using namespace sensortest;
using calib::Vec3;

namespace {

// Each test starts with an empty log, since many checks look for a message or for its absence. The
// built-in settings are loaded once, before the first test.
class PointSets : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { LogCapture::Instance().Clear(); }
};

// Takes the upper left 3 x 3 of a row-major 4 x 4 matrix. The translation sits in elements 3, 7
// and 11 and is checked separately.
Eigen::Matrix3f Rotation(const float m[16])
{
    Eigen::Matrix3f R;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            R(r, c) = m[4 * r + c];
    return R;
}

// Computes R * p + t, the same convention as the matrices under test, so a list moved by this has
// R and t as its expected fit.
Vec3 Apply(const Eigen::Matrix3f& R, const Eigen::Vector3f& t, const Vec3& p)
{
    const Eigen::Vector3f q = R * Eigen::Vector3f(p.x, p.y, p.z) + t;
    return Vec3{q.x(), q.y(), q.z()};
}

// Four points, the smallest count the alignment to a base accepts. They are flat and symmetric,
// but points are paired by index, so the motion between two such lists is still unique.
std::vector<Vec3> Square()
{
    return {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}};
}

// Every point gets the same pixel sample with a valid depth, as the alignment tests look only at
// positions. The set keeps a pointer to the entry, whose transform receives the result, so the
// entry must outlive it.
SphereSet MakeSet(CalibrationDeviceEntry* entry, const std::vector<Vec3>& points)
{
    SphereSet set(entry);
    for (const Vec3& p : points)
        set.Add(p, calib::PixelSample(1, 2, 0.5f));
    return set;
}

// The depth repeats z, so both fields tell the same distance, and alpha is 255 like in the colours
// the sphere search is given.
RecPoint ColouredPoint(float x, float y, float z, uint8_t r, uint8_t g, uint8_t b)
{
    RecPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.r = r;
    p.g = g;
    p.b = b;
    p.a = 255;
    p.depth = z;
    return p;
}

// A cap of points on a sphere facing the camera.
void AddSphere(std::vector<RecPoint>& points, float cx, float cy, float cz, float radius, uint8_t r, uint8_t g,
               uint8_t b)
{
    // The 13 x 13 grid reaches 6/7 of the radius on each axis. Its middle point, i = j = 0, is the
    // one nearest the camera, at cz - radius, and carries pixel (100, 200), which the tests rely
    // on.
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j) {
            const float x = radius * i / 7.0f, y = radius * j / 7.0f;
            // Keeps the square root below positive. For example i = j = 5 gives 50/49 of the
            // squared radius and is dropped, while 4 and 5 give 41/49 and stay.
            if (x * x + y * y >= radius * radius)
                continue;
            RecPoint p = ColouredPoint(cx + x, cy + y, cz - std::sqrt(radius * radius - x * x - y * y), r, g, b);
            p.column = 100 + i;
            p.row = 200 + j;
            points.push_back(p);
        }
}

// What a camera at the origin sees of a sphere: the first hit of each ray of a
// pixel grid, so the far side of an off-axis sphere stays hidden. A wall at
// wallZ stands behind it (none when 0), in grey.
void AddSeenSphere(std::vector<RecPoint>& points, const Eigen::Vector3d& centre, double radius, double wallZ,
                   uint8_t r, uint8_t g, uint8_t b)
{
    const double step = 0.0025; // of the image plane at z = 1: 1.9e-4 at the sphere
    // 400 steps of 0.0025 reach 1.0 on the image plane, so the grid covers 45 degrees to each side
    // of the axis.
    for (int i = -400; i <= 400; ++i)
        for (int j = -400; j <= 400; ++j) {
            const Eigen::Vector3d ray = Eigen::Vector3d(i * step, j * step, 1.0).normalized();
            const double along = ray.dot(centre);
            // With a unit ray, the hits lie at along plus or minus the root of this value. It is
            // the squared radius less the squared distance of the centre from the ray, so it is
            // negative when the ray misses.
            const double gap = along * along - (centre.squaredNorm() - radius * radius);
            Eigen::Vector3d hit;
            bool onSphere = gap >= 0.0;
            // The smaller root is the front side, the only one a camera sees.
            if (onSphere)
                hit = ray * (along - std::sqrt(gap));
            else if (wallZ > 0.0)
                hit = ray * (wallZ / ray.z());
            else
                continue;
            // Only wall points within four radii of the centre are kept. That is enough grey
            // around the outline to disturb a search, without filling the cloud with the rest of
            // the wall.
            if ((hit - centre).norm() > 4.0 * radius)
                continue;
            RecPoint p = onSphere ? ColouredPoint(float(hit.x()), float(hit.y()), float(hit.z()), r, g, b)
                                  : ColouredPoint(float(hit.x()), float(hit.y()), float(hit.z()), 128, 128, 128);
            p.column = 400 + i;
            p.row = 400 + j;
            p.depth = float(hit.z());
            points.push_back(p);
        }
}

} // namespace

TEST_F(PointSets, DepthEntryBoardBecomesASetAndEveryAttemptKeepsItsBoard)
{
    RecordingSetup setup;
    const BoardTexture board = Board9x6();
    RecFrameSet set = BoardFrameSet(setup, MakeRayField(RegisteredImageCamera(setup)), board,
                                    RecordingPoses(setup, board, 1)[0], 3);
    CalibrationDeviceEntry entry(RecDeviceInfo("RIG-D1", RecDeviceInfo::DeviceType::Intel), 0);
    SensorCalibration calibration;
    EXPECT_FALSE(calibration.AddChessboardSet(entry, 9, 6, false)); // no frame set

    // Depth without an image: refused before any board is made, silently.
    RecFrameSet depthOnly = set;
    // Clearing the image of a copy leaves the full set intact for the successful call further
    // down.
    depthOnly.color.Clear();
    entry.frames = &depthOnly;
    EXPECT_FALSE(calibration.AddChessboardSet(entry, 9, 6, false));
    EXPECT_EQ(calibration.GetBoardCount(), 0);
    EXPECT_FALSE(LogCapture::Instance().Contains("chessboard"));

    // A failed search still adds a board.
    RecFrameSet blank = set;
    // An even grey image has no corners, so the call gets as far as the search and fails there.
    std::fill(blank.color.bytes.begin(), blank.color.bytes.end(), 180);
    entry.frames = &blank;
    EXPECT_FALSE(calibration.AddChessboardSet(entry, 9, 6, false));
    EXPECT_EQ(calibration.GetBoardCount(), 1);
    EXPECT_TRUE(LogCapture::Instance().Contains("Couldn't find chessboard corners for device RIG-D1"));
    // From here on board and set indices differ: the failed attempt took board 0 but no set, so
    // the next success is board 1 and set 0.
    EXPECT_EQ(calibration.GetSphereSetCount(), 0);

    entry.frames = &set;
    ASSERT_TRUE(calibration.AddChessboardSet(entry, 9, 6, false));
    EXPECT_EQ(calibration.GetBoardCount(), 2);
    ASSERT_EQ(calibration.GetSphereSetCount(), 1);
    const SphereSet& points = calibration.GetSphereSet(0);
    EXPECT_EQ(points.source, &entry);
    // A 9 x 6 board has 54 inner corners, and points and pixels must stay parallel lists, one
    // pixel sample per point.
    ASSERT_EQ(points.points.size(), 54u);
    ASSERT_EQ(points.pixels.size(), 54u);
    // Corner 7 stands for the rest: its position must go to the points, and its column and depth
    // to the pixel sample of the same index.
    const RecPoint& corner = calibration.GetBoard(1)->Points()[7];
    EXPECT_FLOAT_EQ(points.points[7].z, corner.z);
    EXPECT_EQ(points.pixels[7].column, corner.column);
    EXPECT_FLOAT_EQ(points.pixels[7].depth, corner.depth);
}

TEST_F(PointSets, ColourCameraEntryGetsAnEmptyCloudOfItsImageAndAFirstPointOffTheBoard)
{
    RecordingSetup small;
    small.imageSize = cv::Size(640, 480);
    const BoardTexture board = Board9x6();
    const CameraTruth camera = RegisteredImageCamera(small);
    RecFrameSet set = BoardFrameSet(small, MakeRayField(camera), board, RecordingPoses(small, board, 1)[0], 4);
    // The focal length travels with the image as an attribute, in pixels, and is taken from the
    // very camera the board was rendered with.
    set.color.info.SetAttribute("PROP_FOCAL_LENGTH_PX", camera.K(0, 0));
    set.depth.Clear(); // a colour camera brings no depth
    CalibrationDeviceEntry entry(RecDeviceInfo("WEB-1", RecDeviceInfo::DeviceType::Web), 1);
    entry.frames = &set;
    // Five old points are put in so that the empty cloud expected below shows a real reset and not
    // just the starting state.
    entry.pointCloud.points.resize(5);
    SensorCalibration calibration;
    ASSERT_TRUE(calibration.AddChessboardSet(entry, 9, 6, false));
    EXPECT_EQ(entry.pointCloud.GetPointCount(), 0);
    EXPECT_EQ(entry.pointCloud.width, 640);
    EXPECT_EQ(entry.pointCloud.height, 480);
    const RecChessboard& chessboard = *calibration.GetBoard(0);
    float d = 0, n[3];
    ASSERT_TRUE(chessboard.ComputePlane(d, n));
    const SphereSet& points = calibration.GetSphereSet(0);
    const RecPoint& first = chessboard.Points()[0];
    // Only the first point is moved, by 0.05 times the plane's normal, and the second stays where
    // the board has it. The set is therefore no longer flat, and code that reads point 0 must not
    // take it for the true corner.
    EXPECT_NEAR(points.points[0].x, first.x + 0.05f * n[0], 1e-6);
    EXPECT_NEAR(points.points[0].y, first.y + 0.05f * n[1], 1e-6);
    EXPECT_NEAR(points.points[0].z, first.z + 0.05f * n[2], 1e-6);
    EXPECT_FLOAT_EQ(points.points[1].x, chessboard.Points()[1].x);
}

TEST_F(PointSets, SphereSetNeedsEveryColourInItsOrder)
{
    CalibrationDeviceEntry entry;
    SensorCalibration calibration;
    EXPECT_FALSE(calibration.AddSphereSet(entry));
    EXPECT_TRUE(LogCapture::Instance().Contains("Camera don't have points"));

    std::vector<RecPoint> points;
    // The spheres are added as red, blue, green and later yellow, on purpose not in the order in
    // which the set must hold them.
    AddSphere(points, -0.03f, 0.0f, 0.06f, 0.005475f, 255, 0, 0);
    AddSphere(points, 0.03f, 0.0f, 0.065f, 0.005475f, 0, 0, 255);
    AddSphere(points, 0.0f, 0.03f, 0.07f, 0.005475f, 0, 255, 0);
    // The cloud receives a copy, so adding the yellow sphere to the list later has no effect until
    // the list is assigned again.
    entry.pointCloud.points = points;
    LogCapture::Instance().Clear();
    EXPECT_FALSE(calibration.AddSphereSet(entry));
    EXPECT_TRUE(LogCapture::Instance().Contains("Couldn't find yellow sphere"));
    EXPECT_FALSE(LogCapture::Instance().Contains("red sphere"));
    EXPECT_EQ(calibration.GetSphereSetCount(), 0);

    AddSphere(points, 0.0f, -0.03f, 0.075f, 0.005475f, 255, 255, 0);
    entry.pointCloud.points = points;
    ASSERT_TRUE(calibration.AddSphereSet(entry));
    ASSERT_EQ(calibration.GetSphereSetCount(), 1);
    const SphereSet& set = calibration.GetSphereSet(0);
    ASSERT_EQ(set.points.size(), 4u);
    // The set's order is red, yellow, blue, green, whatever the order in the cloud. Sets of two
    // devices are matched by index, so this order is what makes their points correspond.
    const float expected[4][3] = {{-0.03f, 0, 0.06f}, {0, -0.03f, 0.075f}, {0.03f, 0, 0.065f}, {0, 0.03f, 0.07f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(set.points[size_t(k)].x, expected[k][0], 1e-4) << k;
        EXPECT_NEAR(set.points[size_t(k)].y, expected[k][1], 1e-4) << k;
        EXPECT_NEAR(set.points[size_t(k)].z, expected[k][2], 1e-6) << k;
    }
    // The pixel sample belongs to the sphere's nearest point, the middle of its grid.
    EXPECT_EQ(set.pixels[0].column, 100);
    EXPECT_EQ(set.pixels[0].row, 200);
}

TEST_F(PointSets, SphereSearchTakesOnlyNearPointsOfTheExactColour)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    // The 7s and 9s are markers: after a failed search they must still be there, as the outputs
    // are written only on success.
    float centre[3] = {7, 7, 7};
    calib::PixelSample pixel(9, 9, 9.0f);
    RecPointCloud cloud;
    // 0.001 of 255 is less than one step: 254 is another colour.
    AddSphere(cloud.points, 0.0f, 0.0f, 0.3f + 0.005475f, 0.005475f, 254, 0, 0);
    EXPECT_FALSE(SensorCalibration::FindSphere(cloud, red, 0.001f, centre, pixel));
    EXPECT_EQ(centre[0], 7.0f);
    EXPECT_EQ(pixel.column, 9);
    // The tolerance is a fraction of the full range: 0.01 of 255 is 2.55 steps, so a red of 254
    // now passes.
    EXPECT_TRUE(SensorCalibration::FindSphere(cloud, red, 0.01f, centre, pixel));
    // Farther than 0.4 is no candidate.
    cloud.points.clear();
    // The front of this sphere is at 0.45 - 0.005475 = 0.444525, so even its nearest point is
    // beyond the limit.
    AddSphere(cloud.points, 0.0f, 0.0f, 0.45f, 0.005475f, 255, 0, 0);
    EXPECT_FALSE(SensorCalibration::FindSphere(cloud, red, 0.001f, centre, pixel));
    // The nearest candidate at 0.3: the centre a radius behind it.
    cloud.points.clear();
    // Placing the centre at 0.3 plus the radius puts the nearest point at exactly 0.3, so the
    // expected centre depth is 0.305475.
    AddSphere(cloud.points, 0.02f, -0.01f, 0.3f + 0.005475f, 0.005475f, 255, 0, 0);
    ASSERT_TRUE(SensorCalibration::FindSphere(cloud, red, 0.001f, centre, pixel));
    EXPECT_NEAR(centre[2], 0.305475f, 1e-6);
    EXPECT_NEAR(centre[0], 0.02f, 1e-4);
    EXPECT_NEAR(centre[1], -0.01f, 1e-4);
    EXPECT_EQ(pixel.column, 100);
    EXPECT_NEAR(pixel.depth, 0.3f, 1e-6);
}

TEST_F(PointSets, SphereCentreOffTheAxisIsTheSphereNotTheMiddleOfItsVisibleCap)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    // A wallZ of 0 means there is no wall, as in AddSeenSphere.
    struct Case
    {
        Eigen::Vector3d centre;
        double wallZ;
    };
    // The target's radius at the stand-in's distances (cloud units), off the
    // axis by up to 20 degrees, alone or touching a grey wall behind it.
    const Case cases[] = {
        {Eigen::Vector3d(0.0, 0.0, 0.075), 0.0},
        {Eigen::Vector3d(-0.016, -0.009, 0.075), 0.0},
        {Eigen::Vector3d(0.016, 0.010, 0.090), 0.0},
        {Eigen::Vector3d(0.016, 0.010, 0.090), 0.090 + 0.005},
    };
    for (const Case& c : cases) {
        RecPointCloud cloud;
        // In the last case the wall at 0.095 lies just before the sphere's back at 0.095475, so
        // grey points come right up to the red outline. They must not pull the centre.
        AddSeenSphere(cloud.points, c.centre, 0.005475, c.wallZ, 255, 0, 0);
        float centre[3] = {0, 0, 0};
        calib::PixelSample pixel;
        ASSERT_TRUE(SensorCalibration::FindSphere(cloud, red, 0.001f, centre, pixel));
        // The full distance is checked, not the depth alone. Off the axis the visible cap leans
        // towards the camera, so the mean of its points would lie closer to the axis than the true
        // centre and miss the limit.
        const Eigen::Vector3d found(centre[0], centre[1], centre[2]);
        // 1e-5 is 0.1 mm of the target at the cloud's scale.
        EXPECT_LT((found - c.centre).norm(), 1e-5) << c.centre.transpose() << " wall " << c.wallZ << ": "
                                                    << found.transpose();
    }
}

TEST_F(PointSets, RigidFitRecoversMotionsAndScale)
{
    // The fixed seed keeps the points the same from run to run, so a failure can be repeated.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-0.3f, 0.3f);
    std::vector<Vec3> cloud;
    for (int k = 0; k < 20; ++k)
        cloud.push_back(Vec3{spread(random), spread(random), 0.6f + spread(random)});
    // A 9 x 6 board's corners: a planar set.
    std::vector<Vec3> planar;
    // A flat list carries no spread along its normal, so a mirrored solution fits it as well as
    // the true one. The fit has to settle on the proper rotation.
    for (const cv::Point3f& c : InnerCorners(Board9x6()))
        planar.push_back(Vec3{c.x, c.y, c.z});
    // Holds one list and the motion applied to it. The second list is computed from them in the
    // loop, so R and t are themselves the expected result.
    struct Case
    {
        const char* name;
        std::vector<Vec3> A;
        Eigen::Matrix3f R;
        Eigen::Vector3f t;
    };
    const Case cases[] = {
        {"90 degrees about z", cloud, Eigen::AngleAxisf(float(M_PI / 2), Eigen::Vector3f::UnitZ()).toRotationMatrix(),
         Eigen::Vector3f(1, 2, 3)},
        {"moved board", planar,
         Eigen::AngleAxisf(2.5f, Eigen::Vector3f(0.3f, -1.0f, 0.4f).normalized()).toRotationMatrix(),
         Eigen::Vector3f(-0.2f, 0.1f, 0.7f)},
        {"half turn", planar, Eigen::AngleAxisf(float(M_PI), Eigen::Vector3f::UnitY()).toRotationMatrix(),
         Eigen::Vector3f(0.05f, 0, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> B;
        for (const Vec3& p : c.A)
            B.push_back(Apply(c.R, c.t, p));
        float T[16], S[16];
        ASSERT_TRUE(SensorCalibration::EstimateRigidTransform(c.A, B, false, T, S));
        EXPECT_LT((Rotation(T) - c.R).norm(), 1e-4f);
        EXPECT_NEAR(T[3], c.t.x(), 1e-4);
        EXPECT_NEAR(T[7], c.t.y(), 1e-4);
        EXPECT_NEAR(T[11], c.t.z(), 1e-4);
        // Without scaling, S must still be filled, with 1 on its diagonal.
        EXPECT_EQ(S[0], 1.0f);
        EXPECT_EQ(T[15], 1.0f);
    }

    // B = 2 A: the scale in S alone, the translation cB - R cA.
    std::vector<Vec3> doubled;
    for (const Vec3& p : cloud)
        doubled.push_back(Vec3{2 * p.x, 2 * p.y, 2 * p.z});
    // The scale is kept out of T, so T still holds a pure rotation. Since cB = 2 cA, T takes cA to
    // cA + cA = cB.
    float T[16], S[16];
    ASSERT_TRUE(SensorCalibration::EstimateRigidTransform(cloud, doubled, true, T, S));
    EXPECT_NEAR(S[0], 2.0f, 1e-4);
    EXPECT_NEAR(S[5], 2.0f, 1e-4);
    EXPECT_NEAR(S[10], 2.0f, 1e-4);
    EXPECT_EQ(S[15], 1.0f);
    EXPECT_EQ(S[1], 0.0f);
    EXPECT_LT((Rotation(T) - Eigen::Matrix3f::Identity()).norm(), 1e-4f);
    Eigen::Vector3f cA = Eigen::Vector3f::Zero();
    for (const Vec3& p : cloud)
        cA += Eigen::Vector3f(p.x, p.y, p.z);
    cA /= float(cloud.size());
    EXPECT_NEAR(T[3], cA.x(), 1e-4); // cB - cA = cA
    EXPECT_NEAR(T[11], cA.z(), 1e-4);

    // Lists too short or of different lengths leave the outputs alone.
    float untouched[16] = {7};
    const std::vector<Vec3> two(cloud.begin(), cloud.begin() + 2);
    EXPECT_FALSE(SensorCalibration::EstimateRigidTransform(two, two, false, untouched, S));
    // 19 points against 20: both lists are long enough, so only the difference in length can cause
    // the refusal.
    const std::vector<Vec3> shorter(cloud.begin(), cloud.end() - 1);
    EXPECT_FALSE(SensorCalibration::EstimateRigidTransform(cloud, shorter, false, untouched, S));
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST_F(PointSets, RigidFitEqualsUmeyamaOnNoisyLists)
{
    std::mt19937 random(9);
    // Both lists get their own noise, so no motion matches them exactly. The least-squares answer
    // then differs a little from R and t, which is why the reference is another solver and not the
    // motion itself.
    std::normal_distribution<float> noise(0.0f, 0.002f);
    const Eigen::Matrix3f R =
        Eigen::AngleAxisf(0.4f, Eigen::Vector3f(0.2f, 1.0f, -0.3f).normalized()).toRotationMatrix();
    const Eigen::Vector3f t(0.1f, -0.05f, 0.2f);
    std::vector<Vec3> A, B;
    std::vector<cv::Point3f> src, dst;
    for (const cv::Point3f& c : InnerCorners(Board9x6())) {
        const Vec3 a{c.x + noise(random), c.y + noise(random), 0.5f + noise(random)};
        Vec3 b = Apply(R, t, a);
        b.x += noise(random);
        b.y += noise(random);
        b.z += noise(random);
        A.push_back(a);
        B.push_back(b);
        src.emplace_back(a.x, a.y, a.z);
        dst.emplace_back(b.x, b.y, b.z);
    }
    float T[16], S[16];
    ASSERT_TRUE(SensorCalibration::EstimateRigidTransform(A, B, false, T, S));
    // The null scale pointer fixes the scale at 1 and the last argument demands a proper rotation,
    // which matches the fit above without scaling. The result is a 3 x 4 matrix of doubles,
    // rotation and translation side by side, like the first three rows of T.
    const cv::Mat umeyama = cv::estimateAffine3D(src, dst, nullptr, true);
    ASSERT_EQ(umeyama.rows, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(T[4 * r + c], umeyama.at<double>(r, c), 1e-4) << r << "," << c;
}

TEST_F(PointSets, SetsAlignToTheBaseByProperRotations)
{
    struct Case
    {
        const char* name;
        Eigen::Matrix3f R;
        Eigen::Vector3f t;
    };
    const Case cases[] = {
        {"shift", Eigen::Matrix3f::Identity(), Eigen::Vector3f(5, 0, 0)},
        {"quarter turn about z", Eigen::AngleAxisf(float(M_PI / 2), Eigen::Vector3f::UnitZ()).toRotationMatrix(),
         Eigen::Vector3f(1, -2, 0.5f)},
        // The first directions exactly opposite.
        {"half turn about z", Eigen::AngleAxisf(float(M_PI), Eigen::Vector3f::UnitZ()).toRotationMatrix(),
         Eigen::Vector3f(0.3f, 0.2f, -1)},
        // The first direction kept, the second one reversed.
        {"half turn about x", Eigen::AngleAxisf(float(M_PI), Eigen::Vector3f::UnitX()).toRotationMatrix(),
         Eigen::Vector3f(0, 2, 0)},
        {"tilted", Eigen::AngleAxisf(1.1f, Eigen::Vector3f(1, 2, 3).normalized()).toRotationMatrix(),
         Eigen::Vector3f(-0.4f, 0.7f, 0.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> moved;
        // The target is the base moved by R and t, so the transform stored in the target's entry
        // has to undo that motion.
        for (const Vec3& p : Square())
            moved.push_back(Apply(c.R, c.t, p));
        CalibrationDeviceEntry base, target;
        SphereSet baseSet = MakeSet(&base, Square());
        SphereSet targetSet = MakeSet(&target, moved);
        // Starts at -1 so that a result near 0 shows the error was really written.
        float error = -1.0f;
        ASSERT_TRUE(SensorCalibration::AlignSphereSetToBase(targetSet, baseSet, error));
        EXPECT_NEAR(error, 0.0f, 1e-4);
        // The inverse motion, a proper rotation.
        const Eigen::Matrix3f M = Rotation(target.transform);
        // The square is flat, so a mirrored matrix could also bring its points back. A determinant
        // of +1 rules that out, where a mirror would give -1.
        EXPECT_NEAR(M.determinant(), 1.0f, 1e-4);
        EXPECT_LT((M - c.R.transpose()).norm(), 1e-4f);
        // Moving the points back checks rotation and translation together, through the same
        // TransformPoint that other code applies to the stored matrix.
        for (size_t k = 0; k < 4; ++k) {
            const Vec3 back = calib::TransformPoint(target.transform, moved[k]);
            EXPECT_NEAR(back.x, Square()[k].x, 1e-4);
            EXPECT_NEAR(back.y, Square()[k].y, 1e-4);
            EXPECT_NEAR(back.z, Square()[k].z, 1e-4);
        }
        // The base defines the common frame, so its own transform must stay as it was.
        EXPECT_EQ(base.transform[3], 0.0f);
    }
    // The shift alone: translation by (-5, 0, 0).
    CalibrationDeviceEntry base, target;
    std::vector<Vec3> shifted;
    for (const Vec3& p : Square())
        shifted.push_back(Vec3{p.x + 5, p.y, p.z});
    SphereSet baseSet = MakeSet(&base, Square()), targetSet = MakeSet(&target, shifted);
    float error = -1.0f;
    ASSERT_TRUE(SensorCalibration::AlignSphereSetToBase(targetSet, baseSet, error));
    EXPECT_NEAR(target.transform[3], -5.0f, 1e-5);
    EXPECT_NEAR(target.transform[7], 0.0f, 1e-5);
}

TEST_F(PointSets, AlignmentNeedsFourPointsAndTwoSets)
{
    SensorCalibration calibration;
    EXPECT_FALSE(calibration.CalibrateSphereSets());
    EXPECT_TRUE(LogCapture::Instance().Contains("Should be >= 2 sphere sets"));

    CalibrationDeviceEntry base, target;
    SphereSet baseSet = MakeSet(&base, Square());
    std::vector<Vec3> three = Square();
    three.pop_back();
    SphereSet targetSet = MakeSet(&target, three);
    // The 9 marks the transform, to show that a refused alignment does not write to it.
    target.transform[3] = 9.0f;
    float error = -1.0f;
    LogCapture::Instance().Clear();
    EXPECT_FALSE(SensorCalibration::AlignSphereSetToBase(targetSet, baseSet, error));
    // The error is set to 0 even when the alignment is refused, so only the return value tells
    // success from failure.
    EXPECT_EQ(error, 0.0f);
    EXPECT_EQ(target.transform[3], 9.0f);
    EXPECT_TRUE(LogCapture::Instance().Contains("Should be 4 or more constoll points"));
}

TEST_F(PointSets, CornersWithoutDepthLeaveEverySet)
{
    SensorCalibration calibration;
    CalibrationDeviceEntry first, second;
    // Two sets of 54 corners, corner 7 without depth in the first and
    // corner 30 nearly without in the second.
    SphereSet a(&first), b(&second);
    // Each point's x is its corner index, so after the removal the x values tell which corners are
    // left. The depth of 0.00005 is not zero, but it must count as missing too.
    for (int k = 0; k < 54; ++k) {
        a.Add(Vec3{float(k), 0, 1}, calib::PixelSample(k, 0, k == 7 ? 0.0f : 0.5f));
        b.Add(Vec3{float(k), 1, 1}, calib::PixelSample(k, 1, k == 30 ? 0.00005f : 0.5f));
    }
    // The sets enter the object through the sphere road, then take the
    // corners.
    std::vector<RecPoint> points;
    // All four colours are needed, or AddSphereSet would refuse and there would be no sets to
    // overwrite.
    AddSphere(points, -0.03f, 0.0f, 0.06f, 0.005475f, 255, 0, 0);
    AddSphere(points, 0.0f, -0.03f, 0.075f, 0.005475f, 255, 255, 0);
    AddSphere(points, 0.03f, 0.0f, 0.065f, 0.005475f, 0, 0, 255);
    AddSphere(points, 0.0f, 0.03f, 0.07f, 0.005475f, 0, 255, 0);
    first.pointCloud.points = points;
    second.pointCloud.points = points;
    ASSERT_TRUE(calibration.AddSphereSet(first));
    ASSERT_TRUE(calibration.AddSphereSet(second));
    // The assignment replaces the whole set, source pointer included. Both sets were built with
    // the same entries, so the link to the entry stays right.
    calibration.GetSphereSet(0) = a;
    calibration.GetSphereSet(1) = b;

    calibration.NormalizeChessboardCorners();
    // The count is of corner indices, not points: two corners go, each from both sets, which makes
    // four points.
    EXPECT_TRUE(LogCapture::Instance().Contains("Normalized chessboard corners and removed 2 zero corners"));
    for (int s = 0; s < 2; ++s) {
        const SphereSet& set = calibration.GetSphereSet(s);
        ASSERT_EQ(set.points.size(), 52u);
        ASSERT_EQ(set.pixels.size(), 52u);
        // With corners 7 and 30 gone, index 7 holds corner 8 and index 29 holds corner 31. A
        // corner bad in one set has to leave the other as well, or the pairing by index would slip
        // from there on.
        EXPECT_EQ(set.points[7].x, 8.0f);
        EXPECT_EQ(set.points[29].x, 31.0f);
        EXPECT_EQ(set.pixels[29].column, 31);
    }
    EXPECT_EQ(calibration.GetSphereSet(1).source, &second);

    // The sets now agree after the fit of set 1 onto set 0 (a shift of y).
    EXPECT_TRUE(calibration.FindCalibration(1, 0));
    // Set 1 lies at y = 1 and set 0 at y = 0, so the fit has to move set 1 by -1 in y.
    EXPECT_NEAR(second.transform[7], -1.0f, 1e-4);
    EXPECT_NEAR(calibration.SphereSetRmsDistance(1, 0), 0.0f, 1e-4);
    // Sets of other sizes change nothing.
    calibration.GetSphereSet(1).points.pop_back();
    // With 51 points against 52 the call still returns true but fits nothing. The 3 marks the old
    // pose, which must remain, so a true result alone does not prove that a new pose was stored.
    second.transform[7] = 3.0f;
    EXPECT_TRUE(calibration.FindCalibration(1, 0));
    EXPECT_EQ(second.transform[7], 3.0f);
    // The distance uses the stored poses: set 1 is now at y = 1 + 3 = 4, set 0 at 0. The point
    // without a partner does not count.
    EXPECT_NEAR(calibration.SphereSetRmsDistance(1, 0), 4.0f, 1e-4);

    LogCapture::Instance().Clear();
    calibration.DumpSphereSets();
    EXPECT_TRUE(LogCapture::Instance().Contains("Dump sphere set 1"));
    // Set 0 keeps its 52 points, set 1 its 51, moved by their poses.
    EXPECT_TRUE(LogCapture::Instance().Contains("Point 51: 53.000000, 0.000000, 1.000000"));
    // Index 50 is corner 52, as two corners were removed before it. Only the start of the number
    // is matched because the fitted pose may change the last digits.
    EXPECT_TRUE(LogCapture::Instance().Contains("Point 50: 52.0"));
}

TEST_F(PointSets, PoseResidualsVanishAtTheTruePose)
{
    // One pair of lists with five points gives 15 residuals, three coordinates for each point.
    BiVector<PointListPair> pairs(1);
    for (int k = 0; k < 5; ++k) {
        pairs[0].first.PushBack(Vec3{float(k), 1, 2});
        pairs[0].second.PushBack(Vec3{float(k), 1, 2});
    }
    // The last three values are the translation and the first four describe a turn, here none.
    const float identity[7] = {0, 0, 1, 0, 0, 0, 0};
    float residuals[15];
    // The 9s make sure that the zeros expected below were written by the call.
    std::fill(residuals, residuals + 15, 9.0f);
    PosePointResiduals(identity, residuals, &pairs);
    for (float r : residuals)
        EXPECT_EQ(r, 0.0f);
    // A shift of the second list shows in every point.
    const float shifted[7] = {0, 0, 1, 0, 0.5f, 0, 0};
    PosePointResiduals(shifted, residuals, &pairs);
    // Elements 0 and 12 are the x differences of the first and the last point, so both ends of the
    // list feel the shift.
    EXPECT_FLOAT_EQ(residuals[0], 0.5f);
    EXPECT_FLOAT_EQ(residuals[12], 0.5f);

    // Pixel residuals against the camera's own projection.
    DeviceConfig camera;
    camera.valid = true;
    camera.fx = camera.fy = 600;
    camera.cx = 320;
    camera.cy = 240;
    BiVector<calib::Vec3> model;
    BiVector<calib::Vec2> observed;
    for (int k = 0; k < 3; ++k) {
        model.PushBack(Vec3{0.01f * k, -0.02f * k, 0.5f});
        // The observed pixels come from the camera's own projection, so the test holds the
        // residuals to that function's axes and signs and not to fixed pixel values.
        const DeviceConfig::Point2 uv = camera.ProjectPoint(0.01f * k, -0.02f * k, 0.5f);
        observed.PushBack(calib::Vec2{uv.u, uv.v});
    }
    // The data holds only pointers, so the lists and the camera must live until the residuals are
    // computed.
    PosePixelData data;
    data.observed = &observed;
    data.model = &model;
    data.camera = &camera;
    float pixelResiduals[6] = {9, 9, 9, 9, 9, 9};
    PosePixelResiduals(identity, pixelResiduals, &data);
    for (float r : pixelResiduals)
        EXPECT_NEAR(r, 0.0f, 1e-3);
    const float v[3] = {3, 4, 12};
    // The root of 9 + 16 + 144 = 169 is 13.
    EXPECT_FLOAT_EQ(Vec3Length(v), 13.0f);
}

TEST_F(PointSets, TwoRigSensorsAlignByTheirBoardSetsAsTheirPlacementSays)
{
    const BoardTexture board = Board9x6();
    RecordingSetup first;
    RecordingSetup second;
    // A serial of its own keeps the second sensor apart from the first, as the two setups are
    // otherwise alike.
    second.serial = "RIG-D2";
    simscene::Extrinsic placement;
    placement.rotation = Eigen::AngleAxisd(0.06, Eigen::Vector3d(0.1, 1.0, -0.2).normalized()).toRotationMatrix();
    placement.translation = Eigen::Vector3d(-0.03, 0.01, 0.015);
    const std::vector<Pose> poses = RecordingPoses(first, board, 3);
    RecVideo video;
    // The returned value is the timeline's index, which the test then uses as the device index
    // throughout.
    ASSERT_EQ(AddBoardTimeline(video, first, board, poses), 0);
    ASSERT_EQ(AddBoardTimeline(video, second, board, poses, placement), 1);

    // One board pose gives 54 corners per sensor; three poses together hold
    // the rotation well.
    CalibrationDeviceEntry entries[2] = {CalibrationDeviceEntry(video.GetDeviceInfo(0), 0),
                                         CalibrationDeviceEntry(video.GetDeviceInfo(1), 1)};
    SensorCalibration calibration;
    std::vector<SphereSet> merged(2);
    for (int d = 0; d < 2; ++d) {
        // These sets are built without an entry, so the source is set by hand. The fit writes its
        // pose into the entry behind it.
        merged[size_t(d)].source = &entries[d];
        for (size_t n = 0; n < poses.size(); ++n) {
            entries[d].frames = video.GetFrameSet(d, int(n));
            ASSERT_TRUE(calibration.AddChessboardSet(entries[d], 9, 6, false)) << d << " " << n;
            // The newest set is the last one. The reference is fetched anew on each pass and its
            // points are copied out before another set is added.
            const SphereSet& set = calibration.GetSphereSet(calibration.GetSphereSetCount() - 1);
            ASSERT_EQ(set.points.size(), 54u);
            // Both sensors see the board from the same side: the search
            // order agrees, so corner k is one board corner in both.
            for (size_t k = 0; k < 54; ++k)
                merged[size_t(d)].Add(set.points[k], set.pixels[k]);
        }
    }
    EXPECT_EQ(calibration.GetSphereSetCount(), 6);
    // A run's sets are one per device: each device's set holds its corners
    // of all three poses.
    SensorCalibration fit;
    for (int d = 0; d < 2; ++d) {
        // The first pose's board is added only to create a set for each device in the right order.
        // It is then replaced by the merged set of 3 * 54 = 162 corners.
        entries[d].frames = video.GetFrameSet(d, 0);
        ASSERT_TRUE(fit.AddChessboardSet(entries[d], 9, 6, false));
        fit.GetSphereSet(d) = merged[size_t(d)];
    }
    // Corners that lack depth in either sensor must go before the fit, since one bad point would
    // pull the whole pose.
    fit.NormalizeChessboardCorners();
    ASSERT_TRUE(fit.FindCalibration(1, 0));

    // The truth in the conversion's frame: first-sensor points p1 =
    // R^T (p2 - t), x and y negated, in units of "MAX_DEPTH" / 1000 metres.
    const Eigen::Matrix3d flipXY = Eigen::Vector3d(-1, -1, 1).asDiagonal();
    // The flip is its own inverse, so placing it on both sides carries the rotation over to the
    // cloud's axes. The translation needs it once, and is turned from metres into cloud units.
    const Eigen::Matrix3d R = flipXY * placement.rotation.transpose() * flipXY;
    const Eigen::Vector3d t = flipXY * (-(placement.rotation.transpose() * placement.translation)) *
                              (1000.0 / first.maxDepth);
    const Eigen::Matrix3f found = Rotation(entries[1].transform);
    // The angle of R^T times the found rotation is the single turn that separates them, limited
    // here to 0.2 degrees.
    const Eigen::AngleAxisd difference(R.transpose() * found.cast<double>());
    EXPECT_LT(difference.angle(), 0.2 * M_PI / 180.0);
    const Eigen::Vector3d translation(entries[1].transform[3], entries[1].transform[7], entries[1].transform[11]);
    // Multiplying by maxDepth / 1000 turns cloud units back into metres, so both limits of 0.002
    // are 2 mm.
    EXPECT_LT((translation - t).norm() * first.maxDepth / 1000.0, 0.002);
    EXPECT_LT(fit.SphereSetRmsDistance(1, 0) * first.maxDepth / 1000.0, 0.002);
    // Device 0 is the base of the fit, so its transform must not have moved.
    EXPECT_TRUE(entries[0].transform[3] == 0.0f);
}
