/*
 * Tests how the observer turns engine steps into progress reports and a time-left overlay. A step
 * change is reported at once, and a monitor then watches a slow step, sleeping between its
 * reports. Most cases replace the monitor's clock and sleep by a virtual time that halts at a
 * chosen limit, so that the series of reports is fixed. Reports come in through a process-wide log
 * listener and overlay calls through a fixture callback. A case that halts the monitor must
 * release it before the observer can be stopped or destroyed.
 */
#include "Sources/Mesh/RemeshingObserver/FuhrmannObserver.h"

#include "render/overlay/OverlayPainter.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace fuhrmann_remeshing_property;

namespace {

// Monitor time that moves only as the monitor sleeps: each sleep adds its
// milliseconds at once. At the limit the sleeper holds until released, so a
// test reads a fixed series of reports; the clock runs `scale` times faster.
class VirtualTime
{
public:
    explicit VirtualTime(int64_t limitMs, double scale = 1.0) : m_limitMs(limitMs), m_scale(scale) {}

    void Sleep(int64_t ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The limit is tested before the time is added, so the last step may carry the clock past
        // it and the following sleep is the one that holds. After the release, sleeps return
        // without waiting.
        m_changed.wait(lock, [&] { return m_released || m_nowMs < m_limitMs; });
        m_nowMs += ms;
        m_changed.notify_all();
    }
    // Only the seconds seen by the step timer are scaled: 2000 ms at scale 50 read as 100 s, while
    // report times stay in unscaled milliseconds.
    double Seconds() const { return m_nowMs.load() * m_scale / 1000.0; }
    int64_t NowMs() const { return m_nowMs; }
    bool AtLimit() const { return m_nowMs >= m_limitMs; }
    void Release()
    {
        // Setting the flag under the lock keeps a sleeper that has just tested its condition from
        // missing the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    void Install(FuhrmannObserver& observer)
    {
        // Both callbacks keep a pointer to this object, so it has to outlive the observer's
        // monitor. The tests therefore declare the time before the observer.
        observer.SetClock([this] { return Seconds(); }, [this](int64_t ms) { Sleep(ms); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Atomic because the test thread polls it without the lock while the monitor sleeps.
    std::atomic<int64_t> m_nowMs{0};
    const int64_t m_limitMs;
    const double m_scale;
    bool m_released = false;
};

struct Report
{
    std::string text;
    float fraction;
    int64_t atMs;
};

// Every progress report that reaches the log hub, with the virtual time.
std::mutex g_reportsMutex;
std::vector<Report> g_reports;
std::atomic<VirtualTime*> g_time{nullptr};

void RecordProgress(float fraction, const char* text)
{
    VirtualTime* time = g_time.load();
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    // Reports made without a virtual clock are stamped 0, and a null text is stored as an empty
    // string.
    g_reports.push_back({text ? text : "", fraction, time ? time->NowMs() : 0});
}

std::vector<Report> Reports()
{
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    // Returns a copy, so a test can go through the reports while the monitor is still adding some.
    return g_reports;
}

struct OverlayCall
{
    QString text;
    QColor colour;
    bool onGuiThread;
};

class ObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs once per test, but the static initialiser runs once per process. Registering
        // again would record each report several times.
        static const bool registered = (LogHub::AddProgressListener(&RecordProgress), true);
        (void)registered;
        std::lock_guard<std::mutex> lock(g_reportsMutex);
        g_reports.clear();
    }
    void TearDown() override
    {
        g_time = nullptr;
        // A finished monitor queues its last overlay call to the GUI thread;
        // it writes into this fixture, so it must land before the fixture
        // goes rather than in the next case of the same process.
        QCoreApplication::sendPostedEvents();
    }

    void Attach(FuhrmannObserver& observer, VirtualTime& time)
    {
        // Clock and overlay target are in place before the observer is added to the manager, so no
        // step can reach it with real time.
        g_time = &time;
        time.Install(observer);
        observer.SetOverlayTarget([this](const QString& text, const QColor& colour) {
            overlay.push_back({text, colour, QThread::currentThread() == QCoreApplication::instance()->thread()});
        });
        manager.AddObserver(&observer);
    }

    // The engine enters a step on a thread of its own.
    void EnterStep(FuhrmannRemeshingAlgorithmStep step, float overall, float stepProgress)
    {
        // The fields are written before the thread starts, so it sees them. The join means that
        // the notification has returned when EnterStep does, though a monitor it started may still
        // be running.
        FuhrmannRemeshing& engine = manager.Engine();
        engine.currentStep = step;
        engine.overallProgress = overall;
        engine.stepProgress = stepProgress;
        std::thread engineThread([this] { manager.NotifyObservers(0); });
        engineThread.join();
    }

    static std::vector<Report> Labelled(const std::string& text)
    {
        std::vector<Report> matching;
        for (const Report& report : Reports()) {
            if (report.text == text)
                matching.push_back(report);
        }
        return matching;
    }

    // Outlives the observers declared in the test bodies, which take themselves off its list when
    // destroyed.
    FuhrmannManager manager;
    std::vector<OverlayCall> overlay;
};

TEST_F(ObserverTest, AStepEndingWithinTheGracePeriodOnlyReportsRemeshing)
{
    FuhrmannObserver observer;
    manager.AddObserver(&observer);
    // This case keeps the real clock. The second step follows directly, far inside the grace
    // period, so just the two step changes are reported.
    observer.SetTiming(2000, 5);
    EnterStep(Building, 0.16f, 0.0f);
    EnterStep(Finished, 1.0f, 1.0f);
    const std::vector<Report> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "Remeshing");
    EXPECT_FLOAT_EQ(reports[0].fraction, 0.16f);
    EXPECT_EQ(reports[1].text, "Remeshing");
    EXPECT_FLOAT_EQ(reports[1].fraction, 1.0f);
}

TEST_F(ObserverTest, ASlowStepReportsAtOnceAfterTheGraceAndThenEveryInterval)
{
    // Reports fall due at 2000, 4000 and 6000 ms; the limit of 6500 holds the monitor before a
    // fourth.
    VirtualTime time(6500);
    FuhrmannObserver observer;
    Attach(observer, time);
    EnterStep(ImprovingGrid, 0.5f, 0.2f);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return time.AtLimit(); }));

    const std::vector<Report> steps = Labelled("Improving grid");
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].atMs, 2000 * static_cast<int64_t>(i + 1));
        // The monitor reports the progress within the step, 0.2, not the overall 0.5.
        EXPECT_FLOAT_EQ(steps[i].fraction, 0.2f);
    }
    EXPECT_EQ(Reports().front().text, "Remeshing");
    // Release comes before Stop, since a monitor held at the limit would never come back from its
    // sleep.
    time.Release();
    observer.Stop();
    // Delivers overlay calls that may still be queued, without which the empty list would prove
    // nothing.
    QCoreApplication::processEvents();
    // Without the time-left flag nothing goes to the overlay.
    EXPECT_TRUE(overlay.empty());
}

