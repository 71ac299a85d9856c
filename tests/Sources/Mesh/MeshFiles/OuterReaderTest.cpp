// The written files read back by readers that share no code with the
// writers: tinyobjloader for OBJ and MTL, a minimal reader of the binary STL
// layout for STL.
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/MeshFiles/StlWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"
#include "tests/Sources/Mesh/MeshTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <tiny_obj_loader.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

using meshtest::ReadFile;
using vmesh::Float2;
using vmesh::Float3;

namespace {

// A grid with per-point normals and texture coordinates; rows carry tags
// -1, 0, 1, 2, ...; one face deleted.
OrbMesh TexturedGrid(int n)
{
    OrbMesh mesh = meshtest::MakeGrid(n, true);
    OrbMesh tagged;
    // One index serves positions, texture coordinates and vertex records, which relies on the grid
    // having them in the same order. The normal (0, 0.6, 0.8) has unit length and differs in each
    // component, so swapped components would be noticeable.
    for (size_t v = 0; v < mesh.Vertices().size(); ++v)
        tagged.AddVertex(mesh.Positions()[v], Float3{0, 0.6f, 0.8f}, mesh.TexCoords()[v], -1);
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const OrbMesh::Face& face = mesh.Faces()[f];
        // A row of n cells has 2 * n triangles: with n = 12, faces 0 to 23 are row 0 and face 24
        // starts row 1. The tag is row % 4 - 1, so it runs from -1 to 2 and then repeats, and a
        // grid needs at least 4 rows to have all four tags.
        const int row = static_cast<int>(f) / (2 * n);
        tagged.AddFace(face.corner[0], face.corner[1], face.corner[2], row % 4 - 1);
    }
    tagged.MarkFaceDeleted(5);
    return tagged;
}

struct StlFacet
{
    Float3 normal;
    Float3 corner[3];
};

