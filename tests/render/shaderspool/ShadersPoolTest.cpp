/*
 * Runs the shader pool on a real OpenGL context and judges it by what it returns, what it logs
 * and, for the depth gradient, by pixels read back. The fixture makes the manager, logger and pool
 * in that order, then diverts Qt's debug messages into a list from which Errors picks the error
 * texts. Tests that provoke several failures clear the list in between, so each check covers one
 * call. Without a DISPLAY the tests are skipped.
 */
#include "render/core/Logger.h"
#include "render/geometry/Geometry.h"
#include "render/geometrypool/BuiltInGeometries.h"
#include "render/shaderspool/ShadersPool.h"
#include "tests/render/support/OffscreenManager.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace VexaRender;

namespace {

// Qt's message handler is a plain function without user data, so it reaches the running fixture's
// list through this pointer; null means nothing is captured.
QStringList* g_debugLines = nullptr;

void CaptureDebugLines(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Messages of other types are dropped while this handler is installed, not passed on to the
    // previous one.
    if (g_debugLines && type == QtDebugMsg)
        g_debugLines->append(text);
}

class ShadersPoolGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp with pool still null, which TearDown takes as the sign that
        // no handler was installed.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(manager.Create());
        ASSERT_TRUE(manager.MakeCurrent());
        logger = std::make_unique<Logger>(&manager);
        pool = std::make_unique<ShadersPool>(&manager, logger.get());
        g_debugLines = &lines;
        previousHandler = qInstallMessageHandler(CaptureDebugLines);
    }

    void TearDown() override
    {
        if (!pool)
            return;
        // The handler goes back first, so nothing logged while the pool is destroyed reaches the
        // list.
        qInstallMessageHandler(previousHandler);
        g_debugLines = nullptr;
        // The pool was given the logger's raw pointer, so it goes before the logger; the manager
        // is a plain member and outlives both.
        pool.reset();
        logger.reset();
    }

    // Error texts logged after the "VexaRender ERROR!" heading.
    QStringList Errors() const
    {
        QStringList errors;
        // Stopping one short of the end skips a heading with no line after it. Lines of heading,
        // A, other, heading, B give A and B.
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == QStringLiteral("VexaRender ERROR!"))
                errors.append(lines[i + 1]);
        return errors;
    }

    OffscreenManager manager;
    std::unique_ptr<Logger> logger;
    std::unique_ptr<ShadersPool> pool;
    QStringList lines;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace

TEST_F(ShadersPoolGl, AllTenBuiltInsLink)
{
    pool->LoadBuiltIns();
    for (int index = 0; index < BuiltInProgramCount; ++index) {
        const auto program = pool->GetBuiltInProgram(index);
        ASSERT_TRUE(program) << index;
        EXPECT_TRUE(program->isLinked()) << index;
    }
    // The first index past the ten programs and one below 0 both give a null program.
    EXPECT_FALSE(pool->GetBuiltInProgram(10));
    EXPECT_FALSE(pool->GetBuiltInProgram(-1));
    // Checked after the two lookups out of range, so those must not log an error either.
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
    // The textured lit program takes the attributes meshes publish.
    const auto lit = pool->GetBuiltInProgram(BlinnTexturedProgram);
    // Qt returns -1 for a name that is not active in the linked program.
    EXPECT_GE(lit->attributeLocation("texCoord"), 0);
    EXPECT_GE(lit->uniformLocation("slot0"), 0);
}

TEST_F(ShadersPoolGl, MissingFileNamesTheFileThatFailed)
{
    velmoratest::TempDir dir;
    const QString vertex = QStringLiteral(":/VexaRender/Shaders/colored_vs.glsl");
    pool->LoadBuiltIns(); // registers the resources
    // The directory is new and nothing is written to it, so this path names no file.
    const QString missing = QString::fromStdString(dir.File("absent_ps.glsl"));
    lines.clear();
    EXPECT_FALSE(pool->LoadProgram(vertex, missing));
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("\"Can't load ") + missing + QStringLiteral("\"")});

    lines.clear();
    EXPECT_FALSE(pool->LoadProgram(missing, vertex));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(missing));
}

