// Integration, tracking and extraction of the studio's fusion beside Open3D's
// ScalableTSDFVolume with its RGB-D odometry and OpenCV's rgbd TSDF volume
// with ICPOdometry, on the same recorded frames of the simulated camera with
// sensor noise, at equal voxel size, truncation and thread count
// (VELMORA_BENCH_THREADS, 8 when unset: PoCL's pthreads, OpenCV's pool and
// Open3D's OpenMP loops). Run it on as many cores as threads, the same for
// every side: taskset -c 0-7 for the eight.
//
// Open3D runs in a process of its own, started by this one, because
// OpenMP reads its wait policy once, as it loads: each width has a row with
// Open3D at OpenMP's default policy (its threads spin a while at each
// barrier before they sleep), the row the summary is taken from, and a row
// with its threads sleeping at once (OMP_WAIT_POLICY=passive), which on a
// shared machine holds steadier but costs Open3D, whose integration passes
// thousands of barriers a frame, much of its speed. The studio and OpenCV
// run in this process; their times do not depend on Open3D's policy.
// Open3D's count of threads follows OMP_NUM_THREADS, which its process is
// given. Every side runs each stage once untimed before it is timed, so
// that building the studio's kernels, OpenCV's first allocations and
// Open3D's first blocks are timed on no side.
//
//   integrate  each frame at its true pose into an empty volume
//   track      the whole step from one frame to the next: pose estimation,
//              integration and whatever the next estimate needs (the
//              studio's raycast, OpenCV's raycast, nothing more for Open3D)
//   extract    the surface of the fused volume
//
// Both sides' surfaces of the frames at their true poses (the integrate
// stage's work, extracted untimed) are held to each other: the share of
// the studio's vertices within one voxel of Open3D's triangles and the
// share of Open3D's within one voxel of the studio's, inside the studio's
// volume; a share below kSameSurfaceShare fails the benchmark, and so does
// a side whose pose estimate fails at a step (*_lost_steps), as it fused
// fewer frames. The tracked surfaces get the same shares and each side its
// trajectory's RMS error (*_track_error_mm), shown beside, not held to:
// they measure each side's odometry as much as its fusion (Open3D's RGB-D
// odometry, with no colour to follow here, drifts by centimetres over the
// ten frames).
//
// VELMORA_BENCH_OPEN3D=0 leaves Open3D out.
//
// Counters are milliseconds per frame (extraction once), the studio's time
// over each peer's, the shares and the trajectory errors.
#include "bench/support/BenchCheck.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
#include "bench/Sources/Mesh/FusionImp/SurfaceAgreement.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FusionImp/OPENCL/kernels_opencl.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/rgbd/depth.hpp>
#include <opencv2/rgbd/volume.hpp>

#ifdef VELMORA_WITH_OPEN3D
#include <omp.h>
#include <open3d/camera/PinholeCameraIntrinsic.h>
#include <open3d/geometry/Image.h>
#include <open3d/geometry/RGBDImage.h>
#include <open3d/geometry/TriangleMesh.h>
#include <open3d/pipelines/integration/ScalableTSDFVolume.h>
#include <open3d/pipelines/odometry/Odometry.h>
#include <open3d/utility/Parallel.h>
#endif

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

constexpr int kFrames = 10;
// 7.8 mm voxels in a 4 m cube, 40 mm truncation.
constexpr double kEdge = 4.0;
constexpr int kVoxels = 512;
constexpr double kVoxel = kEdge / kVoxels;
constexpr float kTruncation = 0.04f;
// The simulated R200's depth noise.
constexpr double kNoiseMm = 1.5;
// Two fusions of the same frames describe the same surface when nearly
// all of each one's points lie within a voxel of the other's triangles
// (the surfaces' rims, where one volume saw a frame's edge and the other
// not, make up the rest).
constexpr double kSameSurfaceShare = 0.95;

using fusionbench::Threads;

using fusionbench::FusionLayerReady;

