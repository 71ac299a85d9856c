/*
 * Runs the exporter on images and clips whose frames can be told apart by colour or brightness,
 * then decodes the written file to see which source frame each output frame shows. A delegate
 * records the progress and the final status: 0 is success, 1 and 2 come from loading a video, and
 * 3 stands for the other failures. With the default settings the output has 300 frames, over which
 * a sequence of n entries is spread so that output frame i shows entry i * n / 300. Failing runs
 * are followed by a good one on the same runner, which shows that a failure leaves it usable.
 */
#include "video/processing/export/runner/VideoExportRunner.h"

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/TempDir.h"
#include "tests/video/processing/export/runner/RunnerFixtures.h"
#include "tests/video/processing/loading/LoadingFixtures.h"
#include "video/ffmpeg/VideoLoading.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace runnerfixtures;

namespace {

// Keeps what a run reports, from whichever thread it comes.
class RecordingDelegate : public revidovuz::IVideoExportRunnerDelegate
{
public:
    void OnVideoExportProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        progress.push_back(fraction);
    }
    void OnVideoExportFinished(int status) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        statuses.push_back(status);
    }
    // Returns a copy made under the lock, so a test can compare it while a run may still report.
    std::vector<int> Statuses() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return statuses;
    }

    // Tests read this directly, without the lock, and therefore only after the run has returned.
    std::vector<double> progress;
    std::vector<int> statuses;

private:
    // Mutable because the const Statuses() has to lock it as well.
    mutable std::mutex m_mutex;
};

// The colours lie far apart, so the small shifts of encoding and colour conversion cannot move a
// pixel nearer to another entry. The position in this list is the index that ShownColours reports.
const std::vector<Rgb> kColours = {{{220, 30, 30}}, {{30, 200, 40}}, {{40, 50, 210}}, {{235, 235, 235}}};

std::shared_ptr<vimage::IImageArray> FourColours(int side)
{
    std::vector<std::shared_ptr<vimage::IImage>> images;
    for (const Rgb& colour : kColours)
        images.push_back(Solid(side, side, colour));
    return ArrayOf(images);
}

// Parameters with the defaults for frame rate, duration and order. Opening the stream creates or
// empties the file at once, so after a run that wrote nothing the file is there with size 0.
revidovuz::VideoExportRunnerParams ParamsFor(const std::string& path)
{
    revidovuz::VideoExportRunnerParams params;
    params.profileJson = "{}";
    params.lutFolder = TablesFolder();
    params.colorDescription = {1, 1, 1, 1, 0};
    params.outputPath = path;
    params.outputStream
        = vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    return params;
}

// The colour index each output frame shows.
std::vector<int> ShownColours(const std::string& path)
{
    std::vector<int> shown;
    for (const std::vector<uint8_t>& pixel : DecodeFirstPixels(path, "rgb24", 3))
        shown.push_back(Nearest(pixel, kColours));
    return shown;
}

// Equal neighbours are allowed, and an empty list passes too, which is why callers first check
// that there was any progress.
bool NonDecreasing(const std::vector<double>& values)
{
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1])
            return false;
    return true;
}

int64_t FileSize(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).size();
}

} // namespace

TEST(VideoExportRunner, FourPhotosWithTheDefaultsBecomeA300FrameBt709Main)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("four.mp4");
    revidovuz::VideoExportRunner runner;
    RecordingDelegate delegate;
    // This form runs to the end before it returns, so the status and the file can be checked
    // straight away.
    ASSERT_TRUE(runner.RunWithImages(FourColours(1080), ParamsFor(path), &delegate));
    EXPECT_EQ(delegate.Statuses(), std::vector<int>{0});

    std::map<std::string, std::string> probe = Probe(path);
    EXPECT_EQ(probe["codec_name"], "h264");
    EXPECT_EQ(probe["profile"], "Main");
    EXPECT_EQ(probe["pix_fmt"], "yuv420p");
    EXPECT_EQ(probe["width"], "1080");
    EXPECT_EQ(probe["height"], "1080");
    EXPECT_EQ(probe["r_frame_rate"], "30/1");
    EXPECT_EQ(probe["nb_read_frames"], "300");
    EXPECT_EQ(probe["color_primaries"], "bt709");
    EXPECT_EQ(probe["color_transfer"], "bt709");
    EXPECT_EQ(probe["color_space"], "bt709");
    EXPECT_EQ(probe["color_range"], "tv");
    // Solid frames need far less than the asked rate; it is a ceiling.
    EXPECT_LE(std::atoll(probe["format.bit_rate"].c_str()), 20000000 * 3 / 2);

    const std::vector<int> shown = ShownColours(path);
    ASSERT_EQ(shown.size(), 300u);
    // Integer division gives each photo 75 frames: frame 74 is 74 * 4 / 300 = 0, frame 75 is 1 and
    // frame 299 is 3.
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], int(i * 4 / 300)) << "frame " << i;

    // Photo form: colour table 0..1/6, encoding 1/6..1.
    ASSERT_FALSE(delegate.progress.empty());
    EXPECT_TRUE(NonDecreasing(delegate.progress));
    EXPECT_GE(delegate.progress.front(), 0.0);
    EXPECT_NEAR(delegate.progress.back(), 1.0, 1e-9);
}