TEST_F(ShadersPoolGl, CompileAndLinkErrorsLogOnceAndGiveNothing)
{
    const QString vertex = QStringLiteral("#version 330 core\nin vec4 position;\nout vec3 shade;\n"
                                          "void main() { shade = position.xyz; gl_Position = position; }\n");
    // Compiles, but its input does not match the vertex output's type.
    const QString mismatched = QStringLiteral("#version 330 core\nin vec4 shade;\nout vec4 outPSColor;\n"
                                              "void main() { outPSColor = shade; }\n");
    EXPECT_FALSE(pool->CreateProgram(vertex, mismatched));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("\"ERROR at shader compilation or linking. MESSAGE: ")));
    // The prefix checked above is 50 characters long, so a size over 60 means that at least 11
    // more follow it.
    EXPECT_GT(Errors()[0].size(), 60) << "the linker's text follows";

    lines.clear();
    EXPECT_FALSE(pool->CreateProgram(vertex, QStringLiteral("not a shader")));
    // One error, not two: a failed compile must not be followed by a separate link error.
    EXPECT_EQ(Errors().size(), 1);

    const QString good = QStringLiteral("#version 330 core\nin vec3 shade;\nout vec4 outPSColor;\n"
                                        "void main() { outPSColor = vec4(shade, 1.0); }\n");
    const auto program = pool->CreateProgram(vertex, good);
    ASSERT_TRUE(program);
    // Index 0 also shows that the two failed programs took no place in the pool.
    EXPECT_EQ(pool->Add(QStringLiteral("mine"), program), 0);
    EXPECT_EQ(pool->Get(QStringLiteral("mine")), program);
    EXPECT_TRUE(pool->RemoveObject(program));
    EXPECT_EQ(pool->Count(), 0);
}

// Depths 1000, 100, 5000 and 0 mm through the gradient program with a
// range of 0.5 to 1.5 m. The gradient's red channel holds the texel index,
// so the colour read back tells where the gradient was sampled.
TEST_F(ShadersPoolGl, DepthGradientSamplesTheRangeAndBlacksOutNoDepth)
{
    pool->LoadBuiltIns();
    const auto program = pool->GetBuiltInProgram(FullscreenDepthGradientProgram);
    ASSERT_TRUE(program);
    QOpenGLExtraFunctions* gl = manager.Context()->extraFunctions();

    const uint16_t depths[4] = {1000, 100, 5000, 0};
    GLuint textures[2] = {};
    gl->glGenTextures(2, textures);
    gl->glBindTexture(GL_TEXTURE_2D, textures[0]);
    // Integer textures cannot be filtered linearly, and the default minifying filter needs mipmaps
    // that are not uploaded here; without these settings the texture would be incomplete.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, 4, 1, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT, depths);
    uint8_t gradient[256 * 4];
    for (int i = 0; i < 256; ++i) {
        gradient[i * 4] = static_cast<uint8_t>(i);
        // Texel 0 has red 0, so the constant green and blue are what tell a gradient colour from
        // the black of a missing depth.
        gradient[i * 4 + 1] = 10;
        gradient[i * 4 + 2] = 20;
        gradient[i * 4 + 3] = 255;
    }
    gl->glBindTexture(GL_TEXTURE_2D, textures[1]);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, gradient);

    const GeometryData quadData = BuiltInGeometryData(ScreenQuad);
    Geometry quad(&manager);
    ASSERT_TRUE(quad.Build(quadData.flags, quadData.vertexCount, quadData.vertices.constData(),
                           static_cast<int>(quadData.indices.size()), GL_UNSIGNED_INT, quadData.indices.data()));

    // As wide as the depth texture, so each depth lands on one pixel and the red of depth i is
    // pixels[i * 4].
    QOpenGLFramebufferObject fbo(4, 1);
    ASSERT_TRUE(fbo.bind());
    gl->glViewport(0, 0, 4, 1);
    // No expected pixel has this colour: one the quad missed would read green near 128, not 10 or
    // 0.
    gl->glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(program->bind());
    program->setUniformValue("slot0", 0);
    program->setUniformValue("slot1", 1);
    // The range's ends in metres. 1000 mm gives (1.0 - 0.5) / (1.5 - 0.5) = 0.5, which is texel
    // 0.5 * 256 = 128.
    program->setUniformValue("params0", 0.5f, 1.5f, 0.0f, 0.0f);
    program->setUniformValue("params1", 1.0f, 1.0f, 0.0f, 0.0f);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, textures[0]);
    gl->glActiveTexture(GL_TEXTURE1);
    gl->glBindTexture(GL_TEXTURE_2D, textures[1]);
    quad.Draw(GL_TRIANGLES, program);
    uint8_t pixels[4 * 4] = {};
    // Read before the release below, which binds another framebuffer.
    gl->glReadPixels(0, 0, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    fbo.release();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glDeleteTextures(2, textures);

    EXPECT_NEAR(pixels[0], 128, 1) << "1000 mm at 0.5";
    EXPECT_EQ(pixels[1], 10);
    // The lower clamp gives 0.02 * 256 = 5.12, so texel 5; the upper one gives 0.98 * 256 =
    // 250.88, so texel 250.
    EXPECT_NEAR(pixels[4], 5, 1) << "100 mm clamped to 0.02";
    EXPECT_NEAR(pixels[8], 250, 1) << "5000 mm clamped to 0.98";
    EXPECT_EQ(pixels[12], 0);
    EXPECT_EQ(pixels[13], 0);
    EXPECT_EQ(pixels[14], 0);
    EXPECT_EQ(pixels[15], 255) << "no depth: opaque black";
}
