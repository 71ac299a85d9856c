/*
 * Checks that a countdown reports the time left to its listeners and signals the crossing of zero
 * once per run. Most tests build the Countdowner on a ManualClock: Tick moves the clock and calls
 * UpdateTimer by hand, a RecordingListener keeps what it is told, and a signal spy counts the
 * crossings. The last test uses the real timer and the event loop instead.
 */
#include "screens/mainwindow/countdowner/Countdowner.h"

#include "tests/support/ManualClock.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingListener : public ICountdownListener
{
public:
    void OnTick(double remaining) override { ticks.push_back(remaining); }
    std::vector<double> ticks;
};

// Ticks are driven by hand on a clock moved by hand: what counts is the
// time that passed, not the number of ticks.
class CountdownerTest : public ::testing::Test
{
protected:
    // The spy is attached before the caller can start the countdown, so a crossing on the very
    // first tick is counted too.
    std::unique_ptr<Countdowner> Make(int duration, bool ticksAfterZero)
    {
        auto countdowner = std::make_unique<Countdowner>(duration, 10, ticksAfterZero, clock.MakeTimer());
        spies.push_back(std::make_unique<QSignalSpy>(countdowner.get(), &Countdowner::SignalZeroCross));
        return countdowner;
    }
    // Reads the spy of the countdowner made last, so Make must have been called before.
    int Crossings() const { return spies.back()->count(); }
    void Tick(Countdowner& countdowner, double advanceMs)
    {
        // The clock takes microseconds: 250 ms becomes 250000. It moves before the update, so the
        // tick already sees the new time.
        clock.Advance(advanceMs * 1000.0);
        countdowner.UpdateTimer();
    }