TEST(VideoExportRunner, BoomerangReverseAndStartGiveThePlaybackOrder)
{
    // The boomerang goes up and back without repeating either end, so four photos give 4 + 2 = 6
    // entries. Reverse still begins with the start frame and then counts down, wrapping from 0 to
    // 3; a forward start at 2 wraps from 3 to 0.
    const struct
    {
        bool boomerang;
        bool reverse;
        int start;
        std::vector<int> sequence;
    } cases[] = {
        {true, false, 0, {0, 1, 2, 3, 2, 1}},
        {false, true, 0, {0, 3, 2, 1}},
        {false, true, 1, {1, 0, 3, 2}},
        {false, false, 2, {2, 3, 0, 1}},
    };
    velmoratest::TempDir dir;
    revidovuz::VideoExportRunner runner;
    for (const auto& c : cases) {
        // The cases share one path; ParamsFor empties the file before each run.
        const std::string path = dir.File("order.mp4");
        revidovuz::VideoExportRunnerParams params = ParamsFor(path);
        params.boomerang = c.boomerang;
        params.reverse = c.reverse;
        params.startFrameIndex = c.start;
        // A null delegate is accepted, and the result then comes only from the return value.
        ASSERT_TRUE(runner.RunWithImages(FourColours(64), params, nullptr));
        const std::vector<int> shown = ShownColours(path);
        ASSERT_EQ(shown.size(), 300u);
        const size_t length = c.sequence.size();
        // The sequence is stretched over the whole clip rather than repeated: six entries get 50
        // frames each, four get 75.
        for (size_t i = 0; i < shown.size(); ++i)
            ASSERT_EQ(shown[i], c.sequence[i * length / 300])
                << "frame " << i << " boomerang " << c.boomerang << " reverse " << c.reverse << " start " << c.start;
    }
}

TEST(VideoExportRunner, PhotoRunFailuresReportThreeAndASuccessAfterThemZero)
{
    velmoratest::TempDir dir;
    revidovuz::VideoExportRunner runner;
    RecordingDelegate delegate;

    // Less than one frame: nothing reaches the file.
    revidovuz::VideoExportRunnerParams tooShort = ParamsFor(dir.File("short.mp4"));
    // At 30 frames a second, 33333 microseconds make 33333 * 30 / 1000000 = 0.99999 of a frame.
    tooShort.durationUs = 33333;
    EXPECT_FALSE(runner.RunWithImages(FourColours(64), tooShort, &delegate));
    EXPECT_EQ(FileSize(dir.File("short.mp4")), 0);

    // A null array and an array without images are separate cases, and both end in the same
    // status.
    EXPECT_FALSE(runner.RunWithImages(nullptr, ParamsFor(dir.File("none.mp4")), &delegate));
    EXPECT_FALSE(runner.RunWithImages(ArrayOf({}), ParamsFor(dir.File("empty.mp4")), &delegate));
    revidovuz::VideoExportRunnerParams noJson = ParamsFor(dir.File("nojson.mp4"));
    noJson.profileJson = "not json";
    EXPECT_FALSE(runner.RunWithImages(FourColours(64), noJson, &delegate));
    revidovuz::VideoExportRunnerParams noStream = ParamsFor(dir.File("nostream.mp4"));
    // ParamsFor has opened a stream; dropping it leaves a run without anywhere to write.
    noStream.outputStream.reset();
    EXPECT_FALSE(runner.RunWithImages(FourColours(64), noStream, &delegate));
    revidovuz::VideoExportRunnerParams odd = ParamsFor(dir.File("odd.mp4"));
    // Both sides are odd, while yuv420p halves the chroma in each direction and so wants even
    // sides.
    EXPECT_FALSE(runner.RunWithImages(ArrayOf({Solid(121, 121, kColours[0])}), odd, &delegate));

    EXPECT_TRUE(runner.RunWithImages(FourColours(64), ParamsFor(dir.File("fine.mp4")), &delegate));
    // One status per run, in order: six failures, then the success. A run that reported twice or
    // not at all would change the list.
    EXPECT_EQ(delegate.Statuses(), (std::vector<int>{3, 3, 3, 3, 3, 3, 0}));
}

