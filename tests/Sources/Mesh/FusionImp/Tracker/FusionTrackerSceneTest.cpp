// End to end on the test scene, 320 x 240 into 128^3: the camera paths are
// recovered, the extracted surface lies on the scene, and views from true
// poses see what the camera saw.
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

using namespace trackertest;

namespace {

// Simulated depth frames along known camera paths are fed to a real tracker, and both its poses
// and its fused volume are measured against the scene they were made from. FuseAlong builds the
// tracker at the path's first pose and counts the frames it loses. The path tests hand that result
// to Compare through ExpectRecovered, while the surface tests extract triangles and render views
// from it. Surface checks work in scene coordinates, so volume coordinates are shifted by
// VolumeOrigin first. Lost frames are checked early because later steps pair frames and poses by
// index.
constexpr double kEdge = 0.6;
constexpr int kRes = 128;
// 0.6 m over 128 voxels is 4.6875 mm, the unit in which the surface tolerances below are
// expressed.
constexpr double kVoxel = kEdge / kRes;

struct PathError
{
    double translationRms = 0; // metres
    double rotationRmsDeg = 0;
    double translationMax = 0; // over the frames
    double rotationMaxDeg = 0;
};

Eigen::Matrix4d Homogeneous(const Eigen::Matrix3d& r, const Eigen::Vector3d& t)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = r;
    m.topRightCorner<3, 1>() = t;
    return m;
}

// The trace of a rotation is 1 + 2 cos(angle), so a trace of 1 gives 90 degrees. Rounding can push
// the cosine just past 1 for two nearly equal poses, and without the clamp acos would then return
// NaN.
double TurnDeg(const Eigen::Matrix3d& r)
{
    return std::acos(std::clamp((r.trace() - 1) * 0.5, -1.0, 1.0)) * 180 / M_PI;
}

// Relative poses T0^-1 Ti of the tracker against the truth.
PathError Compare(const FusionTracker& tracker, const std::vector<simscene::Pose>& truth)
{
    const auto& rotations = tracker.Rotations();
    const auto& translations = tracker.Translations();
    PathError error;
    // Entries are paired by index, which is meaningful only when no frame was lost, since a lost
    // frame adds no pose. Both lists must hold at least one pose, as entry 0 is the reference.
    const size_t n = std::min(truth.size(), rotations.size());
    // Taking each path relative to its own first pose cancels the fixed offset between scene and
    // volume coordinates, so the two can be compared directly.
    const Eigen::Matrix4d true0 = Homogeneous(truth[0].rotation, truth[0].position).inverse();
    const Eigen::Matrix4d est0 = Homogeneous(Eigen::Matrix3d(rotations[0]), translations[0]).inverse();
    for (size_t i = 0; i < n; ++i) {
        const Eigen::Matrix4d a = true0 * Homogeneous(truth[i].rotation, truth[i].position);
        const Eigen::Matrix4d b = est0 * Homogeneous(Eigen::Matrix3d(rotations[i]), translations[i]);
        const double turn = TurnDeg((a.inverse() * b).topLeftCorner<3, 3>());
        const double shift = (a.topRightCorner<3, 1>() - b.topRightCorner<3, 1>()).norm();
        // Until the loop ends the two rms fields hold sums of squares; the division and root after
        // it turn them into degrees and metres.
        error.rotationRmsDeg += turn * turn;
        error.translationRms += shift * shift;
        error.rotationMaxDeg = std::max(error.rotationMaxDeg, turn);
        error.translationMax = std::max(error.translationMax, shift);
    }
    error.rotationRmsDeg = std::sqrt(error.rotationRmsDeg / n);
    error.translationRms = std::sqrt(error.translationRms / n);
    return error;
}

struct Fused
{
    std::unique_ptr<FusionTracker> tracker;
    int lost = 0;
};

