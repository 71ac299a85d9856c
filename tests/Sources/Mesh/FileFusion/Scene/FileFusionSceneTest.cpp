/*
 * Checks end to end that recordings from two calibrated cameras fuse into one volume whose surface
 * lies on a known scene. The test writes both clips and a calibration file into a temporary
 * folder, then the fixture runs a fusion on its worker thread, waits for its end event and brings
 * the extracted surface into the scene's frame. Accuracy is judged by the scene's signed distance,
 * and completeness by the share of sample points that have surface nearby. The same clips are then
 * fused one at a time to give the baseline that the joint run has to beat.
 */
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"

#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/FileFusion/Scene/FusionEndWait.h"
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

using filefusiontest::Arc;
using fusiontest::LogLines;
using filefusiontest::ToMatrix;

// The box is 0.64 m along each axis, which at 200 voxels a metre makes 128 voxels an edge, or 5 mm
// each. The test works out its tolerances from the same 0.64 / 128, so change them together. The z
// range is centred on 0.7 m, the distance at which Arc places the cameras.
std::shared_ptr<Preset> ScenePreset()
{
    auto preset = std::make_shared<Preset>();
    // Assigns only the FusionPreset part; the members that Preset adds keep their defaults.
    static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
    preset->UseVolumeCylinder = false;
    preset->MaxGPUVoxels = 512;
    preset->VoxelsPerMeter = 200;
    preset->VolumeBoxMinX = preset->VolumeBoxMinY = -0.32f;
    preset->VolumeBoxMaxX = preset->VolumeBoxMaxY = 0.32f;
    preset->VolumeBoxMinZ = 0.38f;
    preset->VolumeBoxMaxZ = 1.02f;
    preset->GrabTextureByAngle = 30;
    return preset;
}

// What one run leaves behind, copied out so that it outlives the fusion object.
struct Fused
{
    std::vector<Eigen::Vector3d> points; // the volume's surface in the scene's frame
    int frames = 0;
    size_t shots = 0;
};

class FileFusionScene : public trackertest::FusionLayer
{
protected:
    // Fuses the recordings in order; the first camera's first true pose
    // takes the volume's surface to the scene.
    Fused Fuse(const std::vector<QString>& paths, const simscene::Pose& firstPose)
    {
        // Init is given the calibration path, so the file has to be saved and m_calibration set
        // before Fuse is called.
        OrbFileFusion fusion;
        EXPECT_TRUE(fusion.Init(ScenePreset(), m_calibration));
        for (const QString& path : paths)
            EXPECT_TRUE(fusion.Open(path));
        EXPECT_TRUE(fusion.PrepareFrames());
        EXPECT_TRUE(fusion.CreateVolume());
        fusion.Reset(true);
        filefusiontest::FusionEndWait done;
        // The listener goes in before Start so that a quick run cannot end unnoticed. It is
        // declared after the fusion and so destroyed before it, which is why it is removed again
        // below.
        fusion.AddListener(&done);
        fusion.Start();
        EXPECT_TRUE(done.Wait());
        fusion.StopThread();
        fusion.RemoveListener(&done);
        // Exactly one event is accepted: an error code or a second end event fails the comparison.
        EXPECT_EQ(done.codes, std::vector<int>{ProcessingDone});

        Fused out;
        out.frames = fusion.FramesProcessed();
        out.shots = fusion.FirstShots().size();
        std::vector<FusionTracker::Float4> vertices;
        {
            // The lock is held just for the extraction; the vertices are then a local copy.
            std::lock_guard<std::recursive_mutex> hold(fusion.FusionLock());
            EXPECT_TRUE(fusion.GetTracker()->ExtractTriangles(vertices));
        }
        Eigen::Matrix4d base;
        // The 16 floats are stored column by column, so row 1 of column 3 is b[13].
        const std::array<float, 16> b = fusion.GetBaseTransform();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                base(r, c) = b[size_t(4 * c + r)];
        // Read from right to left: the inverse base transform takes a volume point to the first
        // camera, and that camera's true pose takes it on to the scene.
        const Eigen::Matrix4d toScene = ToMatrix(firstPose) * base.inverse();
        for (const auto& v : vertices)
            out.points.push_back((toScene * Eigen::Vector4d(v[0], v[1], v[2], 1)).head<3>());
        return out;
    }

    velmoratest::TempDir m_dir;
    QString m_calibration;
};

