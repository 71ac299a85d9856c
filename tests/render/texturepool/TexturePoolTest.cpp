/*
 * Checks the built-in pictures and the pool that turns pictures into GL textures and keeps them by
 * index or name. The image tests need no GL: they probe telling pixels of the generated pictures
 * and compare them with the stored resources. The GL tests run on an offscreen context, upload
 * pictures and read level 0 back through a framebuffer to compare it with Qt's own conversion. One
 * check runs in a child process because it depends on which threads exist, and the last test uses
 * a pool whose manager was never created.
 */
#include "render/texturepool/TexturePool.h"
#include "tests/render/support/OffscreenManager.h"
#include "tests/support/ChildTest.h"
#include "tests/support/ProcessThreads.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace VexaRender;

namespace {

// One probe: the picture's index, its full size, the pixel to look at and roughly the colour
// there.
struct Expected
{
    int index;
    QSize size;
    QPoint at;
    QRgb colour;
};

// Alpha is ignored, and a difference equal to the tolerance still passes: with 60, a red of 195 is
// near 255 and 194 is not.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture formats a texture reaches the pool in: decoded files (BMP and
// JPEG as RGB32, PNG with or without alpha, grey, 16-bit or palette) and the
// meshes' own RGBA8888. 700 x 300 puts every one of them with a byte a pixel
// or more over the size at which Qt hands a conversion to its thread pool.
const QImage::Format UploadedFormats[] = {
    QImage::Format_RGB32,        QImage::Format_ARGB32,      QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB888,       QImage::Format_Indexed8,    QImage::Format_Grayscale8,
    QImage::Format_Grayscale16,  QImage::Format_RGBA64,      QImage::Format_Mono,
    QImage::Format_RGBA8888,
};

// Every byte drawn at random (a palette of every index's own colour), so a
// row or channel out of place shows.
QImage NoisyImage(QImage::Format format, unsigned seed)
{
    QImage image(700, 300, format);
    // mt19937 gives the same sequence for a seed on every platform, so a failing picture can be
    // made again from its format and seed.
    std::mt19937 random(seed);
    // Pixels of these formats are indices into a colour table. Two entries for one-bit pixels and
    // 256 for byte pixels give each random index a colour, with a random alpha as well.
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QVector<QRgb> palette(format == QImage::Format_Mono ? 2 : 256);
        for (QRgb& colour : palette)
            colour = static_cast<QRgb>(random());
        image.setColorTable(palette);
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        // bytesPerLine counts row padding and unused channels too, so an RGB32 pixel gets a random
        // fourth byte. Qt's conversion makes such pixels opaque, and an upload that copied that
        // byte would differ.
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x)
            row[x] = static_cast<uchar>(random());
    }
    return image;
}

// The texture's level 0 as RGBA bytes, row by row from the first uploaded.
QByteArray ReadBack(QOpenGLFunctions* gl, QOpenGLTexture& texture)
{
    // The caller's framebuffer binding is saved here and put back at the end, so reading does not
    // redirect later drawing.
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.textureId(), 0);
    QByteArray bytes;
    // An incomplete framebuffer gives an empty result, which the caller catches by its size check.
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        bytes.resize(texture.width() * texture.height() * 4);
        // Rows follow one another without gaps, the same layout PackedBytes builds.
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl->glDeleteFramebuffers(1, &framebuffer);
    return bytes;
}

// Expects four bytes a pixel, so callers convert first. Rows are copied one at a time to leave out
// any padding after the pixels.
QByteArray PackedBytes(const QImage& image)
{
    QByteArray bytes;
    const int rowBytes = image.width() * 4;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    return bytes;
}

} // namespace

