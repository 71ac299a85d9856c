/*
 * Writes small OBJ texts into a temporary folder, reads them with LoadObjFile and checks the
 * result flags together with the mesh. The fixture's Load puts a new mesh in place before reading,
 * so a test can load several files in a row and its checks see only the last one. Flags are
 * compared as lists of names from SetFlags, where a leading ! marks a flag that starts true and
 * came back false. The counts differ on purpose: positions come from v lines, vertex records from
 * the references in faces, and live faces leave out deleted ones.
 */
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/Import/Loaders/LoaderTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using importtest::SetFlags;
using Names = std::vector<std::string>;

namespace {

class ObjLoaderTest : public ::testing::Test
{
protected:
    // The mesh is replaced before the read, so faces and records of an earlier load cannot leak
    // into the counts. The file name can be chosen, which lets a test vary the case of the
    // extension.
    ImportResultFlags Load(const std::string& content, const std::string& name = "mesh.obj")
    {
        const std::string path = m_dir.File(name);
        importtest::WriteBytes(path, content);
        mesh = OrbTexturedMesh();
        return LoadObjFile(QFileInfo(QString::fromStdString(path)), &mesh);
    }

    velmoratest::TempDir m_dir;
    OrbTexturedMesh mesh;
};

// Supplies three positions and one good face. Statements appended to it can refer to positions 1
// to 3, and the face shows whether the rest of the file survived.
const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

struct StatementCase
{
    std::string line;
    // An empty list means that no flag may differ from its start value. The comparison depends on
    // order, so several names have to stand in the order SetFlags gives them.
    Names flags;
};

// One small file per statement kind: a good triangle plus the statement.
TEST_F(ObjLoaderTest, EachStatementSetsItsFlag)
{
    // Keywords count as whole words: usemtlx and vx end up as unknown data although they begin
    // like usemtl and v. In the face cases 9 lies past the three positions of kTriangle, and 0 is
    // no index because OBJ counts from 1.
    std::vector<StatementCase> cases = {
        {"# a comment", {}},
        {"v", {"shortVertices"}},
        {"v 1 2", {"shortVertices"}},
        {"vn 0 1", {"shortNormals"}},
        {"vt 0.5", {"shortTexCoords"}},
        {"vt 0.5 0.5", {}},
        {"vn 0 0 1", {}},
        {"vp 0.5 0.5", {"freeFormIgnored"}},
        {"g", {"groupsIgnored"}},
        {"g body", {"groupsIgnored"}},
        {"o chair", {"objectsIgnored"}},
        {"s 1", {"smoothGroupsIgnored"}},
        {"p 1", {"pointsIgnored"}},
        {"l 1 2", {"linesIgnored"}},
        {"usemtl", {"materialNameMissing"}},
        {"usemap tex", {"mappingIgnored"}},
        {"maplib lib.map", {"mappingIgnored"}},
        {"mtllib missing.mtl", {"mtlLibraryMissing"}},
        {"f 1 2", {"shortFaces"}},
        {"f", {"shortFaces"}},
        {"f 1 2 9", {"invalidIndices"}},
        {"f 1 0 2", {"invalidIndices"}},
        {"xyz 1 2", {"unknownGeometryData"}},
        {"vx 1 2 3", {"unknownGeometryData"}},
        {"usemtlx", {"unknownGeometryData"}},
        // A tab after a keyword is not a separator: the line is lost.
        {"f\t1 2 3", {"unknownGeometryData"}},
        {"g\tbody", {"unknownGeometryData"}},
    };
    for (const char* keyword : {"bmat", "con", "cstype", "ctech", "curv", "curv2", "deg", "end", "hole", "parm",
                                "scrv", "sp", "step", "stech", "surf", "trim"})
        cases.push_back({std::string(keyword) + " 1", {"freeFormIgnored"}});
    for (const char* keyword : {"bevel", "c_interp", "d_interp", "lod", "shadow_obj", "trace_obj"})
        cases.push_back({std::string(keyword) + " on", {"renderAttributesIgnored"}});

    for (const StatementCase& c : cases) {
        // The expectations do not stop the loop, so the trace is what tells which statement
        // failed.
        SCOPED_TRACE(c.line);
        const ImportResultFlags flags = Load(std::string(kTriangle) + c.line + "\n");
        EXPECT_EQ(SetFlags(flags), c.flags);
        // The live count is used because a rejected face must neither be usable nor take the good
        // triangle with it.
        EXPECT_EQ(mesh.LiveFaceCount(), 1u);
    }
}

TEST_F(ObjLoaderTest, PolygonIsFannedWithOwnVertexRecords)
{
    const ImportResultFlags flags = Load("v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\n"
                                         "f 1 2 3\n"
                                         "f 1 2 3 4 5\n");
    EXPECT_TRUE(SetFlags(flags).empty());
    ASSERT_EQ(mesh.Faces().size(), 4u);
    ASSERT_EQ(mesh.Vertices().size(), 8u);
    // The triangle takes records 0 to 2 and the five-cornered face takes 3 to 7, eight in all. A
    // face of n corners gives n - 2 triangles, here three, which share their first record, 3.
    const int32_t expected[3][3] = {{3, 4, 5}, {3, 5, 6}, {3, 6, 7}};
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(mesh.Faces()[f + 1].corner[c], expected[f][c]);
        // No usemtl came before the faces, so their tag stays -1.
        EXPECT_EQ(mesh.Faces()[f + 1].tag, -1);
    }
    // Both faces name positions 1, 2 and 3, yet the second has records of its own: record 3 points
    // at position 0 again, and record 7 at position 4.
    for (int v = 3; v < 8; ++v)
        EXPECT_EQ(mesh.Vertices()[v].position, v - 3);
}

