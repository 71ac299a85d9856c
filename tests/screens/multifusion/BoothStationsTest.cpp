// The booth in the studio's window over the real multi-device server and
// three capture station processes, each recording its simulated R200 at its
// own height into stream files: the whole run from the Start click to the
// fused mesh, and its faults (a station lost while recording, a slow
// station and a malformed packet while the clips are collected). Every
// wait is a generous ceiling that only fails on a hang.
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/screens/multifusion/BoothStations.h"
#include "tests/screens/multifusion/BoothWindow.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "render/system/RenderSystem.h"
#include "screens/multifusion/views/MFViews.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

const bool g_onXServer = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The window draws its views without pause, and Mesa's software driver
    // would spread each frame over a thread per core: a dozen busy threads
    // that take the machine from the fusion and from every other test while
    // the run's own work goes no faster (the whole run took as long on two).
    // The pictures do not depend on how many threads draw them.
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "2");
    return true;
}();

velmoratest::SandboxHome g_home;

constexpr int kMeshResultViewMode = 8;
constexpr int kRunCeilingMs = 900000;
const QString kShots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
const char* const kSerials[] = {"LOW", "MID", "HIGH"};
// The stations' loopback addresses. The server fetches the clips in the
// order of its client table, in which HIGH's address comes last.
const QString kAddresses[] = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};

QString LoggedLine(const QString& part)
{
    const QStringList lines = velmoratest::LogRecorder::Lines();
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(part); });
    return found == lines.end() ? QString() : *found;
}

using boothtest::LastLog;
using boothtest::VolumeToScene;

double VoxelSize(const OrbFusion& fusion)
{
    const Preset& preset = *fusion.GetPreset();
    const std::array<int, 3> counts = fusion.GetTracker()->VoxelCounts();
    const double box = double(preset.VolumeBoxMaxX - preset.VolumeBoxMinX);
    return counts[0] > 0 && box > 0 ? box / counts[0] : 1.0 / preset.VoxelsPerMeter;
}

// The checksum of every clip as it arrived at the server, before the booth
// uses (and then deletes) it. Heard on the server's listener thread.
class Arrivals : public INetworkListener
{
public:
    void OnFileReceived(const QString& path, const std::string& serial) override
    {
        const QString sha = boothtest::Sha(path);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shas[serial] = sha;
    }
    std::map<std::string, QString> Shas() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shas;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, QString> m_shas;
};

// How a station reaches the server.
enum class Route { Direct, Slow, Malformed };

class BoothStationsRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        boothtest::PrepareFusionSuite(kShots);
    }
    static void TearDownTestSuite() { trackertest::ReleaseFusionLayer(); }

    void SetUp() override
    {
        if (!RenderSystem::Instance().Check())
            GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server)";
        Settings::General().SaveFusionFilesOnServer = false;
        const QString run = g_home.Home() + QStringLiteral("/") +
                            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        received = run + QStringLiteral("/received");
        ASSERT_TRUE(QDir().mkpath(received));
        stationHomes = run + QStringLiteral("/stations/");
        calibration = run + QStringLiteral("/") + MultiFusionCalibration::kFileName;
        MultiFusionCalibration store;
        store.SetFullBodyData(FullBodyData{"LOW", "MID", "HIGH"});
        using boothtest::StationPose;
        store.AddPair(filefusiontest::Pair("MID", "LOW", filefusiontest::PairTransform(StationPose("MID"), StationPose("LOW"))));
        store.AddPair(filefusiontest::Pair("MID", "HIGH", filefusiontest::PairTransform(StationPose("MID"), StationPose("HIGH"))));
        ASSERT_TRUE(store.SaveFullBody(calibration));

        server = std::make_shared<Server>(0, QString());
        ASSERT_TRUE(server->StartConnection());
        server->SetReceiveFolder(received);
        arrivals = std::make_shared<Arrivals>();
        server->AddNetworkListener(arrivals);
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(server);
    }

    // The three stations, the one at `routed` by `route`, then the window
    // on mode 6.
    void StartBooth(Route route = Route::Direct, int routed = 0)
    {
        for (int i = 0; i < 3; ++i) {
            quint16 port = server->ListeningPort();
            QString bind = kAddresses[i];
            if (i == routed && route != Route::Direct) {
                relay = std::make_unique<boothtest::RelayProcess>(
                    kAddresses[i], port,
                    route == Route::Slow ? QStringList{QStringLiteral("--rate"), QStringLiteral("2000000")}
                                            : QStringList{QStringLiteral("--malformed")});
                port = relay->Port();
                ASSERT_NE(port, 0);
                bind = QStringLiteral("127.0.0.5");
            }
            stations.push_back(std::make_unique<boothtest::StationProcess>(bind, port, kSerials[i],
                                                                            stationHomes + QLatin1String(kSerials[i])));
            ASSERT_FALSE(stations.back()->VideoFolder().isEmpty()) << kSerials[i] << " did not start";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->Registry().GetClientCount() == 3; }, boothtest::kStationCeilingMs));
        ASSERT_TRUE(boothtest::ShowWindowWithStations(window));
        screen = boothtest::OpenCaptureScreen(boxes, booth, received, calibration);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(booth, nullptr);
        statuses = std::make_unique<QSignalSpy>(booth.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);
    }

    void TearDown() override
    {
        statuses.reset();
        boothtest::LeaveWindow(window, boxes);
        booth.reset();
        boothtest::CloseServer(server);
        stations.clear();
        relay.reset();
        Settings::General().SaveFusionFilesOnServer = false;
    }

    void Start(int recordSeconds)
    {
        RevidovuzClass* ui = window->Ui();
        ui->spinCountDownMF->setValue(0);
        ui->spinRecordTimeMF->setValue(recordSeconds);
        ui->btnStartMF->click();
    }
    bool Shot(const char* name, bool withSurface = false, int minimumColours = 4)
    {
        QApplication::processEvents();
        const QImage surface = withSurface ? rendershots::WaitForLivePicture(minimumColours) : QImage();
        const QImage shot = withSurface ? rendershots::WindowWithSurface(*window, surface) : window->grab().toImage();
        return shot.save(kShots + QStringLiteral("/") + QLatin1String(name));
    }
    // The statuses the booth went through, repeats folded.
    std::vector<int> Statuses() const
    {
        std::vector<int> order;
        for (const QList<QVariant>& call : *statuses)
            if (order.empty() || order.back() != call.at(0).toInt())
                order.push_back(call.at(0).toInt());
        return order;
    }
    // The checksum of each station's clip, by serial.
    std::map<std::string, QString> StationShas()
    {
        std::map<std::string, QString> shas;
        for (const auto& station : stations) {
            const QStringList clips = station->Clips();
            if (clips.size() == 1)
                shas[station->Serial()] = boothtest::Sha(clips.front());
        }
        return shas;
    }
    // The received clips that are byte for byte one of the stations' clips.
    int ClipsMatchingStations(const QStringList& clips)
    {
        QStringList shas;
        for (const auto& station : StationShas())
            shas << station.second;
        int matching = 0;
        for (const QString& clip : clips)
            matching += shas.contains(boothtest::Sha(clip));
        return matching;
    }
    boothtest::StationProcess& StationOf(const char* serial)
    {
        for (const auto& station : stations)
            if (station->Serial() == serial)
                return *station;
        return *stations.front();
    }

    QString received;
    QString stationHomes;
    QString calibration;
    std::shared_ptr<Server> server;
    std::shared_ptr<Arrivals> arrivals;
    std::unique_ptr<boothtest::RelayProcess> relay;
    std::vector<std::unique_ptr<boothtest::StationProcess>> stations;
    std::unique_ptr<Revidovuz> window;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    VexaMultiFusionDialog* screen = nullptr;
    std::shared_ptr<multifusion::BoothMode> booth;
    std::unique_ptr<QSignalSpy> statuses;

    void RunToTheResult();
};

// The whole run, Start to the result screen: statuses 2, 4, 3, 5, 6, 8, 10
// in order, live view off and on again at every station, each clip arrived
// byte for byte.
void BoothStationsRun::RunToTheResult()
{
    StartBooth();
    Start(2);
    ASSERT_EQ(screen->GetViewKind(), multifusion::kTimerView);
    ASSERT_TRUE(Shot("stations1-recording.png"));
    for (const auto& station : stations) {
        EXPECT_TRUE(station->WaitFor(QStringLiteral("liveview stop"))) << station->Serial();
        EXPECT_TRUE(station->WaitFor(QStringLiteral("write"))) << station->Serial();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return booth->GetStatus() == 6; }, kRunCeilingMs)) << LastLog();
    ASSERT_TRUE(Shot("stations2-downloading.png"));
    // Each clip as it arrived against the station's own file, compared as
    // soon as all three are in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals->Shas().size() == 3; }, kRunCeilingMs)) << LastLog();
    const std::map<std::string, QString> sent = StationShas();
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(arrivals->Shas(), sent) << "every clip arrives byte for byte, under its station's serial";

    // Fusion, mesh, texturing, then the result screen; a failed mesh sends
    // the capture back to its live view.
    (void)QTest::qWaitFor(
        [] { return GetCurrentViewModeId() == kMeshResultViewMode || !LoggedLine("ERROR. Processing error").isEmpty(); },
        kRunCeilingMs);
    ASSERT_EQ(GetCurrentViewModeId(), kMeshResultViewMode)
        << "status " << booth->GetStatus() << ", view " << screen->GetViewKind() << " " << LastLog();
    std::vector<int> order = Statuses();
    for (int wanted : {2, 4, 3, 5, 6, 8, 10}) {
        const auto found = std::find(order.begin(), order.end(), wanted);
        EXPECT_NE(found, order.end()) << wanted;
        order.erase(order.begin(), found == order.end() ? order.begin() : found);
    }
    for (const auto& station : stations)
        EXPECT_TRUE(station->WaitFor(QStringLiteral("liveview start"))) << station->Serial();
    EXPECT_TRUE(boothtest::Clips(received).isEmpty()) << "a finished run deletes the received clips";
    ASSERT_TRUE(Shot("stations3-result.png", true, 12));
}