TEST(BuiltInTextureImages, SizesAndTellingPixels)
{
    // The checkerboard probes fit squares of 8 pixels: x = 8 starts the second square, which is
    // black, and (63, 63) lies in square 7, 7, of the same colour as square 0, 0.
    const Expected cases[] = {
        {HueGradientTexture, {256, 128}, {0, 64}, qRgb(255, 0, 0)},
        {HueGradientTexture, {256, 128}, {47, 3}, qRgb(255, 255, 0)}, // 60 degrees: yellow
        {HueGradientTexture, {256, 128}, {255, 127}, qRgb(255, 0, 140)},    // ~325 degrees
        {GreyGradientTexture, {256, 128}, {0, 0}, qRgb(0, 0, 0)},
        {GreyGradientTexture, {256, 128}, {255, 127}, qRgb(255, 255, 255)},
        {BlueYellowGradientTexture, {256, 128}, {0, 10}, qRgb(0, 0, 255)},
        {BlueYellowGradientTexture, {256, 128}, {255, 10}, qRgb(255, 255, 0)},
        {WhiteTexture, {64, 64}, {31, 31}, qRgb(255, 255, 255)},
        {BlackTexture, {64, 64}, {31, 31}, qRgb(0, 0, 0)},
        {CheckerboardTexture, {64, 64}, {0, 0}, qRgb(255, 255, 255)},
        {CheckerboardTexture, {64, 64}, {8, 0}, qRgb(0, 0, 0)},
        {CheckerboardTexture, {64, 64}, {63, 63}, qRgb(255, 255, 255)},
        {UvTestTexture, {64, 64}, {63, 0}, qRgb(255, 255, 255)},
        {UvTestTexture, {64, 64}, {5, 30}, qRgb(0, 255, 0)},  // green band near the left
        {UvTestTexture, {64, 64}, {40, 58}, qRgb(255, 0, 0)}, // red band near the bottom
    };
    for (const Expected& c : cases) {
        const QImage image = MakeBuiltInTextureImage(c.index);
        EXPECT_EQ(image.size(), c.size) << c.index;
        EXPECT_FALSE(image.hasAlphaChannel()) << c.index;
        EXPECT_TRUE(Near(image.pixel(c.at), c.colour, 60)) << c.index << " at " << c.at.x() << "," << c.at.y()
                                                            << ": " << QColor(image.pixel(c.at)).name().toStdString();
    }
    // Index 7 is one past the last picture and -1 one before the first; the answers are a null
    // image and an empty name.
    EXPECT_TRUE(MakeBuiltInTextureImage(7).isNull());
    EXPECT_TRUE(BuiltInTextureFileName(-1).isEmpty());
}

TEST(BuiltInTextureImages, StoredResourcesAreTheGeneratorsOutput)
{
    // Makes sure the resources are registered even when they are linked from a static library,
    // where the linker may drop their initialiser. The ":/" paths would then not open.
    Q_INIT_RESOURCE(render_textures);
    for (int index = 0; index < BuiltInTextureCount; ++index) {
        const QString path = QStringLiteral(":/VexaRender/Textures/") + BuiltInTextureFileName(index);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        // A BMP header keeps the bits per pixel as two bytes at offset 28, so 30 bytes must be
        // there before that field is read.
        ASSERT_GE(bytes.size(), 30);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24) << "24 bits per pixel";
        // QImage's comparison also looks at the pixel format, so both sides are brought to RGB888
        // to compare the pixels.
        const QImage stored = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(stored, MakeBuiltInTextureImage(index).convertToFormat(QImage::Format_RGB888))
            << "run texgen render/texturepool/Textures after a change";
    }
}

// Gives each test a current offscreen context and a pool of its own. A skip or a failed assertion
// in SetUp keeps the test body from running, so the bodies can use pool without checking it.
class TexturePoolGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(manager.Create());
        ASSERT_TRUE(manager.MakeCurrent());
        pool = std::make_unique<TexturePool>(&manager);
    }

    OffscreenManager manager;
    // Declared after manager and so destroyed before it: the pool's textures go while the manager
    // still exists.
    std::unique_ptr<TexturePool> pool;
};

TEST_F(TexturePoolGl, SevenBuiltInsLoadWithoutMipmaps)
{
    pool->LoadBuiltIns();
    for (int index = 0; index < BuiltInTextureCount; ++index) {
        const auto texture = pool->GetBuiltInTexture(index);
        ASSERT_TRUE(texture) << index;
        EXPECT_TRUE(texture->isStorageAllocated()) << index;
        EXPECT_EQ(texture->mipLevels(), 1) << index;
        // Relies on the three gradients having the lowest indices: 0 to 2 are 256 wide, the rest
        // 64.
        EXPECT_EQ(texture->width(), index <= BlueYellowGradientTexture ? 256 : 64) << index;
    }
    EXPECT_FALSE(pool->GetBuiltInTexture(7));
    EXPECT_FALSE(pool->GetBuiltInTexture(-1));
}

TEST_F(TexturePoolGl, FilesImagesAndBareTextures)
{
    velmoratest::TempDir dir;
    const QString picture = QString::fromStdString(dir.File("p.png"));
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    const auto loaded = pool->LoadTexture(picture, QOpenGLTexture::GenerateMipMaps);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 5);
    // A full chain for 5 x 3 has three levels: 5 x 3, 2 x 1 and 1 x 1.
    EXPECT_GT(loaded->mipLevels(), 1);

    // The suffix says PNG but the content is text, so a load has to fail on the content. The
    // literal 1 passed below equals DontGenerateMipMaps.
    const QString notAnImage = QString::fromStdString(dir.File("text.png"));
    QFile text(notAnImage);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(pool->LoadTexture(notAnImage, 1));
    EXPECT_FALSE(pool->LoadTexture(QString::fromStdString(dir.File("absent.bmp")), 1));
    EXPECT_FALSE(pool->CreateTextureFromImage(QImage(), 1));

    const auto bare = pool->CreateTexture(GL_TEXTURE_2D);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->isCreated());
    // A bare texture has a GL name but no size or format; whoever asked for it allocates the
    // storage.
    EXPECT_FALSE(bare->isStorageAllocated());
}

