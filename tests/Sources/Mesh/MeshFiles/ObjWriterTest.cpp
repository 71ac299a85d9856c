/*
 * Saves small meshes with vmesh::SaveObj and compares the OBJ file and its material library with
 * the expected text, in full once and by searched pieces elsewhere. The meshes are built so that
 * the order of tags, corners and indices shows in the output. Materials are numbered by ascending
 * face tag, and a face line takes its form from the references that its corners have. The failure
 * tests collect messages in an ErrorCapture, which must be created before the call, and compare
 * them in call order.
 */
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

using meshtest::ErrorCapture;
using meshtest::ReadFile;
using vmesh::Float2;
using vmesh::Float3;

namespace {

QString Q(const std::string& path)
{
    return QString::fromStdString(path);
}

// These lines are the same for each material. The two map lines are not part of the block, because
// they depend on the face tag and on texture coordinates being present.
const char* const kMaterialLines = "\tNs 10.0000\n\tNi 1.5000\n\td 1.0000\n\tTr 0.0000\n\tTf 1.0000 1.0000 1.0000\n"
                                   "\tillum 2\n\tKa 1.0000 1.0000 1.0000\n\tKd 1.0000 1.0000 1.0000\n"
                                   "\tKs 0.0000 0.0000 0.0000\n\tKe 0.0000 0.0000 0.0000\n";

// Three full vertices; faces with tags 7, 5, 5.
OrbMesh TaggedMesh()
{
    OrbMesh mesh;
    mesh.AddVertex({1, 2, 3}, {0, 0, 1}, {0.25f, 0.5f}, -1);
    mesh.AddVertex({4, 5, 6}, {0, 1, 0}, {0.75f, 0.5f}, -1);
    mesh.AddVertex({7, 8, 9.5f}, {1, 0, 0}, {0.5f, 1}, -1);
    // The tags are added out of order, so that tag 5 must become mat000 and tag 7 mat001. The
    // corner orders differ from face to face, which lets each face be recognised in the file.
    mesh.AddFace(0, 1, 2, 7);
    mesh.AddFace(0, 2, 1, 5);
    mesh.AddFace(1, 2, 0, 5);
    return mesh;
}

} // namespace

TEST(ObjWriter, ExactBytesOfObjAndLibrary)
{
    velmoratest::TempDir dir;
    const OrbMesh mesh = TaggedMesh();
    ErrorCapture errors;
    // The first flag negates y and z of positions and normals, which is a half turn about the x
    // axis. That does not mirror the mesh, so the corner order of the faces stays as it is.
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("scan.obj")), true, true));
    EXPECT_TRUE(errors.lines.empty());

    // Negated zeros are written as -0.00000000, and this is part of the expected bytes. The two
    // faces with tag 5 come first, in the order they were added, and the face with tag 7 follows
    // under the second material.
    const std::string expectedObj = "# Created by Velmora\n\n"
                                    "mtllib scan.mtl\n\n"
                                    "v  1.00000000 -2.00000000 -3.00000000\n"
                                    "v  4.00000000 -5.00000000 -6.00000000\n"
                                    "v  7.00000000 -8.00000000 -9.50000000\n"
                                    "# 3 vertices\n\n"
                                    "vn 0.00000000 -0.00000000 -1.00000000\n"
                                    "vn 0.00000000 -1.00000000 -0.00000000\n"
                                    "vn 1.00000000 -0.00000000 -0.00000000\n"
                                    "# 3 vertex normals\n\n"
                                    "vt 0.25000000 0.50000000\n"
                                    "vt 0.75000000 0.50000000\n"
                                    "vt 0.50000000 1.00000000\n"
                                    "# 3 texture coords\n\n"
                                    "\nusemtl mat000\n"
                                    "f 1/1/1 3/3/3 2/2/2\n"
                                    "f 2/2/2 3/3/3 1/1/1\n"
                                    "\nusemtl mat001\n"
                                    "f 1/1/1 2/2/2 3/3/3\n"
                                    "# 3 faces\n\n\n";
    EXPECT_EQ(ReadFile(dir.File("scan.obj")), expectedObj);

    // The library and the image names are built from the name of the OBJ file: scan.obj gives
    // scan.mtl, and material 1 refers to scan_001.jpg, numbered by material and not by tag.
    const std::string expectedMtl = std::string("# Created by Velmora\n\n") + "newmtl mat000\n" + kMaterialLines +
                                    "\tmap_Ka scan_000.jpg\n\tmap_Kd scan_000.jpg\n" + "newmtl mat001\n" +
                                    kMaterialLines + "\tmap_Ka scan_001.jpg\n\tmap_Kd scan_001.jpg\n";
    EXPECT_EQ(ReadFile(dir.File("scan.mtl")), expectedMtl);
}