// Minimal binary STL reader: the header, the count and 50-byte facets.
bool ReadStl(const std::string& bytes, std::string& header, std::vector<StlFacet>& facets)
{
    // The header of 80 bytes and the count of 4 must be there before anything is read.
    if (bytes.size() < 84)
        return false;
    header = bytes.substr(0, 80);
    // Puts a little-endian number together byte by byte, independent of the byte order of the
    // machine. The cast to uint8_t is needed because a char may be signed, and a byte of 0xFF
    // would otherwise fill the upper bits with ones.
    const auto u32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    const auto f32 = [&u32](size_t at) {
        const uint32_t bits = u32(at);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    };
    const uint32_t count = u32(80);
    // The size has to match the count exactly, so 3 facets need 84 + 150 = 234 bytes. This also
    // keeps the reads below within the data, and the widening to size_t keeps a large count from
    // wrapping in 32 bits.
    if (bytes.size() != 84 + size_t(count) * 50)
        return false;
    facets.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Within a facet the normal starts at byte 0, the corners at 12, 24 and 36, and two
        // attribute bytes at 48.
        const size_t at = 84 + size_t(i) * 50;
        facets[i].normal = Float3{f32(at), f32(at + 4), f32(at + 8)};
        for (int k = 0; k < 3; ++k)
            facets[i].corner[k] = Float3{f32(at + 12 + 12 * k), f32(at + 16 + 12 * k), f32(at + 20 + 12 * k)};
        // The attribute bytes must be zero; another value fails the whole read.
        if (bytes[at + 48] != 0 || bytes[at + 49] != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(OuterReader, TinyObjLoaderReadsTheWrittenObjAndMtl)
{
    velmoratest::TempDir dir;
    const OrbMesh mesh = TexturedGrid(30);
    const std::string path = dir.File("grid.obj");
    ASSERT_TRUE(vmesh::SaveObj(mesh, QString::fromStdString(path), false, true));

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    // The loader looks for the library named by the mtllib line in this folder.
    const std::string base = dir.Path() + "/";
    ASSERT_TRUE(tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path.c_str(), base.c_str()))
        << error;
    EXPECT_TRUE(error.empty()) << error;
    // The material block states both dissolve and transparency (d 1, Tr 0,
    // which agree); the reader only notes that it takes d.
    std::istringstream lines(warning);
    // Other warnings, such as one about a library that can't be found, fail the test.
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("Both `d` and `Tr` parameters defined", 0), 0u) << line;

    // The loader keeps coordinates in flat arrays, with three numbers for each position or normal
    // and two for each texture coordinate.
    EXPECT_EQ(attrib.vertices.size(), 3 * mesh.Positions().size());
    EXPECT_EQ(attrib.normals.size(), 3 * mesh.Normals().size());
    EXPECT_EQ(attrib.texcoords.size(), 2 * mesh.TexCoords().size());

    // Gather the faces per material with their corner positions.
    size_t faceCount = 0;
    std::map<int, std::vector<meshtest::Triangle>> byMaterial;
    for (const tinyobj::shape_t& shape : shapes) {
        for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f) {
            // The index 3 * f + k below is valid just when all faces before are triangles, so
            // another count ends the test.
            ASSERT_EQ(shape.mesh.num_face_vertices[f], 3);
            meshtest::Triangle t;
            for (int k = 0; k < 3; ++k) {
                const tinyobj::index_t& index = shape.mesh.indices[3 * f + k];
                t[k] = Float3{attrib.vertices[3 * index.vertex_index], attrib.vertices[3 * index.vertex_index + 1],
                              attrib.vertices[3 * index.vertex_index + 2]};
                // The loader marks a missing reference with -1; the faces of this grid must have
                // both.
                EXPECT_GE(index.normal_index, 0);
                EXPECT_GE(index.texcoord_index, 0);
            }
            byMaterial[shape.mesh.material_ids[f]].push_back(t);
            ++faceCount;
        }
    }
    EXPECT_EQ(faceCount, mesh.LiveFaceCount());

    // Material i holds the faces of the i-th tag in ascending order; tag -1
    // has no texture, the others name <base>_NNN.jpg.
    ASSERT_EQ(materials.size(), 4u);
    for (int tag = -1; tag <= 2; ++tag) {
        const int material = tag + 1;
        EXPECT_EQ(materials[material].name, "mat00" + std::to_string(material));
        EXPECT_EQ(materials[material].diffuse_texname, tag < 0 ? "" : "grid_00" + std::to_string(material) + ".jpg");
        // The expected surface of a tag comes from a copy of the mesh in which the faces of other
        // tags are marked deleted. Face 5 is deleted already and is not marked a second time.
        OrbMesh only;
        only.CopyFrom(mesh);
        for (size_t f = 0; f < only.Faces().size(); ++f) {
            if (only.Faces()[f].tag != tag && !only.IsFaceDeleted(f))
                only.MarkFaceDeleted(f);
        }
        std::vector<meshtest::Triangle> read = byMaterial[material];
        for (meshtest::Triangle& t : read) {
            // Each triangle is turned so that its smallest point comes first. Turning keeps the
            // winding, so a flipped face would still differ. Sorting the triangles afterwards
            // removes the influence of the order in the file.
            const int first = static_cast<int>(std::min_element(t.begin(), t.end(), meshtest::LessPoint) - t.begin());
            std::rotate(t.begin(), t.begin() + first, t.end());
        }
        std::sort(read.begin(), read.end(), [](const meshtest::Triangle& a, const meshtest::Triangle& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), meshtest::LessPoint);
        });
        EXPECT_TRUE(meshtest::SameSurface(read, meshtest::Surface(only))) << "material " << material;
    }
}

TEST(OuterReader, OwnReaderReadsTheWrittenObjBack)
{
    velmoratest::TempDir dir;
    const OrbMesh mesh = TexturedGrid(12);
    const std::string path = dir.File("back.obj");
    ASSERT_TRUE(vmesh::SaveObj(mesh, QString::fromStdString(path), false, false));
    OrbMesh read;
    ASSERT_TRUE(vmesh::LoadObj(read, path));
    EXPECT_EQ(read.Positions().size(), mesh.Positions().size());
    EXPECT_EQ(read.Normals().size(), mesh.Normals().size());
    EXPECT_EQ(read.TexCoords().size(), mesh.TexCoords().size());
    // The deleted face is not written, so the 288 triangles of the grid come back as 287, while
    // the point arrays above keep their full size.
    EXPECT_EQ(read.Faces().size(), mesh.LiveFaceCount());
    EXPECT_TRUE(meshtest::SameSurface(meshtest::Surface(read), meshtest::Surface(mesh)));
}

