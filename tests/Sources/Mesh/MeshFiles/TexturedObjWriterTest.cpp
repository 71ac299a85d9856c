/*
 * Saves small meshes as OBJ with textures or shot images, then reads back the material library and
 * the JPEG files to check that names, numbers and pictures agree. The helpers build one loose
 * triangle per tag and images of a single colour with differing sizes, so the size and middle
 * pixel of a written file tell which source it came from. Files go to a temporary directory made
 * by each test, and captured error lines show what a failed save reports.
 */
#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdlib>

using meshtest::ErrorCapture;
using meshtest::ReadFile;
using vmesh::Float2;
using vmesh::Float3;

namespace {

// A solid B, G, R, A image.
std::vector<uint8_t> Solid(int width, int height, uint8_t b, uint8_t g, uint8_t r)
{
    // Rows follow each other without padding, four bytes to a pixel, so a 2 x 2 image takes 16
    // bytes.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(b);
        pixels.push_back(g);
        pixels.push_back(r);
        pixels.push_back(255);
    }
    return pixels;
}

// The colour is given in the order b, g, r: (0, 0, 255) is red.
MeshTexture SolidTexture(int width, int height, uint8_t b, uint8_t g, uint8_t r)
{
    return MeshTexture::FromPixels(width, height, 1, Solid(width, height, b, g, r));
}

// One textured triangle per tag.
OrbMesh TrianglesWithTags(const std::vector<int32_t>& tags)
{
    OrbMesh mesh;
    for (size_t i = 0; i < tags.size(); ++i) {
        // Each triangle gets its own height, so no two of them share a corner position.
        const float z = float(i);
        meshtest::AddLooseTriangle(mesh, {0, 0, z}, {1, 0, z}, {0, 1, z}, tags[i]);
    }
    return mesh;
}

// The image file, or a null image when it is missing.
QImage Image(const velmoratest::TempDir& dir, const std::string& name)
{
    return QImage(QString::fromStdString(dir.File(name)));
}

// JPEG is lossy, so a solid colour may come back a few steps off.
bool Near(int a, int b)
{
    return std::abs(a - b) <= 4;
}

bool HasColour(const QImage& image, int r, int g, int b)
{
    // The image must not be null, which is why the tests assert that first. For 6 x 2 the pixel
    // read is (3, 1).
    const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
    return Near(qRed(pixel), r) && Near(qGreen(pixel), g) && Near(qBlue(pixel), b);
}

} // namespace

TEST(TexturedObjWriter, ImagesCarryTheNumbersTheLibraryNames)
{
    // Entry 0 is the default texture (tag -1); the deleted face's tag 1
    // must not shift the numbering of the live materials.
    OrbMesh mesh = TrianglesWithTags({-1, 0, 2, 1});
    // Face 3 is the one with tag 1. The live tags -1, 0 and 2 become materials 0, 1 and 2, so from
    // here on material number and tag differ.
    mesh.MarkFaceDeleted(3);
    std::vector<MeshTexture> textures;
    // The entry for a tag is at tag + 1, since the default texture takes entry 0.
    textures.push_back(MeshTexture::Default());
    textures.push_back(SolidTexture(8, 4, 0, 0, 255));   // tag 0: red
    textures.push_back(SolidTexture(4, 4, 0, 255, 0));   // tag 1: green, only the deleted face
    textures.push_back(SolidTexture(6, 2, 255, 0, 0));   // tag 2: blue

    velmoratest::TempDir dir;
    ErrorCapture errors;
    ASSERT_TRUE(vmesh::SaveObjWithTextures(mesh, QString::fromStdString(dir.File("scan.obj")), textures));
    EXPECT_TRUE(errors.lines.empty());

    const std::string mtl = ReadFile(dir.File("scan.mtl"));
    EXPECT_NE(mtl.find("newmtl mat000\n"), std::string::npos);
    EXPECT_NE(mtl.find("map_Kd scan_000.jpg\n"), std::string::npos);
    EXPECT_NE(mtl.find("map_Kd scan_001.jpg\n"), std::string::npos);
    EXPECT_NE(mtl.find("map_Kd scan_002.jpg\n"), std::string::npos);
    // Three live materials end at 002; a scan_003 would mean that the deleted face was given a
    // material.
    EXPECT_EQ(mtl.find("scan_003"), std::string::npos);

    const QImage grey = Image(dir, "scan_000.jpg");
    ASSERT_FALSE(grey.isNull());
    // The default texture is written like any other image, as 64 x 64 pixels of light grey.
    EXPECT_EQ(grey.size(), QSize(64, 64));
    EXPECT_TRUE(HasColour(grey, 230, 230, 230));
    const QImage red = Image(dir, "scan_001.jpg");
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.size(), QSize(8, 4));
    EXPECT_TRUE(HasColour(red, 255, 0, 0));
    const QImage blue = Image(dir, "scan_002.jpg");
    ASSERT_FALSE(blue.isNull());
    EXPECT_EQ(blue.size(), QSize(6, 2)) << "material 2 is tag 2, so its file is the blue image";
    EXPECT_TRUE(HasColour(blue, 0, 0, 255));
    EXPECT_FALSE(QDir(QString::fromStdString(dir.Path())).exists("scan_003.jpg"));

    // Written with the half turn about x.
    EXPECT_NE(ReadFile(dir.File("scan.obj")).find("v  1.00000000 -0.00000000 -0.00000000\n"), std::string::npos);
}

