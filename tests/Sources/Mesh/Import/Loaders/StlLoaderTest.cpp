/*
 * Builds STL files in memory, as text and as binary, and checks what LoadStlFile makes of them.
 * Binary can announce a wrong count or cut off the end, and kAscii is the text that other cases
 * alter. A facet is expected to give one normal, three positions and three vertex records, in file
 * order. Two outcomes are kept apart: meshReadFailed for a file that cannot be used, with nothing
 * left in the mesh, and meshEmpty for one read as text without a facet.
 */
#include "Sources/Mesh/Import/Loaders/StlLoader.h"
#include "tests/Sources/Mesh/Import/Loaders/LoaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using importtest::SetFlags;
using Names = std::vector<std::string>;

namespace {

// A file is 80 bytes of header, 4 of count and 50 per facet. The announced count is separate from
// the facets written, so the two can disagree, and cut takes bytes off the end: two facets with a
// cut of 7 give 84 + 100 - 7 = 177 bytes.
std::string Binary(const std::string& header, uint32_t announced, int facets, size_t cut = 0)
{
    std::string bytes = header;
    bytes.resize(80, '\0');
    bytes.append(reinterpret_cast<const char*>(&announced), 4);
    for (int i = 0; i < facets; ++i) {
        // The normal comes first, then corners (i, 0, 0), (i + 1, 0, 0) and (i, 1, 0). The x
        // values thus tell which facet a position came from.
        const float values[12] = {0, 0, 1, float(i), 0, 0, float(i) + 1, 0, 0, float(i), 1, 0};
        bytes.append(reinterpret_cast<const char*>(values), sizeof values);
        // The length is given because the second byte is zero and would end a C string. The pair
        // is not zero as a whole, so a reader has to step over it.
        bytes.append("\x07\x00", 2);
    }
    bytes.resize(bytes.size() - cut);
    return bytes;
}

const char* const kAscii = "solid part\n"
                           "  facet normal 0 0 1\n"
                           "    outer loop\n"
                           "      vertex 0 0 0\n"
                           "      vertex 1 0 0\n"
                           "      vertex 0 1 0\n"
                           "    endloop\n"
                           "  endfacet\n"
                           "  facet normal 0 0 -1\n"
                           "    outer loop\n"
                           "      vertex 0 0 0\n"
                           "      vertex 0 1 0\n"
                           "      vertex 1 0 0\n"
                           "    endloop\n"
                           "  endfacet\n"
                           "endsolid part\n";

class StlLoaderTest : public ::testing::Test
{
protected:
    ImportResultFlags Load(const std::string& content)
    {
        const std::string path = m_dir.File("part.stl");
        importtest::WriteBytes(path, content);
        mesh = OrbTexturedMesh();
        return LoadStlFile(QFileInfo(QString::fromStdString(path)), &mesh);
    }