void Finish() { clFinish(CLUtils::Instance().Queue()); }

Eigen::Matrix4d Pose4(const Eigen::Matrix3d& r, const Eigen::Vector3d& t)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = r;
    m.topRightCorner<3, 1>() = t;
    return m;
}

cv::Matx44f ToCv(const Eigen::Matrix4d& m)
{
    cv::Matx44f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = float(m(r, c));
    return out;
}

// RMS distance in millimetres between the estimated camera positions and
// the recording's.
double TrackErrorMm(const std::vector<Eigen::Vector3d>& positions, const std::vector<simscene::Pose>& truth)
{
    double sum = 0;
    const size_t n = std::min(positions.size(), truth.size());
    for (size_t i = 0; i < n; ++i)
        sum += (positions[i] - truth[i].position).squaredNorm();
    return n > 0 ? std::sqrt(sum / double(n)) * 1000 : 0.0;
}

struct Recording
{
    simscene::Intrinsics lens;
    std::vector<simscene::Pose> path;
    std::vector<std::vector<std::uint16_t>> frames;
    Eigen::Vector3d origin = Eigen::Vector3d::Constant(-kEdge / 2);
};

// The same frames in every process: the noise is seeded by frame.
Recording Record(int width)
{
    Recording rec;
    const simscene::Scene scene = fusionscene::Scene();
    rec.lens = fusionscene::Lens(width);
    rec.path = fusionscene::HandHeld(kFrames);
    for (size_t i = 0; i < rec.path.size(); ++i)
        rec.frames.push_back(fusionscene::Depth(scene, rec.path[i], width, kNoiseMm, std::int64_t(i)));
    return rec;
}

// Each side's times in milliseconds (per frame; extraction once) and the
// RMS error of its tracked camera positions.
struct Times
{
    double integrate = 0, track = 0, extract = 0, trackErrorMm = 0;
    int lostSteps = 0; // steps whose pose estimate failed
};

// The studio's integration kernel at the true poses, as the tracker launches it.
double OursIntegrateMs(const Recording& rec, const FusionPreset& preset)
{
    const int w = rec.lens.width, h = rec.lens.height;
    DeviceArray2D<VolumeElement> volume(kVoxels * kVoxels, kVoxels);
    DeviceArray2D<std::uint16_t> depth(h, w);
    DeviceArray2D<float> scaled;
    LaunchInitVolume(kVoxels, kVoxels, kVoxels, volume.View());
    Finish();
    const FusionIntr intr{float(rec.lens.fx), float(rec.lens.fy), float(rec.lens.ppx), float(rec.lens.ppy)};
    const FusionVec3 size{float(kEdge), float(kEdge), float(kEdge)};
    double ms = 0;
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        const Eigen::Matrix3d inv = rec.path[i].rotation.transpose();
        FusionMat33 rInv;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rInv.m[r * 4 + c] = float(inv(r, c));
        const Eigen::Vector3d t = rec.path[i].position - rec.origin;
        const auto t0 = Clock::now();
        depth.Upload(rec.frames[i].data(), size_t(w) * 2, h, w);
        LaunchTruncateDepth(depth, preset.MinZ, preset.MaxZ);
        LaunchIntegrate(kVoxels, kVoxels, kVoxels, preset.Weight, depth, intr, size, rInv,
                        {float(t.x()), float(t.y()), float(t.z())}, kTruncation, volume.View(), scaled, false, {});
        Finish();
        ms += Ms(t0, Clock::now());
    }
    return ms / rec.frames.size();
}

struct OursRun
{
    Times times;
    // In the scene's frame: the tracked volume's, and that of the frames at
    // their true poses.
    fusionbench::TriangleSurface tracked, truePoses;
};

