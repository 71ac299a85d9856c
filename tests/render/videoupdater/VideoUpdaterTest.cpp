#include "tests/render/rendersystem/RecordFixture.h"

#include "render/modes/ImageViewMode.h"
#include "render/videoupdater/VideoUpdater.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "video/mediainfo/VideoMediaInfo.h"

#include <QFile>
#include <QSignalSpy>

#include <fstream>

using namespace recordtest;

namespace {

// Frame k of every clip is colour k.
const QColor kFrameColours[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
                                QColor(230, 230, 40), QColor(220, 40, 220), QColor(40, 220, 220)};

struct Clip
{
    Clip(QSize size, int frames, std::string rate = "5", std::string options = std::string(), int rotate = 0,
         bool halves = false)
        : size(size)
        , frames(frames)
        , rate(std::move(rate))
        , options(std::move(options))
        , rotate(rotate)
        , halves(halves)
    {
    }

    QSize size;
    int frames = 0;
    // As ffmpeg's -framerate takes it.
    std::string rate = "5";
    // Extra output options, before the file name.
    std::string options;
    // Degrees stored in the file's display matrix; 0 for none.
    int rotate = 0;
    // Frames split into a left half of colour k and a right half white.
    bool halves = false;
};

// Encodes the clip with ffmpeg (MPEG-4 part 2 in MP4); its path.
std::string MakeClip(const velmoratest::TempDir& dir, const std::string& name, const Clip& clip)
{
    const std::string raw = dir.File(name + ".rgb");
    {
        std::ofstream out(raw, std::ios::binary);
        std::vector<char> row(size_t(clip.size.width()) * 3);
        for (int k = 0; k < clip.frames; ++k) {
            const QColor c = kFrameColours[k % 6];
            for (int x = 0; x < clip.size.width(); ++x) {
                const bool white = clip.halves && x >= clip.size.width() / 2;
                row[size_t(x) * 3] = char(white ? 255 : c.red());
                row[size_t(x) * 3 + 1] = char(white ? 255 : c.green());
                row[size_t(x) * 3 + 2] = char(white ? 255 : c.blue());
            }
            for (int y = 0; y < clip.size.height(); ++y)
                out.write(row.data(), std::streamsize(row.size()));
        }
    }
    const std::string encoded = dir.File(name + (clip.rotate ? "-plain.mp4" : ".mp4"));
    velmora_test::RunCommand("ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -s "
                             + std::to_string(clip.size.width()) + "x" + std::to_string(clip.size.height())
                             + " -framerate " + clip.rate + " -i '" + raw
                             + "' -c:v mpeg4 -q:v 1 -pix_fmt yuv420p " + clip.options + " '" + encoded + "'");
    std::remove(raw.c_str());
    if (!clip.rotate)
        return encoded;
    // The encoder drops the rotation tag; a remux writes it as the matrix.
    const std::string rotated = dir.File(name + ".mp4");
    velmora_test::RunCommand("ffmpeg -hide_banner -loglevel error -y -i '" + encoded
                             + "' -c copy -metadata:s:v:0 rotate=" + std::to_string(clip.rotate) + " '" + rotated
                             + "'");
    return rotated;
}

QColor Middle(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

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
        EXPECT_EQ(ShownFrame(), 0) << "the first frame is shown at once";
        EXPECT_EQ(feeder.GetFps(), 5);
        EXPECT_EQ(feeder.GetFrameIntervalMs(), 200);
    }

    // The display size rule alone.
    EXPECT_EQ(VideoUpdater::OutputSize({3840, 2160}, {0, 0}), QSize(1920, 1080));
    EXPECT_EQ(VideoUpdater::OutputSize({3840, 2160}, {3840, 2160}), QSize(1920, 1080));
    EXPECT_EQ(VideoUpdater::OutputSize({2880, 2160}, {3840, 2160}), QSize(1920, 1080));
    EXPECT_EQ(VideoUpdater::OutputSize({1440, 1080}, {1920, 0}), QSize(1440, 1080));
}

TEST_F(VideoFeeder, MediaInfoReadsSizesRatioRateAndRotation)
{
    const std::string path = MakeClip(*dir, "info", Clip({1440, 1080}, 2, "5", "-aspect 16:9", 90));
    const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(QString::fromStdString(path));
    EXPECT_EQ(info.width, 1440);
    EXPECT_EQ(info.height, 1080);
    EXPECT_DOUBLE_EQ(info.aspectNumerator / info.aspectDenominator, 16.0 / 9.0);
    EXPECT_EQ(info.displayWidth, 1920);
    EXPECT_EQ(info.displayHeight, 1080);
    EXPECT_FLOAT_EQ(info.frameRate, 5.0f);
    EXPECT_TRUE(info.rotation == 90 || info.rotation == 270) << info.rotation;

    const vvideo::VideoMediaInfo none = vvideo::ReadVideoMediaInfo(QString::fromStdString(dir->File("missing.mp4")));
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.displayWidth, 0);
    EXPECT_EQ(none.frameRate, 0.0f);

    double n = 0, d = 0;
    EXPECT_TRUE(vvideo::ParseAspectRatio("16:9", n, d));
    EXPECT_TRUE(vvideo::ParseAspectRatio("1.778", n, d));
    EXPECT_DOUBLE_EQ(d, 1.0);
    for (const char* bad : {"", "16:0", "a:9", "1:2:3", "-4:3", "inf"})
        EXPECT_FALSE(vvideo::ParseAspectRatio(bad, n, d)) << bad;
}