    velmoratest::TempDir m_dir;
    OrbTexturedMesh mesh;
};

TEST_F(StlLoaderTest, AsciiFacetsKeepTheirOwnCorners)
{
    const ImportResultFlags flags = Load(kAscii);
    EXPECT_TRUE(SetFlags(flags).empty());
    ASSERT_EQ(mesh.Faces().size(), 2u);
    EXPECT_EQ(mesh.Positions().size(), 6u);
    ASSERT_EQ(mesh.Normals().size(), 2u);
    EXPECT_FLOAT_EQ(mesh.Normals()[1].z, -1.0f);
    // Record 4 is the second corner of the second facet, 3 * 1 + 1, and shares normal 1 with the
    // other two corners.
    const OrbMesh::Vertex& v = mesh.Vertices()[4];
    EXPECT_EQ(v.position, 4);
    EXPECT_EQ(v.normal, 1);
    EXPECT_EQ(v.texCoord, -1);
    EXPECT_EQ(v.extra, -1);
    EXPECT_EQ(mesh.Faces()[1].corner[0], 3);
    EXPECT_EQ(mesh.Faces()[1].tag, -1);
}

TEST_F(StlLoaderTest, BinaryFacets)
{
    const ImportResultFlags flags = Load(Binary("Orbiquant STL Mesh", 3, 3));
    EXPECT_TRUE(SetFlags(flags).empty());
    ASSERT_EQ(mesh.Faces().size(), 3u);
    // Position 7 is corner 1 of facet 2, so x is 2 + 1 = 3.
    EXPECT_FLOAT_EQ(mesh.Positions()[7].x, 3.0f);
}

TEST_F(StlLoaderTest, BinaryLargerThanOneReadKeepsEveryFacetInOrder)
{
    // More facets than one read block, with extra bytes after the last.
    const int facets = 270001;
    ASSERT_TRUE(SetFlags(Load(Binary("Orbiquant STL Mesh", facets, facets) + "tail")).empty());
    ASSERT_EQ(mesh.Normals().size(), size_t(facets));
    ASSERT_EQ(mesh.Positions().size(), 3 * size_t(facets));
    ASSERT_EQ(mesh.Faces().size(), size_t(facets));
    ASSERT_EQ(mesh.Vertices().size(), 3 * size_t(facets));
    // Besides the first and last facet, the pairs lie on either side of 16384 and 262144. A facet
    // lost or repeated earlier would shift the x values. Whole numbers of this size are exact in a
    // float, so plain equality works.
    for (int i : {0, 16383, 16384, 262143, 262144, facets - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mesh.Positions()[3 * i + 1].x, float(i) + 1);
        EXPECT_EQ(mesh.Positions()[3 * i + 2].y, 1.0f);
        EXPECT_EQ(mesh.Normals()[i].z, 1.0f);
        const OrbMesh::Face& face = mesh.Faces()[i];
        EXPECT_EQ(face.corner[0], 3 * i);
        EXPECT_EQ(face.corner[2], 3 * i + 2);
        EXPECT_EQ(face.tag, -1);
        const OrbMesh::Vertex& record = mesh.Vertices()[3 * i + 1];
        EXPECT_EQ(record.position, 3 * i + 1);
        EXPECT_EQ(record.normal, i);
        EXPECT_EQ(record.texCoord, -1);
        EXPECT_FALSE(mesh.IsFaceDeleted(i));
    }
}

TEST_F(StlLoaderTest, KindDetection)
{
    // A binary file whose header starts with "solid " is binary when its size
    // is exactly what the count announces.
    EXPECT_TRUE(SetFlags(Load(Binary("solid exported", 2, 2))).empty());
    // 84 + 2 * 50 = 184 bytes is just what a count of 2 asks for. The x added next makes it 185.
    EXPECT_EQ(mesh.Faces().size(), 2u);
    // Otherwise it is read as text, has no facet and is empty.
    EXPECT_EQ(SetFlags(Load(Binary("solid exported", 2, 2) + "x")), Names{"meshEmpty"});
    // "solid" without the space, or in capitals, is binary.
    EXPECT_EQ(SetFlags(Load(std::string("SOLID ") + (kAscii + 6))), Names{"meshReadFailed"});
    // The offset 11 skips "solid part" and its line end. Read as binary, the four text characters
    // at byte 80 form a count far beyond the file, so the read fails.
    EXPECT_EQ(SetFlags(Load(std::string("solid\n") + (kAscii + 11))), Names{"meshReadFailed"});
}

TEST_F(StlLoaderTest, UnusableFilesLeaveTheMeshEmpty)
{
    struct Case
    {
        const char* what;
        std::string content;
    };
    std::string fourVertices = kAscii;
    // The line goes in before the first endloop, giving the first facet a fourth corner.
    fourVertices.insert(fourVertices.find("    endloop"), "      vertex 1 1 1\n");
    // Nine facets make 534 bytes where ten need 584. For the largest count the size needed is over
    // 200 thousand million bytes, which does not fit in 32 bits.
    const Case cases[] = {
        {"six bytes", "solid "},
        {"header only", Binary("h", 0, 0).substr(0, 80)},
        {"header cut short", std::string(40, 'h') + std::string(30, '\0')},
        {"zero facets", Binary("h", 0, 0)},
        {"ten announced, nine there", Binary("h", 10, 9)},
        {"last facet cut short", Binary("h", 2, 2, 7)},
        {"count beyond the file", Binary("h", 0xFFFFFFFFu, 1)},
        {"four vertex lines", fourVertices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SetFlags(Load(c.content)), Names{"meshReadFailed"});
        // Facets read before the failure must not stay behind, as with the nine good ones out of
        // ten.
        EXPECT_TRUE(mesh.Positions().empty());
        EXPECT_TRUE(mesh.Normals().empty());
        EXPECT_TRUE(mesh.Faces().empty());
    }
}

TEST_F(StlLoaderTest, AsciiWithoutFacetsIsEmpty)
{
    EXPECT_EQ(SetFlags(Load("solid nothing\nendsolid nothing\n")), Names{"meshEmpty"});
}

} // namespace