namespace {

// The two clips of a video-based 3D View: frames of A have the luma
// 20 + 8 n, those of B 130 + 8 n.
revidovuz::LoadingParamsAndProcessingResults TwoClips()
{
    revidovuz::LoadingParamsAndProcessingResults videos;
    // Each call opens new streams, so no run starts where another one stopped reading.
    for (const auto& clip : {IndexClip("a.mp4", 12, 20), IndexClip("b.mp4", 12, 130)})
        videos.streams.push_back(vstreams::OpenFileStream(clip, vstreams::OpenMode::Read));
    videos.lutFolder = TablesFolder();
    // A keeps frames 2..9, B frames 0..7.
    videos.processingResults.push_back({2, 9, true, {2, 3, 4, 5, 6, 7, 8, 9}});
    // Results match the streams by position. The start index counts through both clips: 0 to 7 are
    // A's frames 2 to 9, and 8 to 15 are B's frames 0 to 7.
    videos.processingResults.push_back({0, 7, true, {0, 1, 2, 3, 4, 5, 6, 7}});
    return videos;
}

// The luma of a clip's frame as the same decoding reads it.
int LumaOf(bool second, int frame)
{
    // Each clip is decoded once per process. Levels are measured rather than calculated as base +
    // 8 n, so what the gray conversion does to the source it does to the exported file as well.
    static const std::vector<std::vector<uint8_t>> a = DecodeFirstPixels(IndexClip("a.mp4", 12, 20), "gray", 1);
    static const std::vector<std::vector<uint8_t>> b = DecodeFirstPixels(IndexClip("b.mp4", 12, 130), "gray", 1);
    const auto& clip = second ? b : a;
    // A frame past the end gives -100, too far from any byte value for the comparison to pass by
    // chance.
    return size_t(frame) < clip.size() ? clip[size_t(frame)][0] : -100;
}

} // namespace

TEST(VideoExportRunner, TwoVideosPlayTheirKeptFramesFromTheStartIndex)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("videos.mp4");
    revidovuz::VideoExportRunner runner;
    RecordingDelegate delegate;
    revidovuz::VideoExportRunnerParams params = ParamsFor(path);
    params.startFrameIndex = 3; // A's frame 5
    ASSERT_TRUE(runner.RunWithVideos(TwoClips(), params, &delegate));
    EXPECT_EQ(delegate.Statuses(), std::vector<int>{0});

    // Sixteen entries beginning at index 3: five frames of A, all eight of B, then the three of A
    // that come before the start.
    std::vector<int> expected;
    for (int f = 5; f <= 9; ++f)
        expected.push_back(LumaOf(false, f));
    for (int f = 0; f <= 7; ++f)
        expected.push_back(LumaOf(true, f));
    for (int f = 2; f <= 4; ++f)
        expected.push_back(LumaOf(false, f));
    const std::vector<std::vector<uint8_t>> luma = DecodeFirstPixels(path, "gray", 1);
    ASSERT_EQ(luma.size(), 300u);
    // Each entry lasts 18 or 19 frames: frame 18 is 18 * 16 / 300 = 0 and frame 19 is 1. The
    // tolerance of 3 is less than half the step of 8 between neighbouring source frames, so a
    // wrong neighbour cannot pass.
    for (size_t i = 0; i < luma.size(); ++i)
        ASSERT_NEAR(int(luma[i][0]), expected[i * expected.size() / 300], 3) << "frame " << i;

    // Video form: loading 0..1/7, table 1/7..2/7, encoding 2/7..1.
    ASSERT_FALSE(delegate.progress.empty());
    EXPECT_TRUE(NonDecreasing(delegate.progress));
    EXPECT_NEAR(delegate.progress.back(), 1.0, 1e-9);
    bool sawLoading = false;
    // A value above 0 and up to 1/7 shows that loading reports its own steps and not just the
    // start.
    for (double p : delegate.progress)
        sawLoading = sawLoading || (p > 0.0 && p <= 1.0 / 7.0);
    EXPECT_TRUE(sawLoading);
}

