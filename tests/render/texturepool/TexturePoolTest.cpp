#include "render/texturepool/TexturePool.h"
#include "tests/render/support/OffscreenManager.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <memory>

using namespace VexaRender;

namespace {

struct Expected
{
    int index;
    QSize size;
    QPoint at;
    QRgb colour;
};

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(BuiltInTextureImages, SizesAndTellingPixels)
{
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
    EXPECT_TRUE(MakeBuiltInTextureImage(7).isNull());
    EXPECT_TRUE(BuiltInTextureFileName(-1).isEmpty());
}

TEST(BuiltInTextureImages, StoredResourcesAreTheGeneratorsOutput)
{
    Q_INIT_RESOURCE(render_textures);
    for (int index = 0; index < BuiltInTextureCount; ++index) {
        const QString path = QStringLiteral(":/VexaRender/Textures/") + BuiltInTextureFileName(index);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 30);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24) << "24 bits per pixel";
        const QImage stored = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(stored, MakeBuiltInTextureImage(index).convertToFormat(QImage::Format_RGB888))
            << "run texgen render/texturepool/Textures after a change";
    }
}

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
    EXPECT_GT(loaded->mipLevels(), 1);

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
    EXPECT_FALSE(bare->isStorageAllocated());
}

TEST_F(TexturePoolGl, NamedTextures)
{
    const auto a = pool->CreateTexture(GL_TEXTURE_2D);
    const auto b = pool->CreateTexture(GL_TEXTURE_2D);
    EXPECT_EQ(pool->Add(QStringLiteral("b"), a), 0);
    EXPECT_EQ(pool->Add(QStringLiteral("a"), a), 1);
    EXPECT_EQ(pool->Add(QStringLiteral("b"), b), 1) << "a used name is replaced";
    EXPECT_EQ(pool->Get(QStringLiteral("b")), b);
    EXPECT_EQ(pool->Add(QStringLiteral("c"), a), 2);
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
    EXPECT_FALSE(pool.CreateTextureFromImage(QImage(2, 2, QImage::Format_RGB32), 1));
}
