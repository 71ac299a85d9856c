/*
 * Exports small meshes to the binary chunk, JSON document and JPEG pages of a package, then reads
 * the results back to check them. Header fields and vertex data are read at computed byte offsets,
 * while gzip, Python and Qt's JPEG reader decode the rest independently. Further tests swap in
 * failing encoders to see that no package comes out, and feed the export from fusion shots instead
 * of mesh textures.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "tests/Sources/Mesh/TexturedMeshExport/PackageTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

using namespace packagetest;

namespace {

// The 12-byte tag plus 13 fields of 4 bytes: 12 + 52 = 64.
constexpr int kHeader = 64;

std::unique_ptr<TexturedMeshJsonBin> Export(const OrbTexturedMesh& mesh, bool gzip, bool flipYZ = false,
                                            int atlasSize = 2048, const QByteArray* hash = nullptr)
{
    // The path has a folder so that the tests can see the package named by the file name alone.
    return ExportTexturedMesh(mesh, "/some/folder/chair.bin", gzip, atlasSize, false, hash, 90, flipYZ, {});
}

// Header fields at their offsets (after the 12-byte tag).
void ExpectHeader(const QByteArray& chunk, uint32_t v, uint32_t t, uint32_t g)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(chunk.size(), kHeader);
    EXPECT_EQ(chunk.left(12), QByteArray("OrbiquantBIN"));
    const uint32_t expected[] = {2, 0, v, 0, v, 0, v, t, 4, 3, 0, 3 * t, g};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(U32(chunk, 12 + 4 * i), expected[i]) << "header field at " << 12 + 4 * i;
    // A group takes 8 bytes, a vertex 32 (position 12, normal 12, texture coordinate 8) and a
    // triangle 12 (three indices). With v = 4, t = 2, g = 1 that is 64 + 8 + 128 + 24 = 224.
    EXPECT_EQ(chunk.size(), int(64 + 8 * g + 32 * v + 12 * t));
}

// Two textures used by one square's two faces, and an untextured square.
OrbTexturedMesh TexturedChair()
{
    OrbTexturedMesh mesh;
    mesh.textures.push_back(MeshTexture::Default());
    mesh.textures.push_back(SolidTexture(8, 8, 0, 0, 255));
    mesh.textures.push_back(SolidTexture(4, 4, 255, 0, 0));
    // Tags count from the texture after the default one: tag 0 is the red texture and tag 1 the
    // blue, while -1 names none.
    AddSquare(mesh, 0, 0, 1);
    AddSquare(mesh, 5, -1, -1);
    return mesh;
}

} // namespace

TEST(TexturedMeshJsonBin, UntexturedMeshIsOneGroupWithSharedCorners)
{
    OrbTexturedMesh mesh;
    AddSquare(mesh, 0, 3, -1); // tags play no part without textures
    const auto package = Export(mesh, false);
    ASSERT_TRUE(package);
    // Six vertex records go in and four vertices come out, because the two records at each end of
    // the diagonal hold equal values.
    ExpectHeader(package->binData, 4, 2, 1);
    EXPECT_EQ(package->binSize, 64 + 8 + 32 * 4 + 12 * 2);
    EXPECT_EQ(U32(package->binData, kHeader), 0u);
    EXPECT_EQ(U32(package->binData, kHeader + 4), 2u);
    EXPECT_EQ(package->binName, "chair.bin");
    EXPECT_TRUE(package->textureNames.isEmpty());
    EXPECT_TRUE(package->jsonData.contains("\"materials\": [\n    ]"));
    // Indices: the second face reuses the first face's corners 0 and 2.
    const int indices = kHeader + 8 + 32 * 4;
    // Indices are 4 bytes each, so +12 and +16 are the second face's first two corners. AddSquare
    // lists 0, 1, 2 and then 0, 2, 3, hence the comparison with +0 and +8.
    EXPECT_EQ(U32(package->binData, indices + 12), U32(package->binData, indices));
    EXPECT_EQ(U32(package->binData, indices + 16), U32(package->binData, indices + 8));

    // The same position with another texture coordinate is another vertex.
    OrbTexturedMesh seam;
    AddSquare(seam, 0, -1, -1);
    // Record 3 is the second face's copy of corner 0. Moving its coordinate from (0, 0) to (0.5,
    // 0.5) breaks that one match, so four vertices become five.
    seam.SetTexCoord(seam.Vertices()[3].texCoord, 0.5f, 0.5f);
    const auto split = Export(seam, false);
    ASSERT_TRUE(split);
    // Offset 20 is the header's third field, 12 + 4 * 2, the vertex count.
    EXPECT_EQ(U32(split->binData, 20), 5u);
}

TEST(TexturedMeshJsonBin, FlipNegatesYAndZIncludingZero)
{
    OrbTexturedMesh mesh;
    mesh.AddVertex(Float3{1, 2, 3}, Float3{0, 1, 0}, Float2{0.25f, 0.75f}, -1);
    mesh.AddVertex(Float3{4, 2, 3}, Float3{0, 1, 0}, Float2{0.25f, 0.75f}, -1);
    mesh.AddVertex(Float3{1, 5, 3}, Float3{0, 1, 0}, Float2{0.25f, 0.75f}, -1);
    mesh.AddFace(0, 1, 2, -1);
    const auto package = Export(mesh, false, true);
    ASSERT_TRUE(package);
    const QByteArray& chunk = package->binData;
    // The arrays follow each other without gaps. With one group and three vertices, positions
    // start at 72, normals at 108, texture coordinates at 144 and indices at 168.
    const int positions = kHeader + 8;
    const int normals = positions + 12 * 3;
    const int texCoords = normals + 12 * 3;
    const int index0 = texCoords + 8 * 3;
    // Looked up through the first index, so the test does not depend on the order in which
    // vertices are written.
    const uint32_t first = U32(chunk, index0); // the output vertex of (1, 2, 3)
    EXPECT_EQ(F32(chunk, positions + 12 * first), 1.0f);
    EXPECT_EQ(F32(chunk, positions + 12 * first + 4), -2.0f);
    EXPECT_EQ(F32(chunk, positions + 12 * first + 8), -3.0f);
    EXPECT_EQ(F32(chunk, normals + 12 * first + 4), -1.0f);
    // Zeros are compared as bits, since -0.0f == 0.0f holds and a float comparison could not tell
    // the signs apart.
    EXPECT_EQ(U32(chunk, normals + 12 * first), 0u);          // +0 stays +0
    EXPECT_EQ(U32(chunk, normals + 12 * first + 8), 0x80000000u); // -0
    EXPECT_EQ(F32(chunk, texCoords + 8 * first + 4), 0.75f);
}

TEST(TexturedMeshJsonBin, TexturedPackageNamesAndGroups)
{
    velmoratest::TempDir dir;
    const OrbTexturedMesh mesh = TexturedChair();
    const QByteArray hash("0123abcd");
    const auto package = Export(mesh, true, false, 64, &hash);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->binName, "chair.bin.gz");
    EXPECT_EQ(package->jsonName, "chair.json");
    EXPECT_EQ(package->textureNames, (QList<QString>{"chair_tex_0.jpg"}));
    EXPECT_EQ(package->meshHash, hash);

    // The chunk unpacks with gzip and equals the uncompressed export.
    const QString gzPath = QString::fromStdString(dir.File("chair.bin.gz"));
    ASSERT_TRUE(WriteBytes(gzPath, package->binData));
    const QByteArray unpacked = RunTool("gzip", {"-dc", gzPath});
    const auto plain = Export(mesh, false, false, 64);
    ASSERT_TRUE(plain);
    EXPECT_EQ(unpacked, plain->binData);
    // Every triangle on the one page, the untextured ones in the default
    // texture's colour.
    ASSERT_GE(unpacked.size(), kHeader);
    // Fields 7 and 12 are the triangle and group counts: two squares give 4 triangles, all in one
    // group.
    EXPECT_EQ(U32(unpacked, 12 + 4 * 7), 4u);
    EXPECT_EQ(U32(unpacked, 12 + 4 * 12), 1u);

    // One page holding the red and blue textures' texels.
    const QImage page = QImage::fromData(package->textureData[0], "JPG");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(64, 64));
    bool red = false;
    bool blue = false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = page.pixel(x, y);
            // JPEG is lossy, so the colours are matched by thresholds rather than as exact 255 and
            // 0.
            red = red || (qRed(p) > 200 && qBlue(p) < 60);
            blue = blue || (qBlue(p) > 200 && qRed(p) < 60);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);

    // Python's json module reads the document; keys come in Qt's order.
    const QString jsonPath = QString::fromStdString(dir.File("chair.json"));
    ASSERT_TRUE(WriteBytes(jsonPath, package->jsonData));
    // Dumping the parsed document again evens out the whitespace but keeps the file's key order,
    // so the comparison below checks that order too.
    const QByteArray parsed =
        RunTool("python3", {"-c", "import json,sys; print(json.dumps(json.load(open(sys.argv[1]))))", jsonPath});
    EXPECT_EQ(parsed.trimmed(),
              QByteArray("{\"file\": \"chair.bin.gz\", \"materials\": [{\"texture\": \"chair_tex_0.jpg\"}], "
                         "\"name\": \"chair\", \"size\": ") +
                  QByteArray::number(qint64(package->binSize)) + "}");
}

TEST(TexturedMeshJsonBin, FailuresGiveNoPackage)
{
    // Textures but no face: the atlas has nothing to take.
    OrbTexturedMesh faceless;
    faceless.textures.push_back(MeshTexture::Default());
    faceless.textures.push_back(SolidTexture(4, 4, 1, 2, 3));
    // A texture coordinate that no face refers to; the missing faces alone should stop the export.
    faceless.AddTexCoord(0.5f, 0.5f);
    EXPECT_FALSE(Export(faceless, false));

    const OrbTexturedMesh mesh = TexturedChair();
    const OrbTexturedMeshAsTexturedMesh adapter(mesh);
    TexturedMeshEncoders failingGzip = TexturedMeshEncoders::Standard();
    // Only the compressor is replaced, so a failure can be put down to it. The two calls below
    // differ in nothing but the gzip flag.
    failingGzip.compress = [](const QByteArray&, QByteArray&) { return false; };
    EXPECT_FALSE(WriteTexturedMeshJsonBin(adapter, "chair.bin", true, 2048, false, nullptr, 70, true, {}, failingGzip));
    // Without gzip the compressor is not asked.
    EXPECT_TRUE(WriteTexturedMeshJsonBin(adapter, "chair.bin", false, 2048, false, nullptr, 70, true, {}, failingGzip));

    TexturedMeshEncoders failingJpeg = TexturedMeshEncoders::Standard();
    failingJpeg.encodeJpeg = [](const QImage&, int, QByteArray&) { return false; };
    EXPECT_FALSE(WriteTexturedMeshJsonBin(adapter, "chair.bin", true, 2048, false, nullptr, 70, true, {}, failingJpeg));
}

TEST(TexturedMeshJsonBin, FusionShotsAreTheTextures)
{
    OrbFusion fusion;
    // Shot 0 stands where the default texture stands in a mesh's list, so the square's tag 0 names
    // the next shot, the green one.
    ASSERT_TRUE(fusion.AddShot(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0))); // placeholder
    std::vector<uint8_t> green(16 * 8 * 4, 0);
    for (size_t i = 0; i < green.size(); i += 4) {
        // Pixels are B, G, R, A, so bytes 1 and 3 make opaque green.
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    ASSERT_TRUE(fusion.AddShot(16, 8, green));
    AddSquare(*fusion.GetMesh(), 0, 0, 0);
    std::vector<float> seen;
    const auto package = ExportFusionTexturedMesh(fusion, "scan.bin", true, 2048, false, nullptr, 70, true,
                                                  [&seen](float f) { seen.push_back(f); });
    ASSERT_TRUE(package);
    EXPECT_EQ(package->textureNames, QList<QString>{"scan_tex_0.jpg"});
    const QImage page = QImage::fromData(package->textureData[0], "JPG");
    EXPECT_EQ(page.size(), QSize(2048, 2048));
    EXPECT_GT(qGreen(page.pixel(1024, 1024)), 240); // the chart's colour fills the page
    // Progress comes at most once a second: a small job may report none.
    for (const float f : seen)
        EXPECT_TRUE(f >= 0.0f && f <= 1.0f);
    // A null hash pointer leaves the package's hash empty.
    EXPECT_TRUE(package->meshHash.isEmpty());
}
