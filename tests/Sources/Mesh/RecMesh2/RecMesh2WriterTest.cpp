/*
 * Checks the OBJ, atlas OBJ and PLY files that RecMesh2 writes, with their material libraries and
 * copied images. Each test saves a small mesh into a temporary folder, reads the files back as raw
 * bytes and looks for exact pieces of text or float values at known offsets. Several outputs are
 * also read by tinyobj or the assimp tool, which must find the same geometry. SaveObj's second
 * argument chooses groups by face tag over a single default material; SavePly's chooses text over
 * binary.
 */
#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "tests/Sources/Mesh/RecMesh2/AssimpInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <tiny_obj_loader.h>

#include <cstring>

using vmesh::Float2;
using vmesh::Float3;

namespace {

// A file that cannot be opened reads as an empty string. A check that some text is absent would
// then pass, so it needs a check for present text beside it.
std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

void WriteText(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Two triangles over four points; normals and texture coordinates on request.
RecMesh2 TwoTriangles(bool normals, bool texCoords)
{
    RecMesh2 mesh;
    const Float3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Normals and texture coordinates are added in step with the points, so one index serves all
    // three kinds.
    for (const Float3& p : points) {
        mesh.AddPoint(p);
        if (normals)
            mesh.AddNormal(Float3{0, 0, 1});
        if (texCoords)
            mesh.AddTexCoord(Float2{p.x, p.y});
    }
    // All kinds are passed even when the mesh lacks them; AddFace stores -1 for those. The points,
    // normals and texture coordinates must therefore be added before the faces.
    mesh.AddFace(0, 0, 0, 1, 1, 1, 2, 2, 2, -1);
    mesh.AddFace(0, 0, 0, 2, 2, 2, 3, 3, 3, -1);
    return mesh;
}

QString DirPath(const velmoratest::TempDir& dir, const std::string& name)
{
    return QString::fromStdString(dir.File(name));
}

} // namespace

TEST(RecMesh2Writer, ObjWithoutNormalsOrTexCoordsUsesPointFacesAndDefaultMaterial)
{
    velmoratest::TempDir dir;
    RecMesh2 mesh = TwoTriangles(false, false);
    ASSERT_TRUE(mesh.SaveObj(DirPath(dir, "plain.obj"), false));
    const std::string obj = ReadAll(DirPath(dir, "plain.obj"));
    // The layout is compared to the character: two spaces after "v" and eight decimals.
    EXPECT_TRUE(Contains(obj, "mtllib plain.mtl\n\nv  0.00000000 0.00000000 0.00000000\n"));
    // Indices are written from 1, so the face over points 0, 2 and 3 becomes "f 1 3 4".
    EXPECT_TRUE(Contains(obj, "# 4 vertices\n\ng Mesh001\nusemtl DefaultMaterial\nf 1 2 3\nf 1 3 4\n# 2 faces\n\n\n"));
    EXPECT_FALSE(Contains(obj, "vn"));
    const std::string mtl = ReadAll(DirPath(dir, "plain.mtl"));
    // The library lies beside the OBJ under the same base name. Without a texture path it has no
    // map lines.
    EXPECT_TRUE(Contains(mtl, "newmtl DefaultMaterial\n\tNs 10.0000\n"));
    EXPECT_FALSE(Contains(mtl, "map_"));

    const struct {
        bool normals;
        bool texCoords;
        const char* face;
    } forms[] = {{true, true, "f 1/1/1 2/2/2 3/3/3\n"}, {true, false, "f 1//1 2//2 3//3\n"}, {false, true, "f 1/1 2/2 3/3\n"}};
    for (const auto& form : forms) {
        RecMesh2 withKinds = TwoTriangles(form.normals, form.texCoords);
        // Each pass saves over the same name, so an existing OBJ has to be replaced.
        ASSERT_TRUE(withKinds.SaveObj(DirPath(dir, "kinds.obj"), false));
        EXPECT_TRUE(Contains(ReadAll(DirPath(dir, "kinds.obj")), form.face)) << form.face;
    }
}

TEST(RecMesh2Writer, GroupsByTagWithTheirTextures)
{
    velmoratest::TempDir dir;
    QDir(QString::fromStdString(dir.Path())).mkdir("src");
    QDir(QString::fromStdString(dir.Path())).mkdir("out");
    RecMesh2 mesh = TwoTriangles(true, true);
    mesh.AddFace(1, 1, 1, 2, 2, 2, 3, 3, 3, -1);
    mesh.AddFace(0, 0, 0, 1, 1, 1, 3, 3, 3, -1);
    // Groups follow the tags in rising order, -1, 0, 2, and are numbered without gaps as 000, 001
    // and 002. The image is the one at tag + 1: t0 for -1, t1 for 0 and t3 for 2. No face has tag
    // 1, so t2 belongs to no group.
    const int tags[] = {2, -1, 2, 0};
    for (int f = 0; f < 4; ++f)
        mesh.GetFace(f).tag = tags[f];
    const char* images[] = {"t0.png", "t1.png", "t2.png", "t3.png"};
    for (const char* image : images) {
        // Each image's content is its own name, so a copy can be told from the file that was
        // already in the target folder.
        WriteText(DirPath(dir, std::string("src/") + image), image);
        mesh.AddTextureName(DirPath(dir, std::string("src/") + image));
    }
    // An image already in the target folder is never replaced.
    WriteText(DirPath(dir, "out/t1.png"), "kept");

    ASSERT_TRUE(mesh.SaveObj(DirPath(dir, "out/g.obj"), true));
    const std::string obj = ReadAll(DirPath(dir, "out/g.obj"));
    // Mesh000 holds the face tagged -1, over points 0, 2 and 3; Mesh001 the one tagged 0, over
    // points 0, 1 and 3.
    EXPECT_TRUE(Contains(obj, "g Mesh000\nusemtl mat000\nf 1/1/1 3/3/3 4/4/4\n"
                              "\ng Mesh001\nusemtl mat001\nf 1/1/1 2/2/2 4/4/4\n\ng Mesh002\nusemtl mat002\n"));
    EXPECT_TRUE(Contains(obj, "# 4 faces\n\n\n"));
    const std::string mtl = ReadAll(DirPath(dir, "out/g.mtl"));
    EXPECT_TRUE(Contains(mtl, "newmtl mat000\n"));
    EXPECT_TRUE(Contains(mtl, "\tKe 0.0000 0.0000 0.0000\n\tmap_Ka t0.png\n\tmap_Kd t0.png\nnewmtl mat001\n"));
    EXPECT_TRUE(Contains(mtl, "\tmap_Kd t1.png\nnewmtl mat002\n"));
    EXPECT_TRUE(Contains(mtl, "\tmap_Kd t3.png\n"));
    EXPECT_FALSE(Contains(mtl, "t2.png"));
    // Images in use are copied next to the OBJ. The existing t1.png keeps its content, and the
    // unused t2.png is not copied.
    EXPECT_EQ(ReadAll(DirPath(dir, "out/t0.png")), "t0.png");
    EXPECT_EQ(ReadAll(DirPath(dir, "out/t1.png")), "kept");
    EXPECT_FALSE(QFileInfo::exists(DirPath(dir, "out/t2.png")));

    // Another reader sees the same geometry and materials.
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    const std::string base = dir.File("out") + "/";
    ASSERT_TRUE(tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, dir.File("out/g.obj").c_str(),
                                 base.c_str()))
        << error;
    // tinyobj stores coordinates one after another, so four points make 12 values.
    EXPECT_EQ(attrib.vertices.size(), 12u);
    EXPECT_EQ(materials.size(), 3u);
    // The faces may be spread over several shapes, one per group, so they are added up.
    size_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes)
        faces += shape.mesh.num_face_vertices.size();
    EXPECT_EQ(faces, 4u);
    EXPECT_EQ(materials[2].diffuse_texname, "t3.png");

    const auto counts = meshtest::AssimpCounts(DirPath(dir, "out/g.obj"));
    // AssimpCounts returns an empty map when the tool cannot be run, so this test needs assimp
    // installed and fails without it. The check must come before at(), which throws for a missing
    // key.
    ASSERT_FALSE(counts.empty()) << "assimp could not read the OBJ";
    EXPECT_EQ(counts.at("Faces"), 4);
}

