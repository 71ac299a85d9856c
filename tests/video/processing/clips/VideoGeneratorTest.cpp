// Clip jobs: the frame count per target, loop alignment, the failure rows
// and a clip of the cylinder turn read back by ffprobe and OpenCV, with and
// without the logo.
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "tests/video/processing/TurntableFixtures.h"
#include "video/processing/clips/FastVideoDecoder.h"
#include "video/processing/clips/VideoGenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

VexaImgProc::ImageCacheSet& Caches()
{
    return VexaImgProc::GetImgProcLib()->Caches();
}

// An engine holding one preview frame made from the given video frame.
void EngineWithOneFrameFrom(int sourceFrame)
{
    Caches().ReopenCaches();
    Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40, 80, 120)));
    Caches().SetFrameList({sourceFrame});
    Caches().ClearProperties();
}

// Waits for the job's end, a search of the whole clip included, with a
// ceiling far above any loaded machine's time; the count of each signal
// tells it was one.
bool WaitForEnd(QSignalSpy& finished, QSignalSpy& failed)
{
    QElapsedTimer clock;
    clock.start();
    while (finished.count() + failed.count() == 0) {
        if (clock.elapsed() > 240000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

std::string Probe(const std::string& path, const std::string& what)
{
    return velmora_test::RunCommand("ffprobe -v error " + what + " -of default=nw=1:nk=1 '" + path + "'");
}

TEST(VideoGenerator, FrameCountFollowsTheTargetsRateAndFailuresComeOnce)
{
    velmoratest::TempDir dir;
    EngineWithOneFrameFrom(0);
    Settings::FacebookVideo().Fps = 25.0f;
    const struct
    {
        int target;
        int frameCount;
    } rows[] = {{VideoGenerator::Facebook, 262}, {VideoGenerator::NoTarget, 315}};
    for (const auto& row : rows) {
        VideoGenerator generator;
        generator.SetTarget(row.target);
        QSignalSpy finished(&generator, &VideoGenerator::SignalFinished);
        QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
        generator.Generate(QString::fromStdString(dir.File("missing.mp4")), QString::fromStdString(dir.File("o.mp4")),
                           10.5f, true);
        EXPECT_EQ(generator.FrameCount(), row.frameCount);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_TRUE(failed[0][0].toString().startsWith(QStringLiteral("Loop detection error:\n")));
        EXPECT_FALSE(generator.IsStarted());
        QCoreApplication::processEvents();
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(finished.count(), 0);
    }
}

TEST(VideoGenerator, AlignLoopStartBeginsNearestTheFirstShownFrame)
{
    const struct
    {
        int target;
        std::vector<int> aligned;
    } rows[] = {{150, {160, 190, 100, 130}}, {145, {130, 160, 190, 100}}, {100, {100, 130, 160, 190}},
                {500, {190, 100, 130, 160}}};
    VideoGenerator generator;
    for (const auto& row : rows) {
        EngineWithOneFrameFrom(row.target);
        std::vector<int> loop = {100, 130, 160, 190};
        generator.AlignLoopStart(loop);
        EXPECT_EQ(loop, row.aligned) << row.target;
    }
    // Without a source frame list the loop stays as it is.
    Caches().SetFrameList({});
    std::vector<int> loop = {100, 130, 160, 190};
    generator.AlignLoopStart(loop);
    EXPECT_EQ(loop, (std::vector<int>{100, 130, 160, 190}));
}

TEST(VideoGenerator, WritingRefusesBadInputWithOneMessageEach)
{
    velmoratest::TempDir dir;
    VideoGenerator generator;
    QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
    QString path;
    // No job, no output path: nothing to write to and nothing to say.
    EXPECT_FALSE(generator.WriteFrames(QSize(64, 48), {}, path));
    EXPECT_EQ(failed.count(), 0);

    // A frame that is no JPEG.
    generator.Generate(QString::fromStdString(dir.File("missing.mp4")), QString::fromStdString(dir.File("bad.mp4")),
                       1.0f, false);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(generator.WriteFrames(QSize(64, 48), {QByteArray("not a picture")}, path));
    ASSERT_EQ(failed.count(), 2);
    EXPECT_TRUE(failed[1][0].toString().startsWith(QStringLiteral("Writing frames failed")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("bad.mp4"))));
    // No frame at all makes no clip.
    EXPECT_FALSE(generator.WriteFrames(QSize(64, 48), {}, path));
    ASSERT_EQ(failed.count(), 3);
    EXPECT_EQ(failed[2][0].toString(), QStringLiteral("Can't save video"));
    // No container for the name.
    generator.Generate(QString::fromStdString(dir.File("missing.mp4")), QString::fromStdString(dir.File("bad.xyz")),
                       1.0f, false);
    ASSERT_EQ(failed.count(), 4);
    EXPECT_FALSE(generator.WriteFrames(QSize(64, 48), {QByteArray("x")}, path));
    ASSERT_EQ(failed.count(), 5);
    EXPECT_TRUE(failed[4][0].toString().startsWith(QStringLiteral("Video writer can't open path: ")));
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// A disc that takes no more bytes: the frames go into the encoder's
// buffers, but the file cannot be closed. No clip is handed on, and the
// failure carries the encoder's error.
TEST(VideoGenerator, AClipWhoseFileCannotBeClosedIsRefused)
{
    velmoratest::TempDir dir;
    VideoGenerator generator;
    QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
    const QString out = QString::fromStdString(dir.File("full.mp4"));
    generator.Generate(QString::fromStdString(dir.File("missing.mp4")), out, 1.0f, false);
    ASSERT_EQ(failed.count(), 1);
    std::vector<QByteArray> frames;
    for (int k = 0; k < 3; ++k) {
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(QColor(40 * k, 80, 120));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPG", 90));
        frames.push_back(jpeg);
    }
    QString path;
    bool written = true;
    {
        velmoratest::FileSizeLimit full(64);
        ASSERT_TRUE(full.Active());
        written = generator.WriteFrames(QSize(64, 48), frames, path);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(path.isEmpty());
    ASSERT_EQ(failed.count(), 2);
    EXPECT_TRUE(failed[1][0].toString().startsWith(QStringLiteral("Can't save video\n"))) << failed[1][0].toString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(VideoGenerator, ClipOfTheCylinderTurnHoldsTheAlignedLoopAndLeavesTheCaches)
{
    velmoratest::TempDir dir;
    const std::string input = turntable_fixture::ClipPath("turn.mp4");
    // The 3D View shows a frame made from video frame 120.
    EngineWithOneFrameFrom(120);
    const int64_t cachedBefore = Caches().GetFrameCache(VexaImgProc::UncompressedImages)->Count();

    Settings::InstagramVideo().Fps = 25.0f;
    VideoGenerator generator;
    generator.SetTarget(VideoGenerator::Instagram);
    QSignalSpy finished(&generator, &VideoGenerator::SignalFinished);
    QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
    const std::string output = dir.File("turn-clip.mp4");
    generator.Generate(QString::fromStdString(input), QString::fromStdString(output), 1.2f, true);
    ASSERT_TRUE(WaitForEnd(finished, failed));
    ASSERT_EQ(failed.count(), 0) << failed[0][0].toString().toStdString();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toString(), QString::fromStdString(output));
    EXPECT_FALSE(generator.IsStarted());

    const int frameCount = generator.FrameCount();
    ASSERT_EQ(frameCount, 30);
    EXPECT_EQ(Probe(output, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames"), "30\n");
    EXPECT_EQ(Probe(output, "-select_streams v:0 -show_entries stream=r_frame_rate"), "25/1\n");

    // Each clip frame looks like its input frame more than like the frame
    // half a loop away.
    const std::vector<int> loop = generator.ClipFrames();
    ASSERT_EQ(loop.size(), size_t(frameCount));
    int nearest = 0;
    for (size_t k = 1; k < loop.size(); ++k)
        if (std::abs(loop[k] - 120) < std::abs(loop[size_t(nearest)] - 120))
            nearest = int(k);
    EXPECT_EQ(nearest, 0);
    const std::vector<cv::Mat> source = turntable_fixture::DecodeFrames(input);
    const std::vector<cv::Mat> clip = turntable_fixture::DecodeFrames(output);
    ASSERT_EQ(clip.size(), loop.size());
    for (size_t k = 0; k < clip.size(); ++k) {
        const cv::Mat& own = source.at(size_t(loop[k]));
        const cv::Mat& far = source.at(size_t(loop[(k + loop.size() / 2) % loop.size()]));
        ASSERT_EQ(clip[k].size(), own.size());
        EXPECT_LT(cv::norm(clip[k], own, cv::NORM_L1), cv::norm(clip[k], far, cv::NORM_L1)) << k;
    }

    EXPECT_EQ(Caches().GetFrameCache(VexaImgProc::UncompressedImages)->Count(), cachedBefore);
    EXPECT_EQ(Caches().FrameList(), (std::vector<int32_t>{120}));
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(VideoGenerator, FramesRangeIsSpreadWithoutASearch)
{
    velmoratest::TempDir dir;
    const std::string input = turntable_fixture::ClipPath("turn.mp4");
    EngineWithOneFrameFrom(10);
    Caches().SetProperty(QStringLiteral("Frames"), 0, 10, 200);
    VideoGenerator generator;
    generator.SetTemporaryFolder(QString::fromStdString(dir.Path()));
    QSignalSpy finished(&generator, &VideoGenerator::SignalFinished);
    QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
    // No output path: the clip goes to the temporary folder.
    generator.Generate(QString::fromStdString(input), 0.4f, false);
    // A second job while the first runs is refused; the first goes on.
    generator.Generate(QString::fromStdString(input), 0.4f, false);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Video generator has already started"));
    QSignalSpy none(&generator, &VideoGenerator::destroyed);
    ASSERT_TRUE(WaitForEnd(finished, none));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(finished[0][0].toString().startsWith(QString::fromStdString(dir.Path())));
    const std::vector<int> loop = generator.ClipFrames();
    ASSERT_EQ(loop.size(), 12u);
    EXPECT_EQ(loop.front(), 10);
    for (size_t k = 1; k < loop.size(); ++k)
        EXPECT_GT(loop[k], loop[k - 1]);
    EXPECT_LE(loop.back(), 200);
    EXPECT_GE(loop.back(), 180);
}

// A damaged video (a header MediaInfo cannot read within bounds, whose
// three frames the decoder would still take) fails the clip with the
// message of a video that cannot be opened, naming the damage, and leaves
// no clip.
TEST(VideoGenerator, ADamagedVideoFailsTheClipWithItsError)
{
    velmoratest::TempDir dir;
    const QString damaged =
        QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/damaged-large-allocation.mp4");
    EngineWithOneFrameFrom(0);
    Caches().SetProperty(QStringLiteral("Frames"), 0, 0, 2);
    VideoGenerator generator;
    generator.SetTemporaryFolder(QString::fromStdString(dir.Path()));
    QSignalSpy finished(&generator, &VideoGenerator::SignalFinished);
    QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
    const QString output = QString::fromStdString(dir.File("clip.mp4"));
    generator.Generate(damaged, output, 0.2f, false);
    ASSERT_TRUE(WaitForEnd(finished, failed));
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    const QString message = failed[0][0].toString();
    EXPECT_TRUE(message.startsWith(TranslatorError::Tr(QStringLiteral("#CantOpenVideoForSlicing")))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("is damaged"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
}

// The mean absolute difference of two frames within a rectangle, over all
// channels.
double MeanDifference(const cv::Mat& a, const cv::Mat& b, const cv::Rect& area)
{
    cv::Mat difference;
    cv::absdiff(a(area), b(area), difference);
    const cv::Scalar sum = cv::sum(difference);
    return (sum[0] + sum[1] + sum[2]) / (double(area.area()) * 3.0);
}

TEST(VideoGenerator, LogoFlagDrawsTheLogoInTheBottomLeftOfEveryFrame)
{
    velmoratest::TempDir dir;
    const std::string input = turntable_fixture::ClipPath("turn.mp4");
    std::vector<std::vector<cv::Mat>> clips;
    for (const bool logo : {true, false}) {
        EngineWithOneFrameFrom(10);
        Caches().SetProperty(QStringLiteral("Frames"), 0, 10, 200);
        VideoGenerator generator;
        QSignalSpy finished(&generator, &VideoGenerator::SignalFinished);
        QSignalSpy failed(&generator, &VideoGenerator::SignalFailed);
        const std::string output = dir.File(logo ? "logo.mp4" : "plain.mp4");
        generator.Generate(QString::fromStdString(input), QString::fromStdString(output), 0.4f, logo);
        ASSERT_TRUE(WaitForEnd(finished, failed));
        ASSERT_EQ(failed.count(), 0) << failed[0][0].toString().toStdString();
        clips.push_back(turntable_fixture::DecodeFrames(output));
    }
    const std::vector<cv::Mat>& withLogo = clips[0];
    const std::vector<cv::Mat>& without = clips[1];
    ASSERT_EQ(withLogo.size(), 12u);
    ASSERT_EQ(without.size(), withLogo.size());

    // The output stage puts the logo a third of the width wide at a margin
    // of 2 % in the bottom-left corner: 213 x 63 at (12, 285) here.
    const int width = turntable_fixture::Width;
    const int height = turntable_fixture::Height;
    const int margin = int(width * 0.02);
    const int logoWidth = width / 3;
    const int logoHeight = 48 * logoWidth / 160;
    const cv::Rect logoArea(margin, height - margin - logoHeight, logoWidth, logoHeight);
    const cv::Rect rightHalf(width / 2, 0, width / 2, height);
    for (size_t k = 0; k < withLogo.size(); ++k) {
        ASSERT_EQ(withLogo[k].size(), cv::Size(width, height));
        EXPECT_GT(MeanDifference(withLogo[k], without[k], logoArea), 8.0) << k;
        EXPECT_LT(MeanDifference(withLogo[k], without[k], rightHalf), 2.0) << k;
    }
}

} // namespace
