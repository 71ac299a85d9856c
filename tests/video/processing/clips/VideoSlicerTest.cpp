// The slicer on clips ffmpeg makes: rotation, detection without a search,
// the transformation into the engine's caches at the display size, its
// progress, and frames missing from the file.
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "video/processing/clips/VideoSlicer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

// Two minutes in milliseconds, the unit QSignalSpy::wait takes.
constexpr int kWait = 120000;

// The options in extra stand before the output path, so ffmpeg applies them to the output. Because
// -y overwrites, a second call with the same path replaces the clip, which the test of missing
// frames relies on.
void MakeClip(const std::string& path, const std::string& size, int frames, const std::string& extra = "")
{
    velmora_test::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=" + size + ":rate=25 -frames:v "
                             + std::to_string(frames) + " -c:v mpeg4 -q:v 5 " + extra + " '" + path + "'");
}

// True only for exactly one completion. Waiting for either signal ends the wait as soon as
// detection fails instead of at the timeout. Callers give first and last as inclusive indices: 0
// and 11 for a clip of 12 frames.
bool Detect(VideoSlicer& slicer, int frameCount, int first, int last)
{
    // Both spies exist before the start, so a signal sent during the call itself is counted too.
    QSignalSpy done(&slicer, &VideoSlicer::LoopDetectComplete);
    QSignalSpy failed(&slicer, &VideoSlicer::LoopDetectFailed);
    slicer.StartLoopDetection(frameCount, first, last, false);
    return velmoratest::WaitUntil([&] { return done.count() + failed.count() > 0; }) && done.count() == 1;
}

TEST(VideoSlicer, RotationIsKeptWithinATurnOnlyBySetRotation)
{
    VideoSlicer slicer;
    // Angle given, angle read back. Whole turns are added or taken off until the value lies in
    // 0..359: -90 + 360 = 270, 450 - 360 = 90.
    const int rows[][2] = {{-90, 270}, {360, 0}, {450, 90}, {0, 0}, {-720, 0}};
    for (const auto& row : rows) {
        slicer.SetRotation(row[0]);
        EXPECT_EQ(slicer.Rotation(), row[1]) << row[0];
    }
    // The angle handed to the start is kept as given, so -90 reads back as -90 and not as 270.
    slicer.StartTransformation(-90);
    slicer.Stop();
    EXPECT_EQ(slicer.Rotation(), -90);
}

