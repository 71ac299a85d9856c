/*
 * Checks the writers that turn a finished texture atlas into OBJ or WRL output, in memory and as
 * files, and the reader that splits text lines into tokens. A small hand-made atlas and its page
 * layout go through CreateObjBuffers, CreateWrlBuffers or CreateFiles, and the text is compared
 * byte for byte. Error messages arrive through a log listener into a shared list, which the tests
 * empty as they read it. Two external programs, assimp and tovrmlx3d, confirm that the files can
 * be read elsewhere.
 */
#include "Sources/Mesh/ObjLineTokens/TokenLine.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Guards g_shown, which the log listener fills and the tests drain.
QMutex g_mutex;
QStringList g_shown;

// Keeps error lines only, so ordinary log output cannot upset the exact counts below.
void CollectShown(const QString& text, bool error)
{
    if (!error)
        return;
    QMutexLocker lock(&g_mutex);
    g_shown.append(text);
}

// Returns the lines and clears them under one lock, so no line is lost between the two steps and
// each call sees only what came since the last.
QStringList TakeShown()
{
    QMutexLocker lock(&g_mutex);
    const QStringList lines = g_shown;
    g_shown.clear();
    return lines;
}

// A file that cannot be opened reads as empty, which then fails the comparison with the expected
// text.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A combined atlas as the writers see it: three positions, one normal, and
// faces on the given pages (-1 stands for a dropped face, label 0 and
// coordinate entry 0).
struct Fixture
{
    // Declared first because members are built in order of declaration and both the atlas and the
    // layout take it in their initialisers.
    std::vector<TextureBitmap> none;
    TextureAtlas atlas{OrbMesh(), none};
    TextureAtlasLayout layout{none, 1, 16, 5};

    explicit Fixture(const std::vector<int>& pages, size_t pageCount = 2)
    {
        // The 0.00001 tells the two number formats apart: the buffers write it as 1e-05, the files
        // as 0.00001000000.
        atlas.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.00001f}};
        atlas.normals = {{0.0f, 0.0f, 1.0f}};
        atlas.atlasTexCoords = {{-1.0f, -1.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}};
        for (size_t i = 0; i < pages.size(); ++i) {
            AtlasFace face;
            // Each face starts one corner further on, so the faces can be told apart in the
            // output. Face 0 has positions 0, 1, 2 and coordinates 1, 2, 1; face 1 has positions
            // 1, 2, 0 and coordinates 2, 1, 2.
            const int32_t shift = static_cast<int32_t>(i);
            for (int k = 0; k < 3; ++k) {
                face.positions[k] = (k + shift) % 3;
                face.normals[k] = 0;
                face.texCoords[k] = pages[i] < 0 ? 0 : 1 + (k + shift) % 2;
            }
            face.textureIndex = pages[i] < 0 ? 0 : pages[i];
            atlas.faces.push_back(face);
        }
        // Adds pages until there are at least pageCount, counting those the layout already has.
        while (layout.pages.size() < pageCount)
            layout.pages.emplace_back(16, 16, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    }
};

// The block that follows each newmtl line, the same for every page and for both buffers and files.
const char* const kMaterialLines = "\t Ka 1.0000 1.0000 1.0000\n"
                                   "\t Kd 1.0000 1.0000 1.0000\n"
                                   "\t Ks 0.0000 0.0000 0.0000\n"
                                   "\t Tr 0.0000\n"
                                   "\t Ns 10\n"
                                   "\t illum 2\n";

// Registers the listener once for the suite and drops leftover messages before each test, so a
// test counts only its own.
class AtlasExport : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LogHub::AddLogListener(CollectShown); }
    void SetUp() override { TakeShown(); }
};

} // namespace

