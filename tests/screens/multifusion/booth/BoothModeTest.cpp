/*
 * Drives a BoothMode through recording, clip processing and mesh events, with a FakeConnection,
 * FakeDevice stations and scripted message boxes standing in for the real ones. SetUp puts these
 * into process-wide singletons and TearDown resets them, so each test relies on that pair running
 * around it. A recording test saves a calibration, adds stations, makes the booth and then calls
 * Start. Results are read from the emitted status numbers, the commands the connection collected
 * and the texts of the boxes.
 */
#include "screens/multifusion/booth/BoothMode.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

using multifusion::BoothMode;
using screentest::ScriptedBoxes;
using velmoratest::FakeConnection;
using velmoratest::FakeDevice;

// Given to each FakeDevice together with its serial in AddStations.
constexpr int kNetworkDepthKind = 3;

// Takes the first argument of each recorded emission, in order, so that a whole status sequence
// fits one comparison: emissions of 5 and then 0 give {5, 0}.
std::vector<int> Ints(const QSignalSpy& spy)
{
    std::vector<int> values;
    for (const QList<QVariant>& call : spy)
        values.push_back(call.at(0).toInt());
    return values;
}

// An identity matrix with dx in element 12, which is the x translation when the sixteen floats are
// read column by column. Shifted(0.0f) is therefore exactly the identity.
std::array<float, 16> Shifted(float dx)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, dx, 0, 0, 1};
}

class Booth : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(trackertest::InitFusionLayer());
    }
    static void TearDownTestSuite() { trackertest::ReleaseFusionLayer(); }

    void SetUp() override
    {
        // The received folder and the calibration file both lie in this temporary folder, which is
        // deleted together with the fixture object.
        ASSERT_TRUE(home.isValid());
        received = home.filePath("received");
        ASSERT_TRUE(QDir().mkpath(received));
        calibration = home.filePath(MultiFusionCalibration::kFileName);
        connection = std::make_shared<FakeConnection>(true);
        {
            // The lock is held just for the exchange of the connection; the block ends it before
            // the device list is touched.
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(connection);
        }
        RecDeviceManager::Instance().ClearDevices();
        // A copy by value. Tests write to the shared settings, such as DeveloperMode and
        // SaveFusionFilesOnServer, and TearDown assigns this copy back so that the next test does
        // not inherit them.
        general = Settings::General();
        // The booth's own preset of the R200 rig.
        preset = Settings::FusionPreset(QStringLiteral("Multi"), QStringLiteral("FullBody"), QStringLiteral("R200"));
        ASSERT_NE(preset, nullptr);
        boxes = ScriptedBoxes::Install();
    }
    void TearDown() override
    {
        // The booth goes first, while the connection, the boxes and the devices it works with are
        // still installed. Test bodies hold the mode in local variables that are gone by now, so
        // this drops the last reference the tests have.
        booth.reset();
        boxes.reset();
        UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), QString());
        Settings::General() = general;
        RecDeviceManager::Instance().ClearDevices();
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }

    // Writes both pairs with MID as the first serial, so LOW and HIGH are each related to the
    // middle camera. With fullBody false the pairs are still stored and just the record that names
    // the three heights is left out.
    void SaveCalibration(const std::array<float, 16>& lower, const std::array<float, 16>& upper,
                         bool fullBody = true)
    {
        MultiFusionCalibration store;
        if (fullBody)
            store.SetFullBodyData(FullBodyData{"LOW", "MID", "HIGH"});
        store.AddPair(CalibrationPair{"MID", "LOW", lower});
        store.AddPair(CalibrationPair{"MID", "HIGH", upper});
        ASSERT_TRUE(store.SaveFullBody(calibration));
    }
    // The default serials are the ones SaveCalibration writes; a station with another serial would
    // have no pair in that file.
    void AddStations(std::initializer_list<const char*> serials = {"LOW", "MID", "HIGH"})
    {
        for (const char* serial : serials)
            ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(std::make_shared<FakeDevice>(serial, kNetworkDepthKind)));
    }
    // A booth mode whose coordinator keeps its files in the test folder and
    // ticks only when the test says so.
    std::shared_ptr<BoothMode> MakeBooth()
    {
        auto mode = std::dynamic_pointer_cast<BoothMode>(multifusion::CreateBoothMode());
        // The hook is in place before Init, so a network fusion set up from then on gets the
        // test's paths. It captures the fixture, so the mode must not outlive it; that is why the
        // mode is also kept in booth, which TearDown resets.
        mode->SetNetworkSetup([this](OrbFusionNetwork& network) {
            network.SetReceiveFolder(received);
            network.SetCalibrationPath(calibration);
            network.SetTickInterval(3600 * 1000);
        });
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(mode->Init(preset));
        // A second call in the same test replaces the fixture's reference to the earlier mode.
        booth = mode;
        return mode;
    }
    // Writes a short recording for one serial into the received folder and returns its full path,
    // which the tests hand out as the answer of a file dialog.
    QString Clip(const QString& name, const QString& serial)
    {
        const QString path = received + "/" + name;
        EXPECT_TRUE(filefusiontest::WriteRecording(path, serial, filefusiontest::Arc(0, 3)));
        return path;
    }

    QTemporaryDir home;
    QString received;
    QString calibration;
    std::shared_ptr<FakeConnection> connection;
    std::shared_ptr<Preset> preset;
    std::shared_ptr<ScriptedBoxes> boxes;
    std::shared_ptr<BoothMode> booth;
    GeneralParams general;
};