// The tracker starts at path[0], so the first frame is fused where it was really taken and later
// errors come from tracking alone. A lost frame is counted and the path goes on.
Fused FuseAlong(const FusionPreset& preset, const std::vector<simscene::Pose>& path, double noiseMm)
{
    const simscene::Scene scene = fusionscene::Scene();
    Fused fused{MakeTracker(preset, path[0], 320, kRes, kEdge)};
    for (size_t i = 0; i < path.size(); ++i)
        fused.lost += !Feed(*fused.tracker, fusionscene::Depth(scene, path[i], 320, noiseMm, std::int64_t(i)));
    return fused;
}

// Voxel-sized buckets of points, for nearest-within-a-radius questions.
class PointGrid
{
public:
    explicit PointGrid(double cell) : cell_(cell) {}
    void Add(const Eigen::Vector3d& p) { cells_[Key(p)].push_back(p); }
    bool AnyWithin(const Eigen::Vector3d& p, double radius) const
    {
        // Enough cells each way to cover the radius from anywhere in the centre cell: a radius of
        // two cells gives reach 2 and 5 x 5 x 5 = 125 cells. The distance test then drops points
        // in the corners that are too far.
        const int reach = int(std::ceil(radius / cell_));
        const Eigen::Vector3i c = Cell(p);
        for (int x = -reach; x <= reach; ++x)
            for (int y = -reach; y <= reach; ++y)
                for (int z = -reach; z <= reach; ++z) {
                    const auto found = cells_.find(CellKey(Eigen::Vector3i(c + Eigen::Vector3i(x, y, z))));
                    if (found == cells_.end())
                        continue;
                    for (const auto& q : found->second)
                        if ((q - p).norm() <= radius)
                            return true;
                }
        return false;
    }

private:
    // Floor, not truncation, keeps cells equally wide across zero: -0.5 falls in cell -1, where a
    // plain cast would merge it with cell 0.
    Eigen::Vector3i Cell(const Eigen::Vector3d& p) const { return (p / cell_).array().floor().cast<int>(); }
    std::int64_t Key(const Eigen::Vector3d& p) const { return CellKey(Cell(p)); }
    static std::int64_t CellKey(const Eigen::Vector3i& c)
    {
        // Each axis gets 13 bits after an offset of 4096, so cell indices must stay within -4096
        // to 4095. With voxel-sized cells that is about 19 m either side of the origin.
        return (std::int64_t(c.x() + 4096) << 26) | (std::int64_t(c.y() + 4096) << 13) | std::int64_t(c.z() + 4096);
    }
    double cell_;
    std::unordered_map<std::int64_t, std::vector<Eigen::Vector3d>> cells_;
};

// True only when the point lies more than the margin inside all six faces of the cube.
bool InsideVolume(const Eigen::Vector3d& scenePoint, double margin)
{
    const Eigen::Vector3d v = scenePoint - VolumeOrigin(kEdge);
    return (v.array() > margin).all() && (v.array() < kEdge - margin).all();
}

class TrackerScene : public FusionLayer
{
};

// The studio's own preset: the proofs run at its correspondence gate.
FusionPreset ScenePreset() { return DefaultPreset(); }

} // namespace

void ExpectRecovered(const FusionPreset& preset, const std::vector<simscene::Pose>& path, double noiseMm,
                     const char* name)
{
    const Fused fused = FuseAlong(preset, path, noiseMm);
    EXPECT_EQ(fused.lost, 0) << name;
    // One pose per frame, the first included, is what lets Compare match entry i with frame i.
    EXPECT_EQ(fused.tracker->Rotations().size(), path.size()) << name;
    const PathError error = Compare(*fused.tracker, path);
    EXPECT_LE(error.translationRms, 0.005) << name;
    EXPECT_LE(error.rotationRmsDeg, 1.0) << name;
    EXPECT_LE(error.rotationMaxDeg, 1.0) << name;
    ::testing::Test::RecordProperty(std::string(name) + " max shift mm", std::to_string(error.translationMax * 1000));
    // Path length alone selects this check. The absolute value accepts either turning direction,
    // and the total must come within one degree of a full turn.
    if (int(path.size()) == fusionscene::kFullTurnFrames) { // the last frame closes the turn
        EXPECT_NEAR(std::fabs(fused.tracker->GetTotalRotation()), 2 * M_PI, M_PI / 180) << name;
    }
}