// A tracker over the recording's volume, as the studio starts one.
void StartTracker(FusionTracker& tracker, const Recording& rec, const FusionPreset& preset)
{
    const std::array<float, 3> size{float(kEdge), float(kEdge), float(kEdge)};
    tracker.Init(&preset, rec.lens.width, rec.lens.height, kVoxels, kVoxels, kVoxels, size);
    tracker.SetTruncationDistance(kTruncation);
    tracker.SetIntrinsics(float(rec.lens.fx), float(rec.lens.fy), float(rec.lens.ppx), float(rec.lens.ppy));
}

// The tracker's first pose: the frame's true pose in the volume's frame.
void StartAt(FusionTracker& tracker, const Recording& rec, size_t frame)
{
    FusionTracker::Mat4 start{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            start[c * 4 + r] = float(rec.path[frame].rotation(r, c));
        start[12 + r] = float(rec.path[frame].position[r] - rec.origin[r]);
    }
    start[15] = 1;
    tracker.SetInitialPose(start);
    tracker.Reset(false);
}

// The tracker's surface in the scene's frame: the volume's corner sits at
// the recording's origin.
fusionbench::TriangleSurface Surface(FusionTracker& tracker, const Recording& rec)
{
    std::vector<FusionTracker::Float4> vertices;
    tracker.ExtractTriangles(vertices);
    fusionbench::TriangleSurface surface;
    surface.positions.reserve(vertices.size() * 3);
    for (const FusionTracker::Float4& v : vertices)
        for (int k = 0; k < 3; ++k)
            surface.positions.push_back(float(v[size_t(k)] + rec.origin[k]));
    surface.indices.resize(vertices.size() - vertices.size() % 3);
    for (size_t i = 0; i < surface.indices.size(); ++i)
        surface.indices[i] = uint32_t(i);
    return surface;
}