TEST_F(AtlasExport, ObjBuffersByteForByte)
{
    // Alternating pages make the grouping by material visible, since the faces have to be
    // reordered.
    Fixture fixture({1, 0, 1, 0});
    ObjExportBuffers buffers;
    ASSERT_TRUE(fixture.atlas.CreateObjBuffers(&fixture.layout, &buffers, "scan.obj"));
    EXPECT_EQ(buffers.objFileName, "scan.obj");
    EXPECT_EQ(buffers.mtlFileName, "scan.mtl");
    EXPECT_EQ(buffers.imageFileNames, (QStringList{"scan_atlas_0.jpg", "scan_atlas_1.jpg"}));
    ASSERT_EQ(buffers.images.size(), 2u);
    // FF D8 are the bytes a JPEG stream begins with.
    EXPECT_TRUE(buffers.images[1].startsWith("\xFF\xD8"));
    // The call also stores the base name in the layout it was given.
    EXPECT_EQ(fixture.layout.baseName, "scan_atlas_");

    const QByteArray header = "# Velmora texture atlas export\n\n";
    EXPECT_EQ(buffers.mtl, header + "newmtl scan_atlas_0\n" + kMaterialLines
                               + "\t map_Ka scan_atlas_0.jpg\n\t map_Kd scan_atlas_0.jpg\n"
                               + "newmtl scan_atlas_1\n" + kMaterialLines
                               + "\t map_Ka scan_atlas_1.jpg\n\t map_Kd scan_atlas_1.jpg\n");
    // Pages 1, 0, 1, 0 come out grouped, page 0 first, in their order.
    EXPECT_EQ(buffers.obj, header + "mtllib scan.mtl\n\n"
                               "v 0 0 0\nv 1 0.5 0\nv 0 1 1e-05\n# 3 vertices\n\n"
                               "vn 0 0 1\n# 1 vertex normals\n\n"
                               "vt -1 -1 0\nvt 0.25 0.5 0\nvt 0.5 1 0\n# 3 texture coords\n\n"
                               "\nusemtl scan_atlas_0\n"
                               "f 2/3/1 3/2/1 1/3/1\n"
                               "f 1/3/1 2/2/1 3/3/1\n"
                               "\nusemtl scan_atlas_1\n"
                               "f 1/2/1 2/3/1 3/2/1\n"
                               "f 3/2/1 1/3/1 2/2/1\n"
                               "# 4 faces\n\n");
}

TEST_F(AtlasExport, ObjFilesBesideTheResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A dropped face goes under page 0's material with coordinate (-1, -1).
    Fixture fixture({-1, 0}, 1);
    // A small value in a texture coordinate as well, to show that the file writes it with fixed
    // decimals and no exponent.
    fixture.atlas.atlasTexCoords[2] = {0.5f, 0.00001f};
    const QString result = dir.filePath("out/scan.obj");
    // The folder is made first because CreateFiles is expected to fail in a missing one, as the
    // test after this shows.
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    fixture.atlas.CreateFiles(&fixture.layout, result);
    EXPECT_TRUE(TakeShown().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("out/scan_atlas_0.jpg")));
    EXPECT_EQ(ReadAll(dir.filePath("out/scan.mtl")),
              QByteArray("# Velmora texture atlas export\n\nnewmtl scan_atlas_0\n") + kMaterialLines
                  + "\t map_Ka scan_atlas_0.jpg\n\t map_Kd scan_atlas_0.jpg\n\n");
    // The file differs from the buffer in two ways: numbers have eleven decimals, and there is an
    // empty line before the face count. The dropped face keeps its positions and uses coordinate
    // entry 1 at each corner, the (-1, -1) one.
    EXPECT_EQ(ReadAll(dir.filePath("out/scan.obj")),
              "# Velmora texture atlas export\n\nmtllib scan.mtl\n\n"
              "v 0.00000000000 0.00000000000 0.00000000000\n"
              "v 1.00000000000 0.50000000000 0.00000000000\n"
              "v 0.00000000000 1.00000000000 0.00001000000\n# 3 vertices\n\n"
              "vn 0.00000000000 0.00000000000 1.00000000000\n# 1 vertex normals\n\n"
              "vt -1.00000000000 -1.00000000000 0.00000000000\n"
              "vt 0.25000000000 0.50000000000 0.00000000000\n"
              "vt 0.50000000000 0.00001000000 0.00000000000\n# 3 texture coords\n\n"
              "\nusemtl scan_atlas_0\n"
              "f 1/1/1 2/1/1 3/1/1\n"
              "f 2/3/1 3/2/1 1/3/1\n"
              "\n# 2 faces\n\n");

    // The OBJ reads back in assimp with its one material.
    QProcess assimp;
    assimp.start("assimp", {"info", dir.filePath("out/scan.obj")});
    // Also fails when assimp cannot be started, so the program has to be installed.
    ASSERT_TRUE(assimp.waitForFinished(60000));
    const QByteArray info = assimp.readAllStandardOutput();
    EXPECT_TRUE(info.contains("'scan_atlas_0'")) << info.constData();
}