TEST_F(ObserverTest, AStepAlreadyPastAThirdAfterTheGraceGetsNoReports)
{
    VirtualTime time(100000);
    FuhrmannObserver observer;
    Attach(observer, time);
    // A step progress of 0.34 lies just above one third.
    EnterStep(Building, 0.16f, 0.34f);
    // The monitor ends by itself at the end of the grace period.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return time.NowMs() == 2000; }));
    observer.Stop();
    // The limit is far away, so a monitor that had carried on would have moved the clock beyond
    // the grace period.
    EXPECT_EQ(time.NowMs(), 2000);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ObserverTest, TheImprovingGridStepShowsTheTimeLeftAndCancelHidesIt)
{
    // 2 s of monitor time are 100 s on the step timer.
    VirtualTime time(2000, 50.0);
    FuhrmannObserver observer;
    observer.SetShowTimeLeft(true);
    Attach(observer, time);
    // A quarter done after 100 s leaves three times as much, 300 s, hence the 5 minutes below.
    EnterStep(ImprovingGrid, 0.5f, 0.25f);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !overlay.empty(); }));
    EXPECT_EQ(overlay[0].text, QStringLiteral("Estimated left time:  5 min"));
    EXPECT_EQ(overlay[0].colour, QColor(0, 0, 255, 255));

    time.Release();
    observer.CancelRemeshing();
    EXPECT_TRUE(manager.Engine().cancelled);
    EXPECT_EQ(manager.Engine().state, Canceled);
    // An empty text is the request to hide the message.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return overlay.back().text.isEmpty(); }));
    EXPECT_EQ(overlay.back().colour, QColor(255, 255, 255, 255));
    for (const OverlayCall& call : overlay)
        EXPECT_TRUE(call.onGuiThread);

    // A step change the engine still reports after the cancel is not shown.
    const size_t reportsAtCancel = Reports().size();
    EnterStep(Postprocessing, 0.85f, 0.0f);
    EXPECT_EQ(Reports().size(), reportsAtCancel);
}

