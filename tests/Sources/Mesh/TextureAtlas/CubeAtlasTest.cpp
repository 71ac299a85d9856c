// A cube textured from 36 synthetic shots, and a two-texture OBJ read by
// the importer, through the whole atlas: combining, the rewritten mesh,
// the page images and the OBJ files other readers open.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kShotWidth = 640;
constexpr int kShotHeight = 480;
constexpr int kShots = 36;
constexpr int kQuads = 6; // per region side

using Colour = std::array<int, 3>;

// Smooth in x and y, and different from shot to shot.
Colour ShotColour(int k, int x, int y)
{
    // No channel leaves the byte range: shot 35 at the far corner gives 20 + 175 + 39 = 234, 30 +
    // 29 = 59 and 200 - 140 - 34 = 26. At the same texel, neighbouring shots differ by 5 and by 4
    // in two channels, more than Near tolerates.
    return {20 + 5 * k + x / 16, 30 + y / 16, 200 - 4 * k - (x + y) / 32};
}

// The bitmaps in textures point into the buffers in pixels. A copied Cube would still refer to the
// original's buffers, and no buffer may be resized once its bitmap has been added.
struct Cube
{
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<TextureBitmap> textures;
    OrbMesh mesh;
};

// Six sides of three by two regions; region r of side s is seen by shot
// 6 s + r, which maps it onto a 200 x 160 rectangle. Every corner has its
// own position, so face f owns positions 3f .. 3f + 2.
void BuildCube(Cube& cube)
{
    cube.pixels.resize(kShots + 1);
    // Slot 0 holds a 4 x 4 placeholder, because a face tagged k reads texture k + 1; shot k is
    // therefore stored one slot further on.
    cube.pixels[0].assign(4 * 4 * 4, 0);
    cube.textures.push_back({4, 4, 2, cube.pixels[0].data(), 64, nullptr});
    for (int k = 0; k < kShots; ++k) {
        std::vector<uint8_t>& p = cube.pixels[static_cast<size_t>(k) + 1];
        p.resize(size_t(kShotWidth) * kShotHeight * 4);
        for (int y = 0; y < kShotHeight; ++y)
            for (int x = 0; x < kShotWidth; ++x) {
                const Colour c = ShotColour(k, x, y);
                uint8_t* texel = p.data() + 4 * (size_t(y) * kShotWidth + x);
                texel[0] = uint8_t(c[0]);
                texel[1] = uint8_t(c[1]);
                texel[2] = uint8_t(c[2]);
                texel[3] = 0;
            }
        cube.textures.push_back({kShotWidth, kShotHeight, 1, p.data(), int64_t(p.size()), nullptr});
    }
    // Each side is an origin and two edge vectors, and a point on it is origin + a * first + b *
    // second, with a and b from 0 to 1.
    const float frames[6][3][3] = {{{-1, -1, 1}, {2, 0, 0}, {0, 2, 0}},  {{1, -1, -1}, {-2, 0, 0}, {0, 2, 0}},
                                   {{-1, 1, 1}, {2, 0, 0}, {0, 0, -2}}, {{-1, -1, -1}, {2, 0, 0}, {0, 0, 2}},
                                   {{1, -1, 1}, {0, 0, -2}, {0, 2, 0}}, {{-1, -1, -1}, {0, 0, 2}, {0, 2, 0}}};
    for (int s = 0; s < 6; ++s)
        for (int r = 0; r < 6; ++r) {
            const int k = 6 * s + r;
            // Regions lie three along a and two along b: r = 4 starts at a0 = 1/3 and b0 = 1/2.
            const float a0 = float(r % 3) / 3.0f;
            const float b0 = float(r / 3) / 2.0f;
            for (int qi = 0; qi < kQuads; ++qi)
                for (int qj = 0; qj < kQuads; ++qj) {
                    const auto corner = [&](int di, int dj) {
                        const float alpha = float(qi + di) / kQuads;
                        const float beta = float(qj + dj) / kQuads;
                        const float a = a0 + alpha / 3.0f;
                        const float b = b0 + beta / 2.0f;
                        const float(*f)[3] = frames[s];
                        const vmesh::Float3 p{f[0][0] + a * f[1][0] + b * f[2][0], f[0][1] + a * f[1][1] + b * f[2][1],
                                              f[0][2] + a * f[1][2] + b * f[2][2]};
                        const float x = 100.0f + alpha * 200.0f;
                        const float y = 80.0f + beta * 160.0f;
                        // Image rows count down from the top and v counts up from the bottom: x =
                        // 100, y = 80 gives u = 0.15625 and v = 0.8333.
                        cube.mesh.AddVertex(p, {0, 0, 1}, {x / kShotWidth, 1.0f - y / kShotHeight}, -1);
                        return static_cast<int32_t>(cube.mesh.Vertices().size()) - 1;
                    };
                    // Declarators are evaluated from left to right, so position 3f is the first
                    // corner, 3f + 1 the second and 3f + 2 the third. As arguments of AddFace the
                    // three calls could run in any order.
                    const int32_t v0 = corner(0, 0), v1 = corner(1, 0), v2 = corner(1, 1);
                    cube.mesh.AddFace(v0, v1, v2, k);
                    const int32_t w0 = corner(0, 0), w1 = corner(1, 1), w2 = corner(0, 1);
                    cube.mesh.AddFace(w0, w1, w2, k);
                }
        }
}

