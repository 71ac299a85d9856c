// Integration, tracking and extraction of the studio's fusion beside Open3D's
// ScalableTSDFVolume with its RGB-D odometry and OpenCV's rgbd TSDF volume
// with ICPOdometry, in one process, on the same recorded frames of the
// simulated camera with sensor noise, at equal voxel size, truncation and
// thread count (VELMORA_BENCH_THREADS, 8 when unset: PoCL's pthreads,
// OpenCV's pool and Open3D's OpenMP loops). Open3D sizes its loops by
// OMP_NUM_THREADS when the environment names it and by the number of cores
// otherwise, whatever omp_set_num_threads said, so the bench names it too;
// the counters give each side's count as it ran. Open3D's OpenMP threads
// sleep while they wait (see kPassiveOpenMp). The studio's stages run once
// untimed first, so that building its kernels is not timed at either size.
//
//   integrate  each frame at its true pose into an empty volume
//   track      the whole step from one frame to the next: pose estimation,
//              integration and whatever the next estimate needs (the
//              studio's raycast, OpenCV's raycast, nothing more for Open3D)
//   extract    the surface of the fused volume
//
// VELMORA_BENCH_OPEN3D=0 leaves Open3D out.
//
// Counters are milliseconds per frame (extraction once) and the studio's
// time over each peer's.
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "bench/Sources/Mesh/FusionImp/FusionBenchLayer.h"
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

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
constexpr float kTruncation = 0.04f;
// The simulated R200's depth noise.
constexpr double kNoiseMm = 1.5;

using fusionbench::Threads;

using fusionbench::FusionLayerReady;

void Finish() { clFinish(CLUtils::Instance().Queue()); }

#ifdef VELMORA_WITH_OPEN3D
// Open3D integrates block by block, each block a parallel loop of its own,
// so a frame passes thousands of OpenMP barriers. OpenMP's threads spin at
// them by default; on a machine shared with other work a spinning thread
// keeps the core a late one needs, and a frame took from milliseconds to
// seconds. Waiting threads that sleep give stable times. OpenMP reads the
// policy once, as it loads, before any code of this program runs: the
// program starts itself again with it set, unless the environment names one.
const bool kPassiveOpenMp = [] {
    if (std::getenv("OMP_WAIT_POLICY") != nullptr)
        return std::string(std::getenv("OMP_WAIT_POLICY")) == "passive" ||
               std::string(std::getenv("OMP_WAIT_POLICY")) == "PASSIVE";
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find('\0', start);
        words.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    setenv("OMP_WAIT_POLICY", "passive", 1);
    if (!words.empty())
        execv("/proc/self/exe", argv.data());
    return false; // the start failed: the run goes on with spinning threads
}();
#endif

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

struct Recording
{
    simscene::Intrinsics lens;
    std::vector<simscene::Pose> path;
    std::vector<std::vector<std::uint16_t>> frames;
    Eigen::Vector3d origin = Eigen::Vector3d::Constant(-kEdge / 2);
};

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

struct OursTimes
{
    double integrate = 0, track = 0, extract = 0, triangles = 0;
};

