// The console's fusion: events raised on the fusion's own thread reach the
// render modes on the GUI thread as the mesh and texturing steps.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Texturing/TextureTune.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "render/videoupdater/VideoUpdater.h"
#include "screens/developer/TextureTuneForConsole.h"
#include "screens/developer/VexaDeveloper.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/support/WaitUntil.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QCoreApplication>
#include <QWidget>

#include <mutex>
#include <thread>
#include <vector>

using developertest::ConsoleLines;

namespace {

// Records every code its fusion raises, from whichever thread.
class CodeRecorder : public IOrbFusionListener
{
public:
    // Runs on whichever thread raises the code, while the test thread may be reading, hence the
    // lock.
    void OnFusionEvent(int code) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_codes.push_back(code);
    }
    // Meant for polling: it looks through all codes so far, so a code raised before the first call
    // is found as well.
    bool Saw(int code) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (int seen : m_codes)
            if (seen == code)
                return true;
        return false;
    }

private:
    // Mutable so that the const lookup can lock it.
    mutable std::mutex m_lock;
    // Guarded by the lock above; repeated codes are kept in order of arrival.
    std::vector<int> m_codes;
};

// The fusion raises the code on a thread of its own, as its workers do; the
// console's queued reaction is then waiting on the GUI thread.
void RaiseFromItsThread(OrbFusion& fusion, int code)
{
    // The join keeps the captured reference valid, as the thread ends before this function
    // returns.
    std::thread([&fusion, code] { fusion.NotifyListeners(code); }).join();
}

// The render system is set up once for the suite, while every test gets its own console. A fusion
// exists only in tests that call Attach, so teardown has to cope with none.
class ConsoleFusion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // Without a display the render modes are missing, and SetUp skips each test on that
        // account.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }
    void SetUp() override
    {
        // Has to come before the first use of Modes(), which dereferences this pointer. TearDown
        // still runs after a skip and therefore stays away from the render modes.
        if (!RenderSystem::Instance().GetRenderModes())
            GTEST_SKIP() << "the render record needs OpenGL through an X server (DISPLAY)";
        // The render system is shared by the suite, so the mode an earlier test left is cleared.
        Modes().SwitchMode(NoRenderMode);
        ConsoleLines::Instance().Clear();
    }
    void TearDown() override
    {
        // The fusion holds the recorder by plain pointer, so it is taken off while both still
        // exist.
        if (fusion)
            fusion->RemoveListener(&recorder);
        // The console goes before the fusion is stopped, so it no longer listens while the
        // texturing thread ends.
        console.reset();
        if (fusion) {
            fusion->StopTexturingThread();
            fusion.reset();
        }
    }
    static RenderModes& Modes() { return *RenderSystem::Instance().GetRenderModes(); }
    static MeshMode& Mesh() { return Modes().GetMeshMode(); }
    void Attach()
    {
        // The console gets its listener first and the recorder is added next to it, so both see
        // the same codes.
        fusion = std::make_shared<OrbFusion>();
        console->ReplaceFileFusion(fusion);
        fusion->AddListener(&recorder);
    }

    // Created with the fixture object, before SetUp runs, and so also in skipped tests.
    std::unique_ptr<VexaDeveloper> console = std::make_unique<VexaDeveloper>();
    std::shared_ptr<OrbFusion> fusion;
    CodeRecorder recorder;
};

} // namespace

TEST(ConsoleTextureTune, SixtyTenTenTenOverThreeStages)
{
    const std::shared_ptr<TextureTune> tune = MakeConsoleTextureTune();
    EXPECT_EQ(tune->GetDataCost(), 60u);
    EXPECT_EQ(tune->GetSmoothCost(), 10u);
    EXPECT_EQ(tune->GetSmoothSteps(), 10u);
    EXPECT_EQ(tune->GetOptimizationSteps(), 10u);
    EXPECT_EQ(tune->GetIterationCount(), 3u);
    // The three iterations use resolutions 2, 1 and 0; the remaining stages are expected to be
    // zero.
    const uint32_t types[TextureTune::kMaxStages] = {2, 1, 0, 0, 0, 0};
    for (uint32_t stage = 0; stage < TextureTune::kMaxStages; ++stage) {
        EXPECT_EQ(tune->GetResolution(stage), types[stage]) << stage;
        EXPECT_EQ(tune->GetShift(stage), 0.0) << stage;
    }
}