TEST(RecMesh2Writer, GroupedWithoutFacesWritesNoLibrary)
{
    velmoratest::TempDir dir;
    RecMesh2 mesh;
    mesh.AddPoint();
    // A mesh with points but no faces is saved successfully; with no groups there is no material
    // to write.
    ASSERT_TRUE(mesh.SaveObj(DirPath(dir, "p.obj"), true));
    EXPECT_FALSE(QFileInfo::exists(DirPath(dir, "p.mtl")));
}

TEST(RecMesh2Writer, ObjFailures)
{
    velmoratest::TempDir dir;
    RecMesh2 mesh = TwoTriangles(false, false);
    EXPECT_FALSE(mesh.SaveObj(QString(), false));
    // A mesh without points is refused before anything is created, so no empty file is left
    // behind.
    EXPECT_FALSE(RecMesh2().SaveObj(DirPath(dir, "empty.obj"), false));
    EXPECT_FALSE(QFileInfo::exists(DirPath(dir, "empty.obj")));
    // A missing target folder is an error; the writer does not create it.
    EXPECT_FALSE(mesh.SaveObj(DirPath(dir, "missing/x.obj"), false));
    // The library's name is taken by a folder: the OBJ stays, the result is false.
    QDir(QString::fromStdString(dir.Path())).mkdir("lib.mtl");
    EXPECT_FALSE(mesh.SaveObj(DirPath(dir, "lib.obj"), false));
    EXPECT_TRUE(QFileInfo::exists(DirPath(dir, "lib.obj")));
    // A full device: the short write is noticed.
    if (QFileInfo::exists("/dev/full")) {
        // This device can be opened like a file, but writing to it fails for lack of space. It
        // does not exist on every system, hence the test for it first.
        EXPECT_FALSE(mesh.SaveObj("/dev/full", false));
    }
}

