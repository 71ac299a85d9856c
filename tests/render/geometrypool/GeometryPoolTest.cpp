/*
 * Checks the built-in shapes, from their raw vertex data to the objects a pool builds and draws.
 * The data tests and the name tests need no OpenGL, as a pool without a manager can still store
 * geometries under names. Generated meshes are tested for size and winding and then compared with
 * the stored resource files. The last tests build the shapes in a real context and draw a
 * two-colour texture to see which way up the screen quads show it.
 */
#include "render/geometrypool/BuiltInGeometries.h"
#include "render/geometrypool/BuiltInMeshes.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/geometry/Geometry.h"
#include "tests/render/support/OffscreenManager.h"

#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QVector3D>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace VexaRender;

namespace {

QVector3D PositionAt(const GeometryData& data, int vertex)
{
    // The stride comes from the data, so this works for any layout that starts with the position.
    // The vertex count must not be zero, so an empty shape cannot be passed.
    const int stride = data.vertices.size() / data.vertexCount;
    float p[3];
    // Copied out because the byte array promises no float alignment. A fourth position component,
    // if there is one, is ignored.
    std::memcpy(p, data.vertices.constData() + vertex * stride, sizeof p);
    return {p[0], p[1], p[2]};
}

struct Shape
{
    int index;
    int flags;
    int vertices;
    int indices;
};

TEST(BuiltInGeometries, FlagsAndCountsOfEveryShape)
{
    const Shape shapes[] = {
        {Plane, 26, 4, 6}, {Cube, 26, 24, 36}, {ScreenQuadFlipped, 18, 4, 6}, {Cylinder, 10, 384, 0},
        {AxisBox, 258, 24, 0}, {SquareOutline, 2, 8, 0}, {Circle, 2, 64, 0}, {UnitLine, 2, 2, 0},
        {ScreenQuad, 18, 4, 6},
    };
    for (const auto& s : shapes) {
        const GeometryData data = BuiltInGeometryData(s.index);
        // Only the stride is wanted here. Flags 26 give 40 bytes, so the plane's 4 vertices must
        // fill 160.
        int stride = 0;
        Geometry::LayoutFor(s.flags, stride);
        EXPECT_EQ(data.flags, s.flags) << s.index;
        EXPECT_EQ(data.vertexCount, s.vertices) << s.index;
        EXPECT_EQ(data.vertices.size(), s.vertices * stride) << s.index;
        EXPECT_EQ(static_cast<int>(data.indices.size()), s.indices) << s.index;
    }
    // The sphere has no data from this function, as its mesh is made elsewhere, and 11 is one past
    // the last index. Both come back empty.
    EXPECT_EQ(BuiltInGeometryData(Sphere).vertexCount, 0);
    EXPECT_EQ(BuiltInGeometryData(11).vertexCount, 0);
}

TEST(BuiltInGeometries, CylinderStartsAndEndsOnTheSameRimPoint)
{
    const GeometryData cylinder = BuiltInGeometryData(Cylinder);
    // Vertices 0 and 383 are the first and last of 384, so equal positions mean that the wall
    // closes without a gap. The tolerance on x and z allows for rounding.
    for (const QVector3D& p : {PositionAt(cylinder, 0), PositionAt(cylinder, 383)}) {
        EXPECT_NEAR(p.x(), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(p.y(), 1.0f);
        EXPECT_NEAR(p.z(), 0.0f, 1e-5f);
    }
}

TEST(BuiltInGeometries, AxisBoxEdgesAreRedGreenBlue)
{
    const GeometryData box = BuiltInGeometryData(AxisBox);
    auto colourOf = [&](int vertex) {
        // Flags 258 are 0x2 | 0x100: 16 bytes of position, then 4 of colour, so a vertex takes 20
        // bytes and its colour starts at byte 16.
        const auto* rgba = reinterpret_cast<const uint8_t*>(box.vertices.constData() + vertex * 20 + 16);
        return std::vector<int>(rgba, rgba + 4);
    };
    // The 24 vertices are 12 edges of two ends, four edges to each axis, so the axes start at
    // vertices 0, 8 and 16.
    EXPECT_EQ(colourOf(0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(colourOf(8), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(colourOf(16), (std::vector<int>{0, 0, 255, 255}));
    // The first y edge runs from A up to E.
    EXPECT_EQ(PositionAt(box, 8), QVector3D(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(PositionAt(box, 9), QVector3D(-0.5f, 0.5f, -0.5f));
}

// Every triangle turns counter-clockwise seen from outside: its winding
// agrees with its vertices' normals.
void ExpectOutwardWinding(const BinaryMesh& mesh)
{
    auto at = [](const std::vector<float>& v, uint32_t i) { return QVector3D(v[3 * i], v[3 * i + 1], v[3 * i + 2]); };
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // The cross product of two edges points at a viewer who sees a, b, c run
        // counter-clockwise. A triangle without area gives zero and fails as well, since the test
        // is strictly greater. Only the first vertex's normal is compared.
        const QVector3D face = QVector3D::crossProduct(at(mesh.positions, b) - at(mesh.positions, a),
                                                       at(mesh.positions, c) - at(mesh.positions, a));
        EXPECT_GT(QVector3D::dotProduct(face, at(mesh.normals, a)), 0.0f) << "triangle " << t / 3;
    }
}

TEST(BuiltInMeshes, SphereAndArrowCountsShapesAndWinding)
{
    const BinaryMesh sphere = MakeSphereMesh();
    // 3840 indices are 1280 triangles with 1920 shared edges, and 642 - 1920 + 1280 = 2, as for
    // any closed sphere-like surface. Duplicated vertices along a seam would break this count.
    EXPECT_EQ(sphere.PositionCount(), 642);
    EXPECT_EQ(sphere.indices.size(), 3840u);
    for (size_t i = 0; i < sphere.positions.size(); i += 3)
        EXPECT_NEAR(QVector3D(sphere.positions[i], sphere.positions[i + 1], sphere.positions[i + 2]).length(), 1.0f,
                    1e-5f);
    ExpectOutwardWinding(sphere);

    const BinaryMesh arrow = MakeArrowMesh();
    EXPECT_EQ(arrow.PositionCount(), 42);
    EXPECT_EQ(arrow.indices.size(), 72u);
    // The bounds start inside out so that the first point replaces them. This works as long as the
    // arrow stays within -1 to 1.
    QVector3D low(1, 1, 1), high(-1, -1, -1);
    for (size_t i = 0; i < arrow.positions.size(); i += 3) {
        const QVector3D p(arrow.positions[i], arrow.positions[i + 1], arrow.positions[i + 2]);
        low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    }
    EXPECT_EQ(low, QVector3D(-0.1f, 0.0f, -0.3f));
    EXPECT_EQ(high, QVector3D(0.1f, 0.02f, 0.0f));
    ExpectOutwardWinding(arrow);
    for (float uv : arrow.texCoords)
        EXPECT_EQ(uv, 0.0f);
}

TEST(BuiltInMeshes, StoredResourcesMatchTheGenerator)
{
    GeometryPool pool(nullptr);
    pool.LoadBuiltIns(); // registers the resources; nothing builds without a manager
    for (const auto& [path, bytes] : {std::make_pair(":/VexaRender/Meshes/sphere.bin", MakeSphereMesh().Serialize()),
                                      std::make_pair(":/VexaRender/Meshes/arrow3D.bin", MakeArrowMesh().Serialize())}) {
        QFile file(QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        // The files must match byte for byte, so a change to a generator or to Serialize also
        // means writing them again. EXPECT_TRUE keeps a mismatch from printing both arrays.
        EXPECT_TRUE(file.readAll() == bytes) << path << ": run meshgen render/geometrypool/Meshes";
    }
}

TEST(GeometryPoolNames, AddRemoveAndFind)
{
    GeometryPool pool(nullptr);
    auto a = pool.NewGeometry(), b = pool.NewGeometry();
    EXPECT_EQ(pool.Add("b", a), 0);
    // The result is the number of stored names less one, not a place in name order: "a" sorts
    // before "b" and still gets 1. Replacing "b" leaves the count at two, so that gives 1 again.
    EXPECT_EQ(pool.Add("a", a), 1);
    EXPECT_EQ(pool.Add("b", b), 1); // replaces under a used name
    EXPECT_EQ(pool.Get("b"), b);
    EXPECT_EQ(pool.Add("c", a), 2);
    // Stored under "a" and "c": only the smaller name goes.
    EXPECT_TRUE(pool.RemoveObject(a));
    EXPECT_FALSE(pool.Get("a"));
    EXPECT_EQ(pool.Get("c"), a);
    EXPECT_TRUE(pool.RemoveByName("c"));
    EXPECT_FALSE(pool.RemoveByName("c"));
    // Its last name went with "c", so the object is no longer found. Only "b" is left for the
    // count.
    EXPECT_FALSE(pool.RemoveObject(a));
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_FALSE(pool.Get("missing"));
}

const char* kVertexShader = R"(
#version 120
attribute vec4 position;
attribute vec2 texCoord;
varying vec2 uv;
void main() { uv = texCoord; gl_Position = position; }
)";

const char* kFragmentShader = R"(
#version 120
uniform sampler2D image;
varying vec2 uv;
void main() { gl_FragColor = texture2D(image, uv); }
)";

class GeometryPoolGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(manager.Create());
        ASSERT_TRUE(manager.MakeCurrent());
        pool = std::make_unique<GeometryPool>(&manager);
        pool->LoadBuiltIns();
    }
    void TearDown() override
    {
        // The pool's buffers have to be deleted with their context current. After a skipped SetUp
        // both the context and the pool are null, and the reset does nothing.
        if (manager.Context())
            manager.MakeCurrent();
        pool.reset();
    }
    OffscreenManager manager;
    std::unique_ptr<GeometryPool> pool;
};

TEST_F(GeometryPoolGl, BuildsElevenBuiltIns)
{
    for (int i = 0; i < BuiltInGeometryCount; ++i)
        EXPECT_TRUE(pool->GetBuiltInGeometry(i)) << i;
    // The valid indices are 0 to 10, so these two lie just outside.
    EXPECT_FALSE(pool->GetBuiltInGeometry(11));
    EXPECT_FALSE(pool->GetBuiltInGeometry(-1));
    // The counts are read from the concrete class. These raw pointers do not own anything and rely
    // on the pool to keep the geometries.
    auto* sphere = dynamic_cast<Geometry*>(pool->GetBuiltInGeometry(Sphere).get());
    auto* arrow = dynamic_cast<Geometry*>(pool->GetBuiltInGeometry(Arrow).get());
    auto* cylinder = dynamic_cast<Geometry*>(pool->GetBuiltInGeometry(Cylinder).get());
    ASSERT_TRUE(sphere && arrow && cylinder);
    EXPECT_EQ(sphere->VertexCount(), 642);
    EXPECT_EQ(sphere->IndexCount(), 3840);
    EXPECT_EQ(arrow->VertexCount(), 42);
    EXPECT_EQ(arrow->IndexCount(), 72);
    EXPECT_EQ(cylinder->VertexCount(), 384);
    EXPECT_FALSE(cylinder->HasIndexBuffer());
}

TEST_F(GeometryPoolGl, ScreenQuadsShowATextureUprightAndUpsideDown)
{
    QOpenGLFunctions* gl = manager.Functions();
    // Two texture rows: row 0 red, row 1 blue.
    const uint8_t texels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The texture has no mipmaps, and OpenGL's default minifying filter would make it incomplete
    // without them. Nearest sampling also keeps red and blue from blending.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

    auto program = std::make_shared<QOpenGLShaderProgram>();
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    ASSERT_TRUE(program->link());
    QOpenGLFramebufferObject fbo(8, 8);
    // Bottom row of the picture read back from the framebuffer.
    auto bottomColour = [&](int index) {
        fbo.bind();
        gl->glViewport(0, 0, 8, 8);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        program->bind();
        // Sampler value 0 names texture unit 0, the one activated on the next line.
        program->setUniformValue("image", 0);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        pool->GetBuiltInGeometry(index)->Draw(GL_TRIANGLES, program);
        uint8_t pixel[4] = {};
        // Row 0 is the bottom one here, unlike in a QImage. The read must come before the release,
        // while the framebuffer is still bound.
        gl->glReadPixels(4, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        fbo.release();
        return QColor(pixel[0], pixel[1], pixel[2]);
    };
    // Upright: texture row 0 at the bottom of the picture, as OpenGL lays
    // textures; flipped: row 0 at the top.
    EXPECT_EQ(bottomColour(ScreenQuad), QColor(Qt::red));
    EXPECT_EQ(bottomColour(ScreenQuadFlipped), QColor(Qt::blue));
    // The texture is a raw name that nothing owns, so it is deleted by hand while the context is
    // still current.
    gl->glDeleteTextures(1, &texture);
}

} // namespace
