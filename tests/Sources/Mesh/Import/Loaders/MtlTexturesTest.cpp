/*
 * Follows textures from the text of a material library to the loaded mesh. The first test parses
 * single map lines, and the others write an OBJ file, its library and small pictures into a
 * temporary folder, load the OBJ and check the result flags, the texture list and the face tags. A
 * tag of 0 or more counts the loaded textures without the built-in one at index 0, so tag 1
 * belongs to Texture(2). A tag of -1 marks a face without a texture.
 */
#include "Sources/Mesh/Import/Loaders/MapFileName.h"
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "tests/Sources/Mesh/Import/Loaders/LoaderTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using importtest::SetFlags;
using Names = std::vector<std::string>;

namespace {

TEST(MapFileNameTest, OptionsBeforeTheFileName)
{
    struct Case
    {
        const char* line;
        const char* name;
        bool error;
    };
    // The offset options accept fewer than three numbers and stop at the first word that is not
    // one: after "-o 0.5" the name is tex.png. The -mm option needs two, so in "-mm 0 tex.png" the
    // name stands where a number must be, and the line is an error with an empty name. A wrong
    // word after -clamp or -imfchan is an error in the same way.
    const Case cases[] = {
        {"map_Kd tex.png", "tex.png", false},
        {"map_Kd   my texture.png", "my texture.png", false},
        {"map_Kd -o 1 2 3 tex.png", "tex.png", false},
        {"map_Kd -o 0.5 tex.png", "tex.png", false},
        {"map_Kd -s 1 1 tex.png", "tex.png", false},
        {"map_Kd -t 1 2 3 tex.png", "tex.png", false},
        {"map_Kd -t 0.1 tex.png", "tex.png", false},
        {"map_Kd -mm 0 1 tex.png", "tex.png", false},
        {"map_Kd -mm 0 tex.png", "", true},
        {"map_Kd -blendu on -blendv off tex.png", "tex.png", false},
        {"map_Kd -clamp on tex.png", "tex.png", false},
        {"map_Kd -clamp maybe tex.png", "", true},
        {"map_Kd -cc off tex.png", "tex.png", false},
        {"map_Kd -imfchan r tex.png", "tex.png", false},
        {"map_Kd -imfchan rg tex.png", "", true},
        // An unknown option takes no arguments: its number begins the name.
        {"map_Kd -foo 0.5 tex.png", "0.5 tex.png", false},
        // Arguments missing at the end of the line are no error.
        {"map_Kd -s 1", "", false},
        {"map_Kd -clamp", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool error = false;
        // Reading starts at offset 6, just behind the six characters of "map_Kd".
        EXPECT_EQ(ReadMapFileName(c.line, 6, error), c.name);
        EXPECT_EQ(error, c.error);
    }
}

class MtlTexturesTest : public ::testing::Test
{
protected:
    std::string File(const std::string& name) const { return m_dir.File(name); }
    void Write(const std::string& name, const std::string& content) { importtest::WriteBytes(File(name), content); }

    ImportResultFlags LoadObj(const std::string& name = "mesh.obj")
    {
        // A test may load several times, so each load starts from a fresh mesh and no faces or
        // textures stay from the one before.
        mesh = OrbTexturedMesh();
        return LoadObjFile(QFileInfo(QString::fromStdString(File(name))), &mesh);
    }

    velmoratest::TempDir m_dir;
    OrbTexturedMesh mesh;
};

// A unit square with a texture coordinate for each corner under the same number, so "2/2" is a
// matching pair. It ends with a line feed, so statements can be appended directly.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";

TEST_F(MtlTexturesTest, MaterialsAreNumberedByName)
{
    ASSERT_TRUE(importtest::WritePng(File("b.png"), 8, 4, Qt::red));
    ASSERT_TRUE(importtest::WritePng(File("a.png"), 2, 2, Qt::blue));
    // The library defines b first and the mesh uses b first, yet a must get number 0. The numbers
    // follow the sorted names, not the order of appearance.
    Write("lib.mtl", "newmtl b\nmap_Kd b.png\nnewmtl a\nmap_Kd a.png\n");
    Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare +
                          "usemtl b\nf 1/1 2/2 3/3\nusemtl a\nf 1/1 3/3 4/4\n");
    const ImportResultFlags flags = LoadObj();
    EXPECT_TRUE(SetFlags(flags).empty());
    ASSERT_EQ(mesh.TextureCount(), 3u);
    EXPECT_EQ(mesh.Faces()[0].tag, 1); // b
    EXPECT_EQ(mesh.Faces()[1].tag, 0); // a
    // The pictures differ in width, which shows which of them landed at which index.
    EXPECT_EQ(mesh.Texture(1).width, 2);
    EXPECT_EQ(mesh.Texture(2).width, 8);
    EXPECT_EQ(mesh.Texture(2).height, 4);
    EXPECT_EQ(mesh.Texture(2).flag, 1);
    // Pixels are B, G, R, A: red is (0, 0, 255, 255).
    const uint8_t* red = mesh.Texture(2).Pixels();
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[3], 255);

