/*
 * Checks the pictures made from an engine's captured frames: their size, the masked background,
 * the canvas around a frame, the crop, turn and flip, and the empty result when there are no
 * frames. Tests build an engine with EngineWith, hand it to a PreviewGenerator with masks or none,
 * and read back single pixels or the JPEG's size. The frames have flat, known colours, so one
 * pixel tells which layer it came from. The scaling test needs the djpeg tool installed.
 */
#include "Module/Cloud/Common/PreviewGenerator/PreviewGenerator.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <mutex>

namespace {

std::mutex g_logMutex;
QStringList g_log;

void Remember(const QString& text, bool)
{
    // The listener is a plain function, so what it hears goes to a global; the lock keeps g_log
    // whole if a line is logged from another thread.
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log << text;
}

// Green rises by one with each frame (100, 101, 102), so a pixel also tells which frame it shows.
// A frame the cache turns down gives a null engine, which callers assert on; with 0 frames the
// loop is passed over and the engine stays empty.
std::shared_ptr<VexaImgProc::ImgProcLib> EngineWith(int frames, int width, int height)
{
    auto engine = std::make_shared<VexaImgProc::ImgProcLib>();
    engine->Reset();
    for (int i = 0; i < frames; ++i)
        if (!engine->Caches().AddFrame(cv::Mat(height, width, CV_8UC3, cv::Scalar(200, 100 + i, 50))))
            return nullptr;
    return engine;
}

// The size djpeg reads from the bytes, as "width height".
QString DecodedSize(const QByteArray& jpeg, const velmoratest::TempDir& dir)
{
    const QString path = QString::fromStdString(dir.File("preview.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(jpeg);
    // Closing flushes the bytes before djpeg opens the same path.
    file.close();
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    if (!djpeg.waitForFinished(60000) || djpeg.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = djpeg.readAllStandardOutput().split('\n');
    // PNM output begins with a type line, then the size: "P6", "1024 768". A failure gives an
    // empty string, which matches no expected size.
    return lines.size() > 1 ? QString::fromLatin1(lines[1]) : QString();
}

} // namespace

TEST(PreviewGenerator, JpegIsScaledToTheMaximumSideButNeverEnlarged)
{
    velmoratest::TempDir dir;
    struct Case
    {
        int width, height;
        const char* decoded;
    } cases[] = {{4000, 3000, "1024 768"}, {800, 600, "800 600"}};
    // 1024 / 4000 = 0.256 and 3000 * 0.256 = 768; 800 x 600 already fits in 1024 and keeps its
    // size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded);
        auto engine = EngineWith(2, c.width, c.height);
        ASSERT_TRUE(engine);
        const PreviewGenerator::JpegPreview preview =
            PreviewGenerator(engine, nullptr, 0xFF000000u).MakeJpegPreview(1024, {80, true, false});
        ASSERT_FALSE(preview.jpegData.isEmpty());
        EXPECT_EQ(QStringLiteral("%1 %2").arg(preview.size.width()).arg(preview.size.height()),
                  QString::fromLatin1(c.decoded));
        EXPECT_EQ(DecodedSize(preview.jpegData, dir), QString::fromLatin1(c.decoded));
    }
}

TEST(PreviewGenerator, MasksReplaceTheBackgroundOnlyWhenTheyHoldImages)
{
    auto engine = EngineWith(3, 64, 48);
    ASSERT_TRUE(engine);
    auto masks = vimage::CreateMemoryImageArray();
    for (int i = 0; i < 3; ++i) {
        cv::Mat mask(48, 64, CV_8UC1, cv::Scalar(255));
        // Columns 0 to 31 are masked out and 32 to 63 kept, so x = 5 must turn green and x = 60
        // must still show the frame.
        mask(cv::Rect(0, 0, 32, 48)).setTo(0);
        masks->Append(vimage::opencv::MakeImage(mask));
    }
    const QRgb green = 0xFF00FF00u;
    const QImage masked = PreviewGenerator(engine, masks, green).MakePreviewImage(QSize(64, 48));
    ASSERT_EQ(masked.size(), QSize(64, 48));
    EXPECT_EQ(masked.pixel(5, 20) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(masked.pixel(60, 20) & 0xFFFFFFu, 0x3264C8u); // the frame's B, G, R 200, 100, 50

    // A null array and an array without images both count as no masks: x = 5, green above, shows
    // the frame again.
    for (const auto& none : {std::shared_ptr<vimage::IImageArray>(),
                             std::shared_ptr<vimage::IImageArray>(vimage::CreateMemoryImageArray())}) {
        const QImage plain = PreviewGenerator(engine, none, green).MakePreviewImage(QSize(64, 48));
        ASSERT_EQ(plain.size(), QSize(64, 48));
        EXPECT_EQ(plain.pixel(5, 20) & 0xFFFFFFu, 0x3264C8u);
    }
    // A canvas of another aspect, in the engine's background colour: the
    // frame is centred.
    engine->GetColorSettings().SetAdjustmentColor(QColor(10, 20, 30));
    // 64 columns of frame on a canvas of 128 leave 32 on either side, so x = 5 is background (10,
    // 20, 30 is 0x0A141E) and x = 64 is frame.
    const QImage wide = PreviewGenerator(engine, nullptr, green).MakePreviewImage(QSize(128, 48));
    ASSERT_EQ(wide.size(), QSize(128, 48));
    EXPECT_EQ(wide.pixel(5, 20) & 0xFFFFFFu, 0x0A141Eu);
    EXPECT_EQ(wide.pixel(64, 20) & 0xFFFFFFu, 0x3264C8u);
}

TEST(PreviewGenerator, WithoutASessionNothingIsMadeAndTheStepIsLogged)
{
    LogHub::AddLogListener(&Remember);
    auto engine = EngineWith(0, 0, 0);
    ASSERT_TRUE(engine);
    const PreviewGenerator generator(engine, nullptr, 0xFF000000u);
    const PreviewGenerator::JpegPreview preview = generator.MakeJpegPreview(1024, {});
    EXPECT_TRUE(preview.jpegData.isEmpty());
    EXPECT_FALSE(preview.size.isValid());
    EXPECT_TRUE(generator.MakePreviewImage(QSize(10, 10)).isNull());
    std::lock_guard<std::mutex> lock(g_logMutex);
    EXPECT_TRUE(g_log.contains(QStringLiteral("PreviewGenerator: modifiedArray is nullptr")));
}

TEST(PreviewGenerator, FollowsTheEnginesCropTurnAndFlip)
{
    auto engine = EngineWith(2, 64, 48);
    ASSERT_TRUE(engine);
    cv::Mat marked(48, 64, CV_8UC3, cv::Scalar(0, 0, 0));
    // Row comes before column: the white pixel is at x = 40, y = 2, inside the crop's columns 31
    // to 62.
    marked.at<cv::Vec3b>(2, 40) = cv::Vec3b(255, 255, 255);
    ASSERT_TRUE(engine->Caches().AddFrame(marked)); // capture index 2
    VexaImgProc::ImageTransform& transform = engine->GetTransform();
    transform.SetCropRect(QRectF(0.5, 0.0, 0.5, 1.0)); // x = int(63 * 0.5) = 31, 32 wide
    transform.SetRotation(270);
    transform.SetMirror(true);
    transform.SaveState(); // the profile takes the applied transform
    const auto array = PreviewGenerator(engine, nullptr, 0xFF000000u).MakeModifiedArray(1.0);
    ASSERT_TRUE(array);
    ASSERT_EQ(array->Count(), 3u);
    const cv::Mat frame = vimage::opencv::ToMat(array->GetImage(2).get());
    ASSERT_EQ(frame.size(), cv::Size(48, 32));
    // (9, 2) of the crop; a quarter turn clockwise in 48 x 32: (45, 9);
    // mirrored: (2, 9).
    EXPECT_EQ(frame.at<cv::Vec3b>(9, 2), cv::Vec3b(255, 255, 255));
    // One white pixel has three channels that are not zero; a higher count would mean it was
    // blurred into its neighbours.
    EXPECT_EQ(cv::countNonZero(frame.reshape(1)), 3);
}
