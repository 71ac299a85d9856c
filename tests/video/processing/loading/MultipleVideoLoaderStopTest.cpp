// Stopping a multiple load, as an owner that is going does before it tears
// down what its delegate's calls use: over scripted videos whose opening is
// held at a gate, so that the stop falls where the case wants it.
#include "video/processing/loading/MultipleVideoLoader.h"

#include "tests/support/Gate.h"
#include "tests/support/LockWait.h"
#include "tests/video/processing/loading/LoadingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using loadingfixtures::ScriptedOpening;
using loadingfixtures::ValidInfo;

// Every call the loader makes, in order, beside lines of the test's own.
class EventLog : public revidovuz::IMultipleVideoLoaderDelegate
{
public:
    void OnVideoLoadingProgress(double) override { Add("progress"); }
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult&) override
    {
        Add("complete");
        if (holdAtComplete) {
            reachedComplete = true;
            holdAtComplete->Pass();
            Add("complete returns");
        }
    }
    void OnMultipleVideoLoadingProgress(double) override {}
    void OnMultipleVideoLoadingComplete(std::vector<revidovuz::VideoLoadingResult>) override { Add("final"); }

    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    bool Has(const std::string& line)
    {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The lines after the given one.
    std::vector<std::string> After(const std::string& line)
    {
        std::vector<std::string> lines = Lines();
        auto at = std::find(lines.begin(), lines.end(), line);
        return at == lines.end() ? std::vector<std::string>{"(no " + line + ")"}
                                 : std::vector<std::string>(at + 1, lines.end());
    }

    velmoratest::Gate* holdAtComplete = nullptr;
    std::atomic<bool> reachedComplete{false};

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Three streams; the videos made are counted and the given one's opening
// waits at the gate. The videos are invalid, so no colour table is made.
revidovuz::MultipleVideoLoadingParams ThreeStreams()
{
    revidovuz::MultipleVideoLoadingParams params;
    params.streams.resize(3);
    params.lutFolder = "unused: no video is valid";
    return params;
}

revidovuz::VideoFactory Counted(std::atomic<int>& made, int held, velmoratest::Gate& gate)
{
    return [&made, held, &gate] {
        const int n = made++;
        return std::make_shared<ScriptedOpening>(0, ValidInfo(0), [n, held, &gate] {
            if (n == held)
                gate.Pass();
        });
    };
}

// Stopped while the second video opens: that opening ends, the third video
// is never made, and nothing more is told, the final results neither.
TEST(MultipleVideoLoaderStop, ALoadStoppedBetweenReportsEndsAfterTheVideoItOpensAndTellsNothingMore)
{
    std::atomic<int> made{0};
    velmoratest::Gate secondMayOpen;
    EventLog log;
    {
        revidovuz::MultipleVideoLoader loader(Counted(made, 1, secondMayOpen));
        loader.LoadAsync(ThreeStreams(), &log);
        while (made < 2)
            std::this_thread::yield();
        loader.Stop();
        log.Add("stopped");
        secondMayOpen.Open();
        // Destruction waits for the load to end.
    }
    EXPECT_EQ(made, 2);
    EXPECT_EQ(log.After("stopped"), std::vector<std::string>{});
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "complete"), 1) << "the first video's only";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "final"), 0);
}

// Stopped while a report is under way: the stop returns only once that
// report has returned, and nothing follows it. The report returns once the
// stopper waits on a lock of the loader's, inside the stop; a stop that
// does not wait returns first and says so. (Where the stop lands after the
// report, the rest of the load may have been told before it.)
TEST(MultipleVideoLoaderStop, StopWaitsForTheReportUnderWay)
{
    std::atomic<int> made{0};
    velmoratest::Gate never;
    never.Open();
    velmoratest::Gate mayReturn;
    EventLog log;
    log.holdAtComplete = &mayReturn;
    {
        revidovuz::MultipleVideoLoader loader(Counted(made, -1, never));
        loader.LoadAsync(ThreeStreams(), &log);
        while (!log.reachedComplete)
            std::this_thread::yield();
        std::atomic<pid_t> stopperId{0};
        std::thread stopper([&] {
            stopperId = velmoratest::CurrentThreadId();
            loader.Stop();
            log.Add("stopped");
        });
        while (!(stopperId && velmoratest::SleepsOnALockOf(stopperId, loader)) && !log.Has("stopped"))
            std::this_thread::yield();
        mayReturn.Open();
        stopper.join();
    }
    const std::vector<std::string> lines = log.Lines();
    const auto returns = std::find(lines.begin(), lines.end(), "complete returns");
    const auto stopped = std::find(lines.begin(), lines.end(), "stopped");
    ASSERT_NE(returns, lines.end());
    EXPECT_LT(returns, stopped) << "the stop returned while the report was under way";
    EXPECT_EQ(log.After("stopped"), std::vector<std::string>{});
}

// A synchronous load after the stop loads nothing and reports nothing.
TEST(MultipleVideoLoaderStop, AfterTheStopLoadsLoadNothing)
{
    std::atomic<int> made{0};
    velmoratest::Gate open;
    open.Open();
    EventLog log;
    revidovuz::MultipleVideoLoader loader(Counted(made, -1, open));
    loader.Stop();
    EXPECT_TRUE(loader.Load(ThreeStreams(), &log).empty());
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(loader.IsLoading());
}

} // namespace