TEST_F(Booth, TheFullBodyCheckWantsBothPairsAwayFromTheIdentity)
{
    struct Case
    {
        const char* name;
        std::array<float, 16> lower;
        bool fullBody;
        bool starts;
    };
    // The upper pair stays at 0.3 throughout, so the lower pair or the missing record decides each
    // case. A shift of 0 is refused and 0.0002 is accepted, which puts the tolerance below 0.0002.
    // In the last case both pairs are far from the identity and the start still fails.
    const Case cases[] = {
        {"identity middle-to-lower", Shifted(0.0f), true, false},
        {"off by 0.0002", Shifted(0.0002f), true, true},
        {"no full-body record", Shifted(0.5f), false, false},
    };
    AddStations();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveCalibration(c.lower, Shifted(0.3f), c.fullBody);
        std::shared_ptr<BoothMode> mode = MakeBooth();
        // The boxes live as long as the test, so texts of earlier cases are still in the list.
        // Counting from here shows that a refusal adds exactly one text and a start adds none.
        const size_t before = boxes->Texts().size();
        EXPECT_EQ(mode->Start(0.0, 0, 5), c.starts);
        const std::vector<QString> texts = boxes->Texts();
        if (c.starts) {
            EXPECT_EQ(texts.size(), before);
            // Ends the run before the next case saves a new calibration and makes another booth.
            mode->Stop();
        } else {
            ASSERT_EQ(texts.size(), before + 1);
            EXPECT_EQ(texts.back(), QStringLiteral("#NoFullBodyCalibration"));
        }
    }
}

