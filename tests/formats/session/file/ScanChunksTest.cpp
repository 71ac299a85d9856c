/*
 * Takes a complete scan fusion through the session file and rebuilds it, then repeats the read
 * with single chunks replaced, cut or dropped. ScannedFusion with SaveFusion and LoadFusion covers
 * the written form, while HandChunks and HandFile build the same kind of file from raw bytes,
 * including the older mesh layout. The fusion layer is started once for the suite and the state
 * stream of one small tracker is kept as shared volume data. Required chunks decide whether a
 * fusion is built at all, and the file's kind decides whether the processed mesh takes part.
 */
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/file/OrbStoredFusion.h"
#include "tests/formats/session/file/SessionFixtures.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/PresetCache.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

using namespace sessionfixtures;
using namespace sessionchunks;

namespace {

QByteArray Float(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    return Int32(bits);
}

// Starts numbering at the present position count, so the function can be called repeatedly on one
// mesh: the second triangle uses 3, 4 and 5. The face corners are vertex indices, so this relies
// on the mesh holding as many vertices as positions.
void AddTriangle(OrbMesh& mesh, float x, int32_t tag)
{
    const int32_t base = static_cast<int32_t>(mesh.Positions().size());
    for (int i = 0; i < 3; ++i) {
        mesh.AddPosition({x + i, 0, 0});
        mesh.AddNormal({0, 0, 1});
        mesh.AddVertexRecord(base + i, base + i, -1, -1);
    }
    mesh.AddFace(base, base + 1, base + 2, tag);
}

// Four bytes per pixel, all of the same shade, so 8 x 4 gives 128 bytes. A flat picture changes
// little under JPEG, which lets a test compare a pixel with a small tolerance.
FusionShot RawShot(int32_t width, int32_t height, uint8_t shade)
{
    FusionShot shot;
    shot.SetSize(width, height);
    shot.fields[100] = 0xAB; // a field of the fusion's own, kept as it is
    shot.SetData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), shade));
    return shot;
}

// A fusion as a scan screen leaves it.
std::unique_ptr<OrbFusion> ScannedFusion(bool withProcessedMesh)
{
    auto fusion = std::make_unique<OrbFusion>();
    // The sizes agree with each other: 640 pixels of 4 bytes make 2560 per line, and 480 lines
    // make 1228800. For depth, 320 pixels of 2 bytes make 640, and 240 lines make 153600.
    fusion->Header() = {640, 480, 2560, 1228800, 320, 240, 640, 153600, 7, 1, 0, 1.25f};
    fusion->SetTracker(smalltracker::MakeSmallTracker());
    auto calibration = std::make_unique<MultiFusionCalibration>();
    CalibrationPair pair{"BASE-1", "TARGET-2", {}};
    // Every element gets its own value, so a shifted or transposed matrix would show. Element 15
    // is 7.5, which the round trip checks.
    for (int i = 0; i < 16; ++i)
        pair.Transform[static_cast<size_t>(i)] = float(i) / 2;
    calibration->AddPair(pair);
    CutData a;
    a.Serial = "BASE-1";
    a.RadiusSq = 4.0f;
    a.UseAsVolumeBase = 1;
    CutData b;
    b.Serial = "TARGET-2";
    b.CylDirNZ = -1.0f;
    calibration->AddCutData(a);
    calibration->AddCutData(b);
    fusion->SetCalibration(std::move(calibration));
    // The selection is made by serial, so the calibration with its cut data is put in place first.
    fusion->SelectCutData("TARGET-2");
    AddTriangle(*fusion->GetMesh(), 0, -1);
    AddTriangle(*fusion->GetMesh(), 5, -1);
    if (withProcessedMesh) {
        auto processed = std::make_unique<OrbMesh>();
        AddTriangle(*processed, 0, 3);
        fusion->SetBackupMesh(std::move(processed));
    }
    // The first argument is the box's size and the second its centre, not two opposite corners.
    // That is why the round trip expects a centre z of 3 and not 0.
    fusion->GetMeshOps().SetBoundingBox({-1, -2, -3}, {1, 2, 3});
    fusion->GetMeshOps().SetPrintable(true);
    // The first shots are raw here, and writing with compression changes them in place, so the
    // caller's fusion isn't the same after a save.
    fusion->FirstShots() = {RawShot(8, 4, 200), RawShot(4, 4, 90)};
    EXPECT_TRUE(fusion->AddShot(8, 4, std::vector<uint8_t>(8 * 4 * 4, 128)));
    EXPECT_TRUE(fusion->AddShot(4, 4, std::vector<uint8_t>(4 * 4 * 4, 30)));
    return fusion;
}

