#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/turntable/support/SimulatedTurntable.h"
#include "turntable/interactor/TurntableInteractor.h"

#include <QDir>
#include <gtest/gtest.h>

#include <list>

using turntabletest::WaitFor;
using velmoratest::LogRecorder;

namespace {

const velmoratest::SandboxHome g_home;

const char* const kRotation = "#SetTargetSpeed:320.#SetAcceleration:38400.#RotateSteps:14080.";

// A pty pair with the simulator on its device end. Slowed a thousandfold,
// so a rotation lasts until it is cancelled.
struct Station {
    explicit Station(const QStringList& options = {})
    {
        if (pair.IsReady())
            sim = std::make_unique<turntabletest::SimulatedTurntable>(pair, QStringList{"--time-scale", "1000"} + options);
    }
    bool IsReady() const { return sim && sim->IsReady(); }
    vserialport::IDeviceCommunicator::ConnectionInfo AppPort() const { return {pair.AppPort(), ""}; }

    turntabletest::PtyPair pair;
    std::unique_ptr<turntabletest::SimulatedTurntable> sim;
};

struct RecordingPresenter : ITurntableInteractorDelegateProtected {
    std::vector<std::string> events;
    void OnConnectionChanged(bool connected) override { events.push_back(connected ? "connected" : "disconnected"); }
    void OnRotationStateChanged(bool rotating) override { events.push_back(rotating ? "rotating" : "stopped"); }
    std::string Last() const { return events.empty() ? std::string() : events.back(); }
    int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

class TurntableInteractorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QDir().mkpath(FixedDataPaths::DataRoot()); }

    void SetUp() override
    {
        interactor = std::make_unique<TurntableInteractor>();
        interactor->SetDelegate(presenter);
    }

    // Connects to the station and waits until the table's start-up jog has
    // been cancelled, so the table stands still.
    bool ConnectTo(const Station& station)
    {
        turntabletest::ScopedPortList ports({station.AppPort()});
        interactor->Connect();
        return WaitFor([&] { return interactor->IsConnected(); }) && WaitFor([&] {
                   return station.sim->Sent().contains("[#RotateSteps:1.Canceled]") && presenter->Last() == "stopped";
               });
    }

    // A station made for the test; it outlives the interactor, so no line
    // drops while the interactor lets go of it.
    Station& AddStation(const QStringList& options = {}) { return stations.emplace_back(options); }

    std::list<Station> stations;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::unique_ptr<TurntableInteractor> interactor;
};

TEST_F(TurntableInteractorTest, RemembersThePortOfTheTableFoundForTheNextRun)
{
    Station& first = AddStation();
    Station& second = AddStation();
    ASSERT_TRUE(first.IsReady() && second.IsReady()) << "socat or the simulator did not start";
    EXPECT_TRUE(UserSettings::Instance()->GetString(TurntableInteractor::kLastDeviceNameKey, "").isEmpty());
    ASSERT_TRUE(ConnectTo(first));
    interactor.reset();
    EXPECT_EQ(UserSettings::Instance()->GetString(TurntableInteractor::kLastDeviceNameKey, "").toStdString(),
              first.pair.AppPort());

    // Unremembered, the last listed port would be probed first and found.
    // The search logs each port as it probes it; the order, not which table
    // answered within the probe interval, is what the memory changes (a
    // loaded machine may leave the first table's answer late).
    turntabletest::ScopedPortList ports({first.AppPort(), second.AppPort()});
    LogRecorder::Reset();
    TurntableInteractor next;
    next.Connect();
    ASSERT_TRUE(WaitFor([&] { return next.IsConnected(); }));
    EXPECT_TRUE(WaitFor([&] { return first.sim->Received().contains("#GetVersionInfo."); }));
    const QStringList probed = LogRecorder::Lines().filter("New COM interface discovered: ");
    ASSERT_FALSE(probed.isEmpty());
    EXPECT_TRUE(probed.first().contains(QString::fromStdString(first.pair.AppPort()))) << probed.first().toStdString();
}

