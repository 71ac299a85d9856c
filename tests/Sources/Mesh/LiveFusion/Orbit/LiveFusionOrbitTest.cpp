/*
 * Runs OrbLiveFusion on rendered depth frames of a known scene and compares its tracking, shots
 * and mesh with the true camera poses and surface. Each test initialises the fusion with a preset,
 * attaches the fake camera, prepares the frames and makes a volume before Start; then each Deliver
 * feeds one frame through the fusion. The first test follows a whole turntable orbit in a single
 * thread. The second covers the handshake between a volume operation and the arriving frames, with
 * a stepping timer for a stopped camera and a second thread for a live one.
 */
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using livetest::ComplexFakeDevice;
using livetest::FrameBytes;
using trackertest::FusionLayer;

struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        std::lock_guard<std::mutex> hold(lock);
        codes.push_back(code);
    }
    // Returns a copy made under the lock, so the caller can walk the list while further events
    // arrive.
    std::vector<int> Codes()
    {
        std::lock_guard<std::mutex> hold(lock);
        return codes;
    }
    std::mutex lock;
    std::vector<int> codes;
};

// Reads one more second at every look: a handshake waiting on it gives up
// after a few polls instead of five real seconds.
class SteppingTimer : public vutil::ITimer
{
public:
    void Start() override { m_reads = 0; }
    void Stop() override {}
    bool IsRunning() const override { return true; }
    // Each read moves the clock: the third after Start gives 3.0. The other two units go through
    // this method and so advance it as well.
    double ElapsedSeconds() override { return double(++m_reads); }
    double ElapsedMilliseconds() override { return ElapsedSeconds() * 1000; }
    double ElapsedMicroseconds() override { return ElapsedSeconds() * 1e6; }

private:
    int m_reads = 0;
};

std::shared_ptr<Preset> ScenePreset()
{
    auto preset = std::make_shared<Preset>();
    // Replaces the whole FusionPreset part, so it has to come before the single settings below or
    // it would overwrite them.
    static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
    preset->MaxGPUVoxels = 512;
    preset->VoxelsPerMeter = 200;
    // The box is 0.64 m along each axis (z runs from 0.38 to 1.02), which at 200 voxels per metre
    // makes 128 voxels a side, well under the limit of 512.
    preset->VolumeBoxMinX = preset->VolumeBoxMinY = -0.32f;
    preset->VolumeBoxMaxX = preset->VolumeBoxMaxY = 0.32f;
    preset->VolumeBoxMinZ = 0.38f;
    preset->VolumeBoxMaxZ = 1.02f;
    preset->SmallConnectedComponentSizeBeforePoisson = 50;
    preset->SmallConnectedComponentSize = 50;
    preset->GrabTextureByAngle = 30;
    return preset;
}

std::shared_ptr<ComplexFakeDevice> SceneCamera()
{
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    return std::make_shared<ComplexFakeDevice>(
        "R1", lens.width, lens.height, lens.width, lens.height,
        std::array<float, 4>{float(lens.fx), float(lens.fy), float(lens.ppx), float(lens.ppy)});
}

FrameBytes SceneFrame(const simscene::Scene& scene, const simscene::Pose& pose, std::int64_t index)
{
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    FrameBytes frame;
    frame.colourWidth = frame.depthWidth = lens.width;
    frame.colourHeight = frame.depthHeight = lens.height;
    frame.depth = fusionscene::Depth(scene, pose, lens.width, 0.0, index);
    // One flat shade per frame. The orbit's last index is 246, so the cast to a byte does not wrap
    // there.
    frame.colour.assign(size_t(lens.width * lens.height * 3), std::uint8_t(index));
    return frame;
}

using fusionscene::FromColumns;

// Camera-to-scene transform: the rotation fills the upper left and the camera's position the last
// column, so its inverse takes scene points into the camera.
Eigen::Matrix4d FromPose(const simscene::Pose& pose)
{
    Eigen::Matrix4d out = Eigen::Matrix4d::Identity();
    out.topLeftCorner<3, 3>() = pose.rotation;
    out.topRightCorner<3, 1>() = pose.position;
    return out;
}

class LiveFusionOrbit : public FusionLayer
{
};

