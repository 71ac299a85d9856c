#include "screens/mainwindow/statusbar/MainStatusBar.h"

#include "widgets/progress/StatusBarProgress.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Stands in for the main window: the four status-bar slots, each recording
// what arrived and on which thread.
class StatusBarReceiver : public QObject
{
    Q_OBJECT
public:
    // One delivered slot call. A bool arrives in a as 0 or 1, and b stays 0 except for a range.
    struct Call
    {
        QString what;
        int a = 0;
        int b = 0;
        bool onGuiThread = false;
    };
    std::vector<Call> calls;
    std::function<void(const Call&)> onCall;

public slots:
    void OnStatusBarSetRange(int minimum, int maximum) { Record({"range", minimum, maximum}); }
    void OnStatusBarSetValue(int value) { Record({"value", value}); }
    void OnStatusBarSetVisible(bool visible) { Record({"visible", visible}); }
    // The text becomes part of the name, so a label "x" is looked up as "label:x".
    void OnStatusBarSetLabel(QString text) { Record({"label:" + text}); }

private:
    void Record(Call call)
    {
        call.onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // Stored before the callback runs, so a call made from inside onCall lands after the one
        // that caused it.
        calls.push_back(call);
        if (onCall)
            onCall(call);
    }
};

namespace {

class MainStatusBarTest : public ::testing::Test
{
protected:
    // Runs once the test body's locals, the receiver among them, are gone, and keeps one test's
    // binding out of the next.
    void TearDown() override { MainStatusBar::Release(); }
};

TEST_F(MainStatusBarTest, NothingHappensBeforeBindingOrAfterRelease)
{
    MainStatusBar::Release();
    EXPECT_FALSE(GetStatusBarProgress());
    EXPECT_FALSE(MainStatusBar::Installed());

    StatusBarReceiver receiver;
    const std::shared_ptr<MainStatusBar> bound = MainStatusBar::Bind(&receiver);
    ASSERT_TRUE(bound);
    EXPECT_EQ(GetStatusBarProgress(), bound);
    bound->SetVisible(true);
    ASSERT_EQ(receiver.calls.size(), 1u);

    // A worker's copy outlives the clean-up and goes quiet.
    const std::shared_ptr<IStatusBarProgress> kept = GetStatusBarProgress();
    MainStatusBar::Release();
    EXPECT_FALSE(GetStatusBarProgress());
    EXPECT_FALSE(bound->IsBound());
    // None of these four may be delivered or stored: the maximum stays 0, not 10, and the visible
    // flag stays true although false is passed.
    kept->SetRange(0, 10);
    kept->SetValue(5);
    kept->SetLabel(QStringLiteral("late"));
    kept->SetVisible(false);
    // Runs anything that was queued after all; without it the count below would pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_TRUE(bound->IsVisible()) << "the stored flag is the last bound call's";
    EXPECT_EQ(bound->Maximum(), 0);

    EXPECT_FALSE(MainStatusBar::Bind(nullptr));
    EXPECT_FALSE(GetStatusBarProgress());
}

TEST_F(MainStatusBarTest, BindingAgainRetiresTheOldOne)
{
    StatusBarReceiver first;
    StatusBarReceiver second;
    const std::shared_ptr<MainStatusBar> old = MainStatusBar::Bind(&first);
    const std::shared_ptr<MainStatusBar> current = MainStatusBar::Bind(&second);
    EXPECT_FALSE(old->IsBound());
    EXPECT_EQ(MainStatusBar::Installed(), current);
    old->SetValue(1);
    current->SetValue(0);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls.size(), 1u);
}

struct ClampCase
{
    int minimum;
    int maximum;
    int value;
    int storedMaximum;
    int storedValue;
};

TEST_F(MainStatusBarTest, RangeAndValueAreClampedAsStored)
{
    // In {50, 10, 7} the maximum lies below the minimum and is raised to 50, so the range is 50 to
    // 50 and the value 7 becomes 50. In {-20, -10, 0} the value is cut to -10.
    const ClampCase cases[] = {
        {0, 100, 250, 100, 100}, {0, 100, -5, 100, 0},   {0, 100, 42, 100, 42},
        {50, 10, 7, 50, 50},     {-20, -10, 0, -10, -10}, {5, 5, 6, 5, 5},
    };
    StatusBarReceiver receiver;
    const std::shared_ptr<MainStatusBar> statusBar = MainStatusBar::Bind(&receiver);
    for (const ClampCase& c : cases) {
        // Keeps indexes 0 and 1 for this row's range and value.
        receiver.calls.clear();
        statusBar->SetRange(c.minimum, c.maximum);
        EXPECT_EQ(statusBar->Value(), c.minimum) << "the range resets the value";
        statusBar->SetValue(c.value);
        EXPECT_EQ(statusBar->Maximum(), c.storedMaximum);
        EXPECT_EQ(statusBar->Value(), c.storedValue);
        ASSERT_EQ(receiver.calls.size(), 2u) << "direct on the GUI thread";
        EXPECT_EQ(receiver.calls[0].a, c.minimum);
        EXPECT_EQ(receiver.calls[0].b, c.storedMaximum);
        EXPECT_EQ(receiver.calls[1].a, c.storedValue);
    }
}