// The studio's integration alone, then the tracker's frames and its surface.
OursTimes OursRound(const Recording& rec, const FusionPreset& preset)
{
    OursTimes times;
    times.integrate = OursIntegrateMs(rec, preset);
    const std::array<float, 3> size{float(kEdge), float(kEdge), float(kEdge)};
    FusionTracker tracker;
    tracker.Init(&preset, rec.lens.width, rec.lens.height, kVoxels, kVoxels, kVoxels, size);
    tracker.SetTruncationDistance(kTruncation);
    tracker.SetIntrinsics(float(rec.lens.fx), float(rec.lens.fy), float(rec.lens.ppx), float(rec.lens.ppy));
    FusionTracker::Mat4 start{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            start[c * 4 + r] = float(rec.path[0].rotation(r, c));
        start[12 + r] = float(rec.path[0].position[r] - rec.origin[r]);
    }
    start[15] = 1;
    tracker.SetInitialPose(start);
    tracker.Reset(false);
    tracker.ProcessFrame(rec.frames[0].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Finish();
    const auto a = Clock::now();
    for (size_t i = 1; i < rec.frames.size(); ++i)
        tracker.ProcessFrame(rec.frames[i].data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Finish();
    const auto b = Clock::now();
    std::vector<FusionTracker::Float4> vertices;
    tracker.ExtractTriangles(vertices);
    const auto c = Clock::now();
    times.track = Ms(a, b) / double(rec.frames.size() - 1);
    times.extract = Ms(b, c);
    times.triangles = double(vertices.size() / 3);
    return times;
}

void ThreeWay(benchmark::State& state)
{
    const int width = int(state.range(0));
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
    // Open3D reads the variable at each parallel loop; OpenMP's own count
    // is what it then asks for.
    setenv("OMP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    omp_set_num_threads(threads);
    state.counters["o3d_threads"] = open3d::utility::EstimateMaxThreads();
    state.counters["o3d_passive_wait"] = kPassiveOpenMp ? 1 : 0;
#endif
    const Recording rec = Record(width);
    state.counters["threads"] = threads;
    // PoCL's count as the layer started it (the environment may have named one).
    const char* pocl = std::getenv("POCL_MAX_PTHREAD_COUNT");
    state.counters["ours_threads"] = pocl ? std::atoi(pocl) : threads;
    state.counters["cv_threads"] = cv::getNumThreads();

    // The first launch of each kernel in a process builds it for the
    // device (PoCL compiles per work size): one untimed round of the
    // studio's stages keeps that out of the first size's figures.
    OursRound(rec, preset);
    for (auto _ : state) {
        // Ours: integration alone, then the tracker's frames and its surface.
        const OursTimes ours = OursRound(rec, preset);
        state.counters["ours_integrate_ms"] = ours.integrate;
        state.counters["ours_track_ms"] = ours.track;
        state.counters["ours_extract_ms"] = ours.extract;
        state.counters["ours_triangles"] = ours.triangles;
        const double oursIntegrate = ours.integrate, oursTrack = ours.track, oursExtract = ours.extract;

        // OpenCV: its TSDF volume and ICP odometry.
        const cv::Matx33f k(float(rec.lens.fx), 0, float(rec.lens.ppx), 0, float(rec.lens.fy), float(rec.lens.ppy),
                            0, 0, 1);
        const cv::kinfu::Intr intr(k);
        const cv::Vec3i res(kVoxels, kVoxels, kVoxels);
        const cv::Matx44f volumePose = ToCv(Pose4(Eigen::Matrix3d::Identity(), rec.origin));
        cv::Ptr<cv::kinfu::Volume> known = cv::kinfu::makeVolume(cv::kinfu::VolumeType::TSDF, float(kEdge / kVoxels),
                                                                 volumePose, 0.25f, kTruncation, 254, 2.0f, res);
        cv::Ptr<cv::kinfu::Volume> tracked = cv::kinfu::makeVolume(
            cv::kinfu::VolumeType::TSDF, float(kEdge / kVoxels), volumePose, 0.25f, kTruncation, 254, 2.0f, res);
        cv::rgbd::ICPOdometry odometry(cv::Mat(k), 0.1f, float(preset.MaxZ), 0.07f, 0.07f);
        std::vector<cv::Mat> mm32(rec.frames.size()), metres(rec.frames.size());
        for (size_t i = 0; i < rec.frames.size(); ++i) {
            cv::Mat mm(rec.lens.height, rec.lens.width, CV_16U, const_cast<std::uint16_t*>(rec.frames[i].data()));
            mm.convertTo(mm32[i], CV_32F);
            mm.convertTo(metres[i], CV_32F, 0.001);
        }
        double cvIntegrate = 0;
        for (size_t i = 0; i < rec.frames.size(); ++i) {
            const auto t0 = Clock::now();
            known->integrate(mm32[i], 1000.f, ToCv(Pose4(rec.path[i].rotation, rec.path[i].position)), intr);
            cvIntegrate += Ms(t0, Clock::now());
        }
        cvIntegrate /= rec.frames.size();
        Eigen::Matrix4d pose = Pose4(rec.path[0].rotation, rec.path[0].position);
        tracked->integrate(mm32[0], 1000.f, ToCv(pose), intr);
        const auto cv0 = Clock::now();
        for (size_t i = 1; i < rec.frames.size(); ++i) {
            cv::Mat rt, points, normals;
            if (odometry.compute(cv::Mat(), metres[i], cv::Mat(), cv::Mat(), metres[i - 1], cv::Mat(), rt)) {
                Eigen::Matrix4d step;
                for (int r = 0; r < 4; ++r)
                    for (int c2 = 0; c2 < 4; ++c2)
                        step(r, c2) = rt.at<double>(r, c2);
                pose = pose * step;
            }
            tracked->integrate(mm32[i], 1000.f, ToCv(pose), intr);
            tracked->raycast(ToCv(pose), intr, cv::Size(rec.lens.width, rec.lens.height), points, normals);
        }
        const double cvTrack = Ms(cv0, Clock::now()) / double(rec.frames.size() - 1);
        const auto cvf = Clock::now();
        cv::Mat points, normals;
        tracked->fetchPointsNormals(points, normals);
        const double cvExtract = Ms(cvf, Clock::now());
        state.counters["cv_integrate_ms"] = cvIntegrate;
        state.counters["cv_track_ms"] = cvTrack;
        state.counters["cv_extract_ms"] = cvExtract;
        state.counters["ratio_integrate_over_cv"] = oursIntegrate / cvIntegrate;
        state.counters["ratio_track_over_cv"] = oursTrack / cvTrack;
        state.counters["ratio_extract_over_cv"] = oursExtract / cvExtract;

#ifdef VELMORA_WITH_OPEN3D
        // Open3D's volume takes seconds a frame on a loaded machine: a run
        // repeated to compare the studio's own figures may leave it out.
        const char* withOpen3d = std::getenv("VELMORA_BENCH_OPEN3D");
        if (withOpen3d && std::string(withOpen3d) == "0")
            continue;
        // Open3D: its extrinsic maps the world into the camera; the volume
        // keeps no colour, but an RGB-D frame needs an image.
        namespace o3i = open3d::pipelines::integration;
        namespace o3o = open3d::pipelines::odometry;
        Eigen::Matrix3d o3dK;
        o3dK << rec.lens.fx, 0, rec.lens.ppx, 0, rec.lens.fy, rec.lens.ppy, 0, 0, 1;
        const open3d::camera::PinholeCameraIntrinsic o3dLens(rec.lens.width, rec.lens.height, o3dK);
        open3d::geometry::Image grey;
        grey.Prepare(rec.lens.width, rec.lens.height, 1, 1);
        // Odometry takes the pair as float intensity and float depth (a
        // one-byte image fails its check, and each step then reports the
        // identity); integration takes the image as it is.
        std::vector<std::shared_ptr<open3d::geometry::RGBDImage>> rgbd, rgbdOdometry;
        for (const auto& frame : rec.frames) {
            open3d::geometry::Image depth;
            depth.Prepare(rec.lens.width, rec.lens.height, 1, 2);
            std::memcpy(depth.data_.data(), frame.data(), frame.size() * sizeof(std::uint16_t));
            rgbd.push_back(
                open3d::geometry::RGBDImage::CreateFromColorAndDepth(grey, depth, 1000.0, preset.MaxZ, false));
            rgbdOdometry.push_back(
                open3d::geometry::RGBDImage::CreateFromColorAndDepth(grey, depth, 1000.0, preset.MaxZ, true));
        }
        const double voxel = kEdge / kVoxels;
        o3i::ScalableTSDFVolume o3dKnown(voxel, kTruncation, o3i::TSDFVolumeColorType::NoColor);
        double o3dIntegrate = 0;
        for (size_t i = 0; i < rgbd.size(); ++i) {
            const auto t0 = Clock::now();
            o3dKnown.Integrate(*rgbd[i], o3dLens, Pose4(rec.path[i].rotation, rec.path[i].position).inverse());
            o3dIntegrate += Ms(t0, Clock::now());
        }
        o3dIntegrate /= rgbd.size();
        o3i::ScalableTSDFVolume o3dTracked(voxel, kTruncation, o3i::TSDFVolumeColorType::NoColor);
        Eigen::Matrix4d o3dPose = Pose4(rec.path[0].rotation, rec.path[0].position);
        o3dTracked.Integrate(*rgbd[0], o3dLens, o3dPose.inverse());
        o3o::OdometryOption option;
        option.depth_max_ = preset.MaxZ;
        const auto o0 = Clock::now();
        for (size_t i = 1; i < rgbd.size(); ++i) {
            // The transform takes the source frame (i) into the target (i - 1).
            const auto [ok, step, info] = o3o::ComputeRGBDOdometry(*rgbdOdometry[i], *rgbdOdometry[i - 1], o3dLens,
                                                                  Eigen::Matrix4d::Identity(),
                                                                  o3o::RGBDOdometryJacobianFromHybridTerm(), option);
            (void)info;
            if (ok)
                o3dPose = o3dPose * step;
            o3dTracked.Integrate(*rgbd[i], o3dLens, o3dPose.inverse());
        }
        const double o3dTrack = Ms(o0, Clock::now()) / double(rgbd.size() - 1);
        const auto m0 = Clock::now();
        const std::shared_ptr<open3d::geometry::TriangleMesh> mesh = o3dTracked.ExtractTriangleMesh();
        const double o3dExtract = Ms(m0, Clock::now());
        if (!mesh || mesh->triangles_.empty()) {
            state.SkipWithError("Open3D extracted no surface");
            return;
        }
        state.counters["o3d_integrate_ms"] = o3dIntegrate;
        state.counters["o3d_track_ms"] = o3dTrack;
        state.counters["o3d_extract_ms"] = o3dExtract;
        state.counters["o3d_triangles"] = double(mesh->triangles_.size());
        state.counters["ratio_integrate_over_o3d"] = oursIntegrate / o3dIntegrate;
        state.counters["ratio_track_over_o3d"] = oursTrack / o3dTrack;
        state.counters["ratio_extract_over_o3d"] = oursExtract / o3dExtract;
#endif
    }
}

} // namespace

BENCHMARK(ThreeWay)->Arg(320)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond);
