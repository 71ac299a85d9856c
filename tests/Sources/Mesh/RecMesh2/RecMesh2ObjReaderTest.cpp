/*
 * Checks how RecMesh2 reads OBJ files and their material libraries. Each test writes text into a
 * temporary folder through ObjFile, loads it with LoadObj or LoadObjWithMaterials, and compares
 * the counts, indices and values in the mesh. OBJ indices start at 1 and the mesh's at 0, so "f 1
 * 2 3" is expected as points 0, 1 and 2. Many cases put their own lines after kSquare, which
 * supplies the four points.
 */
#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

using vmesh::Float3;

namespace {

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
// calling test. The file is closed when `file` goes out of scope, so its text is complete before a
// loader opens it.
void WriteText(const std::string& path, const std::string& text)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

struct ObjFile
{
    velmoratest::TempDir dir;
    // Returns the full path, ready to pass to a loader. A name with a folder, such as "obj/m.obj",
    // needs that folder to exist already.
    QString Write(const std::string& text, const std::string& name = "m.obj")
    {
        WriteText(dir.File(name), text);
        return QString::fromStdString(dir.File(name));
    }
};

// The unit square in the plane z = 0, counter-clockwise: OBJ points 1 to 4, mesh points 0 to 3.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

} // namespace

TEST(RecMesh2ObjReader, FaceFormsFillTheirKindsOnly)
{
    // The form is taken from the face's own text, not from what the file has defined: a plain "f 1
    // 2 3" gets no normals even after a "vn" line.
    const struct {
        const char* text;
        int normal;   // expected normal index of corner 0, -1 none
        int texCoord; // expected texture coordinate index of corner 0
    } cases[] = {
        {"vn 0 0 1\nf 1 2 3\n", -1, -1},                        // form 3 although there are normals
        {"vn 0 0 1\nf 1//1 2//1 3//1\n", 0, -1},                 // form 1
        {"vt 0 0\nf 1/1 2/1 3/1\n", -1, 0},                      // form 2
        {"vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n", 0, 0},       // form 0
        {"vt 0 0\r\nvn 0 0 1\r\nf 1/1/1 2/1/1 3/1/1\r\n", 0, 0}, // CR LF
    };
    for (const auto& c : cases) {
        ObjFile file;
        RecMesh2 mesh;
        ASSERT_TRUE(mesh.LoadObj(file.Write(std::string(kSquare) + c.text))) << c.text;
        ASSERT_EQ(mesh.FaceCount(), 1) << c.text;
        EXPECT_EQ(mesh.GetFace(0).corners[2].point, 2);
        EXPECT_EQ(mesh.GetFace(0).corners[0].normal, c.normal) << c.text;
        EXPECT_EQ(mesh.GetFace(0).corners[0].texCoord, c.texCoord) << c.text;
        // Loading also fills the points' corner lists, so point 2 knows the one corner using it.
        EXPECT_EQ(mesh.GetPoint(2).corners.Count(), 1);
    }
}

TEST(RecMesh2ObjReader, ValuesAreReadLikeScanf)
{
    ObjFile file;
    RecMesh2 mesh;
    // The word-by-word reading decides the numbering: the "v" in the comment makes point 0, so the
    // four real points are 1 to 4. In "v 1 x 2" x is read as 1, then reading stops at the letter
    // and y stays 0.
    ASSERT_TRUE(mesh.LoadObj(file.Write("# comment v 9 9 9\n"
                                        "v 1.5 -2 3e1\nv 1 x 2\nv 0 0 0\nv 1 1 1\n"
                                        "vt 0.25 0.75\nvt 0.5 0.125 0.9\n"
                                        "vn 0 0 2\n"
                                        "g part\ns off\nusemtl none\n"
                                        "f 1 2 3 4\n")));
    // "# comment v 9 9 9": the reader goes word by word, so that "v" counts.
    ASSERT_EQ(mesh.PointCount(), 5);
    EXPECT_FLOAT_EQ(mesh.GetPoint(0).position.x, 9.0f);
    EXPECT_FLOAT_EQ(mesh.GetPoint(1).position.z, 30.0f);
    // An unreadable number stores zero; the rest of the line is read as words.
    EXPECT_FLOAT_EQ(mesh.GetPoint(2).position.x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetPoint(2).position.y, 0.0f);
    ASSERT_EQ(mesh.TexCoordCount(), 2);
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(0).v, 0.75f);
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(1).u, 0.5f);
    // The third value of "vt 0.5 0.125 0.9" is not stored.
    EXPECT_FLOAT_EQ(mesh.GetTexCoord(1).v, 0.125f);
    // "vn 0 0 2" is stored with length 1.
    EXPECT_FLOAT_EQ(mesh.GetNormal(0).normal.z, 1.0f);
    // Four corners: the first three make the triangle, the fourth is skipped.
    ASSERT_EQ(mesh.FaceCount(), 1);
    EXPECT_EQ(mesh.GetFace(0).corners[2].point, 2);
}