// Holds what each test needs to write and read scans: its own directory and settings, a preset
// cache on top of them, and the tracker state shared by the suite.
class ScanChunksTest : public ::testing::Test
{
protected:
    // The fusion layer must be up before a tracker can be made. The tracker here lives only long
    // enough to give its state and is destroyed on return, well before TearDownTestSuite releases
    // the layer.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(smalltracker::InitFusionLayer());
        std::unique_ptr<FusionTracker> tracker = smalltracker::MakeSmallTracker();
        ASSERT_TRUE(tracker);
        s_trackerState = smalltracker::StateOf(*tracker);
        ASSERT_FALSE(s_trackerState.isEmpty());
    }
    static void TearDownTestSuite() { smalltracker::ReleaseFusionLayer(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test fills its own store from the built-in defaults, in its own directory, so
        // preset lookups don't depend on settings of the machine or of another test.
        ASSERT_TRUE(LoadBuiltInDefaults(m_store, m_dir.path()));
    }

    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("h%1.vxm").arg(m_count++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Writes preset names and the fusion the way a scan session does.
    bool SaveFusion(OrbFusion& fusion, int kind, const QString& path)
    {
        // The condition runs from left to right, so nothing is written unless the preset was found
        // and the file created. Any failure ends in Discard, so a half-written session doesn't
        // stay behind.
        ScannedMeshSessionFile file;
        const std::shared_ptr<Preset> preset = m_cache.Find("Free", "Head", "F200");
        if (!preset || !file.Create(path, kind) || !file.WritePreset(*preset, true)
            || !file.WriteFusion(fusion, true)) {
            file.Discard();
            return false;
        }
        return file.Close();
    }

    // The caller owns the file object and can still ask it for the cached preset after the read.
    // The cache has to be set before ReadStoredFusion, which looks up the preset by the names in
    // the file.
    std::unique_ptr<OrbStoredFusion> LoadFusion(const QString& path, ScannedMeshSessionFile& file)
    {
        file.SetPresetCache(&m_cache);
        EXPECT_TRUE(file.Open(path, true));
        return file.ReadStoredFusion();
    }

    // Chunks 2, 3 and 4 of a small hand-built scan, by type; tests replace
    // or drop entries before assembling.
    static std::map<int, QByteArray> HandChunks()
    {
        // The header is eleven integers, 1 to 11, and one float. As each integer equals its place,
        // a field read from the wrong place gives a telling number: faceTextureShot is last and
        // must be 11.
        QByteArray header;
        for (int i = 0; i < 11; ++i)
            header += Int32(i + 1);
        header += Float(0.5f);
        std::map<int, QByteArray> chunks;
        chunks[kPreset] = CountedText("Free") + CountedText("Head") + CountedText("F200");
        chunks[kFusionHeader] = header;
        chunks[kFusionVolume] = s_trackerState;
        // No pairs; cut data "A" twice (the second replaces the first), then
        // a selection naming a serial that is not there.
        QByteArray cut;
        // The rounds differ in their values, 0 and then 1, so the entry that remains shows which
        // one won. OlderMeshSplitsCorners expects UseCutCylinder to be 1, from the second round.
        for (int round = 0; round < 2; ++round) {
            cut += CountedText("A") + Int32(round) + Int32(0);
            for (int i = 0; i < 11; ++i)
                cut += Float(float(round));
            cut += Int32(0);
        }
        // The order is the pair count, the cut data count, the entries, a flag that a selection
        // follows, and the selected serial.
        chunks[kCalibration] = Int32(0) + Int32(2) + cut + Int32(1) + CountedText("B");
        // Older mesh: three vertices, two faces, two texture coordinates. The
        // second face's first corner (vertex 0) asks for coordinate 1 while
        // vertex 0 already took coordinate 0.
        QByteArray older = Int64(3) + Int64(2) + Int64(2) + Int64(6);
        for (int i = 0; i < 3; ++i)
            older += Float(float(i)) + Float(0) + Float(0) + Float(0) + Float(0) + Float(1);
        older += Int32(0) + Int32(1) + Int32(2) + Int32(-1) + Int32(0) + Int32(2) + Int32(1) + Int32(-1);
        older += Float(0) + Float(0) + Float(1) + Float(1);
        // One texture coordinate index per corner, in face order. The second face has vertices 0,
        // 2 and 1 with coordinates 1, 0 and 0, so only its first corner needs a new vertex; the
        // others match what those vertices already hold.
        older += Int32(0) + Int32(0) + Int32(0) + Int32(1) + Int32(0) + Int32(0);
        chunks[kOlderMesh] = older;
        // Both shot lists may be empty but not absent. Their chunks therefore stand here with a
        // count of 0.
        chunks[kFirstShots] = Int32(0);
        chunks[kCompressedShots] = Int32(0);
        return chunks;
    }

    // The small tracker's stream with 4096³ voxels: more than any device
    // allocates at once.
    static QByteArray HugeVolumeState()
    {
        // Works on a copy, since the suite's state is shared by all tests. The three voxel counts
        // are replaced byte for byte at 68, 72 and 76, which keeps the stream's length, so only
        // the volume of about 6.9e10 voxels is out of order.
        QByteArray state = s_trackerState;
        const int voxelCountsAt = 68;
        for (int i = 0; i < 3; ++i)
            state.replace(voxelCountsAt + 4 * i, 4, Int32(4096));
        return state;
    }

    // The chunk `last` goes at the end of the file, so that its own bytes
    // are all a read can find.
    QString HandFile(const std::map<int, QByteArray>& chunks, int kind = 2, int last = -1)
    {
        // Chunks are written in ascending type, the order of the map, apart from the one held
        // back. The default -1 matches none of them, so nothing is moved.
        QByteArray bytes = Header(5, kind);
        for (const auto& chunk : chunks)
            if (chunk.first != last)
                AppendChunk(bytes, chunk.first, chunk.second);
        // A test may have dropped the chunk it names as last, and then nothing is appended.
        if (chunks.count(last) != 0)
            AppendChunk(bytes, last, chunks.at(last));
        return WriteFile(bytes);
    }

    // A small tracker's state stream, as chunk 3 holds it.
    static QByteArray s_trackerState;
    QTemporaryDir m_dir;
    SettingsStore m_store;
    // The cache is built on the store. Members are initialised in the order of declaration, so it
    // has to stay below m_store.
    PresetCache m_cache{m_store};
    int m_count = 0;
};

QByteArray ScanChunksTest::s_trackerState;

// A file of kind 1 must bring back every part of the fusion, including the processed mesh that
// kind 2 leaves out. The saved fusion stays alive for comparison, because its tracker has to be
// matched with the one read.
TEST_F(ScanChunksTest, TurntableFusionRoundTripsThroughTheCompressedSession)
{
    std::unique_ptr<OrbFusion> saved = ScannedFusion(true);
    ASSERT_TRUE(SaveFusion(*saved, 1, PathOf("turntable.vxm")));
    // Writing compressed the decoded shots and the first shots in place.
    ASSERT_EQ(saved->CompressedShots().size(), 2u);
    EXPECT_TRUE(saved->FirstShots()[0].IsCompressed());

    ScannedMeshSessionFile file;
    std::unique_ptr<OrbStoredFusion> read = LoadFusion(PathOf("turntable.vxm"), file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetKind(), OrbFusion::kStored);
    // A stored fusion has its data but no devices behind it, so there is no input to open.
    EXPECT_EQ(read->GetDeviceCount(), 0);
    EXPECT_FALSE(read->OpenInput());
    ASSERT_TRUE(read->GetPreset());
    EXPECT_EQ(read->GetPreset()->Model, "F200");
    // The file and the fusion share one preset object; equal contents wouldn't be enough to pass.
    EXPECT_EQ(file.GetCachedPreset(), read->GetPreset());

    const FusionHeader& h = read->Header();
    EXPECT_EQ(h.colorWidth, 640);
    EXPECT_EQ(h.depthBytesPerFrame, 153600);
    EXPECT_EQ(h.colorPixelType, 7);
    EXPECT_EQ(h.faceTextureShot, 0);
    EXPECT_FLOAT_EQ(h.initialHeight, 1.25f);
    // The tracker comes back whole: its stream is the saved one, byte for byte.
    ASSERT_TRUE(read->GetTracker());
    ASSERT_TRUE(saved->GetTracker());
    const QByteArray savedState = smalltracker::StateOf(*saved->GetTracker());
    ASSERT_FALSE(savedState.isEmpty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole state streams.
    EXPECT_TRUE(smalltracker::StateOf(*read->GetTracker()) == savedState);
    EXPECT_EQ(read->GetTracker()->VoxelCounts(), (std::array<int, 3>{16, 16, 16}));

    ASSERT_TRUE(read->GetCalibration());
    ASSERT_EQ(read->GetCalibration()->Pairs().size(), 1u);
    EXPECT_EQ(read->GetCalibration()->Pairs()[0].TargetDeviceSerial, "TARGET-2");
    EXPECT_FLOAT_EQ(read->GetCalibration()->Pairs()[0].Transform[15], 7.5f);
    ASSERT_EQ(read->GetCalibration()->CutDataList().size(), 2u);
    EXPECT_FLOAT_EQ(read->GetCalibration()->CutDataList()[0].RadiusSq, 4.0f);
    ASSERT_TRUE(read->GetSelectedCutData());
    EXPECT_EQ(read->GetSelectedCutData()->Serial, "TARGET-2");
    EXPECT_FLOAT_EQ(read->GetSelectedCutData()->CylDirNZ, -1.0f);

    EXPECT_EQ(read->GetMesh()->Faces().size(), 2u);
    // The mesh operations must work on the mesh that was read. A leftover pointer to another mesh
    // would make later edits miss it.
    EXPECT_EQ(read->GetMeshOps().GetMesh(), read->GetMesh());
    ASSERT_TRUE(read->HasMesh());
    // Tag 3 was given only to the processed mesh, while the fused one has -1, so this shows that
    // the two weren't mixed up.
    EXPECT_EQ(read->GetBackupMesh()->Faces()[0].tag, 3);
    EXPECT_TRUE(read->GetMeshOps().HasBoundingBox());
    EXPECT_FLOAT_EQ(read->GetMeshOps().GetBoxCentre().z, 3.0f);
    EXPECT_TRUE(read->GetMeshOps().IsPrintable());

    ASSERT_EQ(read->FirstShots().size(), 2u);
    EXPECT_EQ(read->FirstShots()[1].Width(), 4);
    EXPECT_EQ(read->FirstShots()[1].fields[100], 0xAB);
    // The decoded shots come back from their JPEG copies.
    ASSERT_EQ(read->GetShotCount(), 2);
    EXPECT_EQ(read->GetShot(0)->width, 8);
    EXPECT_EQ(read->GetShot(0)->height, 4);
    // JPEG is lossy, so the shade 30 may come back slightly off; 3 steps either way are accepted.
    EXPECT_NEAR(read->GetShot(1)->pixels[0], 30, 3);
    read->UpdateTextureCount();
    EXPECT_EQ(read->GetTextureCount(), 5); // tag 3 + 2 beats 2 first shots + 1
}

TEST_F(ScanChunksTest, FreeScanWritesAndReadsNoProcessedMesh)
{
    // The fusion does have a processed mesh, so its absence from the file is due to kind 2 alone.
    std::unique_ptr<OrbFusion> saved = ScannedFusion(true);
    ASSERT_TRUE(SaveFusion(*saved, 2, PathOf("free.vxm")));
    ScannedMeshSessionFile file;
    std::unique_ptr<OrbStoredFusion> read = LoadFusion(PathOf("free.vxm"), file);
    ASSERT_TRUE(read);
    EXPECT_FALSE(file.SeekChunk(kProcessedMesh));
    EXPECT_FALSE(read->HasMesh());

    // Chunk 15 present in a free scan is not read either.
    std::map<int, QByteArray> chunks = HandChunks();
    // Five zero counts are a valid, empty mesh. The same chunks are read as kind 2 and as kind 1,
    // and only kind 1 picks the mesh up. HasMesh then reports its presence, although it has no
    // faces.
    chunks[kProcessedMesh] = Int64(0) + Int64(0) + Int64(0) + Int64(0) + Int64(0);
    ScannedMeshSessionFile hand;
    std::unique_ptr<OrbStoredFusion> handRead = LoadFusion(HandFile(chunks, 2), hand);
    ASSERT_TRUE(handRead);
    EXPECT_FALSE(handRead->HasMesh());
    ScannedMeshSessionFile turntable;
    std::unique_ptr<OrbStoredFusion> turntableRead = LoadFusion(HandFile(chunks, 1), turntable);
    ASSERT_TRUE(turntableRead);
    EXPECT_TRUE(turntableRead->HasMesh());
}

TEST_F(ScanChunksTest, TurntableScanWithoutProcessedMeshIsNotSaved)
{
    std::unique_ptr<OrbFusion> fusion = ScannedFusion(false);
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Create(PathOf("refused.vxm"), 1));
    // Kind 1 requires the processed mesh, so the write fails instead of leaving it out. The caller
    // still has to call Discard to keep a partial file off the disk.
    EXPECT_FALSE(file.WriteFusion(*fusion, true));
    file.Discard();
    EXPECT_FALSE(QFile::exists(PathOf("refused.vxm")));
}

TEST_F(ScanChunksTest, OlderMeshSplitsCornersAndCalibrationSelectsOnlyKnownSerials)
{
    ScannedMeshSessionFile file;
    std::unique_ptr<OrbStoredFusion> read = LoadFusion(HandFile(HandChunks()), file);
    ASSERT_TRUE(read);
    const OrbMesh& mesh = *read->GetMesh();
    // Three stored vertices become four, because a vertex holds a single texture coordinate. The
    // copy, index 3, keeps position 0 and takes coordinate 1, and the second face's first corner
    // is moved to it while vertex 0 stays with the first face.
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_EQ(mesh.Vertices()[0].texCoord, 0);
    EXPECT_EQ(mesh.Vertices()[3].position, 0);
    EXPECT_EQ(mesh.Vertices()[3].texCoord, 1);
    EXPECT_EQ(mesh.Faces()[1].corner[0], 3);
    EXPECT_EQ(mesh.Faces()[1].corner[1], 2);
    EXPECT_EQ(mesh.TexCoords().size(), 2u);

    ASSERT_EQ(read->GetCalibration()->CutDataList().size(), 1u);
    EXPECT_EQ(read->GetCalibration()->CutDataList()[0].UseCutCylinder, 1);
    // The selection names "B", which isn't in the list. That leaves no selection but doesn't fail
    // the load.
    EXPECT_EQ(read->GetSelectedCutData(), nullptr);
    EXPECT_FALSE(read->GetMeshOps().HasBoundingBox()); // no chunk 11
    EXPECT_EQ(read->Header().faceTextureShot, 11);
    EXPECT_FLOAT_EQ(read->Header().initialHeight, 0.5f);
}

TEST_F(ScanChunksTest, DamagedOrMissingRequiredChunksBuildNoFusion)
{
    struct Case
    {
        const char* name;
        int chunk;
        QByteArray bytes; // empty: the chunk is dropped
    };
    // Several rows carry enough bytes, so that only the rule can refuse them. One face needs 3
    // corners, so a corner count of 2 is too low even with 40 bytes behind it. With no texture
    // coordinates, corner index 0 is out of range. A shot record takes 312 bytes: a count of 3 has
    // one record behind it, and the length 1000 at byte 224 of a record has no data after it.
    const std::vector<Case> cases = {
        {"no header", kFusionHeader, {}},
        {"short header", kFusionHeader, Int32(1)},
        {"no volume", kFusionVolume, {}},
        {"volume beyond the device", kFusionVolume, HugeVolumeState()},
        {"volume cut short", kFusionVolume, s_trackerState.left(s_trackerState.size() / 2)},
        {"volume in the older counted form", kFusionVolume, Int64(2) + QByteArray("\x07\x08", 2)},
        {"no calibration", kCalibration, {}},
        {"huge pair count", kCalibration, Int32(0x7FFFFFFF)},
        {"negative cut count", kCalibration, Int32(0) + Int32(-1)},
        {"no mesh at all", kOlderMesh, {}},
        {"corner count below 3 x faces", kOlderMesh, Int64(0) + Int64(1) + Int64(0) + Int64(2) + QByteArray(40, '\0')},
        {"corner texture index out of range", kOlderMesh,
         Int64(3) + Int64(1) + Int64(0) + Int64(3) + QByteArray(72, '\0') + Int32(0) + Int32(1) + Int32(2)
             + Int32(-1) + Int32(0) + Int32(0) + Int32(0)},
        {"no first shots", kFirstShots, {}},
        {"shot count past the data", kFirstShots, Int32(3) + QByteArray(312, '\0')},
        {"shot data past the end", kFirstShots, Int32(1) + QByteArray(224, '\0') + Int32(1000) + QByteArray(84, '\0')},
        {"no compressed shots", kCompressedShots, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid set, so exactly one chunk is at fault.
        std::map<int, QByteArray> chunks = HandChunks();
        if (c.bytes.isEmpty())
            chunks.erase(c.chunk);
        else
            chunks[c.chunk] = c.bytes;
        ScannedMeshSessionFile file;
        // The chunk under test goes last in the file. Otherwise a count or length that is too
        // large could be satisfied with the bytes of the chunk after it.
        EXPECT_FALSE(LoadFusion(HandFile(chunks, 2, c.chunk), file)) << c.name;
    }
}

TEST_F(ScanChunksTest, VolumeChunkGivesTheTrackerResult)
{
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: no chunk 3
        int result;
    };
    // The result tells the two failures apart: 1 for a sound stream whose volume doesn't fit the
    // device, 2 for data that is cut or absent. One missing byte is already enough for 2.
    const std::vector<Case> cases = {
        {"small tracker", s_trackerState, 0},
        {"volume beyond the device", HugeVolumeState(), 1},
        {"cut short", s_trackerState.left(s_trackerState.size() - 1), 2},
        {"no chunk", {}, 2},
    };
    for (const Case& c : cases) {
        std::map<int, QByteArray> chunks = HandChunks();
        if (c.bytes.isEmpty())
            chunks.erase(kFusionVolume);
        else
            chunks[kFusionVolume] = c.bytes;
        ScannedMeshSessionFile file;
        ASSERT_TRUE(file.Open(HandFile(chunks, 2, kFusionVolume), true)) << c.name;
        OrbFusion fusion;
        EXPECT_EQ(file.ReadVolume(fusion), c.result) << c.name;
        // The fusion gets a tracker only with result 0; after either failure the pointer stays
        // null.
        EXPECT_EQ(fusion.GetTracker() != nullptr, c.result == 0) << c.name;
    }
}

TEST_F(ScanChunksTest, PresetNamesFindOnlySettingsNodes)
{
    struct Case
    {
        const char* name;
        QByteArray chunk;
        bool found;
    };
    // Two of the rows would lead to real settings nodes if the names were simply joined into a
    // path: "Head/F200" brings its own separator, and ".." followed by "Free/Head" climbs up and
    // down again. A name has to match a single node, so both must find nothing. The last row lacks
    // its third text.
    const std::vector<Case> cases = {
        {"known preset", CountedText("Turntable") + CountedText("Toy") + CountedText("R200"), true},
        {"unknown model", CountedText("Free") + CountedText("Head") + CountedText("D999"), false},
        {"name with a slash", CountedText("Free") + CountedText("Head/F200") + CountedText("F200"), false},
        {"name walking up", CountedText("..") + CountedText("Free/Head") + CountedText("F200"), false},
        {"cut short", CountedText("Free") + CountedText("Head"), false},
    };
    for (const Case& c : cases) {
        ScannedMeshSessionFile file;
        file.SetPresetCache(&m_cache);
        QByteArray bytes = Header(5, 2);
        AppendChunk(bytes, kPreset, c.chunk);
        ASSERT_TRUE(file.Open(WriteFile(bytes), false));
        const std::shared_ptr<Preset> preset = file.ReadPreset();
        EXPECT_EQ(preset != nullptr, c.found) << c.name;
        // A failed lookup must leave the cached preset empty too, so the file never offers a
        // preset that ReadPreset didn't return.
        EXPECT_EQ(file.GetCachedPreset() != nullptr, c.found) << c.name;
        if (preset) {
            EXPECT_EQ(preset->ObjectName, "Toy");
        }
        file.Close();
        EXPECT_EQ(file.GetCachedPreset(), nullptr) << "Close forgets the preset";
    }
}

TEST_F(ScanChunksTest, ShotRecordsAreFixedLayoutsWithoutAddresses)
{
    FusionShot shot = RawShot(2, 1, 9);
    // A recognisable first byte, which together with the count in front of it makes the record
    // easy to find in the raw file.
    shot.fields[0] = 0x11;
    ScannedMeshSessionFile writer;
    const QString path = PathOf("shots.vxm");
    ASSERT_TRUE(writer.Create(path, 2));
    ASSERT_TRUE(writer.WriteShots(kDecodedShots, {shot}, false));
    ASSERT_TRUE(writer.Close());

    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Searching for the count 1 followed by 0x11 finds the shot list without fixing its offset in
    // the file. indexOf gives -1 when the pattern is missing, which the next check catches.
    const int at = bytes.indexOf(Int32(1) + QByteArray(1, '\x11'));
    ASSERT_GE(at, 0);
    const QByteArray record = bytes.mid(at + 4, 312 + 8);
    // All bytes not set below must be zero. A memory address copied along with the record would
    // show up here, and would also make files differ from run to run.
    QByteArray expected(312, '\0');
    expected[0] = '\x11';
    // Width and height stand at bytes 4 and 8, and the data length at 224: 2 x 1 pixels of 4 bytes
    // make 8. The pixels follow directly after the 312 bytes.
    expected.replace(4, 8, Int32(2) + Int32(1));
    expected[100] = '\xAB';
    expected.replace(224, 4, Int32(8));
    EXPECT_EQ(record, expected + QByteArray(8, '\x09'));

    ScannedMeshSessionFile reader;
    ASSERT_TRUE(reader.Open(path, true));
    OrbFusion fusion;
    ASSERT_TRUE(reader.ReadDecodedShots(fusion));
    ASSERT_EQ(fusion.GetShotCount(), 1);
    EXPECT_EQ(fusion.GetShotByteCount(0), 8);
}

TEST_F(ScanChunksTest, DecodedShotsKeepTheirKinds)
{
    // The first shot keeps the kind it was built with, so the test covers a default beside the two
    // that are set, and checks that they come back in order.
    std::vector<FusionShot> shots{RawShot(2, 1, 9), RawShot(2, 1, 180), RawShot(2, 1, 7)};
    shots[1].SetKind(FusionShot::kGreyShot);
    shots[2].SetKind(FusionShot::kLogoShot);
    ScannedMeshSessionFile writer;
    const QString path = PathOf("kinds.vxm");
    ASSERT_TRUE(writer.Create(path, 2));
    ASSERT_TRUE(writer.WriteShots(kDecodedShots, shots, false));
    ASSERT_TRUE(writer.Close());

    ScannedMeshSessionFile reader;
    ASSERT_TRUE(reader.Open(path, true));
    OrbFusion fusion;
    ASSERT_TRUE(reader.ReadDecodedShots(fusion));
    ASSERT_EQ(fusion.GetShotCount(), 3);
    EXPECT_EQ(fusion.GetShotKind(0), shots[0].GetKind());
    EXPECT_EQ(fusion.GetShotKind(1), FusionShot::kGreyShot);
    EXPECT_EQ(fusion.GetShotKind(2), FusionShot::kLogoShot);
}

TEST_F(ScanChunksTest, StandaloneChunksRoundTrip)
{
    const QString path = PathOf("standalone.vxm");
    OrbMeshOperations box;
    // The first triple is the size, hence the y size of 2 after reading, not the 3 that a pair of
    // corners would give.
    box.SetBoundingBox({1, 2, 3}, {4, 5, 6});
    OrbMesh mesh;
    AddTriangle(mesh, 2, 0);
    {
        ScannedMeshSessionFile file;
        ASSERT_TRUE(file.Create(path, 2));
        ASSERT_TRUE(file.WriteBox(box, true));
        ASSERT_TRUE(file.WriteMeshChunk(kFusedMesh, mesh, true));
        ASSERT_TRUE(file.WriteExportVertexBudget(1234, false));
        ASSERT_TRUE(file.WriteExportLastValue(0.75f, true));
        // The writes mix both values of the flag, while the reads don't pass one, so a reader has
        // to learn from the file how each chunk was stored.
        ASSERT_TRUE(file.WriteByteChunk(40, 7, false));
        ASSERT_TRUE(file.Close());
    }
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Open(path, true));
    OrbMeshOperations readBox;
    ASSERT_TRUE(file.ReadBox(readBox));
    EXPECT_TRUE(readBox.HasBoundingBox());
    EXPECT_FLOAT_EQ(readBox.GetBoxSize().y, 2.0f);
    // Nothing set the box printable, so a read must not turn the flag on merely because a box is
    // present.
    EXPECT_FALSE(readBox.IsPrintable());
    OrbMesh readMesh;
    ASSERT_TRUE(file.ReadMeshChunk(kFusedMesh, readMesh));
    EXPECT_EQ(readMesh.Positions().size(), 3u);
    int32_t budget = 0;
    float last = 0;
    uint8_t byte = 0;
    EXPECT_TRUE(file.ReadExportVertexBudget(budget));
    EXPECT_EQ(budget, 1234);
    EXPECT_TRUE(file.ReadExportLastValue(last));
    EXPECT_FLOAT_EQ(last, 0.75f);
    EXPECT_TRUE(file.ReadByteChunk(40, byte));
    EXPECT_EQ(byte, 7);
    // This mesh was never written. The reader reports that, although the chunk of the other mesh
    // is in the same file.
    EXPECT_FALSE(file.ReadMeshChunk(kProcessedMesh, readMesh));
}

} // namespace
