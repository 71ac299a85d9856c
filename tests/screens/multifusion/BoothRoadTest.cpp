// The booth's road in the studio's window: mode 6 with the real booth mode,
// its network fusion coordinator and file fusion, from the Start click
// through the recording and the clips that come back to the fused mesh, the
// hand-over to the mesh result and the saved scan. The stations are played
// by the recording connection in the holder: they answer the recording with
// stream files of the fusion test scene seen from three heights, placed by a
// full-body calibration file with their true transforms.
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/TrackerTestSupport.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/multifusion/BoothScene.h"
#include "tests/screens/multifusion/BoothWindow.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/file/OrbStoredFusion.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FileFusion/OrbFileFusion.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "render/system/RenderSystem.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/multifusion/VexaMultiFusionDialog.h"
#include "screens/multifusion/booth/BoothMode.h"
#include "screens/naming/NameVXMView.h"
#include "screens/sku/VexaEditSKU.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const bool g_onXServer = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// The saved scan and the received clips go below a private home.
velmoratest::SandboxHome g_home;

constexpr int kMeshResultViewMode = 8;
constexpr int kClipFrames = 3;
const QString kShots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");

using boothtest::LastLog;
using boothtest::StationPose;
using boothtest::VolumeToScene;

bool Logged(const std::string& text)
{
    const QStringList lines = velmoratest::LogRecorder::Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(QString::fromStdString(text)); });
}

// The edge of one voxel of the stored volume: its box over its voxel count.
double VoxelSize(const OrbFusion& fusion)
{
    const Preset& preset = *fusion.GetPreset();
    const std::array<int, 3> counts = fusion.GetTracker()->VoxelCounts();
    const double box = double(preset.VolumeBoxMaxX - preset.VolumeBoxMinX);
    return counts[0] > 0 && box > 0 ? box / counts[0] : 1.0 / preset.VoxelsPerMeter;
}