TEST_F(ObjLoaderTest, NegativeIndicesCountBack)
{
    ImportResultFlags flags = Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -3\n");
    EXPECT_TRUE(SetFlags(flags).empty());
    ASSERT_EQ(mesh.Vertices().size(), 3u);
    // -1 is the position read last. With three read, -1 gives index 3 - 1 = 2, -2 gives 1 and -3
    // gives 0.
    EXPECT_EQ(mesh.Vertices()[0].position, 2);
    EXPECT_EQ(mesh.Vertices()[1].position, 1);
    EXPECT_EQ(mesh.Vertices()[2].position, 0);

    flags = Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf -1 -2 -4\n");
    // -4 would be index 3 - 4 = -1, before the first position, so the whole face is dropped.
    EXPECT_EQ(SetFlags(flags), Names{"invalidIndices"});
    EXPECT_EQ(mesh.Faces().size(), 1u);
    // The two references read before the bad one stay without a face.
    EXPECT_EQ(mesh.Vertices().size(), 5u);
}

TEST_F(ObjLoaderTest, VertexReferenceForms)
{
    const ImportResultFlags flags = Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
                                         "f 1//1 2//1 3//1\n"
                                         "f 1/1 2/2 3/3\n"
                                         "f 1/1/1 2/2/1 3/3/1\n"
                                         "f 1/1/1/1 2/2/1 3/3/1\n");
    // Four parts drop the face without a flag.
    EXPECT_TRUE(SetFlags(flags).empty());
    // The three accepted faces take records 0 to 2, 3 to 5 and 6 to 8, in file order. A part left
    // out of a reference is stored as -1, while given ones turn from counting at 1 to counting at
    // 0.
    ASSERT_EQ(mesh.Faces().size(), 3u);
    const auto& v = mesh.Vertices();
    EXPECT_EQ(v[0].texCoord, -1);
    EXPECT_EQ(v[0].normal, 0);
    EXPECT_EQ(v[3].texCoord, 0);
    EXPECT_EQ(v[3].normal, -1);
    // Record 8 is the last corner of the third face, 3/3/1, hence texture coordinate 2 and normal
    // 0.
    EXPECT_EQ(v[8].texCoord, 2);
    EXPECT_EQ(v[8].normal, 0);
}

TEST_F(ObjLoaderTest, ContinuationLines)
{
    // A lone backslash continues the face on the next line.
    ImportResultFlags flags = Load("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 \\\n3 4\n");
    EXPECT_TRUE(SetFlags(flags).empty());
    // Two triangles prove that the quad was joined: without the second line there would be only
    // corners 1 and 2.
    EXPECT_EQ(mesh.Faces().size(), 2u);

    // Glued to the last reference it ends the face; the next line is ignored.
    flags = Load("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\\\n4 1\n");
    EXPECT_TRUE(SetFlags(flags).empty());
    EXPECT_EQ(mesh.Faces().size(), 1u);

    // A comment ending in a backslash does not swallow the next line.
    flags = Load("v 0 0 0\nv 1 0 0\nv 0 1 0\n# note \\\nf 1 2 3\n");
    EXPECT_EQ(mesh.Faces().size(), 1u);

    // An open face at the end of the file makes no triangle.
    flags = Load(std::string(kTriangle) + "f 1 2 3 \\\n");
    EXPECT_EQ(mesh.Faces().size(), 1u);
    // The finished triangle has three records, and the open face leaves three more that no face
    // uses.
    EXPECT_EQ(mesh.Vertices().size(), 6u);
}

