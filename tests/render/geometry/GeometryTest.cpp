/*
 * Checks how vertex flags become an interleaved layout, and how a geometry uploads and draws its
 * buffers. The layout tests are pure arithmetic and need no context. The OpenGL tests build a
 * triangle or square, draw it into a small offscreen target and look at a few chosen pixels. Two
 * programs with swapped attribute locations show whether the attribute bindings follow the program
 * in use and are made again after a rebuild.
 */
#include "render/geometry/Geometry.h"
#include "tests/render/support/OffscreenManager.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

using VexaRender::Geometry;

namespace {

// One set of flags with its expected layout. Entry i of offsets and of components describe the
// same attribute, so both lists must have the same length.
struct LayoutCase
{
    const char* name;
    int flags;
    int stride;
    std::vector<int> offsets;
    std::vector<int> components;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LayoutCase.
// Without it a failing case would print as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeometryLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// One vertex of the coloured triangles: position then RGBA bytes (flags
// 0x1 | 0x100).
struct ColouredVertex
{
    // Three floats take 12 bytes and the colour 4, which gives the stride of 16 that the flags
    // promise.
    float x, y, z;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(ColouredVertex) == 16, "interleaved as the layout says");

const char* kVertexShader = R"(
#version 120
attribute vec3 position;
attribute vec4 vertexColor;
varying vec4 colour;
void main() { colour = vertexColor; gl_Position = vec4(position, 1.0); }
)";

const char* kFragmentShader = R"(
#version 120
varying vec4 colour;
void main() { gl_FragColor = colour; }
)";

class GeometryGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(manager.Create());
        ASSERT_TRUE(manager.MakeCurrent());
        // Creating the framebuffer and the programs needs the context made current just above.
        fbo = std::make_unique<QOpenGLFramebufferObject>(kSize, kSize);
        ASSERT_TRUE(fbo->isValid());
        // Two programs that place the same attributes at opposite locations.
        programA = MakeProgram(0, 1);
        programB = MakeProgram(1, 0);
        ASSERT_TRUE(programA && programB);
    }

    void TearDown() override
    {
        // After a skipped SetUp there is no context and nothing was created.
        if (!manager.Context())
            return;
        manager.MakeCurrent();
        programA.reset();
        programB.reset();
        fbo.reset();
    }

    std::shared_ptr<QOpenGLShaderProgram> MakeProgram(int positionLocation, int colourLocation)
    {
        auto program = std::make_shared<QOpenGLShaderProgram>();
        program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
        program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
        // Locations chosen here take effect at the next link, so both calls must come before it.
        program->bindAttributeLocation("position", positionLocation);
        program->bindAttributeLocation("vertexColor", colourLocation);
        // Null stands for a failed link or a position placed elsewhere, and SetUp stops on it.
        if (!program->link() || program->attributeLocation("position") != positionLocation)
            return nullptr;
        return program;
    }

    // Clears the target, draws the geometry with the program and returns the
    // picture.
    QImage DrawWith(Geometry& geometry, const std::shared_ptr<QOpenGLShaderProgram>& program, int mode)
    {
        // ASSERT_TRUE would not compile here, as it can only return from a void function.
        EXPECT_TRUE(manager.MakeCurrent());
        fbo->bind();
        QOpenGLFunctions* gl = manager.Functions();
        gl->glViewport(0, 0, kSize, kSize);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        program->bind();
        // The program is already bound; it is also passed in so the geometry can look up its
        // attribute locations.
        geometry.Draw(mode, program);
        program->release();
        gl->glFinish();
        // The image has row 0 at the top, while OpenGL counts rows from the bottom. The sample
        // points below use the image's order.
        QImage image = fbo->toImage();
        fbo->release();
        return image;
    }

    static std::vector<ColouredVertex> Triangle(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // Covers the centre of the target, leaves the top-right corner free.
        return {{-0.9f, -0.9f, 0, r, g, b, 255}, {0.9f, -0.9f, 0, r, g, b, 255}, {-0.9f, 0.9f, 0, r, g, b, 255}};
    }

    // Pixel (21, 42) lies near (-0.33, -0.33) in clip space, inside the triangle's diagonal x + y
    // = 0. Outside samples (62, 1), near (0.95, 0.95), beyond the 0.9 corners. UpperRight samples
    // (42, 21), near (0.33, 0.33), which a square covers and the triangle does not.
    static QRgb Inside(const QImage& image) { return image.pixel(kSize / 3, kSize * 2 / 3); }
    static QRgb Outside(const QImage& image) { return image.pixel(kSize - 2, 1); }
    // Inside the square of the corners, beyond the triangle's diagonal.
    static QRgb UpperRight(const QImage& image) { return image.pixel(kSize * 2 / 3, kSize / 3); }

    static constexpr int kSize = 64;
    // Declared before the objects that live in its context, so it is destroyed after them.
    OffscreenManager manager;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::shared_ptr<QOpenGLShaderProgram> programA;
    std::shared_ptr<QOpenGLShaderProgram> programB;
};

} // namespace

