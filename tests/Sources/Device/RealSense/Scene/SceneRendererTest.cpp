/*
 * Renders depth, colour and infrared pictures and checks them against the known geometry of the
 * scene. Depth is unprojected through the same lens and compared with the wall and sphere it
 * should show, and a checkered wall ties depth and colour together through an extrinsic. The
 * remaining tests cover the depth range, repeatability across thread counts, the noise statistics
 * and infrared shading. Scene lengths are in metres while depth pixels are in whole millimetres.
 */
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"

#include "tests/Sources/Device/RealSense/Scene/SceneFits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using simscene::Distortion;
using simscene::Intrinsics;
using simscene::View;

constexpr double kPi = 3.14159265358979323846;

// Fills frame, time and pose from one frame number so that they agree. The view keeps a pointer to
// the scene, so the scene has to outlive it.
View BuiltInView(const simscene::Scene& scene, const Intrinsics& lens, int64_t frame = 0)
{
    View view;
    view.scene = &scene;
    view.frame = frame;
    view.time = simscene::FrameTime(frame);
    view.pose = simscene::BuiltInPath().PoseOfFrame(frame);
    view.lens = lens;
    return view;
}

struct LensCase
{
    const char* name;
    Intrinsics lens;
};

// GoogleTest finds this overload by its name and prints the lens name in messages instead of the
// raw bytes of the struct.
void PrintTo(const LensCase& c, std::ostream* os)
{
    *os << c.name;
}

class BuiltInSceneFit : public ::testing::TestWithParam<LensCase>
{
};

// Frame 0 looks straight at the sphere (0.8 m) in front of the wall (1.5 m).
TEST_P(BuiltInSceneFit, DepthFitsWallAndSphereWithinOneMillimetre)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Intrinsics& lens = GetParam().lens;
    const std::vector<uint16_t> depth = simscene::RenderDepth(BuiltInView(scene, lens), simscene::RenderOptions());
    ASSERT_EQ(depth.size(), size_t(lens.width) * lens.height);

    const std::vector<Eigen::Vector3d> points = velmoratest::Unproject(depth, lens);
    std::vector<Eigen::Vector3d> wall;
    std::vector<Eigen::Vector3d> sphere;
    // At frame 0 the camera is at the origin and unrotated, so scene coordinates and camera
    // coordinates are the same here.
    const Eigen::Vector3d sphereCenter(0.0, 0.0, 0.8);
    for (const Eigen::Vector3d& p : points) {
        // The wall is at 1.5 m and the sphere has a radius of 0.15 m, so both limits leave a
        // margin. Points that meet neither condition belong to other objects and are ignored.
        if (p.z() > 1.4)
            wall.push_back(p);
        else if ((p - sphereCenter).norm() < 0.2)
            sphere.push_back(p);
    }
    // Without these counts the loops below could pass on empty sets.
    ASSERT_GT(wall.size(), points.size() / 2);
    ASSERT_GT(sphere.size(), 300u);

    // Rounding to whole millimetres already costs up to half a millimetre, so the bound leaves
    // little room for any other error.
    for (const Eigen::Vector3d& p : wall)
        ASSERT_NEAR(p.z(), 1.5, 0.001) << p.transpose();
    Eigen::Vector3d center;
    double radius = 0.0;
    // The fit does not know the true sphere, so a wrong scale or offset would show up in its
    // centre or radius. The loop after it then tests single points, which a good average fit could
    // hide.
    velmoratest::FitSphere(sphere, center, radius);
    EXPECT_NEAR(radius, 0.15, 0.001);
    EXPECT_NEAR((center - sphereCenter).norm(), 0.0, 0.001);
    for (const Eigen::Vector3d& p : sphere)
        ASSERT_NEAR((p - sphereCenter).norm(), 0.15, 0.001) << p.transpose();
}

// The lenses vary size, field of view and distortion, including an odd-sized picture with no
// middle pixel shared by the others. The name becomes part of the test name, so it must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lenses, BuiltInSceneFit,
    ::testing::Values(
        LensCase{"R200", simscene::IntrinsicsFromFov(628, 468, 59, 46)},
        LensCase{"F200", simscene::IntrinsicsFromFov(640, 480, 73, 59)},
        LensCase{"InverseDistorted", simscene::IntrinsicsFromFov(628, 468, 59, 46, Distortion::InverseBrownConrady,
                                                                 {{0.14, -0.21, 0.003, -0.002, 0.08}})},
        LensCase{"OddSize", simscene::IntrinsicsFromFov(97, 61, 80, 60, Distortion::InverseBrownConrady,
                                                        {{-0.05, 0.02, 0.0, 0.0, 0.0}})}),
    [](const ::testing::TestParamInfo<LensCase>& info) { return std::string(info.param.name); });