TEST(ObjWriter, NumbersIgnoreTheProcessLocale)
{
    meshtest::GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale can be made on this machine";
    velmoratest::TempDir dir;
    OrbMesh mesh;
    mesh.AddVertex({1.5f, -0.25f, 1e-3f}, {0, 0, 1}, {0.125f, 0.5f}, -1);
    mesh.AddVertex({2, 0, 0}, {0, 0, 1}, {0, 0}, -1);
    mesh.AddVertex({0, 2, 0}, {0, 0, 1}, {0, 0}, -1);
    mesh.AddFace(0, 1, 2, -1);
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("de.obj")), false, false));
    const std::string obj = ReadFile(dir.File("de.obj"));
    // 1e-3f is slightly more than 0.001, but the difference disappears at eight decimals. The
    // values are written in fixed form, never with an exponent.
    EXPECT_NE(obj.find("v  1.50000000 -0.25000000 0.00100000\n"), std::string::npos) << obj;
    EXPECT_NE(obj.find("vt 0.12500000 0.50000000\n"), std::string::npos);
    // A comma anywhere would mean that the locale had reached the number text.
    EXPECT_EQ(obj.find(','), std::string::npos);
}

// One case names the optional arrays to fill and the face line that must result.
struct FaceFormCase
{
    bool normals;
    bool texCoords;
    const char* line;
};

class ObjWriterFaceForm : public ::testing::TestWithParam<FaceFormCase>
{
};

TEST_P(ObjWriterFaceForm, FollowsTheArrays)
{
    const FaceFormCase& c = GetParam();
    OrbMesh mesh;
    for (int i = 0; i < 3; ++i) {
        // The arrays are filled one by one, not with AddVertex, so that normals or texture
        // coordinates can be missing altogether.
        mesh.AddPosition({float(i), float(i * i), 0});
        if (c.normals)
            mesh.AddNormal({0, 0, 1});
        if (c.texCoords)
            mesh.AddTexCoord(0.5f, 0.5f);
        // Texture coordinates are assigned in reverse, so corner 0 refers to texture coordinate 2
        // and is written as 1/3/1. A writer that used one index for all fields would give 1/1/1
        // and fail.
        mesh.AddVertexRecord(i, c.normals ? i : -1, c.texCoords ? 2 - i : -1, -1);
    }
    mesh.AddFace(0, 1, 2, -1);
    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("form.obj")), false, false));
    // The search includes the material line and the final line feed, so the face has to follow
    // directly and have nothing after its last corner.
    EXPECT_NE(ReadFile(dir.File("form.obj")).find(std::string("usemtl mat000\n") + c.line + "\n"), std::string::npos)
        << ReadFile(dir.File("form.obj"));
}

INSTANTIATE_TEST_SUITE_P(Forms, ObjWriterFaceForm,
                         ::testing::Values(FaceFormCase{true, true, "f 1/3/1 2/2/2 3/1/3"},
                                           FaceFormCase{true, false, "f 1//1 2//2 3//3"},
                                           FaceFormCase{false, true, "f 1/3 2/2 3/1"},
                                           FaceFormCase{false, false, "f 1 2 3"}));

