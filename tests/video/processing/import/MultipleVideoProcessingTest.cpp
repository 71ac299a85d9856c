// The processing of turntable clips into the engine's caches: one turn per
// piece with its direction, frames spread for a moving camera, and a frame
// cache folder that cannot be written.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/video/processing/import/TurnClips.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include "Module/Filtering/Processors/ImportProcessors.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/import/MultipleVideoProcessing.h"
#include "video/processing/import/TurnSearch.h"
#include "video/processing/loading/MultipleVideoLoader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

velmoratest::SandboxHome g_home;

// Records what the processing reports and answers the cache question.
class Recorder : public revidovuz::IVideoProcessingDelegate
{
public:
    std::function<int()> answer = [] { return 0; };

    int OnCacheGenerationFailed() override
    {
        ++asked;
        return answer();
    }
    void OnVideoProcessingError() override { End(errors); }
    void OnVideoProcessingProgress(double fraction) override { lastProgress = fraction; }
    void OnVideoProcessingComplete() override { End(completions); }

    // Generous: the machine is shared.
    bool WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return ended.wait_for(lock, std::chrono::minutes(5), [this] { return completions + errors > 0; });
    }

    std::atomic<int> asked{0};
    int completions = 0;
    int errors = 0;
    std::atomic<double> lastProgress{-1.0};

private:
    void End(int& counter)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++counter;
        ended.notify_all();
    }
    std::mutex mutex;
    std::condition_variable ended;
};

vvideo::SharedVideoFragment Open(const std::string& name)
{
    revidovuz::MultipleVideoLoader loader;
    revidovuz::MultipleVideoLoadingParams params;
    params.streams.push_back(loadingfixtures::OpenFile(turnclips::Path(name)));
    params.lutFolder = loadingfixtures::TablesFolder();
    const auto results = loader.Load(params, nullptr);
    if (results.size() != 1 || !results[0].Succeeded())
        return nullptr;
    return vvideo::MakeVideoFragment(results[0].video, results[0].error, results[0].converter, 0, -1);
}

std::vector<double> CachedAngles()
{
    std::vector<double> angles;
    const auto cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
    for (int64_t k = 0; cache && k < cache->Count(); ++k) {
        cv::Mat frame;
        double theta = -1;
        if (cache->GetImageByOriginalIndex(int(k), frame) && turnclips::BandAngle(frame, theta))
            angles.push_back(theta);
        else
            angles.push_back(-1);
    }
    return angles;
}

revidovuz::VideoProcessingParams Params(std::vector<vvideo::SharedVideoFragment> pieces, int frames, bool turns)
{
    revidovuz::VideoProcessingParams params;
    params.fragments = std::move(pieces);
    params.totalFrames = frames;
    params.detectLoop = turns;
    params.imageProcessor = vimport::CreateDefaultImageProcessor();
    return params;
}

// Every step within 3 +- 1 degrees in the direction given, 357 +- 3 in all.
void ExpectOneTurn(const std::vector<double>& angles, size_t from, size_t count, double sign)
{
    ASSERT_GE(angles.size(), from + count);
    double total = 0;
    for (size_t k = from + 1; k < from + count; ++k) {
        ASSERT_GE(angles[k], 0.0) << "frame " << k << " carries its band";
        const double step = sign * turnclips::AngleStep(angles[k - 1], angles[k]);
        EXPECT_NEAR(step, 3.0, 1.0) << "frame " << k;
        total += step;
    }
    EXPECT_NEAR(total, 357.0, 3.0);
}

TEST(TurnSearch, SpreadsSharesAndTurnsFrames)
{
    EXPECT_EQ(revidovuz::SpreadFrames(5, 10, 4), (std::vector<int32_t>{5, 7, 10, 12}));
    EXPECT_TRUE(revidovuz::SpreadFrames(5, 10, 0).empty());
    EXPECT_EQ(revidovuz::ShareFrames(100, 3), (std::vector<int32_t>{33, 33, 34}));
    EXPECT_EQ(revidovuz::ShareFrames(240, 1), (std::vector<int32_t>{240}));
    EXPECT_TRUE(revidovuz::ShareFrames(240, 0).empty());

    // Frames of a value that climbs to 100 and falls back: the frame past the
    // first quarter most like the first closes the turn.
    std::vector<cv::Mat> frames;
    for (int k = 0; k < 12; ++k)
        frames.push_back(cv::Mat(4, 4, CV_8UC1, cv::Scalar(k <= 6 ? k * 16 : (12 - k) * 16)));
    EXPECT_EQ(revidovuz::FindTurnEnd(frames), 11);
    EXPECT_EQ(revidovuz::FindTurnEnd({frames[0]}), 1);

    cv::Mat tall(3, 2, CV_8UC1, cv::Scalar(0));
    EXPECT_EQ(revidovuz::TurnQuarters(tall, 1).size(), cv::Size(3, 2));
    EXPECT_EQ(revidovuz::TurnQuarters(tall, 2).size(), cv::Size(2, 3));
    EXPECT_EQ(revidovuz::TurnQuarters(tall, 3).size(), cv::Size(3, 2));
}