TEST(VideoSlicer, TransformationFitsTheLoopToTheDisplaySize)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("anamorphic.mp4");
    // 1920 x 1080 pixels three quarters as wide as high: shown 1440 x 1080.
    MakeClip(path, "1920x1080", 12, "-vf setsar=3/4");
    VideoSlicer slicer;
    ASSERT_TRUE(slicer.SetVideoPath(QString::fromStdString(path)));
    ASSERT_TRUE(Detect(slicer, 4, 0, 11));
    ASSERT_EQ(slicer.GetLoopFrames().size(), 4u);

    QSignalSpy done(&slicer, &VideoSlicer::TransformationComplete);
    QSignalSpy progress(&slicer, &VideoSlicer::TransformationProgress);
    slicer.StartTransformation(0);
    ASSERT_TRUE(done.wait(kWait));
    // One report per loop frame, k / 4: 0, 0.25, 0.5, 0.75. The end is told by
    // TransformationComplete, not by a progress of 1.
    ASSERT_EQ(progress.count(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(progress[k][0].toFloat(), 0.25f * k);

    // The slicer is handed no engine here; its frames land in the caches of the one
    // GetImgProcLib() returns.
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    auto full = caches.GetFrameCache(VexaImgProc::UncompressedImages);
    ASSERT_EQ(full->Count(), 4);
    for (int k = 0; k < 4; ++k) {
        cv::Mat frame;
        ASSERT_TRUE(full->GetImage(k, frame));
        EXPECT_EQ(frame.cols, 1440);
        EXPECT_EQ(frame.rows, 1080);
    }
}

TEST(VideoSlicer, MoreThanThreeMissingFramesFailTheTransformation)
{
    velmoratest::TempDir dir;
    // Three is the most missing frames that still completes, four the fewest that fails.
    for (const int missing : {3, 4}) {
        const std::string path = dir.File("clip" + std::to_string(missing) + ".mp4");
        MakeClip(path, "64x48", 40);
        VideoSlicer slicer;
        ASSERT_TRUE(slicer.SetVideoPath(QString::fromStdString(path)));
        ASSERT_TRUE(Detect(slicer, 8, 0, 39));
        const std::vector<int> loop = slicer.GetLoopFrames();
        // Eight entries make the index below valid. With missing 3 the new clip has loop[5] frames
        // and ends at frame loop[5] - 1, so entries 5, 6 and 7 of a rising loop point past its
        // end.
        ASSERT_EQ(loop.size(), 8u);
        // The file shrinks under the loop found: its last frames are gone.
        MakeClip(path, "64x48", loop[loop.size() - missing]);

        QSignalSpy done(&slicer, &VideoSlicer::TransformationComplete);
        QSignalSpy failed(&slicer, &VideoSlicer::TransformationFailed);
        slicer.StartTransformation(0);
        ASSERT_TRUE(velmoratest::WaitUntil([&] { return done.count() + failed.count() > 0; }));
        slicer.Stop();
        EXPECT_EQ(done.count(), missing == 3 ? 1 : 0) << missing;
        ASSERT_EQ(failed.count(), missing == 3 ? 0 : 1) << missing;
        if (missing == 4) {
            EXPECT_EQ(failed[0][0].toString(),
                      QStringLiteral("Unexpected error occurred. Please try again or contact support."));
        }
    }
}

TEST(VideoSlicer, FailuresAreReportedEvenWhileStopping)
{
    velmoratest::TempDir dir;
    VideoSlicer slicer;
    EXPECT_FALSE(slicer.SetVideoPath(QString::fromStdString(dir.File("missing.mp4"))));
    QSignalSpy failed(&slicer, &VideoSlicer::LoopDetectFailed);
    QSignalSpy transformFailed(&slicer, &VideoSlicer::TransformationFailed);
    slicer.StartLoopDetection(4, -1, -1, true);
    // Nothing waits for a signal here: once Stop() returns, the failure must already have been
    // delivered.
    slicer.Stop();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Cycle finding failed"));
    EXPECT_EQ(slicer.GetLoopStart(), -1);

    slicer.StartTransformation(0);
    slicer.Stop();
    ASSERT_EQ(transformFailed.count(), 1);
    // The path is named although SetVideoPath returned false for it, so a refused path is still
    // remembered for the message.
    EXPECT_TRUE(transformFailed[0][0].toString().contains(QString::fromStdString(dir.File("missing.mp4"))));
}

// A damaged video whose frames the decoder would still read is refused by
// its metadata: the transformation fails naming the file and the damage,
// and fills no cache.
TEST(VideoSlicer, ADamagedVideoFailsTheTransformationWithItsError)
{
    const QString damaged =
        QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/damaged-large-allocation.mp4");
    VideoSlicer slicer;
    // Opening and detection both succeed on this file; the damage comes out only in the
    // transformation.
    ASSERT_TRUE(slicer.SetVideoPath(damaged));
    ASSERT_TRUE(Detect(slicer, 3, 0, 2));
    QSignalSpy done(&slicer, &VideoSlicer::TransformationComplete);
    QSignalSpy failed(&slicer, &VideoSlicer::TransformationFailed);
    slicer.StartTransformation(0);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return done.count() + failed.count() > 0; }));
    EXPECT_EQ(done.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    const QString message = failed[0][0].toString();
    EXPECT_TRUE(message.contains(damaged)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("is damaged"))) << message.toStdString();
    // The preview cache may not exist or may exist without images; both mean that nothing was
    // filled.
    const auto previews = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::PreviewImages);
    EXPECT_TRUE(!previews || previews->Count() == 0);
}

} // namespace