TEST(OuterReader, BinaryStlHoldsTheLiveFaces)
{
    velmoratest::TempDir dir;
    OrbMesh mesh;
    // Each call adds three vertices of its own, so face i has the vertices 3i to 3i + 2. That is
    // why vertex 13 below belongs to face 4.
    meshtest::AddLooseTriangle(mesh, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    meshtest::AddLooseTriangle(mesh, {0, 0, 1}, {0, 2, 1}, {2, 0, 1}); // wound the other way
    meshtest::AddLooseTriangle(mesh, {5, 5, 5}, {6, 6, 6}, {7, 7, 7});
    meshtest::AddLooseTriangle(mesh, {1, 1, 1}, {2, 1, 1}, {1, 2, 1});
    meshtest::AddLooseTriangle(mesh, {1, 1, 1}, {2, 1, 1}, {1, 2, 1});
    mesh.MarkFaceDeleted(3);
    mesh.MarkVertexDeleted(13); // face 4 loses a corner

    const std::string path = dir.File("model.stl");
    ASSERT_TRUE(vmesh::SaveStlBinary(mesh, QString::fromStdString(path)));
    const std::string bytes = ReadFile(path);
    // Of the five faces one is deleted and one has lost a corner, which leaves three facets and
    // 234 bytes.
    EXPECT_EQ(bytes.size(), 80u + 4u + 3u * 50u);

    std::string header;
    std::vector<StlFacet> facets;
    ASSERT_TRUE(ReadStl(bytes, header, facets));
    EXPECT_EQ(header.substr(0, 18), "Orbiquant STL Mesh");
    // The header is filled up with zero bytes: 18 characters of text and 62 zeros make the 80.
    EXPECT_EQ(header.substr(18), std::string(62, '\0'));
    ASSERT_EQ(facets.size(), 3u);
    // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), which has unit length
    // after scaling as (0, 0, 1). The second triangle runs the other way and gets the opposite
    // sign.
    EXPECT_TRUE(facets[0].normal == (Float3{0, 0, 1}));
    EXPECT_TRUE(facets[1].normal == (Float3{0, 0, -1}));
    // The three corners lie on one line, so the cross product is zero, and dividing it by its
    // length would give NaN.
    EXPECT_TRUE(facets[2].normal == (Float3{0, 0, 0})) << "a face without area gets a zero normal, not NaN";
    EXPECT_TRUE(facets[1].corner[1] == (Float3{0, 2, 1}));
    EXPECT_TRUE(facets[2].corner[2] == (Float3{7, 7, 7}));
}

TEST(OuterReader, StlOfAGridAndItsFailures)
{
    velmoratest::TempDir dir;
    const OrbMesh mesh = TexturedGrid(10); // 200 faces, one deleted
    const std::string path = dir.File("grid.stl");
    ASSERT_TRUE(vmesh::SaveStlBinary(mesh, QString::fromStdString(path)));
    std::string header;
    std::vector<StlFacet> facets;
    ASSERT_TRUE(ReadStl(ReadFile(path), header, facets));
    ASSERT_EQ(facets.size(), 199u);
    std::vector<meshtest::Triangle> read;
    for (const StlFacet& facet : facets) {
        // The tolerance allows for rounding when the normal is scaled to unit length.
        EXPECT_NEAR(vmesh::Length(facet.normal), 1.0f, 1e-6f);
        meshtest::Triangle t = {facet.corner[0], facet.corner[1], facet.corner[2]};
        // As in the OBJ test, the smallest point goes first and the triangles are sorted, so that
        // the order in the file does not matter but the winding does.
        const int first = static_cast<int>(std::min_element(t.begin(), t.end(), meshtest::LessPoint) - t.begin());
        std::rotate(t.begin(), t.begin() + first, t.end());
        read.push_back(t);
    }
    std::sort(read.begin(), read.end(), [](const meshtest::Triangle& a, const meshtest::Triangle& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), meshtest::LessPoint);
    });
    EXPECT_TRUE(meshtest::SameSurface(read, meshtest::Surface(mesh)));

    meshtest::ErrorCapture errors;
    // A missing folder, a full device and a null path each return false. Unlike SaveObj, the STL
    // writer leaves the message to its caller, so the return value is the one sign of failure.
    EXPECT_FALSE(vmesh::SaveStlBinary(mesh, QString::fromStdString(dir.File("missing/grid.stl"))));
    EXPECT_FALSE(vmesh::SaveStlBinary(mesh, "/dev/full"));
    EXPECT_FALSE(vmesh::SaveStlBinary(mesh, QString()));
    EXPECT_TRUE(errors.lines.empty()) << "STL failures are not reported";
}