TEST(ObjWriter, CornerWithoutNormalDropsTheNormalsOfItsFaceOnly)
{
    // Index 0 is not a valid OBJ reference, so a face whose corner has no
    // normal is written without normals rather than with "//0".
    OrbMesh mesh;
    for (int i = 0; i < 4; ++i)
        mesh.AddVertex({float(i), float(i % 2), 0}, {0, 0, 1}, {0, 0}, -1);
    // Record 4 shares position 3 and its texture coordinate with record 3 but has no normal.
    mesh.AddVertexRecord(3, -1, 3, -1);
    mesh.AddFace(0, 1, 2, -1);
    mesh.AddFace(1, 2, 4, -1);
    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("mixed.obj")), false, false));
    const std::string obj = ReadFile(dir.File("mixed.obj"));
    EXPECT_NE(obj.find("f 1/1/1 2/2/2 3/3/3\n"), std::string::npos);
    // The two other corners of this face do have normals, but they are left out too, since one
    // face line uses one form for all its corners. The first face keeps its normals.
    EXPECT_NE(obj.find("f 2/2 3/3 4/4\n"), std::string::npos) << obj;
    EXPECT_EQ(obj.find("/0"), std::string::npos);
}

TEST(ObjWriter, MaterialsComeFromLiveFacesOnly)
{
    OrbMesh mesh = TaggedMesh();
    mesh.AddFace(2, 1, 0, -1); // sorts first, but deleted
    mesh.MarkFaceDeleted(3);
    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("live.obj")), false, true));
    const std::string obj = ReadFile(dir.File("live.obj"));
    EXPECT_EQ(obj.find("f 3/3/3 2/2/2 1/1/1"), std::string::npos) << "deleted faces are not written";
    // Three face lines are written, yet the comment line in the file states 4, because the deleted
    // record is still in the array.
    EXPECT_NE(obj.find("# 4 faces\n"), std::string::npos) << "the count line counts every face record";
    const std::string mtl = ReadFile(dir.File("live.mtl"));
    EXPECT_NE(mtl.find("newmtl mat001\n"), std::string::npos);
    // Counting the deleted face would give the three tags -1, 5 and 7, and with them a mat002. Two
    // live tags end at mat001.
    EXPECT_EQ(mtl.find("newmtl mat002\n"), std::string::npos);
    EXPECT_NE(mtl.find("map_Kd live_000.jpg"), std::string::npos) << "material 0 is tag 5, not the deleted tag -1";
}

TEST(ObjWriter, EveryUsedMaterialIsDefinedEvenWithoutTexCoords)
{
    OrbMesh mesh;
    for (int i = 0; i < 3; ++i) {
        mesh.AddPosition({float(i), float(i * i), 0});
        mesh.AddVertexRecord(i, -1, -1, -1);
    }
    mesh.AddFace(0, 1, 2, 1);
    mesh.AddFace(0, 2, 1, 2);
    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("plain.obj")), false, true));
    const std::string mtl = ReadFile(dir.File("plain.mtl"));
    EXPECT_NE(mtl.find("newmtl mat000\n"), std::string::npos);
    EXPECT_NE(mtl.find("newmtl mat001\n"), std::string::npos);
    // The search text "map_K" matches both map_Ka and map_Kd.
    EXPECT_EQ(mtl.find("map_K"), std::string::npos) << "no texture coordinates, no maps";
}

TEST(ObjWriter, TaglessFacesGetNoMap)
{
    OrbMesh mesh = TaggedMesh();
    // Tag -1 sorts before 5 and 7, so this face takes material 0 and moves the others to 1 and 2.
    // Their image numbers follow the material number, so no t_000.jpg is named.
    mesh.AddFace(2, 0, 1, -1);
    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("t.obj")), false, true));
    const std::string mtl = ReadFile(dir.File("t.mtl"));
    const size_t second = mtl.find("newmtl mat001\n");
    ASSERT_NE(second, std::string::npos);
    // The text before the second "newmtl" belongs to material 0 alone, which limits the search to
    // that material.
    EXPECT_EQ(mtl.substr(0, second).find("map_Kd"), std::string::npos) << "material 0 holds tag -1";
    EXPECT_NE(mtl.find("map_Kd t_001.jpg"), std::string::npos);
    EXPECT_NE(mtl.find("map_Kd t_002.jpg"), std::string::npos);
}