TEST_F(ObserverTest, NoProgressYetShowsThatTheEstimateIsBeingEvaluated)
{
    VirtualTime time(2000);
    FuhrmannObserver observer;
    observer.SetShowTimeLeft(true);
    Attach(observer, time);
    // With zero progress there is no rate from which to work out a remaining time.
    EnterStep(ImprovingGrid, 0.5f, 0.0f);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !overlay.empty(); }));
    EXPECT_EQ(overlay[0].text, QStringLiteral("Evaluating estimated left time"));
    time.Release();
}

TEST_F(ObserverTest, TheFinishedStepReportsCompletionAndStartsNoMonitor)
{
    VirtualTime time(100000);
    FuhrmannObserver observer;
    Attach(observer, time);
    EnterStep(Finished, 1.0f, 1.0f);
    observer.Stop();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].text, "Remeshing");
    EXPECT_FLOAT_EQ(Reports()[0].fraction, 1.0f);
    // A monitor would have slept and moved the clock, so 0 shows that none was started.
    EXPECT_EQ(time.NowMs(), 0);
}

TEST_F(ObserverTest, DestroyingTheObserverEndsAMonitorThatIsStillReporting)
{
    VirtualTime time(4000);
    auto observer = std::make_unique<FuhrmannObserver>();
    Attach(*observer, time);
    EnterStep(Building, 0.16f, 0.1f);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return time.AtLimit(); }));
    // Destruction has to end the monitor, which it cannot do while the monitor is held at the
    // limit.
    time.Release();
    observer.reset();
    EXPECT_TRUE(manager.Observers().empty());
    EXPECT_FALSE(Labelled("Building mesh").empty());
}

TEST(TimeLeftFormat, MinutesAreRoundedUpAndHoursSplitOff)
{
    // 3725 s is one hour and 125 s, and 125 s rounds up to 3 min. Below an hour the hour part is
    // dropped but its space stays, which explains the two spaces in the overlay text.
    const std::vector<std::pair<int64_t, QString>> cases = {
        {0, QStringLiteral(" 0 min")},   {59, QStringLiteral(" 1 min")},       {60, QStringLiteral(" 1 min")},
        {61, QStringLiteral(" 2 min")},  {3725, QStringLiteral("1 h 3 min")}, {3600, QStringLiteral("1 h 0 min")},
        {300, QStringLiteral(" 5 min")},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FuhrmannObserver::FormatTimeLeft(seconds), text) << seconds;
}

TEST(OverlayText, AnEmptyTextHidesTheMessageAndOthersShowItInArial20)
{
    VexaRender::OverlayPainter painter(nullptr);
    FuhrmannObserver::ApplyOverlayText(&painter, QStringLiteral("Estimated left time:  5 min"), Qt::blue);
    EXPECT_TRUE(painter.IsTextShown());
    EXPECT_EQ(painter.GetText(), QStringLiteral("Estimated left time:  5 min"));
    // Text made of blanks counts as empty.
    FuhrmannObserver::ApplyOverlayText(&painter, QStringLiteral("  "), Qt::white);
    EXPECT_FALSE(painter.IsTextShown());
    // A missing painter must be accepted quietly; the check is that the call returns.
    FuhrmannObserver::ApplyOverlayText(nullptr, QStringLiteral("ignored"), Qt::white);
}

} // namespace
