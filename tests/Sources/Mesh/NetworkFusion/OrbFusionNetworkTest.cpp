/*
 * Drives OrbFusionNetwork through calibration, fusion and turntable runs without real cameras: a
 * FakeConnection records the commands sent, and real recording files are written to a temporary
 * folder. A test starts a run, steps it with Tick, hands files to the coordinator's network
 * listener from a second thread, then waits for a status. That wait matters because received files
 * and search results are handled on the GUI thread's event loop. Signal spies keep the order of
 * statuses, which the tests compare as whole lists. The connection is shared through
 * MultiDeviceConnection, so the fixture installs a new one before each test and removes it
 * afterwards.
 */
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"

#include "Sources/Calibration/MultiCamera/MultiCameraCalibration.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using fusiontest::LogLines;
using velmoratest::FakeConnection;
using velmoratest::FakeDevice;
using Sent = FakeConnection::Sent;

// One entry of the spy is the argument list of one emission, so the result keeps emission order,
// repeats included. That is what lets a test compare a whole run's statuses or seconds in one
// check.
std::vector<int> Ints(const QSignalSpy& spy, int argument = 0)
{
    std::vector<int> values;
    for (const QList<QVariant>& call : spy)
        values.push_back(call.at(argument).toInt());
    return values;
}

// Used with SignalUpdateReceivedStatus, whose two arguments are the recordings received so far and
// the number expected: {1, 2} is the first of two.
std::vector<std::pair<int, int>> Pairs(const QSignalSpy& spy)
{
    std::vector<std::pair<int, int>> values;
    for (const QList<QVariant>& call : spy)
        values.emplace_back(call.at(0).toInt(), call.at(1).toInt());
    return values;
}

struct CalibrationCall
{
    std::vector<QString> paths;
    int columns = 0, rows = 0;
    int calls = 0;
};