TEST(ObjWriter, MeshWithoutFacesWritesNoLibrary)
{
    OrbMesh mesh;
    mesh.AddVertex({1, 1, 1}, {0, 0, 1}, {0, 0}, -1);
    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObj(mesh, Q(dir.File("points.obj")), false, true));
    // The OBJ file names its library even when there are no faces and no library is written.
    EXPECT_NE(ReadFile(dir.File("points.obj")).find("mtllib points.mtl\n"), std::string::npos);
    EXPECT_FALSE(QDir(Q(dir.Path())).exists("points.mtl"));
}

TEST(ObjWriter, RefusalsAndFailuresAreReported)
{
    velmoratest::TempDir dir;
    ErrorCapture errors;

    EXPECT_FALSE(vmesh::SaveObj(OrbMesh(), Q(dir.File("empty.obj")), false, false));
    OrbMesh noPositions;
    // A vertex record without a position makes the mesh count as not empty, so saving gets past
    // the first refusal and fails for lack of data instead.
    noPositions.AddVertexRecord(-1, -1, -1, -1);
    EXPECT_FALSE(vmesh::SaveObj(TaggedMesh(), QString(), false, false));
    const std::string noDataPath = dir.File("nodata.obj");
    EXPECT_FALSE(vmesh::SaveObj(noPositions, Q(noDataPath), false, false));
    // The folder in this path does not exist, and SaveObj is expected to fail, not to create it.
    const std::string missingFolder = dir.File("missing/x.obj");
    EXPECT_FALSE(vmesh::SaveObj(TaggedMesh(), Q(missingFolder), false, false));
    // A full device accepts the open but not the bytes.
    EXPECT_FALSE(vmesh::SaveObj(TaggedMesh(), "/dev/full", false, false));

    // Five refused calls must give five messages, one each. The ASSERT also keeps the index
    // accesses below within the list.
    ASSERT_EQ(errors.lines.size(), 5u);
    EXPECT_EQ(errors.lines[0], "ERROR: Error. Mesh is empty. Save operatioin aborted.");
    EXPECT_EQ(errors.lines[1], "ERROR: Error. Can't save Obj File with null path.");
    EXPECT_EQ(errors.lines[2], "ERROR: Error. Can't save OBJ file to " + noDataPath +
                                   ". No appropriate data for obj format.");
    EXPECT_EQ(errors.lines[3], "ERROR: Error. Can't save OBJ file to " + missingFolder + ".");
    EXPECT_EQ(errors.lines[4], "ERROR: Error. Can't save OBJ file to /dev/full.");
}

TEST(ObjWriter, UnwritableLibraryFailsButKeepsTheObj)
{
    velmoratest::TempDir dir;
    ASSERT_TRUE(QDir(Q(dir.Path())).mkdir("scan.mtl")); // a folder where the library should go
    ErrorCapture errors;
    EXPECT_FALSE(vmesh::SaveObj(TaggedMesh(), Q(dir.File("scan.obj")), false, false));
    ASSERT_EQ(errors.lines.size(), 1u);
    // The message names the path of the OBJ file, although the library is what could not be
    // written.
    EXPECT_EQ(errors.lines[0], "ERROR: Error. Can't save OBJ Material Library File: " + dir.File("scan.obj"));
    // A failed library makes the whole call return false, but the OBJ file stays on disk with its
    // content. Callers can't take false to mean that nothing was written.
    EXPECT_FALSE(ReadFile(dir.File("scan.obj")).empty());
}
