// The processing of turntable clips into the engine's caches: the frame
// choice of a turn and of a moving camera, the run's course with a scripted
// turn search, one turn of each of two clips found by the rotation cycle
// finder, a frame cache that cannot grow, and destruction mid-run.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/video/processing/import/TurnClips.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include "Module/Filtering/Processors/ImportProcessors.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/import/MultipleVideoProcessing.h"
#include "video/processing/import/SmallGrayCacheGenerator.h"
#include "video/processing/import/VideoCutter.h"
#include "video/processing/loading/MultipleVideoLoader.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

velmoratest::SandboxHome g_home;

using Clock = std::chrono::steady_clock;

// Generous: the machine is shared.
constexpr auto kWait = std::chrono::minutes(5);

// Records what the processing reports and answers the cache question.
class Recorder : public revidovuz::IVideoProcessingDelegate
{
public:
    std::function<int()> answer = [] { return 0; };

    int OnCacheGenerationFailed() override
    {
        ++asked;
        const int a = answer();
        Notify();
        return a;
    }
    void OnVideoProcessingError() override
    {
        ++errors;
        Notify();
    }
    void OnVideoProcessingProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(fraction);
        changed.notify_all();
    }
    void OnVideoProcessingComplete() override
    {
        ++completions;
        Notify();
    }

    bool WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kWait, [this] { return completions + errors > 0; });
    }
    std::vector<double> Progress()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return progress;
    }

    std::atomic<int> asked{0};
    std::atomic<int> completions{0};
    std::atomic<int> errors{0};

private:
    void Notify()
    {
        std::lock_guard<std::mutex> lock(mutex);
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<double> progress;
};

// A turn search that answers what it is told, on a thread of its own, once
// the test lets it.
class ScriptedFinder : public vcv::ICycleFinder
{
public:
    struct Script
    {
        std::mutex mutex;
        std::condition_variable released;
        bool hold = false;
        // The answer of the search of that number; the last one for later
        // searches.
        std::vector<std::pair<bool, vcv::CycleInfo>> plan{{true, {0, 0, 1, false}}};
        std::vector<int32_t> asked;        // N of every search
        std::vector<size_t> frameCounts;   // frames of every search
        std::vector<uint64_t> resultsSeen; // the processing's results count meanwhile
        const revidovuz::MultipleVideoProcessing* processing = nullptr;

        void Release()
        {
            std::lock_guard<std::mutex> lock(mutex);
            hold = false;
            released.notify_all();
        }
    };

    ScriptedFinder(std::shared_ptr<vimage::IImageArray> frames, Script& script)
        : m_frames(std::move(frames)), m_script(script)
    {
    }
    ~ScriptedFinder()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

    void SetProgressCallback(const std::function<void(double)>& callback) override { m_progress = callback; }
    void SetFinishedCallback(std::function<void(bool)> callback) override { m_finished = std::move(callback); }
    bool Find(int32_t, int32_t) override { return true; }
    void FindAsync(int32_t n, int32_t) override
    {
        m_worker = std::thread([this, n] {
            bool success = true;
            {
                std::unique_lock<std::mutex> lock(m_script.mutex);
                m_script.asked.push_back(n);
                m_script.frameCounts.push_back(m_frames ? m_frames->Count() : 0);
                if (m_script.processing)
                    m_script.resultsSeen.push_back(m_script.processing->GetResultsCount());
                const auto& answer = m_script.plan[std::min(m_script.asked.size(), m_script.plan.size()) - 1];
                m_script.released.wait(lock, [this] { return !m_script.hold; });
                success = answer.first;
                m_result = answer.second;
            }
            if (m_progress)
                m_progress(1.0);
            if (m_finished)
                m_finished(success);
        });
    }
    vcv::CycleInfo GetResult() override { return m_result; }

private:
    std::shared_ptr<vimage::IImageArray> m_frames;
    Script& m_script;
    vcv::CycleInfo m_result;
    std::function<void(double)> m_progress;
    std::function<void(bool)> m_finished;
    std::thread m_worker;
};

// Polls what no report announces, with a generous ceiling.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = Clock::now() + kWait;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