    // The built-in default texture comes first.
    const MeshTexture& fallback = mesh.Texture(0);
    EXPECT_EQ(fallback.width, 64);
    EXPECT_EQ(fallback.height, 64);
    EXPECT_EQ(fallback.flag, 0);
    ASSERT_TRUE(fallback.HasPixels());
    // All four channels hold 230, the alpha byte included.
    for (int i = 0; i < 64 * 64 * 4; ++i)
        ASSERT_EQ(fallback.Pixels()[i], 230);
}

TEST_F(MtlTexturesTest, DefaultMaterialTakesTheFirstTexture)
{
    ASSERT_TRUE(importtest::WritePng(File("one.png"), 3, 3, Qt::green));
    ASSERT_TRUE(importtest::WritePng(File("two.png"), 5, 5, Qt::green));
    // early.png is never created. Its line stands before the first newmtl and belongs to no
    // material, so it must not be reported as a texture that was not found.
    Write("lib.mtl", "map_Kd early.png\nnewmtl one\nmap_Kd one.png\nnewmtl two\nmap_Kd two.png\n");
    // No usemtl here: faces that have texture coordinates but no material named take the first
    // texture, tag 0.
    Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare + "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
    const ImportResultFlags flags = LoadObj();
    EXPECT_TRUE(SetFlags(flags).empty());
    // The built-in texture and one.png. The picture of the second material, which no face uses, is
    // not in the list.
    ASSERT_EQ(mesh.TextureCount(), 2u);
    EXPECT_EQ(mesh.Texture(1).width, 3);
    EXPECT_EQ(mesh.Faces()[0].tag, 0);
    EXPECT_EQ(mesh.Faces()[1].tag, 0);
}

TEST_F(MtlTexturesTest, MissingDefinitionsFilesAndFormats)
{
    ASSERT_TRUE(importtest::WritePng(File("ok.png"), 2, 2, Qt::white));
    // This file exists but cannot be decoded, which is reported as an unsupported format.
    // gone.png, which is not there at all, counts as a texture not found.
    Write("broken.png", "not an image at all");
    Write("lib.mtl", "newmtl ok\nmap_Kd ok.png\nnewmtl gone\nmap_Kd gone.png\nnewmtl broken\nmap_Kd broken.png\n");
    Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare +
                          "usemtl ok\nf 1/1 2/2 3/3\n"
                          "usemtl gone\nf 1/1 3/3 4/4\n"
                          "usemtl broken\nf 1/1 2/2 4/4\n"
                          "usemtl undefined\nf 2/2 3/3 4/4\n"
                          // A textured material with a corner without coordinates.
                          "usemtl ok\nf 1 2/2 3/3\n");
    const ImportResultFlags flags = LoadObj();
    EXPECT_EQ(SetFlags(flags), (Names{"unsupportedTextureFormat", "!materialsDefined", "!texturesFound"}));
    // Only ok.png was loaded beside the built-in texture. Materials that fail leave no empty place
    // in the list.
    ASSERT_EQ(mesh.TextureCount(), 2u);
    EXPECT_EQ(mesh.Faces()[0].tag, 0);
    EXPECT_EQ(mesh.Faces()[1].tag, -1);
    EXPECT_EQ(mesh.Faces()[2].tag, -1);
    EXPECT_EQ(mesh.Faces()[3].tag, -1);
    // This face uses the good material, but its first corner is written as "1" without a texture
    // coordinate, so the whole face stays untextured.
    EXPECT_EQ(mesh.Faces()[4].tag, -1);
}