// The turntable orbit to 369 degrees, each frame after the last callback
// returned: shots every 30 degrees where the camera truly stood, the full
// turn once, then the mesh on the scene.
TEST_F(LiveFusionOrbit, TurntableOrbitGrabsTwelveShotsAndMakesTheMesh)
{
    const simscene::Scene scene = fusionscene::Scene();
    // Frame 0 stands at 0 degrees and frame 246 at 369, a step of 1.5 degrees, so the orbit runs 9
    // degrees past the full turn and leaves room for the twelfth shot near frame 240.
    const std::vector<simscene::Pose> orbit = fusionscene::Orbit(247); // 369 degrees
    auto device = SceneCamera();
    QTemporaryDir dir;
    OrbLiveFusion fusion;
    Events events;
    fusion.AddListener(&events);
    ASSERT_TRUE(fusion.Init(ScenePreset(), dir.filePath("none.xml")));
    fusion.SetDevice(device);
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    ASSERT_TRUE(fusion.GetTracker());
    fusion.Start();

    std::vector<size_t> shotFrames;
    std::array<float, 16> firstPose{};
    std::vector<size_t> eventsBefore;
    for (size_t i = 0; i < orbit.size(); ++i) {
        // A shot is credited to the frame whose delivery made the list grow, which works because
        // the frame is handled before Deliver returns.
        const size_t shots = fusion.FirstShots().size();
        device->Deliver(SceneFrame(scene, orbit[i], std::int64_t(i)).View());
        if (i == 0)
            firstPose = fusion.GetCurrentPose();
        if (fusion.FirstShots().size() > shots)
            shotFrames.push_back(i);
        eventsBefore.push_back(events.Codes().size());
    }
    fusion.Stop();

    const std::vector<int> codes = events.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TrackingAcquired), 0) << "no event 2 on the first frame";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TrackingLost), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), FullTurnDone), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WrongRotationDirection), 0);
    ASSERT_EQ(shotFrames.size(), 12u);
    // Event 0 on every frame up to the first grab, none after it.
    const size_t firstGrab = shotFrames.front();
    // Frames count from 0 and the grabbing frame still raises the event, so a first grab at frame
    // 20 means 21 events.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), RotationDirectionOk), long(firstGrab + 1));
    // Shot k is due at frame 20 * (k + 1): 20 for the first, 240 for the last. One frame, or 1.5
    // degrees, of slack is allowed.
    for (size_t k = 0; k < 12; ++k)
        EXPECT_NEAR(double(shotFrames[k]), 30.0 / fusionscene::kOrbitStepDeg * (k + 1), 1.0)
            << "shot " << k << " near " << 30 * (k + 1) << " degrees";
    EXPECT_EQ(codes.back(), ProcessingDone);

    // Shot poses against the truth, both relative to the first frame: the
    // tracker's own accuracy on this orbit (5 mm and 1 degree as an RMS over
    // the shots; the single worst, where the box passes behind the sphere
    // near 90 degrees, within twice that).
    const Eigen::Matrix4d est0 = FromColumns(firstPose);
    // Estimate and truth live in different frames of reference; taking each relative to its own
    // first pose makes them comparable.
    const Eigen::Matrix4d true0 = FromPose(orbit[0]);
    double squared = 0;
    for (size_t k = 0; k < shotFrames.size(); ++k) {
        // A shot stores the transform into the camera, the opposite of GetCurrentPose, hence the
        // inverse here and none for the first pose.
        const Eigen::Matrix4d camera = FromColumns(fusion.FirstShots()[k].Pose()).inverse();
        const Eigen::Matrix4d est = est0.inverse() * camera;
        const Eigen::Matrix4d truth = true0.inverse() * FromPose(orbit[shotFrames[k]]);
        const Eigen::Matrix4d d = truth.inverse() * est;
        // A rotation's trace is 1 + 2 cos(angle). Rounding can push the cosine slightly past 1 for
        // nearly equal poses, and acos would then give NaN, which the clamp prevents.
        const double angle = std::acos(std::clamp((d.topLeftCorner<3, 3>().trace() - 1) / 2, -1.0, 1.0)) * 180 / M_PI;
        const double moved = (est.topRightCorner<3, 1>() - truth.topRightCorner<3, 1>()).norm();
        squared += moved * moved;
        EXPECT_LE(moved, 0.01) << "shot " << k;
        EXPECT_LE(angle, 1.0) << "shot " << k;
    }
    EXPECT_LE(std::sqrt(squared / double(shotFrames.size())), 0.005);

    // The volume's surface lies on the scene (metres, the first camera's
    // frame taken to the scene by its true pose).
    std::vector<FusionTracker::Float4> vertices;
    {
        // The lock covers only the extraction; the block ends it before the mesh is made further
        // down.
        std::lock_guard<std::recursive_mutex> hold(fusion.FusionLock());
        ASSERT_TRUE(fusion.GetTracker()->ExtractTriangles(vertices));
    }
    // Read from right to left: volume to first camera by the estimate, then first camera to scene
    // by the truth.
    const Eigen::Matrix4d toScene = true0 * est0.inverse();
    // Edge of one voxel, 5 mm, matching the preset's box and density; the limits below are
    // fractions of it.
    const double voxel = 0.64 / 128;
    std::vector<double> distances;
    for (const auto& v : vertices) {
        const Eigen::Vector4d p = toScene * Eigen::Vector4d(v[0], v[1], v[2], 1);
        // The sign is dropped so that points inside and outside the surface cannot cancel out in
        // the mean.
        distances.push_back(std::fabs(fusionscene::SignedDistance(p.head<3>())));
    }
    // Must stop the test on failure: the mean and the percentile below need a list that is not
    // empty.
    ASSERT_GT(distances.size(), 3000u);
    double mean = 0;
    for (double d : distances)
        mean += d;
    mean /= double(distances.size());
    // Only the element at the 95 percent position has to be in its sorted place, index 3800 of
    // 4000 for example, so a full sort is not needed.
    std::nth_element(distances.begin(), distances.begin() + long(distances.size() * 95 / 100), distances.end());
    EXPECT_LE(mean, voxel / 4);
    EXPECT_LE(distances[distances.size() * 95 / 100], voxel);

    const size_t before = events.Codes().size();
    // The events are read straight after this call with no waiting, so with false the mesh has to
    // be complete on return.
    ASSERT_TRUE(fusion.CreateMeshAsync(false));
    const std::vector<int> after = events.Codes();
    EXPECT_EQ(std::vector<int>(after.begin() + long(before), after.end()), std::vector<int>{MeshCreated});
    EXPECT_GT(fusion.GetMesh()->Faces().size(), 1000u);
    fusion.RemoveListener(&events);
}

