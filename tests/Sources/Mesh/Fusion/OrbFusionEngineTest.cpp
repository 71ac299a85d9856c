#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Recorder : IOrbFusionListener
{
    void OnFusionEvent(int code) override
    {
        std::lock_guard<std::mutex> hold(lock);
        codes.push_back(code);
        seen.notify_all();
    }
    std::vector<int> Wait(size_t count)
    {
        std::unique_lock<std::mutex> hold(lock);
        seen.wait(hold, [&] { return codes.size() >= count; });
        return codes;
    }
    std::mutex lock;
    std::condition_variable seen;
    std::vector<int> codes;
};

TEST(OrbFusionListeners, OrderAndDuplicates)
{
    OrbFusion fusion;
    Recorder a, b, c;
    fusion.AddListener(&a);
    fusion.AddListener(&a);
    EXPECT_EQ(fusion.Listeners(), (std::vector<IOrbFusionListener*>{&a}));
    fusion.AddListener(&b);
    fusion.AddListener(&c);
    fusion.RemoveListener(&a); // the last moves into the freed slot
    EXPECT_EQ(fusion.Listeners(), (std::vector<IOrbFusionListener*>{&c, &b}));
    Recorder absent;
    fusion.RemoveListener(&absent);
    EXPECT_EQ(fusion.Listeners().size(), 2u);
    fusion.NotifyListeners(TrackingLost);
    EXPECT_EQ(b.codes, std::vector<int>{TrackingLost});
    EXPECT_EQ(c.codes, std::vector<int>{TrackingLost});
}

// A listener removed (and freed) by the GUI thread while a worker raises an
// event is never called after it is gone.
struct Blocking : IOrbFusionListener
{
    void OnFusionEvent(int) override
    {
        {
            std::unique_lock<std::mutex> hold(lock);
            entered = true;
            changed.notify_all();
            changed.wait(hold, [&] { return removing; });
        }
        // Widen the window a racing removal would need.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, removing = false;
};

TEST(OrbFusionListeners, RemovalDuringAWorkersEventWaitsForIt)
{
    OrbFusion fusion;
    Blocking first;
    auto second = std::make_unique<Recorder>();
    fusion.AddListener(&first);
    fusion.AddListener(second.get());
    ASSERT_TRUE(fusion.CreateMeshAsync(true));
    {
        std::unique_lock<std::mutex> hold(first.lock);
        first.changed.wait(hold, [&] { return first.entered; });
        first.removing = true;
        first.changed.notify_all();
    }
    fusion.RemoveListener(second.get());
    const std::vector<int> heard = second->codes; // the event reached it before the removal returned
    second.reset();
    fusion.StopMeshThread();
    EXPECT_EQ(heard, std::vector<int>{MeshFailed});
    EXPECT_EQ(fusion.Listeners(), std::vector<IOrbFusionListener*>{&first});
}

TEST(OrbFusionWorkers, UnbuiltMeshAndTexturingReportFailure)
{
    OrbFusion fusion;
    Recorder heard;
    fusion.AddListener(&heard);
    EXPECT_FALSE(fusion.CreateMeshAsync(false));
    EXPECT_FALSE(fusion.IsWorker());
    EXPECT_TRUE(fusion.CreateMeshAsync(true)); // the failure arrives as an event
    EXPECT_TRUE(fusion.RecreateMeshAsync(true)); // waits for the first run
    EXPECT_TRUE(fusion.IsWorker());
    EXPECT_FALSE(fusion.StartTexturing(false, nullptr));
    EXPECT_TRUE(fusion.StartTexturing(true, nullptr));
    const std::vector<int> codes = heard.Wait(5);
    fusion.StopMeshThread();
    fusion.StopTexturingThread();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MeshFailed), 3);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), TexturingFailed), 2);
}

// Mesh runs rebuild the mesh that texturing runs read. This fusion holds
// the first run of one kind at its start until a run of the other kind
// begins, and notes when one begins while the held run is still at work.
// The ceiling only bounds the hold when the other run rightly waits.
class TakingTurnsFusion : public fusiontest::SoupFusion
{
public:
    enum class Run { kMesh, kTexturing };
    explicit TakingTurnsFusion(Run held)
        : m_held(held)
    {
        soup = fusiontest::SphereSoup({0, 0, 1}, 0.2f, 8, 12);
        SetPreset(fusiontest::PlainPreset());
    }
    ~TakingTurnsFusion() override
    {
        StopMeshThread();
        StopTexturingThread();
    }
    // A texturing run asks for the shot count first.
    int GetShotCount() const override
    {
        bool texturing = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            texturing = std::this_thread::get_id() != m_meshThread;
        }
        if (texturing)
            Begin(Run::kTexturing);
        return SoupFusion::GetShotCount();
    }
    bool ExtractTrianglePoints(std::vector<fusiontest::Point4>& points) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_meshThread = std::this_thread::get_id();
        }
        Begin(Run::kMesh);
        return SoupFusion::ExtractTrianglePoints(points);
    }
    void WaitUntilHolding()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_holding; });
    }
    bool Overlapped() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_overlapped;
    }