revidovuz::CycleFinderFactory Scripted(ScriptedFinder::Script& script)
{
    return [&script](std::shared_ptr<vimage::IImageArray> frames) {
        return std::make_shared<ScriptedFinder>(std::move(frames), script);
    };
}

vvideo::SharedVideoFragment Open(const std::string& name, int64_t first = 0, int64_t last = -1)
{
    revidovuz::MultipleVideoLoader loader;
    revidovuz::MultipleVideoLoadingParams params;
    params.streams.push_back(loadingfixtures::OpenFile(turnclips::Path(name)));
    params.lutFolder = loadingfixtures::TablesFolder();
    const auto results = loader.Load(params, nullptr);
    if (results.size() != 1 || !results[0].Succeeded())
        return nullptr;
    return vvideo::MakeVideoFragment(results[0].video, results[0].error, results[0].converter, first, last);
}

std::shared_ptr<TemporaryStorage> Storage(const QString& name = QStringLiteral("velmora-temp"))
{
    const QString path = g_home.TempHome() + QLatin1Char('/') + name;
    return std::make_shared<TemporaryStorage>([path] { return path; });
}

// The frame number each cached image carries in its band, in cache order.
std::vector<int> CachedFrames()
{
    std::vector<int> frames;
    const auto cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
    for (int64_t k = 0; cache && k < cache->Count(); ++k) {
        cv::Mat frame;
        double theta = -1;
        if (cache->GetImageByOriginalIndex(int(k), frame) && turnclips::BandAngle(frame, theta))
            frames.push_back(int(std::lround(theta / turnclips::kDegreesPerFrame)));
        else
            frames.push_back(-1);
    }
    return frames;
}

revidovuz::VideoProcessingParams Params(std::vector<vvideo::SharedVideoFragment> pieces, int frames, bool turns)
{
    revidovuz::VideoProcessingParams params;
    params.fragments = std::move(pieces);
    params.temporaryStorage = Storage();
    params.totalFrames = frames;
    params.detectLoop = turns;
    params.imageProcessor = vimport::CreateDefaultImageProcessor();
    return params;
}

class Processing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString cache = g_home.TempHome() + QStringLiteral("/engine");
        QDir().mkpath(cache);
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), cache);
    }
};

TEST(VideoCutterFrames, ATurnsFramesAndAMovingCamerasFramesPerVideo)
{
    const struct
    {
        int32_t firstPosition;
        std::vector<int32_t> frames;
    } turns[] = {{0, {5, 7, 10, 12}}, {1, {5, 7, 10, 12}}, {2, {10, 12, 5, 7}}, {3, {12, 5, 7, 10}}};
    for (const auto& row : turns)
        EXPECT_EQ(revidovuz::TurnFrameIndices(5, 14, 4, row.firstPosition), row.frames) << row.firstPosition;
    EXPECT_TRUE(revidovuz::TurnFrameIndices(5, 14, 0, 2).empty());

    EXPECT_EQ(revidovuz::SpreadFrameIndices(50, 5), (std::vector<int32_t>{0, 10, 20, 30, 40}));
    EXPECT_TRUE(revidovuz::SpreadFrameIndices(50, 0).empty());
    const std::vector<vvideo::SharedVideoFragment> pieces = {
        std::make_shared<vvideo::VideoFragment>(nullptr, 0, nullptr, 100, 129),
        std::make_shared<vvideo::VideoFragment>(nullptr, 0, nullptr, 0, 19)};
    EXPECT_EQ(revidovuz::SplitJoinedIndices(pieces, {0, 10, 20, 30, 40, 50}),
              (std::vector<std::vector<int32_t>>{{100, 110, 120}, {0, 10}}))
        << "a position past the joined frames is dropped";
}

