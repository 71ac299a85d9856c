// The fusion's finishing steps on a small fused mesh: the developer-mode
// snapshots in a sandboxed Scans folder (read back by tinyobjloader and by
// assimp, a reader sharing no code with ours), black-face inpainting, the
// rebuild at the scan's height and the printability notice.
#include "Sources/Mesh/Fusion/Finishing/TextureFinishingParams.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Mesh/RecMesh2/AssimpInfo.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Built before any test runs. SetUp deletes the whole Scans folder, so the sandbox has to be in
// place by then.
const velmoratest::SandboxHome g_home;

// Global because the log listener is a plain function with no object to write to; SetUp empties it
// for each test.
QStringList g_errors;

// Keeps errors only, so ordinary log lines do not upset the checks for an empty list.
void RecordLog(const QString& text, bool error)
{
    if (error)
        g_errors << text;
}

// A tetrahedron (metres, camera frame) reaching from y = -0.04 to 0.04,
// faces tagged with shot tag 0 except those listed as black (-1), over a
// placeholder shot and one grey colour shot.
void FillFusion(OrbFusion& fusion, const std::vector<int>& blackFaces = {})
{
    OrbMesh& mesh = *fusion.GetMesh();
    const vmesh::Float3 points[] = {{0.0f, -0.04f, 0.3f}, {0.04f, 0.04f, 0.3f}, {-0.04f, 0.04f, 0.3f}, {0.0f, 0.04f, 0.34f}};
    mesh.Clear();
    for (const vmesh::Float3& p : points) {
        mesh.AddPosition(p);
        // The point subtracted is the tetrahedron's centroid, so each normal points outward from
        // the middle.
        mesh.AddNormal(vmesh::NormalizedOrZero(p - vmesh::Float3{0.0f, 0.02f, 0.31f}));
    }
    const vmesh::Float2 uv[] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}};
    for (const vmesh::Float2& t : uv)
        mesh.AddTexCoord(t.u, t.v);
    // Position, normal and texture coordinate share one index, so corner i of a face means entry i
    // of each list.
    for (int32_t i = 0; i < 4; ++i)
        mesh.AddVertexRecord(i, i, i, -1);
    // Every edge is used by two faces in opposite directions, so the surface is closed and
    // consistently wound. Reordering a face's corners would break that.
    const int32_t faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (int f = 0; f < 4; ++f) {
        const bool black = std::find(blackFaces.begin(), blackFaces.end(), f) != blackFaces.end();
        mesh.AddFace(faces[f][0], faces[f][1], faces[f][2], black ? -1 : 0);
    }
    // Both shots are 64 by 64 with four bytes a pixel, 16384 bytes; the grey one holds 150 in all
    // of them.
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0), 0));
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 150)));
}

// Returns bare names in name order, which callers turn into paths with DataPaths::Scans. A folder
// that does not exist gives an empty list, the usual state after SetUp.
QStringList ScanFiles(const QString& pattern)
{
    return QDir(DataPaths::Scans()).entryList({pattern}, QDir::Files, QDir::Name);
}

size_t ObjFaceCount(const QString& path)
{
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    // Keeps faces as the file has them; splitting polygons into triangles would change the count.
    config.triangulate = false;
    EXPECT_TRUE(reader.ParseFromFile(path.toStdString(), config)) << reader.Error();
    size_t faces = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes())
        faces += shape.mesh.num_face_vertices.size();
    return faces;
}

// The settings are shared by the whole process, so SetUp and TearDown set the two switches the
// tests change. Defaults and the log listener are installed once for the suite; adding the
// listener for each test would record an error several times.
class FusionFinishingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&RecordLog);
    }

    void SetUp() override
    {
        g_errors.clear();
        QDir(DataPaths::Scans()).removeRecursively();
        Settings::General().DeveloperMode = false;
        Settings::General().EnablePrintabilityMessage = false;
    }

    void TearDown() override
    {
        Settings::General().DeveloperMode = false;
        Settings::General().EnablePrintabilityMessage = true;
    }

    Preset preset;
    // Built from the address of preset, which is declared first and lives as long. A test can
    // therefore still change the preset before finishing, as the one for the textured snapshot
    // does.
    TextureFinishingParams settings{&preset, 0.0f};
};