// Shared set-up for the coordinator tests. A coordinator is a local of the test body, so it is
// destroyed before TearDown and before the members that it and its callbacks point to.
class NetworkFusionTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, paired with ReleaseFusionLayer below; the tests between them
    // share the initialised layer.
    static void SetUpTestSuite() { ASSERT_TRUE(trackertest::InitFusionLayer()); }
    static void TearDownTestSuite() { trackertest::ReleaseFusionLayer(); }

    void SetUp() override
    {
        // The log collector is one instance for the process, so lines left by an earlier test
        // would spoil the Count checks.
        LogLines::Instance().Clear();
        m_connection = std::make_shared<FakeConnection>(true);
        {
            // The connection is swapped under its lock, and the inner scope releases that lock
            // before the rest of the set-up runs.
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(m_connection);
        }
        m_received = QString::fromStdString(m_dir.File("received"));
        ASSERT_TRUE(QDir().mkpath(m_received));
        m_calibration = QString::fromStdString(m_dir.File(MultiFusionCalibration::kFileName));
        m_preset = std::make_shared<Preset>();
        // Assigns just the FusionPreset part of the Preset. It overwrites those fields, so the
        // adjustments below have to come after it.
        static_cast<FusionPreset&>(*m_preset) = trackertest::DefaultPreset();
        m_preset->UseVolumeCylinder = false;
        m_preset->MaxGPUVoxels = 64;
        m_preset->VoxelsPerMeter = 100;
        // The box is 0.64 wide on each axis (-0.32 to 0.32, and 0.38 to 1.02 in z). At 100 voxels
        // per metre that is 64 voxels a side, the same number as MaxGPUVoxels; change the three
        // together.
        m_preset->VolumeBoxMinX = m_preset->VolumeBoxMinY = -0.32f;
        m_preset->VolumeBoxMaxX = m_preset->VolumeBoxMaxY = 0.32f;
        m_preset->VolumeBoxMinZ = 0.38f;
        m_preset->VolumeBoxMaxZ = 1.02f;
        m_preset->GrabTextureByAngle = 0;
        m_preset->FusionStartTime = 0;
        m_preset->TurnTableTimeSleep = 0;
    }
    void TearDown() override
    {
        // Takes the fake out of the shared instance so that it does not reach the next test.
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }

    // A coordinator whose timers tick only when the test says so, with a
    // recording calibration in place of the real ones.
    std::unique_ptr<OrbFusionNetwork> Coordinator(bool fullBody = false)
    {
        MultiFusionCalibration store;
        if (fullBody)
            store.SetFullBodyData(FullBodyData{"L", "M", "H"});
        // Writes the calibration file before the coordinator is given its path. EXPECT is used
        // because ASSERT needs a function returning void, and this one returns the coordinator.
        EXPECT_TRUE(fullBody ? store.SaveFullBody(m_calibration) : store.Save(m_calibration));
        auto network = std::make_unique<OrbFusionNetwork>(nullptr, &m_devices);
        network->SetTickInterval(3600 * 1000);
        network->SetReceiveFolder(m_received);
        network->SetCalibrationPath(m_calibration);
        network->SetCalibrations(
            [this](MultiFusionCalibration&, const Preset*, const QString& base, const QString& target, int columns,
                   int rows, float& error, const std::atomic<bool>*) {
                // The old call count is read before the assignment replaces the struct. The search
                // runs off the GUI thread, so tests read this record after kCalibrationFinished.
                m_two = {{base, target}, columns, rows, m_two.calls + 1};
                error = 0.5f;
                return true;
            },
            [this](MultiFusionCalibration&, const Preset*, const QString& low, const QString& middle,
                   const QString& high, int columns, int rows, float& error, const std::atomic<bool>*) {
                m_three = {{low, middle, high}, columns, rows, m_three.calls + 1};
                error = 0.25f;
                return true;
            });
        EXPECT_TRUE(network->SetTarget(m_preset));
        return network;
    }

    // Writes a small real recording into the receive folder and returns its path. It does not
    // announce the file; Deliver does that.
    QString Recording(const QString& name, const QString& serial)
    {
        const QString path = m_received + "/" + name;
        EXPECT_TRUE(filefusiontest::WriteRecording(path, serial, filefusiontest::Arc(0, 3)));
        return path;
    }

    // Delivers the file as the connection does: on its own thread.
    void Deliver(const QString& path, const std::string& serial)
    {
        // The one listener is the coordinator under test, so a test that delivers files must have
        // exactly one coordinator registered.
        std::vector<std::shared_ptr<INetworkListener>> listeners = m_connection->NetworkListeners();
        ASSERT_EQ(listeners.size(), 1u);
        // The join means OnFileReceived has returned, not that the file has been handled: that
        // still needs a turn of the event loop.
        std::thread connection([&] { listeners[0]->OnFileReceived(path, serial); });
        connection.join();
    }
    // Delivers and waits for the count it reports.
    void DeliverCounted(OrbFusionNetwork& network, const QString& path, const std::string& serial)
    {
        // The spy exists before the delivery, and wait() runs the event loop in which the file is
        // counted. A file that gets dropped reports no count, so use plain Deliver for those.
        QSignalSpy counted(&network, &OrbFusionNetwork::SignalUpdateReceivedStatus);
        Deliver(path, serial);
        ASSERT_TRUE(counted.wait(10000)) << serial;
    }
    void Tick(OrbFusionNetwork& network, int times)
    {
        // Calls the timer slot directly. A phase of n seconds takes n + 1 ticks: n that report the
        // seconds left, down to 0, and one more to move on.
        for (int i = 0; i < times; ++i)
            network.Timer();
    }
    static bool WaitForStatus(OrbFusionNetwork& network, QSignalSpy& spy, int status)
    {
        // The spy must watch this coordinator's status signal. wait() returns on any status
        // change, so the wanted status is checked again each time, for at most 60 waits of 2
        // seconds. Checking first avoids waiting for a status already reached.
        for (int waits = 0; waits < 60 && network.GetStatus() != status; ++waits)
            spy.wait(2000);
        return network.GetStatus() == status;
    }

    // Declared first and so destroyed last, after the members that work with paths inside it.
    velmoratest::TempDir m_dir;
    std::shared_ptr<FakeConnection> m_connection;
    RecDeviceManager m_devices{false, false};
    std::shared_ptr<Preset> m_preset;
    QString m_received, m_calibration;
    CalibrationCall m_two, m_three;
};