// Colour expected at the centroid of face f, from its shot.
Colour ExpectedColour(const OrbMesh& mesh, size_t f)
{
    // Needs the mesh as it was built: there the tag is the shot number, while the atlas rewrites
    // tags to page numbers.
    const OrbMesh::Face& face = mesh.Faces()[f];
    float u = 0, v = 0;
    for (const int32_t corner : face.corner) {
        const vmesh::Float2& t = mesh.TexCoords()[static_cast<size_t>(mesh.Vertices()[corner].texCoord)];
        u += t.u / 3.0f;
        v += t.v / 3.0f;
    }
    return ShotColour(face.tag, int(u * kShotWidth), int((1.0f - v) * kShotHeight));
}

bool Near(const Colour& a, const uint8_t* bgr)
{
    return std::abs(a[0] - bgr[0]) <= 2 && std::abs(a[1] - bgr[1]) <= 2 && std::abs(a[2] - bgr[2]) <= 2;
}

// The texel at the centroid of three atlas coordinates.
const uint8_t* AtlasTexel(const uint8_t* page, int side, int channels, const std::array<std::pair<float, float>, 3>& uv)
{
    const float u = (uv[0].first + uv[1].first + uv[2].first) / 3.0f;
    const float v = (uv[0].second + uv[1].second + uv[2].second) / 3.0f;
    // Clamped because u = 1 would give the column just past the page. The page must be square,
    // with no padding between its rows.
    const int col = std::min(side - 1, int(u * side));
    const int row = std::min(side - 1, int((1.0f - v) * side));
    return page + channels * (size_t(row) * side + col);
}

QByteArray AssimpInfo(const QString& path)
{
    QProcess assimp;
    assimp.start("assimp", {"info", path});
    // This is also false when the program can't be started, so a missing tool gives an empty
    // array, which the test turns into a failure.
    if (!assimp.waitForFinished(120000))
        return QByteArray();
    return assimp.readAllStandardOutput();
}

} // namespace

