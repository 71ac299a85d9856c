/*
 * Drives a PhotomechanicsTurntable through the threaded serial communicator against a simulator at
 * the far end of a pseudo-terminal pair. LiveTurntable builds the chain in order: pty pair,
 * simulator, then the turntable on the worker thread. Replies come back asynchronously, so the
 * tests wait with WaitFor on the delegate's counters or on the text the simulator has received
 * before they compare anything. Tests that send a rotation first let the connection and its jog
 * settle, because the jog itself reports a start and a finish.
 */
#include "tests/turntable/protocol/RecordingTurntableDelegate.h"
#include "tests/turntable/support/SimulatedTurntable.h"
#include "turntable/protocol/PhotomechanicsTurntable.h"
#include "turntable/serialport/Communicators.h"
#include "turntable/serialport/TurntableCommunicatorThread.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace turntable;
using turntabletest::RecordingTurntableDelegate;
using turntabletest::WaitFor;

namespace {

const char* const kStartup = "#l.#SetSendNewLines:1.#GetVersionInfo.#GetStepsPerRound.#GetMaxAllowedSpeed.";

// A turntable on the threaded serial line to the simulator, as the studio runs it.
struct LiveTurntable {
    // Returns early with table still null when the pty pair or the simulator is not ready, so a
    // test must assert live.table before it uses anything else here.
    explicit LiveTurntable(const QStringList& options)
    {
        if (!pair.IsReady())
            return;
        sim = std::make_unique<turntabletest::SimulatedTurntable>(pair, options);
        if (!sim->IsReady())
            return;
        table = std::make_unique<PhotomechanicsTurntable>(vserialport::BuildThreadedSerialPortCommunicator(&thread),
                                                          vserialport::IDeviceCommunicator::ConnectionInfo{pair.AppPort(), ""},
                                                          delegate);
    }
    // The turntable's communicator was built with a pointer to thread, so the turntable has to go
    // while the thread still exists. The member order gives the same result: table is declared
    // last and would be destroyed first.
    ~LiveTurntable() { table.reset(); }

    // Waits for the connection and for the jog (its two moves, one rotation) to end.
    bool ConnectAndSettle()
    {
        // The finish is counted on the studio's side, while the engine-off command arrives at the
        // simulator through the worker. Waiting for both keeps a late jog command from landing in
        // the middle of a test's own rotation. A null table ends the expression before the wait.
        return table && WaitFor([&] {
                   return table->IsConnected() && delegate->finished >= 1 &&
                          sim->Received().endsWith("#RotateSteps:1.#RotateSteps:-1.#SetEngineEnabled:0.");
               });
    }