TEST_F(BoothStationsRun, ThreeStationsRecordSendAndFuseIntoTheResult)
{
    RunToTheResult();
}

// The stations' long still clips (about 125 identical frames each) fused at
// the built-in full-body preset.
TEST_F(BoothStationsRun, TheFusedSurfaceLiesOnTheScene)
{
    RunToTheResult();
    if (HasFatalFailure())
        return;
    // The fused surface lies on the scene the stations saw: a quarter voxel
    // on average and one voxel for nearly all of it.
    const auto fusion = std::dynamic_pointer_cast<OrbFileFusion>(booth->GetFusion());
    ASSERT_NE(fusion, nullptr);
    ASSERT_NE(fusion->GetTracker(), nullptr);
    const Eigen::Matrix4d toScene = VolumeToScene(*fusion);
    std::vector<FusionTracker::Float4> vertices;
    ASSERT_TRUE(fusion->GetTracker()->ExtractTriangles(vertices));
    ASSERT_GT(vertices.size(), 3000u);
    // The station fused last ends where it stands: still clips, still poses.
    // (The finished run has closed its clips, so which one it was is not
    // asked: the nearest station's pose.)
    Eigen::Matrix4d tracked = Eigen::Matrix4d::Identity();
    tracked.topLeftCorner<3, 3>() = fusion->GetTracker()->Rotations().back();
    tracked.topRightCorner<3, 1>() = fusion->GetTracker()->Translations().back();
    double offMetres = 1e9;
    for (const char* serial : kSerials) {
        const Eigen::Matrix4d off = filefusiontest::ToMatrix(boothtest::StationPose(serial)).inverse() * toScene * tracked;
        offMetres = std::min(offMetres, double(off.topRightCorner<3, 1>().norm()));
    }
    EXPECT_LT(offMetres, 1e-3);
    double mean = 0;
    const std::vector<double> distances = fusionscene::SortedSceneDistances(vertices, toScene, mean);
    const double voxel = VoxelSize(*fusion);
    EXPECT_LE(mean, voxel / 4) << "voxel " << voxel;
    EXPECT_LE(distances[distances.size() * 95 / 100], voxel) << "voxel " << voxel;
}

// A station that goes away while the stations record stops the booth; what
// it recorded was never sent and stays on the station.
TEST_F(BoothStationsRun, AStationKilledWhileRecordingKeepsItsClip)
{
    StartBooth();
    // Longer than the wait for the live view below: a booth that missed the
    // loss cannot get there by the recording's own end, and the station
    // goes while the recording runs however busy the machine is.
    Start(300);
    ASSERT_EQ(screen->GetViewKind(), multifusion::kTimerView);
    boothtest::StationProcess& low = StationOf("LOW");
    for (const auto& station : stations)
        ASSERT_TRUE(station->WaitFor(QStringLiteral("write"))) << station->Serial();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList clips = low.Clips();
            return !clips.isEmpty() && QFileInfo(clips.front()).size() > 0;
        },
        boothtest::kStationCeilingMs));

    low.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetViewKind() == multifusion::kLiveView; }, boothtest::kStationCeilingMs))
        << "view " << screen->GetViewKind() << ", status " << booth->GetStatus();
    EXPECT_TRUE(LoggedLine(QStringLiteral(" Client disconnected - ")).contains(kAddresses[0]));
    EXPECT_EQ(booth->GetStatus(), 0);
    const QStringList kept = low.Clips();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_GT(QFileInfo(kept.front()).size(), 0);
    EXPECT_EQ(ClipsMatchingStations(boothtest::Clips(received)), 0) << "nothing of LOW reached the server";
    for (const char* serial : {"MID", "HIGH"})
        EXPECT_TRUE(StationOf(serial).WaitFor(QStringLiteral("liveview start"))) << serial;
    EXPECT_TRUE(window->Ui()->btnStartMF->isEnabled());
    ASSERT_TRUE(Shot("stations4-station-lost.png"));
}