TEST(SceneRenderer, DepthOutsideTheRangeReadsZero)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    simscene::RenderOptions options;
    options.maxDepth = 1.0; // the wall is beyond, the sphere within
    const Intrinsics lens = simscene::IntrinsicsFromFov(64, 48, 59, 46);
    const std::vector<uint16_t> depth = simscene::RenderDepth(BuiltInView(scene, lens), options);
    EXPECT_EQ(depth[0], 0); // corner: wall
    // The front of the sphere is at 0.8 - 0.15 = 0.65 m, which is 650 in the picture.
    EXPECT_NEAR(depth[24 * 64 + 32], 650, 1); // centre: front of the sphere
    // A default View has been given no scene, and the answer is an empty picture.
    EXPECT_TRUE(simscene::RenderDepth(View(), options).empty());
}

// A textured wall seen at an angle: every depth pixel carried through the
// extrinsic lands on a colour pixel showing the checker cell of its point.
TEST(SceneRenderer, DepthAndColourAgreeThroughTheExtrinsic)
{
    simscene::Scene scene;
    simscene::Primitive wall;
    wall.center = Eigen::Vector3d(0.0, 0.0, 1.2);
    wall.normal = Eigen::Vector3d(0.0, 0.0, -1.0);
    // White and black cells of 0.1 m, so a colour pixel tells directly which kind of cell it
    // shows.
    wall.texture = simscene::Texture{Eigen::Vector3d(1, 1, 1), Eigen::Vector3d(0, 0, 0), 0.1};
    scene.primitives.push_back(wall);

    View depthView;
    depthView.scene = &scene;
    depthView.pose.rotation = Eigen::AngleAxisd(20.0 * kPi / 180.0, Eigen::Vector3d::UnitY()).toRotationMatrix();
    depthView.lens = simscene::IntrinsicsFromFov(320, 240, 59, 46, Distortion::InverseBrownConrady,
                                                 {{0.1, -0.05, 0.001, 0.0, 0.0}});
    simscene::Extrinsic extrinsic;
    extrinsic.translation = Eigen::Vector3d(0.025, 0.0, 0.0);
    extrinsic.rotation = Eigen::AngleAxisd(2.0 * kPi / 180.0, Eigen::Vector3d::UnitX()).toRotationMatrix();
    View colorView = depthView;
    // The colour camera is placed by the same extrinsic that carries the points below, so an error
    // in its direction would make the two pictures disagree.
    colorView.pose = simscene::SecondCameraPose(depthView.pose, extrinsic);
    colorView.lens = simscene::IntrinsicsFromFov(640, 360, 70, 43, Distortion::BrownConrady,
                                                 {{-0.08, 0.04, 0.0005, 0.0005, 0.0}});

    const simscene::RenderOptions options;
    const std::vector<uint16_t> depth = simscene::RenderDepth(depthView, options);
    const std::vector<uint8_t> color = simscene::RenderColor(colorView, options);
    int compared = 0;
    for (int r = 0; r < depthView.lens.height; r += 3) {
        for (int c = 0; c < depthView.lens.width; c += 3) {
            const uint16_t mm = depth[size_t(r) * depthView.lens.width + c];
            // The wall has to fill the whole depth view, so a zero would be an error and not
            // background.
            ASSERT_NE(mm, 0);
            const Eigen::Vector3d p = simscene::DeprojectPoint(depthView.lens, c, r, mm / 1000.0);
            const Eigen::Vector3d world = depthView.pose.ToWorld(p);
            // Skip points near a cell border: depth is quantised to 1 mm.
            const double a = -world.x() / 0.1, b = world.y() / 0.1;
            // The margin of 0.08 of a cell is 8 mm, more than depth rounding can shift a point
            // sideways.
            if (std::fabs(a - std::round(a)) < 0.08 || std::fabs(b - std::round(b)) < 0.08)
                continue;
            // The parity of the two cell numbers gives the colour. For a = -1.5 and b = 0.5 the
            // floors are -2 and 0, an even sum, so the cell is white. floor is needed because a
            // plain cast would merge the cells on both sides of zero.
            const bool dark = (static_cast<long>(std::floor(a)) + static_cast<long>(std::floor(b))) & 1;
            Eigen::Vector2d px;
            ASSERT_TRUE(simscene::Project(colorView.lens, extrinsic.rotation * p + extrinsic.translation, px));
            // Whole coordinates are pixel centres, so the nearest pixel is found by rounding, not
            // by cutting off.
            const int cc = int(std::lround(px.x())), cr = int(std::lround(px.y()));
            // The two views do not cover the same part of the wall, so a point may fall outside
            // the colour picture.
            if (cc < 0 || cr < 0 || cc >= colorView.lens.width || cr >= colorView.lens.height)
                continue;
            const uint8_t* bgra = &color[(size_t(cr) * colorView.lens.width + cc) * 4];
            ASSERT_EQ(bgra[0], dark ? 0 : 255) << "depth pixel " << c << "," << r;
            ASSERT_EQ(bgra[3], 255);
            ++compared;
        }
    }
    // About 8560 depth pixels are visited; this makes sure that the skips above have not removed
    // most of the test.
    EXPECT_GT(compared, 3000);
}

