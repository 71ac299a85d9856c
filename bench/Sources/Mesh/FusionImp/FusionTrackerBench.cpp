// Frames of the hand-held path fused at 320 x 240 and 640 x 480 into four
// volume shapes: milliseconds per frame, frames per second, triangle
// extraction and the state stream's speed, beside OpenCV's rgbd TSDF volume
// (integrate, raycast, fetchPointsNormals) and ICP odometry on the same
// frames and voxel counts, with the ratios and both trajectory errors; with
// Open3D at hand, also its uniform TSDF volume (cubic shapes) integrating the same frames
// at the true poses and extracting its mesh.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/rgbd/depth.hpp>
#include <opencv2/rgbd/volume.hpp>

#ifdef VELMORA_WITH_OPEN3D
#include <open3d/camera/PinholeCameraIntrinsic.h>
#include <open3d/geometry/Image.h>
#include <open3d/geometry/RGBDImage.h>
#include <open3d/geometry/TriangleMesh.h>
#include <open3d/pipelines/integration/UniformTSDFVolume.h>
#endif

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
// Fractional milliseconds from a to b, so spans far below one millisecond keep their digits;
// swapped arguments give a negative number.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Two or more frames are needed for the OpenCV odometry to run at all, since it works on pairs of
// neighbours.
constexpr int kFrames = 20;
// The volume's x side in metres. The y and z sides follow from the voxel counts, so voxels stay
// cubic in every shape.
constexpr double kEdge = 0.6;

using fusionbench::FusionLayerReady;

// Builds a 4 x 4 rigid transform. Starting from the identity supplies the bottom row 0 0 0 1,
// without which the products and inverses taken of these poses would be wrong.
Eigen::Matrix4d Pose4(const Eigen::Matrix3d& r, const Eigen::Vector3d& t)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = r;
    m.topRightCorner<3, 1>() = t;
    return m;
}

// RMS translation error (mm) of relative poses T0^-1 Ti.
double TrajectoryErrorMm(const std::vector<Eigen::Matrix4d>& est, const std::vector<simscene::Pose>& truth)
{
    // Both lists must hold at least one pose, because element 0 is read before the loop. A shorter
    // estimate is compared over its own length only, so lost poses do not raise the error.
    double sum = 0;
    const size_t n = std::min(est.size(), truth.size());
    // Each path is re-expressed relative to its own first pose. That cancels the fixed offset
    // between the tracker's coordinates, which start at the volume's corner, and the world
    // coordinates of the truth.
    const Eigen::Matrix4d t0 = Pose4(truth[0].rotation, truth[0].position).inverse(), e0 = est[0].inverse();
    for (size_t i = 0; i < n; ++i) {
        const Eigen::Matrix4d a = t0 * Pose4(truth[i].rotation, truth[i].position), b = e0 * est[i];
        sum += (a.topRightCorner<3, 1>() - b.topRightCorner<3, 1>()).squaredNorm();
    }
    // Frame 0 adds zero but still counts in n: with 20 poses of which 19 are off by 2 mm, the
    // result is sqrt(19 * 4 / 20), about 1.95 mm. The factor 1000 turns metres into millimetres.
    return std::sqrt(sum / n) * 1000;
}

// Copies by row and column index rather than by memory, since Eigen stores columns first by
// default and cv::Matx stores rows first. Values narrow from double to float.
cv::Matx44f ToCv(const Eigen::Matrix4d& m)
{
    cv::Matx44f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = float(m(r, c));
    return out;
}