TEST_F(Booth, StartWithoutCountdownRecordsAtOnceAndStopsLiveViewOnEveryStation)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    AddStations();
    std::shared_ptr<BoothMode> mode = MakeBooth();
    QSignalSpy statuses(mode.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);

    // The calibration and the stations are already valid here, so the height alone causes this
    // refusal, and it comes before any status is emitted.
    EXPECT_FALSE(mode->Start(-0.1, 0, 5));
    EXPECT_TRUE(boxes->Texts().empty()) << "a negative height asks nothing";
    EXPECT_TRUE(statuses.isEmpty());

    ASSERT_TRUE(mode->Start(0.0, 0, 5));
    // With a countdown of 0, status 1 is skipped and the sequence ends in 3, the status that lasts
    // while the stations record.
    EXPECT_EQ(Ints(statuses), (std::vector<int>{2, 4, 3}));
    EXPECT_EQ(mode->GetStatus(), 3);
    // One data set is expected from each of the three stations.
    EXPECT_EQ(mode->GetExpectedDataCount(), 3);
    EXPECT_EQ(mode->GetReceivedDataCount(), 0);
    const std::vector<FakeConnection::Sent> sent = connection->SentCommands();
    // Gives the position of a command in the sent list, or sent.size() when it was not sent. Both
    // positions are checked against the size first, because a missing WriteFile would otherwise
    // pass the order check: with two commands sent and StopLiveView at 0, the comparison would be
    // 0 < 2.
    const auto at = [&](const std::string& command) {
        return std::find(sent.begin(), sent.end(), FakeConnection::Sent{command, "alldevices"}) - sent.begin();
    };
    ASSERT_LT(size_t(at("StopLiveView")), sent.size());
    ASSERT_LT(size_t(at("WriteFile")), sent.size());
    EXPECT_LT(at("StopLiveView"), at("WriteFile")) << "the stations stop streaming before they record";

    // Stop during the recording: "recording stopped", then idle, and live
    // view comes back.
    statuses.clear();
    // Forgets the commands of the start, so the counts below belong to Stop alone.
    connection->ClearSent();
    mode->Stop();
    EXPECT_EQ(Ints(statuses), (std::vector<int>{5, 0}));
    EXPECT_EQ(connection->CountOf("StopWriteFileMode"), 1u);
    EXPECT_EQ(connection->CountOf("StartLiveView"), 1u);

    // A finished calibration resumes live view as idle does.
    connection->ClearSent();
    // The status is handed in directly, so no calibration has to run for this check.
    mode->OnStatusChanged(9);
    EXPECT_EQ(connection->CountOf("StartLiveView"), 1u);
}

// Finishing a running recording ends it at once, as its timer would: the
// stations are asked for what they recorded. Outside a recording it does
// nothing.
TEST_F(Booth, FinishRecordingEndsARunningRecordingAndAsksForTheData)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    AddStations();
    std::shared_ptr<BoothMode> mode = MakeBooth();
    QSignalSpy statuses(mode.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);
    // Nothing has been started yet, so this call must leave the status untouched.
    mode->FinishRecording();
    EXPECT_TRUE(statuses.isEmpty());
    ASSERT_TRUE(mode->Start(0.0, 0, 60));
    ASSERT_EQ(mode->GetStatus(), 3);
    statuses.clear();
    connection->ClearSent();
    mode->FinishRecording();
    // Both ways of ending a recording pass through 5. Stop then goes to idle with 0 and sends
    // StopWriteFileMode, while finishing goes on to 6 and sends StopWriteFile, which keeps the run
    // alive for the data.
    EXPECT_EQ(Ints(statuses), (std::vector<int>{5, 6}));
    EXPECT_EQ(mode->GetStatus(), 6);
    EXPECT_EQ(connection->CountOf("StopWriteFile"), 1u);
    // Once over, a second finish changes nothing.
    statuses.clear();
    mode->FinishRecording();
    EXPECT_TRUE(statuses.isEmpty());
    // The sent list was not cleared after the first finish, so a count of 1 means that no second
    // request went out.
    EXPECT_EQ(connection->CountOf("StopWriteFile"), 1u);
}

TEST_F(Booth, ACountdownStartsWithStatusOneAndWithoutStationsNothingStarts)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    std::shared_ptr<BoothMode> mode = MakeBooth();
    // The calibration is complete, so the missing stations are the reason for the refusal, and the
    // user is told so in one box.
    EXPECT_FALSE(mode->Start(0.0, 5, 5));
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("multifusion:cant_start_record"));

    AddStations();
    QSignalSpy statuses(mode.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);
    ASSERT_TRUE(mode->Start(0.0, 5, 5));
    // The test never ticks the coordinator, so the run stays at the first step of its countdown.
    EXPECT_EQ(Ints(statuses), (std::vector<int>{1}));
    // Live view keeps running during the countdown; it is stopped when the recording itself
    // begins.
    EXPECT_EQ(connection->CountOf("StopLiveView"), 0u);
    mode->Stop();
}

