/*
 * Runs the station's self tests against real Qt buttons and checks which clicks they make and in
 * what order. ServerTest and ClientTest press one network button, MultiFusionTest walks through
 * server, fusion, scan and back, VexaTimeTest works through a queue of such tests, and AutoTests
 * joins them on the main form. Timers drive the steps, so nothing moves until RunUntil lets the
 * event loop run. The time scale and the toggle interval are process-wide; the tests change them
 * and TearDown sets them again.
 */
#include "screens/developer/autostart/AutoStartTimeScale.h"
#include "screens/developer/autostart/AutoTests.h"
#include "screens/developer/autostart/MultiFusionTest.h"
#include "screens/developer/autostart/NetworkTests.h"
#include "screens/developer/autostart/VexaTimeTest.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QMainWindow>
#include <QMutex>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Held by the listener and by Logged, so a line being added can't collide with a search.
QMutex g_logMutex;
QStringList g_log;

// Lines pile up for the whole suite and are never cleared, so a text passed to Logged has to be
// one that no earlier test has logged.
void CollectLog(const QString& text, bool)
{
    QMutexLocker lock(&g_logMutex);
    g_log << text;
}

bool Logged(const QString& text)
{
    QMutexLocker lock(&g_logMutex);
    return g_log.contains(text);
}

// Handles events while it waits. On a timeout it records a failure but lets the test go on, so
// code after it can't take the condition for granted.
void RunUntil(const std::function<bool()>& done)
{
    EXPECT_TRUE(QTest::qWaitFor(done, 30000));
}

// A checkable button that counts its clicks.
struct CountedButton
{
    CountedButton()
    {
        button.setCheckable(true);
        // The lambda keeps this. QPushButton can't be copied, so neither can the struct, and the
        // pointer stays valid for the button's life.
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
    }
    QPushButton button;
    int clicks = 0;
};

class SelfTests : public ::testing::Test
{
protected:
    // Done once for the suite, since registering in SetUp would add the listener again for each
    // test.
    static void SetUpTestSuite() { LogHub::AddLogListener(&CollectLog); }
    // Every script runs at a hundredth of its times; the order of the steps
    // is what these tests check, never how long they took.
    void SetUp() override { autostart::SetTimeScale(0.01); }
    void TearDown() override
    {
        autostart::SetTimeScale(1.0);
        INetworkTest::SetToggleInterval(5);
    }
};

TEST_F(SelfTests, AStartedTestAnswersOkBoxesWithOkAndQuestionsWithNo)
{
    CountedButton server;
    INetworkTest::SetToggleInterval(1000000); // no click while the boxes run
    auto test = std::make_shared<ServerTest>(&server.button);
    test->Start(0);
    ASSERT_TRUE(test->IsObservingBoxes());

    VexaMessageBox ok(QStringLiteral("Self test"), QStringLiteral("only ok here"));
    // The call returns only after the box has been answered, and no one is there to click: the
    // observing test has to do it. OK gives 1, and No gives 0 below.
    EXPECT_EQ(ExecMessageBox(&ok), 1);
    EXPECT_TRUE(Logged(QStringLiteral("only ok here")));

    VexaMessageBoxYesNo question(QStringLiteral("Self test"), QStringLiteral("yes or no?"));
    bool noClicked = false;
    // btnCancel is the box's No button; watching its click shows that the 0 came from an answer
    // and not merely from the box being closed.
    QObject::connect(question.Form().btnCancel, &QAbstractButton::clicked, [&] { noClicked = true; });
    EXPECT_EQ(ExecMessageBox(&question), 0);
    EXPECT_TRUE(noClicked) << "answered No";
    EXPECT_TRUE(Logged(QStringLiteral("yes or no?")));

    test->Stop();
    EXPECT_FALSE(test->IsObservingBoxes());
    EXPECT_EQ(server.clicks, 0);
}

TEST_F(SelfTests, ANetworkTestClicksOnceAndItsStopLeavesTheModeOn)
{
    // One pass stops the test with the button still on, the other with the button switched off in
    // between.
    for (bool onAtStop : {true, false}) {
        SCOPED_TRACE(onAtStop);
        CountedButton client;
        auto test = std::make_shared<ClientTest>(&client.button);
        const int interval = INetworkTest::ToggleInterval();
        EXPECT_TRUE(interval >= 1000 && interval <= 10000 && interval % 1000 == 0) << interval;
        test->Start(0);
        RunUntil([&] { return client.clicks > 0; });
        EXPECT_EQ(client.clicks, 1);
        EXPECT_FALSE(test->IsToggling()) << "one click only without repeat";
        EXPECT_TRUE(client.button.isChecked());

        // setChecked emits no clicked signal, so the count stays at 1 and a later click must come
        // from the restore.
        if (!onAtStop)
            client.button.setChecked(false);
        test->Stop();
        // Stop only plans the restore; the button is looked at when the delay is over.
        EXPECT_TRUE(test->IsRestorePending());
        RunUntil([&] { return !test->IsRestorePending(); });
        // A button that is still on needs no further click. One that is off gets a second click,
        // which turns it on again.
        EXPECT_EQ(client.clicks, onAtStop ? 1 : 2);
        EXPECT_TRUE(client.button.isChecked()) << "the station keeps its network mode on";
    }
}

TEST_F(SelfTests, DestroyingANetworkTestClicksNothing)
{
    CountedButton server;
    {
        // The block ends without a call to Stop, so the test is destroyed while it is started.
        auto test = std::make_shared<ServerTest>(&server.button);
        test->Start(1);
    }
    QTimer later;
    later.setSingleShot(true);
    // Runs past the restore delay, so a restore click left behind by the destroyed test would show
    // up in the count.
    later.start(autostart::ScaledMs(INetworkTest::kRestoreDelayMs) + 50);
    RunUntil([&] { return !later.isActive(); });
    EXPECT_EQ(server.clicks, 0);
}