// Prepares scene, frames and preset once, outside the benchmark loop, then runs the tracker,
// OpenCV and, if built in, Open3D one after the other on the same frames. Results leave through
// state.counters; a missing device or preset skips the case instead of reporting numbers.
void FuseBoth(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int rx = int(state.range(1)), ry = int(state.range(2)), rz = int(state.range(3));
    if (!FusionLayerReady()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const simscene::Scene scene = fusionscene::Scene();
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const std::vector<simscene::Pose> path = fusionscene::HandHeld(kFrames);
    std::vector<std::vector<std::uint16_t>> frames;
    for (size_t i = 0; i < path.size(); ++i)
        frames.push_back(fusionscene::Depth(scene, path[i], width, 1.0, std::int64_t(i)));
    // The volume's lowest corner, at -0.3 m on every axis whatever the shape, so only a cube is
    // centred on the world origin.
    const Eigen::Vector3d origin = Eigen::Vector3d::Constant(-kEdge / 2);
    // Scaling by the voxel counts keeps one voxel edge on all axes: 256 x 512 x 160 gives 0.6 x
    // 1.2 x 0.375 m, with voxels of about 2.34 mm each way.
    const std::array<float, 3> size{float(kEdge), float(kEdge * ry / rx), float(kEdge * rz / rx)};

    // The shipped preset, as a scan runs it: gates, weights and depth range.
    FusionPreset preset;
    if (!preset.Load()) {
        state.SkipWithError("no shipped preset");
        return;
    }
    state.counters["preset_gate_m"] = preset.DistThreshold;
    // Coarse volumes need at least two voxels of truncation.
    const float truncation = std::max(preset.TruncationDistance, 2.1f * float(kEdge) / rx);

    // A new tracker and new volumes are built on every pass, so nothing fused earlier carries
    // over. Counters are assigned, not summed, so they describe the last pass.
    for (auto _ : state) {
        // Ours.
        FusionTracker tracker;
        tracker.Init(&preset, lens.width, lens.height, rx, ry, rz, size);
        tracker.SetTruncationDistance(truncation);
        tracker.SetIntrinsics(float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy));
        // Column-major: element (r, c) sits at c * 4 + r and the translation at 12 to 14. The
        // braces zero the rest, which leaves 3, 7 and 11 correct as the bottom row.
        FusionTracker::Mat4 start{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                start[c * 4 + r] = float(path[0].rotation(r, c));
            // Moves the camera from world into volume coordinates, whose zero is the corner: a
            // camera at world x = 0 starts at 0.3.
            start[12 + r] = float(path[0].position[r] - origin[r]);
        }
        start[15] = 1;
        tracker.SetInitialPose(start);
        tracker.Reset(false);
        // Timing starts only here, so building and configuring the tracker are not charged to the
        // frames.
        const auto a = Clock::now();
        for (const auto& depth : frames)
            tracker.ProcessFrame(depth.data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const auto b = Clock::now();
        std::vector<FusionTracker::Float4> vertices;
        tracker.ExtractTriangles(vertices);
        const auto c = Clock::now();
        // The state goes to memory, which keeps disk speed out of the figure. The byte array is
        // declared before the buffer that writes into it, so it outlives that buffer.
        QByteArray stream;
        QBuffer buffer(&stream);
        buffer.open(QIODevice::WriteOnly);
        tracker.WriteState(&buffer);
        const auto d = Clock::now();
        std::vector<Eigen::Matrix4d> ours;
        for (size_t i = 0; i < tracker.Rotations().size(); ++i)
            ours.push_back(Pose4(Eigen::Matrix3d(tracker.Rotations()[i]), tracker.Translations()[i]));

        // OpenCV: the TSDF volume at the true poses, ICP odometry along the frames.
        const cv::Matx33f k(float(lens.fx), 0, float(lens.ppx), 0, float(lens.fy), float(lens.ppy), 0, 0, 1);
        const cv::kinfu::Intr intr(k);
        // OpenCV takes the volume's pose, so the corner offset goes in here and the camera poses
        // below stay in world coordinates, unlike the start pose given to the tracker. Voxel edge,
        // voxel counts and truncation match the tracker's.
        cv::Ptr<cv::kinfu::Volume> volume = cv::kinfu::makeVolume(
            cv::kinfu::VolumeType::TSDF, float(kEdge / rx), ToCv(Pose4(Eigen::Matrix3d::Identity(), origin)), 0.25f,
            truncation, 254, 2.0f, cv::Vec3i(rx, ry, rz)); // its weights are bytes
        // The depth limits are in metres, which is why the odometry is fed the image scaled to
        // metres. The upper limit is the preset's.
        cv::rgbd::ICPOdometry odometry(cv::Mat(k), 0.1f, float(preset.MaxZ), 0.07f, 0.07f);
        // Starting from the true first pose gives frame 0 an entry without odometry, so the list
        // ends with one pose per frame.
        std::vector<Eigen::Matrix4d> theirs{Pose4(path[0].rotation, path[0].position)};
        double integrateMs = 0, raycastMs = 0, icpMs = 0;
        cv::Mat previousMetres;
        for (size_t i = 0; i < frames.size(); ++i) {
            // The 16-bit Mat only wraps the frame's memory. Integration gets float millimetres
            // plus the factor 1000, odometry gets metres: a sample of 1500 becomes 1.5. Both
            // conversions happen before the clock is read.
            cv::Mat mm(lens.height, lens.width, CV_16U, frames[i].data()), mm32, metres;
            mm.convertTo(mm32, CV_32F);
            mm.convertTo(metres, CV_32F, 0.001);
            const cv::Matx44f truePose = ToCv(Pose4(path[i].rotation, path[i].position));
            const auto t0 = Clock::now();
            volume->integrate(mm32, 1000.f, truePose, intr);
            const auto t1 = Clock::now();
            cv::Mat points, normals;
            // The maps are not used afterwards; the call is made for its time, as a tracking step
            // needs such a view of the model. Volume and odometry do not feed each other, so drift
            // in the ICP path leaves the volume untouched.
            volume->raycast(truePose, intr, cv::Size(lens.width, lens.height), points, normals);
            const auto t2 = Clock::now();
            integrateMs += Ms(t0, t1);
            raycastMs += Ms(t1, t2);
            if (i > 0) {
                cv::Mat rt;
                const auto t3 = Clock::now();
                // The current frame is the source and the previous one the destination, so rt maps
                // current camera points into the previous camera. That is why the step is
                // multiplied on the right of the last pose. The colour images and masks are left
                // empty.
                const bool ok = odometry.compute(cv::Mat(), metres, cv::Mat(), cv::Mat(), previousMetres, cv::Mat(), rt);
                icpMs += Ms(t3, Clock::now());
                // If the odometry fails, the identity stays and the last pose is repeated. The
                // list keeps its length, and the missed motion shows up in the trajectory error.
                Eigen::Matrix4d step = Eigen::Matrix4d::Identity();
                if (ok)
                    for (int r = 0; r < 4; ++r)
                        for (int c2 = 0; c2 < 4; ++c2)
                            step(r, c2) = rt.at<double>(r, c2);
                theirs.push_back(theirs.back() * step);
            }
            // This shares the pixels instead of copying them. It holds because metres is declared
            // inside the loop, so the next frame is converted into a new buffer.
            previousMetres = metres;
        }
        const auto f0 = Clock::now();
        cv::Mat points, normals;
        volume->fetchPointsNormals(points, normals);
        const double fetchMs = Ms(f0, Clock::now());

        const double oursPerFrame = Ms(a, b) / frames.size();
        // The three sums together stand for one tracking step: ICP, integration and raycast.
        const double theirsPerFrame = (integrateMs + raycastMs + icpMs) / frames.size();
        state.counters["ours_ms_per_frame"] = oursPerFrame;
        state.counters["ours_fps"] = 1000.0 / oursPerFrame;
        state.counters["ours_extract_ms"] = Ms(b, c);
        // Vertices come as a plain list with three per triangle.
        state.counters["ours_triangles"] = double(vertices.size() / 3);
        // Bytes to megabytes over milliseconds to seconds: 50,000,000 bytes in 100 ms give 500.
        state.counters["ours_stream_MBps"] = stream.size() / 1e6 / (Ms(c, d) / 1000.0);
        state.counters["ours_traj_mm"] = TrajectoryErrorMm(ours, path);
        state.counters["cv_integrate_ms"] = integrateMs / frames.size();
        state.counters["cv_raycast_ms"] = raycastMs / frames.size();
        // Frame 0 has no ICP, so this divides by 19 of 20 frames, while cv_ms_per_frame spreads
        // the same sum over all 20: 190 ms read as 10 here and as 9.5 there. The max prevents a
        // division by zero with a single frame.
        state.counters["cv_icp_ms"] = icpMs / std::max<size_t>(1, frames.size() - 1);
        state.counters["cv_fetch_ms"] = fetchMs;
        state.counters["cv_ms_per_frame"] = theirsPerFrame;
        state.counters["cv_traj_mm"] = TrajectoryErrorMm(theirs, path);
        state.counters["ratio_ours_over_cv"] = oursPerFrame / theirsPerFrame;
        // The two sides differ in output: the tracker extracts triangles, OpenCV fetches points
        // with normals.
        state.counters["ratio_extract_over_fetch"] = Ms(b, c) / fetchMs;

#ifdef VELMORA_WITH_OPEN3D
        // Open3D: the same cube, voxels and truncation, frames at the true
        // poses (its extrinsic maps the world into the camera). Its uniform
        // volume is a cube only.
        if (rx != ry || rx != rz)
            continue;
        namespace o3i = open3d::pipelines::integration;
        o3i::UniformTSDFVolume o3dVolume(kEdge, rx, truncation, o3i::TSDFVolumeColorType::NoColor, origin);
        Eigen::Matrix3d o3dK;
        o3dK << lens.fx, 0, lens.ppx, 0, lens.fy, lens.ppy, 0, 0, 1;
        const open3d::camera::PinholeCameraIntrinsic o3dLens(lens.width, lens.height, o3dK);
        open3d::geometry::Image grey; // the volume keeps no colour, but the frame needs an image
        // One channel of one byte, at the depth image's size, which Open3D requires of the pair.
        grey.Prepare(lens.width, lens.height, 1, 1);
        double o3dIntegrateMs = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            open3d::geometry::Image depth;
            depth.Prepare(lens.width, lens.height, 1, 2);
            // The length comes from the frame, so a frame must not hold more than width x height
            // samples, the size prepared above.
            std::memcpy(depth.data_.data(), frames[i].data(), frames[i].size() * sizeof(std::uint16_t));
            // Divides the depth by 1000 to get metres and drops what lies beyond the preset's
            // range. It stays outside the timed span, like the OpenCV conversions.
            const auto rgbd =
                open3d::geometry::RGBDImage::CreateFromColorAndDepth(grey, depth, 1000.0, preset.MaxZ, true);
            const auto t0 = Clock::now();
            o3dVolume.Integrate(*rgbd, o3dLens, Pose4(path[i].rotation, path[i].position).inverse());
            o3dIntegrateMs += Ms(t0, Clock::now());
        }
        const auto m0 = Clock::now();
        const std::shared_ptr<open3d::geometry::TriangleMesh> o3dMesh = o3dVolume.ExtractTriangleMesh();
        const double o3dExtractMs = Ms(m0, Clock::now());
        // An empty mesh would make the extraction time meaningless, so the case fails before any
        // Open3D counter is set.
        if (!o3dMesh || o3dMesh->triangles_.empty()) {
            benchcheck::FailCheck(state, "Open3D extracted no surface");
            return;
        }
        state.counters["o3d_integrate_ms"] = o3dIntegrateMs / frames.size();
        state.counters["o3d_extract_ms"] = o3dExtractMs;
        state.counters["o3d_triangles"] = double(o3dMesh->triangles_.size());
        state.counters["ratio_ours_over_o3d_integrate"] = oursPerFrame / (o3dIntegrateMs / frames.size());
        // Not like work: the studio's whole step beside Open3D's integration.
        state.SetLabel("ours over o3d: the studio's tracking step (ICP, integration, raycast) over Open3D's "
                       "integration at the true poses");
        state.counters["ratio_extract_over_o3d"] = Ms(b, c) / o3dExtractMs;
#endif
    }
}

// Two widths by four shapes make eight cases. The order of the arguments must match state.range(0)
// to range(3) in FuseBoth: width, then x, y and z voxels.
void Shapes(benchmark::internal::Benchmark* b)
{
    for (int width : {320, 640})
        for (const auto& res : std::vector<std::array<int, 3>>{{128, 128, 128}, {256, 256, 256}, {256, 512, 160}, {512, 512, 512}})
            b->Args({width, res[0], res[1], res[2]});
}

} // namespace

// One iteration per case, since the body already averages over its frames. The time the library
// itself prints spans all the contenders together; the counters hold the separate figures.
BENCHMARK(FuseBoth)->Apply(Shapes)->Iterations(1)->Unit(benchmark::kMillisecond);