TEST(MultipleVideoProcessing, OneTurnOfATurntableClipGoesIntoTheCachesWithItsDirection)
{
    const struct
    {
        const char* clip;
        bool clockwise;
    } rows[] = {{"turn.mp4", true}, {"mirror.mp4", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clip);
        const auto piece = Open(row.clip);
        ASSERT_TRUE(piece && piece->IsValid());
        Recorder recorder;
        revidovuz::MultipleVideoProcessing processing(&recorder);
        processing.Start(Params({piece}, 120, true));
        processing.Start(Params({piece}, 7, true)); // refused while running
        ASSERT_TRUE(recorder.WaitForEnd());
        EXPECT_EQ(recorder.completions, 1);
        EXPECT_EQ(recorder.errors, 0);
        ASSERT_EQ(processing.GetResultsCount(), 1u);
        const revidovuz::VideoProcessingResult result = processing.GetResult(0);
        EXPECT_EQ(result.flag, row.clockwise);
        EXPECT_EQ(result.firstFrame, 0);
        EXPECT_NEAR(result.lastFrame, 239, 1) << "one turn is 240 frames";
        EXPECT_EQ(result.chosenFrames.size(), 120u);
        EXPECT_EQ(processing.GetResult(1).firstFrame, -1);
        const std::vector<double> angles = CachedAngles();
        ASSERT_EQ(angles.size(), 120u);
        ExpectOneTurn(angles, 0, 120, row.clockwise ? 1.0 : -1.0);
    }
}

TEST(MultipleVideoProcessing, SeveralPiecesShareTheFramesOrSpreadThemForAMovingCamera)
{
    const auto first = Open("turn.mp4");
    const auto second = Open("turn.mp4");
    ASSERT_TRUE(first && second);
    {
        Recorder recorder;
        revidovuz::MultipleVideoProcessing processing(&recorder);
        processing.Start(Params({first, second}, 240, true));
        ASSERT_TRUE(recorder.WaitForEnd());
        ASSERT_EQ(processing.GetResultsCount(), 2u);
        EXPECT_EQ(processing.GetCurrentVideoIndex(), 1);
        const std::vector<double> angles = CachedAngles();
        ASSERT_EQ(angles.size(), 240u);
        ExpectOneTurn(angles, 0, 120, 1.0);
        ExpectOneTurn(angles, 120, 120, 1.0);
    }
    {
        // Moving camera: 240 frames over the 576 of both, each video's
        // frames in order, the direction left as it is.
        Recorder recorder;
        revidovuz::MultipleVideoProcessing processing(&recorder);
        processing.Start(Params({first, second}, 240, false));
        ASSERT_TRUE(recorder.WaitForEnd());
        ASSERT_EQ(processing.GetResultsCount(), 2u);
        const auto a = processing.GetResult(0);
        const auto b = processing.GetResult(1);
        EXPECT_EQ(a.chosenFrames.size() + b.chosenFrames.size(), 240u);
        EXPECT_EQ(a.chosenFrames.front(), 0);
        EXPECT_EQ(b.chosenFrames.front(), 0);
        EXPECT_EQ(a.lastFrame, turnclips::kFrames - 1);
        EXPECT_TRUE(a.flag && b.flag);
        EXPECT_EQ(VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::PreviewImages)->Count(), 240);
    }
}

TEST(MultipleVideoProcessing, AnUnwritableCacheFolderAsksAndRetriesOrStops)
{
    const auto piece = Open("turn.mp4");
    ASSERT_TRUE(piece);
    // A folder under a plain file cannot be made, even by root.
    const QString blocker = g_home.TempHome() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UserSettings* settings = UserSettings::Instance();
    {
        settings->SetValue(QStringLiteral("ImgProcCacheDir"), blocker + QStringLiteral("/cache"));
        Recorder recorder;
        recorder.answer = [&] {
            // The operator makes room, then asks to try again.
            settings->SetValue(QStringLiteral("ImgProcCacheDir"), g_home.TempHome());
            return 1;
        };
        revidovuz::MultipleVideoProcessing processing(&recorder);
        processing.Start(Params({piece}, 120, true));
        ASSERT_TRUE(recorder.WaitForEnd());
        EXPECT_EQ(recorder.asked, 1);
        EXPECT_EQ(recorder.completions, 1);
        EXPECT_EQ(processing.GetResultsCount(), 1u);
        EXPECT_TRUE(QDir(g_home.TempHome()).entryList({QStringLiteral("greycache-*")}, QDir::Files).isEmpty())
            << "the frame cache goes with the run";
    }
    {
        settings->SetValue(QStringLiteral("ImgProcCacheDir"), blocker + QStringLiteral("/cache"));
        Recorder recorder;
        revidovuz::MultipleVideoProcessing processing(&recorder);
        processing.Start(Params({piece}, 120, true));
        // Stop: the run ends without a further report.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while ((recorder.asked == 0 || processing.IsRunning()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(recorder.asked, 1);
        EXPECT_FALSE(processing.IsRunning());
        EXPECT_EQ(recorder.completions + recorder.errors, 0);
        EXPECT_EQ(processing.GetResultsCount(), 0u);
    }
    settings->SetValue(QStringLiteral("ImgProcCacheDir"), QString());
}

} // namespace
