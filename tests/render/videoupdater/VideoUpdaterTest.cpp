// The video feeder on clips the test makes: output sizes, media
// information, pacing, pause, stop and the end of the clip.
#include "tests/render/support/ColourClips.h"

#include "render/modes/ImageViewMode.h"
#include "render/videoupdater/VideoUpdater.h"
#include "tests/support/WaitUntil.h"
#include "video/mediainfo/VideoMediaInfo.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace cliptest;

namespace {

// Each channel within the tolerance.
bool Near(const QColor& a, const QColor& b, int tolerance)
{
    // Alpha is left out, and a difference equal to the tolerance passes.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The centre lies far from the borders, where scaling or compression could mix colours. The image
// must not be null, so ShownFrame checks that first.
QColor Middle(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The clip folder is shared by the whole suite and removed after its last test, so clips need
// names of their own. The view is new for each test, and a feeder made in a test body is destroyed
// before it.
class VideoFeeder : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dir = new velmoratest::TempDir(); }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // The colour index of the view's image, -1 for none of them.
    int ShownFrame() const
    {
        // Frame k of a clip is filled with kFrameColours[k], so the colour in the middle tells the
        // frame number. The tolerance of 16 absorbs what video coding does to the colour. Six
        // colours are known, so clips here have at most six frames.
        const QImage& image = view.GetImage();
        if (image.isNull())
            return -1;
        for (int k = 0; k < 6; ++k)
            if (Near(Middle(image), kFrameColours[k], 16))
                return k;
        return -1;
    }

    static velmoratest::TempDir* dir;
    VideoViewMode view{RenderModeParts()};
};

velmoratest::TempDir* VideoFeeder::dir = nullptr;

} // namespace

TEST_F(VideoFeeder, LargeFramesHalveAndTheDisplayRatioWidens)
{
    // The sides show both rules: 3840 x 2160 is halved to 1920 x 1080, and 1440 x 1080 at 16:9
    // keeps its height and widens to 1080 x 16 / 9 = 1920. A small frame passes unchanged.
    const struct
    {
        const char* name;
        Clip clip;
        QSize output;
    } cases[] = {
        {"uhd", Clip({3840, 2160}, 2), {1920, 1080}},
        {"anamorphic", Clip({1440, 1080}, 2, "5", "-aspect 16:9"), {1920, 1080}},
        {"small", Clip({320, 240}, 2), {320, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeClip(*dir, c.name, c.clip);
        VideoUpdater feeder(&view);
        ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
        EXPECT_EQ(feeder.GetFrameSize(), c.clip.size);
        EXPECT_EQ(feeder.GetOutputSize(), c.output);
        EXPECT_EQ(view.GetImage().size(), c.output);
        EXPECT_EQ(feeder.GetImage().format(), QImage::Format_RGBA8888);
        // Open alone puts the first frame in the view, without Play or a turn of the event loop.
        EXPECT_EQ(ShownFrame(), 0) << "the first frame is shown at once";
        EXPECT_EQ(feeder.GetFps(), 5);
        // 1000 ms divided by 5 frames a second.
        EXPECT_EQ(feeder.GetFrameIntervalMs(), 200);
    }

    // The display size rule alone.
    EXPECT_EQ(VideoUpdater::OutputSize({3840, 2160}, {0, 0}), QSize(1920, 1080));
    EXPECT_EQ(VideoUpdater::OutputSize({3840, 2160}, {3840, 2160}), QSize(1920, 1080));
    // Halving and widening together: 2160 becomes 1080, and the display ratio 3840 : 2160 makes
    // the width 1920 instead of 1440.
    EXPECT_EQ(VideoUpdater::OutputSize({2880, 2160}, {3840, 2160}), QSize(1920, 1080));
    // A display size with a zero side gives no ratio, so the frame keeps its own size.
    EXPECT_EQ(VideoUpdater::OutputSize({1440, 1080}, {1920, 0}), QSize(1440, 1080));
}

TEST_F(VideoFeeder, MediaInfoReadsSizesRatioRateAndRotation)
{
    const std::string path = MakeClip(*dir, "info", Clip({1440, 1080}, 2, "5", "-aspect 16:9", 90));
    const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(QString::fromStdString(path));
    EXPECT_EQ(info.width, 1440);
    EXPECT_EQ(info.height, 1080);
    EXPECT_EQ(info.aspectNumerator, 16);
    EXPECT_EQ(info.aspectDenominator, 9);
    // 1080 x 16 / 9 = 1920. The stored width stays 1440, and the rotation swaps neither pair of
    // sizes.
    EXPECT_EQ(info.displayWidth, 1920);
    EXPECT_EQ(info.displayHeight, 1080);
    EXPECT_FLOAT_EQ(info.frameRate, 5.0f);
    // A quarter turn may be counted in either direction, so both values are accepted.
    EXPECT_TRUE(info.rotation == 90 || info.rotation == 270) << info.rotation;

    // A missing file gives zeros rather than an exception, so callers can test the width.
    const vvideo::VideoMediaInfo none = vvideo::ReadVideoMediaInfo(QString::fromStdString(dir->File("missing.mp4")));
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.displayWidth, 0);
    EXPECT_EQ(none.frameRate, 0.0f);
}

TEST_F(VideoFeeder, PauseContinuesWithTheNextFrameAndStopShowsFrameZero)
{
    const std::string path = MakeClip(*dir, "steps", Clip({160, 120}, 6, "20"));
    VideoUpdater feeder(&view);
    // Connected before the first Play, so that no state change is missed.
    QSignalSpy states(&feeder, &VideoUpdater::StateChanged);
    ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
    EXPECT_EQ(feeder.GetFrameCount(), 6);
    feeder.Play();
    feeder.Play(); // the worker runs already: no second one
    EXPECT_TRUE(feeder.IsWorkerRunning());
    EXPECT_EQ(feeder.GetState(), VideoUpdater::Playing);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return feeder.GetCurrentFrame() >= 1; }));
    feeder.Pause();
    // The worker has ended by the time Pause returns, not at some later moment.
    EXPECT_FALSE(feeder.IsWorkerRunning());
    EXPECT_EQ(feeder.GetState(), VideoUpdater::Paused);
    const int paused = feeder.GetCurrentFrame();
    EXPECT_EQ(ShownFrame(), paused);
    // A tick sent before the worker ended may still wait in the event queue; delivering it must
    // not move the frame.
    QCoreApplication::processEvents(); // late ticks do nothing
    EXPECT_EQ(feeder.GetCurrentFrame(), paused);

    // A new spy counts from here, so the wait below ends at the first frame after the pause. At 20
    // frames a second the next one is 50 ms away, which leaves time to pause before it.
    QSignalSpy frames(&feeder, &VideoUpdater::FrameUpdated);
    feeder.Play();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return frames.count() >= 1; }));
    feeder.Pause();
    EXPECT_EQ(feeder.GetCurrentFrame(), paused + 1) << "the next frame, not the first";
    EXPECT_EQ(ShownFrame(), paused + 1);

    feeder.Stop();
    EXPECT_EQ(feeder.GetState(), VideoUpdater::Stopped);
    EXPECT_EQ(feeder.GetCurrentFrame(), 0);
    EXPECT_EQ(ShownFrame(), 0);
    // Seeking works while stopped and shows the frame at once.
    feeder.Seek(4);
    EXPECT_EQ(ShownFrame(), 4);
    // Play, Pause, Play, Pause and Stop make five changes; a lower bound leaves room for further
    // signals.
    EXPECT_GE(states.count(), 5);

    feeder.Close();
    EXPECT_TRUE(feeder.GetImage().isNull());
    EXPECT_FALSE(feeder.Open(QString::fromStdString(dir->File("missing.mp4"))));
}