// Follows a complete two-camera run from countdown to result, then starts a second one from the
// finished state.
TEST_F(NetworkFusionTest, TwoCameraCalibrationCountsDownRecordsAndCalibratesTheRecordings)
{
    auto network = Coordinator();
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    QSignalSpy time(network.get(), &OrbFusionNetwork::SignalUpdateTime);
    QSignalSpy received(network.get(), &OrbFusionNetwork::SignalUpdateReceivedStatus);
    ASSERT_TRUE(network->StartCalibration("BASE", "TARGET", 3, 5));
    EXPECT_FALSE(network->StartFusion(0, 1)) << "busy";
    // Countdown 3 takes 3 + 1 ticks: 2, 1, 0 are reported and recording has begun by the fourth.
    // The 5 seconds of recording then take 6 ticks.
    Tick(*network, 4);
    EXPECT_EQ(Ints(time), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(m_connection->SentCommands(), (std::vector<Sent>{{"WriteFile", "BASE"}, {"WriteFile", "TARGET"}}));
    Tick(*network, 6);
    EXPECT_EQ(Ints(time), (std::vector<int>{2, 1, 0, 4, 3, 2, 1, 0}));
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kWaitingForRecordings);
    EXPECT_EQ(m_connection->CountOf("StopWriteFile"), 2u);

    // The target is delivered first on purpose: had the coordinator passed the files in arrival
    // order, the check of m_two.paths below would fail.
    const QString base = Recording("base.vxv", "BASE"), target = Recording("target.vxv", "TARGET");
    DeliverCounted(*network, target, "TARGET");
    DeliverCounted(*network, base, "BASE");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kCalibrationFinished));
    // Countdown 1, then 2 and 3 as recording starts; 6 when the wait for files begins and again
    // for each of the two files; 7 while calibrating and 9 when finished.
    EXPECT_EQ(Ints(status), (std::vector<int>{1, 2, 3, 6, 6, 6, 7, 9}));
    EXPECT_EQ(Pairs(received), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(m_two.paths, (std::vector<QString>{base, target})) << "by serial, not by arrival";
    EXPECT_EQ(m_two.columns, 6);
    EXPECT_EQ(m_two.rows, 4);
    EXPECT_EQ(network->IsCalibrationOk(), 1);
    EXPECT_EQ(network->GetCalibrationError(), 0.5f);
    // The base recording was delivered last, so it is the last file path.
    EXPECT_EQ(network->GetLastFilePath(), base);
    EXPECT_TRUE(QFile::exists(m_calibration));

    // Finished: a new run may start; countdown 0 records at once.
    status.clear();
    m_connection->ClearSent();
    ASSERT_TRUE(network->StartCalibration("BASE", "TARGET", 0, 2));
    // Status 1 is missing because a countdown of 0 skips that phase, and both cameras are told to
    // record without a single tick.
    EXPECT_EQ(Ints(status), (std::vector<int>{2, 3}));
    EXPECT_EQ(m_connection->CountOf("WriteFile"), 2u);
}

// With SequenceRecording the cameras take turns: the target starts once the base recording has
// been received.
TEST_F(NetworkFusionTest, SequenceRecordingRecordsTheBaseCameraThenTheTarget)
{
    // Set before Coordinator(), which hands this preset over through SetTarget.
    m_preset->SequenceRecording = true;
    auto network = Coordinator();
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    QSignalSpy next(network.get(), &OrbFusionNetwork::SignalRunCalibration);
    QSignalSpy all(network.get(), &OrbFusionNetwork::SignalRequestedFilesReceived);
    ASSERT_TRUE(network->StartCalibration("BASE", "TARGET", 0, 1));
    Tick(*network, 2);
    EXPECT_EQ(m_connection->SentCommands(), (std::vector<Sent>{{"WriteFile", "BASE"}, {"StopWriteFile", "BASE"}}));

    DeliverCounted(*network, Recording("base.vxv", "BASE"), "BASE");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kRecording));
    // SignalRunCalibration marks the hand-over to the next camera, whereas
    // SignalRequestedFilesReceived waits until both files are in.
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(all.count(), 0);
    EXPECT_EQ(m_connection->SentCommands().back(), (Sent{"WriteFile", "TARGET"}));
    // A fresh spy, so that it holds the target's seconds alone.
    QSignalSpy time(network.get(), &OrbFusionNetwork::SignalUpdateTime);
    Tick(*network, 2);
    EXPECT_EQ(Ints(time), std::vector<int>{0}) << "the target records for the full time";
    EXPECT_EQ(m_connection->SentCommands().back(), (Sent{"StopWriteFile", "TARGET"}));
    DeliverCounted(*network, Recording("target.vxv", "TARGET"), "TARGET");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kCalibrationFinished));
    EXPECT_EQ(all.count(), 1);
    EXPECT_EQ(next.count(), 1);
    // The run 3, 6, 6 appears twice, once per camera: recording, waiting, file received.
    // Calibration (7, 9) follows the second.
    EXPECT_EQ(Ints(status), (std::vector<int>{2, 3, 6, 6, 3, 6, 6, 7, 9}));
}

