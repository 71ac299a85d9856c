/*
 * Checks how meshes enter and leave the remeshing engine: conversion from an OrbMesh, extraction
 * back into one, and loading of OBJ text. The OBJ tests write small files into a temporary
 * directory, load them and compare faces, vertices and the logged errors. Log lines arrive through
 * a listener that is registered once for the suite and fills a global list under a mutex; SetUp
 * empties that list, so each test starts without the lines of the one before.
 */
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

using namespace fuhrmann_remeshing_property;

namespace {

// Guards logLines. The listener is a plain function without a fixture object, so both have to live
// at namespace scope.
std::mutex logMutex;
std::vector<std::pair<QString, bool>> logLines;

void RecordLog(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.emplace_back(text, error);
}

class RemeshingExchangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LogHub::AddLogListener(&RecordLog); }
    // The ASSERT leaves SetUp at once if there is no temporary directory, and the test body is
    // then not run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        std::lock_guard<std::mutex> lock(logMutex);
        logLines.clear();
    }
    // Opens without text mode, so "\n" and "\r\n" reach the disk unchanged on every platform.
    // WriteOnly truncates, which lets the OBJ cases reuse one name. The file is closed when the
    // function returns, so the loader sees all of the text.
    QString Write(const std::string& name, const std::string& text)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    // Returns a copy, so callers can inspect the lines without holding the mutex.
    static std::vector<std::pair<QString, bool>> Lines()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        return logLines;
    }
    QTemporaryDir dir;
};

using Triangle = std::array<int, 3>;

// Keeps face order and corner order, so comparisons also catch a changed winding or a different
// first corner.
std::vector<Triangle> FacesOf(const RemeshingInputMesh& mesh)
{
    std::vector<Triangle> faces;
    for (const auto& f : mesh.Faces)
        faces.push_back({f.vertex[0], f.vertex[1], f.vertex[2]});
    return faces;
}

TEST_F(RemeshingExchangeTest, InputSkipsDeletedFacesKeepsEveryPositionAndFollowsVertexRecords)
{
    OrbMesh mesh;
    // Position i is (i, i * i, 1), so each can be told from its y: position 4 has y = 16.
    for (int i = 0; i < 6; ++i)
        mesh.AddPosition(OrbMesh::Float3{float(i), float(i * i), 1.0f});
    // Record 0 uses position 5; the others use their own index.
    mesh.AddVertexRecord(5, -1, -1, -1);
    for (int i = 1; i < 5; ++i)
        mesh.AddVertexRecord(i, -1, -1, -1);
    // Corners name vertex records, not positions. Through record 0, which uses position 5, (0, 1,
    // 2) becomes (5, 1, 2) and (2, 3, 0) becomes (2, 3, 5).
    mesh.AddFace(0, 1, 2, -1);
    mesh.AddFace(1, 3, 4, -1);
    mesh.AddFace(2, 3, 0, 7);
    mesh.MarkFaceDeleted(1);

    FuhrmannRemeshing engine;
    engine.SetInputMesh(mesh);
    // All six positions stay, although no record uses position 0 and only the deleted face reaches
    // position 4. Position indices therefore remain valid as vertex indices of the input mesh.
    ASSERT_EQ(engine.inputMesh.Vertices.size(), 6u);
    EXPECT_EQ(engine.inputMesh.Vertices[4].y, 16.0f);
    EXPECT_EQ(engine.inputMesh.Vertices[4].density, -1.0f);
    EXPECT_FALSE(engine.inputMesh.Vertices[4].boundary);
    EXPECT_EQ(FacesOf(engine.inputMesh), (std::vector<Triangle>{{5, 1, 2}, {2, 3, 5}}));
    // This is the former face 2, moved up by the deleted one. Its tag 7 must not show up in the
    // reserved fields.
    for (int r : engine.inputMesh.Faces[1].reserved)
        EXPECT_EQ(r, -1);
}

