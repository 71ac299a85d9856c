// The plane-patch search of a depth frame (one plane per 40 x 40 block, every
// pixel tested against it) against one RANSAC plane of Open3D and of PCL on
// the same points, and the conic-fit rim finder against OpenCV's ellipse
// fits of the same contours. Counters: the plane's angle error (degrees) and
// the ellipse centre's error (pixels).

#include "tests/Sources/Device/FakeDevice.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "turntable/cylinder/CylinderDetector.h"
#include "turntable/cylinder/CylinderSetup.h"
#include "turntable/cylinder/RimEllipseFinder.h"

#include <benchmark/benchmark.h>
#include <open3d/geometry/PointCloud.h>
#include <opencv2/imgproc.hpp>
#include <pcl/ModelCoefficients.h>
#include <pcl/point_types.h>
#include <pcl/segmentation/sac_segmentation.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
// The camera's intrinsics and the scene's rays both use these values. They must stay the same for
// both, or the detector would rebuild the depth picture with a different geometry and the angle
// error would mean nothing.
constexpr float kF = 580.0f, kCx = 320.0f, kCy = 240.0f;
constexpr double kDegrees = 180.0 / 3.14159265358979;

class BenchCamera : public velmoratest::FakeDevice
{
public:
    BenchCamera()
        : FakeDevice("bench-cam", 9)
    {
        RecFrameInfo depth;
        depth.Init("bench-cam", kWidth, kHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
        GetDepthFrame()->SetFormat(this, depth);
        GetColorFrame()->SetFormat(this, depth);
    }
    // Codes 42 to 45 pick the focal length twice, then the centre's x and y: 44 reads values[2],
    // which is 320. Any other code leaves *out as it was.
    void GetIntrinsic(int code, float* out) override
    {
        const float values[4] = {kF, kF, kCx, kCy};
        if (code >= 42 && code <= 45)
            *out = values[code - 42];
    }
};

// A table 20 degrees off facing the camera at 0.9 m with a disc of radius
// 0.15 m lifted 0.2 m off it towards the camera; 1 mm depth noise.
struct DepthScene
{
    // A unit vector, 0.349066 rad being 20 degrees. Its negative z points back to the camera, so
    // adding 0.2 * up brings the disc nearer.
    Eigen::Vector3d up{0.0, std::sin(0.349066), -std::cos(0.349066)};
    std::vector<std::uint16_t> depth = std::vector<std::uint16_t>(size_t(kWidth) * kHeight, 0);
    std::vector<Eigen::Vector3d> points;