TEST_P(GeometryLayout, StrideAndOffsetsFollowTheFlags)
{
    const LayoutCase& c = GetParam();
    int stride = -1;
    const std::vector<Geometry::Attribute> attributes = Geometry::LayoutFor(c.flags, stride);
    EXPECT_EQ(stride, c.stride);
    ASSERT_EQ(attributes.size(), c.offsets.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        EXPECT_EQ(attributes[i].offset, c.offsets[i]) << i;
        EXPECT_EQ(attributes[i].components, c.components[i]) << i;
    }
}

// Flags 26 are 2 + 8 + 16: four floats at 0, four at 16 and two at 32, so the stride is 40. In
// "Everything", nine bits give seven attributes, because the three-component position and normal
// win over the four-component ones: 12 + 12 + 32 + 4 = 60. The case names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, GeometryLayout,
    ::testing::Values(LayoutCase{"PositionNormalTexCoord", 0x1 | 0x4 | 0x10, 32, {0, 12, 24}, {3, 3, 2}},
                      LayoutCase{"ThreeComponentPositionWins", 0x3, 12, {0}, {3}},
                      LayoutCase{"ColourOnly", 0x100, 4, {0}, {4}},
                      LayoutCase{"MeshVertices", 26, 40, {0, 16, 32}, {4, 4, 2}},
                      LayoutCase{"WireframePositions", 2, 16, {0}, {4}},
                      LayoutCase{"Everything", 0x1FF, 12 + 12 + 8 * 4 + 4, {0, 12, 24, 32, 40, 48, 56}, {3, 3, 2, 2, 2, 2, 4}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(GeometryLayoutNames, NamesAndTypes)
{
    int stride = 0;
    // Uses the four-component position and normal flags, which must give the same names as the
    // three-component ones.
    const auto attributes = Geometry::LayoutFor(0x2 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100, stride);
    const char* names[] = {"position", "normal", "texCoord", "texCoord2", "texCoord3", "texCoord4", "vertexColor"};
    ASSERT_EQ(attributes.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(attributes[i].name, QString::fromLatin1(names[i]));
    EXPECT_EQ(attributes[0].glType, GL_FLOAT);
    EXPECT_EQ(attributes[6].glType, GL_UNSIGNED_BYTE);
}

TEST(GeometryWithoutContext, BuildFailsAndDrawDoesNothing)
{
    OffscreenManager manager; // never created: no context to make current
    Geometry geometry(&manager);
    const float vertex[3] = {0, 0, 0};
    EXPECT_FALSE(geometry.Build(0x1, 1, vertex, 0, 0, nullptr));
    EXPECT_EQ(geometry.Stride(), 0);
    // The program was never linked, so Draw has to return before it uses it.
    geometry.Draw(GL_TRIANGLES, std::make_shared<QOpenGLShaderProgram>());
    Geometry orphan(nullptr);
    EXPECT_FALSE(orphan.Build(0x1, 1, vertex, 0, 0, nullptr));
}

TEST_F(GeometryGl, EmptyInputSucceedsAndKeepsTheBuffers)
{
    Geometry geometry(&manager);
    const auto triangle = Triangle(255, 0, 0);
    ASSERT_TRUE(geometry.Build(0x1 | 0x100, 3, triangle.data(), 0, 0, nullptr));
    // Each of these three calls lacks something: the data, the vertices or the flags. Flags 0x1 |
    // 0x4 would give a stride of 24, so 16 below proves that the first layout was kept.
    EXPECT_TRUE(geometry.Build(0x1 | 0x4, 3, nullptr, 0, 0, nullptr));
    EXPECT_TRUE(geometry.Build(0x1 | 0x4, 0, triangle.data(), 0, 0, nullptr));
    EXPECT_TRUE(geometry.Build(0, 3, triangle.data(), 0, 0, nullptr));
    EXPECT_EQ(geometry.Stride(), 16);
    EXPECT_EQ(geometry.VertexCount(), 3);
    // 3 vertices x 16 bytes.
    EXPECT_EQ(geometry.VertexBufferBytes(), 48);
    EXPECT_EQ(qRed(Inside(DrawWith(geometry, programA, GL_TRIANGLES))), 255);
}

TEST_F(GeometryGl, IndexBufferHoldsCountTimesTheTypeSize)
{
    struct IndexCase
    {
        int type;
        int size;
    };
    const std::uint32_t indices[6] = {0, 1, 2, 2, 1, 0};
    const auto triangle = Triangle(0, 0, 255);
    for (const IndexCase c : {IndexCase{GL_UNSIGNED_BYTE, 1}, IndexCase{GL_UNSIGNED_SHORT, 2}, IndexCase{GL_UNSIGNED_INT, 4}}) {
        Geometry geometry(&manager);
        // Five of the six indices are passed, so the sizes are 5, 10 and 20 bytes. The array holds
        // 24, enough for the widest type. Nothing is drawn, so reading the 32-bit values as
        // narrower types does no harm.
        ASSERT_TRUE(geometry.Build(0x1 | 0x100, 3, triangle.data(), 5, c.type, indices));
        EXPECT_EQ(geometry.IndexBufferBytes(), 5 * c.size) << c.type;
        EXPECT_EQ(geometry.IndexType(), c.type);
    }
    Geometry withoutIndexData(&manager);
    // A count and type without data still build, but leave the geometry unindexed.
    ASSERT_TRUE(withoutIndexData.Build(0x1 | 0x100, 3, triangle.data(), 3, GL_UNSIGNED_INT, nullptr));
    EXPECT_FALSE(withoutIndexData.HasIndexBuffer());
}

TEST_F(GeometryGl, DrawsRightWithProgramsOfDifferentLocations)
{
    Geometry geometry(&manager);
    const auto red = Triangle(255, 0, 0);
    ASSERT_TRUE(geometry.Build(0x1 | 0x100, 3, red.data(), 0, 0, nullptr));

    const QImage first = DrawWith(geometry, programA, GL_TRIANGLES);
    EXPECT_EQ(Inside(first), qRgb(255, 0, 0));
    EXPECT_EQ(Outside(first), qRgb(0, 0, 0));
    DrawWith(geometry, programA, GL_TRIANGLES);
    EXPECT_EQ(geometry.BindingCount(), 1) << "the same program binds once";

    // Program B swaps locations 0 and 1, so bindings left from A would feed colours in as
    // positions.
    EXPECT_EQ(Inside(DrawWith(geometry, programB, GL_TRIANGLES)), qRgb(255, 0, 0));
    EXPECT_EQ(Inside(DrawWith(geometry, programA, GL_TRIANGLES)), qRgb(255, 0, 0)) << "switching back";
    // A, then B, then A again makes three. Only the latest program is remembered, so switching
    // back binds anew.
    EXPECT_EQ(geometry.BindingCount(), 3);

    // A rebuild makes a new vertex array object: the last program's bindings
    // must be made again in it.
    const auto green = Triangle(0, 255, 0);
    ASSERT_TRUE(geometry.Build(0x1 | 0x100, 3, green.data(), 0, 0, nullptr));
    // A was also the last program before the rebuild. If the geometry still took it as bound, it
    // would skip the bindings the new vertex array needs.
    EXPECT_EQ(Inside(DrawWith(geometry, programA, GL_TRIANGLES)), qRgb(0, 255, 0));
    EXPECT_EQ(Inside(DrawWith(geometry, programB, GL_TRIANGLES)), qRgb(0, 255, 0));
}

TEST_F(GeometryGl, IndexedDrawUsesTheIndices)
{
    // Four corners of a square; the indices pick the lower-left triangle.
    const std::vector<ColouredVertex> corners = {{-0.9f, -0.9f, 0, 255, 255, 0, 255},
                                                 {0.9f, -0.9f, 0, 255, 255, 0, 255},
                                                 {0.9f, 0.9f, 0, 255, 255, 0, 255},
                                                 {-0.9f, 0.9f, 0, 255, 255, 0, 255}};
    // Corner 2, the upper right, is left out. Drawing the first three vertices in order would
    // include it, so the picture tells whether the indices were used.
    const std::uint16_t lowerLeft[3] = {0, 1, 3};
    Geometry geometry(&manager);
    ASSERT_TRUE(geometry.Build(0x1 | 0x100, 4, corners.data(), 3, GL_UNSIGNED_SHORT, lowerLeft));
    const QImage indexed = DrawWith(geometry, programB, GL_TRIANGLES);
    EXPECT_EQ(Inside(indexed), qRgb(255, 255, 0));
    EXPECT_EQ(UpperRight(indexed), qRgb(0, 0, 0)) << "the upper-right corner is not indexed";

    Geometry plain(&manager);
    ASSERT_TRUE(plain.Build(0x1 | 0x100, 4, corners.data(), 0, 0, nullptr));
    // The fan makes triangles 0, 1, 2 and 0, 2, 3, which together fill the square.
    const QImage strip = DrawWith(plain, programB, GL_TRIANGLE_FAN);
    EXPECT_EQ(UpperRight(strip), qRgb(255, 255, 0)) << "all four vertices drawn";
}