TEST_F(FusionFinishingTest, CreatedMeshIsSavedAndKeptOnlyInDeveloperMode)
{
    OrbFusion fusion;
    FillFusion(fusion);
    // With developer mode off the call must neither keep a copy nor write a file.
    fusion.SaveRawSnapshot();
    EXPECT_EQ(fusion.GetKeptBaseMesh(), nullptr);
    EXPECT_TRUE(ScanFiles(QStringLiteral("*")).isEmpty());

    Settings::General().DeveloperMode = true;
    fusion.SaveRawSnapshot();
    const QStringList saved = ScanFiles(QStringLiteral("meshScan_*.obj"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^meshScan_\\d{6}_\\d{6}\\.obj$")).match(saved[0]).hasMatch());
    // Two independent readers have to find the same four faces, so an error shared by our writer
    // and one reader would not pass.
    EXPECT_EQ(ObjFaceCount(DataPaths::Scans(saved[0])), 4u);
    EXPECT_EQ(meshtest::AssimpCounts(DataPaths::Scans(saved[0]))["Faces"], 4);
    EXPECT_TRUE(ScanFiles(QStringLiteral("*.jpg")).isEmpty()) << "saved without texture";

    // The kept copy is a copy: later edits of the mesh leave it alone.
    ASSERT_NE(fusion.GetKeptBaseMesh(), nullptr);
    EXPECT_EQ(fusion.GetKeptBaseMesh()->LiveFaceCount(), 4u);
    fusion.GetMesh()->Clear();
    EXPECT_EQ(fusion.GetKeptBaseMesh()->LiveFaceCount(), 4u);

    // A later snapshot refreshes the same copy.
    OrbMesh* kept = fusion.GetKeptBaseMesh();
    // The mesh is empty by now, so the kept copy must drop to zero faces while its address stays
    // the same: pointers handed out earlier remain usable.
    fusion.SaveRawSnapshot();
    EXPECT_EQ(fusion.GetKeptBaseMesh(), kept);
    EXPECT_EQ(kept->LiveFaceCount(), 0u);
}

TEST_F(FusionFinishingTest, TexturedMeshIsFilledAndCutAtTheSettingsHeight)
{
    OrbFusion uncut;
    // Face 2 starts black, and inpainting has to give it a tag of 0 or more without removing it.
    FillFusion(uncut, {2});
    uncut.FinishTexturedMesh(settings);
    EXPECT_EQ(uncut.GetMesh()->LiveFaceCount(), 4u);
    const OrbMesh& filled = *uncut.GetMesh();
    for (size_t f = 0; f < filled.Faces().size(); ++f) {
        if (!filled.IsFaceDeleted(f)) {
            EXPECT_GE(filled.Faces()[f].tag, 0) << "face " << f << " stayed black";
        }
    }

    // Lifted by the cut height, only what rises above the floor (camera
    // y <= 0) stays.
    OrbFusion cut;
    FillFusion(cut);
    // The tetrahedron reaches from y = -0.04 to 0.04 and so crosses the floor; left uncut it would
    // fail the check on y below.
    settings.scale = 0.02f;
    cut.FinishTexturedMesh(settings);
    const OrbMesh& mesh = *cut.GetMesh();
    // An empty mesh would pass the loop below without checking anything.
    ASSERT_GT(mesh.LiveFaceCount(), 0u);
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        // Deleted faces stay in the list, and their corners may still lie below the floor.
        if (mesh.IsFaceDeleted(f))
            continue;
        for (int k = 0; k < 3; ++k) {
            const auto& vertex = mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])];
            EXPECT_LE(mesh.Positions()[size_t(vertex.position)].y, 1e-5f);
        }
    }
    EXPECT_TRUE(g_errors.isEmpty()) << g_errors.join('\n').toStdString();
    EXPECT_TRUE(ScanFiles(QStringLiteral("*")).isEmpty());
}

TEST_F(FusionFinishingTest, UnprintableMeshIsReportedWhenTheCheckIsOn)
{
    // Without a pedestal the mesh cannot stand on a printer's bed.
    for (const bool check : {false, true}) {
        // Emptied on each pass, so that every setting is judged by its own errors.
        g_errors.clear();
        Settings::General().EnablePrintabilityMessage = check;
        OrbFusion fusion;
        FillFusion(fusion);
        fusion.FinishTexturedMesh(settings);
        // The verdict is the same on both passes; the setting decides only whether it is reported.
        ASSERT_FALSE(fusion.IsPrintable());
        if (check)
            EXPECT_EQ(g_errors, QStringList{QStringLiteral("ERROR: #NotPrintableModel")});
        else
            EXPECT_TRUE(g_errors.isEmpty());
    }
}

TEST_F(FusionFinishingTest, TheTexturedSnapshotIsTheFinishedMeshWithItsTexture)
{
    Settings::General().DeveloperMode = true;
    preset.ShowMeasurements = true;
    settings.scale = 0.02f;
    OrbFusion fusion;
    FillFusion(fusion, {2});
    // Checked beforehand so that the flag seen after finishing is known to come from that call.
    ASSERT_FALSE(fusion.GetMeshOps().IsDirty());
    fusion.FinishTexturedMesh(settings);
    EXPECT_TRUE(fusion.GetMeshOps().IsDirty());
    EXPECT_EQ(fusion.GetMeshOps().GetMesh(), fusion.GetMesh());
    EXPECT_TRUE(fusion.GetMeshOps().HasBoundingBox()) << "the preset asked for a fresh box";

    const QStringList saved = ScanFiles(QStringLiteral("meshScanTex_*.obj"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^meshScanTex_\\d{6}_\\d{6}\\.obj$")).match(saved[0]).hasMatch());
    // The underscore keeps this pattern from matching meshScanTex_ files, so it shows that
    // finishing saved no raw snapshot.
    EXPECT_TRUE(ScanFiles(QStringLiteral("meshScan_*")).isEmpty());
    EXPECT_FALSE(ScanFiles(QStringLiteral("*.jpg")).isEmpty());
    // Saved last: the file holds the mesh as rebuilt at the height, with
    // the filled faces drawing from a texture.
    const size_t finished = fusion.GetMesh()->LiveFaceCount();
    // Without this, an empty mesh and an empty file would agree on zero faces.
    ASSERT_GT(finished, 0u);
    EXPECT_EQ(ObjFaceCount(DataPaths::Scans(saved[0])), finished);
    // Not const, because indexing a map adds a missing key with 0; a label absent from the report
    // then fails the checks below.
    std::map<std::string, int> counts = meshtest::AssimpCounts(DataPaths::Scans(saved[0]));
    EXPECT_EQ(counts["Faces"], int(finished));
    EXPECT_GE(counts["Materials"], 1);
}

} // namespace