TEST_F(VideoFeeder, PauseContinuesWithTheNextFrameAndStopShowsFrameZero)
{
    const std::string path = MakeClip(*dir, "steps", Clip({160, 120}, 6, "20"));
    VideoUpdater feeder(&view);
    QSignalSpy states(&feeder, &VideoUpdater::StateChanged);
    ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
    EXPECT_EQ(feeder.GetFrameCount(), 6);
    feeder.Play();
    feeder.Play(); // the worker runs already: no second one
    EXPECT_TRUE(feeder.IsWorkerRunning());
    EXPECT_EQ(feeder.GetState(), VideoUpdater::Playing);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return feeder.GetCurrentFrame() >= 1; }));
    feeder.Pause();
    EXPECT_FALSE(feeder.IsWorkerRunning());
    EXPECT_EQ(feeder.GetState(), VideoUpdater::Paused);
    const int paused = feeder.GetCurrentFrame();
    EXPECT_EQ(ShownFrame(), paused);
    QCoreApplication::processEvents(); // late ticks do nothing
    EXPECT_EQ(feeder.GetCurrentFrame(), paused);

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
    feeder.Seek(4);
    EXPECT_EQ(ShownFrame(), 4);
    EXPECT_GE(states.count(), 5);

    feeder.Close();
    EXPECT_TRUE(feeder.GetImage().isNull());
    EXPECT_FALSE(feeder.Open(QString::fromStdString(dir->File("missing.mp4"))));
}

TEST_F(VideoFeeder, ASlowClipPlaysToTheEndAndShowsFrameZeroStopped)
{
    // 0.4 frames a second rounds to 0: paced at 33 ms.
    const std::string path = MakeClip(*dir, "slow", Clip({160, 120}, 3, "0.4"));
    VideoUpdater feeder(&view);
    ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
    EXPECT_EQ(feeder.GetFps(), 0);
    EXPECT_EQ(feeder.GetFrameIntervalMs(), 33);
    std::vector<int> shown;
    QObject::connect(&feeder, &VideoUpdater::FrameUpdated, [&] { shown.push_back(ShownFrame()); });
    feeder.Play();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return feeder.GetState() == VideoUpdater::Stopped; }));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0})) << "every frame, then the first again";
    EXPECT_EQ(feeder.GetCurrentFrame(), 0);
    EXPECT_FALSE(feeder.IsWorkerRunning());
}

namespace {

using VideoViewRecord = RenderRecord;

} // namespace

TEST_F(VideoViewRecord, ModeThirteenShowsTheFramesTurnedByTheClipsRotation)
{
    velmoratest::TempDir dir;
    const Clip clip({160, 90}, 2, "5", "", 90, true);
    const std::string path = MakeClip(dir, "turned", clip);
    VideoUpdater& feeder = *record().GetVideoUpdater();
    ASSERT_TRUE(feeder.Open(QString::fromStdString(path)));
    EXPECT_EQ(feeder.GetFrameSize(), QSize(160, 90)) << "the decoder does not turn the frames itself";
    VideoViewMode& video = modes().GetVideoViewMode();
    EXPECT_EQ(video.GetRotation(), feeder.GetRotation());
    ASSERT_TRUE(feeder.GetRotation() == 90 || feeder.GetRotation() == 270);
    modes().SwitchMode(VideoViewKind);
    Settle();
    const QImage shot = ReadSurface();
    Save(shot, "mode-13-video-view");
    const QPoint c(shot.width() / 2, shot.height() / 2);
    // Upright 160 x 90 becomes 90 wide and 160 high round the centre; the
    // coloured left half ends on top for a clockwise quarter turn.
    const bool clockwise = feeder.GetRotation() == 90;
    const QColor top(shot.pixel(c + QPoint(0, -60))), bottom(shot.pixel(c + QPoint(0, 60)));
    EXPECT_TRUE(Near(clockwise ? top : bottom, kFrameColours[0], 16));
    EXPECT_TRUE(Near(clockwise ? bottom : top, Qt::white, 16));
    EXPECT_TRUE(Near(QColor(shot.pixel(c + QPoint(60, 0))), Qt::white, 2)) << "outside the 90 pixel width";
    feeder.Close();
    modes().SwitchMode(NoRenderMode);
}