TEST_F(ConsoleFusion, MeshCreatedShowsTheLitMeshTurnedAndStartsTexturing)
{
    Attach();
    // Both flags start as the opposite of what is expected, so the checks below show that the
    // console changed them.
    Mesh().SetTextured(true, 0);
    Mesh().SetLighted(false, 0);
    RaiseFromItsThread(*fusion, MeshCreated);
    ASSERT_TRUE(velmoratest::WaitUntil([] { return Modes().GetCurrentModeIndex() == MeshKind; }));
    // The value is a quarter of pi.
    EXPECT_FLOAT_EQ(Mesh().GetModelRotation(0), 0.7853982f);
    EXPECT_FALSE(Mesh().IsTextured(0));
    EXPECT_TRUE(Mesh().IsLighted(0));
    const auto first = console->GetShownMesh();
    EXPECT_TRUE(first);
    // Texturing ran on the fusion's worker: this fusion has no shots, so it
    // reports failure, which the console ignores.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return recorder.Saw(TexturingFailed); }));
    // Gives the console's queued reaction to the failure a chance to run; otherwise the unchanged
    // mesh would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(console->GetShownMesh(), first);
    EXPECT_FLOAT_EQ(Mesh().GetModelRotation(0), 0.7853982f);

    // Raised by hand, since this fusion cannot finish texturing itself. The console then shows
    // another mesh and takes the turn back to zero.
    RaiseFromItsThread(*fusion, TexturingDone);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return console->GetShownMesh() != first; }));
    EXPECT_TRUE(console->GetShownMesh()) << "the fusion's mesh was loaded again";
    EXPECT_EQ(Modes().GetCurrentModeIndex(), MeshKind);
    EXPECT_FLOAT_EQ(Mesh().GetModelRotation(0), 0.0f);
}

TEST_F(ConsoleFusion, OtherCodesChangeNothing)
{
    Attach();
    for (int code : {RotationDirectionOk, TrackingLost, MeshFailed, TexturingFailed, FullTurnDone}) {
        RaiseFromItsThread(*fusion, code);
        // A reaction would be queued on this thread, so events must run before the absence of an
        // effect means anything.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Modes().GetCurrentModeIndex(), NoRenderMode);
    EXPECT_FALSE(console->GetShownMesh());
}

TEST_F(ConsoleFusion, ReplacingTheFusionMovesItsOneListener)
{
    // Both fusions are local and the recorder is not attached, so the listener counts show the
    // console's listener alone.
    auto first = std::make_shared<OrbFusion>();
    auto second = std::make_shared<OrbFusion>();
    console->ReplaceFileFusion(first);
    console->ReplaceFileFusion(second);
    EXPECT_TRUE(first->Listeners().empty());
    EXPECT_EQ(second->Listeners().size(), 1u);
    console.reset();
    EXPECT_TRUE(second->Listeners().empty()) << "the console took its listener with it";
}

TEST_F(ConsoleFusion, FilteringCompleteLogsAndHidesThePlate)
{
    QWidget window;
    window.resize(800, 600);
    CreateProgressPlate(GetProgressPlate(), &window);
    ShowProgressPlate(QStringLiteral("#Processing"), QString());
    ASSERT_TRUE(GetProgressPlate().Presenter()->IsShown());
    // The plate is checked right after the signal with no events run between, so the handler must
    // act at once.
    emit console->FilteringComplete();
    EXPECT_FALSE(GetProgressPlate().Presenter()->IsShown());
    // Without a plate shown it only logs.
    emit console->FilteringComplete();
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Filtering Done")), 2);
    // Removed while its parent window is still alive.
    DestroyProgressPlate(GetProgressPlate());
}

TEST_F(ConsoleFusion, PlayPauseStopWithoutAVideoOnlyChangeThePlaybackState)
{
    VideoUpdater* video = RenderSystem::Instance().GetVideoUpdater();
    ASSERT_TRUE(video);
    auto prompts = std::make_shared<developertest::ScriptedPrompts>();
    console->SetPrompts(prompts);
    int announced = 0;
    // The lambda refers to a local counter and the updater outlives this test, so the connection
    // is cut explicitly below.
    const QMetaObject::Connection counting =
        QObject::connect(video, &VideoUpdater::StateChanged, [&announced] { ++announced; });
    const int mode = Modes().GetCurrentModeIndex();
    struct Case
    {
        const char* word;
        int state;
    };
    for (const Case c : {Case{"play", VideoUpdater::Playing}, Case{"pause", VideoUpdater::Paused},
                         Case{"stop", VideoUpdater::Stopped}}) {
        // One scripted word per command, so each run handles exactly one state change and three
        // are announced in total.
        prompts->texts.push_back(QString::fromLatin1(c.word));
        console->RunCommand();
        EXPECT_EQ(video->GetState(), c.state) << c.word;
    }
    QObject::disconnect(counting);
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(Modes().GetCurrentModeIndex(), mode);
    EXPECT_TRUE(developertest::ConsoleLines::Instance().Lines().isEmpty());
}
