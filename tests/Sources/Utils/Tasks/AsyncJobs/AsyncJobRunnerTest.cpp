#include "Sources/Utils/Tasks/AsyncJobs/AsyncJobRunner.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "tests/support/TempDir.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

using velmoratest::TempDir;

class CloneAction : public vimage::IImageAction
{
public:
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override
    {
        return image ? image->Clone() : nullptr;
    }
};

// Yields nothing from the given call on (counting from 1).
class FailingAction : public vimage::IImageAction
{
public:
    explicit FailingAction(int failAt) : m_failAt(failAt) {}
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override
    {
        return ++m_calls >= m_failAt ? nullptr : image->Clone();
    }

private:
    int m_failAt;
    int m_calls = 0;
};

// Clones, but holds its first call until opened.
class GatedAction : public vimage::IImageAction
{
public:
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_calls;
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
        return image ? image->Clone() : nullptr;
    }

    bool WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_entered; });
    }

    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    int Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
    int m_calls = 0;
};

class RecordingListener : public IAsyncJobListener
{
public:
    void OnFinished(const AsyncJobStatus* status) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished.push_back(*status);
        m_changed.notify_all();
    }

    void OnProgress(float fraction) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.push_back(fraction);
    }

    // The outcomes once `count` jobs have finished (empty after a long wait).
    std::vector<AsyncJobStatus> WaitFinished(size_t count = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_finished.size() >= count; }))
            return {};
        return m_finished;
    }

    std::vector<float> Progress()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<AsyncJobStatus> m_finished;
    std::vector<float> m_progress;
};

// A smooth random texture wider than the photos, so that photos cut from it
// at growing offsets show content moving left.
cv::Mat MakeTexture(int width, int height)
{
    cv::Mat texture(height, width, CV_8UC3);
    cv::RNG rng(12345);
    rng.fill(texture, cv::RNG::UNIFORM, 0, 255);
    cv::GaussianBlur(texture, texture, cv::Size(0, 0), 3.0);
    return texture;
}

class AsyncJobRunnerTest : public ::testing::Test
{
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 240;
    static constexpr int Step = 3;

    // Photos whose content moves left by Step pixels per photo (or right).
    QStringList WriteSeries(int count, bool movesLeft, const char* extension = "png")
    {
        const cv::Mat texture = MakeTexture(Width + Step * count + 20, Height);
        QStringList paths;
        for (int k = 0; k < count; ++k) {
            const int offset = movesLeft ? 10 + Step * k : 10 + Step * (count - k);
            const std::string path = m_dir.File("photo" + std::to_string(k) + "." + extension);
            cv::imwrite(path, texture(cv::Rect(offset, 0, Width, Height)));
            paths << QString::fromStdString(path);
        }
        return paths;
    }

    QString WriteImage(const std::string& name, const cv::Mat& image)
    {
        const std::string path = m_dir.File(name);
        cv::imwrite(path, image);
        return QString::fromStdString(path);
    }

    static int CachedFrames()
    {
        const auto cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
        return cache ? cache->Count() : 0;
    }

    TempDir m_dir;
    std::shared_ptr<RecordingListener> m_listener = std::make_shared<RecordingListener>();
};

TEST_F(AsyncJobRunnerTest, ThreeEqualPhotosReportThirdsThenSuccess)
{
    const QStringList paths = WriteSeries(3, true);
    AsyncJobRunner runner;
    runner.SetListener(m_listener);
    runner.Start(paths, std::make_shared<CloneAction>());

    const auto finished = m_listener->WaitFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].succeeded);
    EXPECT_EQ(m_listener->Progress(), (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
    EXPECT_EQ(CachedFrames(), 3);

    cv::Mat first;
    ASSERT_TRUE(VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages)->GetImage(0, first));
    EXPECT_EQ(first.size(), cv::Size(Width, Height));
}

TEST_F(AsyncJobRunnerTest, TurningDirectionFollowsTheContentMotion)
{
    for (bool movesLeft : {true, false}) {
        const QStringList paths = WriteSeries(2, movesLeft);
        auto listener = std::make_shared<RecordingListener>();
        AsyncJobRunner runner;
        runner.SetListener(listener);
        runner.Start(paths, std::make_shared<CloneAction>());
        const auto finished = listener->WaitFinished();
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_TRUE(finished[0].succeeded);
        EXPECT_EQ(finished[0].reversed, movesLeft) << (movesLeft ? "moving left" : "moving right");
    }
}

TEST_F(AsyncJobRunnerTest, NoActionFailsWithoutLoadingAndResetsTheEngine)
{
    const int resetsBefore = VexaImgProc::GetImgProcLib()->ResetCount();
    AsyncJobRunner runner;
    runner.SetListener(m_listener);
    runner.Start(QStringList{m_dir.File("missing.png").c_str()}, nullptr);
    const auto finished = m_listener->WaitFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].succeeded);
    EXPECT_TRUE(m_listener->Progress().empty());
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->ResetCount(), resetsBefore + 1);
}