TEST_F(TexturePoolGl, UploadsQtsOwnConversionOfEveryFormat)
{
    for (const QImage::Format format : UploadedFormats) {
        // The format's number is the seed, so the pictures differ between formats but not between
        // runs.
        const QImage image = NoisyImage(format, static_cast<unsigned>(format));
        const auto texture = pool->CreateTextureFromImage(image, QOpenGLTexture::DontGenerateMipMaps);
        ASSERT_TRUE(texture) << format;
        const QByteArray uploaded = ReadBack(manager.Functions(), *texture);
        // Checked before the loop, which indexes both arrays up to the expected size.
        ASSERT_EQ(uploaded.size(), image.width() * image.height() * 4) << format;
        const QByteArray expected = PackedBytes(image.convertToFormat(QImage::Format_RGBA8888));
        int firstDifferent = -1;
        for (int i = 0; i < expected.size() && firstDifferent < 0; ++i)
            if (uploaded[i] != expected[i])
                firstDifferent = i;
        // A row takes 700 x 4 = 2800 bytes, so a first difference at byte 5600 is reported as row
        // 2.
        EXPECT_EQ(firstDifferent, -1) << "format " << format << ", row " << firstDifferent / (image.width() * 4);
    }
}

// Run in a process of its own (below): threads Qt's pool started earlier in
// the suite would be reused and start nothing.
TEST_F(TexturePoolGl, DISABLED_UploadsStartNoThreadOfQts)
{
    pool->LoadBuiltIns();
    for (const QImage::Format format : UploadedFormats)
        ASSERT_TRUE(pool->CreateTextureFromImage(NoisyImage(format, 1), QOpenGLTexture::GenerateMipMaps)) << format;
    // Taken after the uploads. An idle pool thread lives on for Qt's expiry time, 30 seconds by
    // default, so one started by an upload would still be listed.
    const std::vector<std::string> names = velmoratest::ThreadNamesOfThisProcess();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Thread (pooled)"), 0)
        << "Qt's global thread pool converted an upload";
}

TEST_F(TexturePoolGl, UploadsStartNoThreadOfQtsInAFreshProcess)
{
    // The name must match the test above, DISABLED_ included. That prefix keeps it out of normal
    // runs, where earlier tests would spoil the result.
    EXPECT_TRUE(velmoratest::RunChildTest(QStringLiteral("TexturePoolGl.DISABLED_UploadsStartNoThreadOfQts")));
}

TEST_F(TexturePoolGl, NamedTextures)
{
    const auto a = pool->CreateTexture(GL_TEXTURE_2D);
    const auto b = pool->CreateTexture(GL_TEXTURE_2D);
    // The results fit the number of names after the call, less one: 0, then 1, still 1 when "b" is
    // replaced, then 2. They are not positions in name order, where "a" would come first.
    EXPECT_EQ(pool->Add(QStringLiteral("b"), a), 0);
    EXPECT_EQ(pool->Add(QStringLiteral("a"), a), 1);
    EXPECT_EQ(pool->Add(QStringLiteral("b"), b), 1) << "a used name is replaced";
    EXPECT_EQ(pool->Get(QStringLiteral("b")), b);
    EXPECT_EQ(pool->Add(QStringLiteral("c"), a), 2);
    // The texture is held under "a" and "c", and one call removes one name. Removing both takes
    // another call.
    EXPECT_TRUE(pool->RemoveObject(a)); // only "a", the smaller name
    EXPECT_FALSE(pool->Get(QStringLiteral("a")));
    EXPECT_EQ(pool->Get(QStringLiteral("c")), a);
    EXPECT_TRUE(pool->RemoveByName(QStringLiteral("c")));
    EXPECT_FALSE(pool->RemoveByName(QStringLiteral("c")));
    EXPECT_EQ(pool->Count(), 1);
}

TEST(TexturePoolWithoutContext, EverythingIsEmpty)
{
    OffscreenManager manager; // never created
    TexturePool pool(&manager);
    pool.LoadBuiltIns();
    EXPECT_FALSE(pool.GetBuiltInTexture(0));
    EXPECT_FALSE(pool.CreateTexture(GL_TEXTURE_2D));
    // The image is valid, so it is the missing context that makes the pool return nothing.
    EXPECT_FALSE(pool.CreateTextureFromImage(QImage(2, 2, QImage::Format_RGB32), 1));
}