TEST_F(RemeshingExchangeTest, ResultHoldsTheLiveWorkingMeshRenumberedWithNormalsAndNoTextureCoordinates)
{
    FuhrmannRemeshing engine;
    auto& w = engine.workingMesh;
    w.AddVertex(0, 0, 0);
    w.AddVertex(9, 9, 9);
    w.AddVertex(1, 0, 0);
    w.AddVertex(0, 1, 0);
    w.AddVertex(1, 1, 0);
    w.AddFace(0, 2, 3, false);
    w.AddFace(0, 1, 3, false);
    w.AddFace(2, 4, 3, false);
    // Leaves 0, 2, 3 and 4 alive, which are renumbered 0, 1, 2 and 3. Face (0, 2, 3) thus comes
    // out as (0, 1, 2) and face (2, 4, 3) as (1, 3, 2).
    w.Vertices[1].deleted = true;
    w.Faces[1].deleted = true;

    OrbMesh out;
    // The target starts with texture coordinates, a tagged face and valid topology, so the checks
    // below prove that extraction replaces old content and does not add to it.
    out.AddVertex(OrbMesh::Float3{5, 5, 5}, OrbMesh::Float3{0, 0, 1}, OrbMesh::Float2{0.5f, 0.5f}, 3);
    out.AddVertex(OrbMesh::Float3{6, 5, 5}, OrbMesh::Float3{0, 0, 1}, OrbMesh::Float2{0.5f, 0.5f}, 3);
    out.AddVertex(OrbMesh::Float3{5, 6, 5}, OrbMesh::Float3{0, 0, 1}, OrbMesh::Float2{0.5f, 0.5f}, 3);
    out.AddFace(0, 1, 2, 4);
    out.UpdateTopology();
    engine.ExtractResult(&out);

    EXPECT_TRUE(out.TexCoords().empty());
    EXPECT_FALSE(out.IsFaceFaceValid());
    EXPECT_FALSE(out.IsVertexFaceValid());
    EXPECT_FALSE(out.IsPositionFaceValid());
    ASSERT_EQ(out.Positions().size(), 4u);
    ASSERT_EQ(out.Vertices().size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out.Vertices()[k].position, k);
        EXPECT_EQ(out.Vertices()[k].texCoord, -1);
        EXPECT_EQ(out.Vertices()[k].extra, -1);
        EXPECT_FALSE(out.IsVertexDeleted(k));
    }
    EXPECT_EQ(out.Positions()[1].x, 1.0f);
    ASSERT_EQ(out.Faces().size(), 2u);
    EXPECT_EQ((Triangle{out.Faces()[0].corner[0], out.Faces()[0].corner[1], out.Faces()[0].corner[2]}),
              (Triangle{0, 1, 2}));
    EXPECT_EQ((Triangle{out.Faces()[1].corner[0], out.Faces()[1].corner[1], out.Faces()[1].corner[2]}),
              (Triangle{1, 3, 2}));
    EXPECT_EQ(out.Faces()[1].tag, -1);
    // The flat result faces +z; every record got its normal.
    for (const auto& v : out.Vertices()) {
        // An ASSERT, because the index is used on the next line.
        ASSERT_GE(v.normal, 0);
        EXPECT_NEAR(out.Normals()[v.normal].z, 1.0f, 1e-5f);
    }

    // A null target is accepted; the test only needs the call to return.
    engine.ExtractResult(nullptr);
}

// One OBJ text and its outcome. The faces are zero-based, while the text counts from one.
struct ObjCase {
    const char* name;
    std::string text;
    bool loads;
    std::vector<Triangle> faces;
    std::size_t vertices;
};