TEST_F(AtlasExport, InvalidResultNamesAndUnwritableFiles)
{
    Fixture fixture({0});
    ObjExportBuffers obj;
    WrlExportBuffers wrl;
    // The extension must be lower case and match the format, and something must stand before it.
    for (const QString& name : {QString("scan.OBJ"), QString(".obj"), QString("scan.wrl")})
        EXPECT_FALSE(fixture.atlas.CreateObjBuffers(&fixture.layout, &obj, name)) << name.toStdString();
    EXPECT_FALSE(fixture.atlas.CreateWrlBuffers(&fixture.layout, &wrl, "scan.WRL"));
    EXPECT_FALSE(fixture.atlas.CreateObjBuffers(nullptr, &obj, "scan.obj"));
    EXPECT_FALSE(fixture.atlas.CreateObjBuffers(&fixture.layout, nullptr, "scan.obj"));
    fixture.atlas.CreateFiles(&fixture.layout, "scan.ply");
    const QStringList shown = TakeShown();
    // Five messages: three OBJ names, scan.WRL and scan.ply. The two calls with a null pointer
    // return false without a message.
    EXPECT_EQ(shown.size(), 5);
    for (const QString& line : shown)
        EXPECT_TRUE(line.endsWith("Error. Invalid result filename.")) << line.toStdString();
    // A refused call leaves the buffers untouched.
    EXPECT_TRUE(obj.obj.isEmpty());
    EXPECT_TRUE(obj.images.empty());

    // A missing folder: every file fails, each with its own message.
    fixture.atlas.CreateFiles(&fixture.layout, "/nonexistent-folder-65/scan.obj");
    const QStringList failures = TakeShown();
    EXPECT_EQ(failures.filter("Error. Failed to create an atlas").size(), 2);
    EXPECT_EQ(failures.filter("Error. Failed to create new MTL file.").size(), 1);
    EXPECT_EQ(failures.filter("Error. Failed to create new OBJ file.").size(), 1);
}

TEST_F(AtlasExport, WrlBufferAndFile)
{
    Fixture fixture({0, 0}, 1);
    // Adds four equal points, 3 to 6. The second face takes 4 to 6, so the faces share no point,
    // while point 3 is used by no face and is written all the same.
    fixture.atlas.positions.resize(7, {2.0f, 3.0f, 4.0f});
    fixture.atlas.faces[1].positions[0] = 4;
    fixture.atlas.faces[1].positions[1] = 5;
    fixture.atlas.faces[1].positions[2] = 6;
    WrlExportBuffers buffers;
    ASSERT_TRUE(fixture.atlas.CreateWrlBuffers(&fixture.layout, &buffers, "scan.wrl"));
    EXPECT_EQ(buffers.wrlFileName, "scan.wrl");
    EXPECT_EQ(buffers.imageFileNames, QStringList{"scan_atlas_0.jpg"});
    // Unlike OBJ, the indices here start at 0, and a -1 ends each face.
    const QByteArray expected = "#VRML V2.0 utf8\n# Velmora texture atlas export\n\n"
                                "Shape {\n\tappearance Appearance {\n\t\tmaterial Material {\n"
                                "\t\t\tdiffuseColor 1 1 1\n\t\t}\n\t\ttexture ImageTexture {\n"
                                "\t\t\turl [\"scan_atlas_0.jpg\"]\n\t\t}\n\t}\n"
                                "\tgeometry IndexedFaceSet {\n\t\tcoord Coordinate {\n\t\t\tpoint ["
                                " 0 0 0,  1 0.5 0,  0 1 1e-05,  2 3 4,  2 3 4,  2 3 4,  2 3 4, ]\n"
                                "\t\t }\n\t\tcoordIndex [ 0 1 2 -1  4 5 6 -1 ]\n"
                                "\t\ttexCoord TextureCoordinate {\n\t\t\tpoint [ -1 -1 0.25 0.5 0.5 1]\n"
                                "\t\t }\n\t\ttexCoordIndex [ 1 2 1 -1  2 1 2 -1 ]\n"
                                "\t\tsolid FALSE\n\t}\n}\n";
    EXPECT_EQ(buffers.wrl, expected);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("scan.wrl");
    fixture.atlas.CreateFiles(&fixture.layout, path);
    const QByteArray file = ReadAll(path);
    // The file writes its numbers with eleven decimals, while the indices are the same as in the
    // buffer.
    EXPECT_TRUE(file.contains("\t\t\tpoint [ -1.00000000000 -1.00000000000 0.25000000000 0.50000000000 "));
    EXPECT_TRUE(file.contains("coordIndex [ 0 1 2 -1  4 5 6 -1 ]"));
    EXPECT_TRUE(QFile::exists(dir.filePath("scan_atlas_0.jpg")));

    // Another VRML reader takes it without a warning and keeps both faces.
    QProcess reader;
    reader.start("tovrmlx3d", {path});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0);
    const QByteArray warnings = reader.readAllStandardError();
    EXPECT_TRUE(warnings.trimmed().isEmpty()) << warnings.constData();
    const QByteArray converted = reader.readAllStandardOutput();
    // The search is case-sensitive, so it finds coordIndex and not texCoordIndex. The slice up to
    // the next bracket then holds only the position indices, with one -1 for each face.
    const int at = converted.indexOf("coordIndex");
    ASSERT_GE(at, 0);
    const QByteArray indices = converted.mid(at, converted.indexOf(']', at) - at);
    EXPECT_EQ(indices.count("-1"), 2) << indices.constData();
}