TEST(RecMesh2ObjReader, FailuresReportFalse)
{
    // One mesh serves all the cases, so each load has to replace what the one before it left.
    RecMesh2 mesh;
    EXPECT_FALSE(mesh.LoadObj("/nonexistent/file.obj"));
    {
        ObjFile file;
        EXPECT_FALSE(mesh.LoadObj(QString::fromStdString(file.dir.Path()))); // a folder
    }
    {
        // First face in form 0, a later one in form 3: invalid, mesh emptied.
        ObjFile file;
        EXPECT_FALSE(mesh.LoadObj(file.Write(std::string(kSquare) +
                                             "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1 3 4\n")));
        EXPECT_FALSE(mesh.HasPoints());
        EXPECT_FALSE(mesh.HasFaces());
    }
    {
        ObjFile file;
        // The corners fit no face form, so the load fails and the four points read before the bad
        // line are dropped too.
        EXPECT_FALSE(mesh.LoadObj(file.Write(std::string(kSquare) + "f a b c\n")));
        EXPECT_FALSE(mesh.HasPoints());
    }
    {
        ObjFile file;
        // An empty file is a successful load of an empty mesh, not a failure.
        EXPECT_TRUE(mesh.LoadObj(file.Write("")));
        EXPECT_FALSE(mesh.HasPoints());
    }
}

TEST(RecMesh2ObjReader, FacesOutsideTheirListsAreDropped)
{
    ObjFile file;
    RecMesh2 mesh;
    // Four points and one normal exist. The bad lines name point 5, normal 2, point -1, point 0
    // and a number too large for 32 bits. Each loses only its own face and the load still
    // succeeds; -1 is not taken as counting from the end.
    ASSERT_TRUE(mesh.LoadObj(file.Write(std::string(kSquare) + "vn 0 0 1\n"
                                                               "f 1//1 2//1 3//1\n"
                                                               "f 1//1 2//1 5//1\n"
                                                               "f 1//2 2//1 3//1\n"
                                                               "f -1//1 2//1 3//1\n"
                                                               "f 0//1 2//1 3//1\n"
                                                               "f 99999999999//1 2//1 3//1\n"
                                                               "f 2//1 3//1 4//1\n")));
    ASSERT_EQ(mesh.FaceCount(), 2);
    // Kept faces are numbered without gaps: face 1 is the last line, whose third corner "4//1" is
    // point 3.
    EXPECT_EQ(mesh.GetFace(1).corners[2].point, 3);
}

TEST(RecMesh2ObjReader, MaterialsTagFacesWithTheirTextures)
{
    ObjFile file;
    QDir(QString::fromStdString(file.dir.Path())).mkdir("lib");
    WriteText(file.dir.File("lib/Skin.PNG"), "png");
    // The four materials cover no image, an image under map_Kd, the same image under map_Ka, and
    // an image that does not exist on disk.
    WriteText(file.dir.File("lib/m.mtl"), "# library\n"
                                          "newmtl plain\nKd 1 1 1\n"
                                          "newmtl skin\nmap_Kd skin.png\n"
                                          "newmtl skin2\nmap_Ka skin.png\n"
                                          "newmtl other\nmap_Kd other.jpg\n");
    RecMesh2 mesh;
    // The second library is missing, which does not make the load fail.
    ASSERT_TRUE(mesh.LoadObjWithMaterials(file.Write(std::string("mtllib lib/m.mtl\nmtllib missing.mtl\n") + kSquare +
                                                     "f 1 2 3\n"
                                                     "usemtl skin\nf 1 2 3\n"
                                                     "usemtl skin2\nf 1 2 3\n"
                                                     "usemtl other\nf 1 2 3\n"
                                                     "usemtl plain\nf 1 2 3\n"
                                                     "usemtl unknown\nf 1 2 3\n")));
    const QString folder = QString::fromStdString(file.dir.Path());
    // The image exists under another case: that file is the one named.
    ASSERT_EQ(mesh.TextureNameCount(), 2);
    // Image names are resolved against the library's folder, here lib, not the OBJ's. The main
    // texture path is the first name in the list.
    EXPECT_EQ(mesh.TextureName(0), folder + "/lib/Skin.PNG");
    EXPECT_EQ(mesh.TextureName(1), folder + "/lib/other.jpg");
    EXPECT_EQ(mesh.TexturePath(), folder + "/lib/Skin.PNG");
    // The tag is an index into the texture names. The face before any usemtl has -1, skin and
    // skin2 share image 0, other has 1, and a material without an image or without a definition
    // gives -1 again.
    const int expectedTags[] = {-1, 0, 0, 1, -1, -1};
    ASSERT_EQ(mesh.FaceCount(), 6);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(mesh.GetFace(f).tag, expectedTags[f]) << f;
}

TEST(RecMesh2ObjReader, NamesNeverLeaveTheirFolders)
{
    ObjFile file;
    QDir(QString::fromStdString(file.dir.Path())).mkdir("obj");
    // Both libraries hold the same text, so the folder in the resulting image path is what shows
    // which of them was read.
    WriteText(file.dir.File("outside.mtl"), "newmtl a\nmap_Kd ../secret.png\n");
    WriteText(file.dir.File("obj/outside.mtl"), "newmtl a\nmap_Kd ../secret.png\n");
    RecMesh2 mesh;
    ASSERT_TRUE(mesh.LoadObjWithMaterials(file.Write("mtllib ../outside.mtl\nv 0 0 0\n", "obj/m.obj")));
    // "../outside.mtl" is looked up by its bare name in the OBJ's folder.
    ASSERT_EQ(mesh.TextureNameCount(), 1);
    // The image name loses its "../" as well and is placed in the library's folder. It is listed
    // although no such image exists and no face uses it.
    EXPECT_EQ(mesh.TextureName(0), QString::fromStdString(file.dir.File("obj/secret.png")));
}
