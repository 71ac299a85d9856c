// The image-sequence session: its list file, sample scaling, stepping, and
// the test scene's orbit fused from PNG files.
#include "Sources/Mesh/Fusion/OrbImageSeqFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/PngFiles/PngFile.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using trackertest::FusionLayer;

// Writes 16-bit samples, row by row, and creates the parent folders first. The vector must hold
// width * height values.
void WritePng(const QString& path, int width, int height, const std::vector<uint16_t>& samples)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(PngFile::Save(path.toStdString().c_str(), width, height, true, samples.data()));
}

void WriteText(const QString& path, const std::string& text)
{
    // The stream closes on return, so the text is on disk before a test loads it.
    std::ofstream out(path.toStdString());
    out << text;
}

// LoadList returns true even when it adds nothing or the list is absent, so the frame count is
// what shows which lines were taken.
TEST(ImageSeqFusion, ListLoadsOnlyImageLinesBesideIt)
{
    QTemporaryDir dir;
    WritePng(dir.filePath("depth/0001.png"), 2, 1, {5000, 0});
    WritePng(dir.filePath("outside.png"), 2, 1, {1, 1});
    uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(PngFile::Save(dir.filePath("depth/colour.png").toStdString().c_str(), 2, 1, false, rgb));
    QDir().mkpath(dir.filePath("list"));
    // The image named here is valid and loads through the other list below; only the step up out
    // of the list's folder keeps it out.
    WriteText(dir.filePath("list/list.txt"), "# stamp path\n"
                                             "0.033 ../depth/0001.png\n" // leaves the list's folder
                                             "justoneword\n");
    WriteText(dir.filePath("list.txt"), "# stamp path\n"
                                        "0.033 depth/0001.png\n"
                                        "justoneword\n"
                                        "0.066 depth/colour.png\n" // not 16-bit depth
                                        "0.099 depth/missing.png\n"
                                        "0.100 /etc/passwd\n");
    OrbImageSeqFusion outside;
    EXPECT_TRUE(outside.LoadList(dir.filePath("list/list.txt").toStdString(), 1.0f, false));
    EXPECT_EQ(outside.GetFrameCount(), 0);

    OrbImageSeqFusion fusion;
    // Of the five entries one is usable. Its samples are scaled on loading: 5000 * 0.2 = 1000, and
    // 0 stays 0.
    EXPECT_TRUE(fusion.LoadList(dir.filePath("list.txt").toStdString(), 0.2f, false));
    ASSERT_EQ(fusion.GetFrameCount(), 1);
    EXPECT_EQ(fusion.GetFrame(0)->samples, (std::vector<uint16_t>{1000, 0}));
    // A list that can't be found leaves the frames already loaded in place.
    EXPECT_TRUE(fusion.LoadList(dir.filePath("absent.txt").toStdString(), 1.0f, false));
    EXPECT_EQ(fusion.GetFrameCount(), 1);

    // With inversion on, a sample becomes its distance from 0xFFFF before scaling: 0xFF00 gives
    // 255, and 255 * 0.2 = 51. 0xFFFF gives 0. A 0 stays 0 instead of turning into the largest
    // depth. The image is appended as frame 1.
    WritePng(dir.filePath("inv.png"), 3, 1, {0xFF00, 0, 0xFFFF});
    EXPECT_TRUE(fusion.LoadImage(dir.filePath("inv.png").toStdString(), 0.2f, true));
    ASSERT_EQ(fusion.GetFrameCount(), 2);
    EXPECT_EQ(fusion.GetFrame(1)->samples, (std::vector<uint16_t>{51, 0, 0}));
    EXPECT_EQ(fusion.GetFrame(1)->width, 3);
}

TEST(ImageSeqFusion, KindAndFrameFormat)
{
    OrbImageSeqFusion fusion;
    EXPECT_EQ(fusion.GetKind(), 0);
    EXPECT_EQ(fusion.GetDeviceCount(), 0);
    EXPECT_FALSE(fusion.CreateVolume()); // no preset
    // Colour size comes first, then depth size. A colour pixel takes 4 bytes and a depth sample 2,
    // so a depth row of 320 samples is 640 bytes.
    fusion.SetParameters(640, 480, 320, 240, 1, 1, 1, 1);
    EXPECT_TRUE(fusion.PrepareFrames());
    EXPECT_EQ(fusion.Header().colorBytesPerFrame, 640 * 480 * 4);
    EXPECT_EQ(fusion.Header().depthBytesPerRow, 640);
    EXPECT_EQ(fusion.Header().colorPixelType, 7);
}