TEST(VideoExportRunner, VideoRunsReportTheLastVideosLoadingOutcome)
{
    // Engine statuses per video, 1 being the missing HEVC decoder; a
    // negative entry opens the real clip.
    const struct
    {
        std::vector<int> engine;
        int status;
    } cases[] = {
        {{1}, 2},
        {{2}, 1},
        {{1, -1}, 3}, // the second loads, yet the run failed
    };
    velmoratest::TempDir dir;
    for (const auto& c : cases) {
        // The factory's counter is shared through a pointer, so copies of the lambda go on
        // counting together, and it is atomic in case videos are created on another thread.
        auto calls = std::make_shared<std::atomic<size_t>>(0);
        const std::vector<int> engine = c.engine;
        revidovuz::VideoExportRunner runner([calls, engine]() -> vvideo::SharedVideo {
            // Takes the statuses in turn, one for each video created; the modulo keeps the index
            // valid if more videos are asked for than there are entries.
            const int status = engine[(*calls)++ % engine.size()];
            if (status < 0)
                return vvideo::CreateVideo();
            return std::make_shared<loadingfixtures::ScriptedOpening>(status, loadingfixtures::ValidInfo());
        });
        revidovuz::LoadingParamsAndProcessingResults videos = TwoClips();
        // Both lists are cut to the number of scripted videos, as stream and result belong
        // together by position.
        videos.streams.resize(engine.size());
        videos.processingResults.resize(engine.size());
        RecordingDelegate delegate;
        EXPECT_FALSE(runner.RunWithVideos(videos, ParamsFor(dir.File("failed.mp4")), &delegate));
        EXPECT_EQ(delegate.Statuses(), std::vector<int>{c.status}) << c.engine.size() << " videos";
    }

    revidovuz::VideoExportRunner runner;
    RecordingDelegate delegate;
    EXPECT_FALSE(runner.RunWithVideos({}, ParamsFor(dir.File("none.mp4")), &delegate));
    revidovuz::VideoExportRunnerParams tooShort = ParamsFor(dir.File("short.mp4"));
    // Without a frame rate there are no frames to write, so the output stays empty although both
    // clips could be loaded.
    tooShort.fps = 0;
    EXPECT_FALSE(runner.RunWithVideos(TwoClips(), tooShort, &delegate));
    EXPECT_EQ(FileSize(dir.File("short.mp4")), 0);
    revidovuz::VideoExportRunnerParams outside = ParamsFor(dir.File("outside.mp4"));
    // The two clips keep 16 frames together, so 15 is the last valid start and 16 the first one
    // outside.
    outside.startFrameIndex = 16;
    EXPECT_FALSE(runner.RunWithVideos(TwoClips(), outside, &delegate));
    EXPECT_TRUE(runner.RunWithVideos(TwoClips(), ParamsFor(dir.File("fine.mp4")), &delegate));
    EXPECT_EQ(delegate.Statuses(), (std::vector<int>{3, 3, 3, 0}));
}

namespace {

// Holds the exporter at its first frame until released, and says when it
// got there.
class HeldArray : public vimage::IImageArray
{
public:
    explicit HeldArray(std::shared_ptr<vimage::IImageArray> source) : m_source(std::move(source)) {}
    // Does not block, so the frame count is available while the images are still held back.
    size_t Count() override { return m_source->Count(); }
    // Blocks the calling thread until Release(). After that the flag stays set, so later calls
    // pass straight through.
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        reached = true;
        m_changed.notify_all();
        // Waiting gives up the mutex, which lets WaitReached() and Release() in from other
        // threads. The condition is checked first, so a release that came earlier is not missed.
        m_changed.wait(lock, [this] { return released; });
        return m_source->GetImage(index);
    }
    // Returns at once if the first image was already asked for; otherwise it sleeps until
    // GetImage() sets the flag.
    void WaitReached()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return reached; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        released = true;
        m_changed.notify_all();
    }

private:
    std::shared_ptr<vimage::IImageArray> m_source;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are guarded by m_mutex and only ever go from false to true.
    bool reached = false;
    bool released = false;
};

} // namespace

TEST(VideoExportRunner, DestructionWaitsForDetachedRunsIncludingAQueuedOne)
{
    velmoratest::TempDir dir;
    // Declared outside the block below, so it outlives the runner and the runs that report to it.
    RecordingDelegate delegate;
    auto held = std::make_shared<HeldArray>(FourColours(64));
    {
        revidovuz::VideoExportRunner runner;
        runner.RunWithImagesAsync(held, ParamsFor(dir.File("first.mp4")), &delegate);
        // Makes sure that the first run has started and is held before the second one is added.
        held->WaitReached();
        // Queued behind the first, which is encoding.
        runner.RunWithImagesAsync(FourColours(64), ParamsFor(dir.File("second.mp4")), &delegate);
        // The release has to come from another thread, as this one goes on to destroy the runner.
        // The lambda holds its own reference to the array, which keeps it alive for the detached
        // thread.
        std::thread release([held] { held->Release(); });
        release.detach();
    }
    // Nothing waits between the end of the block and this line, so two statuses here mean that the
    // destructor waited for both runs.
    EXPECT_EQ(delegate.Statuses(), (std::vector<int>{0, 0}));
    EXPECT_GT(FileSize(dir.File("second.mp4")), 0);
}