// Covers the files the coordinator must refuse: one that arrives during recording, one from a
// camera not asked for, and two outside the receive folder.
TEST_F(NetworkFusionTest, StraySendersPathsOutsideTheFolderAndEarlyFilesAreDropped)
{
    auto network = Coordinator();
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    // With 0 seconds of recording the run still stays in the recording state until the first tick,
    // which leaves room for the early file.
    ASSERT_TRUE(network->StartCalibration("BASE", "TARGET", 0, 0));
    const QString base = Recording("base.vxv", "BASE");
    Deliver(base, "BASE");
    QCoreApplication::processEvents(); // handled while still recording: dropped
    EXPECT_EQ(network->GetReceivedRecordingCount(), 0);
    Tick(*network, 1);
    ASSERT_EQ(network->GetStatus(), OrbFusionNetwork::kWaitingForRecordings);

    const QString outside = QString::fromStdString(m_dir.File("outside.vxv"));
    ASSERT_TRUE(filefusiontest::WriteRecording(outside, "TARGET", filefusiontest::Arc(0, 2)));
    // Dropped files give no signal to wait for. They are delivered before the valid base file, so
    // once that one is counted they have been dealt with too.
    Deliver(Recording("stray.vxv", "STRAY"), "STRAY");
    Deliver(outside, "TARGET");
    // This path starts with the receive folder as text but resolves to the file beside it, so
    // comparing prefixes would let it through.
    Deliver(m_received + "/../outside.vxv", "TARGET");
    DeliverCounted(*network, base, "BASE");
    EXPECT_EQ(network->GetReceivedRecordingCount(), 1);
    EXPECT_EQ(network->GetReceivedRecordings(), std::vector<QString>{base});
    EXPECT_EQ(LogLines::Instance().Count("Recording from an unexpected camera dropped"), 1);
    // Two drops: the plain outside path and the one with "..". Both carry the expected serial
    // TARGET, so the folder alone decides.
    EXPECT_EQ(LogLines::Instance().Count("Recording outside the receive folder dropped"), 2);
}

TEST_F(NetworkFusionTest, ThreeCameraCalibrationAndTheCalibrationsOwnFailure)
{
    auto network = Coordinator();
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    ASSERT_TRUE(network->StartCalibration3Desk("L", "M", "H", 0, 0));
    // One tick is enough, as both the countdown and the recording time are 0.
    network->Timer3Desk();
    EXPECT_EQ(m_connection->SentCommands(),
              (std::vector<Sent>{{"WriteFile", "L"}, {"WriteFile", "M"}, {"WriteFile", "H"}, {"StopWriteFile", "L"},
                                 {"StopWriteFile", "M"}, {"StopWriteFile", "H"}}));
    const QString low = Recording("l.vxv", "L"), middle = Recording("m.vxv", "M"), high = Recording("h.vxv", "H");
    // Arrival order is high, low, middle, while the calibration must get low, middle, high.
    DeliverCounted(*network, high, "H");
    DeliverCounted(*network, low, "L");
    DeliverCounted(*network, middle, "M");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kCalibrationFinished));
    EXPECT_EQ(m_three.paths, (std::vector<QString>{low, middle, high}));
    EXPECT_EQ(network->GetCalibrationError(), 0.25f);
    EXPECT_EQ(network->IsCalibrationOk(), 1);

    // The calibration subsystem's own form opens the recordings and finds
    // no board in them.
    network->SetCalibrations(
        [](MultiFusionCalibration& store, const Preset*, const QString& b, const QString& t, int w, int h,
           float& e, const std::atomic<bool>* stop) { return CalibratePair(store, b, t, w, h, e, stop); },
        [](MultiFusionCalibration& store, const Preset*, const QString& l, const QString& m, const QString& h,
           int w, int r, float& e, const std::atomic<bool>* stop) {
            return CalibrateFullBody(store, l, m, h, w, r, e, stop);
        });
    LogLines::Instance().Clear();
    status.clear();
    network->RunCalibration3Desk();
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kCalibrationFinished));
    // A failed search also ends in kCalibrationFinished; IsCalibrationOk (0) and the error (-1)
    // tell it from a successful one.
    EXPECT_EQ(network->IsCalibrationOk(), 0);
    EXPECT_EQ(network->GetCalibrationError(), -1.0f);
}