TEST(CubeAtlas, RawPagesKeepEveryFaceColour)
{
    Cube cube;
    BuildCube(cube);
    struct Case
    {
        int32_t pageSize;
        bool multiplePages;
    };
    // The 36 rectangles of 200 x 160 texels cover 1,152,000 texels. One page of 2048 holds
    // 4,194,304, while a page of 512 holds 262,144, so at least five of those are needed.
    for (const Case c : {Case{2048, false}, Case{512, true}}) {
        OrbMesh mesh(cube.mesh);
        TextureAtlas atlas(mesh, cube.textures);
        std::vector<TextureBitmap> pages;
        ASSERT_TRUE(atlas.BuildForMesh(mesh, pages, c.pageSize, c.multiplePages, 5));
        // Scale 1 means that no retry at a reduced size took place, so the shots went in at full
        // size.
        EXPECT_EQ(atlas.textureScale, 1);
        if (c.multiplePages)
            EXPECT_GT(pages.size(), 2u);
        else
            EXPECT_EQ(pages.size(), 1u);
        ASSERT_EQ(mesh.Faces().size(), cube.mesh.Faces().size());
        int wrong = 0;
        // Faces must keep their order through the rewrite, since face f of the new mesh is
        // compared with face f of the old one.
        for (size_t f = 0; f < mesh.Faces().size(); ++f) {
            const OrbMesh::Face& face = mesh.Faces()[f];
            ASSERT_GE(face.tag, 0);
            ASSERT_LT(static_cast<size_t>(face.tag), pages.size());
            std::array<std::pair<float, float>, 3> uv;
            for (int k = 0; k < 3; ++k) {
                const vmesh::Float2& t = mesh.TexCoords()[static_cast<size_t>(mesh.Vertices()[face.corner[k]].texCoord)];
                uv[static_cast<size_t>(k)] = {t.u, t.v};
            }
            const TextureBitmap& page = pages[static_cast<size_t>(face.tag)];
            wrong += !Near(ExpectedColour(cube.mesh, f), AtlasTexel(page.pixels, int(page.width), 4, uv));
        }
        EXPECT_EQ(wrong, 0) << "page size " << c.pageSize;
    }
}

TEST(CubeAtlas, FilesReadBackInAssimpAndKeepColoursThroughJpeg)
{
    Cube cube;
    BuildCube(cube);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int32_t pageSize : {2048, 512}) {
        TextureAtlas atlas(cube.mesh, cube.textures);
        std::unique_ptr<TextureAtlasLayout> layout = atlas.Combine(pageSize, true, 5);
        ASSERT_EQ(layout->status, Complete);
        const QString result = dir.filePath(QString("cube%1.obj").arg(pageSize));
        atlas.CreateFiles(layout.get(), result);

        const QByteArray info = AssimpInfo(result);
        ASSERT_FALSE(info.isEmpty());
        for (size_t i = 0; i < layout->pages.size(); ++i)
            EXPECT_TRUE(info.contains(QString("'cube%1_atlas_%2'").arg(pageSize).arg(i).toUtf8())) << i;
        EXPECT_TRUE(info.contains("Faces:              " + QByteArray::number(int(cube.mesh.Faces().size()))))
            << info.constData();

        std::vector<cv::Mat> jpegs;
        for (size_t i = 0; i < layout->pages.size(); ++i) {
            // Read as three channels, hence the 3 passed to AtlasTexel. An unreadable file gives
            // an empty image, and the row check then stops the test before its data is used.
            jpegs.push_back(cv::imread(layout->GetPageName(i).toStdString(), cv::IMREAD_COLOR));
            ASSERT_EQ(jpegs.back().rows, pageSize);
        }
        // The writer grouped the faces by page; each still names its
        // positions, and so its original face.
        int right = 0;
        for (const AtlasFace& face : atlas.faces) {
            std::array<std::pair<float, float>, 3> uv;
            for (int k = 0; k < 3; ++k)
                uv[static_cast<size_t>(k)] = atlas.atlasTexCoords[static_cast<size_t>(face.texCoords[k])];
            const cv::Mat& page = jpegs[static_cast<size_t>(face.textureIndex)];
            // Face 100 owns positions 300 to 302, so dividing any of them by 3 gives 100, wherever
            // the face stands in the list now.
            right += Near(ExpectedColour(cube.mesh, static_cast<size_t>(face.positions[0] / 3)),
                          AtlasTexel(page.data, pageSize, 3, uv));
        }
        // JPEG is lossy, so a few faces may miss the tolerance: of the 36 * 36 * 2 = 2592 faces,
        // 2566 have to match.
        EXPECT_GE(right, int(0.99 * double(atlas.faces.size()))) << "page size " << pageSize;
    }
}