TEST_F(MtlTexturesTest, NoTextureLeavesTheTextureListAlone)
{
    // A material the library describes without a texture is defined: only
    // its colours are ignored. Names as exporters write them, "$" included.
    for (const char* name : {"plain", "$Material_0", "Material.001 (copy)"}) {
        SCOPED_TRACE(name);
        Write("lib.mtl", std::string("newmtl ") + name + "\nKd 0.8 0.8 0.8\nillum 2\n");
        Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare + "usemtl " + name + "\nf 1/1 2/2 3/3\n");
        EXPECT_EQ(SetFlags(LoadObj()), (Names{"materialOptionsIgnored"}));
        // Without any loaded texture the built-in one is not added either, so the count is 0 and
        // not 1.
        EXPECT_EQ(mesh.TextureCount(), 0u);
        EXPECT_EQ(mesh.Faces()[0].tag, -1);
    }
    // One the library does not define is still missing.
    Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare + "usemtl other\nf 1/1 2/2 3/3\n");
    EXPECT_EQ(SetFlags(LoadObj()), (Names{"materialOptionsIgnored", "!materialsDefined"}));

    // With neither a library nor a material named, texture coordinates alone raise no flag and
    // bring in no texture.
    Write("mesh.obj", std::string(kSquare) + "f 1/1 2/2 3/3\n");
    EXPECT_TRUE(SetFlags(LoadObj()).empty());
    EXPECT_EQ(mesh.TextureCount(), 0u);
}

TEST_F(MtlTexturesTest, MtlStatements)
{
    struct Case
    {
        const char* line;
        Names flags;
    };
    // The table pairs known statements with look-alikes: "Kx", "Nx" and "map_dx" must count as
    // unknown although they begin like known ones. A known statement that is not used sets
    // materialOptionsIgnored, and so do the options of a map_Kd line that is otherwise read.
    const Case cases[] = {
        {"# comment", {}},
        {"Ka 1 1 1", {"materialOptionsIgnored"}},
        {"Kd 1 1 1", {"materialOptionsIgnored"}},
        {"Ke 1 1 1", {"materialOptionsIgnored"}},
        {"Ks 1 1 1", {"materialOptionsIgnored"}},
        {"Kx 1 1 1", {"unknownMaterialData"}},
        {"Ns 10", {"materialOptionsIgnored"}},
        {"Ni 1.5", {"materialOptionsIgnored"}},
        {"Nx 1", {"unknownMaterialData"}},
        {"Tf 1 1 1", {"materialOptionsIgnored"}},
        {"Tr 0.5", {"materialOptionsIgnored"}},
        {"d 1", {"materialOptionsIgnored"}},
        {"decal d.png", {"materialOptionsIgnored"}},
        {"disp d.png", {"materialOptionsIgnored"}},
        {"bump b.png", {"materialOptionsIgnored"}},
        {"illum 2", {"materialOptionsIgnored"}},
        {"sharpness 60", {"materialOptionsIgnored"}},
        {"map_Ka a.png", {"materialOptionsIgnored"}},
        {"map_Ks a.png", {"materialOptionsIgnored"}},
        {"map_bump a.png", {"materialOptionsIgnored"}},
        {"map_d a.png", {"materialOptionsIgnored"}},
        {"map_dx a.png", {"unknownMaterialData"}},
        {"map_Kd -clamp maybe t.png", {"mtlErrors"}},
        {"map_Kd -o 1 2 3 t.png", {"materialOptionsIgnored"}},
        {"Pr 0.5", {"unknownMaterialData"}},
    };
    ASSERT_TRUE(importtest::WritePng(File("t.png"), 2, 2, Qt::white));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The material has a good texture before the tested line. The face must keep tag 0 in each
        // row, even when the second map_Kd line is in error.
        Write("lib.mtl", std::string("newmtl m\nmap_Kd t.png\n") + c.line + "\n");
        Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare + "usemtl m\nf 1/1 2/2 3/3\n");
        EXPECT_EQ(SetFlags(LoadObj()), c.flags);
        EXPECT_EQ(mesh.Faces()[0].tag, 0);
    }
}