TEST(RecMesh2Writer, AtlasObjTakesItsNamesFromTheFirstAtlas)
{
    velmoratest::TempDir dir;
    RecMesh2 mesh = TwoTriangles(true, true);
    // The tags run against the face order, which shows that faces are written by tag: face 1 comes
    // first. Here tag 0 means texture name 0 directly, without the shift by one seen in the
    // grouped OBJ.
    mesh.GetFace(0).tag = 1;
    mesh.GetFace(1).tag = 0;
    // "head_atlas_0.png" yields the base name "head" and the folder for head.obj and head.mtl. The
    // images themselves do not exist and are not needed.
    mesh.AddTextureName(DirPath(dir, "head_atlas_0.png"));
    mesh.AddTextureName(DirPath(dir, "head_atlas_1.png"));
    ASSERT_TRUE(mesh.SaveAtlasObj());
    const std::string mtl = ReadAll(DirPath(dir, "head.mtl"));
    EXPECT_TRUE(Contains(mtl, "newmtl head_atlas_0\n\tNs"));
    EXPECT_TRUE(Contains(mtl, "\tmap_Ka head_atlas_1.png\n\tmap_Kd head_atlas_1.png\n\n"));
    const std::string obj = ReadAll(DirPath(dir, "head.obj"));
    // This format differs from SaveObj's: one space after "v" and eleven decimals.
    EXPECT_TRUE(Contains(obj, "mtllib head.mtl\n\nv 0.00000000000 0.00000000000 0.00000000000\n"));
    // Texture coordinates get a third value of 0.
    EXPECT_TRUE(Contains(obj, "vt 1.00000000000 0.00000000000 0.00000000000\n"));
    // The first material is named twice in a row, once ahead of all faces and once for its own
    // group.
    EXPECT_TRUE(Contains(obj, "usemtl head_atlas_0\nusemtl head_atlas_0\nf 1/1/1 3/3/3 4/4/4\n"
                              "usemtl head_atlas_1\nf 1/1/1 2/2/2 3/3/3\n# 2 faces\n\n"));
    // Without texture names there is nothing to derive a file name from, so saving fails.
    EXPECT_FALSE(RecMesh2().SaveAtlasObj());

    const auto counts = meshtest::AssimpCounts(DirPath(dir, "head.obj"));
    ASSERT_FALSE(counts.empty()) << "assimp could not read the OBJ";
    EXPECT_EQ(counts.at("Faces"), 2);
}