TEST(CubeAtlas, TwoTextureObjKeepsItsTexels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two gradient textures, a material each, and one face without one.
    cv::Mat red(60, 80, CV_8UC3), blue(50, 40, CV_8UC3);
    for (int y = 0; y < red.rows; ++y)
        for (int x = 0; x < red.cols; ++x)
            red.at<cv::Vec3b>(y, x) = {uchar(x), uchar(y), 250};
    for (int y = 0; y < blue.rows; ++y)
        for (int x = 0; x < blue.cols; ++x)
            blue.at<cv::Vec3b>(y, x) = {250, uchar(2 * y), uchar(3 * x)};
    // PNG is lossless, so a texel read back still tells its own column and row.
    ASSERT_TRUE(cv::imwrite(dir.filePath("red.png").toStdString(), red));
    ASSERT_TRUE(cv::imwrite(dir.filePath("blue.png").toStdString(), blue));
    QFile mtl(dir.filePath("two.mtl"));
    ASSERT_TRUE(mtl.open(QIODevice::WriteOnly));
    mtl.write("newmtl r\nmap_Kd red.png\nnewmtl b\nmap_Kd blue.png\n");
    // Closing writes out the buffered text, which the loader later reads from disk.
    mtl.close();
    QFile obj(dir.filePath("two.obj"));
    ASSERT_TRUE(obj.open(QIODevice::WriteOnly));
    // The first face comes before any usemtl and names no texture coordinates; it is the one that
    // reaches the branch for negative tags below.
    obj.write("mtllib two.mtl\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
              "vt 0.1 0.1\nvt 0.9 0.1\nvt 0.9 0.9\nvt 0.1 0.9\n"
              "f 5 1 2\n"
              "usemtl r\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n"
              "usemtl b\nf 1/1 2/2 4/4\n");
    obj.close();

    OrbTexturedMesh mesh;
    ObjLoader loader(&mesh);
    loader.Load(QFileInfo(dir.filePath("two.obj")));
    // Two images make three textures, because a default texture comes first; tag t again means
    // texture t + 1.
    ASSERT_EQ(mesh.textures.size(), 3u);
    ASSERT_EQ(mesh.Faces().size(), 4u);
    const OrbTexturedMesh original(mesh);

    const OrbTexturedMeshAsTexturedMesh adapter(mesh);
    TextureAtlas atlas(adapter);
    std::vector<TextureBitmap> pages;
    OrbMesh result;
    result.CopyFrom(mesh);
    ASSERT_TRUE(atlas.BuildForMesh(result, pages, 256, false, 5));
    ASSERT_EQ(pages.size(), 1u);
    for (size_t f = 0; f < result.Faces().size(); ++f) {
        const OrbMesh::Face& before = original.Faces()[f];
        const OrbMesh::Face& after = result.Faces()[f];
        // The face without a material is moved to page 0 as well and does not keep its negative
        // tag.
        EXPECT_EQ(after.tag, 0);
        std::array<std::pair<float, float>, 3> uv;
        float su = 0, sv = 0;
        for (int k = 0; k < 3; ++k) {
            const vmesh::Float2& t = result.TexCoords()[static_cast<size_t>(result.Vertices()[after.corner[k]].texCoord)];
            uv[static_cast<size_t>(k)] = {t.u, t.v};
            const int32_t tc = original.Vertices()[before.corner[k]].texCoord;
            if (tc >= 0) {
                su += original.TexCoords()[static_cast<size_t>(tc)].u / 3.0f;
                sv += original.TexCoords()[static_cast<size_t>(tc)].v / 3.0f;
            }
        }
        const uint8_t* texel = AtlasTexel(pages[0].pixels, int(pages[0].width), 4, uv);
        if (before.tag < 0) {
            // The default texture's grey, through the appended copy.
            EXPECT_EQ(texel[0], MeshTexture::kDefaultByte) << f;
            continue;
        }
        const MeshTexture& source = original.textures[static_cast<size_t>(before.tag) + 1];
        // For the blue face su and sv are both 0.3667, so on 40 columns and 50 rows x = 14 and y =
        // 31, the texel written as 250, 62, 42.
        const int x = int(su * float(source.width));
        const int y = int((1.0f - sv) * float(source.height));
        const uint8_t* expected = source.Pixels() + 4 * (size_t(y) * size_t(source.width) + size_t(x));
        // One column of the blue image changes a channel by 3, so landing on the neighbouring
        // texel is tolerated.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(texel[ch], expected[ch], 3) << f << " channel " << ch;
    }
}