// The studio's integration alone, then the tracker's frames and its
// surface; untimed, the surface of the frames at their true poses (each
// frame the first after a reset that keeps the volume, so it is fused at
// its pose with no tracking).
OursRun OursRound(const Recording& rec, const FusionPreset& preset)
{
    OursRun run;
    run.times.integrate = OursIntegrateMs(rec, preset);
    {
        FusionTracker tracker;
        StartTracker(tracker, rec, preset);
        StartAt(tracker, rec, 0);
        tracker.ProcessFrame(rec.frames[0].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        Finish();
        const auto a = Clock::now();
        for (size_t i = 1; i < rec.frames.size(); ++i)
            run.times.lostSteps +=
                !tracker.ProcessFrame(rec.frames[i].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        Finish();
        const auto b = Clock::now();
        run.tracked = Surface(tracker, rec);
        const auto c = Clock::now();
        run.times.track = Ms(a, b) / double(rec.frames.size() - 1);
        run.times.extract = Ms(b, c);
        std::vector<Eigen::Vector3d> positions;
        for (const fusionpose::Vec3& t : tracker.Translations())
            positions.push_back(t + rec.origin);
        run.times.trackErrorMm = TrackErrorMm(positions, rec.path);
    }
    FusionTracker tracker;
    StartTracker(tracker, rec, preset);
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        StartAt(tracker, rec, i);
        tracker.ProcessFrame(rec.frames[i].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    run.truePoses = Surface(tracker, rec);
    return run;
}

struct CvRun
{
    Times times;
    std::vector<float> points; // x, y, z of each, in the scene's frame
};

// OpenCV: its TSDF volume at the true poses, then ICP odometry with
// integration and raycast per frame, and the tracked volume's points.
CvRun CvRound(const Recording& rec, const FusionPreset& preset)
{
    CvRun run;
    const cv::Matx33f k(float(rec.lens.fx), 0, float(rec.lens.ppx), 0, float(rec.lens.fy), float(rec.lens.ppy), 0, 0,
                        1);
    const cv::kinfu::Intr intr(k);
    const cv::Vec3i res(kVoxels, kVoxels, kVoxels);
    const cv::Matx44f volumePose = ToCv(Pose4(Eigen::Matrix3d::Identity(), rec.origin));
    cv::Ptr<cv::kinfu::Volume> known = cv::kinfu::makeVolume(cv::kinfu::VolumeType::TSDF, float(kVoxel), volumePose,
                                                             0.25f, kTruncation, 254, 2.0f, res);
    cv::Ptr<cv::kinfu::Volume> tracked = cv::kinfu::makeVolume(cv::kinfu::VolumeType::TSDF, float(kVoxel), volumePose,
                                                               0.25f, kTruncation, 254, 2.0f, res);
    cv::rgbd::ICPOdometry odometry(cv::Mat(k), 0.1f, float(preset.MaxZ), 0.07f, 0.07f);
    std::vector<cv::Mat> mm32(rec.frames.size()), metres(rec.frames.size());
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        cv::Mat mm(rec.lens.height, rec.lens.width, CV_16U, const_cast<std::uint16_t*>(rec.frames[i].data()));
        mm.convertTo(mm32[i], CV_32F);
        mm.convertTo(metres[i], CV_32F, 0.001);
    }
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        const auto t0 = Clock::now();
        known->integrate(mm32[i], 1000.f, ToCv(Pose4(rec.path[i].rotation, rec.path[i].position)), intr);
        run.times.integrate += Ms(t0, Clock::now());
    }
    run.times.integrate /= rec.frames.size();
    Eigen::Matrix4d pose = Pose4(rec.path[0].rotation, rec.path[0].position);
    std::vector<Eigen::Vector3d> positions{pose.topRightCorner<3, 1>()};
    tracked->integrate(mm32[0], 1000.f, ToCv(pose), intr);
    const auto cv0 = Clock::now();
    for (size_t i = 1; i < rec.frames.size(); ++i) {
        cv::Mat rt, points, normals;
        if (odometry.compute(cv::Mat(), metres[i], cv::Mat(), cv::Mat(), metres[i - 1], cv::Mat(), rt)) {
            Eigen::Matrix4d step;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    step(r, c) = rt.at<double>(r, c);
            pose = pose * step;
        } else {
            ++run.times.lostSteps;
        }
        tracked->integrate(mm32[i], 1000.f, ToCv(pose), intr);
        tracked->raycast(ToCv(pose), intr, cv::Size(rec.lens.width, rec.lens.height), points, normals);
        positions.push_back(pose.topRightCorner<3, 1>());
    }
    run.times.track = Ms(cv0, Clock::now()) / double(rec.frames.size() - 1);
    run.times.trackErrorMm = TrackErrorMm(positions, rec.path);
    const auto cvf = Clock::now();
    cv::Mat points, normals;
    tracked->fetchPointsNormals(points, normals);
    run.times.extract = Ms(cvf, Clock::now());
    run.points.reserve(size_t(points.rows) * 3);
    for (int i = 0; i < points.rows; ++i) {
        const cv::Vec4f p = points.at<cv::Vec4f>(i);
        run.points.insert(run.points.end(), {p[0], p[1], p[2]});
    }
    return run;
}

#ifdef VELMORA_WITH_OPEN3D
// ---- Open3D, in a process of its own ----

// The child's order: "<width> <result file>". Set, the program registers
// only the benchmark that runs Open3D's side and writes its result there.
constexpr const char* kOpen3DSideVariable = "VELMORA_FUSION_OPEN3D_SIDE";

struct Open3DRun
{
    Times times;
    double threads = 0;
    bool passiveWait = false;
    fusionbench::TriangleSurface tracked, truePoses;
};

fusionbench::TriangleSurface Surface(const open3d::geometry::TriangleMesh* mesh)
{
    fusionbench::TriangleSurface surface;
    if (!mesh)
        return surface;
    for (const Eigen::Vector3d& v : mesh->vertices_)
        surface.positions.insert(surface.positions.end(), {float(v.x()), float(v.y()), float(v.z())});
    for (const Eigen::Vector3i& t : mesh->triangles_)
        surface.indices.insert(surface.indices.end(), {uint32_t(t.x()), uint32_t(t.y()), uint32_t(t.z())});
    return surface;
}

// Open3D: its extrinsic maps the world into the camera; the volume keeps
// no colour, but an RGB-D frame needs an image.
Open3DRun Open3DRound(const Recording& rec, const FusionPreset& preset)
{
    namespace o3i = open3d::pipelines::integration;
    namespace o3o = open3d::pipelines::odometry;
    Open3DRun run;
    Eigen::Matrix3d o3dK;
    o3dK << rec.lens.fx, 0, rec.lens.ppx, 0, rec.lens.fy, rec.lens.ppy, 0, 0, 1;
    const open3d::camera::PinholeCameraIntrinsic o3dLens(rec.lens.width, rec.lens.height, o3dK);
    // An even grey: its odometry scales each pair's intensities by their
    // means, and an image of zeros made every step's transform NaN, so
    // that the tracked volume kept the first frame alone.
    open3d::geometry::Image grey;
    grey.Prepare(rec.lens.width, rec.lens.height, 1, 1);
    std::fill(grey.data_.begin(), grey.data_.end(), uint8_t(128));
    // Odometry takes the pair as float intensity and float depth (a
    // one-byte image fails its check, and each step then reports the
    // identity); integration takes the image as it is.
    std::vector<std::shared_ptr<open3d::geometry::RGBDImage>> rgbd, rgbdOdometry;
    for (const auto& frame : rec.frames) {
        open3d::geometry::Image depth;
        depth.Prepare(rec.lens.width, rec.lens.height, 1, 2);
        std::memcpy(depth.data_.data(), frame.data(), frame.size() * sizeof(std::uint16_t));
        rgbd.push_back(open3d::geometry::RGBDImage::CreateFromColorAndDepth(grey, depth, 1000.0, preset.MaxZ, false));
        rgbdOdometry.push_back(
            open3d::geometry::RGBDImage::CreateFromColorAndDepth(grey, depth, 1000.0, preset.MaxZ, true));
    }
    o3i::ScalableTSDFVolume known(kVoxel, kTruncation, o3i::TSDFVolumeColorType::NoColor);
    for (size_t i = 0; i < rgbd.size(); ++i) {
        const auto t0 = Clock::now();
        known.Integrate(*rgbd[i], o3dLens, Pose4(rec.path[i].rotation, rec.path[i].position).inverse());
        run.times.integrate += Ms(t0, Clock::now());
    }
    run.times.integrate /= rgbd.size();
    run.truePoses = Surface(known.ExtractTriangleMesh().get());
    o3i::ScalableTSDFVolume tracked(kVoxel, kTruncation, o3i::TSDFVolumeColorType::NoColor);
    Eigen::Matrix4d pose = Pose4(rec.path[0].rotation, rec.path[0].position);
    std::vector<Eigen::Vector3d> positions{pose.topRightCorner<3, 1>()};
    tracked.Integrate(*rgbd[0], o3dLens, pose.inverse());
    o3o::OdometryOption option;
    option.depth_max_ = preset.MaxZ;
    const auto o0 = Clock::now();
    for (size_t i = 1; i < rgbd.size(); ++i) {
        // The transform takes the source frame (i) into the target (i - 1).
        const auto [ok, step, info] = o3o::ComputeRGBDOdometry(*rgbdOdometry[i], *rgbdOdometry[i - 1], o3dLens,
                                                              Eigen::Matrix4d::Identity(),
                                                              o3o::RGBDOdometryJacobianFromHybridTerm(), option);
        (void)info;
        if (ok && step.allFinite())
            pose = pose * step;
        else
            ++run.times.lostSteps;
        tracked.Integrate(*rgbd[i], o3dLens, pose.inverse());
        positions.push_back(pose.topRightCorner<3, 1>());
    }
    run.times.track = Ms(o0, Clock::now()) / double(rgbd.size() - 1);
    const auto m0 = Clock::now();
    const std::shared_ptr<open3d::geometry::TriangleMesh> mesh = tracked.ExtractTriangleMesh();
    run.times.extract = Ms(m0, Clock::now());
    run.times.trackErrorMm = TrackErrorMm(positions, rec.path);
    run.tracked = Surface(mesh.get());
    return run;
}

void WriteSurface(std::ofstream& out, const fusionbench::TriangleSurface& surface)
{
    const uint64_t sizes[2] = {surface.positions.size(), surface.indices.size()};
    out.write(reinterpret_cast<const char*>(sizes), sizeof(sizes));
    out.write(reinterpret_cast<const char*>(surface.positions.data()),
              std::streamsize(surface.positions.size() * sizeof(float)));
    out.write(reinterpret_cast<const char*>(surface.indices.data()),
              std::streamsize(surface.indices.size() * sizeof(uint32_t)));
}

bool ReadSurface(std::ifstream& in, fusionbench::TriangleSurface& surface)
{
    uint64_t sizes[2] = {};
    if (!in.read(reinterpret_cast<char*>(sizes), sizeof(sizes)) || sizes[0] > (uint64_t(1) << 31) ||
        sizes[1] > (uint64_t(1) << 31))
        return false;
    surface.positions.resize(sizes[0]);
    surface.indices.resize(sizes[1]);
    return in.read(reinterpret_cast<char*>(surface.positions.data()), std::streamsize(sizes[0] * sizeof(float))) &&
           in.read(reinterpret_cast<char*>(surface.indices.data()), std::streamsize(sizes[1] * sizeof(uint32_t)));
}

bool WriteRun(const Open3DRun& run, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    const double header[7] = {run.times.integrate,    run.times.track, run.times.extract,
                              run.times.trackErrorMm, run.threads,     run.passiveWait ? 1.0 : 0.0,
                              double(run.times.lostSteps)};
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    WriteSurface(out, run.tracked);
    WriteSurface(out, run.truePoses);
    return bool(out);
}

std::optional<Open3DRun> ReadRun(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    double header[7] = {};
    Open3DRun run;
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || !ReadSurface(in, run.tracked) ||
        !ReadSurface(in, run.truePoses))
        return std::nullopt;
    run.times = {header[0], header[1], header[2], header[3]};
    run.threads = header[4];
    run.passiveWait = header[5] != 0.0;
    run.times.lostSteps = int(header[6]);
    return run;
}