constexpr double kEdge = 0.64;
constexpr int kRes = 128;
// 0.64 m / 128 = 5 mm, the unit of the surface tolerances below.
constexpr double kVoxel = kEdge / kRes;

// The tracker test scene's preset, with a box of 0.64 m around the scene's
// centre 0.7 m before the first camera, 128 voxels a side.
std::shared_ptr<Preset> ScenePreset()
{
    auto preset = std::make_shared<Preset>();
    static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
    preset->MaxGPUVoxels = 512;
    // 200 voxels per metre over 0.64 m give the 128 a side that kRes states; change the box, this
    // value and kRes together.
    preset->VoxelsPerMeter = 200;
    preset->VolumeBoxMinX = preset->VolumeBoxMinY = -0.32f;
    preset->VolumeBoxMaxX = preset->VolumeBoxMaxY = 0.32f;
    preset->VolumeBoxMinZ = 0.38f;
    preset->VolumeBoxMaxZ = 1.02f;
    return preset;
}

// Packs a pose into one rigid transform, so that poses can be chained and inverted as matrices.
Eigen::Matrix4d Homogeneous(const Eigen::Matrix3d& r, const Eigen::Vector3d& t)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = r;
    m.topRightCorner<3, 1>() = t;
    return m;
}

class ImageSeqScene : public FusionLayer
{
};