// The search over the recordings runs off the GUI thread: the event loop
// goes on meanwhile (here the search waits for one of its timers), the
// found pair lands in the store the coordinator saves, and an abort while
// it runs stops it and drops its result.
TEST_F(NetworkFusionTest, TheCalibrationSearchLeavesTheEventLoopRunningAndAnAbortDropsIt)
{
    auto network = Coordinator(true);
    // Atomic because the test writes them on the GUI thread while the search reads them on its
    // own.
    std::atomic<bool> ticked{false}, release{false};
    std::atomic<bool> onGuiThread{true};
    QThread* const gui = QThread::currentThread();
    std::atomic<bool> stopSeen{false};
    // No two-camera calibration is needed, since this test runs the three-camera form only. The
    // callback ignores the paths, so no recordings are delivered.
    network->SetCalibrations(nullptr, [&](MultiFusionCalibration& store, const Preset*, const QString&,
                                          const QString&, const QString&, int, int, float& error,
                                          const std::atomic<bool>* stop) {
        onGuiThread = QThread::currentThread() == gui;
        // A search on the GUI thread would never see the timer fire.
        for (int waits = 0; waits < 500 && !(ticked && release); ++waits) {
            // Polled every 10 ms, for at most 500 rounds or about 5 seconds, so an abort is
            // noticed quickly and a broken run still ends.
            if (stop && *stop) {
                stopSeen = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        CalibrationPair pair;
        pair.BaseDeviceSerial = "M";
        pair.TargetDeviceSerial = "L";
        pair.Transform[12] = 0.5f;
        store.AddPair(pair);
        error = 1.5f;
        // If the loop ran out without the timer firing, this reports failure and the
        // IsCalibrationOk check catches it.
        return bool(ticked);
    });
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    // A zero timer fires on the next turn of the event loop, not inside this call. The search is
    // therefore still waiting when kCalibrating is checked below.
    QTimer::singleShot(0, [&] { ticked = true; });
    release = true;
    network->RunCalibration3Desk();
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kCalibrating) << "still searching";
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kCalibrationFinished));
    EXPECT_FALSE(onGuiThread);
    EXPECT_EQ(network->IsCalibrationOk(), 1);
    EXPECT_EQ(network->GetCalibrationError(), 1.5f);
    MultiFusionCalibration saved;
    // Read back from disk into a new store, which shows that the pair was saved and not just held
    // in memory.
    ASSERT_TRUE(saved.Load(m_calibration));
    ASSERT_NE(saved.FindPair("M", "L"), nullptr);
    EXPECT_EQ(saved.FindPair("M", "L")->Transform[12], 0.5f);

    // Aborted while searching: back to idle at once, nothing kept.
    QFile::remove(m_calibration);
    // With both flags down and the one-shot timer spent, the second search cannot succeed; the
    // abort has to end it.
    ticked = false;
    release = false;
    status.clear();
    network->RunCalibration3Desk();
    network->Abort();
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kIdle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(stopSeen); }, 5000)) << "the search was told to stop";
    // Keeps the event loop turning a little longer, so that a late result would show up as a
    // changed status or a saved file.
    QTest::qWait(100);
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kIdle);
    EXPECT_EQ(Ints(status), (std::vector<int>{7, 0}));
    // The file was removed before this run, so finding it here would mean that the aborted search
    // had been saved.
    EXPECT_FALSE(QFile::exists(m_calibration));
}