TEST_F(ObjLoaderTest, TexCoordsOutsideTheUnitRangeWrap)
{
    // Whole units are taken off or added: 1.5 becomes 0.5, and -0.25 becomes 0.75.
    ImportResultFlags flags = Load(std::string(kTriangle) + "vt 1.5 -0.25\n");
    EXPECT_EQ(SetFlags(flags), Names{"tilingTextures"});
    ASSERT_EQ(mesh.TexCoords().size(), 1u);
    EXPECT_FLOAT_EQ(mesh.TexCoords()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(mesh.TexCoords()[0].v, 0.75f);

    // Both ends belong to the range. Exactly 1 has to stay 1, since wrapping it to 0 would move
    // the far edge of a texture to the near one.
    flags = Load(std::string(kTriangle) + "vt 1 0\n");
    EXPECT_TRUE(SetFlags(flags).empty());
    EXPECT_FLOAT_EQ(mesh.TexCoords()[0].u, 1.0f);
    EXPECT_FLOAT_EQ(mesh.TexCoords()[0].v, 0.0f);
}

TEST_F(ObjLoaderTest, BadNumbersAndOutOfRangeIndices)
{
    // Two numbers store nothing: the next position takes the number.
    ImportResultFlags flags = Load("v 0 0 0\nv 5 5\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(SetFlags(flags), Names{"shortVertices"});
    EXPECT_EQ(mesh.Positions().size(), 3u);
    EXPECT_EQ(mesh.LiveFaceCount(), 1u);

    // A number that does not parse keeps the position but deletes its users.
    flags = Load("v 0 0 0\nv 1 x 2\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 1 3 4\n");
    EXPECT_EQ(SetFlags(flags), (Names{"invalidIndices", "shortVertices"}));
    // The broken line still takes number 2, so later references do not shift. The x read before
    // the failure is kept, while y and z are 0.
    ASSERT_EQ(mesh.Positions().size(), 4u);
    EXPECT_FLOAT_EQ(mesh.Positions()[1].x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.Positions()[1].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh.Positions()[1].z, 0.0f);
    // Record 1 belongs to face 0 and uses the broken position, so both go. Face 1 refers to
    // positions 1, 3 and 4 and stays.
    EXPECT_TRUE(mesh.IsVertexDeleted(1));
    EXPECT_TRUE(mesh.IsFaceDeleted(0));
    EXPECT_FALSE(mesh.IsFaceDeleted(1));

    // A normal beyond those read deletes the record; one that did not
    // parse only goes.
    flags = Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 q 1\n"
                 "f 1//2 2//2 3//2\nf 1//1 2//1 3//3\n");
    EXPECT_EQ(SetFlags(flags), (Names{"invalidIndices", "shortNormals"}));
    EXPECT_FALSE(mesh.IsVertexDeleted(0));
    // Normal 2 was counted but did not parse, so the record lives on with -1. Normal 3 was never
    // read: that deletes record 5, the last corner of the second face, and the face with it.
    EXPECT_EQ(mesh.Vertices()[0].normal, -1);
    EXPECT_TRUE(mesh.IsVertexDeleted(5));
    EXPECT_FALSE(mesh.IsFaceDeleted(0));
    EXPECT_TRUE(mesh.IsFaceDeleted(1));

    // Every face out of range: nothing is left.
    flags = Load("v 0 0 0\nf 1 2 3\nf 4 5 6\n");
    EXPECT_EQ(SetFlags(flags), (Names{"invalidIndices", "meshEmpty"}));
    EXPECT_EQ(mesh.LiveFaceCount(), 0u);
}

TEST_F(ObjLoaderTest, EmptyAndMissingFiles)
{
    // A position alone makes no mesh; without a face the result counts as empty.
    EXPECT_EQ(SetFlags(Load("# nothing\nv 0 0 0\n")), Names{"meshEmpty"});
    EXPECT_EQ(SetFlags(Load("")), Names{"meshEmpty"});
    const ImportResultFlags missing =
        LoadObjFile(QFileInfo(QString::fromStdString(m_dir.File("none.obj"))), &mesh);
    EXPECT_EQ(SetFlags(missing), Names{"!fileOpened"});
}

TEST_F(ObjLoaderTest, CrLfLinesAndUpperCaseNames)
{
    // A carriage return must not stick to the last number of a line, or the reference 3 would fail
    // to parse.
    const ImportResultFlags flags = Load("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", "Chair.OBJ");
    EXPECT_TRUE(SetFlags(flags).empty());
    EXPECT_EQ(mesh.LiveFaceCount(), 1u);
}

// The listener is a plain function without a context argument, so its count lives here. Being
// atomic, it stays right whichever thread reports progress.
std::atomic<int> g_importProgress{0};
void CountImportProgress(float, const char* text)
{
    if (text != nullptr && std::strcmp(text, "Import") == 0)
        ++g_importProgress;
}

TEST_F(ObjLoaderTest, ProgressOnlyAfterThe1024thLine)
{
    // The static initialiser runs once per process, so repeating the test does not add the
    // listener again, which could count a report twice.
    static const bool added = [] {
        LogHub::AddProgressListener(&CountImportProgress);
        return true;
    }();
    (void)added;
    std::string lines;
    for (int i = 0; i < 1024; ++i)
        lines += "v 0 0 0\n";
    // Reset directly before the load, so reports from elsewhere are not counted. 1024 lines give
    // no report and 1025 give exactly one.
    g_importProgress = 0;
    Load(lines);
    EXPECT_EQ(g_importProgress.load(), 0);
    g_importProgress = 0;
    Load(lines + "v 0 0 0\n");
    EXPECT_EQ(g_importProgress.load(), 1);
}

TEST_F(ObjLoaderTest, UseMtlKeepsTheWholeName)
{
    // Two spaces keep a leading space in the name; such a material is
    // defined nowhere.
    const ImportResultFlags flags = Load(std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl  wood\nf 1 2 3\n"));
    // One space ends the keyword and the second belongs to the name, making it " wood".
    EXPECT_EQ(SetFlags(flags), Names{"!materialsDefined"});
}

} // namespace