TEST_F(Processing, TheSmallGreyCacheIsReportedAtEveryThirtiethFrame)
{
    class Frames : public revidovuz::ICacheGenerationDelegate
    {
    public:
        void OnCacheGenerationProgress(double fraction) override { progress.push_back(fraction); }
        void OnCacheGenerationComplete() override { Done(true); }
        int OnCacheGenerationError(int) override
        {
            Done(false);
            return 0;
        }
        void Done(bool ok)
        {
            std::lock_guard<std::mutex> lock(mutex);
            completed = ok;
            ended = true;
            changed.notify_all();
        }
        std::vector<double> progress;
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        bool completed = false;
    } frames;
    const auto piece = Open("turn.mp4");
    ASSERT_TRUE(piece);
    const auto folder = Storage()->Get();
    ASSERT_TRUE(folder);
    revidovuz::SmallGrayCacheGenerator generator(&frames, 640);
    generator.Start(piece->video, piece->converter, folder->CreateTempFile(std::string(), false));
    {
        std::unique_lock<std::mutex> lock(frames.mutex);
        ASSERT_TRUE(frames.changed.wait_for(lock, kWait, [&] { return frames.ended; }));
    }
    ASSERT_TRUE(frames.completed);
    std::vector<double> expected;
    for (int i = 0; i < turnclips::kFrames; i += 30)
        expected.push_back(double(i) / (turnclips::kFrames - 1));
    EXPECT_EQ(frames.progress, expected);
    const auto cache = generator.GetCache();
    ASSERT_TRUE(cache);
    ASSERT_EQ(cache->Count(), size_t(turnclips::kFrames));
    const auto small = cache->GetImage(100);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Size().width, 640u);
    EXPECT_EQ(small->Size().height, uint32_t(std::lround(640.0 * turnclips::kHeight / turnclips::kWidth)));
}

TEST_F(Processing, EachVideoGetsItsShareAndTheTurnTheSearchNames)
{
    // Three pieces of one clip, 100 frames: 33, 33 and 34, each searched over
    // its own range. The turn 5..14 of the range begun at 20 with first
    // position 2: frames 30, 32, 25, 27 of the video, and so on.
    ScriptedFinder::Script script;
    script.plan = {{true, {5, 14, 2, true}}};
    Recorder recorder;
    revidovuz::MultipleVideoProcessing processing(&recorder, Scripted(script));
    script.processing = &processing;
    const std::vector<vvideo::SharedVideoFragment> pieces = {Open("turn.mp4", 20, 59), Open("turn.mp4", 0, 49),
                                                             Open("turn.mp4", 100, 129)};
    ASSERT_TRUE(pieces[0] && pieces[1] && pieces[2]);
    processing.Start(Params(pieces, 100, true));
    ASSERT_TRUE(recorder.WaitForEnd());
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_EQ(script.asked, (std::vector<int32_t>{33, 33, 34}));
    EXPECT_EQ(script.frameCounts, (std::vector<size_t>{40, 50, 30}));
    EXPECT_EQ(script.resultsSeen, (std::vector<uint64_t>{0, 0, 0})) << "no results during the run";
    ASSERT_EQ(processing.GetResultsCount(), 3u);
    const revidovuz::VideoProcessingResult first = processing.GetResult(0);
    EXPECT_EQ(first.firstFrame, 25);
    EXPECT_EQ(first.lastFrame, 34);
    EXPECT_TRUE(first.flag);
    ASSERT_EQ(first.chosenFrames.size(), 33u);
    EXPECT_EQ(std::vector<int32_t>(first.chosenFrames.end() - 2, first.chosenFrames.end()),
              (std::vector<int32_t>{25, 25})) << "33 frames over a span of 10, begun at the third";
    EXPECT_EQ(processing.GetResult(2).firstFrame, 105);
    EXPECT_EQ(processing.GetCurrentVideoIndex(), 2);
    const std::vector<int> cached = CachedFrames();
    ASSERT_EQ(cached.size(), 100u);
    std::vector<int> expected;
    for (size_t k = 0; k < 3; ++k)
        for (const int32_t frame : processing.GetResult(k).chosenFrames)
            expected.push_back(frame);
    EXPECT_EQ(cached, expected) << "the chosen frames, video after video";
    const revidovuz::VideoProcessingResult none = processing.GetResult(3);
    EXPECT_EQ(none.firstFrame, -1);
    EXPECT_EQ(none.lastFrame, -1);
    EXPECT_TRUE(none.flag);
    EXPECT_TRUE(none.chosenFrames.empty());
    const std::vector<double> progress = recorder.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0);
    for (size_t k = 1; k < progress.size(); ++k)
        EXPECT_GE(progress[k], progress[k - 1] - 1e-9) << "report " << k;
    EXPECT_NEAR(progress.back(), 1.0, 1e-9);
}