// The coordinator owns its search thread: when it goes during a search (the
// screen leaves, the program ends), the search has been stopped and waited
// for, so nothing of it runs on after what it uses. The search here notices
// the stop only once the frame under way is done, as a real one does.
TEST_F(NetworkFusionTest, ACoordinatorGoneDuringASearchHasStoppedAndJoinedIt)
{
    auto network = Coordinator(true);
    std::atomic<bool> searching{false}, stopSeen{false}, returned{false};
    network->SetCalibrations(nullptr, [&](MultiFusionCalibration&, const Preset*, const QString&, const QString&,
                                          const QString&, int, int, float&, const std::atomic<bool>* stop) {
        // Tells the test that the search is really under way before the coordinator is destroyed.
        searching = true;
        while (!(stop && *stop))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopSeen = true;
        // Leaves a gap between seeing the stop and returning. A destructor that set the flag
        // without joining would come back while returned is still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the frame under way
        returned = true;
        return false;
    });
    network->RunCalibration3Desk();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(searching); }, 10000));
    // Destroyed explicitly while the atomics are alive: they are declared after the coordinator,
    // so at the end of the scope they would go first.
    network.reset();
    EXPECT_TRUE(stopSeen) << "the search was not told to stop";
    EXPECT_TRUE(returned) << "the search ran on after its coordinator went";
    // Whatever the outcome, no search may outlive the locals it reads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(returned); }, 10000)) << "the search never ended";
}

// Three network cameras and a local colour camera; full-body data names the
// middle camera, whose recording is opened first.
TEST_F(NetworkFusionTest, FusionRecordsEveryNodeAndFusesTheRecordingsMiddleCameraFirst)
{
    for (const auto& [serial, kind] : std::vector<std::pair<std::string, int>>{{"W", 6}, {"L", 10}, {"M", 10}, {"H", 10}})
        ASSERT_TRUE(m_devices.AddDevice(std::make_shared<FakeDevice>(serial, kind)));
    auto network = Coordinator(true);
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    QSignalSpy received(network.get(), &OrbFusionNetwork::SignalUpdateReceivedStatus);
    ASSERT_TRUE(network->StartFusion(0, 1));
    // Three of the four devices count: W, with kind 6, is the local camera and sends no file over
    // the network.
    EXPECT_EQ(network->GetExpectedRecordingCount(), 3);
    EXPECT_EQ(Ints(status), (std::vector<int>{2, 4, 3}));
    Tick(*network, 2);
    Tick(*network, 2); // after the stop, ticks send nothing more
    // Fusion sends one command addressed to alldevices, unlike calibration, which names each
    // camera.
    EXPECT_EQ(m_connection->SentCommands(),
              (std::vector<Sent>{{"WriteFile", "alldevices"}, {"StopWriteFile", "alldevices"}}));
    EXPECT_EQ(Pairs(received), (std::vector<std::pair<int, int>>{{0, 3}}));

    const QString high = Recording("h.vxv", "H"), low = Recording("l.vxv", "L"), middle = Recording("m.vxv", "M");
    DeliverCounted(*network, high, "H");
    DeliverCounted(*network, low, "L");
    DeliverCounted(*network, middle, "M");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kFusionFinished));
    // Four 6s for three files: one when the wait begins and one per file. Then come 8 and, at the
    // end, 10.
    EXPECT_EQ(Ints(status), (std::vector<int>{2, 4, 3, 5, 6, 6, 6, 6, 8, 10}));
    EXPECT_EQ(LogLines::Instance().Count("Process done"), 1);
    const OrbFileFusion& fusion = *network->GetFileFusion();
    ASSERT_EQ(fusion.GetDeviceCount(), 3);
    // The middle camera M arrived last yet is opened first; the other two follow in the order they
    // arrived.
    EXPECT_EQ(fusion.GetDevicePath(0), middle);
    EXPECT_EQ(fusion.GetDevicePath(1), high);
    EXPECT_EQ(fusion.GetDevicePath(2), low);
    // Three recordings of three frames each.
    EXPECT_EQ(fusion.FramesProcessed(), 9);

    // A finished fusion is left alone; a new one may start and be aborted.
    m_connection->ClearSent();
    network->Abort();
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kFusionFinished);
    EXPECT_TRUE(m_connection->SentCommands().empty());
    status.clear();
    // A countdown of 2 keeps this run in status 1, so the abort comes before any WriteFile has
    // been sent.
    ASSERT_TRUE(network->StartFusion(2, 1));
    network->SetAbortNotice(true);
    network->Abort();
    EXPECT_EQ(Ints(status), (std::vector<int>{1, 5, 0}));
    EXPECT_EQ(m_connection->SentCommands(), (std::vector<Sent>{{"StopWriteFileMode", "alldevices"}}));
    // Three ticks would have been enough to finish the countdown of 2 and start recording, had the
    // run still been active.
    Tick(*network, 3);
    EXPECT_EQ(m_connection->SentCommands().size(), 1u) << "aborted: the timers do nothing";
}