    DepthScene()
    {
        // A fixed seed, so the noise repeats from run to run.
        std::mt19937 twister(3);
        std::normal_distribution<double> noise(0.0, 0.001);
        const Eigen::Vector3d base(0.0, 0.0, 0.9);
        const Eigen::Vector3d top = base + 0.2 * up;
        for (int v = 0; v < kHeight; ++v)
            for (int u = 0; u < kWidth; ++u) {
                // The ray has z = 1, so the factor s that scales it to a plane is the depth in
                // metres. Image rows run downwards while y runs up, hence kCy - v.
                const Eigen::Vector3d ray((u - kCx) / kF, (kCy - v) / kF, 1.0);
                // The disc's plane is tried first, and a hit more than 0.15 m from its centre
                // falls back to the table. The middle pixel gives s = 0.687, about 0.07 m from the
                // centre, so it stays on the disc; the table there would be at 0.9.
                double s = up.dot(top) / up.dot(ray);
                if ((s * ray - top).norm() > 0.15)
                    s = up.dot(base) / up.dot(ray);
                const double z = s + noise(twister);
                // The depth picture is rounded to whole millimetres, while the points keep the
                // unrounded depth.
                depth[size_t(v) * kWidth + u] = std::uint16_t(std::lround(z * 1000.0));
                points.push_back(ray * z);
            }
    }
    // The sign of the normal does not matter, and min keeps a rounding excess over 1 from making
    // acos return NaN. Table and disc are parallel, so finding either plane gives a small error.
    double AngleError(const Eigen::Vector3d& n) const { return std::acos(std::min(1.0, std::fabs(n.normalized().dot(up)))) * kDegrees; }
};

// Built at the first call and then shared. The benchmarks call it before their loops, so building
// it is not timed.
const DepthScene& Scene()
{
    static const DepthScene scene;
    return scene;
}

void BM_PlanePatchSearch(benchmark::State& state)
{
    const DepthScene& scene = Scene();
    auto camera = std::make_shared<BenchCamera>();
    CylinderSetup setup;
    setup.Start(camera);
    Settings::AutomaticTable().TableType = 2;
    ComplexFrame frame;
    // Points into the shared scene, which lives until the program ends. The size is 640 x 480
    // pixels of two bytes, 614400.
    frame.depth = scene.depth.data();
    frame.depthWidth = kWidth;
    frame.depthHeight = kHeight;
    frame.depthBytes = kWidth * kHeight * 2;
    // One detector serves all iterations, and its result is read from the setup afterwards, so the
    // error describes the state after the last one.
    for (auto _ : state)
        setup.Detector().DetectInDepthFrame(frame);
    const QVector4D plane = setup.GetTablePlane();
    state.counters["angle_error_deg"] = scene.AngleError(Eigen::Vector3d(plane.x(), plane.y(), plane.z()));
}
BENCHMARK(BM_PlanePatchSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Open3DSegmentPlane(benchmark::State& state)
{
    const DepthScene& scene = Scene();
    open3d::geometry::PointCloud cloud(scene.points);
    Eigen::Vector4d plane = Eigen::Vector4d::Zero();
    for (auto _ : state) {
        // Planes through 3 sampled points, a 0.01 m inlier distance and 1000 iterations. The PCL
        // row uses the same distance and iteration limit; change them together.
        auto result = cloud.SegmentPlane(0.01, 3, 1000);
        plane = std::get<0>(result);
        benchmark::DoNotOptimize(plane);
    }
    state.counters["angle_error_deg"] = scene.AngleError(plane.head<3>());
}
BENCHMARK(BM_Open3DSegmentPlane)->Unit(benchmark::kMillisecond);

void BM_PclSacSegmentation(benchmark::State& state)
{
    const DepthScene& scene = Scene();
    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    for (const Eigen::Vector3d& p : scene.points)
        cloud->push_back(pcl::PointXYZ(float(p.x()), float(p.y()), float(p.z())));
    pcl::SACSegmentation<pcl::PointXYZ> segmentation;
    segmentation.setModelType(pcl::SACMODEL_PLANE);
    segmentation.setMethodType(pcl::SAC_RANSAC);
    segmentation.setDistanceThreshold(0.01);
    segmentation.setMaxIterations(1000);
    segmentation.setInputCloud(cloud);
    pcl::ModelCoefficients coefficients;
    pcl::PointIndices inliers;
    for (auto _ : state) {
        segmentation.segment(inliers, coefficients);
        benchmark::DoNotOptimize(coefficients);
    }
    const auto& c = coefficients.values;
    // PCL leaves the coefficients empty when it finds no plane. The -1 marks that case, as a real
    // angle is never negative.
    state.counters["angle_error_deg"] = c.size() >= 3 ? scene.AngleError(Eigen::Vector3d(c[0], c[1], c[2])) : -1.0;
}
BENCHMARK(BM_PclSacSegmentation)->Unit(benchmark::kMillisecond);

// The colour detection's working image with a turntable top.
const cv::Point2f kTopCentre(238.0f, 141.0f);
// cv::Mat takes rows first, so the image is 480 wide and 270 high. The ellipse's sizes are full
// axes, not half ones, and the grey rectangle adds edges well away from it.
cv::Mat TopImage()
{
    cv::Mat image(270, 480, CV_8UC3, cv::Scalar(40, 50, 40));
    cv::ellipse(image, cv::RotatedRect(kTopCentre, cv::Size2f(190, 130), 8), cv::Scalar(70, 210, 235), cv::FILLED);
    cv::rectangle(image, cv::Rect(20, 20, 60, 40), cv::Scalar(200, 200, 200), cv::FILLED);
    return image;
}

void BM_RimEllipseFinder(benchmark::State& state)
{
    const cv::Mat image = TopImage();
    std::mt19937 seeds(5);
    cv::Point2f centre;
    for (auto _ : state) {
        // Construction is timed along with Find. The generator lives outside the loop, so
        // iterations draw different seeds, yet the whole sequence repeats in every run.
        RimEllipseFinder finder(image, 250, 300, RimEllipseParams(), [&seeds] { return unsigned(seeds()); });
        finder.Find();
        centre = finder.GetCenter();
    }
    state.counters["centre_error_px"] = cv::norm(centre - kTopCentre);
}
BENCHMARK(BM_RimEllipseFinder)->Unit(benchmark::kMillisecond);

// The finder's own curves, each fitted at once; the longest curve's fit.
template <typename Fit>
void FitCurves(benchmark::State& state, Fit fit)
{
    const cv::Mat image = TopImage();
    // The curves are read without a call of Find, and before the loop, so extracting them is not
    // part of the fit's time.
    const RimEllipseFinder finder(image, 250, 300, RimEllipseParams());
    std::vector<std::vector<cv::Point>> curves;
    for (const auto& c : finder.GetCurves())
        if (c.size() >= 150)
            curves.push_back(c);
    cv::RotatedRect best;
    for (auto _ : state)
        for (const auto& c : curves) {
            const cv::RotatedRect e = fit(c);
            // Compares addresses to recognise the first curve kept, which works because c is a
            // reference into curves. Only that curve's fit feeds the centre error, though an
            // iteration fits them all.
            if (&c == &curves.front())
                best = e;
            benchmark::DoNotOptimize(e);
        }
    // -1 means that no curve had the 150 points asked for above.
    state.counters["centre_error_px"] = curves.empty() ? -1.0 : cv::norm(best.center - kTopCentre);
}

void BM_FitEllipseDirect(benchmark::State& state)
{
    FitCurves(state, [](const std::vector<cv::Point>& c) { return cv::fitEllipseDirect(c); });
}
// Microseconds here, milliseconds for the rim finder: convert before comparing, and remember that
// this row times the fits alone.
BENCHMARK(BM_FitEllipseDirect)->Unit(benchmark::kMicrosecond);

void BM_FitEllipseAMS(benchmark::State& state)
{
    // Gets the same curves as the direct fit, since both start from the same drawn image.
    FitCurves(state, [](const std::vector<cv::Point>& c) { return cv::fitEllipseAMS(c); });
}
BENCHMARK(BM_FitEllipseAMS)->Unit(benchmark::kMicrosecond);

} // namespace