TEST_F(Processing, TheTurnsFirstPositionOrdersItsFrames)
{
    const struct
    {
        int32_t firstPosition;
        std::vector<int> frames;
    } rows[] = {{2, {10, 12, 5, 7}}, {1, {5, 7, 10, 12}}};
    const auto piece = Open("turn.mp4");
    ASSERT_TRUE(piece);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.firstPosition);
        ScriptedFinder::Script script;
        script.plan = {{true, {5, 14, row.firstPosition, false}}};
        Recorder recorder;
        revidovuz::MultipleVideoProcessing processing(&recorder, Scripted(script));
        processing.Start(Params({piece}, 4, true));
        ASSERT_TRUE(recorder.WaitForEnd());
        ASSERT_EQ(processing.GetResultsCount(), 1u);
        EXPECT_EQ(processing.GetResult(0).chosenFrames, std::vector<int32_t>(row.frames.begin(), row.frames.end()));
        EXPECT_FALSE(processing.GetResult(0).flag);
        EXPECT_EQ(CachedFrames(), row.frames);
    }
}

TEST_F(Processing, AMovingCamerasFramesAreSpreadOverTheJoinedVideos)
{
    Recorder recorder;
    revidovuz::MultipleVideoProcessing processing(&recorder);
    processing.Start(Params({Open("turn.mp4", 100, 129), Open("turn.mp4", 0, 19)}, 5, false));
    ASSERT_TRUE(recorder.WaitForEnd());
    ASSERT_EQ(processing.GetResultsCount(), 2u);
    const auto a = processing.GetResult(0);
    const auto b = processing.GetResult(1);
    EXPECT_EQ(a.chosenFrames, (std::vector<int32_t>{100, 110, 120}));
    EXPECT_EQ(b.chosenFrames, (std::vector<int32_t>{0, 10}));
    EXPECT_EQ(a.firstFrame, 100);
    EXPECT_EQ(a.lastFrame, 129);
    EXPECT_EQ(b.lastFrame, 19);
    EXPECT_TRUE(a.flag && b.flag);
    EXPECT_EQ(processing.GetCurrentVideoIndex(), 0);
    EXPECT_EQ(CachedFrames(), (std::vector<int>{100, 110, 120, 0, 10}));
}