TEST_F(SelfTests, TheFusionTestWithTheServerOnOpensTheFusionScreenFirst)
{
    CountedButton startServer, fusion, startScan, back;
    // Switched on without a clicked signal, so startServer.clicks stays 0 unless the test presses
    // the button itself.
    startServer.button.setChecked(true);
    auto test = std::make_shared<MultiFusionTest>(&startServer.button, &fusion.button, &startScan.button,
                                                  &back.button);
    test->Start(1);
    // The second scan click can only follow a click on back, so this waits for one full turn of
    // the cycle.
    RunUntil([&] { return back.clicks > 0 && startScan.clicks > 1; });
    EXPECT_EQ(startServer.clicks, 0);
    EXPECT_EQ(fusion.clicks, 1);
    EXPECT_GE(startScan.clicks, 2) << "scan and back alternate";
    test->Stop();
    // Taken after Stop, as the number of scans made by then depends on timing. Only a later change
    // would matter.
    const int scans = startScan.clicks;
    QTimer later;
    later.setSingleShot(true);
    later.start(autostart::ScaledMs(MultiFusionTest::kScanDurationMs) + 50);
    RunUntil([&] { return !later.isActive(); });
    EXPECT_EQ(startScan.clicks, scans) << "a stopped test clicks nothing";

    // With the server off it is switched on first; the short start scans
    // for 70 s.
    CountedButton off;
    auto shortTest = std::make_shared<MultiFusionTest>(&off.button, &fusion.button, &startScan.button, &back.button);
    shortTest->StartShort(0);
    EXPECT_TRUE(shortTest->IsObservingBoxes());
    // The duration is given unscaled: 70000 here, although the scale of 0.01 makes the scan last
    // about 700 ms.
    EXPECT_EQ(shortTest->ScanDuration(), 70000);
    // The fusion button is shared with the first test, which left its count at 1, so a count above
    // 1 comes from the short test.
    RunUntil([&] { return fusion.clicks > 1; });
    EXPECT_EQ(off.clicks, 1);
    shortTest->Stop();
}

TEST_F(SelfTests, TheServerScenarioRunsTheServerTestPausesStopsItThenStartsTheFusionTest)
{
    QMainWindow window;
    RevidovuzClass form;
    form.setupUi(&window);
    // A disabled button ignores click(), and the scenario would then get stuck without a sign.
    for (QToolButton* button : {form.btnStartServer, form.btnFusion, form.btnStartMF, form.btnBackSM})
        button->setEnabled(true);
    // With the scale of 0.01 the server test clicks after about 10 ms.
    INetworkTest::SetToggleInterval(1000);
    std::unique_ptr<AutoTests> holder = AutoTests::Create(&form);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->GetServerTest());

    std::vector<std::string> order;
    QObject::connect(form.btnStartServer, &QToolButton::clicked, [&] { order.push_back("server"); });
    QObject::connect(form.btnFusion, &QToolButton::clicked, [&] { order.push_back("fusion"); });
    // Creates both tests and queues them, but only the server test starts at once; the fusion test
    // already exists and is still stopped.
    holder->RunServerScenario();
    ASSERT_TRUE(holder->GetServerTest());
    ASSERT_TRUE(holder->GetMultiFusionTest());
    EXPECT_FALSE(holder->GetServerTest()->IsStopped());
    EXPECT_TRUE(holder->GetMultiFusionTest()->IsStopped()) << "waits for its turn";
    EXPECT_EQ(holder->TimeTest()->PendingCount(), 2);

    // The fusion test leaves the stopped state only when its turn in the queue has come, so the
    // server test must be over by then.
    RunUntil([&] { return !holder->GetMultiFusionTest()->IsStopped(); });
    EXPECT_TRUE(holder->GetServerTest()->IsStopped());
    EXPECT_FALSE(holder->GetServerTest()->IsObservingBoxes());
    // The entry of the server test is gone, the running fusion test still counts as pending.
    EXPECT_EQ(holder->TimeTest()->PendingCount(), 1);
    RunUntil([&] { return std::find(order.begin(), order.end(), "fusion") != order.end(); });
    ASSERT_FALSE(order.empty());
    // The first recorded click must be the server button's, which puts the server test before any
    // fusion click.
    EXPECT_EQ(order.front(), "server");
    // Destroy drops the tests as well, so the getter returns null afterwards.
    holder->Destroy();
    EXPECT_FALSE(holder->GetMultiFusionTest());
}

TEST_F(SelfTests, TheRunnerRunsEachEntryOnceThenIdles)
{
    CountedButton server;
    auto test = std::make_shared<ServerTest>(&server.button);
    VexaTimeTest runner;
    // Starting with an empty queue must not block the later Start, which is called after a test
    // has been added.
    runner.Start();
    EXPECT_TRUE(runner.IsIdle()) << "an empty queue does nothing";
    runner.AddTest(test, 1000, 0);
    runner.Start();
    // The first entry starts within Start itself, before the event loop has run.
    EXPECT_FALSE(test->IsStopped());
    // An entry leaves the queue when its time is over, and the runner has stopped its test by
    // then.
    RunUntil([&] { return runner.PendingCount() == 0; });
    EXPECT_TRUE(test->IsStopped());
    EXPECT_TRUE(runner.IsIdle());
}

} // namespace