// Fusion with the cameras taking turns: N2 starts after N1's file has arrived. The second half
// loses a camera in mid-recording.
TEST_F(NetworkFusionTest, SequenceFusionRecordsTheNetworkDevicesInTurn)
{
    m_preset->SequenceRecording = true;
    for (const auto& [serial, kind] : std::vector<std::pair<std::string, int>>{{"W", 6}, {"N1", 10}, {"N2", 10}})
        ASSERT_TRUE(m_devices.AddDevice(std::make_shared<FakeDevice>(serial, kind)));
    auto network = Coordinator();
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    ASSERT_TRUE(network->StartFusion(0, 0));
    EXPECT_EQ(m_connection->SentCommands(), (std::vector<Sent>{{"WriteFile", "N1"}})) << "not the local camera";
    Tick(*network, 1);
    DeliverCounted(*network, Recording("n1.vxv", "N1"), "N1");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kRecording));
    EXPECT_EQ(m_connection->SentCommands(),
              (std::vector<Sent>{{"WriteFile", "N1"}, {"StopWriteFile", "N1"}, {"WriteFile", "N2"}}));

    // A camera dropping off aborts the run, from the connection's thread.
    std::vector<std::shared_ptr<INetworkListener>> listeners = m_connection->NetworkListeners();
    std::thread connection([&] { listeners[0]->OnDisconnected({"N2"}); });
    connection.join();
    // The disconnect came from another thread, so the abort shows after the event loop has run,
    // which this wait does.
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kIdle));
    EXPECT_EQ(m_connection->SentCommands().back(), (Sent{"StopWriteFileMode", "alldevices"}));
}

TEST_F(NetworkFusionTest, TurntableSetupRecordsOneNetworkCamera)
{
    ASSERT_TRUE(m_devices.AddDevice(std::make_shared<FakeDevice>("W", 6)));
    ASSERT_TRUE(m_devices.AddDevice(std::make_shared<FakeDevice>("N", 10)));
    auto network = Coordinator();
    QSignalSpy status(network.get(), &OrbFusionNetwork::SignalUpdateStatus);
    // Refused set-ups must leave no trace: a local camera and an unknown serial both return false,
    // and no command goes out.
    EXPECT_FALSE(network->SetupTurntable("W", 1)) << "a local camera";
    EXPECT_FALSE(network->SetupTurntable("none", 1));
    EXPECT_TRUE(m_connection->SentCommands().empty());
    ASSERT_TRUE(network->SetupTurntable("N", 1));
    Tick(*network, 2);
    DeliverCounted(*network, Recording("n.vxv", "N"), "N");
    ASSERT_TRUE(WaitForStatus(*network, status, OrbFusionNetwork::kTurntableRecordingReceived));
    // Recording and waiting go as in the other runs, but the run ends at 11 without calibrating or
    // fusing.
    EXPECT_EQ(Ints(status), (std::vector<int>{2, 3, 6, 6, 11}));
    EXPECT_EQ(m_connection->SentCommands(), (std::vector<Sent>{{"WriteFile", "N"}, {"StopWriteFile", "N"}}));
    // Unlike 9 and 10, which allow a new run, 11 still blocks one.
    EXPECT_FALSE(network->StartFusion(0, 1)) << "status 11 is busy";
}

TEST_F(NetworkFusionTest, WithoutNetworkDevicesOrTargetNothingStarts)
{
    // Built directly, not through Coordinator(), so SetTarget has never been called on it.
    OrbFusionNetwork bare(nullptr, &m_devices);
    EXPECT_FALSE(bare.StartCalibration("A", "B", 0, 1)) << "no target yet";
    auto network = Coordinator();
    // This coordinator has a target, but no device was added to m_devices, so there is nothing to
    // record.
    EXPECT_FALSE(network->StartFusion(0, 1));
    EXPECT_EQ(network->GetStatus(), OrbFusionNetwork::kIdle);
    EXPECT_TRUE(m_connection->SentCommands().empty());
}

} // namespace