TEST_F(AtlasExport, WrlNeedsExactlyOnePage)
{
    Fixture fixture({0, 1});
    WrlExportBuffers buffers;
    EXPECT_FALSE(fixture.atlas.CreateWrlBuffers(&fixture.layout, &buffers, "scan.wrl"));
    // The images are made before the page count is checked, so they are present although the call
    // fails and the WRL text stays empty.
    EXPECT_EQ(buffers.images.size(), 2u);
    EXPECT_TRUE(buffers.wrl.isEmpty());
    // Reading the messages here empties the list, which lets the later check compare it with
    // exactly one line.
    EXPECT_TRUE(TakeShown().last().endsWith("Exactly one atlas required for export to WRL format."));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fixture.atlas.CreateFiles(&fixture.layout, dir.filePath("scan.wrl"));
    EXPECT_EQ(TakeShown(),
              QStringList{"ERROR: Exactly one atlas required for export to WRL format. Saving in OBJ format."});
    // With two pages CreateFiles falls back to OBJ under the same base name, and no scan.wrl is
    // left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"scan.mtl", "scan.obj", "scan_atlas_0.jpg", "scan_atlas_1.jpg"}));
}

TEST_F(AtlasExport, ReadTokenLine)
{
    QByteArray text = "# a comment\n\n  v 1\t2\r\n# more\n\n";
    QBuffer stream(&text);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // Filled beforehand to show that a line that is read replaces the old tokens instead of adding
    // to them.
    QStringList tokens{"old"};
    ReadTokenLine(stream, tokens);
    EXPECT_EQ(tokens, (QStringList{"v", "1", "2"}));
    // Only comments and empty lines left: the tokens stay.
    ReadTokenLine(stream, tokens);
    EXPECT_EQ(tokens, (QStringList{"v", "1", "2"}));
    ReadTokenLine(stream, tokens);
    EXPECT_EQ(tokens, (QStringList{"v", "1", "2"}));

    // The first line holds only separators. Unlike an empty line it is not skipped, and it yields
    // no tokens. The second has no line break at its end and a byte E9, which must come out as the
    // character U+00E9, as in Latin-1.
    QByteArray more = " \t\r\nf \xE9 9";
    QBuffer second(&more);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    ReadTokenLine(second, tokens);
    EXPECT_TRUE(tokens.isEmpty()); // separators alone
    ReadTokenLine(second, tokens);
    EXPECT_EQ(tokens, (QStringList{"f", QString(QChar(0xE9)), "9"}));
}
