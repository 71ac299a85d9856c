// The fusion's volume on the device: its digest and its placement.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using trackertest::FusionLayer;
constexpr uint64_t kMiB = uint64_t(1) << 20;

// Gives each test a preset with a box of 1 m a side and a memory limit of its own choosing. At 256
// voxels per metre the box asks for 256 voxels a side, so a smaller count means that the limit or
// a cylinder took effect.
class FusionVolume : public FusionLayer
{
protected:
    std::shared_ptr<Preset> MakePreset()
    {
        auto preset = std::make_shared<Preset>();
        // Replaces the whole FusionPreset part, so it has to come before the single values below
        // or it would undo them.
        static_cast<FusionPreset&>(*preset) = trackertest::DefaultPreset();
        preset->MaxGPUVoxels = 512;
        preset->VoxelsPerMeter = 256;
        preset->VolumeBoxMinX = -0.5f;
        preset->VolumeBoxMinY = -0.5f;
        preset->VolumeBoxMinZ = 0.3f;
        preset->VolumeBoxMaxX = 0.5f;
        preset->VolumeBoxMaxY = 0.5f;
        preset->VolumeBoxMaxZ = 1.3f;
        preset->VolumeDelta = 0.1f;
        preset->InitialHeight = 0.6f;
        return preset;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it. The limit is
    // captured by value because the source is called after Bind has returned.
    void Bind(OrbFusion& fusion, uint64_t limit)
    {
        ASSERT_TRUE(fusion.Init(MakePreset(), m_dir.filePath("none.xml")));
        fusion.Header().depthWidth = 32;
        fusion.Header().depthHeight = 24;
        fusion.SetMaxMemAllocSource([limit] { return limit; });
    }
    QTemporaryDir m_dir;
};

TEST_F(FusionVolume, DigestIsTheSha256OfTheDownloadedVolume)
{
    OrbFusion fusion;
    Bind(fusion, 16 * kMiB); // 4 * 256³ = 64 MiB does not fit: 160³
    // 160³ voxels of 4 bytes are 16,384,000 bytes, under the limit of 16,777,216. 161³ would fit
    // too, so the side shrinks in coarser steps than one voxel.
    EXPECT_EQ(fusion.GetMaxVoxelsPerSide(), 160);
    ASSERT_TRUE(fusion.CreateTracker("absent"));
    ASSERT_NE(fusion.GetTracker(), nullptr);
    EXPECT_EQ(fusion.GetTracker()->VoxelCounts(), (std::array<int, 3>{160, 160, 160}));

    std::vector<int32_t> values;
    fusion.GetTracker()->DownloadVolume(values);
    const QString path = m_dir.filePath("volume.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * 4));
    // Closing flushes the buffered bytes; sha256sum, a separate process, could otherwise read a
    // short file.
    file.close();
    QProcess sum;
    sum.start("sha256sum", {path});
    ASSERT_TRUE(sum.waitForFinished(60000));
    // The tool prints 64 hex digits and then the file name, which is dropped here.
    const QByteArray expected = sum.readAllStandardOutput().left(64);

    const QByteArray digest = fusion.GetVolumeDigest();
    EXPECT_EQ(digest, expected);
    char* bytes = nullptr;
    EXPECT_EQ(fusion.GetVolumeDigestBytes(&bytes), 64);
    ASSERT_NE(bytes, nullptr);
    // Read up to the terminating zero, so the buffer needs one after the 64 characters that the
    // returned length counts. The caller owns the array.
    EXPECT_EQ(QByteArray(bytes), expected);
    delete[] bytes;
}

TEST_F(FusionVolume, CreateTrackerPicksBoxOrCylinderAndItsCut)
{
    OrbFusion fusion;
    Bind(fusion, 512 * kMiB);
    auto calibration = std::make_unique<MultiFusionCalibration>();
    CutData cut;
    cut.Serial = "cyl";
    cut.UseCutCylinder = 1;
    // A radius of 0.2 m: the 0.4 m diameter is 102.4 voxels, and the expected 128 is the next
    // multiple of 32.
    cut.RadiusSq = 0.04f;
    cut.CylDirY = 1;
    cut.CylPosZ = 0.9f;
    calibration->AddCutData(cut);
    // Only the serial and the switch change, so both devices should get the same voxel counts and
    // differ in the cut alone.
    cut.Serial = "nocut";
    cut.UseCutCylinder = 0;
    calibration->AddCutData(cut);
    fusion.SetCalibration(std::move(calibration));

    auto preset = MakePreset();
    preset->UseVolumeCylinder = true;
    fusion.SetPreset(preset);
    fusion.SetMaxMemAllocSource([] { return 512 * kMiB; });
    struct Case { const char* serial; std::array<int, 3> voxels; bool cut; };
    const Case cases[] = {
        {"cyl", {128, 160, 128}, true},
        {"nocut", {128, 160, 128}, false},
        {"absent", {256, 256, 256}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fusion.CreateTracker(c.serial));
        EXPECT_EQ(fusion.GetTracker()->VoxelCounts(), c.voxels) << c.serial;
        // Cut data is selected by serial even when its cut is switched off, so "nocut" has data
        // but no cut.
        EXPECT_EQ(fusion.GetSelectedCutData() != nullptr, std::string(c.serial) != "absent") << c.serial;
        EXPECT_EQ(fusion.GetTracker()->IsCutEnabled(), c.cut) << c.serial;
    }
}

} // namespace

// The calibration alone is not enough: this preset leaves UseVolumeCylinder unset, so a matching
// serial with its cut switched on still gets the full box.
TEST_F(FusionVolume, WithoutCylinderUseTheBoxEvenForACalibratedDevice)
{
    OrbFusion fusion;
    Bind(fusion, 512 * kMiB);
    auto calibration = std::make_unique<MultiFusionCalibration>();
    CutData cut;
    cut.Serial = "cyl";
    cut.UseCutCylinder = 1;
    cut.RadiusSq = 0.04f;
    calibration->AddCutData(cut);
    fusion.SetCalibration(std::move(calibration));
    ASSERT_TRUE(fusion.CreateTracker("cyl"));
    EXPECT_EQ(fusion.GetTracker()->VoxelCounts(), (std::array<int, 3>{256, 256, 256}));
    EXPECT_FALSE(fusion.GetTracker()->IsCutEnabled());
}