private:
    void Begin(Run run) const
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (run == m_held && !m_heldOnce) {
            m_heldOnce = m_holding = true;
            m_changed.notify_all();
            m_changed.wait_for(hold, std::chrono::seconds(2), [&] { return m_otherBegun; });
            m_holding = false;
        } else if (run != m_held) {
            m_overlapped = m_overlapped || m_holding;
            m_otherBegun = true;
            m_changed.notify_all();
        }
    }

    const Run m_held;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable std::thread::id m_meshThread;
    mutable bool m_heldOnce = false, m_holding = false, m_otherBegun = false, m_overlapped = false;
};

TEST(OrbFusionWorkers, MeshAndTexturingRunsTakeTurnsOnTheMesh)
{
    using Run = TakingTurnsFusion::Run;
    for (const Run held : {Run::kTexturing, Run::kMesh}) {
        const bool texturingFirst = held == Run::kTexturing;
        TakingTurnsFusion fusion(held);
        Recorder heard;
        fusion.AddListener(&heard);
        const auto startTexturing = [&] { ASSERT_TRUE(fusion.StartTexturing(true, nullptr)); };
        const auto startMesh = [&] { ASSERT_TRUE(fusion.CreateMeshAsync(true)); };
        texturingFirst ? startTexturing() : startMesh();
        fusion.WaitUntilHolding();
        texturingFirst ? startMesh() : startTexturing();
        const std::vector<int> codes = heard.Wait(2);
        fusion.StopMeshThread();
        fusion.StopTexturingThread();
        EXPECT_FALSE(fusion.Overlapped()) << texturingFirst;
        // Too few shots: the texturing run fails, after its whole turn.
        const std::vector<int> inTurn = texturingFirst ? std::vector<int>{TexturingFailed, MeshCreated}
                                                       : std::vector<int>{MeshCreated, TexturingFailed};
        EXPECT_EQ(codes, inTurn) << texturingFirst;
    }
}

// A stop raised on the GUI thread may ask for the mesh from inside its event
// while a texturing run is at work. The ask must not wait for that run: the
// run's own report waits for the listener lock held around the ask.
struct AsksForTheMesh : IOrbFusionListener
{
    explicit AsksForTheMesh(OrbFusion& owner)
        : fusion(owner)
    {
    }
    void OnFusionEvent(int code) override
    {
        if (code == ProcessingDone)
            asked = fusion.CreateMeshAsync(true);
    }
    OrbFusion& fusion;
    bool asked = false;
};

TEST(OrbFusionWorkers, AMeshAskedForInsideAnEventQueuesBehindTheTexturingRun)
{
    TakingTurnsFusion fusion(TakingTurnsFusion::Run::kTexturing);
    AsksForTheMesh asks(fusion);
    Recorder heard;
    fusion.AddListener(&asks);
    fusion.AddListener(&heard);
    ASSERT_TRUE(fusion.StartTexturing(true, nullptr));
    fusion.WaitUntilHolding();
    fusion.NotifyListeners(ProcessingDone); // hangs here when the ask waits
    EXPECT_TRUE(asks.asked);
    const std::vector<int> codes = heard.Wait(3);
    fusion.StopMeshThread();
    fusion.StopTexturingThread();
    EXPECT_FALSE(fusion.Overlapped());
    EXPECT_EQ(codes, (std::vector<int>{ProcessingDone, TexturingFailed, MeshCreated}));
}

TEST(OrbFusionEngine, InitBindsThePresetAndForgetsTheCutEntry)
{
    OrbFusion fusion;
    EXPECT_FALSE(fusion.Init(nullptr));
    EXPECT_EQ(fusion.GetCalibration(), nullptr);
    auto calibration = std::make_unique<MultiFusionCalibration>();
    CutData cut;
    cut.Serial = "S";
    calibration->AddCutData(cut);
    fusion.SetCalibration(std::move(calibration));
    fusion.SelectCutData("S");
    ASSERT_NE(fusion.GetSelectedCutData(), nullptr);
    fusion.FirstShots().resize(2);

    auto preset = std::make_shared<Preset>();
    preset->InitialHeight = 0.75f;
    EXPECT_TRUE(fusion.Init(preset, "/nonexistent/multifusioncalib.xml"));
    EXPECT_EQ(fusion.GetPreset(), preset);
    EXPECT_EQ(fusion.Header().initialHeight, 0.75f);
    ASSERT_NE(fusion.GetCalibration(), nullptr);
    EXPECT_TRUE(fusion.GetCalibration()->CutDataList().empty());
    EXPECT_EQ(fusion.GetSelectedCutData(), nullptr);
    EXPECT_TRUE(fusion.FirstShots().empty());
}

TEST(OrbFusionEngine, PassThroughsWithoutTracker)
{
    OrbFusion fusion;
    EXPECT_TRUE(fusion.GetVolumeDigest().isEmpty());
    char* bytes = reinterpret_cast<char*>(1);
    EXPECT_EQ(fusion.GetVolumeDigestBytes(&bytes), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(fusion.GetCurrentPose(), (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    uint8_t image[4];
    EXPECT_FALSE(fusion.GetViewImage(image, false));
    EXPECT_FALSE(fusion.HasColorVolume());
}

} // namespace
