/*
 * Tests how TurntableFactory searches a list of serial ports for a turntable, with simulators on
 * pseudo-terminals as the devices. Each Station is one device, and ScopedPortList or a user
 * setting decides which ports the search is offered. The factory tries candidates one after
 * another, hands a connected turntable to the callback, and writes its progress to the log, which
 * several tests read back through LogRecorder. The communicator thread is declared before the
 * turntable and the factory that use it, so it outlives both.
 */
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/turntable/support/SimulatedTurntable.h"
#include "turntable/search/TurntableFactory.h"
#include "turntable/serialport/Communicators.h"
#include "turntable/serialport/TurntableCommunicatorThread.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <QSerialPort>
#include <gtest/gtest.h>

using turntable::ITurntable;
using turntable::TurntableFactory;
using turntabletest::WaitFor;
using velmoratest::LogRecorder;
using Port = vserialport::IDeviceCommunicator::ConnectionInfo;

namespace {

// Declared at file scope so that it is in place before the tests run, including the one that
// writes a user setting.
const velmoratest::SandboxHome g_home;

// A pty pair with the simulator on its device end.
struct Station {
    // Without a ready pty pair no simulator is made; IsReady() then reports false for either
    // failure, so tests check just that.
    explicit Station(const QStringList& options = {})
    {
        if (pair.IsReady())
            sim = std::make_unique<turntabletest::SimulatedTurntable>(pair, options);
    }
    bool IsReady() const { return sim && sim->IsReady(); }
    Port AppPort(const std::string& description = "") const { return {pair.AppPort(), description}; }