// Shots are indexed by the tag itself, with no default entry in front: tag 1 takes shots[1]. Tags
// without a shot, here -1 and 5, still get a material but no image.
TEST(TexturedObjWriter, ShotsByTagAndNoMapForUntexturedFaces)
{
    const OrbMesh mesh = TrianglesWithTags({-1, 1, 5});
    // The shots below hold pointers into these vectors, so the vectors must outlive the save and
    // keep their size.
    std::vector<uint8_t> shot0 = Solid(4, 4, 0, 0, 255);
    std::vector<uint8_t> shot1 = Solid(10, 6, 0, 255, 0);
    const std::vector<vmesh::ShotImage> shots = {{shot0.data(), 4, 4}, {shot1.data(), 10, 6}};

    velmoratest::TempDir dir;
    ASSERT_TRUE(vmesh::SaveObjWithShots(mesh, QString::fromStdString(dir.File("fused.obj")), shots));
    const std::string mtl = ReadFile(dir.File("fused.mtl"));
    const size_t second = mtl.find("newmtl mat001\n");
    const size_t third = mtl.find("newmtl mat002\n");
    // Both positions must be valid before they are used, because substr throws when it is started
    // at npos.
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    EXPECT_EQ(mtl.substr(0, second).find("map_Kd"), std::string::npos) << "tag -1 has no shot";
    EXPECT_NE(mtl.substr(second, third - second).find("map_Kd fused_001.jpg"), std::string::npos);
    EXPECT_EQ(mtl.substr(third).find("map_Kd"), std::string::npos) << "tag 5 names no shot";

    // Material 0 has no image, and no face uses shot 0, so nothing is written under this number.
    EXPECT_FALSE(QDir(QString::fromStdString(dir.Path())).exists("fused_000.jpg"));
    const QImage green = Image(dir, "fused_001.jpg");
    ASSERT_FALSE(green.isNull());
    EXPECT_EQ(green.size(), QSize(10, 6));
    EXPECT_TRUE(HasColour(green, 0, 255, 0));
}

TEST(TexturedObjWriter, ImageThatCannotBeWrittenFailsTheSave)
{
    const OrbMesh mesh = TrianglesWithTags({0});
    std::vector<MeshTexture> textures;
    textures.push_back(MeshTexture::Default());
    textures.push_back(SolidTexture(2, 2, 1, 2, 3));
    velmoratest::TempDir dir;
    // A directory with the image's name makes the write fail without depending on file
    // permissions.
    ASSERT_TRUE(QDir(QString::fromStdString(dir.Path())).mkdir("scan_000.jpg"));
    ErrorCapture errors;
    EXPECT_FALSE(vmesh::SaveObjWithTextures(mesh, QString::fromStdString(dir.File("scan.obj")), textures));
    // Exactly one line is expected, and the assert keeps lines[0] below from reading an empty
    // vector.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "ERROR: Error. Can't save texture image to " + dir.File("scan_000.jpg") + ".");
}

TEST(TexturedObjWriter, UnusableImagesAreRefused)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("x.jpg"));
    EXPECT_FALSE(vmesh::SaveJpegImage(vmesh::ShotImage{nullptr, 4, 4}, path));
    // 16 bytes are enough for the 2 x 2 image that is accepted at the end.
    std::vector<uint8_t> pixels(16, 0);
    EXPECT_FALSE(vmesh::SaveJpegImage(vmesh::ShotImage{pixels.data(), 0, 4}, path));
    // A width of 2^40 does not fit in an int, and the buffer holds only 16 bytes, so the size has
    // to be refused before any pixel is read.
    EXPECT_FALSE(vmesh::SaveJpegImage(vmesh::ShotImage{pixels.data(), int64_t(1) << 40, 1}, path));
    EXPECT_TRUE(vmesh::SaveJpegImage(vmesh::ShotImage{pixels.data(), 2, 2}, path));
}