bool PassiveWaitInThisProcess()
{
    const char* policy = std::getenv("OMP_WAIT_POLICY");
    return policy && (std::string(policy) == "passive" || std::string(policy) == "PASSIVE");
}

// The child's one benchmark: a warm-up round, then the timed round, whose
// result goes to the file.
void Open3DSide(benchmark::State& state)
{
    int width = 0;
    char path[4096] = {};
    if (std::sscanf(std::getenv(kOpen3DSideVariable), "%d %4095s", &width, path) != 2 || !LoadBuiltInDefaults()) {
        state.SkipWithError("bad order");
        return;
    }
    FusionPreset preset;
    if (!preset.Load()) {
        state.SkipWithError("no shipped preset");
        return;
    }
    omp_set_num_threads(Threads());
    const Recording rec = Record(width);
    Open3DRound(rec, preset);
    for (auto _ : state) {
        Open3DRun run = Open3DRound(rec, preset);
        run.threads = open3d::utility::EstimateMaxThreads();
        run.passiveWait = PassiveWaitInThisProcess();
        if (!WriteRun(run, path))
            state.SkipWithError("cannot write the result");
    }
}

const bool kOpen3DSideRegistered = [] {
    if (!std::getenv(kOpen3DSideVariable))
        return false;
    benchmark::RegisterBenchmark("Open3DSide", Open3DSide)->Iterations(1);
    return true;
}();