    // Declared before the simulator, which runs on it, so that the simulator is destroyed first.
    turntabletest::PtyPair pair;
    std::unique_ptr<turntabletest::SimulatedTurntable> sim;
};

std::vector<std::string> Names(const TurntableFactory::Ports& ports)
{
    std::vector<std::string> names;
    for (const auto& port : ports)
        names.push_back(port.interfaceName);
    return names;
}

// Counts entries equal to the whole line, so "Connected to turntable: SIM 1 0" is not mixed up
// with the line that names the port. Use LinesStartingWith for a prefix.
int CountLines(const QString& line)
{
    return LogRecorder::Lines().count(line);
}

QStringList LinesStartingWith(const QString& prefix)
{
    QStringList found;
    for (const QString& line : LogRecorder::Lines())
        if (line.startsWith(prefix))
            found << line;
    return found;
}

// Whether another program could open the port now: the studio's ports are
// opened exclusively, so this fails while a turntable holds the line.
bool PortIsFree(const std::string& name)
{
    // The check holds the port itself for a moment, so it closes it again before returning.
    QSerialPort port(QString::fromStdString(name));
    const bool opened = port.open(QIODevice::ReadWrite);
    port.close();
    return opened;
}

TEST(TurntableFactoryTest, ProbeOrderIsLastListedFirstWithTheRememberedPortBeforeAll)
{
    const TurntableFactory::Ports ports{{"A", ""}, {"B", ""}, {"C", ""}};
    // The remembered port moves to the front and the others keep their reversed order: with "B"
    // remembered, C B A becomes B C A. A remembered port that is not in the list, such as "D", is
    // ignored rather than added.
    const struct {
        std::string remembered;
        std::vector<std::string> order;
    } cases[] = {
        {"", {"C", "B", "A"}},
        {"A", {"A", "C", "B"}},
        {"B", {"B", "C", "A"}},
        {"C", {"C", "B", "A"}},
        {"D", {"C", "B", "A"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(TurntableFactory::ProbeOrder(ports, c.remembered)), c.order) << "remembered " << c.remembered;
    EXPECT_TRUE(TurntableFactory::ProbeOrder({}, "A").empty());
}

TEST(TurntableFactoryTest, FindsTheLiveTableAfterASilentOneAndStopsThere)
{
    Station silent({"--silent"});
    Station live;
    Station third;
    ASSERT_TRUE(silent.IsReady() && live.IsReady() && third.IsReady()) << "socat or the simulator did not start";
    const std::string longDescription(150, 'd');
    // Probed from the last listed: silent, then live; the third is never reached.
    turntabletest::ScopedPortList ports({third.AppPort("third"), live.AppPort("live"), silent.AppPort(longDescription)});
    LogRecorder::Reset();

    vserialport::TurntableCommunicatorThread thread;
    // Lives outside the factory's scope, because the callback passes ownership of the turntable on
    // and it must survive the factory.
    std::unique_ptr<ITurntable> found;
    int calls = 0;
    QElapsedTimer timer;
    {
        TurntableFactory factory("");
        timer.start();
        factory.StartSearch(&thread, [&](std::unique_ptr<ITurntable> turntable) {
            ++calls;
            found = std::move(turntable);
        });
        ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
        // The silent candidate had its whole interval.
        EXPECT_GE(timer.elapsed(), 1900);
        EXPECT_EQ(factory.LastDeviceName(), live.pair.AppPort());
        ASSERT_TRUE(found && found->IsConnected());
        EXPECT_EQ(found->GetInterfaceName(), live.pair.AppPort());
        // The version reply reaches the factory right after the hand-over.
        ASSERT_TRUE(WaitFor([&] { return CountLines("Connected to turntable: SIM 1 0") == 1; }));

        // The next search first ends this one, which never reached the third
        // port, and reports no port it has already seen.
        factory.StartSearch(&thread, nullptr);
    }
    EXPECT_EQ(calls, 1);
    const QStringList discovered = LinesStartingWith("New COM interface discovered: ");
    // The silent and the live port, one line each, even though a second search was started on the
    // same list.
    EXPECT_EQ(discovered.size(), 2) << discovered.join('\n').toStdString();
    EXPECT_TRUE(LinesStartingWith("New COM interface discovered: " + QString::fromStdString(third.pair.AppPort())).isEmpty());
}

// A table on a pseudo-terminal, which the system's enumeration never lists,
// is found through the setting of extra port paths; a path that does not
// exist is not offered.
TEST(TurntableFactoryTest, ATableOnAnExtraPortPathFromTheSettingsIsFound)
{
    Station live;
    ASSERT_TRUE(live.IsReady()) << "socat or the simulator did not start";
    const QString missing = QStringLiteral("/nonexistent/ttyTable");
    // The folder must exist before the setting is stored, or writing it could fail.
    ASSERT_TRUE(QDir().mkpath(FixedDataPaths::DataRoot()));
    // Several paths can be given in one setting, separated by semicolons; here the first one does
    // not exist.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(
        QStringLiteral("ExtraSerialPorts"), missing + QStringLiteral(";") + QString::fromStdString(live.pair.AppPort())));
    const std::vector<std::string> listed = Names(vserialport::ListSerialInterfaces());
    // The existing path must be listed exactly once, and the missing one not at all.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), live.pair.AppPort()), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), missing.toStdString()), 0);

    vserialport::TurntableCommunicatorThread thread;
    std::unique_ptr<ITurntable> found;
    {
        // No ScopedPortList is in force here, so the search runs on the list that the setting has
        // extended.
        TurntableFactory factory("");
        factory.StartSearch(&thread, [&](std::unique_ptr<ITurntable> turntable) { found = std::move(turntable); });
        ASSERT_TRUE(WaitFor([&] { return found != nullptr; }));
    }
    ASSERT_TRUE(found->IsConnected());
    EXPECT_EQ(found->GetInterfaceName(), live.pair.AppPort());
    // Lets go of the line while the simulator and the thread are still there.
    found.reset();
    // The setting outlasts this test, so it is emptied to keep the path out of later searches.
    ASSERT_TRUE(UserSettings::Instance()->SetValue(QStringLiteral("ExtraSerialPorts"), QString()));
}

TEST(TurntableFactoryTest, LogsEachDiscoveredPortOnceAndCutsDeviceTexts)
{
    Station silent({"--silent"});
    Station live;
    ASSERT_TRUE(silent.IsReady() && live.IsReady());
    const std::string longDescription(150, 'd');
    // The silent port is listed last and so probed first, which puts both ports into the log
    // before the table is found.
    turntabletest::ScopedPortList ports({live.AppPort("live"), silent.AppPort(longDescription)});
    LogRecorder::Reset();

    vserialport::TurntableCommunicatorThread thread;
    std::unique_ptr<ITurntable> found;
    {
        TurntableFactory factory("");
        factory.StartSearch(&thread, [&](std::unique_ptr<ITurntable> turntable) { found = std::move(turntable); });
        ASSERT_TRUE(WaitFor([&] { return found != nullptr; }));
        // This line is logged after the callback has run, so the factory must stay alive until it
        // appears.
        ASSERT_TRUE(WaitFor([&] { return CountLines("Connected to turntable: SIM 1 0") == 1; }));
    }
    const QString silentName = QString::fromStdString(silent.pair.AppPort());
    const QString liveName = QString::fromStdString(live.pair.AppPort());
    // The description of 150 letters is cut to 100 in the log, while the short one below appears
    // in full.
    EXPECT_EQ(CountLines("New COM interface discovered: " + silentName + " :: " + QString(100, 'd')), 1);
    EXPECT_EQ(CountLines("New COM interface discovered: " + liveName + " :: live"), 1);
    EXPECT_EQ(LinesStartingWith("New COM interface discovered: ").size(), 2);
    // The description comes from the system's port information now.
    EXPECT_EQ(LinesStartingWith("Connected to turntable: " + liveName + " :: ").size(), 1);
    const QStringList replies = LinesStartingWith("Device replied during search: ");
    ASSERT_FALSE(replies.isEmpty());
    // The limit is measured in UTF-8 bytes, not in characters.
    for (const QString& line : replies)
        EXPECT_LE(line.mid(QStringLiteral("Device replied during search: ").size()).toUtf8().size(), 100);
    // The order of the success lines for the port found.
    const QStringList lines = LogRecorder::Lines();
    // value(0) gives an empty string when no such line exists, so nothing is read out of range.
    const int connectedAt = lines.indexOf(LinesStartingWith("Connected to turntable: " + liveName).value(0));
    // The expected order is a device reply, then the port that was found, then the version.
    EXPECT_GT(connectedAt, lines.indexOf(replies.first()));
    EXPECT_GT(lines.indexOf("Connected to turntable: SIM 1 0"), connectedAt);
}

TEST(TurntableFactoryTest, DestroyingTheFactoryMidSearchEndsItAndReleasesTheCandidate)
{
    Station silent({"--silent"});
    ASSERT_TRUE(silent.IsReady());
    // The silent port is last and therefore probed first, so the path before it is not reached if
    // the search ends in time.
    turntabletest::ScopedPortList ports({{"/nonexistent/never-probed", ""}, silent.AppPort()});
    LogRecorder::Reset();
    vserialport::TurntableCommunicatorThread thread;
    bool called = false;
    {
        TurntableFactory factory("");
        factory.StartSearch(&thread, [&](std::unique_ptr<ITurntable>) { called = true; });
        // The batch has reached the device, so the candidate is known to hold its port when the
        // factory is destroyed.
        ASSERT_TRUE(WaitFor([&] { return silent.sim->Received().contains("#GetVersionInfo."); }));
        EXPECT_FALSE(PortIsFree(silent.pair.AppPort()));
    }
    thread.Stop(); // the released worker has closed its port by now
    EXPECT_FALSE(called);
    // Destroying the factory must also release the candidate it was still probing, and not call
    // the callback.
    EXPECT_TRUE(PortIsFree(silent.pair.AppPort()));
    EXPECT_TRUE(LinesStartingWith("New COM interface discovered: " + QString::fromStdString(silent.pair.AppPort())).size() == 1);
    // The search ended before it reached the second port.
    EXPECT_TRUE(LinesStartingWith("New COM interface discovered: /nonexistent").isEmpty());
}

TEST(TurntableFactoryTest, ATableFoundWithoutCallbackIsDestroyed)
{
    Station live;
    ASSERT_TRUE(live.IsReady());
    turntabletest::ScopedPortList ports({live.AppPort()});
    LogRecorder::Reset();
    vserialport::TurntableCommunicatorThread thread;
    TurntableFactory factory("");
    factory.StartSearch(&thread, nullptr);
    // The name is recorded even though nobody takes the turntable.
    ASSERT_TRUE(WaitFor([&] { return factory.LastDeviceName() == live.pair.AppPort(); }));
    // Destroyed after its own callbacks returned: it cancels and lets go of the line.
    ASSERT_TRUE(WaitFor([&] { return live.sim->Received().endsWith("#CancelRotation."); }));
    // The worker closes the port on its own thread, so this has to be waited for. The factory is
    // still alive, so the release does not depend on its end.
    ASSERT_TRUE(WaitFor([&] { return PortIsFree(live.pair.AppPort()); }));
    EXPECT_EQ(CountLines("Connected to turntable: SIM 1 0"), 1);
}

} // namespace