TEST(RecMesh2Writer, PlyHasOneVertexPerCorner)
{
    velmoratest::TempDir dir;
    for (bool texCoords : {false, true}) {
        RecMesh2 mesh = TwoTriangles(false, texCoords);
        mesh.AddNormal(Float3{0, 0, 1});
        // Face 1, corner 2 gets normal 0 while its neighbours keep -1, so a vertex with a normal
        // and one without can be compared in one file.
        mesh.SetCornerNormal(1, 2, 0); // the one corner with a normal
        const QString path = DirPath(dir, texCoords ? "uv.ply" : "plain.ply");
        ASSERT_TRUE(mesh.SavePly(path, false));
        const std::string bytes = ReadAll(path);
        const std::string endHeader = "end_header\n";
        const size_t data = bytes.find(endHeader);
        ASSERT_NE(data, std::string::npos);
        const std::string header = bytes.substr(0, data);
        // Two faces with three corners each give six vertices, although the mesh has only four
        // points.
        EXPECT_TRUE(Contains(header, "format binary_little_endian 1.0\nelement vertex 6\n"));
        EXPECT_TRUE(Contains(header, "element face 2\nproperty list uchar int vertex_indices\n"));
        EXPECT_EQ(Contains(header, "property list uchar float texcoord\n"), texCoords);
        // A face takes one count byte and three 4-byte indices, 13 bytes. With texture coordinates
        // another count byte and six floats follow: 13 + 1 + 24 = 38.
        const size_t faceSize = texCoords ? 38 : 13;
        // A vertex is six floats, position then normal, so 24 bytes. The exact total also rules
        // out padding or trailing data.
        ASSERT_EQ(bytes.size() - data - endHeader.size(), 6 * 24 + 2 * faceSize);
        // Vertex 5 is corner 2 of face 1: point 3 with the normal (0, 0, 1).
        float vertex5[6];
        // The bytes are copied out because data at this offset need not be aligned for floats.
        // Vertex 5 starts 5 * 24 = 120 bytes into the data.
        std::memcpy(vertex5, bytes.data() + data + endHeader.size() + 5 * 24, sizeof(vertex5));
        EXPECT_EQ(vertex5[1], 1.0f);
        EXPECT_EQ(vertex5[5], 1.0f);
        float vertex0[6];
        std::memcpy(vertex0, bytes.data() + data + endHeader.size(), sizeof(vertex0));
        EXPECT_EQ(vertex0[5], 0.0f); // no normal: written as zero

        const auto counts = meshtest::AssimpCounts(path);
        ASSERT_FALSE(counts.empty()) << "assimp could not read the PLY";
        EXPECT_EQ(counts.at("Vertices"), 6);
        EXPECT_EQ(counts.at("Faces"), 2);
    }
}

