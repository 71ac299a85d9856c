/*
 * Checks how AutoStartNetwork turns the network settings into one delayed click. Given two buttons
 * it acts for the main window and picks the server or the client; given one it acts for the
 * sign-in screen and clicks it at most once per run. The decision falls in the constructor, so a
 * test calls Configure first, then builds the object and waits in the Qt event loop until
 * PendingDelayMs is negative. The first-start mark, the settings and the time scale belong to the
 * whole process: SetUp resets the first, TearDown the other two.
 */
#include "screens/developer/autostart/AutoStartNetwork.h"
#include "screens/developer/autostart/AutoStartTimeScale.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const kConflict = "vexasettings.xml: Server and Client flags conflict";

class AutoStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AutoStartNetwork::ResetFirstStartForTests();
        // A click on a checkable button also toggles it, which lets the tests read from isChecked
        // whether the mode was switched on.
        client.setCheckable(true);
        server.setCheckable(true);
        // clicked comes from a click and not from setChecked, so a test can prepare a button's
        // state without changing the counters.
        QObject::connect(&client, &QPushButton::clicked, [this] { ++clientClicks; });
        QObject::connect(&server, &QPushButton::clicked, [this] { ++serverClicks; });
        QObject::connect(&offline, &QPushButton::clicked, [this] { ++offlineClicks; });
    }
    void TearDown() override
    {
        autostart::SetTimeScale(1.0);
        Configure(false, false, false);
    }
    static void Configure(bool multi, bool isServer, bool isClient)
    {
        // A reference to the process's own settings, so the flags take effect for the next object
        // built.
        GeneralParams& general = Settings::General();
        general.MultiCameraMode = multi;
        general.Server = isServer;
        general.Client = isClient;
    }
    // Lets every timer that is due run; the ceiling is only a guard.
    static void RunUntil(const std::function<bool()>& done) { EXPECT_TRUE(QTest::qWaitFor(done, 20000)); }

    QPushButton client, server, offline;
    int clientClicks = 0, serverClicks = 0, offlineClicks = 0;
};

TEST_F(AutoStart, TheMainWindowClicksTheServerElseTheClientAfterThreeSeconds)
{
    // The first three rows start nothing: without MultiCameraMode the role flags are ignored, and
    // with it but no role there is nothing to click. In the last row both roles are set and the
    // server wins.
    const struct
    {
        bool multi, isServer, isClient;
        int client, server;
    } table[] = {{false, true, true, 0, 0}, {false, false, true, 0, 0}, {true, false, false, 0, 0},
                 {true, true, false, 0, 1}, {true, false, true, 1, 0},  {true, true, true, 0, 1}};
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.multi << row.isServer << row.isClient);
        Configure(row.multi, row.isServer, row.isClient);
        // The click of an earlier row leaves its button on, and a button that is already on is not
        // clicked again, so each row has to begin with both off.
        client.setChecked(false);
        server.setChecked(false);
        clientClicks = serverClicks = 0;
        auto boxes = screentest::ScriptedBoxes::Install();
        // At scale 1 the pending delay reads as the full 3000 ms, and each of the three rows that
        // start waits it out in real time.
        autostart::SetTimeScale(1.0);
        AutoStartNetwork start(&client, &server);
        const bool started = row.client + row.server > 0;
        EXPECT_EQ(start.IsStarted(), started);
        EXPECT_EQ(start.PendingDelayMs(), started ? 3000 : -1);
        EXPECT_TRUE(boxes->Texts().empty()) << "the main window does not warn";
        if (started) {
            // A negative pending delay means that the timer has fired, so the click has happened
            // and the counters can be read.
            RunUntil([&] { return start.PendingDelayMs() < 0; });
            EXPECT_EQ(start.IsServerMode(), row.server == 1);
        }
        EXPECT_EQ(clientClicks, row.client);
        EXPECT_EQ(serverClicks, row.server);
        EXPECT_EQ(server.isChecked(), row.server == 1) << "the ordinary click switched it on";
    }
}

TEST_F(AutoStart, AButtonAlreadyOnIsLeftAloneAndTheStartStillCounts)
{
    Configure(true, true, false);
    // Shortens the 3000 ms wait to about 30 ms.
    autostart::SetTimeScale(0.01);
    server.setChecked(true);
    AutoStartNetwork start(&client, &server);
    EXPECT_TRUE(start.IsStarted());
    RunUntil([&] { return start.PendingDelayMs() < 0; });
    EXPECT_EQ(serverClicks, 0);
    EXPECT_TRUE(server.isChecked());
}

TEST_F(AutoStart, DestroyingTheObjectBeforeTheDelayCancelsTheClick)
{
    Configure(true, true, false);
    // Held by pointer so that the test can destroy it while its timer is still running.
    auto start = std::make_unique<AutoStartNetwork>(&client, &server);
    ASSERT_TRUE(start->IsStarted());
    start.reset();
    // A later timer of the same length has run: the cancelled one had time.
    QTimer later;
    later.setSingleShot(true);
    later.start(autostart::ScaledMs(AutoStartNetwork::kNetworkDelayMs) + 50);
    RunUntil([&] { return !later.isActive(); });
    EXPECT_EQ(serverClicks, 0);
}

TEST_F(AutoStart, OnlyTheFirstSignInScreenOfARunIsSkippedAndEveryOneWarnsOfTheConflict)
{
    const struct
    {
        bool multi, isServer, isClient;
        // A skip needs MultiCameraMode and Client, whatever Server says. The warning needs Server
        // and Client together, with or without MultiCameraMode.
        bool skipped, warns;
    } table[] = {{true, false, true, true, false},
                 {true, true, true, true, true},
                 {false, true, true, false, true},
                 {true, true, false, false, false},
                 {false, false, true, false, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.multi << row.isServer << row.isClient);
        // Makes each row a run of its own; otherwise the first skipped row would use up the one
        // skip for all the rows after it.
        AutoStartNetwork::ResetFirstStartForTests();
        Configure(row.multi, row.isServer, row.isClient);
        offlineClicks = 0;
        auto boxes = screentest::ScriptedBoxes::Install();
        AutoStartNetwork first(&offline);
        EXPECT_EQ(first.IsStarted(), row.skipped);
        EXPECT_EQ(first.PendingDelayMs(), row.skipped ? 10 : -1);
        // Returns at once for rows that start nothing, as their delay is -1 from the beginning.
        RunUntil([&] { return first.PendingDelayMs() < 0; });
        EXPECT_EQ(offlineClicks, row.skipped ? 1 : 0);

        // Built with unchanged settings, so only the mark left by the first object can keep it
        // from starting.
        AutoStartNetwork second(&offline);
        EXPECT_FALSE(second.IsStarted()) << "once per run";
        EXPECT_EQ(offlineClicks, row.skipped ? 1 : 0);
        const std::vector<QString> texts = boxes->Texts();
        // Both objects warn, the one that skips as well as the one that does not, which makes two
        // boxes for a row with the conflict.
        ASSERT_EQ(texts.size(), row.warns ? 2u : 0u);
        for (const QString& text : texts)
            EXPECT_EQ(text, QString::fromLatin1(kConflict));
    }
}

} // namespace