TEST_F(AsyncJobRunnerTest, EmptyListFailsCleanly)
{
    AsyncJobRunner runner;
    runner.SetListener(m_listener);
    runner.Start(QStringList(), std::make_shared<CloneAction>());
    const auto finished = m_listener->WaitFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].succeeded);
    EXPECT_TRUE(m_listener->Progress().empty());
}

TEST_F(AsyncJobRunnerTest, FailuresMidwayStopTheJobAndEmptyTheCaches)
{
    struct Case
    {
        const char* name;
        bool oddSecondPhoto;
        int actionFailsAt;
        std::vector<float> progress;
    };
    const Case cases[] = {
        {"second photo of another size", true, 99, {1.0f / 3}},
        {"action yields nothing for the third photo", false, 3, {1.0f / 3, 2.0f / 3}},
    };
    for (const Case& c : cases) {
        QStringList paths = WriteSeries(3, true);
        if (c.oddSecondPhoto)
            paths[1] = WriteImage("odd.png", MakeTexture(Width / 2, Height / 2));
        auto listener = std::make_shared<RecordingListener>();
        AsyncJobRunner runner;
        runner.SetListener(listener);
        runner.Start(paths, std::make_shared<FailingAction>(c.actionFailsAt));
        const auto finished = listener->WaitFinished();
        ASSERT_EQ(finished.size(), 1u) << c.name;
        EXPECT_FALSE(finished[0].succeeded) << c.name;
        EXPECT_EQ(listener->Progress(), c.progress) << c.name;
        EXPECT_EQ(CachedFrames(), 0) << c.name;
    }
}

TEST_F(AsyncJobRunnerTest, StartWaitsForThePreviousJob)
{
    const QStringList paths = WriteSeries(4, true);
    AsyncJobRunner runner;
    runner.SetListener(m_listener);
    runner.Start(paths, std::make_shared<CloneAction>());
    runner.Start(paths.mid(0, 2), std::make_shared<CloneAction>());
    const auto finished = m_listener->WaitFinished(2);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_TRUE(finished[0].succeeded);
    EXPECT_TRUE(finished[1].succeeded);
    // The first job's four steps come entirely before the second job's two.
    EXPECT_EQ(m_listener->Progress(), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 1.0f}));
}

TEST_F(AsyncJobRunnerTest, ListenerGoneMeanwhileIsSkipped)
{
    // The job waits inside its first action until the listener is gone; the
    // rest of the job then tells nobody, and still does its work.
    const QStringList paths = WriteSeries(2, true);
    auto gate = std::make_shared<GatedAction>();
    auto listener = std::make_shared<RecordingListener>();
    const std::weak_ptr<RecordingListener> watch = listener;
    {
        AsyncJobRunner runner;
        runner.SetListener(listener);
        runner.Start(paths, gate);
        ASSERT_TRUE(gate->WaitEntered());
        EXPECT_TRUE(listener->Progress().empty());
        listener.reset();
        ASSERT_TRUE(watch.expired()) << "the runner holds its listener only weakly";
        gate->Open();
        runner.NotifyProgress(0.5f); // no listener: nothing happens
    } // joins the job
    EXPECT_EQ(gate->Calls(), 2);
    EXPECT_EQ(CachedFrames(), 2);
}

TEST_F(AsyncJobRunnerTest, PhotoChecks)
{
    cv::Mat withAlpha(8, 8, CV_8UC4, cv::Scalar(10, 20, 30, 128));
    cv::Mat colour(8, 8, CV_8UC3, cv::Scalar(10, 20, 30));
    cv::Mat grey(8, 8, CV_8UC1, cv::Scalar(77));
    const QString randomBytes = QString::fromStdString(m_dir.File("noise.jpg"));
    std::ofstream(randomBytes.toStdString(), std::ios::binary) << "not an image at all";

    struct Case
    {
        QString path;
        bool alpha;
        bool failed;
    };
    const Case cases[] = {
        {WriteImage("alpha.png", withAlpha), true, false},
        {WriteImage("colour.jpg", colour), false, false},
        {WriteImage("grey.png", grey), false, true},
        {QString::fromStdString(m_dir.File("missing.png")), false, true},
        {randomBytes, false, true},
    };
    for (const Case& c : cases) {
        bool failed = !c.failed;
        EXPECT_EQ(AsyncJobRunner::ImageHasAlpha(c.path, failed), c.alpha) << c.path.toStdString();
        EXPECT_EQ(failed, c.failed) << c.path.toStdString();
        EXPECT_EQ(AsyncJobRunner::OpenColorImage(c.path) == nullptr, c.failed) << c.path.toStdString();
    }
}

} // namespace