TEST(SceneRenderer, RunsAreByteIdenticalWhateverTheThreads)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Intrinsics lens = simscene::IntrinsicsFromFov(200, 150, 59, 46, Distortion::InverseBrownConrady,
                                                        {{0.1, 0.0, 0.0, 0.0, 0.0}});
    const View view = BuiltInView(scene, lens, 45); // the box has turned
    simscene::RenderOptions one;
    one.threads = 1;
    one.noiseSigmaMm = 3.0;
    one.seed = 77;
    // A copy of the single-thread options, so the number of threads is the only difference. Noise
    // is switched on because it is the part most likely to depend on the order of the work.
    simscene::RenderOptions many = one;
    many.threads = 7;
    EXPECT_EQ(simscene::RenderDepth(view, one), simscene::RenderDepth(view, many));
    EXPECT_EQ(simscene::RenderColor(view, one), simscene::RenderColor(view, many));
    EXPECT_EQ(simscene::RenderInfrared(view, one), simscene::RenderInfrared(view, many));

    simscene::RenderOptions otherSeed = many;
    otherSeed.seed = 78;
    EXPECT_NE(simscene::RenderDepth(view, many), simscene::RenderDepth(view, otherSeed));
    // Only the frame number changes while time and pose stay the same. The scene is therefore
    // identical, and a difference can come only from the noise.
    View nextFrame = view;
    nextFrame.frame += 1;
    EXPECT_NE(simscene::RenderDepth(view, many), simscene::RenderDepth(nextFrame, many))
        << "noise must change from frame to frame";
}

TEST(SceneRenderer, NoiseHasTheSetSigmaAndNoBias)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Intrinsics lens = simscene::IntrinsicsFromFov(320, 240, 59, 46);
    const View view = BuiltInView(scene, lens);
    simscene::RenderOptions noisy;
    noisy.noiseSigmaMm = 4.0;
    noisy.seed = 5;
    // Same view and default options, so subtracting this picture pixel by pixel leaves the noise.
    const std::vector<uint16_t> clean = simscene::RenderDepth(view, simscene::RenderOptions());
    const std::vector<uint16_t> withNoise = simscene::RenderDepth(view, noisy);
    double sum = 0.0, sumSq = 0.0;
    int n = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        // Pixels without depth have no value to compare with and would distort the mean.
        if (!clean[i])
            continue;
        const double d = double(withNoise[i]) - double(clean[i]);
        sum += d;
        sumSq += d * d;
        ++n;
    }
    ASSERT_GT(n, 50000);
    // With more than 50000 samples at a sigma of 4 the mean is uncertain by less than 0.02, so the
    // limit of 0.1 catches a bias without failing by chance. Rounding to millimetres widens the
    // spread only by about 0.02.
    const double mean = sum / n;
    EXPECT_NEAR(mean, 0.0, 0.1);
    EXPECT_NEAR(std::sqrt(sumSq / n - mean * mean), 4.0, 0.15);
}

TEST(SceneRenderer, InfraredIsBrighterNearAndFacingTheCamera)
{
    const simscene::Scene scene = simscene::BuiltInScene();
    const Intrinsics lens = simscene::IntrinsicsFromFov(64, 48, 59, 46);
    const std::vector<uint8_t> ir = simscene::RenderInfrared(BuiltInView(scene, lens), simscene::RenderOptions());
    ASSERT_EQ(ir.size(), 64u * 48u);
    const int sphereFront = ir[24 * 64 + 32];
    EXPECT_GT(sphereFront, 0);
    // Towards the sphere's rim the surface turns away from the light.
    const int rim = ir[24 * 64 + 32 + 9];
    EXPECT_LT(rim, sphereFront);
}

} // namespace