TEST_F(Booth, OneFusionListenerHoweverOftenItIsAttached)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    std::shared_ptr<BoothMode> mode = MakeBooth();
    std::shared_ptr<OrbFusion> fusion = mode->GetFusion();
    ASSERT_NE(fusion, nullptr);
    // MakeBooth has already attached the mode's listener, so this count includes it. The drop to
    // attached - 1 after Deactivate confirms that, and the two Activate calls before it must not
    // add another.
    const size_t attached = fusion->Listeners().size();
    mode->Activate();
    mode->Activate();
    EXPECT_EQ(fusion->Listeners().size(), attached);
    mode->Deactivate();
    EXPECT_EQ(fusion->Listeners().size(), attached - 1);
    EXPECT_FALSE(mode->HasFusionListener());
    mode->Activate();
    EXPECT_EQ(fusion->Listeners().size(), attached);

    // The listener of a booth mode that is gone ignores what a worker still
    // reports.
    QSignalSpy errors(mode.get(), &multifusion::MFMode::SignalProcessError);
    fusion->NotifyListeners(MeshFailed);
    EXPECT_EQ(errors.size(), 1);
    // The fixture and the test each hold a reference, and both must go before the mode is
    // destroyed. The local fusion pointer keeps the fusion alive, so the last notification reaches
    // a listener whose mode no longer exists.
    booth.reset();
    mode.reset();
    fusion->NotifyListeners(MeshFailed);
}

TEST_F(Booth, ClipFilesGoAfterARunUnlessTheSettingKeepsThem)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "deleted");
        Settings::General().SaveFusionFilesOnServer = keep;
        std::shared_ptr<BoothMode> mode = MakeBooth();
        const QString clip = Clip(QStringLiteral("clip.vxv"), QStringLiteral("MID"));
        // Two clips wanted, the second dialog cancelled: the first stays
        // open and nothing starts.
        std::deque<QString> files{clip, QString()};
        // The number dialog is proposed 1 for the clip count and answers 2; other proposals are
        // accepted as they are. The file dialog then hands out the clip first and the cancelled
        // choice second.
        mode->SetClipDialogs({[](QWidget*, const QString&, const QString&, int value, int, int, bool* ok) {
                                  *ok = true;
                                  return value == 1 ? 2 : value;
                              },
                              [&files](QWidget*, const QString&, const QString&) {
                                  // The deque holds one entry for each expected file dialog.
                                  // Calling front() on an empty deque is undefined, so a test that
                                  // opens more dialogs needs more entries.
                                  QString next = files.front();
                                  files.pop_front();
                                  return next;
                              }});
        QSignalSpy statuses(mode.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);
        mode->ProcessClips(nullptr, 0.0f);
        EXPECT_TRUE(statuses.isEmpty());
        // The clip from the first dialog has been opened and counts as one device, although the
        // run as a whole was given up.
        EXPECT_EQ(mode->GetFusion()->GetDeviceCount(), 1);

        // Stop is the step after which the clip is either gone or kept, even though no fusion ever
        // ran on it.
        mode->Stop();
        EXPECT_EQ(QFile::exists(clip), keep);
        // Clears away the kept clip. When Stop has already deleted it, remove just returns false.
        QFile::remove(clip);
    }
}