class BoothRoad : public ::testing::Test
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
        received = g_home.Home() + QStringLiteral("/received");
        ASSERT_TRUE(QDir().mkpath(received));
        calibration = g_home.Home() + QStringLiteral("/") + MultiFusionCalibration::kFileName;
        MultiFusionCalibration store;
        store.SetFullBodyData(FullBodyData{"LOW", "MID", "HIGH"});
        store.AddPair(filefusiontest::Pair("MID", "LOW", filefusiontest::PairTransform(StationPose("MID"), StationPose("LOW"))));
        store.AddPair(filefusiontest::Pair("MID", "HIGH", filefusiontest::PairTransform(StationPose("MID"), StationPose("HIGH"))));
        ASSERT_TRUE(store.SaveFullBody(calibration));

        ASSERT_TRUE(boothtest::ShowWindowWithStations(window));
        connection = std::make_shared<velmoratest::FakeConnection>(true);
        {
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(connection);
        }
        screen = boothtest::OpenCaptureScreen(boxes, booth, received, calibration);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        boothtest::LeaveWindow(window, boxes);
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }

    bool Shot(const char* name, bool withSurface, int minimumColours = 4)
    {
        QApplication::processEvents();
        const QImage surface = withSurface ? rendershots::WaitForLivePicture(minimumColours) : QImage();
        QImage shot = withSurface ? rendershots::WindowWithSurface(*window, surface) : window->grab().toImage();
        return shot.save(kShots + QStringLiteral("/") + QLatin1String(name));
    }
    // A station's answer to the recording: its clip, delivered as the
    // server delivers a received file.
    void Deliver(const std::string& serial)
    {
        const QString path = received + QStringLiteral("/") + QString::fromStdString(serial) + QStringLiteral(".vxv");
        std::vector<simscene::Pose> poses(kClipFrames, StationPose(serial));
        ASSERT_TRUE(filefusiontest::WriteRecording(path, QString::fromStdString(serial), poses));
        for (const std::shared_ptr<INetworkListener>& listener : connection->NetworkListeners())
            listener->OnFileReceived(path, serial);
    }
    static QString SavedScan(const QString& name)
    {
        QDirIterator it(g_home.Home(), {name + QStringLiteral(".vxm")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    QString received;
    QString calibration;
    std::shared_ptr<velmoratest::FakeConnection> connection;
    std::unique_ptr<Revidovuz> window;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    VexaMultiFusionDialog* screen = nullptr;
    std::shared_ptr<multifusion::BoothMode> booth;
};

TEST_F(BoothRoad, StartRecordsFusesAndHandsOverToTheResult)
{
    RevidovuzClass* ui = window->Ui();
    ASSERT_NE(booth, nullptr);
    QSignalSpy statuses(booth.get(), &multifusion::MFMode::SignalUpdateOrbFusionNetworkStatus);
    ui->spinCountDownMF->setValue(0);
    ui->spinRecordTimeMF->setValue(2);
    ui->btnStartMF->click();
    ASSERT_EQ(screen->GetViewKind(), 2) << "the recording runs";
    ASSERT_TRUE(Shot("road1-recording.png", false));
    const auto sent = connection->SentCommands();
    const auto at = [&](const std::string& command) {
        return std::find(sent.begin(), sent.end(), velmoratest::FakeConnection::Sent{command, "alldevices"}) -
               sent.begin();
    };
    EXPECT_LT(at("StopLiveView"), at("WriteFile")) << "live view stops before the stations record";

    // The recording time runs out on the coordinator's own timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return booth->GetStatus() == 6; }, 60000));
    EXPECT_EQ(screen->GetViewKind(), 3);
    for (const char* serial : {"LOW", "MID", "HIGH"})
        Deliver(serial);
    ASSERT_TRUE(Shot("road2-downloaded.png", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return booth->GetStatus() >= 8; }, 60000))
        << "status " << booth->GetStatus() << " received " << booth->GetReceivedDataCount() << " of "
        << booth->GetExpectedDataCount() << " listeners " << connection->NetworkListeners().size() << " "
        << LastLog();

    // Fusion, mesh, texturing, then the result screen: over ten minutes on
    // the CPU's OpenCL of a machine with every core busy, so the ceiling
    // only bounds a hang.
    // A failed mesh sends the capture back to its live view: no need to wait.
    (void)QTest::qWaitFor(
        [] { return GetCurrentViewModeId() == kMeshResultViewMode || Logged("ERROR. Processing error"); }, 1500000);
    ASSERT_EQ(GetCurrentViewModeId(), kMeshResultViewMode)
        << "status " << booth->GetStatus() << ", view " << screen->GetViewKind() << " " << LastLog();
    std::vector<int> order;
    for (const QList<QVariant>& call : statuses)
        if (order.empty() || order.back() != call.at(0).toInt())
            order.push_back(call.at(0).toInt());
    for (int wanted : {2, 4, 3, 5, 6, 8, 10}) {
        auto found = std::find(order.begin(), order.end(), wanted);
        EXPECT_NE(found, order.end()) << wanted;
        order.erase(order.begin(), found == order.end() ? order.begin() : found);
    }
    ASSERT_TRUE(Shot("road3-result.png", true, 12));
    // Where the volume stands in the scene: the first clip's station, taken
    // back through the base transform the fusion placed it with.
    const auto live = std::dynamic_pointer_cast<OrbFileFusion>(booth->GetFusion());
    ASSERT_NE(live, nullptr);
    const Eigen::Matrix4d toScene = VolumeToScene(*live);

    // Leaving asks to save: "Yes", a name, no SKU; the saved scan reads back
    // through the program's own reader with the fused mesh in it.
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::First});
    screentest::DialogScript name("NameVXMView", {[this](QWidget* widget) {
                                      auto* view = static_cast<NameVXMView*>(widget);
                                      view->SetName(QStringLiteral("booth-road"));
                                      (void)view->grab().toImage().save(kShots + QStringLiteral("/road4-naming.png"));
                                      view->SaveButton()->click();
                                  }});
    screentest::DialogScript sku("VexaEditSKU",
                                 {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
    SwitchViewMode(Revidovuz::kHomeViewMode);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, 300000))
        << LastLog();
    EXPECT_EQ(name.StepsRun(), 1);
    const std::vector<QString> texts = boxes->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("#OrbSessionSaveError")), 0) << LastLog();
    ASSERT_TRUE(Shot("road5-home.png", false));

    const QString saved = SavedScan(QStringLiteral("booth-road"));
    ASSERT_FALSE(saved.isEmpty()) << "no booth-road.vxm below " << g_home.Home().toStdString();
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Open(saved, true)) << saved.toStdString();
    std::unique_ptr<OrbStoredFusion> stored = file.ReadStoredFusion();
    ASSERT_NE(stored, nullptr);
    EXPECT_GT(stored->GetMesh()->LiveFaceCount(), 0u);
    file.Close();

    // The stored volume's surface lies on the scene the stations saw: the
    // fusion figures, a quarter voxel on average and one voxel for nearly
    // all of it.
    ASSERT_NE(stored->GetTracker(), nullptr);
    std::vector<FusionTracker::Float4> vertices;
    ASSERT_TRUE(stored->GetTracker()->ExtractTriangles(vertices));
    ASSERT_GT(vertices.size(), 3000u);
    double mean = 0;
    const std::vector<double> distances = fusionscene::SortedSceneDistances(vertices, toScene, mean);
    const double voxel = VoxelSize(*stored);
    EXPECT_LE(mean, voxel / 4) << "voxel " << voxel;
    EXPECT_LE(distances[distances.size() * 95 / 100], voxel) << "voxel " << voxel;
}

} // namespace