// Open3D's side on the recording of this width in a new process of this
// program, its threads waiting passively or by OpenMP's default.
std::optional<Open3DRun> RunOpen3DSide(int width, bool passive, std::string& error)
{
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) {
        error = "cannot find this program";
        return std::nullopt;
    }
    QTemporaryDir folder;
    const std::string result = folder.filePath(QStringLiteral("open3d.bin")).toStdString();
    // OpenMP's own default unless passive: whatever policy this process
    // was given is not handed on.
    const std::string policy = passive ? "env OMP_WAIT_POLICY=passive " : "env -u OMP_WAIT_POLICY ";
    const std::string command = policy + kOpen3DSideVariable + "='" + std::to_string(width) + " " + result + "' '" +
                                self + "' --benchmark_filter=^Open3DSide > /dev/null";
    if (std::system(command.c_str()) != 0) {
        error = "Open3D's process failed";
        return std::nullopt;
    }
    std::optional<Open3DRun> run = ReadRun(result);
    if (!run)
        error = "Open3D's process left no result";
    return run;
}
#endif

// A tracking side that lost a step fused fewer frames than the others:
// its times and surface are not of the same work.
std::string LostTrack(const char* side, int steps)
{
    return std::string(side) + " lost track at " + std::to_string(steps) + " of " + std::to_string(kFrames - 1) +
           " steps";
}