TEST_F(Processing, FailedSearchesEndTheRunAndZeroFramesComplete)
{
    const auto piece = Open("turn.mp4");
    ASSERT_TRUE(piece);
    const struct
    {
        const char* name;
        bool success;
        vcv::CycleInfo answer;
        int frames;
        bool completes;
    } rows[] = {
        {"finished(false)", false, {5, 14, 0, false}, 8, false},
        {"no turn", true, {-1, -1, 0, false}, 8, false},
        {"no frames wanted", true, {-1, -1, 0, false}, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The first video is cut; the second's search decides.
        ScriptedFinder::Script script;
        script.plan = {{true, {5, 14, 0, false}}, {row.success, row.answer}};
        script.hold = true;
        Recorder recorder;
        revidovuz::MultipleVideoProcessing processing(&recorder, Scripted(script));
        processing.Start(Params({piece, piece}, row.frames * 2, true));
        ASSERT_TRUE(WaitUntil([&] {
            std::lock_guard<std::mutex> lock(script.mutex);
            return script.asked.size() == 1;
        }));
        processing.Start(Params({piece}, 3, true)); // ignored while running
        script.Release();
        ASSERT_TRUE(recorder.WaitForEnd());
        EXPECT_EQ(recorder.completions, row.completes ? 1 : 0);
        EXPECT_EQ(recorder.errors, row.completes ? 0 : 1);
        EXPECT_EQ(processing.GetResultsCount(), row.completes ? 2u : 0u);
        EXPECT_EQ(processing.GetResult(0).firstFrame, row.completes ? 5 : -1);
        EXPECT_EQ(CachedFrames().size(), size_t(row.frames)) << "nothing of the second video";
        EXPECT_FALSE(processing.IsRunning());
    }
}

TEST_F(Processing, WithoutATemporaryFolderTheRunEndsWithAnError)
{
    const QString blocker = g_home.TempHome() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Recorder recorder;
    revidovuz::MultipleVideoProcessing processing(&recorder);
    revidovuz::VideoProcessingParams params = Params({Open("turn.mp4")}, 8, true);
    params.temporaryStorage = std::make_shared<TemporaryStorage>([blocker] { return blocker + "/temp"; });
    processing.Start(params);
    ASSERT_TRUE(recorder.WaitForEnd());
    EXPECT_EQ(recorder.errors, 1);
    EXPECT_FALSE(processing.IsRunning());
    EXPECT_EQ(processing.GetResultsCount(), 0u);
}

// Every step about 10 degrees in the direction given, one turn in all.
void ExpectOneTurn(const std::vector<int>& frames, size_t from, size_t count, int sign)
{
    ASSERT_GE(frames.size(), from + count);
    double total = 0;
    for (size_t k = from + 1; k < from + count; ++k) {
        ASSERT_NE(frames[k], -1) << "frame " << k << " carries its band";
        const double step = sign
            * turnclips::AngleStep(frames[k - 1] * turnclips::kDegreesPerFrame, frames[k] * turnclips::kDegreesPerFrame);
        EXPECT_NEAR(step, 10.0, 2.0) << "image " << k;
        total += step;
    }
    EXPECT_NEAR(total, 350.0, 4.0);
}

TEST_F(Processing, TheRotationCycleFinderFindsOneTurnInEachOfTwoClips)
{
    const auto turn = Open("turn.mp4");
    const auto mirror = Open("mirror.mp4");
    ASSERT_TRUE(turn && mirror);
    Recorder recorder;
    revidovuz::MultipleVideoProcessing processing(&recorder);
    revidovuz::VideoProcessingParams params = Params({turn, mirror}, 72, true);
    processing.Start(params);
    ASSERT_TRUE(recorder.WaitForEnd());
    ASSERT_EQ(recorder.completions, 1);
    ASSERT_EQ(processing.GetResultsCount(), 2u);
    const int frameTurn = int(std::lround(360.0 / turnclips::kDegreesPerFrame));
    for (uint64_t k = 0; k < 2; ++k) {
        const auto result = processing.GetResult(k);
        EXPECT_NEAR(result.lastFrame - result.firstFrame, frameTurn, 2) << "video " << k;
        EXPECT_EQ(result.chosenFrames.size(), 36u);
    }
    const std::vector<int> cached = CachedFrames();
    ASSERT_EQ(cached.size(), 72u);
    ExpectOneTurn(cached, 0, 36, 1);
    ExpectOneTurn(cached, 36, 36, -1);
}

// In a child process whose files cannot grow past 64 KiB: the cache's first
// frame is refused, the operator retries once and then declines.
void CacheUnderAFileSizeLimit(const vvideo::SharedVideoFragment& piece)
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(10);
    Recorder recorder;
    recorder.answer = [&recorder] { return recorder.asked == 1 ? 1 : 0; };
    {
        revidovuz::MultipleVideoProcessing processing(&recorder);
        processing.Start(Params({piece}, 8, true));
        if (!WaitUntil([&] { return recorder.asked == 2; }))
            _exit(11);
        if (!WaitUntil([&] { return !processing.IsRunning(); }))
            _exit(12);
        if (processing.GetResultsCount() != 0)
            _exit(13);
    }
    if (recorder.completions + recorder.errors != 0)
        _exit(14);
    _exit(0);
}

TEST_F(Processing, ACacheThatCannotGrowAsksUntilTheOperatorDeclines)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto piece = Open("turn.mp4");
    ASSERT_TRUE(piece);
    EXPECT_EXIT(CacheUnderAFileSizeLimit(piece), ::testing::ExitedWithCode(0), "");
}

TEST_F(Processing, DestructionMidRunReportsNothingFurther)
{
    const auto piece = Open("turn.mp4");
    ASSERT_TRUE(piece);
    for (const bool turns : {true, false}) {
        SCOPED_TRACE(turns);
        Recorder recorder;
        {
            revidovuz::MultipleVideoProcessing processing(&recorder);
            processing.Start(Params({piece, piece}, 240, turns));
            ASSERT_TRUE(WaitUntil([&] { return recorder.Progress().size() > 2; }));
        }
        // The workers are joined: whatever they would still report is gone.
        EXPECT_EQ(recorder.completions + recorder.errors, 0);
    }
}

} // namespace