TEST_F(Booth, AManualTimeLineOfZeroLeavesTheRangesUnset)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    struct Case
    {
        int manual;
        std::pair<int, int> range;
    };
        // Opening a clip gives it its whole range (three frames here); only a
    // manual time line sets another.
    for (const Case& c : {Case{0, {0, 2}}, Case{1, {30, 60}}}) {
        SCOPED_TRACE(c.manual);
        std::shared_ptr<BoothMode> mode = MakeBooth();
        const QString clip = Clip(QStringLiteral("one.vxv"), QStringLiteral("MID"));
        std::vector<QString> asked;
        mode->SetClipDialogs({[&](QWidget*, const QString& title, const QString&, int value, int, int, bool* ok) {
                                  asked.push_back(title);
                                  *ok = true;
                                  // Answers by title: just the manual time line question gets the
                                  // case's value. Answering 0 leaves it at two questions, while 1
                                  // leads to two more, four in all.
                                  return title == QLatin1String("ManualTimeLine") ? c.manual : value;
                              },
                              [&](QWidget*, const QString&, const QString&) { return clip; }});
        QSignalSpy statuses(mode.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);
        mode->ProcessClips(nullptr, 0.0f);
        // The frame range and StopThread are reached through the file fusion's own type, so the
        // cast also checks which kind of fusion processes clips.
        auto* fusion = dynamic_cast<OrbFileFusion*>(mode->GetFusion().get());
        ASSERT_NE(fusion, nullptr);
        EXPECT_EQ(fusion->GetFrameRange(0), c.range);
        EXPECT_EQ(asked.size(), c.manual ? 4u : 2u);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.at(0).at(0).toInt(), 8);
        // The file fusion's run ends with status 10.
        EXPECT_TRUE(QTest::qWaitFor([&] { return mode->GetStatus() == 10; }, 120000));
        // The worker is stopped while the mode still holds the fusion; the references are dropped
        // after that, at the end of each pass.
        fusion->StopThread();
        booth.reset();
    }
}

TEST_F(Booth, DeveloperMeshCopiesOnlyInDeveloperMode)
{
    SaveCalibration(Shifted(0.4f), Shifted(-0.4f));
    // Set before the booth is made and before the scans folder is looked up below. TearDown
    // empties the setting again.
    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), home.filePath("vxm"));
    std::shared_ptr<BoothMode> mode = MakeBooth();
    OrbMesh& mesh = *mode->GetFusion()->GetMesh();
    // Three vertices and one face make the smallest mesh that is not empty.
    mesh.AddVertex({0, 0, 0}, {0, 0, 1}, {0, 0}, 0);
    mesh.AddVertex({1, 0, 0}, {0, 0, 1}, {0, 0}, 0);
    mesh.AddVertex({0, 1, 0}, {0, 0, 1}, {0, 0}, 0);
    mesh.AddFace(0, 1, 2, -1);
    QSignalSpy created(mode.get(), &multifusion::MFMode::SignalMeshCreated);
    const QDir scans(DataPaths::Scans());

    Settings::General().DeveloperMode = false;
    // The event is passed in directly, so no fusion has to run. The signal is emitted in both
    // modes; the developer setting only decides about the file.
    mode->OnFusionEvent(MeshCreated);
    EXPECT_EQ(created.size(), 1);
    EXPECT_TRUE(scans.entryList({QStringLiteral("meshScan*")}, QDir::Files).isEmpty());

    Settings::General().DeveloperMode = true;
    mode->OnFusionEvent(MeshCreated);
    EXPECT_EQ(created.size(), 2);
    const QStringList written = scans.entryList({QStringLiteral("meshScan_*.obj")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    // The name carries two groups of six digits, so meshScan_123456_123456.obj would match, while
    // a missing group or another ending would not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^meshScan_\\d{6}_\\d{6}\\.obj$")).match(written[0]).hasMatch())
        << written[0].toStdString();
}

} // namespace

namespace {

// Before a successful Init the booth mode starts nothing and hands out no
// fusion; a null preset is no target.
TEST(BoothWithoutInit, RefusesAndDoesNothing)
{
    // A plain TEST without the Booth fixture, so no fake connection, stations or scripted boxes
    // are set up for it.
    auto mode = std::dynamic_pointer_cast<BoothMode>(multifusion::CreateBoothMode());
    EXPECT_FALSE(mode->Init(nullptr));
    EXPECT_FALSE(mode->Start(0.0, 0, 5));
    // These four calls return nothing to compare. The check is that each comes back without
    // needing the fusion that Init would have provided.
    mode->Stop();
    mode->DeleteClipFiles();
    mode->CreateMesh();
    mode->ProcessClips(nullptr, 0.0f);
    EXPECT_EQ(mode->GetFusion(), nullptr);
    EXPECT_EQ(mode->GetReceivedDataCount(), 0);
    EXPECT_EQ(mode->GetExpectedDataCount(), 0);
}

} // namespace