// Points on the sphere's part above the table and on the box's four sides:
// the box breaks the turntable's symmetry, so a camera placed at a wrong
// angle misses its sides.
std::vector<Eigen::Vector3d> SurfaceSamples()
{
    // Gives 800 points: 400 on the sphere and 100 on each of the four box sides.
    std::vector<Eigen::Vector3d> samples;
    for (int i = 0; i < 400; ++i) {
        // Equal steps in height cut a sphere into bands of equal area, so the samples are evenly
        // dense. The unit height runs from -0.998 to 0.598; y points down, so the table's side is
        // left out.
        const double y = -1.0 + (i + 0.5) / 400.0 * 1.6;
        const double r = std::sqrt(1 - y * y), a = i * 2.399963;
        samples.push_back(fusionscene::kSphereCentre +
                          fusionscene::kSphereRadius * Eigen::Vector3d(r * std::cos(a), y, r * std::sin(a)));
    }
    const Eigen::Vector3d& c = fusionscene::kBoxCentre;
    const Eigen::Vector3d& h = fusionscene::kBoxHalf;
    for (int side = 0; side < 4; ++side) {
        for (int u = 0; u < 10; ++u) {
            for (int v = 0; v < 10; ++v) {
                // Both run from -0.9 to 0.9 of the half size, which keeps the samples off the
                // box's edges.
                const double s = -0.9 + 1.8 * u / 9.0, t = -0.9 + 1.8 * v / 9.0;
                const double sign = side % 2 == 0 ? 1.0 : -1.0;
                // Sides 0 and 1 are the +x and -x faces, sides 2 and 3 the +z and -z faces.
                const Eigen::Vector3d p = side < 2 ? Eigen::Vector3d(sign * h.x(), t * h.y(), s * h.z())
                                                   : Eigen::Vector3d(s * h.x(), t * h.y(), sign * h.z());
                samples.push_back(c + p);
            }
        }
    }
    return samples;
}

// The share of the samples that have a fused surface point within `reach`
// metres.
double Coverage(const std::vector<Eigen::Vector3d>& fused, double reach)
{
    int covered = 0;
    const std::vector<Eigen::Vector3d> samples = SurfaceSamples();
    for (const Eigen::Vector3d& s : samples) {
        for (const Eigen::Vector3d& p : fused) {
            if ((p - s).squaredNorm() <= reach * reach) {
                ++covered;
                // One near point is enough; without the break a sample would be counted once for
                // each neighbour.
                break;
            }
        }
    }
    return double(covered) / double(samples.size());
}

// Two cameras 120 degrees apart on the turntable, each recording a quarter
// turn; the second starts on its calibrated pose against the first.
TEST_F(FileFusionScene, TwoCalibratedCamerasFuseIntoOneVolumeThatCoversMoreThanEither)
{
    const std::vector<simscene::Pose> front = Arc(0, 60), back = Arc(120, 60);
    const QString frontPath = QString::fromStdString(m_dir.File("front.vxv"));
    const QString backPath = QString::fromStdString(m_dir.File("back.vxv"));
    ASSERT_TRUE(filefusiontest::WriteRecording(frontPath, "FRONT", front));
    ASSERT_TRUE(filefusiontest::WriteRecording(backPath, "BACK", back));
    MultiFusionCalibration store;
    // The transform comes from the two first poses, since that is where each clip begins.
    store.AddPair(filefusiontest::Pair("FRONT", "BACK", filefusiontest::PairTransform(front[0], back[0])));
    m_calibration = QString::fromStdString(m_dir.File(MultiFusionCalibration::kFileName));
    ASSERT_TRUE(store.Save(m_calibration));

    // The counts below are for the joint run alone, so they are read before the single-camera runs
    // can log lines of their own.
    LogLines::Instance().Clear();
    const Fused both = Fuse({frontPath, backPath}, front[0]);
    EXPECT_EQ(both.frames, 120);
    EXPECT_EQ(LogLines::Instance().Count("Total Frames Processed: 120 Processing Time: "), 1);
    EXPECT_EQ(LogLines::Instance().Count("Playback Time: "), 1);
    EXPECT_EQ(LogLines::Instance().Count("Tracking lost!"), 0);
    // Shots above 0 and every further 30 degrees, counted per camera.
    EXPECT_EQ(both.shots, 6u);

    // The surface lies on the scene: the tracker's own figures on its orbit.
    ASSERT_GT(both.points.size(), 3000u);
    const double voxel = 0.64 / 128;
    std::vector<double> distances;
    for (const Eigen::Vector3d& p : both.points)
        distances.push_back(std::fabs(fusionscene::SignedDistance(p)));
    double mean = 0;
    for (double d : distances)
        mean += d;
    mean /= double(distances.size());
    // Sorting turns an index into a percentile: of 4000 distances, entry 3800 is the 95th.
    std::sort(distances.begin(), distances.end());
    EXPECT_LE(mean, voxel / 4);
    EXPECT_LE(distances[distances.size() * 95 / 100], voxel);
    // A camera started on a wrong pose leaves surfaces off the scene.
    EXPECT_LE(distances[distances.size() * 99 / 100], voxel);

    // The reach is 7.5 mm, and the margin of 0.15 below stands for 120 of the 800 samples.
    const double coveredBoth = Coverage(both.points, 1.5 * voxel);
    const double coveredFront = Coverage(Fuse({frontPath}, front[0]).points, 1.5 * voxel);
    // Alone, the back camera is the first one of its run, so its own first pose leads to the
    // scene.
    const double coveredBack = Coverage(Fuse({backPath}, back[0]).points, 1.5 * voxel);
    EXPECT_GT(coveredBoth, coveredFront + 0.15) << coveredBoth << " " << coveredFront;
    EXPECT_GT(coveredBoth, coveredBack + 0.15) << coveredBoth << " " << coveredBack;
}

} // namespace