TEST_F(MainStatusBarTest, WorkerCallsReachTheSlotsOnTheGuiThreadInOrder)
{
    StatusBarReceiver receiver;
    // The returned pointer is dropped, so the worker depends on the installed one to find a living
    // bar.
    MainStatusBar::Bind(&receiver);
    std::thread worker([] {
        const std::shared_ptr<IStatusBarProgress> statusBar = GetStatusBarProgress();
        statusBar->SetRange(0, 100);
        statusBar->SetValue(0);
        statusBar->SetLabel(QStringLiteral("#Saving"));
        statusBar->SetVisible(true);
        for (int value = 1; value <= 100; ++value)
            statusBar->SetValue(value * 3);
        statusBar->SetVisible(false);
    });
    // Joined before the event loop runs again, so the list must still be empty whatever the
    // worker's speed.
    worker.join();
    EXPECT_TRUE(receiver.calls.empty()) << "queued, not called on the worker";
    // Four opening calls, 100 values and the final hide make 105.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.calls.size() == 105; }, 10000));

    std::vector<QString> head;
    for (size_t i = 0; i < 4; ++i)
        head.push_back(receiver.calls[i].what);
    EXPECT_EQ(head, (std::vector<QString>{"range", "value", "label:#Saving", "visible"}));
    // The opening calls fill indexes 0 to 3, so value 1 is at index 4. Value 33 arrives as 99, and
    // 34 would be 102 and arrives as 100.
    for (int value = 1; value <= 100; ++value)
        EXPECT_EQ(receiver.calls[3 + value].a, std::min(value * 3, 100));
    EXPECT_EQ(receiver.calls.back().what, QStringLiteral("visible"));
    EXPECT_EQ(receiver.calls.back().a, 0);
    for (const auto& call : receiver.calls)
        EXPECT_TRUE(call.onGuiThread);
    EXPECT_FALSE(MainStatusBar::Installed()->IsVisible());
}

TEST_F(MainStatusBarTest, ASlotCallingBackDuringTheEmitDoesNotDeadlock)
{
    StatusBarReceiver receiver;
    const std::shared_ptr<MainStatusBar> statusBar = MainStatusBar::Bind(&receiver);
    receiver.onCall = [](const StatusBarReceiver::Call& call) {
        // The nested SetLabel comes back through this callback; without the test on the name it
        // would call itself without end.
        if (call.what == QStringLiteral("visible"))
            MainStatusBar::Installed()->SetLabel(QStringLiteral("shown"));
    };
    statusBar->SetVisible(true);
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[1].what, QStringLiteral("label:shown"));
}

// Many workers drive the bar at once: since each call stores and emits as
// one step, every value that arrives lies in the range that arrived before
// it. The window is cleaned up while they run.
TEST_F(MainStatusBarTest, ConcurrentCallersAndACleanUpWhileTheyRun)
{
    auto receiver = std::make_unique<StatusBarReceiver>();
    MainStatusBar::Bind(receiver.get());
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::vector<std::thread> workers;
    for (int w = 1; w <= 4; ++w)
        workers.emplace_back([w, &stop, &rounds] {
            while (!stop) {
                if (const std::shared_ptr<IStatusBarProgress> statusBar = GetStatusBarProgress()) {
                    statusBar->SetRange(0, w * 10);
                    // Above the largest maximum, 40, so the delivered value must equal the maximum
                    // in force, whichever worker set it.
                    statusBar->SetValue(1000);
                    statusBar->SetLabel(QString::number(w));
                }
                ++rounds;
            }
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver->calls.size() > 3000; }, 20000));

    int maximum = -1;
    // Deliveries need the event loop, which does not run here, so the list stands still although
    // the workers go on.
    for (const auto& call : receiver->calls) {
        if (call.what == QStringLiteral("range")) {
            maximum = call.b;
        } else if (call.what == QStringLiteral("value")) {
            ASSERT_EQ(call.a, maximum) << "a value clamped to another caller's range";
        }
    }

    MainStatusBar::Release();
    QCoreApplication::processEvents();
    receiver.reset();
    // The workers count rounds without a bar too, so 100 more show that they outlive the receiver.
    const int before = rounds;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rounds > before + 100; }, 20000));
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    QCoreApplication::processEvents();
}

} // namespace

#include "MainStatusBarTest.moc"