// A station behind a 2 MB/s link: the plate counts the clips as they come
// and every clip arrives whole; the run then goes on to the mesh (not
// textured, which the full run shows).
TEST_F(BoothStationsRun, ASlowStationStillDeliversEveryClipWhole)
{
    StartBooth(Route::Slow);
    const auto texture = screen->GetPreset()->TextureMesh;
    screen->GetPreset()->TextureMesh = 0;
    // Every text the plate is given: the screen writes it while it handles
    // a status, on the window's thread, and this connection, made after the
    // screen's, reads it as soon as the screen's returns. A count that stands
    // for only a few milliseconds is seen however busy the machine is.
    QStringList plates;
    const QMetaObject::Connection watch = QObject::connect(
        booth.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus, screen, [&] {
            const QString text = screen->StatusLabel()->text();
            if (screen->StatusLabel()->isVisible() && text.startsWith(QStringLiteral("Downloading data")) &&
                (plates.isEmpty() || plates.back() != text))
                plates << text;
        });
    Start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return booth->GetStatus() == 6; }, kRunCeilingMs)) << LastLog();
    ASSERT_TRUE(relay->WaitFor(QStringLiteral("passed "), kRunCeilingMs)) << "the relay held LOW's clip back";
    ASSERT_TRUE(Shot("stations5-slow-downloading.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals->Shas().size() == 3 || screen->GetViewKind() == multifusion::kLiveView; },
                                kRunCeilingMs))
        << LastLog();
    QObject::disconnect(watch);
    EXPECT_EQ(arrivals->Shas(), StationShas()) << "every clip arrives byte for byte";
    EXPECT_GE(plates.size(), 2) << plates.join(QStringLiteral(", ")).toStdString();
    for (int i = 1; i < plates.size(); ++i)
        EXPECT_LT(plates[i - 1], plates[i]) << "the count only goes up";
    // The fusion cannot be stopped from the screen: the run ends at the
    // mesh (or, should the mesh fail, in the live view).
    (void)QTest::qWaitFor(
        [&] {
            const int view = screen->GetViewKind();
            return view == multifusion::kMeshView || view == multifusion::kLiveView;
        },
        kRunCeilingMs);
    EXPECT_EQ(screen->GetViewKind(), multifusion::kMeshView) << LastLog();
    screen->GetPreset()->TextureMesh = texture;
}

// A station that answers the file request with a malformed packet is
// dropped with its line; the booth stops and keeps the received clips only
// when the server is set to keep them, then whole.
class BoothMalformedPacket : public BoothStationsRun, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BoothMalformedPacket, DropsTheStationAndKeepsClipsOnlyWhenAsked)
{
    const bool keep = GetParam();
    Settings::General().SaveFusionFilesOnServer = keep;
    // HIGH is asked last: LOW's and MID's clips are in by then.
    StartBooth(Route::Malformed, 2);
    Start(1);
    ASSERT_TRUE(relay->WaitFor(QStringLiteral("malformed sent"), kRunCeilingMs)) << LastLog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->GetViewKind() == multifusion::kLiveView; }, kRunCeilingMs))
        << "view " << screen->GetViewKind() << ", status " << booth->GetStatus();
    EXPECT_TRUE(LoggedLine(QStringLiteral(" Client disconnected - ")).contains(kAddresses[2])) << LastLog();
    EXPECT_EQ(booth->GetStatus(), 0);
    const std::map<std::string, QString> arrived = arrivals->Shas();
    ASSERT_EQ(arrived.size(), 2u) << "LOW's and MID's clips came before HIGH was asked";
    const std::map<std::string, QString> sent = StationShas();
    for (const auto& clip : arrived)
        EXPECT_EQ(clip.second, sent.at(clip.first)) << clip.first << " arrived whole";
    const QStringList clips = boothtest::Clips(received);
    if (keep) {
        QStringList kept;
        for (const QString& clip : clips)
            kept << boothtest::Sha(clip);
        kept.sort();
        QStringList wanted{arrived.at("LOW"), arrived.at("MID")};
        wanted.sort();
        EXPECT_EQ(kept, wanted) << "the received clips are kept whole";
    } else {
        EXPECT_TRUE(clips.isEmpty()) << clips.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(StationOf("HIGH").Clips().size(), 1) << "HIGH keeps its unsent clip";
    ASSERT_TRUE(Shot(keep ? "stations6-malformed-kept.png" : "stations7-malformed-deleted.png"));
}

INSTANTIATE_TEST_SUITE_P(Keep, BoothMalformedPacket, ::testing::Bool());

} // namespace