void ThreeWay(benchmark::State& state)
{
    const int width = int(state.range(0));
    const bool passive = state.range(1) == 1;
    if (!FusionLayerReady()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    FusionPreset preset;
    if (!preset.Load()) {
        state.SkipWithError("no shipped preset");
        return;
    }
    const int threads = Threads();
    cv::setNumThreads(threads);
#ifdef VELMORA_WITH_OPEN3D
    // Open3D's process sizes its loops by this variable.
    setenv("OMP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    const char* withOpen3d = std::getenv("VELMORA_BENCH_OPEN3D");
    const bool open3d = !(withOpen3d && std::string(withOpen3d) == "0");
#endif
    const Recording rec = Record(width);
    state.counters["threads"] = threads;
    // PoCL's count as the layer started it (the environment may have named one).
    const char* pocl = std::getenv("POCL_MAX_PTHREAD_COUNT");
    state.counters["ours_threads"] = pocl ? std::atoi(pocl) : threads;
    state.counters["cv_threads"] = cv::getNumThreads();
    // The track stage is each side's whole step, which is not the same work:
    // the studio and OpenCV raycast their volume for the next estimate,
    // Open3D's odometry goes frame to frame and raycasts nothing.
    state.SetLabel(std::string(passive ? "Open3D's threads sleep while they wait"
                                       : "Open3D at OpenMP's default wait: the summary") +
                   "; track: the studio and OpenCV raycast each step, Open3D does not");

    // One untimed round of each side in this process: the first launch of
    // each of the studio's kernels builds it for the device (PoCL compiles
    // per work size), and OpenCV's pool and volumes start.
    OursRound(rec, preset);
    CvRound(rec, preset);
    for (auto _ : state) {
        const OursRun ours = OursRound(rec, preset);
        state.counters["ours_integrate_ms"] = ours.times.integrate;
        state.counters["ours_track_ms"] = ours.times.track;
        state.counters["ours_extract_ms"] = ours.times.extract;
        state.counters["ours_triangles"] = double(ours.tracked.indices.size() / 3);
        state.counters["ours_track_error_mm"] = ours.times.trackErrorMm;
        state.counters["ours_lost_steps"] = ours.times.lostSteps;

        const CvRun cv = CvRound(rec, preset);
        state.counters["cv_integrate_ms"] = cv.times.integrate;
        state.counters["cv_track_ms"] = cv.times.track;
        state.counters["cv_extract_ms"] = cv.times.extract;
        state.counters["cv_track_error_mm"] = cv.times.trackErrorMm;
        state.counters["cv_lost_steps"] = cv.times.lostSteps;
        if (ours.times.lostSteps > 0 || cv.times.lostSteps > 0) {
            benchcheck::FailCheck(state, LostTrack(ours.times.lostSteps > 0 ? "the studio" : "OpenCV",
                                                   ours.times.lostSteps > 0 ? ours.times.lostSteps
                                                                            : cv.times.lostSteps));
            break;
        }
        state.counters["ratio_integrate_over_cv"] = ours.times.integrate / cv.times.integrate;
        state.counters["ratio_track_over_cv"] = ours.times.track / cv.times.track;
        state.counters["ratio_extract_over_cv"] = ours.times.extract / cv.times.extract;

#ifdef VELMORA_WITH_OPEN3D
        // Only where the studio's volume reaches.
        const fusionbench::Box cube{rec.origin, rec.origin + Eigen::Vector3d::Constant(kEdge)};
        // Shown, not held to: most of the points OpenCV fetches from its
        // tracked volume lie away from the studio's surface although its
        // camera track stays within millimetres of the true one.
        state.counters["share_cv_near_ours"] = fusionbench::ShareWithin(cv.points, ours.tracked, kVoxel, cube);

        // Open3D's volume takes seconds a frame on a loaded machine: a run
        // repeated to compare the studio's own figures may leave it out.
        if (!open3d)
            continue;
        std::string error;
        const std::optional<Open3DRun> o3d = RunOpen3DSide(width, passive, error);
        if (!o3d) {
            benchcheck::FailCheck(state, error);
            break;
        }
        if (o3d->tracked.indices.empty() || o3d->truePoses.indices.empty()) {
            benchcheck::FailCheck(state, "Open3D extracted no surface");
            break;
        }
        state.counters["o3d_threads"] = o3d->threads;
        state.counters["o3d_passive_wait"] = o3d->passiveWait ? 1 : 0;
        state.counters["o3d_integrate_ms"] = o3d->times.integrate;
        state.counters["o3d_track_ms"] = o3d->times.track;
        state.counters["o3d_extract_ms"] = o3d->times.extract;
        state.counters["o3d_triangles"] = double(o3d->tracked.indices.size() / 3);
        state.counters["o3d_track_error_mm"] = o3d->times.trackErrorMm;
        state.counters["o3d_lost_steps"] = o3d->times.lostSteps;
        state.counters["ratio_integrate_over_o3d"] = ours.times.integrate / o3d->times.integrate;
        state.counters["ratio_track_over_o3d"] = ours.times.track / o3d->times.track;
        state.counters["ratio_extract_over_o3d"] = ours.times.extract / o3d->times.extract;
        state.counters["tracked_share_ours_near_o3d"] =
            fusionbench::ShareWithin(ours.tracked.positions, o3d->tracked, kVoxel, cube);
        state.counters["tracked_share_o3d_near_ours"] =
            fusionbench::ShareWithin(o3d->tracked.positions, ours.tracked, kVoxel, cube);
        const double oursNearO3d = fusionbench::ShareWithin(ours.truePoses.positions, o3d->truePoses, kVoxel, cube);
        const double o3dNearOurs = fusionbench::ShareWithin(o3d->truePoses.positions, ours.truePoses, kVoxel, cube);
        state.counters["share_ours_near_o3d"] = oursNearO3d;
        state.counters["share_o3d_near_ours"] = o3dNearOurs;
        if (o3d->times.lostSteps > 0) {
            benchcheck::FailCheck(state, LostTrack("Open3D", o3d->times.lostSteps));
            break;
        }
        if (oursNearO3d < kSameSurfaceShare || o3dNearOurs < kSameSurfaceShare) {
            benchcheck::FailCheck(state, "the frames fused at their true poses give different surfaces: " +
                                             std::to_string(oursNearO3d) +
                                             " of the studio's vertices lie within a voxel of Open3D's triangles, " +
                                             std::to_string(o3dNearOurs) +
                                             " of Open3D's within a voxel of the studio's");
            break;
        }
#endif
    }
}

} // namespace

// Each width at OpenMP's default wait for Open3D (the summary), then with
// its threads waiting passively.
BENCHMARK(ThreeWay)
    ->Args({320, 0})
    ->Args({320, 1})
    ->Args({640, 0})
    ->Args({640, 1})
    ->ArgNames({"width", "o3d_passive"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