// With the camera stopped the handshake gives up, the old tracker stays and
// frames are dropped; a volume operation while frames arrive succeeds after
// one dropped frame, and frames are tracked again.
TEST_F(LiveFusionOrbit, AStoppedCameraFailsTheHandshakeUntilAVolumeOperationSucceeds)
{
    const simscene::Scene scene = fusionscene::Scene();
    const std::vector<simscene::Pose> orbit = fusionscene::Orbit(4, 1.0);
    auto device = SceneCamera();
    QTemporaryDir dir;
    // The factory hands the fusion stepping timers, so a wait for a frame that never comes runs
    // out after a few reads.
    OrbLiveFusion fusion([] { return std::make_shared<SteppingTimer>(); });
    auto preset = ScenePreset();
    preset->VoxelsPerMeter = 50;
    ASSERT_TRUE(fusion.Init(preset, dir.filePath("none.xml")));
    fusion.SetDevice(device);
    ASSERT_TRUE(fusion.PrepareFrames());
    // Succeeds without any frame because the fusion has not started yet. At 50 voxels per metre,
    // 0.64 m gives 32 voxels a side.
    ASSERT_TRUE(fusion.SetVolumeSize(0.64f, 0.64f, 0.64f, 0.38f));
    EXPECT_EQ(fusion.GetTracker()->VoxelCounts(), (std::array<int, 3>{32, 32, 32}));
    fusion.Start();
    const FrameBytes frame = SceneFrame(scene, orbit[0], 0);
    FrameBytes copy = frame;
    device->Deliver(copy.View());
    EXPECT_EQ(fusion.ProcessedFrames(), 1);

    FusionTracker* old = fusion.GetTracker();
    // This thread is the only source of frames and is busy inside the call, so the handshake
    // cannot be answered.
    EXPECT_FALSE(fusion.CreateVolume()) << "no frame comes";
    EXPECT_EQ(fusion.GetTracker(), old);
    EXPECT_FALSE(fusion.FitVolumeToDepth(*device->GetDepthFrame())) << "no cylinder calibrated";
    device->Deliver(copy.View());
    device->Deliver(copy.View());
    EXPECT_EQ(fusion.ProcessedFrames(), 1) << "paused: frames are dropped";
    EXPECT_EQ(fusion.DroppedFrames(), 2);

    std::atomic<bool> done{false};
    // The volume operation blocks its caller until a frame arrives, so frames have to come from
    // another thread, which works on its own copy of the frame.
    std::thread camera([&] {
        FrameBytes local = frame;
        while (!done)
            device->Deliver(local.View());
    });
    const bool placed = fusion.SetVolumeSize(0.64f, 0.64f, 0.64f, 0.38f);
    const long long processedAtPlacement = fusion.ProcessedFrames();
    // Counting from the value read after the operation proves that frames are processed again on
    // the new volume.
    while (fusion.ProcessedFrames() < processedAtPlacement + 2)
        std::this_thread::yield();
    // The thread is ended before the checks on the result, since destroying a thread that is still
    // joinable would terminate the program.
    done = true;
    camera.join();
    EXPECT_TRUE(placed);
    EXPECT_FALSE(fusion.IsPaused());
    EXPECT_NE(fusion.GetTracker(), nullptr);
    fusion.Stop();
}

} // namespace