void ExpectRecovered(const std::vector<simscene::Pose>& path, double noiseMm, const char* name)
{
    ExpectRecovered(ScenePreset(), path, noiseMm, name);
}

TEST_F(TrackerScene, TheProofsRunAtTheShippedGate)
{
    FusionPreset shipped;
    ASSERT_TRUE(shipped.Load());
    EXPECT_FLOAT_EQ(ScenePreset().DistThreshold, shipped.DistThreshold);
    EXPECT_FLOAT_EQ(ScenePreset().AngleThreshold, shipped.AngleThreshold);
}

// The paths move as a scan at 30 frames per second does.
TEST(FusionScenePaths, StepsStayWithinAScansMotion)
{
    for (const auto& path : {fusionscene::Orbit(), fusionscene::HandHeld()})
        for (size_t i = 1; i < path.size(); ++i) {
            EXPECT_LE((path[i].position - path[i - 1].position).norm(), fusionscene::kScanStepMetres) << i;
            // The transpose of a rotation is its inverse, so this product is the turn from one
            // frame to the next.
            EXPECT_LE(TurnDeg(path[i - 1].rotation.transpose() * path[i].rotation), fusionscene::kScanStepDeg) << i;
        }
    EXPECT_NEAR(fusionscene::kOrbitStepDeg * (fusionscene::kFullTurnFrames - 1), 360.0, 1e-9);
}

TEST_F(TrackerScene, HandHeldPathIsRecovered)
{
    ExpectRecovered(fusionscene::HandHeld(), 0.0, "hand-held");
    ExpectRecovered(fusionscene::HandHeld(), 1.0, "hand-held with noise");
}

TEST_F(TrackerScene, NoisyOrbitIsRecovered)
{
    ExpectRecovered(fusionscene::Orbit(), 1.0, "orbit with noise");
}

// The full turn at correspondence gates from narrow to the shipped 10 cm.
class TrackerGates : public TrackerScene, public ::testing::WithParamInterface<float>
{
};

TEST_P(TrackerGates, NoiseFreeOrbitIsRecovered)
{
    FusionPreset preset = ScenePreset();
    // Only the distance gate varies; the angle threshold and other settings stay those of the
    // preset.
    preset.DistThreshold = GetParam();
    ExpectRecovered(preset, fusionscene::Orbit(), 0.0, "orbit");
}

INSTANTIATE_TEST_SUITE_P(Gate, TrackerGates, ::testing::Values(0.04f, 0.05f, 0.06f, 0.10f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Rounding protects the name from floats such as 0.06f, which lies
                             // just below 0.06 and could truncate to 5. The result, such as "6cm",
                             // holds only characters allowed in a test name.
                             return std::to_string(int(std::lround(info.param * 100))) + "cm";
                         });