// The tracker's poses live in the volume's frame and the true ones in the scene's, so the two are
// never compared directly. Poses are compared as motion since the first frame, and vertices are
// carried over through the first pose.
TEST_F(ImageSeqScene, OrbitFromPngFilesIsRecoveredAndItsSurfaceLiesOnTheScene)
{
    const std::vector<simscene::Pose> orbit = fusionscene::Orbit();
    const simscene::Scene scene = fusionscene::Scene();
    const simscene::Intrinsics lens = fusionscene::Lens(320);
    QTemporaryDir dir;
    std::string list = "# orbit\n";
    for (size_t i = 0; i < orbit.size(); ++i) {
        const QString name = QString("depth/%1.png").arg(i, 4, 10, QChar('0'));
        WritePng(dir.filePath(name), lens.width, lens.height, fusionscene::Depth(scene, orbit[i], 320));
        // Paths are written relative to the list's folder, as LoadList accepts no others.
        list += std::to_string(i * 0.033) + " " + name.toStdString() + "\n";
    }
    WriteText(dir.filePath("list.txt"), list);

    OrbImageSeqFusion fusion;
    ASSERT_TRUE(fusion.Init(ScenePreset(), dir.filePath("none.xml")));
    fusion.SetParameters(640, 480, lens.width, lens.height, float(lens.fx), float(lens.fy), float(lens.ppx),
                         float(lens.ppy));
    ASSERT_TRUE(fusion.LoadList(dir.filePath("list.txt").toStdString(), 1.0f, false));
    ASSERT_EQ(fusion.GetFrameCount(), fusionscene::kFullTurnFrames);
    // The parameters and frames are in place before PrepareFrames, and the volume has to exist
    // before the tracker is fetched below.
    ASSERT_TRUE(fusion.PrepareFrames());
    ASSERT_TRUE(fusion.CreateVolume());
    FusionTracker& tracker = *fusion.GetTracker();
    EXPECT_EQ(tracker.VoxelCounts(), (std::array<int, 3>{kRes, kRes, kRes}));

    int lost = 0;
    // The first call handles frame 0, so as many calls as frames end on the last one. A false
    // return counts as a lost frame.
    for (int i = 0; i < fusionscene::kFullTurnFrames; ++i)
        lost += !fusion.ProcessNext();
    EXPECT_EQ(fusion.GetCurrentIndex(), fusionscene::kFullTurnFrames - 1); // the last frame stays current
    EXPECT_EQ(lost, 0);
    ASSERT_EQ(tracker.Rotations().size(), size_t(fusionscene::kFullTurnFrames));

    // Relative poses against the truth.
    const Eigen::Matrix4d true0 = Homogeneous(orbit[0].rotation, orbit[0].position);
    const Eigen::Matrix4d est0 = Homogeneous(Eigen::Matrix3d(tracker.Rotations()[0]), tracker.Translations()[0]);
    double rotation = 0, translation = 0;
    for (size_t i = 0; i < orbit.size(); ++i) {
        const Eigen::Matrix4d a = true0.inverse() * Homogeneous(orbit[i].rotation, orbit[i].position);
        const Eigen::Matrix4d b = est0.inverse()
                                  * Homogeneous(Eigen::Matrix3d(tracker.Rotations()[i]), tracker.Translations()[i]);
        // What is left between the true motion a and the estimated motion b: the identity when
        // they agree.
        const Eigen::Matrix4d d = a.inverse() * b;
        // A rotation's trace is 1 + 2 cos(angle), so a trace of 3 means no error. Rounding can
        // push the cosine just past 1, where acos would return NaN, hence the clamp.
        const double c = std::clamp((d.topLeftCorner<3, 3>().trace() - 1) * 0.5, -1.0, 1.0);
        rotation += std::pow(std::acos(c) * 180 / M_PI, 2);
        translation += (a.topRightCorner<3, 1>() - b.topRightCorner<3, 1>()).squaredNorm();
    }
    // Root mean square errors over the orbit: at most 5 mm and 1 degree.
    EXPECT_LE(std::sqrt(translation / orbit.size()), 0.005);
    EXPECT_LE(std::sqrt(rotation / orbit.size()), 1.0);
    // The end of a full turn looks like its start, so relative poses can't show that the whole
    // turn was counted. The sign depends on the direction and is dropped.
    EXPECT_NEAR(std::fabs(tracker.GetTotalRotation()), 2 * M_PI, M_PI / 180);

    // Vertices, taken from the volume to the scene through the first pose.
    std::vector<FusionTracker::Float4> vertices;
    ASSERT_TRUE(tracker.ExtractTriangles(vertices));
    ASSERT_GT(vertices.size(), 3000u);
    // Volume to first camera by the estimated pose, then first camera to scene by the true one.
    const Eigen::Matrix4d volumeToScene = true0 * est0.inverse();
    std::vector<double> distances;
    for (const auto& v : vertices) {
        const Eigen::Vector4d p = volumeToScene * Eigen::Vector4d(v[0], v[1], v[2], 1);
        distances.push_back(std::fabs(fusionscene::SignedDistance(p.head<3>())));
    }
    double mean = 0;
    for (double d : distances)
        mean += d;
    mean /= double(distances.size());
    // Puts the 95th percentile at its own index without a full sort; the order of the rest is not
    // defined afterwards.
    std::nth_element(distances.begin(), distances.begin() + long(distances.size() * 95 / 100), distances.end());
    // The mean may be 1.25 mm off the surface, and 95 of 100 vertices must lie within one voxel, 5
    // mm.
    EXPECT_LE(mean, kVoxel / 4);
    EXPECT_LE(distances[distances.size() * 95 / 100], kVoxel);

    // The ends hold; a frame of another size is refused.
    EXPECT_FALSE(fusion.ProcessFrame(fusionscene::kFullTurnFrames));
    fusion.SeekFirst();
    // Stepping back from the first frame succeeds and stays on it.
    EXPECT_TRUE(fusion.ProcessPrevious());
    EXPECT_EQ(fusion.GetCurrentIndex(), 0);
    fusion.SetCurrentIndex(500);
    EXPECT_EQ(fusion.GetCurrentIndex(), 0);
    WritePng(dir.filePath("small.png"), 4, 4, std::vector<uint16_t>(16, 700));
    // The 4 x 4 image is appended right after the orbit, so the index refused above for having no
    // frame now names one, and its size is the reason for refusal.
    fusion.LoadImage(dir.filePath("small.png").toStdString(), 1.0f, false);
    EXPECT_FALSE(fusion.ProcessFrame(fusionscene::kFullTurnFrames));
}

} // namespace
