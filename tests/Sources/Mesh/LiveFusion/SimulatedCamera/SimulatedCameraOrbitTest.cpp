// One turntable orbit of the simulated R200, its path written in the hardware
// description file the studio reads, the device taken from the Intel manager
// as the scan screens take it: the live fusion's events, every shot's pose
// against the stand-in's true pose of the frame it came from, and the fused
// mesh against the scene's exact surface.
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Session/IntelCameraSession.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Frames at the start pose before the turn: the fusion starts on a stream
// that already runs, as on the scan screen.
constexpr int kHoldFrames = 90;
// The turn: 369 degrees at 1.5 degrees a frame, then 60 more so that a late
// start still closes the full turn.
constexpr int kTurnFrames = 247 + 40;

// Collects the fusion's event codes in order of arrival. The lock lets the test read them while
// another thread may still be adding; Codes hands out a copy, so the caller needs no lock.
struct Events : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        std::lock_guard<std::mutex> hold(lock);
        codes.push_back(code);
    }
    std::vector<int> Codes()
    {
        std::lock_guard<std::mutex> hold(lock);
        return codes;
    }
    std::mutex lock;
    std::vector<int> codes;
};

// Polls on the calling thread. The condition is tested before the deadline, so it is tried at
// least once, and once more after the last sleep.
bool WaitFor(const std::function<bool()>& done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The index in the path is the frame number. Frames 0 to 89 hold still, frame 90 is the turn's
// step 0 and so has the same pose, and frame 91 is the first that has moved. That makes 377 poses,
// the last at 286 * 1.5 = 429 degrees.
std::vector<simscene::Pose> CameraPath()
{
    std::vector<simscene::Pose> path(kHoldFrames, fusionscene::LookingAtCentre(0.0, 0.7));
    for (int i = 0; i < kTurnFrames; ++i)
        path.push_back(fusionscene::LookingAtCentre(i * fusionscene::kOrbitStepDeg, 0.7));
    return path;
}

QJsonArray Array(const Eigen::Vector3d& v) { return QJsonArray{v.x(), v.y(), v.z()}; }

// The studio's hardware description: one R200, the test scene, the path one
// pose a frame, no noise.
QByteArray Description(const std::vector<simscene::Pose>& path)
{
    QJsonArray primitives;
    // The y axis points down, so the table's upward normal is -y; the table distance worked out
    // for the mesh below uses the same sign.
    primitives.append(QJsonObject{{"type", "plane"},
                                  {"center", Array({0, fusionscene::kTableY, 0})},
                                  {"normal", Array({0, -1, 0})}});
    primitives.append(QJsonObject{{"type", "sphere"},
                                  {"center", Array(fusionscene::kSphereCentre)},
                                  {"radius", fusionscene::kSphereRadius}});
    primitives.append(QJsonObject{{"type", "box"},
                                  {"center", Array(fusionscene::kBoxCentre)},
                                  {"halfExtents", Array(fusionscene::kBoxHalf)}});
    QJsonArray frames;
    for (const simscene::Pose& pose : path) {
        const Eigen::Quaterniond q(pose.rotation);
        // The quaternion is written with w first, unlike the x, y, z, w order in which Eigen
        // stores its coefficients.
        frames.append(QJsonObject{{"position", Array(pose.position)},
                                  {"quaternion", QJsonArray{q.w(), q.x(), q.y(), q.z()}}});
    }
    const QJsonObject root{{"cameras", QJsonArray{QJsonObject{{"model", "R200"}, {"serial", "SIM0001"}}}},
                           {"scene", QJsonObject{{"primitives", primitives}}},
                           {"path", QJsonObject{{"frames", frames}}},
                           {"noiseSigmaMm", 0.0}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

using fusionscene::FromColumns;

// The result takes points from the camera's frame to the scene, since the pose's position is where
// the camera stands.
Eigen::Matrix4d FromPose(const simscene::Pose& pose)
{
    Eigen::Matrix4d out = Eigen::Matrix4d::Identity();
    out.topLeftCorner<3, 3>() = pose.rotation;
    out.topRightCorner<3, 1>() = pose.position;
    return out;
}

std::shared_ptr<Preset> ScanPreset()
{
    auto preset = std::make_shared<Preset>();
    // Assigns just the FusionPreset part of the preset. It must come before the lines below, or it
    // would overwrite their values.
    static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
    preset->MaxGPUVoxels = 512;
    // 200 voxels a metre make 5 mm voxels, so the 0.64 m box is 128 voxels along each side. Its z
    // range is centred on 0.70, the distance given to LookingAtCentre.
    preset->VoxelsPerMeter = 200;
    preset->VolumeBoxMinX = preset->VolumeBoxMinY = -0.32f;
    preset->VolumeBoxMaxX = preset->VolumeBoxMaxY = 0.32f;
    preset->VolumeBoxMinZ = 0.38f;
    preset->VolumeBoxMaxZ = 1.02f;
    preset->SmallConnectedComponentSizeBeforePoisson = 50;
    preset->SmallConnectedComponentSize = 50;
    // A shot each 30 degrees gives the 12 shots a turn that the test counts on.
    preset->GrabTextureByAngle = 30;
    return preset;
}

// After the fusion has handled a frame: which stand-in frame it was, and what
// the fusion made of it. Installed on the session after the device, so it
// runs once the device's listeners (the fusion among them) are done.
class FrameWitness : public IIntelFrameListener
{
public:
    explicit FrameWitness(OrbLiveFusion& fusion)
        : m_fusion(fusion)
    {
    }
    struct Seen
    {
        int64_t frame = 0;
        std::array<float, 16> pose{};
        // The running total after this frame, not the shots of this frame; the test finds a shot
        // by comparing neighbours.
        size_t shots = 0;
    };
    void OnIntelFrame(IntelCameraSession*) override
    {
        // Counts served frames, including those the fusion did not process, so the number can
        // index the camera path. This needs the witness to be listening before the device opens.
        const int64_t frame = m_served++;
        const long long processed = m_fusion.ProcessedFrames();
        // An unchanged count means the fusion made nothing of this frame, so its pose would be a
        // stale one from an earlier frame.
        if (processed == m_processed)
            return;
        m_processed = processed;
        Seen seen;
        seen.frame = frame;
        seen.pose = m_fusion.GetCurrentPose();
        seen.shots = m_fusion.FirstShots().size();
        std::lock_guard<std::mutex> hold(m_lock);
        m_seen.push_back(seen);
    }
    std::vector<Seen> Frames()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_seen;
    }
    int64_t Served() const { return m_served; }

private:
    OrbLiveFusion& m_fusion;
    // Atomic because the test polls it through Served while the frame callback counts up; the list
    // of seen frames has its own lock.
    std::atomic<int64_t> m_served{0};
    long long m_processed = 0;
    std::mutex m_lock;
    std::vector<Seen> m_seen;
};

class SimulatedCameraOrbit : public trackertest::FusionLayer
{
protected:
    // The simulated hardware is one instance shared by the process. Restoring it here, not at the
    // end of the test, also covers a test body left early by a failed ASSERT.
    void TearDown() override { simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware()); }
};

TEST_F(SimulatedCameraOrbit, TheTurntableOrbitOfTheSimulatedR200IsFusedWhereTheCameraStood)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    const std::vector<simscene::Pose> path = CameraPath();
    QTemporaryDir dir;
    const QString file = dir.filePath("hardware.json");
    {
        // The inner block closes the file and so flushes it before InstallFile reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Description(path));
    }
    QString error;
    ASSERT_TRUE(simrs::SimulatedHardware::Instance().InstallFile(file, error)) << error.toStdString();

    devicecreator::IntelManager manager;
    ASSERT_EQ(manager.Count(), 1);
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    ASSERT_TRUE(device);
    OrbLiveFusion fusion;
    FrameWitness witness(fusion);
    manager.Session(0)->AddFrameListener(&witness);
    ASSERT_TRUE(device->Open(true, true, 3));
    ASSERT_TRUE(WaitFor([&] { return witness.Served() >= 3; }, 180)) << "the camera streams nothing";

    Events events;
    fusion.AddListener(&events);
    ASSERT_TRUE(fusion.Init(ScanPreset(), dir.filePath("none.xml")));
    fusion.SetDevice(device);
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    ASSERT_TRUE(fusion.GetTracker());
    fusion.Start();
    const int64_t last = int64_t(path.size()) - 1;
    ASSERT_TRUE(WaitFor([&] { return witness.Served() > last; }, 1100)) << "the orbit did not end";
    fusion.Stop();
    device->Close();
    manager.Session(0)->RemoveFrameListener(&witness);

    std::vector<FrameWitness::Seen> seen = witness.Frames();
    // The path has no entry for these frames, and it is indexed by frame number below. Numbers
    // rise along the list, so trimming the end is enough.
    while (!seen.empty() && seen.back().frame > last)
        seen.pop_back(); // the held last pose
    ASSERT_FALSE(seen.empty());
    const int64_t start = seen.front().frame;
    // Frame 129 is the latest start allowed. It stands at 39 * 1.5 = 58.5 degrees, which leaves
    // 370.5 up to the end at 429, still more than a full turn.
    ASSERT_LT(start, kHoldFrames + 40) << "the fusion started too late to close the turn";
    // The hold counts as angle 0, as in CameraPath: frame 90 gives 0 and frame 110 gives 30
    // degrees.
    const auto angleOf = [&](int64_t frame) {
        return std::max<int64_t>(0, frame - kHoldFrames) * fusionscene::kOrbitStepDeg;
    };
    RecordProperty("first_fused_frame", int(start));
    RecordProperty("fused_frames", int(seen.size()));

    const std::vector<int> codes = events.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TrackingLost), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), FullTurnDone), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WrongRotationDirection), 0);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), ProcessingDone);

    // Every shot against the stand-in's pose of the frame it was taken on,
    // both relative to the first fused frame.
    std::vector<int64_t> shotFrames;
    // A frame took a shot if the total rose over the frame before; the first is compared with 0.
    // Two shots on one frame would be listed once and fail the size check below.
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].shots > (i == 0 ? 0 : seen[i - 1].shots))
            shotFrames.push_back(seen[i].frame);
    ASSERT_GE(shotFrames.size(), 12u);
    ASSERT_EQ(fusion.FirstShots().size(), shotFrames.size());
    const Eigen::Matrix4d est0 = FromColumns(seen.front().pose);
    const Eigen::Matrix4d true0 = FromPose(path[size_t(start)]);
    double worstMoved = 0, worstAngle = 0;
    for (size_t k = 0; k < shotFrames.size(); ++k) {
        const double turned = angleOf(shotFrames[k]) - angleOf(start);
        if (k < 12) {
            // A shot can fall only on a frame, so it may miss its multiple of 30 by one step; the
            // 1e-9 absorbs rounding.
            EXPECT_NEAR(turned, 30.0 * double(k + 1), fusionscene::kOrbitStepDeg + 1e-9) << "shot " << k;
        }
        // A shot's pose runs the other way from GetCurrentPose, so it is inverted to take camera
        // points to the volume, like est0.
        const Eigen::Matrix4d camera = FromColumns(fusion.FirstShots()[k].Pose()).inverse();
        // Dividing out the first pose removes the choice of volume frame, leaving the motion since
        // the first fused frame, which can be compared with the true motion.
        const Eigen::Matrix4d est = est0.inverse() * camera;
        const Eigen::Matrix4d truth = true0.inverse() * FromPose(path[size_t(shotFrames[k])]);
        const Eigen::Matrix4d d = truth.inverse() * est;
        // A rotation's trace is 1 + 2 cos(angle): the identity has 3, giving 0 degrees. The clamp
        // keeps a rounded value just above 1 from turning acos into NaN.
        const double angle =
            std::acos(std::clamp((d.topLeftCorner<3, 3>().trace() - 1) / 2, -1.0, 1.0)) * 180 / M_PI;
        const double moved = (est.topRightCorner<3, 1>() - truth.topRightCorner<3, 1>()).norm();
        worstMoved = std::max(worstMoved, moved);
        worstAngle = std::max(worstAngle, angle);
        std::printf("shot %zu frame %lld turned %.1f deg: off %.2f mm, %.3f deg\n", k,
                    static_cast<long long>(shotFrames[k]), turned, moved * 1000, angle);
        EXPECT_LE(moved, 0.005) << "shot " << k;
        EXPECT_LE(angle, 1.0) << "shot " << k;
    }
    RecordProperty("worst_shot_mm", std::to_string(worstMoved * 1000));
    RecordProperty("worst_shot_deg", std::to_string(worstAngle));

    // The mesh that mesh creation makes lies on the scene (the first fused
    // camera's frame taken to the scene by its true pose).
    {
        std::vector<FusionTracker::Float4> raw;
        {
            // The volume is read under the fusion's lock, which is released before the slower
            // distance work.
            std::lock_guard<std::recursive_mutex> hold(fusion.FusionLock());
            ASSERT_TRUE(fusion.GetTracker()->ExtractTriangles(raw));
        }
        std::vector<double> d;
        const Eigen::Matrix4d toScene = true0 * est0.inverse();
        for (const auto& v : raw)
            d.push_back(std::fabs(fusionscene::SignedDistance((toScene * Eigen::Vector4d(v[0], v[1], v[2], 1)).head<3>())));
        std::sort(d.begin(), d.end());
        if (!d.empty())
            std::printf("raw triangles: %zu corners, median %.3f mm, 95th %.3f mm\n", d.size(), d[d.size() / 2] * 1000,
                        d[d.size() * 95 / 100] * 1000);
    }
    // Marks where the earlier events end, so that the comparison covers mesh creation alone. There
    // is no wait after the call: MeshCreated must have arrived by the time it returns.
    const size_t before = events.Codes().size();
    ASSERT_TRUE(fusion.CreateMeshAsync(false));
    const std::vector<int> after = events.Codes();
    EXPECT_EQ(std::vector<int>(after.begin() + long(before), after.end()), std::vector<int>{MeshCreated});
    const OrbMesh& mesh = *fusion.GetMesh();
    ASSERT_GT(mesh.Faces().size(), 1000u);
    // Right to left: from the volume to the first fused camera as estimated, then to the scene by
    // that camera's true pose. An error in the first pose is thus not charged to the mesh.
    const Eigen::Matrix4d toScene = true0 * est0.inverse();
    const double voxel = 0.64 / 128;
    std::vector<double> distances;
    for (const auto& v : mesh.Positions()) {
        const Eigen::Vector4d p = toScene * Eigen::Vector4d(v.x, v.y, v.z, 1);
        distances.push_back(std::fabs(fusionscene::SignedDistance(p.head<3>())));
    }
    {
        // Where the far vertices lie: which of the scene's parts is nearest,
        // and the signed mean (a bias points at the camera model, a spread
        // at the poses).
        std::array<std::vector<double>, 3> parts;
        double signedMean = 0;
        for (const auto& v : mesh.Positions()) {
            const Eigen::Vector3d p = (toScene * Eigen::Vector4d(v.x, v.y, v.z, 1)).head<3>();
            const double table = fusionscene::kTableY - p.y();
            const double sphere = (p - fusionscene::kSphereCentre).norm() - fusionscene::kSphereRadius;
            // Per axis, how far the point lies beyond the box's face, negative within it. Outside,
            // the positive parts give the distance: (0.003, 0.004, -0.02) gives 0.005. Inside, the
            // nearest face does: (-0.01, -0.02, -0.03) gives -0.01.
            const Eigen::Vector3d q = (p - fusionscene::kBoxCentre).cwiseAbs() - fusionscene::kBoxHalf;
            const double box = q.cwiseMax(0.0).norm() + std::min(q.maxCoeff(), 0.0);
            const int part = std::fabs(table) <= std::min(std::fabs(sphere), std::fabs(box)) ? 0
                             : std::fabs(sphere) <= std::fabs(box)                             ? 1
                                                                                               : 2;
            // The part is chosen by the smallest absolute distance, but the value kept is that of
            // the joined scene, the smallest signed one. Near a seam, 0.001 to the table and
            // -0.002 to the sphere files 0.002 under the table.
            parts[size_t(part)].push_back(std::fabs(std::min({table, sphere, box})));
            signedMean += std::min({table, sphere, box});
        }
        std::printf("signed mean %.3f mm\n", signedMean / double(mesh.Positions().size()) * 1000);
        // The one shift that best explains the distances (each vertex's
        // distance along the surface normal there): a constant offset leaves
        // little after it, drift does not.
        Eigen::Matrix3d A = Eigen::Matrix3d::Zero();
        Eigen::Vector3d b = Eigen::Vector3d::Zero();
        std::vector<std::pair<Eigen::Vector3d, double>> rows;
        for (const auto& v : mesh.Positions()) {
            const Eigen::Vector3d p = (toScene * Eigen::Vector4d(v.x, v.y, v.z, 1)).head<3>();
            const double h = 1e-5, d = fusionscene::SignedDistance(p);
            Eigen::Vector3d n;
            // Forward differences over 0.01 mm give the gradient of the distance, which is the
            // surface normal.
            for (int a = 0; a < 3; ++a)
                n[a] = (fusionscene::SignedDistance(p + h * Eigen::Vector3d::Unit(a)) - d) / h;
            // Normal equations for the shift t that minimises the sum of (d + n.t) squared. If the
            // whole mesh were displaced by s, d would be n.s and b would be -A s, so t comes out
            // as -s and nothing is left over.
            A += n * n.transpose();
            b -= n * d;
            rows.emplace_back(n, d);
        }
        // Solvable only if the normals span three directions, which the sphere and the box
        // provide; the table alone would leave sideways shifts open.
        const Eigen::Vector3d t = A.ldlt().solve(b);
        std::vector<double> left;
        for (const auto& r : rows)
            left.push_back(std::fabs(r.second + r.first.dot(t)));
        std::sort(left.begin(), left.end());
        std::printf("best shift (%.3f, %.3f, %.3f) mm; after it median %.3f mm, 95th %.3f mm\n", t.x() * 1000,
                    t.y() * 1000, t.z() * 1000, left[left.size() / 2] * 1000, left[left.size() * 95 / 100] * 1000);
        const char* names[] = {"table", "sphere", "box"};
        for (size_t i = 0; i < 3; ++i) {
            std::vector<double>& d = parts[i];
            // A part may have won no vertices, and the median and back() need at least one.
            if (d.empty())
                continue;
            std::sort(d.begin(), d.end());
            std::printf("%s: %zu vertices, median %.3f mm, 95th %.3f mm, max %.3f mm\n", names[i], d.size(),
                        d[d.size() / 2] * 1000, d[d.size() * 95 / 100] * 1000, d.back() * 1000);
        }
    }
    double mean = 0;
    for (double d : distances)
        mean += d;
    mean /= double(distances.size());
    // Puts just the one wanted element in its sorted place, which is cheaper than a full sort; the
    // line below must use the same index. With 2000 vertices it is 1900.
    std::nth_element(distances.begin(), distances.begin() + long(distances.size() * 95 / 100), distances.end());
    const double p95 = distances[distances.size() * 95 / 100];
    std::printf("mesh: %zu vertices, mean %.3f mm, 95th percentile %.3f mm (quarter voxel %.3f mm)\n",
                distances.size(), mean * 1000, p95 * 1000, voxel / 4 * 1000);
    RecordProperty("mesh_mean_mm", std::to_string(mean * 1000));
    RecordProperty("mesh_p95_mm", std::to_string(p95 * 1000));
    // A quarter voxel is 1.25 mm. The percentile bounds the bulk of the vertices, while the mean
    // also feels far strays among the last five percent.
    EXPECT_LE(mean, voxel / 4);
    EXPECT_LE(p95, voxel / 4);
    // The events object is declared after the fusion and so destroyed before it; it has to leave
    // the listener list first.
    fusion.RemoveListener(&events);
}

} // namespace
