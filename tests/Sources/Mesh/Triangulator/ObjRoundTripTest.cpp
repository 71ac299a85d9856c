// The developer console's path: an OBJ from another writer, its x-z plane
// triangulated and saved, and read back by another reader.
#include "Sources/Mesh/Triangulator/DelaunayTriangulator.h"

#include "tests/Sources/Mesh/Triangulator/TriangulationChecks.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

using triangulator::DelaunayTriangulator;
using namespace trianglecheck;

namespace {

// A wavy height field over a jittered 20 x 20 grid in the x-z plane.
void WriteHeightField(const std::string& path, int n)
{
    // The OFF header gives vertices, faces and edges: n = 20 makes 400 vertices and 2 * 19 * 19 =
    // 722 triangles, with the edge count left at 0.
    std::ofstream out(path);
    out << "OFF\n" << n * n << ' ' << 2 * (n - 1) * (n - 1) << " 0\n";
    for (int r = 0; r < n; ++r) {
        // The jitter stays below half a cell, so neighbours keep their order. In an unjittered
        // grid the four corners of a cell lie on one circle and either diagonal is Delaunay, so
        // the comparison with CGAL could differ without an error.
        for (int c = 0; c < n; ++c)
            out << c + 0.1 * ((r * 7 + c * 3) % 5) << ' ' << std::sin(c * r * 0.3) << ' '
                << r + 0.07 * ((r * 3 + c * 11) % 7) << '\n';
    }
    for (int r = 0; r + 1 < n; ++r) {
        for (int c = 0; c + 1 < n; ++c) {
            // For n = 20 the first cell gives the triangles 0 1 21 and 0 21 20.
            const int a = r * n + c;
            out << "3 " << a << ' ' << a + 1 << ' ' << a + n + 1 << "\n3 " << a << ' ' << a + n + 1 << ' ' << a + n << '\n';
        }
    }
}

} // namespace

TEST(ObjRoundTripTest, AssimpObjTriangulatedOnXzReadsBackInTinyObjLoader)
{
    QTemporaryDir dir;
    const std::string off = dir.filePath("field.off").toStdString();
    const std::string obj = dir.filePath("field.obj").toStdString();
    WriteHeightField(off, 20);
    const std::string command = "assimp export '" + off + "' '" + obj + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "assimp (assimp-utils) could not write the OBJ";

    DelaunayTriangulator store(QString::fromStdString(obj), 1);
    // The index comparisons below rely on the vertices coming through the export neither merged
    // nor split.
    ASSERT_EQ(store.VertexCount(), 400);
    ASSERT_TRUE(store.Run());
    EXPECT_EQ(LiveEdges(store), CgalDelaunayEdges(store));
    const QString result = dir.filePath("delaunay.obj");
    ASSERT_TRUE(store.SaveObj(result, 1));

    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(result.toStdString())) << reader.Error();
    const auto& attrib = reader.GetAttrib();
    ASSERT_EQ(attrib.vertices.size(), 3u * 400u);
    ASSERT_EQ(reader.GetShapes().size(), 1u);
    const auto& mesh = reader.GetShapes()[0].mesh;
    EXPECT_EQ(static_cast<int>(mesh.num_face_vertices.size()), LiveTriangleCount(store));
    // The store's y is the file's z, and the saved height is 0 because only the plane is kept.
    for (int i = 0; i < 400; ++i) {
        EXPECT_NEAR(attrib.vertices[3 * i], store.GetVertexPosition(i).x, 1e-6);
        EXPECT_EQ(attrib.vertices[3 * i + 1], 0.0f);
        EXPECT_NEAR(attrib.vertices[3 * i + 2], store.GetVertexPosition(i).y, 1e-6);
    }
    // The faces are the live triangles, in order, 1-based in the file.
    size_t face = 0;
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        // tinyobjloader has already turned the file's indices into 0-based ones, so they compare
        // directly with the store's.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(mesh.indices[3 * face + k].vertex_index, store.GetTriangleVertex(t, k));
        // Advances for live triangles only, while t also passes over deleted slots.
        ++face;
    }
}