// A damaged video (a header MediaInfo cannot read within bounds, whose
// frames the decoder would still take) is not opened, and says why.
TEST_F(VideoFeeder, ADamagedVideoIsNotOpenedAndSaysWhy)
{
    // The clip is taken from the fuzz corpus in the source tree, so moving or renaming it there
    // breaks this test.
    const QString damaged =
        QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/damaged-large-allocation.mp4");
    VideoUpdater feeder(&view);
    EXPECT_FALSE(feeder.Open(damaged));
    // The reason has to be readable after the failed Open, and no image may be left from the
    // attempt.
    EXPECT_TRUE(feeder.LastError().contains(QStringLiteral("is damaged"))) << feeder.LastError().toStdString();
    EXPECT_TRUE(feeder.GetImage().isNull());
}

TEST_F(VideoFeeder, ASlowClipPlaysToTheEndAndShowsFrameZeroStopped)
{
    // 0.4 frames a second rounds to 0: paced at 33 ms.
    const std::string path = MakeClip(*dir, "slow", Clip({160, 120}, 3, "0.4"));
    VideoUpdater feeder(&view);
    ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
    EXPECT_EQ(feeder.GetFps(), 0);
    // 1000 / 0 has no value, so a rate that rounds to 0 needs the fixed interval instead.
    EXPECT_EQ(feeder.GetFrameIntervalMs(), 33);
    std::vector<int> shown;
    // Connected after Open, which has already shown frame 0, so the list starts at 1. The final 0
    // is the return to the first frame at the end of the clip.
    QObject::connect(&feeder, &VideoUpdater::FrameUpdated, [&] { shown.push_back(ShownFrame()); });
    feeder.Play();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return feeder.GetState() == VideoUpdater::Stopped; }));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0})) << "every frame, then the first again";
    EXPECT_EQ(feeder.GetCurrentFrame(), 0);
    EXPECT_FALSE(feeder.IsWorkerRunning());
}

// Play with no file open (the console's "play" may come first): the worker
// keeps the fallback pace, so a pause right after gets its lock and the
// ticks stay few.
TEST_F(VideoFeeder, PlayWithoutAFileTicksAtTheFallbackPaceAndPauses)
{
    VideoUpdater feeder(&view);
    // The reported interval is 0 without a file; the worker must not take that as its waiting
    // time, or it would loop without a pause.
    EXPECT_EQ(feeder.GetFrameIntervalMs(), 0);
    std::atomic<int> ticks{0};
    // A direct connection runs the lambda in the thread that emits, so ticks are counted while
    // this thread sleeps without an event loop. That is why the counter is atomic.
    QObject::connect(&feeder, &VideoUpdater::SignalTime, &feeder, [&ticks] { ++ticks; }, Qt::DirectConnection);
    const auto started = std::chrono::steady_clock::now();
    feeder.Play();
    // Long enough for the worker to be well into its loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The count is read before the time, so the limit can only be generous. After 300 ms it is 300
    // / 33 + 1 = 10 ticks, and a slow machine raises it with the time measured.
    const int counted = ticks.load();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // At most one tick per fallback interval of the time that went by.
    EXPECT_LE(counted, elapsed / 33 + 1);
    // Pause has to get the lock the worker uses; a worker looping without a wait could keep it
    // from returning.
    feeder.Pause();
    EXPECT_EQ(feeder.GetState(), VideoUpdater::Paused);
    EXPECT_FALSE(feeder.IsWorkerRunning());
}
