/*
 * Checks that a texture takes its format and size from a recorded frame, uploads raw or JPEG
 * pixels through queued tasks, and keeps its picture when new data does not fit. The first tests
 * use CountingManager and look at the number of posted tasks, never at pixels. The later ones set
 * up a texture, hand it pixels, call RunTasks and compare a read-back with the bytes that went in.
 * Creation and uploads wait for RunTasks, so it has to come before a ReadBack.
 */
#include "Sources/Device/RecFrame.h"
#include "render/texture/RenderViewTexture.h"
#include "tests/render/support/FeederSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using feedertest::CountingManager;

namespace {

// A frame of the given pixel type and size holding these bytes.
void Fill(RecFrame& frame, int pixelType, int width, int height, const std::vector<std::uint8_t>& bytes)
{
    // The ASSERT returns from Fill alone: a refused frame marks the test as failed, but the caller
    // runs on. The byte count is not compared with width x height here, which lets tests build
    // frames that are too short.
    RecFrameInfo info;
    info.Init("frame", width, height, pixelType, RecFrameInfo::ColorStream);
    frame.SetFormat(nullptr, info);
    ASSERT_TRUE(frame.SetData(bytes.data(), static_cast<int>(bytes.size())));
}

// Values wrap after 255: Ramp(36, 101) gives 101 to 136, while a 1024-byte ramp from 1 reaches
// 255, goes on at 0 and repeats after 256 bytes.
std::vector<std::uint8_t> Ramp(std::size_t count, std::uint8_t start = 1)
{
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

// The colour changes with x and y, so shifted or swapped pixels show. JPEG is lossy, so exact
// comparisons need a decode of these bytes, not the colours set here.
QByteArray Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 30 % 256, y * 40 % 256, (x + y) * 20 % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// The expected triple is in the order internal format, pixel format, component type.
struct FormatCase
{
    int pixelType;
    TextureFormat expected;
};

class FrameFormat : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(FrameFormat, PixelTypeChoosesTheGlTriple)
{
    CountingManager manager;
    RenderViewTexture texture(&manager);
    RecFrame frame;
    // One byte cannot fill 6 x 4 pixels, so the format and size have to come from the frame's info
    // and not from its data.
    Fill(frame, GetParam().pixelType, 6, 4, std::vector<std::uint8_t>(1));
    texture.SetupForFrame(frame);
    // Format and size are known as soon as SetupForFrame returns, while the creation is still a
    // posted task.
    EXPECT_EQ(texture.Format(), GetParam().expected);
    EXPECT_EQ(texture.Width(), 6);
    EXPECT_EQ(texture.Height(), 4);
    EXPECT_EQ(manager.scheduler.posted, 1) << "the creation is queued";
}

// An integer internal format, as for type 2, takes part only in transfers with an _INTEGER pixel
// format; GL rejects plain RED for it.
INSTANTIATE_TEST_SUITE_P(RenderViewTexture, FrameFormat,
                         ::testing::Values(FormatCase{1, {0x8051, 0x1907, 0x1401}},   // RGB8, RGB, ubyte
                                           FormatCase{2, {0x8234, 0x8D94, 0x1403}},   // R16UI, RED_INTEGER, ushort
                                           FormatCase{3, {0x8058, 0x1908, 0x1401}},   // JPEG: RGBA8, RGBA
                                           FormatCase{7, {0x8058, 0x80E1, 0x1401}},   // RGBA8, BGRA
                                           FormatCase{5, {0x8058, 0x1908, 0x1401}})); // other: RGBA8, RGBA

TEST(RenderViewTexture, SetupColorTakesOnlyThreeOrFourBytesAPixel)
{
    CountingManager manager;
    RenderViewTexture texture(&manager);
    // Two bytes a pixel is refused before anything changes: no task is posted and the width stays
    // 0. The two valid calls below then post one task each, although the size stays 8 x 8.
    texture.SetupColor(8, 8, 2);
    EXPECT_EQ(manager.scheduler.posted, 0);
    EXPECT_EQ(texture.Width(), 0);
    texture.SetupColor(8, 8, 4);
    EXPECT_EQ(texture.Format(), textureformat::Bgra);
    texture.SetupColor(8, 8, 3);
    EXPECT_EQ(texture.Format(), textureformat::Rgb);
    EXPECT_EQ(manager.scheduler.posted, 2);
}

TEST(RenderViewTexture, InfraredAndPointCloudFramesAreNotFed)
{
    CountingManager manager;
    RenderViewTexture texture(&manager);
    for (int type : {RecFrameInfo::Infrared8, RecFrameInfo::PointCloud}) {
        RecFrame frame;
        // 256 bytes make 16 bytes a pixel for a 4 x 4 frame, so a short buffer cannot be why
        // nothing is posted.
        Fill(frame, type, 4, 4, Ramp(4 * 4 * 16));
        texture.SetDataFromFrame(frame);
    }
    EXPECT_EQ(manager.scheduler.posted, 0);
}

class RenderViewTextureGl : public feedertest::GlManagerTest
{
};

// Compatibility needs three things at once: a created texture, the same size and the same pixel
// type. Each is broken in turn while the others hold.
TEST_F(RenderViewTextureGl, IsCompatibleOnlyOnceCreatedAndForTheSamePixelType)
{
    RenderViewTexture texture(manager);
    RecFrame rgb;
    Fill(rgb, RecFrameInfo::Rgb24, 5, 3, Ramp(5 * 3 * 3));
    texture.SetupForFrame(rgb);
    EXPECT_FALSE(texture.IsCompatible(rgb)) << "before the creation task ran";
    EXPECT_FALSE(texture.GetTexture());
    RunTasks();
    ASSERT_TRUE(texture.GetTexture());
    EXPECT_TRUE(texture.IsCompatible(rgb));
    // Unequal sides make an exchange of width and height visible.
    EXPECT_TRUE(texture.HasSize(5, 3));
    EXPECT_FALSE(texture.HasSize(3, 5));

    RecFrame bgra; // same size, another pixel type
    Fill(bgra, RecFrameInfo::Color32, 5, 3, Ramp(5 * 3 * 4));
    EXPECT_FALSE(texture.IsCompatible(bgra));
    RecFrame larger;
    Fill(larger, RecFrameInfo::Rgb24, 6, 3, Ramp(6 * 3 * 3));
    EXPECT_FALSE(texture.IsCompatible(larger));
}

// readFormat and readType go to ReadBack; bytesPerPixel sets both the length of the uploaded ramp
// and that of the read-back.
struct RawCase
{
    const char* name;
    int pixelType;
    unsigned readFormat;
    unsigned readType;
    int bytesPerPixel;
};

TEST_F(RenderViewTextureGl, RawFramesReadBackExactly)
{
    // 5 x 3: RGB rows of 15 bytes are not 4-byte aligned.
    const RawCase cases[] = {
        {"rgb", RecFrameInfo::Rgb24, GL_RGB, GL_UNSIGNED_BYTE, 3},
        {"bgra", RecFrameInfo::Color32, GL_BGRA, GL_UNSIGNED_BYTE, 4},
        {"depth16", RecFrameInfo::Depth16, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderViewTexture texture(manager);
        RecFrame frame;
        // With GL's default unpack alignment of 4, the 15-byte RGB rows would be read 16 bytes
        // apart and the 10-byte depth rows 12 apart, so from the second row on the bytes would not
        // match.
        const std::vector<std::uint8_t> bytes = Ramp(5 * 3 * c.bytesPerPixel, 7);
        Fill(frame, c.pixelType, 5, 3, bytes);
        texture.SetupForFrame(frame);
        // Creation is posted before the upload, so a single RunTasks has a texture ready when the
        // pixels arrive.
        texture.SetDataFromFrame(frame);
        RunTasks();
        EXPECT_EQ(ReadBack(texture.GetTexture().get(), c.readFormat, c.readType, c.bytesPerPixel), bytes);
    }
}

TEST_F(RenderViewTextureGl, JpegFrameIsDecodedToRgba)
{
    const QByteArray jpeg = Jpeg(8, 6);
    // The expected pixels come from Qt's decode of the same bytes, which allows an exact
    // comparison despite the lossy format.
    QImage expected = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(expected.size(), QSize(8, 6));
    RenderViewTexture texture(manager);
    RecFrame frame;
    Fill(frame, RecFrameInfo::Encoded, 8, 6, std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()));
    texture.SetupForFrame(frame);
    texture.SetDataFromFrame(frame);
    RunTasks();
    const std::vector<std::uint8_t> pixels = ReadBack(texture.GetTexture().get(), GL_RGBA, GL_UNSIGNED_BYTE, 4);
    // The size is asserted first because memcmp reads that many bytes from both sides. RGBA rows
    // of 8 x 4 = 32 bytes have no padding in a QImage, so one call covers the 192 bytes of the
    // picture.
    ASSERT_EQ(pixels.size(), std::size_t(8 * 6 * 4));
    EXPECT_EQ(0, std::memcmp(pixels.data(), expected.constBits(), pixels.size()));
}

TEST_F(RenderViewTextureGl, ShortOrMisfitPixelsKeepThePicture)
{
    RenderViewTexture texture(manager);
    RecFrame good;
    const std::vector<std::uint8_t> first = Ramp(4 * 2 * 3, 10);
    Fill(good, RecFrameInfo::Rgb24, 4, 2, first);
    texture.SetupForFrame(good);
    texture.SetDataFromFrame(good);
    RunTasks();
    ASSERT_EQ(ReadBack(texture.GetTexture().get(), GL_RGB, GL_UNSIGNED_BYTE, 3), first);

    RecFrame shortFrame; // one byte below 4 x 2 x 3
    // 23 bytes instead of 24. The values start at 100 and the shown picture's at 10, so even a
    // partial upload would change the read-back.
    Fill(shortFrame, RecFrameInfo::Rgb24, 4, 2, Ramp(4 * 2 * 3 - 1, 100));
    texture.SetDataFromFrame(shortFrame);
    RunTasks();
    EXPECT_EQ(ReadBack(texture.GetTexture().get(), GL_RGB, GL_UNSIGNED_BYTE, 3), first);

    const QByteArray wrongSize = Jpeg(6, 2); // the texture is 4 x 2
    // The last argument marks the bytes as encoded; raw pixels pass false. This picture decodes,
    // but to 6 x 2.
    texture.SetData(reinterpret_cast<const std::uint8_t*>(wrongSize.constData()), wrongSize.size(), true);
    // Twenty bytes end before any picture data, so decoding fails. One read-back covers both
    // rejected pictures.
    const QByteArray broken = Jpeg(4, 2).left(20);
    texture.SetData(reinterpret_cast<const std::uint8_t*>(broken.constData()), broken.size(), true);
    RunTasks();
    EXPECT_EQ(ReadBack(texture.GetTexture().get(), GL_RGB, GL_UNSIGNED_BYTE, 3), first);
}

TEST_F(RenderViewTextureGl, PendingUploadsSendTheLatestPixels)
{
    RenderViewTexture texture(manager);
    texture.SetupBgra(3, 3);
    const std::vector<std::uint8_t> older = Ramp(36, 1), latest = Ramp(36, 101);
    // Both uploads are queued before either runs. The ramps hold 1 to 36 and 101 to 136, so no
    // byte of the older picture can pass for the latest.
    texture.SetData(older.data(), int(older.size()), false);
    texture.SetData(latest.data(), int(latest.size()), false);
    RunTasks();
    EXPECT_EQ(ReadBack(texture.GetTexture().get(), GL_BGRA, GL_UNSIGNED_BYTE, 4), latest);

    // A re-creation queued behind an upload: the upload before it finds
    // the old size and sends nothing, the one after it the new pixels.
    const std::vector<std::uint8_t> wide = Ramp(6 * 3 * 4, 50);
    // These 36 bytes fit 3 x 3 BGRA pixels; the size set next needs 6 x 3 x 4 = 72.
    texture.SetData(latest.data(), int(latest.size()), false);
    texture.SetupBgra(6, 3);
    texture.SetData(wide.data(), int(wide.size()), false);
    RunTasks();
    EXPECT_EQ(ReadBack(texture.GetTexture().get(), GL_BGRA, GL_UNSIGNED_BYTE, 4), wide);
}

TEST_F(RenderViewTextureGl, TexturesDestroyedWithQueuedTasksLeaveThemWithoutEffect)
{
    auto texture = std::make_shared<RenderViewTexture>(manager);
    texture->SetupColor(16, 16, 4);
    const std::vector<std::uint8_t> pixels = Ramp(16 * 16 * 4);
    texture->SetData(pixels.data(), int(pixels.size()), false);
    // The creation and the upload are still queued when the texture goes, so neither may rely on
    // the object being alive.
    texture.reset();
    RunTasks(); // the sanitizer build checks nothing reads the freed texture

    // A live one queued behind them is served as usual.
    RenderViewTexture live(manager);
    live.SetupColor(2, 1, 4);
    // A 2 x 1 picture of four bytes a pixel takes just the first 8 bytes of the ramp, the values 1
    // to 8.
    live.SetData(pixels.data(), 8, false);
    RunTasks();
    EXPECT_EQ(ReadBack(live.GetTexture().get(), GL_BGRA, GL_UNSIGNED_BYTE, 4),
              std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 8));
}

// A recorded stream's colour comes as blue, green, red, alpha: a red frame
// must be red where the shaders sample it (read back as RGBA), and a
// three-byte frame stays red, green, blue.
TEST_F(RenderViewTextureGl, FourByteColourIsBlueGreenRedAlpha)
{
    // The same red in both byte orders: 0, 0, 255, 255 with alpha and 255, 0, 0 without.
    const struct
    {
        int bytesPerPixel;
        std::vector<std::uint8_t> redPixel;
    } cases[] = {{4, {0, 0, 255, 255}}, {3, {255, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytesPerPixel);
        RenderViewTexture texture(manager);
        texture.SetupColor(2, 2, c.bytesPerPixel);
        std::vector<std::uint8_t> frame;
        for (int i = 0; i < 4; ++i)
            frame.insert(frame.end(), c.redPixel.begin(), c.redPixel.end());
        texture.SetData(frame.data(), int(frame.size()), false);
        RunTasks();
        // Reading as RGBA makes GL put the channels in one order for both cases, so the same
        // checks serve: four pixels of four bytes, red first. Alpha is not compared.
        const std::vector<std::uint8_t> read = ReadBack(texture.GetTexture().get(), GL_RGBA, GL_UNSIGNED_BYTE, 4);
        ASSERT_EQ(read.size(), 16u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(read[size_t(i) * 4], 255) << "red";
            EXPECT_EQ(read[size_t(i) * 4 + 1], 0) << "green";
            EXPECT_EQ(read[size_t(i) * 4 + 2], 0) << "blue";
        }
    }
}