TEST_F(TurntableInteractorTest, RestartsARunningRotationWithoutAStopReachingThePresenter)
{
    Station& station = AddStation();
    ASSERT_TRUE(station.IsReady());
    ASSERT_TRUE(ConnectTo(station));
    EXPECT_FLOAT_EQ(interactor->GetTurnTimeLimits().minSeconds, 12800.0f / 4273.0f);

    interactor->SetRotation(1.1f, 360.0f / 40.0f);
    interactor->StartRotation();
    ASSERT_TRUE(WaitFor([&] { return interactor->IsRotating(); }));
    // The simulator's transcript is written just after its answer.
    EXPECT_TRUE(WaitFor([&] { return station.sim->Received().contains(kRotation); }));
    const size_t before = presenter->events.size();

    interactor->StartRotation();
    ASSERT_TRUE(WaitFor([&] { return station.sim->Received().count("#RotateSteps:14080.") == 2; }));
    ASSERT_TRUE(WaitFor([&] { return presenter->Count("rotating") == 3; })); // jog, first, restart
    // The cancel's reply switches the engine off before the rotation starts again.
    EXPECT_TRUE(WaitFor(
        [&] { return station.sim->Received().contains(QString("#CancelRotation.#SetEngineEnabled:0.") + kRotation); }));
    EXPECT_EQ(std::vector<std::string>(presenter->events.begin() + before, presenter->events.end()),
              std::vector<std::string>{"rotating"});
    EXPECT_TRUE(interactor->IsRotating());

    // Going away mid-rotation stops the table before the line is released
    // (which ends the pair, so the table's answer may never be read).
    interactor.reset();
    ASSERT_TRUE(WaitFor([&] { return station.sim->Received().endsWith(QString(kRotation) + "#CancelRotation."); }));
}

TEST_F(TurntableInteractorTest, ContinuousToggleRotatesEndlesslyAndCancels)
{
    Station& station = AddStation();
    ASSERT_TRUE(station.IsReady());
    ASSERT_TRUE(ConnectTo(station));
    interactor->SetContinuousRotation(true);
    interactor->SetTurnTime(40);
    interactor->ToggleRotation();
    ASSERT_TRUE(WaitFor([&] { return interactor->IsRotating(); }));
    EXPECT_TRUE(WaitFor(
        [&] { return station.sim->Received().endsWith("#SetTargetSpeed:320.#SetAcceleration:38400.#RotateInfinite:1."); }));

    interactor->ToggleRotation();
    ASSERT_TRUE(WaitFor([&] { return !interactor->IsRotating(); }));
    EXPECT_TRUE(WaitFor([&] { return station.sim->Sent().contains("[#RotateInfinite:1.Canceled]"); }));
    EXPECT_EQ(presenter->Last(), "stopped");
}

TEST_F(TurntableInteractorTest, WithoutATableNothingRotatesAndRepliesAreOnlyLogged)
{
    EXPECT_FALSE(interactor->IsConnected());
    const turntable::TurnTimeLimits limits = interactor->GetTurnTimeLimits();
    EXPECT_EQ(limits.minSeconds, 0.0f);
    EXPECT_EQ(limits.maxSeconds, 0.0f);
    interactor->StartRotation();
    interactor->ToggleRotation();
    EXPECT_FALSE(interactor->IsRotating());

    LogRecorder::Reset();
    interactor->OnReply(std::string(100, 'a') + std::string(50, 'b'));
    EXPECT_EQ(LogRecorder::Lines(), QStringList{"Disconnected turntable reply: " + QString(100, 'a')});
    EXPECT_TRUE(presenter->events.empty());
}

TEST_F(TurntableInteractorTest, ARestartAskedBeforeAHangUpStartsNothingOnTheNextTable)
{
    Station& deaf = AddStation({"--ignore-cancel"});
    ASSERT_TRUE(deaf.IsReady());
    {
        turntabletest::ScopedPortList ports({deaf.AppPort()});
        interactor->Connect();
        ASSERT_TRUE(WaitFor([&] { return interactor->IsConnected(); }));
    }
    // This table ignores cancels, so the restart stays pending when the line drops.
    ASSERT_TRUE(WaitFor([&] { return interactor->IsRotating(); })); // the jog
    interactor->StartRotation();
    ASSERT_TRUE(WaitFor([&] { return deaf.sim->Received().contains("#CancelRotation."); }));
    deaf.pair.KillSocat();
    ASSERT_TRUE(WaitFor([&] { return presenter->Last() == "disconnected"; }));

    Station& next = AddStation();
    ASSERT_TRUE(next.IsReady());
    ASSERT_TRUE(ConnectTo(next));
    EXPECT_FALSE(next.sim->Received().contains("#RotateSteps:14080."));
    EXPECT_FALSE(interactor->IsRotating());
}

} // namespace
