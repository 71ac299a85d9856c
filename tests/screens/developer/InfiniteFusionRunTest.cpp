// "runinfinitefusion" over three recordings of the simulated depth camera in
// the developer folder, on this machine's OpenCL device as start-up sets it
// up: the run reports its end (4), the mesh asked for then is shown (6) and
// the console's texturing brings the textured mesh (8).
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <mutex>
#include <vector>

using namespace developertest;

namespace {

// The names the command opens, each with the serial of its camera.
const char* const kRecordings[] = {"2131005685_151002_185108.vxm", "2131005532_151002_185050.vxm",
                                   "2131006450_151002_185100.vxm"};
const char* const kSerials[] = {"2131005685", "2131005532", "2131006450"};
// The R200 streams of the built-in camera settings.
constexpr int kDepthWidth = 628;
constexpr int kColorWidth = 1280;
constexpr int kColorHeight = 720;

// Poses on the turntable orbit at the distance the preset's volume box
// stands from the camera (0.9 m to 1.5 m ahead of it).
std::vector<simscene::Pose> Orbit(double startDeg, int frames)
{
    std::vector<simscene::Pose> poses;
    for (int i = 0; i < frames; ++i)
        poses.push_back(fusionscene::LookingAtCentre(startDeg + i * fusionscene::kOrbitStepDeg, 1.2));
    return poses;
}

class InfiniteFusionRun : public ConsoleTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // The start-up's OpenCL step: without it the engine has no context
        // and every buffer it asks for fails.
        ASSERT_TRUE(InitCLUtils(CLUtils::Handle()));
        ASSERT_TRUE(CLUtils::Instance().LoadProgramsFromBinaries() ||
                    CLUtils::Instance().LoadProgramsFromPackedSources());
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite()
    {
        RenderSystem::Instance().Release();
        ReleaseCLUtils(CLUtils::Handle());
    }
    void SetUp() override
    {
        if (!RenderSystem::Instance().GetRenderModes())
            GTEST_SKIP() << "the render record needs OpenGL through an X server (DISPLAY)";
        ConsoleTest::SetUp();
        RenderSystem::Instance().GetRenderModes()->SwitchMode(NoRenderMode);
    }
    void TearDown() override
    {
        if (const auto fusion = console ? console->GetFileFusion() : nullptr) {
            fusion->StopTexturingThread();
            fusion->Stop();
        }
        ConsoleTest::TearDown();
        QFile::remove(MultiFusionCalibration::DefaultPath());
    }
    // The mesh and its texturing at the shipped preset's full volume take
    // minutes on a CPU OpenCL device: a bound that only catches a hang.
    static bool WaitLong(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 1800000)
                return false;
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }
    bool Saw(int code)
    {
        QCoreApplication::processEvents();
        std::lock_guard<std::mutex> hold(m_lock);
        return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
    }
    void Record()
    {
        QObject::connect(
            console.get(), &VexaDeveloper::OnSignalUpdateFusionStatus, console.get(),
            [this](OrbFusionStatus status) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_codes.push_back(int(status));
            },
            Qt::DirectConnection);
    }

    std::mutex m_lock;
    std::vector<int> m_codes;
};

} // namespace

TEST_F(InfiniteFusionRun, ThreeRecordingsReportTheEndThenTheMeshAndTheTexturedMesh)
{
    // Three cameras a third of a turn apart, placed against the first by the
    // calibration file the fusion loads.
    MultiFusionCalibration store;
    const simscene::Pose base = Orbit(0, 1)[0];
    for (int i = 0; i < 3; ++i) {
        QString path;
        ASSERT_TRUE(vdeveloper::DeveloperFile(QString::fromLatin1(kRecordings[i]), path));
        ASSERT_TRUE(filefusiontest::WriteRecording(path, QString::fromLatin1(kSerials[i]),
                                                   Orbit(120.0 * i, 8), {}, kDepthWidth, kColorWidth,
                                                   kColorHeight));
        if (i > 0)
            store.AddPair(filefusiontest::Pair(kSerials[0], kSerials[i],
                                               filefusiontest::PairTransform(base, Orbit(120.0 * i, 1)[0])));
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(MultiFusionCalibration::DefaultPath()).absolutePath()));
    ASSERT_TRUE(store.Save(MultiFusionCalibration::DefaultPath()));

    Record();
    Type(QStringLiteral("runinfinitefusion"));
    const std::shared_ptr<OrbFusion> fusion = console->GetFileFusion();
    ASSERT_TRUE(fusion);
    EXPECT_FALSE(Lines().contains(QStringLiteral("VexaDeveloper | runinfinitefusion: no recording opened")));
    ASSERT_TRUE(WaitLong([&] { return Saw(ProcessingDone); }));
    EXPECT_TRUE(Lines().filter(QStringLiteral("OpenCL Error")).isEmpty()) << Lines().join('\n').toStdString();
    EXPECT_FALSE(Saw(TrackingLost));

    // The run ends at 4; the mesh is asked for as the fusion screens do.
    fusion->Stop();
    ASSERT_TRUE(fusion->CreateMeshAsync(true));
    ASSERT_TRUE(WaitLong([&] { return Saw(MeshCreated) || Saw(MeshFailed); }));
    ASSERT_TRUE(Saw(MeshCreated)) << Lines().join('\n').toStdString();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return bool(console->GetShownMesh()); }));
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), MeshKind);
    const auto untextured = console->GetShownMesh();

    ASSERT_TRUE(WaitLong([&] { return Saw(TexturingDone) || Saw(TexturingFailed); }));
    ASSERT_TRUE(Saw(TexturingDone)) << Lines().join('\n').toStdString();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return console->GetShownMesh() != untextured; }));
    EXPECT_TRUE(console->GetShownMesh());
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), MeshKind);
}