// Written the way exporters on other systems write them: the library in a
// sub-folder naming its textures relative to itself, a material name with
// spaces, CR LF line ends and a file name in another case.
TEST_F(MtlTexturesTest, LibraryInASubFolderWithSpacedNames)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(File("materials/maps"))));
    ASSERT_TRUE(importtest::WritePng(File("materials/maps/Wood Grain.PNG"), 6, 3, Qt::yellow));
    // The names here differ from those on disk in case: "wood grain.png" against "Wood Grain.PNG",
    // and below "lib.mtl" against "Lib.mtl". On a file system that tells case apart, the loader
    // has to match them itself. The backslashes must work as folder separators, and the CR must
    // not become part of a name.
    Write("materials/Lib.mtl", "newmtl 01 - Default\r\nmap_Kd maps\\wood grain.png\r\n");
    Write("mesh.obj", std::string("mtllib materials\\lib.mtl\r\n") + kSquare + "usemtl 01 - Default\r\nf 1/1 2/2 3/3\r\n");
    const ImportResultFlags flags = LoadObj();
    EXPECT_TRUE(SetFlags(flags).empty());
    ASSERT_EQ(mesh.TextureCount(), 2u);
    EXPECT_EQ(mesh.Texture(1).width, 6);
    EXPECT_EQ(mesh.Faces()[0].tag, 0);
}

TEST_F(MtlTexturesTest, MapBeforeAnyMaterialStoresNothing)
{
    ASSERT_TRUE(importtest::WritePng(File("t.png"), 2, 2, Qt::white));
    // The picture exists, but its line comes before "newmtl m", so it must not be given to m
    // afterwards.
    Write("lib.mtl", "map_Kd t.png\nnewmtl m\n");
    Write("mesh.obj", std::string("mtllib lib.mtl\n") + kSquare + "usemtl m\nf 1/1 2/2 3/3\n");
    // "m" is defined, with nothing: white, and no texture taken for it.
    EXPECT_TRUE(SetFlags(LoadObj()).empty());
    EXPECT_EQ(mesh.TextureCount(), 0u);
    EXPECT_EQ(mesh.Faces()[0].tag, -1);
}

} // namespace

// Qt reads a leading ':' as a resource path whose bare name is the name
// itself: such names are missing files, and the import goes on.
TEST_F(MtlTexturesTest, NamesQtTakesForResourcesAreMissingFiles)
{
    // The picture really lies in the folder as t.png, so the test would notice if ":t.png" were
    // looked up without its colon.
    ASSERT_TRUE(importtest::WritePng(File("t.png"), 2, 2, Qt::white));
    Write("lib.mtl", "newmtl m\nmap_Kd :t.png\n");
    // The library that cannot be found comes first, and the second one must still be read. The
    // texture flag expected below depends on it.
    Write("mesh.obj", std::string("mtllib :a\nmtllib lib.mtl\n") + kSquare + "usemtl m\nf 1/1 2/2 3/3\n");
    const ImportResultFlags flags = LoadObj();
    EXPECT_EQ(SetFlags(flags), (Names{"mtlLibraryMissing", "!materialsDefined", "!texturesFound"}));
    // The face is kept although its texture was not found. It only goes without a tag.
    ASSERT_EQ(mesh.Faces().size(), 1u);
    EXPECT_EQ(mesh.Faces()[0].tag, -1);
}