TEST_F(RemeshingExchangeTest, ObjFilesLoadOrFailWithTheInvalidFileErrorAndAnEmptyMesh)
{
    const std::string three = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Only the first three corners of a face are used, so the quad gives (0, 1, 2) and no second
    // triangle. In "other statements" the four vertices are the three of the common text and the
    // "v 9 9 9" within the comment line. A single bad face fails the whole file, even after a good
    // one, and vertices without faces still load.
    const std::vector<ObjCase> cases = {
        {"full", three + "f 1/1/1 2/2/2 3/3/3\n", true, {{0, 1, 2}}, 3},
        {"normal", three + "f 1//1 2//2 3//3\n", true, {{0, 1, 2}}, 3},
        {"texture", three + "f 1/1 2/2 3/3\n", true, {{0, 1, 2}}, 3},
        {"plain", three + "f 1 2 3\n", true, {{0, 1, 2}}, 3},
        {"quad", three + "v 1 1 0\nf 1 2 3 4\nf 3 2 4\n", true, {{0, 1, 2}, {2, 1, 3}}, 4},
        {"other statements", "# a v 9 9 9 comment\nvn 0 0 1\nvt 0 0\no thing\ng part\nusemtl m\n" + three
                                 + "f 1 2 3\n",
         true, {{0, 1, 2}}, 4},
        {"no faces", three, true, {}, 3},
        {"CRLF and tabs", "v\t0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", true, {{0, 1, 2}}, 3},
        {"letters after faces", three + "f 1 2 3\nf a b c\n", false, {}, 0},
        {"two corners", three + "f 1 2\n", false, {}, 0},
        {"index 0", three + "f 0 1 2\n", false, {}, 0},
        {"index -1", three + "f -1 1 2\n", false, {}, 0},
        {"index n + 1", three + "f 1 2 4\n", false, {}, 0},
        {"index beyond int", three + "f 1 2 99999999999999999999999\n", false, {}, 0},
        {"mixed forms on one line", three + "f 1/1 2 3\n", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write("case.obj", c.text);
        RemeshingInputMesh mesh;
        // Seven stale vertices: a load has to replace them, and a failed one has to leave the mesh
        // empty.
        mesh.Vertices.resize(7);
        logLines.clear();
        EXPECT_EQ(mesh.LoadObj(path), c.loads);
        EXPECT_EQ(FacesOf(mesh), c.faces);
        EXPECT_EQ(mesh.Vertices.size(), c.vertices);
        const auto lines = Lines();
        if (c.loads) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].first, "ERROR: Loading Obj File Has Failed. Invalid Obj File " + path);
            EXPECT_TRUE(lines[0].second);
        }
    }
}

TEST_F(RemeshingExchangeTest, ObjNumbersAreReadAcrossLineEndsWithoutTheLocale)
{
    const QString twoNumbers = Write("two.obj", "v 1.5 2\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The same mesh serves all three loads, so each has to discard what the previous one read.
    RemeshingInputMesh mesh;
    ASSERT_TRUE(mesh.LoadObj(twoNumbers));
    // The "v" that ends the first vertex early still opens the second one, hence three vertices
    // and not two.
    ASSERT_EQ(mesh.Vertices.size(), 3u);
    // "v 1" on the next line: the "v" ends the numbers, so z is 0 ...
    EXPECT_EQ(mesh.Vertices[0].x, 1.5f);
    EXPECT_EQ(mesh.Vertices[0].y, 2.0f);
    EXPECT_EQ(mesh.Vertices[0].z, 0.0f);

    // ... while a line that starts with a number gives its first one as z.
    const QString spill = Write("spill.obj", "v 1.5 2\n7 8\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(mesh.LoadObj(spill));
    // The leftover 8 is skipped; it neither becomes a coordinate nor adds a vertex.
    ASSERT_EQ(mesh.Vertices.size(), 3u);
    EXPECT_EQ(mesh.Vertices[0].z, 7.0f);
    EXPECT_EQ(FacesOf(mesh), (std::vector<Triangle>{{0, 1, 2}}));

    // Explicit plus sign, exponents in both cases and a missing leading digit. The values 100,
    // -0.25 and 0.5 are exact in binary, so EXPECT_EQ is enough.
    const QString forms = Write("forms.obj", "v +1e2 -2.5E-1 .5\nv 1 0 0\nv 0 1 0\nf +1 2 3\n");
    ASSERT_TRUE(mesh.LoadObj(forms));
    EXPECT_EQ(mesh.Vertices[0].x, 100.0f);
    EXPECT_EQ(mesh.Vertices[0].y, -0.25f);
    EXPECT_EQ(mesh.Vertices[0].z, 0.5f);
}

TEST_F(RemeshingExchangeTest, AMissingObjFileLogsThatItCannotBeLoaded)
{
    // Never written, and the directory is new for each test, so opening has to fail. That gives a
    // different message from a file that opens but cannot be parsed.
    const QString path = dir.filePath(QStringLiteral("absent.obj"));
    FuhrmannRemeshing engine;
    EXPECT_FALSE(engine.LoadObj(path));
    EXPECT_TRUE(engine.inputMesh.Vertices.empty());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "ERROR: Can't load Obj File: " + path);
    EXPECT_TRUE(lines[0].second);
}

} // namespace