TEST(RecMesh2Writer, AsciiPlyAndPointClouds)
{
    velmoratest::TempDir dir;
    RecMesh2 mesh = TwoTriangles(true, true);
    mesh.SetTexturePath(DirPath(dir, "src.png"));
    ASSERT_TRUE(mesh.SavePly(DirPath(dir, "a.ply"), true));
    const std::string text = ReadAll(DirPath(dir, "a.ply"));
    EXPECT_TRUE(Contains(text, "format ascii 1.0\ncomment TextureFile " + dir.File("src.png") + "\n"));
    // The corner at point (1, 1, 0) with its normal (0, 0, 1); the lines end in a space.
    EXPECT_TRUE(Contains(text, "\n1.00000000 1.00000000 0.00000000 0.00000000 0.00000000 1.00000000 \n"));
    // Face 1 uses vertices 3, 4 and 5, since vertices are numbered by corner. The 6 counts the
    // values after it: the texture coordinates (0, 0), (1, 1) and (0, 1).
    EXPECT_TRUE(Contains(text, "\n3 3 4 5 6 0.00000000 0.00000000 1.00000000 1.00000000 0.00000000 1.00000000 \n\n"));
    const auto asciiCounts = meshtest::AssimpCounts(DirPath(dir, "a.ply"));
    ASSERT_FALSE(asciiCounts.empty());
    EXPECT_EQ(asciiCounts.at("Faces"), 2);

    RecMesh2 cloud;
    for (int i = 0; i < 100; ++i) {
        cloud.AddPoint(Float3{float(i), 0, 0});
        cloud.AddNormal(Float3{0, 1, 0});
    }
    // Without faces there are no corners to write, so each point becomes a vertex of its own.
    ASSERT_TRUE(cloud.SavePly(DirPath(dir, "cloud.ply"), false));
    const std::string bytes = ReadAll(DirPath(dir, "cloud.ply"));
    EXPECT_TRUE(Contains(bytes, "element vertex 100\n"));
    EXPECT_TRUE(Contains(bytes, "element face 0\n"));
    // "end_header" and its line break are 11 characters, so the data starts right after them.
    const size_t data = bytes.find("end_header\n") + 11;
    ASSERT_EQ(bytes.size() - data, 100u * 24);
    float last[6];
    // Vertex 99 is the last. Value 0 is its x and value 4 the y of its normal.
    std::memcpy(last, bytes.data() + data + 99 * 24, sizeof(last));
    EXPECT_EQ(last[0], 99.0f);
    EXPECT_EQ(last[4], 1.0f);

    EXPECT_FALSE(mesh.SavePly(QString(), false));
    EXPECT_FALSE(mesh.SavePly(DirPath(dir, "missing/a.ply"), false));
}

TEST(RecMesh2Writer, DefaultMaterialNamesTheMainTexture)
{
    velmoratest::TempDir dir;
    QDir(QString::fromStdString(dir.Path())).mkdir("out");
    RecMesh2 mesh = TwoTriangles(true, true);
    WriteText(DirPath(dir, "skin.jpg"), "jpeg");
    mesh.SetTexturePath(DirPath(dir, "skin.jpg"));
    // Without grouping, the texture path supplies the image. It is copied beside the OBJ, and the
    // library names it without a folder.
    ASSERT_TRUE(mesh.SaveObj(DirPath(dir, "out/m.obj"), false));
    EXPECT_TRUE(Contains(ReadAll(DirPath(dir, "out/m.mtl")), "\tKe 0.0000 0.0000 0.0000\n\tmap_Ka skin.jpg\n\tmap_Kd skin.jpg\n"));
    EXPECT_EQ(ReadAll(DirPath(dir, "out/skin.jpg")), "jpeg");
    // Only a regular file is copied: a folder of that name is not.
    QDir(QString::fromStdString(dir.Path())).mkdir("folder.png");
    mesh.SetTexturePath(DirPath(dir, "folder.png"));
    // An image that cannot be copied does not make the save fail.
    ASSERT_TRUE(mesh.SaveObj(DirPath(dir, "out/f.obj"), false));
    EXPECT_FALSE(QFileInfo::exists(DirPath(dir, "out/folder.png")));
}