    turntabletest::PtyPair pair;
    std::unique_ptr<turntabletest::SimulatedTurntable> sim;
    vserialport::TurntableCommunicatorThread thread;
    std::shared_ptr<RecordingTurntableDelegate> delegate = std::make_shared<RecordingTurntableDelegate>();
    std::unique_ptr<PhotomechanicsTurntable> table;
};

TEST(TurntableOnPtyTest, ConnectsWithTheStartUpBatchThenJogs)
{
    LiveTurntable live({"--time-scale", "0.05"});
    ASSERT_TRUE(live.table) << "socat or the simulator did not start";
    ASSERT_TRUE(live.ConnectAndSettle());
    EXPECT_TRUE(live.sim->ReceivedChunks().contains(kStartup));
    // The jog is sent in answer to the version reply, so its two moves must follow the start-up
    // batch directly.
    EXPECT_TRUE(live.sim->Received().startsWith(QString(kStartup) + "#RotateSteps:1.#RotateSteps:-1."));
    // Stops the test here if there are too few events, since the next lines index into the list.
    ASSERT_GE(live.delegate->events.size(), 2u);
    EXPECT_EQ(live.delegate->events[0], "connected");
    EXPECT_EQ(live.delegate->events[1], "version SIM 1 0");
    EXPECT_EQ(live.table->GetVersionInfo(), "SIM 1 0");
}

// Simulator options for one line condition: plain, one byte a write, noise between replies.
class TurntableRotationOnPty : public ::testing::TestWithParam<std::string> {};

TEST_P(TurntableRotationOnPty, OneRotationOfOnePointOneTurns)
{
    // Skipping empty parts means the plain case adds no argument at all, whereas "--split 1"
    // becomes the two arguments "--split" and "1".
    LiveTurntable live(QStringList{"--time-scale", "0.05"} +
                       QString::fromStdString(GetParam()).split(' ', Qt::SkipEmptyParts));
    ASSERT_TRUE(live.table) << "socat or the simulator did not start";
    ASSERT_TRUE(live.ConnectAndSettle());
    // The jog has already raised both counters, so the rotation is judged by the change from these
    // values.
    const int finishedBefore = live.delegate->finished;
    const int startedBefore = live.delegate->started;

    live.table->Rotate(36, 1.1f, true);
    ASSERT_TRUE(WaitFor([&] { return live.delegate->started > startedBefore; }));
    ASSERT_TRUE(WaitFor([&] { return live.delegate->finished > finishedBefore; }));
    // The finish reaches the delegate before the simulator has necessarily read the engine-off
    // command, hence a separate wait.
    ASSERT_TRUE(WaitFor([&] { return live.sim->Received().endsWith("#SetEngineEnabled:0."); }));
    // At 12800 steps a turn, 36 degrees a second is a tenth of a turn, or 1280 steps a second; 1.1
    // turns are 14080 steps.
    EXPECT_TRUE(live.sim->Received().contains("#SetTargetSpeed:1280.#SetAcceleration:38400.#RotateSteps:14080."));
    EXPECT_EQ(live.delegate->finished, finishedBefore + 1);
    // The jog's +1 and -1 steps cancel out, which leaves 1.1 * 360 = 396 degrees.
    EXPECT_NEAR(live.sim->Angle(), 396.0, 1.0);
}

// Tests are named by index because the parameters are empty or contain dashes and spaces, which
// gtest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Lines, TurntableRotationOnPty,
                         ::testing::Values(std::string(), std::string("--split 1"), std::string("--noise")),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(TurntableOnPtyTest, EndlessRotationStopsOnCancel)
{
    LiveTurntable live({"--time-scale", "0.05"});
    ASSERT_TRUE(live.table);
    ASSERT_TRUE(live.ConnectAndSettle());
    const int finishedBefore = live.delegate->finished;
    const int startedBefore = live.delegate->started;
    live.table->RotateInfinite(36, false);
    ASSERT_TRUE(WaitFor([&] { return live.delegate->started > startedBefore; }));
    ASSERT_TRUE(WaitFor([&] { return live.sim->Received().contains("#RotateInfinite:-1."); }));
    live.table->StopRotation();
    ASSERT_TRUE(WaitFor([&] { return live.delegate->finished > finishedBefore; }));
    ASSERT_TRUE(WaitFor([&] { return live.sim->Received().endsWith("#CancelRotation.#SetEngineEnabled:0."); }));
    // The jog nets to zero, so a negative angle shows that the endless motion ran backward.
    EXPECT_LT(live.sim->Angle(), 0.0);
}

// A turn stopped and sent again before the table's "Canceled" has been read,
// as when Start follows a stop at once: the late answer must not end the new
// turn, which runs its full 1.1 turns with its engine on.
TEST(TurntableOnPtyTest, ALateCancelReplyDoesNotEndTheTurnSentAfterIt)
{
    LiveTurntable live({"--time-scale", "0.05"});
    ASSERT_TRUE(live.table);
    ASSERT_TRUE(live.ConnectAndSettle());
    const int finishedBefore = live.delegate->finished;
    const int startedBefore = live.delegate->started;
    live.table->Rotate(36, 1.1f, true);
    ASSERT_TRUE(WaitFor([&] { return live.delegate->started > startedBefore; }));
    const double angleAtCancel = live.sim->Angle();
    // No event is handled in between: the cancel's answer is read only after
    // the new turn has gone out.
    live.table->StopRotation();
    live.table->Rotate(36, 1.1f, true);
    ASSERT_TRUE(WaitFor([&] { return live.delegate->finished > finishedBefore; }));
    const double angleAtFinish = live.sim->Angle();
    // Confirms that the simulator really cancelled the first turn; without that answer the test
    // would not have exercised the late reply.
    ASSERT_TRUE(WaitFor([&] { return live.sim->Sent().contains("[#RotateSteps:14080.Canceled]"); }));
    EXPECT_GE(angleAtFinish, angleAtCancel + 396.0 - 1.0) << "the second turn ran to its end";
    // Two turns were sent but one finish is reported: the cancelled turn is replaced by the second
    // without an event of its own.
    EXPECT_EQ(live.delegate->finished, finishedBefore + 1);
    ASSERT_TRUE(WaitFor([&] { return live.sim->Received().endsWith("#SetEngineEnabled:0."); }));
    const QString received = live.sim->Received();
    // Cutting the text at the last 14080-step command leaves what followed the second turn. An
    // engine-off set off by the late cancel would show up here as an extra command.
    EXPECT_EQ(received.mid(received.lastIndexOf("#RotateSteps:14080.")), "#RotateSteps:14080.#SetEngineEnabled:0.")
        << "the engine stays on for the whole second turn: " << received.toStdString();
}

TEST(TurntableOnPtyTest, SilentOrSuccessOnlyDevicesNeverConnect)
{
    for (const QString option : {"--silent", "--version-success"}) {
        LiveTurntable live({option});
        ASSERT_TRUE(live.table);
        ASSERT_TRUE(WaitFor([&] { return live.sim->Received().contains(kStartup); }));
        // For this option the answer must have been read before the connection is checked, or the
        // check could pass just because the reply was still on its way.
        if (option == "--version-success") {
            ASSERT_TRUE(WaitFor([&] { return live.delegate->replies.find("Success") != std::string::npos; }));
        }
        EXPECT_FALSE(live.table->IsConnected()) << option.toStdString();
    }
}

TEST(TurntableOnPtyTest, AHungUpLineDisconnectsTheTurntable)
{
    LiveTurntable live({"--hang-up-after", "0.5"});
    ASSERT_TRUE(live.table);
    ASSERT_TRUE(WaitFor([&] { return live.table->IsConnected(); }));
    ASSERT_TRUE(WaitFor([&] { return live.delegate->Has("disconnected"); }));
    EXPECT_FALSE(live.table->IsConnected());
    // The port error made the turntable disconnect; the closed line then
    // reports "Disconnected", which ends the worker's error reports.
    ASSERT_TRUE(WaitFor([&] {
        return std::count(live.delegate->events.begin(), live.delegate->events.end(), "disconnected") >= 2;
    }));
}

} // namespace