    ManualClock clock;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

TEST_F(CountdownerTest, ZeroDurationCrossesOnceOnTheFirstTickHoweverManyFollow)
{
    auto countdowner = Make(0, true);
    auto listener = std::make_shared<RecordingListener>();
    countdowner->AddListener(listener);
    countdowner->Start();
    // The first tick comes with no time passed, so a zero duration has to cross at exactly zero
    // elapsed. The other 49 ticks must not signal again.
    for (int i = 0; i < 50; ++i)
        Tick(*countdowner, i == 0 ? 0.0 : 10.0);
    EXPECT_EQ(Crossings(), 1);
    EXPECT_EQ(countdowner->GetRemaining(), 0.0);
    EXPECT_EQ(listener->ticks, std::vector<double>(50, 0.0)) << "ticks after zero keep coming with 0";
    countdowner->Stop();
}

TEST_F(CountdownerTest, RemainingFollowsElapsedTimeNotTicks)
{
    auto countdowner = Make(1000, false);
    auto listener = std::make_shared<RecordingListener>();
    countdowner->AddListener(listener);
    countdowner->Start();
    Tick(*countdowner, 250.0);
    Tick(*countdowner, 0.0);
    Tick(*countdowner, 700.0);
    // 1000 - 250 leaves 750, the tick without an advance repeats 750, and 950 ms elapsed leaves
    // 50.
    EXPECT_EQ(listener->ticks, (std::vector<double>{750.0, 750.0, 50.0}));
    EXPECT_EQ(Crossings(), 0);
    // Brings the elapsed time to 1010 ms, past the duration.
    Tick(*countdowner, 60.0);
    EXPECT_EQ(Crossings(), 1);
}

TEST_F(CountdownerTest, ARestartAfterTheCrossingCountsTheWholeDurationAgain)
{
    auto countdowner = Make(500, false);
    countdowner->Start();
    Tick(*countdowner, 600.0);
    ASSERT_EQ(Crossings(), 1);
    countdowner->Stop();
    // Five seconds pass while stopped; they must not count against the next run.
    clock.Advance(5e6);
    EXPECT_EQ(countdowner->GetRemaining(), 0.0) << "Start leaves the time left to the next tick";

    countdowner->Start();
    Tick(*countdowner, 100.0);
    EXPECT_DOUBLE_EQ(countdowner->GetRemaining(), 400.0);
    // 499 of 500 ms have passed, so 1 ms is left and the count stays at one. The next tick lands
    // exactly on 500, which already counts as a crossing.
    Tick(*countdowner, 399.0);
    EXPECT_EQ(Crossings(), 1);
    Tick(*countdowner, 1.0);
    EXPECT_EQ(Crossings(), 2);
}

TEST_F(CountdownerTest, WithoutTicksAfterZeroNoListenerHearsTheCrossingTickOrLater)
{
    auto countdowner = Make(100, false);
    auto listener = std::make_shared<RecordingListener>();
    countdowner->AddListener(listener);
    countdowner->Start();
    Tick(*countdowner, 40.0);
    // At 110 of 100 ms this is the crossing tick: the signal fires, but the listener keeps only
    // the 60 from the tick before.
    Tick(*countdowner, 70.0);
    Tick(*countdowner, 10.0);
    EXPECT_EQ(listener->ticks, (std::vector<double>{60.0}));
    EXPECT_EQ(Crossings(), 1);
}

TEST_F(CountdownerTest, ListenersAreEnteredOnceAndDeadOnesAreSkipped)
{
    auto countdowner = Make(1000, true);
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    auto gone = std::make_shared<RecordingListener>();
    countdowner->AddListener(first);
    countdowner->AddListener(gone);
    countdowner->AddListener(first);
    countdowner->AddListener(second);
    countdowner->AddListener(nullptr);
    // The test held the last reference it had. The dead entry sits between the two live ones, so
    // the second listener's tick shows that the walk goes on past it.
    gone.reset();
    countdowner->Start();
    Tick(*countdowner, 100.0);
    EXPECT_EQ(first->ticks, (std::vector<double>{900.0})) << "added twice, called once";
    EXPECT_EQ(second->ticks, (std::vector<double>{900.0}));

    // One removal is enough although the listener was added twice; only the second hears 800.
    countdowner->RemoveListener(first);
    Tick(*countdowner, 100.0);
    EXPECT_EQ(first->ticks.size(), 1u);
    EXPECT_EQ(second->ticks, (std::vector<double>{900.0, 800.0}));
}

TEST_F(CountdownerTest, ResetAndSetDurationReturnToCounting)
{
    auto countdowner = Make(100, false);
    countdowner->Start();
    Tick(*countdowner, 200.0);
    ASSERT_EQ(Crossings(), 1);
    countdowner->Reset();
    EXPECT_EQ(countdowner->GetRemaining(), 100.0);
    countdowner->SetDuration(1000);
    EXPECT_EQ(countdowner->GetRemaining(), 1000.0);
    // No time is added, yet 200 ms have passed since Start, so the new duration of 1000 leaves
    // 800.
    Tick(*countdowner, 0.0);
    EXPECT_DOUBLE_EQ(countdowner->GetRemaining(), 800.0) << "the measure still runs from the last Start";
    EXPECT_EQ(Crossings(), 1);
}

// The real timer and clock: ticks arrive on the event loop and the
// crossing is signalled once.
TEST(CountdownerOnTheEventLoop, CrossesOnceWithTheRealTimerAndClock)
{
    Countdowner countdowner(30, 5, true);
    auto listener = std::make_shared<RecordingListener>();
    countdowner.AddListener(listener);
    QSignalSpy crossed(&countdowner, &Countdowner::SignalZeroCross);
    countdowner.Start();
    EXPECT_TRUE(countdowner.IsRunning());
    // Returns as soon as the signal comes; the ten seconds are only a ceiling for a slow machine.
    ASSERT_TRUE(crossed.wait(10000));
    ASSERT_FALSE(listener->ticks.empty());
    EXPECT_EQ(listener->ticks.back(), 0.0) << "the crossing tick reaches the listener with 0";
    const size_t before = listener->ticks.size();
    // Waits for at least three ticks after the crossing, so that the single signal checked below
    // has had chances to repeat.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener->ticks.size() > before + 2; }, 10000));
    countdowner.Stop();
    EXPECT_FALSE(countdowner.IsRunning());
    EXPECT_EQ(crossed.count(), 1);
    EXPECT_EQ(listener->ticks.back(), 0.0);
}

} // namespace
