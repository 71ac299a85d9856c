/*
 * Saves a small tetrahedron through the OBJ, VRML, STL, image-per-shot and JSON exporters and
 * reads results back, partly with outside readers. The mesh is held in metres and exported in
 * millimetres, and a recurring check is that the positions in memory are unchanged to the last bit
 * afterwards. A face tag picks a captured shot, one below its place in the decoded list, and -1
 * means none; that link decides which images are written and whether an atlas can be built. A log
 * listener collects text for the tests to search.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/Saving/ClampAtlasSize.h"
#include "Sources/Mesh/TextureAtlas/AtlasExportBuffers.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <cstring>
#include <mutex>

using vmesh::Float3;

namespace {

QStringList& Lines()
{
    // Created on first use, so a log line that arrives early still finds a constructed list.
    static QStringList lines;
    return lines;
}
std::mutex& LinesLock()
{
    static std::mutex lock;
    return lock;
}
void Listen(const QString& text, bool)
{
    // The same lock guards writing, searching and clearing, so a log call from another thread
    // cannot disturb a search.
    std::lock_guard<std::mutex> hold(LinesLock());
    Lines().push_back(text);
}
bool Logged(const QString& text)
{
    std::lock_guard<std::mutex> hold(LinesLock());
    for (const QString& line : Lines())
        if (line.contains(text))
            return true;
    return false;
}

// A tetrahedron in metres, wound outwards, with texture coordinates; face
// f carries tag tags[f].
void FillTetrahedron(OrbMesh& mesh, const std::vector<int32_t>& tags)
{
    const Float3 points[] = {{0.01f, 0.02f, 0.3f}, {0.05f, 0.02f, 0.3f}, {0.01f, 0.06f, 0.3f}, {0.01f, 0.02f, 0.34f}};
    mesh.Clear();
    for (const Float3& p : points) {
        mesh.AddPosition(p);
        // The point taken off is the mean of the four corners, (0.02, 0.03, 0.31), so the normals
        // point outwards from the middle.
        mesh.AddNormal(vmesh::NormalizedOrZero(p - Float3{0.02f, 0.03f, 0.31f}));
    }
    const vmesh::Float2 uv[] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}};
    for (const vmesh::Float2& t : uv)
        mesh.AddTexCoord(t.u, t.v);
    // Vertex i uses position, normal and texture coordinate i, so one corner number serves for all
    // three.
    for (int32_t i = 0; i < 4; ++i)
        mesh.AddVertexRecord(i, i, i, -1);
    // Tags repeat when fewer than four are given: {-1} marks all the faces, {0, 2} would
    // alternate. The list must hold at least one value, as its size is the divisor.
    const int32_t faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (int f = 0; f < 4; ++f)
        mesh.AddFace(faces[f][0], faces[f][1], faces[f][2], tags[static_cast<size_t>(f) % tags.size()]);
}

// A square shot of one colour (B, G, R, A bytes).
void AddColourShot(OrbFusion& fusion, uint8_t b, uint8_t g, uint8_t r, int side = 32,
                   int32_t kind = FusionShot::kCameraShot)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = b;
        pixels[i + 1] = g;
        pixels[i + 2] = r;
        pixels[i + 3] = 255;
    }
    ASSERT_TRUE(fusion.AddShot(side, side, std::move(pixels), kind));
}

// Gives a test an empty temporary folder, a fusion object holding the untagged tetrahedron, and a
// copy of that mesh for ExpectMetres. The log listener is added once for the suite, so SetUp
// empties the shared list.
struct SavingTest : ::testing::Test
{
    static void SetUpTestSuite() { LogHub::AddLogListener(&Listen); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            std::lock_guard<std::mutex> hold(LinesLock());
            Lines().clear();
        }
        fusion.SetPreset(std::make_shared<Preset>());
        FillTetrahedron(*fusion.GetMesh(), {-1});
        original = *fusion.GetMesh();
    }
    void ExpectMetres()
    {
        const auto& now = fusion.GetMesh()->Positions();
        ASSERT_EQ(now.size(), original.Positions().size());
        // Exactly: scaling back by division would leave rounding errors.
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], original.Positions()[i]) << i;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    OrbFusion fusion;
    OrbMesh original;
};

TEST(AtlasSize, FromTextureSize)
{
    // Sizes round down to 2048, 4096 or 8192: 4095 still gives 2048, and 10000 stops at 8192.
    const int cases[][2] = {{3000, 2048}, {4095, 2048}, {4096, 4096}, {8191, 4096}, {8192, 8192}, {10000, 8192}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampAtlasSize(c[0]), c[1]) << c[0];
}

TEST_F(SavingTest, NamesWithSpacesOrWrongSuffixesWriteNothing)
{
    EXPECT_EQ(fusion.BuildObjModel(Path("scan 1.obj"), 2048, false), nullptr);
    // The 4 is the place of the space in the file name "scan 1.obj", counted from 0 and without
    // the folder.
    EXPECT_TRUE(Logged("Found _: 4"));
    EXPECT_TRUE(Logged("doesn't contain spaces"));
    EXPECT_EQ(fusion.BuildObjModel(Path("scan.wrl"), 2048, false), nullptr);
    EXPECT_TRUE(Logged("Couldn't create obj file. Incorrect file name"));
    EXPECT_EQ(fusion.BuildWrlModel(Path("scan.obj"), 2048, true), nullptr);
    EXPECT_TRUE(Logged("Couldn't create wrl file. Incorrect file name"));
    EXPECT_FALSE(fusion.SaveModel(Path("my scan.stl"), 2048, false, true));
    // The suffix is matched by case: model.stl is accepted further on, while .STL is refused.
    EXPECT_FALSE(fusion.SaveModel(Path("scan.STL"), 2048, false, true));
    EXPECT_TRUE(Logged("Current format is not supported."));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    ExpectMetres();
}

TEST_F(SavingTest, VrmlNameWithoutShotsWritesAnUntexturedObj)
{
    fusion.AddBlackShot(); // one decoded shot: nothing to texture from
    // A single decoded shot takes the untextured route, which swaps the suffix to .obj instead of
    // failing.
    ASSERT_TRUE(fusion.SaveModel(Path("model.wrl"), 2048, false, true));
    EXPECT_TRUE(QFile::exists(Path("model.obj")));
    EXPECT_FALSE(QFile::exists(Path("model.wrl")));
    ExpectMetres();

    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(Path("model.obj").toStdString()));
    const auto& v = reader.GetAttrib().vertices;
    ASSERT_EQ(v.size(), 12u);
    // Millimetres, y and z turned over.
    EXPECT_NEAR(v[0], 10.0, 1e-3);
    // Position 0 is (0.01, 0.02, 0.3) m and comes out as (10, -20, -300). Turning over two axes is
    // a half turn about x, so the winding stays outward.
    EXPECT_NEAR(v[1], -20.0, 1e-3);
    EXPECT_NEAR(v[2], -300.0, 1e-3);
}

TEST_F(SavingTest, StlHoldsMillimetresOnMappedAxes)
{
    ASSERT_TRUE(fusion.SaveModel(Path("model.stl"), 2048, false, true));
    ExpectMetres();
    QFile file(Path("model.stl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A head of 84 bytes, then 50 per facet: 284 for four faces. A facet opens with a 12-byte
    // normal, which the corner read below steps over.
    ASSERT_EQ(bytes.size(), 84 + 4 * 50);
    EXPECT_TRUE(bytes.startsWith("Orbiquant STL Mesh"));
    // First facet, first corner: position 0 as (-x, -z, -y) in millimetres.
    float corner[3];
    std::memcpy(corner, bytes.constData() + 84 + 12, sizeof(corner));
    // This axis mapping is a rotation and not a mirror image, so facets keep their winding; the
    // admesh report below confirms it with 0 facets reversed.
    EXPECT_NEAR(corner[0], -10.0f, 1e-3f);
    EXPECT_NEAR(corner[1], -300.0f, 1e-3f);
    EXPECT_NEAR(corner[2], -20.0f, 1e-3f);

    // admesh reads one closed part with no facet to turn around.
    QProcess admesh;
    admesh.start("admesh", {Path("model.stl")});
    // Also false when admesh cannot be started, so the program has to be installed on the machine
    // that runs the test.
    ASSERT_TRUE(admesh.waitForFinished(60000));
    const QString report = QString::fromUtf8(admesh.readAllStandardOutput());
    EXPECT_TRUE(report.contains(QRegularExpression("Number of parts\\s*:\\s*1\\b"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression("Facets reversed\\s*:\\s*0\\b"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression("Backwards edges\\s*:\\s*0\\b"))) << report.toStdString();
}

TEST_F(SavingTest, MeshWithShotsNumbersImagesAsTheMtlNamesMaterials)
{
    FillTetrahedron(*fusion.GetMesh(), {0, 2, 0, 2});
    fusion.AddBlackShot();            // decoded 0
    AddColourShot(fusion, 0, 0, 255); // 1: red, tag 0
    AddColourShot(fusion, 0, 255, 0); // 2: green, unused
    AddColourShot(fusion, 255, 0, 0); // 3: blue, tag 2
    // Tag t draws from decoded shot t + 1, so 0 is red and 2 is blue. No face uses green and it
    // gets no number, so blue is written as 001, not 002.
    ASSERT_TRUE(fusion.SaveMesh(Path("scan.obj"), true));
    const QImage first(Path("scan_000.jpg")), second(Path("scan_001.jpg"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_FALSE(QFile::exists(Path("scan_002.jpg")));
    EXPECT_GT(qRed(first.pixel(5, 5)), 200);
    EXPECT_GT(qBlue(second.pixel(5, 5)), 200);
    QFile mtl(Path("scan.mtl"));
    ASSERT_TRUE(mtl.open(QIODevice::ReadOnly));
    const QByteArray text = mtl.readAll();
    EXPECT_TRUE(text.contains("scan_000.jpg"));
    EXPECT_TRUE(text.contains("scan_001.jpg"));

    // An unlabelled face brings the black shot in first.
    FillTetrahedron(*fusion.GetMesh(), {-1, 0, 2, 2});
    // Tag -1 maps to decoded shot 0 by the same rule, so black takes 000 and red and blue move up
    // by one.
    ASSERT_TRUE(fusion.SaveMesh(Path("again.obj"), true));
    EXPECT_LT(qRed(QImage(Path("again_000.jpg")).pixel(5, 5)), 40);
    EXPECT_GT(qRed(QImage(Path("again_001.jpg")).pixel(5, 5)), 200);
    EXPECT_GT(qBlue(QImage(Path("again_002.jpg")).pixel(5, 5)), 200);
}

TEST_F(SavingTest, TexturedModelsOverTheShotAtlas)
{
    FillTetrahedron(*fusion.GetMesh(), {0});
    fusion.AddBlackShot();
    AddColourShot(fusion, 0, 0, 255);
    ASSERT_TRUE(fusion.SaveModel(Path("model.obj"), 2048, false, true));
    ExpectMetres();
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(Path("model.obj").toStdString()));
    ASSERT_EQ(reader.GetMaterials().size(), 1u);
    const QString texture = QString::fromStdString(reader.GetMaterials()[0].diffuse_texname);
    ASSERT_FALSE(texture.isEmpty());
    EXPECT_GT(qRed(QImage(Path(texture)).pixel(3, 3)), 200);
    EXPECT_NEAR(reader.GetAttrib().vertices[1], -20.0, 1e-3);

    ASSERT_TRUE(fusion.SaveModel(Path("model.wrl"), 2048, true, true));
    QFile wrl(Path("model.wrl"));
    ASSERT_TRUE(wrl.open(QIODevice::ReadOnly));
    const QByteArray text = wrl.readAll();
    EXPECT_TRUE(text.startsWith("#VRML V2.0 utf8"));
    EXPECT_TRUE(text.contains("model_atlas_0.jpg"));
    EXPECT_FALSE(QImage(Path("model_atlas_0.jpg")).isNull());

    // In memory: nothing written, names beside the path, millimetres.
    std::unique_ptr<ObjExportBuffers> model = fusion.BuildObjModel(Path("other.obj"), 3000, false);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->objFileName, Path("other.obj"));
    EXPECT_EQ(model->mtlFileName, Path("other.mtl"));
    ASSERT_EQ(model->images.size(), 1u);
    // The image list holds full paths, while the material and VRML texts name the image without
    // its folder.
    EXPECT_EQ(model->imageFileNames, QStringList{Path("other_atlas_0.jpg")});
    EXPECT_FALSE(QImage::fromData(model->images[0], "JPG").isNull());
    // Scaled to millimetres but with the axes left as they are: y is 20 here, where the file saved
    // above has -20.
    EXPECT_TRUE(model->obj.contains("\nv 10 20 300\n")) << model->obj.left(300).toStdString();
    EXPECT_TRUE(model->mtl.contains("map_Kd other_atlas_0.jpg"));
    EXPECT_FALSE(QFile::exists(Path("other.obj")));
    ExpectMetres();

    std::unique_ptr<WrlExportBuffers> vrml = fusion.BuildWrlModel(Path("other.wrl"), 2048, true);
    ASSERT_NE(vrml, nullptr);
    EXPECT_EQ(vrml->wrlFileName, Path("other.wrl"));
    EXPECT_TRUE(vrml->wrl.startsWith("#VRML V2.0 utf8"));
    EXPECT_TRUE(vrml->wrl.contains("\"other_atlas_0.jpg\""));
    EXPECT_EQ(vrml->images.size(), 1u);
    ExpectMetres();

    // No face draws from a shot: nothing is written.
    FillTetrahedron(*fusion.GetMesh(), {-1});
    // Unlike the case with just the black shot, a second shot is present, so the textured route is
    // taken and fails for lack of a tagged face. It does not fall back to an untextured file.
    EXPECT_FALSE(fusion.SaveModel(Path("plain.obj"), 2048, false, true));
    EXPECT_TRUE(Logged("No pixels from shots are used. Export failed."));
    EXPECT_FALSE(QFile::exists(Path("plain.obj")));
    EXPECT_EQ(fusion.BuildWrlModel(Path("plain.wrl"), 2048, true), nullptr);
}

// A face drawing from most of a 256-pixel shot does not fit a 128-pixel
// page until the shot is shrunk.
TEST_F(SavingTest, AtlasShrinksCameraShotsUntilTheChartsFit)
{
    FillTetrahedron(*fusion.GetMesh(), {0});
    fusion.AddBlackShot();
    AddColourShot(fusion, 0, 0, 255, 256);
    TextureAtlas atlas(*fusion.GetMesh(), FusionShotTextures(fusion));
    // The texture coordinates span 0.1 to 0.9 of the shot: about 205 of 256 pixels, over the limit
    // of 128. At half size that is about 102, which fits the page width.
    const std::unique_ptr<TextureAtlasLayout> layout = fusion.CombineAtlas(atlas, true, 128);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->status, Complete);
    // A lower bound: how many rounds of shrinking it takes to pack the charts is left open.
    EXPECT_GE(atlas.textureScale, 2);
    EXPECT_TRUE(Logged("Lack of atlas space... Resizing textures and trying again."));
}

// Grey shots are never shrunk: the retry stops once shrinking changes
// nothing, in both modes, instead of combining for ever.
TEST_F(SavingTest, AtlasGivesUpWhenShrinkingChangesNothing)
{
    FillTetrahedron(*fusion.GetMesh(), {0});
    fusion.AddBlackShot();
    AddColourShot(fusion, 128, 128, 128, 256, FusionShot::kGreyShot);
    for (const bool onePage : {true, false}) {
        // A new atlas per mode, because textureScale stays raised in the one already tried.
        TextureAtlas atlas(*fusion.GetMesh(), FusionShotTextures(fusion));
        EXPECT_EQ(fusion.CombineAtlas(atlas, onePage, 128), nullptr) << onePage;
        EXPECT_EQ(atlas.textureScale, 2) << onePage; // one shrink, then the same sizes again
        EXPECT_TRUE(Logged("Failed to create an atlas")) << onePage;
    }
    EXPECT_TRUE(Logged("Lack of atlas space... Resizing textures and trying again."));
    EXPECT_TRUE(Logged("Impossible to create atlas without resizing. Resizing textures and trying again."));
}

// Faces marked deleted stay out of the atlas files.
TEST_F(SavingTest, DeletedFacesAreNotExported)
{
    FillTetrahedron(*fusion.GetMesh(), {0});
    fusion.GetMesh()->MarkFaceDeleted(3);
    original = *fusion.GetMesh();
    fusion.AddBlackShot();
    AddColourShot(fusion, 0, 0, 255);
    ASSERT_TRUE(fusion.SaveModel(Path("open.obj"), 2048, false, true));
    ExpectMetres();
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(Path("open.obj").toStdString()));
    ASSERT_EQ(reader.GetShapes().size(), 1u);
    // Three of four faces: the one marked deleted is passed over on export.
    EXPECT_EQ(reader.GetShapes()[0].mesh.num_face_vertices.size(), 3u);
}

TEST_F(SavingTest, JsonWithBinaryChunkBesideThePath)
{
    FillTetrahedron(*fusion.GetMesh(), {0});
    fusion.AddBlackShot();
    AddColourShot(fusion, 0, 0, 255);
    ASSERT_TRUE(fusion.SaveJsonBin(Path("model.obj"), true, 2048, false));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // Only the base name of the path is kept: model.obj leads to model.json.
    EXPECT_TRUE(files.contains("model.json")) << files.join(',').toStdString();
    // Either name is accepted for the compressed chunk.
    EXPECT_TRUE(files.contains("model.obj.gz") || files.contains("model.bin.gz")) << files.join(',').toStdString();
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QString& f) { return f.contains("_tex_"); }));
    ExpectMetres();
}

} // namespace