// Fuses the noise-free frames along `orbit`; the extracted surface lies on
// the scene, covers what the camera saw, and views from true poses see it.
void ExpectSurfaceOnTheSceneAndSeen(const std::vector<simscene::Pose>& orbit)
{
    const FusionPreset preset = ScenePreset();
    const Fused fused = FuseAlong(preset, orbit, 0.0);
    ASSERT_EQ(fused.lost, 0);
    FusionTracker& tracker = *fused.tracker;

    std::vector<FusionTracker::Float4> vertices;
    ASSERT_TRUE(tracker.ExtractTriangles(vertices));
    ASSERT_GT(vertices.size(), 3000u);
    std::vector<double> distances;
    PointGrid grid(kVoxel);
    for (const auto& v : vertices) {
        // Extracted vertices are measured from the volume's corner; adding the origin puts them in
        // the scene's coordinates, as the signed distance and the grid need.
        const Eigen::Vector3d p = Eigen::Vector3d(v[0], v[1], v[2]) + VolumeOrigin(kEdge);
        distances.push_back(std::fabs(fusionscene::SignedDistance(p)));
        grid.Add(p);
    }
    double mean = 0;
    for (double d : distances)
        mean += d;
    mean /= distances.size();
    // A partial sort is enough: it puts the 95th percentile at its final index, so for 4000
    // distances entry 3800 is the value tested below. The order of the others is unspecified.
    std::nth_element(distances.begin(), distances.begin() + distances.size() * 95 / 100, distances.end());
    EXPECT_LE(mean, kVoxel / 4);
    EXPECT_LE(distances[distances.size() * 95 / 100], kVoxel);

    // Surface the camera saw, away from the volume's faces, has a vertex
    // within two voxels.
    const simscene::Scene scene = fusionscene::Scene();
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    int seen = 0, near = 0;
    // Every sixth frame and every fourth pixel each way keeps the search affordable: 80 x 60 =
    // 4800 samples a view.
    for (size_t f = 0; f < orbit.size(); f += 6) {
        const auto depth = fusionscene::Depth(scene, orbit[f], 320);
        for (int y = 0; y < lens.height; y += 4)
            for (int x = 0; x < lens.width; x += 4) {
                const double z = depth[y * lens.width + x] / 1000.0;
                if (z <= 0)
                    continue;
                const Eigen::Vector3d p = orbit[f].ToWorld(simscene::DeprojectPoint(lens, x, y, z));
                // Surface close to a face may be cut off by the volume, so points within three
                // voxels, about 14 mm, are not counted.
                if (!InsideVolume(p, 3 * kVoxel))
                    continue;
                ++seen;
                near += grid.AnyWithin(p, 2 * kVoxel);
            }
    }
    ASSERT_GT(seen, 1000);
    EXPECT_GE(near, seen * 95 / 100) << near << " of " << seen;

    // Views from true poses hit wherever the true depth lands in the volume.
    int valid = 0, hit = 0;
    // Fixed frame indices, so the path passed in must have at least 51 poses.
    for (size_t f : {size_t(10), size_t(30), size_t(50)}) {
        const auto depth = fusionscene::Depth(scene, orbit[f], 320);
        std::vector<std::uint8_t> image(size_t(lens.width) * lens.height * 4);
        ASSERT_TRUE(tracker.RenderView(image.data(), ToVolumePose(orbit[f], kEdge), false));
        for (int y = 0; y < lens.height; ++y)
            for (int x = 0; x < lens.width; ++x) {
                const size_t i = size_t(y) * lens.width + x;
                if (depth[i] == 0)
                    continue;
                const Eigen::Vector3d p = orbit[f].ToWorld(simscene::DeprojectPoint(lens, x, y, depth[i] / 1000.0));
                if (!InsideVolume(p, 3 * kVoxel))
                    continue;
                ++valid;
                const std::uint8_t* px = &image[i * 4];
                // A pure white pixel is taken as a ray that met no surface; one channel below 255
                // is enough for a hit.
                hit += !(px[0] == 255 && px[1] == 255 && px[2] == 255);
            }
    }
    ASSERT_GT(valid, 1000);
    EXPECT_GE(hit, valid * 98 / 100) << hit << " of " << valid;
}

TEST_F(TrackerScene, HandHeldSurfaceLiesOnTheSceneAndViewsSeeIt)
{
    ExpectSurfaceOnTheSceneAndSeen(fusionscene::HandHeld());
}

TEST_F(TrackerScene, OrbitSurfaceLiesOnTheSceneAndViewsSeeIt)
{
    ExpectSurfaceOnTheSceneAndSeen(fusionscene::Orbit());
}
