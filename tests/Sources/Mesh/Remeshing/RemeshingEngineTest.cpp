// The engine's phases end to end: states, progress marks seen by an
// observer, cancel from another thread, and remeshed surfaces checked for
// topology and closeness to the input.
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/Remeshing/RemeshingResultSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace fuhrmann_remeshing_property;
using namespace remeshing_test;

namespace {

// Holds plain copies of the engine's atomics, so a mark stays as it was when the engine moves on
// to its next step.
struct Mark {
    int step;
    float overall;
    float stepProgress;
};

// Records every step change as the engine stores it.
class RecordingObserver : public IFuhrmannObserver {
public:
    // Reads the engine through manager, so the observer has to be added to a manager before any
    // event arrives. The mark is stored before onEvent runs, which lets a test's hook block or
    // cancel without losing it. A nonzero event fails the assertion and returns early, with
    // neither a mark nor a hook call.
    void OnEngineEvent(int event) override
    {
        ASSERT_EQ(event, 0);
        const FuhrmannRemeshing& e = manager->Engine();
        marks.push_back({e.currentStep.load(), e.overallProgress.load(), e.stepProgress.load()});
        if (onEvent)
            onEvent();
    }
    void Stop() override { ++stops; }
    std::vector<Mark> marks;
    std::function<void()> onEvent;
    int stops = 0;
};

// Every engine in these tests gets its settings from here, so the expected marks, sample counts
// and step lists all hold for zero relaxation iterations.
RemeshingSettings NoRelaxation(bool removeSelfIntersections = false)
{
    RemeshingSettings settings;
    settings.relaxationIterations = 0;
    settings.removeSelfIntersections = removeSelfIntersections;
    return settings;
}

// Keeps the vertices and drops only the faces, which shows that EmptyMesh is decided by missing
// faces even when positions exist.
TriangleSoup EmptyFaces()
{
    TriangleSoup soup = Icosphere(1);
    soup.faces.clear();
    return soup;
}

} // namespace

TEST(RemeshingEngine, StatesOfRefusedCalls)
{
    {
        FuhrmannManager manager(NoRelaxation());
        FuhrmannRemeshing& engine = manager.Engine();
        engine.inputMesh = ToInputMesh(Icosphere(2));
        // The sphere itself is sound: NonManifoldMesh here is the answer to a Run without a
        // Prepare. The refusal does not stick, since the Prepare that follows succeeds and sets
        // the state to Success.
        EXPECT_FALSE(engine.Run(100)); // never prepared
        EXPECT_EQ(engine.state, NonManifoldMesh);
        ASSERT_TRUE(engine.Prepare());
        EXPECT_EQ(engine.state, Success);
        ASSERT_TRUE(engine.Run(200));
        // Taken after a good run, so the loop can show that a refused budget changes the state but
        // leaves the earlier result in place.
        const std::size_t faces = engine.workingMesh.Faces.size();
        for (int budget : {0, -5}) {
            EXPECT_FALSE(engine.Run(budget));
            EXPECT_EQ(engine.state, InvalidVertexBudget);
            EXPECT_EQ(engine.workingMesh.Faces.size(), faces);
        }
    }
    {
        FuhrmannRemeshing engine(NoRelaxation());
        engine.inputMesh = ToInputMesh(EmptyFaces());
        EXPECT_FALSE(engine.Prepare());
        EXPECT_EQ(engine.state, EmptyMesh);
        // After a failed Prepare the first reason is kept: Run reports EmptyMesh again, not the
        // NonManifoldMesh of an engine that was never prepared. Clean does not reset it either.
        EXPECT_FALSE(engine.Run(100));
        EXPECT_EQ(engine.state, EmptyMesh);
        engine.Clean();
        EXPECT_EQ(engine.state, EmptyMesh);
    }
    {
        FuhrmannRemeshing engine(NoRelaxation());
        engine.inputMesh = ToInputMesh(ThreeOnOneEdge());
        EXPECT_FALSE(engine.Prepare());
        EXPECT_EQ(engine.state, NonManifoldMesh);
    }
}

TEST(RemeshingEngine, ProgressMarksInOrder)
{
    FuhrmannManager manager(NoRelaxation());
    RecordingObserver observer;
    manager.AddObserver(&observer);
    FuhrmannRemeshing& engine = manager.Engine();
    engine.inputMesh = ToInputMesh(OpenCone(12));
    std::vector<float> stepMarks;
    // Sub-step marks are only stored; sample them at each notification and at the end.
    engine.Clean();
    ASSERT_TRUE(engine.Prepare());
    // Prepare ends with its step progress at 1, yet each mark below expects 0, because a step
    // resets this value before its observers are told.
    EXPECT_FLOAT_EQ(engine.stepProgress, 1.0f);
    ASSERT_TRUE(engine.Run(300));
    // One mark per step over all three calls, taken as the step starts. The overall value is
    // therefore where a step begins: Building starts at 0.16 and ImprovingGrid at 0.5, so building
    // covers 0.34 of the whole. No mark stands between ImprovingGrid and Finished because
    // self-intersection removal is off.
    const std::vector<Mark> expected = {
        {Cleaning, 0.0f, 0.0f}, {Preprocessing, 0.02f, 0.0f}, {Building, 0.16f, 0.0f},
        {ImprovingGrid, 0.5f, 0.0f}, {Finished, 1.0f, 0.0f}};
    // Has to be an ASSERT, since the loop indexes the recorded marks by the length of the expected
    // list.
    ASSERT_EQ(observer.marks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(observer.marks[i].step, expected[i].step) << i;
        EXPECT_FLOAT_EQ(observer.marks[i].overall, expected[i].overall) << i;
        EXPECT_FLOAT_EQ(observer.marks[i].stepProgress, expected[i].stepProgress) << i;
    }
}

TEST(RemeshingEngine, BuildingStepProgressRisesThroughItsMarks)
{
    FuhrmannRemeshing engine(NoRelaxation());
    engine.inputMesh = ToInputMesh(Icosphere(2));
    ASSERT_TRUE(engine.Prepare());
    // Every value the engine stores while it builds, on the thread that stores it.
    std::vector<float> seen;
    // The filter goes by the step number at the time of the store. A step's opening 0 is stored
    // before its number changes, so Building's own 0 is left out and the first value seen is 0.05.
    engine.stepProgress.onStore = [&](float v) {
        if (engine.currentStep.load() == Building)
            seen.push_back(v);
    };
    ASSERT_TRUE(engine.Run(5000));
    // The hook refers to the local vector, which is destroyed before the engine, so it is taken
    // off once Run is over.
    engine.stepProgress.onStore = nullptr;
    // The next step's start is stored before its step number.
    ASSERT_FALSE(seen.empty());
    // This 0 belongs to the following step but was stored while Building was still current. Left
    // in, it would break both the rising check and the check of the last value.
    if (seen.back() == 0.0f)
        seen.pop_back();
    // Budget split, interior and feature samples, triangulation, topology,
    // edge links and flips, then the removal of the input vertices up to 1.
    const std::vector<float> marks = {0.05f, 0.10f, 0.12f, 0.15f, 0.17f, 0.25f, 0.3f};
    // Strictly greater: at least one store must follow 0.3, so the removal of input vertices has
    // to report progress of its own.
    ASSERT_GT(seen.size(), marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i], marks[i]) << i;
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << i;
    EXPECT_LE(seen.back(), 1.0f);
    EXPECT_GE(seen.back(), 0.99f);
}

TEST(RemeshingEngine, SelfIntersectionStepReportedOnlyWhenOn)
{
    for (bool on : {false, true}) {
        FuhrmannManager manager(NoRelaxation(on));
        RecordingObserver observer;
        manager.AddObserver(&observer);
        QStringList log;
        *manager.Engine().settings.log = [&](const QString& text) { log << text; };
        manager.Engine().inputMesh = ToInputMesh(Icosphere(2));
        ASSERT_TRUE(manager.Engine().Prepare());
        // Drops what Prepare reported, so the lists below hold the steps of Run alone.
        observer.marks.clear();
        ASSERT_TRUE(manager.Engine().Run(500));
        std::vector<int> steps;
        std::vector<float> overall;
        for (const Mark& m : observer.marks) {
            steps.push_back(m.step);
            overall.push_back(m.overall);
        }
        if (on) {
            // Step 4 is the self-intersection step. It appears only in this branch; with the
            // setting off the numbers jump from 3 to 5.
            EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5}));
            EXPECT_EQ(log, QStringList{"Successfully removed all self-intersections"});
            // After this step the vertices carry no sampling data any more: density 0, no input
            // face, no feature flag, and an empty link table. Code that runs later cannot rely on
            // them.
            for (const auto& v : manager.Engine().workingMesh.Vertices) {
                EXPECT_EQ(v.density, 0.0f);
                EXPECT_EQ(v.position.face, -1);
                EXPECT_FALSE(v.feature);
            }
            EXPECT_TRUE(manager.Engine().workingMesh.VertexLinksTable.empty());
        } else {
            EXPECT_EQ(steps, (std::vector<int>{2, 3, 5}));
            EXPECT_EQ(overall, (std::vector<float>{0.16f, 0.5f, 1.0f}));
            EXPECT_TRUE(log.isEmpty());
        }
    }
}

TEST(RemeshingEngine, IntersectionsThatRemainGiveStateSixAndAMesh)
{
    // Two spheres pushed into each other: the remeshed union cuts itself.
    TriangleSoup a = Icosphere(2);
    TriangleSoup both = a;
    const float shift = 0.3f;
    const int budget = 2000;
    // Offset for the second sphere's face indices. Icosphere(2) has 162 vertices, so index 0 of
    // the copy becomes 162 and the two spheres share no vertex.
    const int base = static_cast<int>(a.vertices.size());
    for (auto p : a.vertices)
        both.vertices.push_back({p[0] + shift, p[1] + 0.3f * shift, p[2] + 0.2f * shift});
    for (const auto& f : a.faces)
        both.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
    FuhrmannRemeshing engine(NoRelaxation(true));
    QStringList log;
    *engine.settings.log = [&](const QString& text) { log << text; };
    engine.inputMesh = ToInputMesh(both);
    // Succeeds because each sphere is manifold by itself; that they cut each other is no matter of
    // topology.
    ASSERT_TRUE(engine.Prepare());
    // A false return does not mean that there is no result here: the state tells this case apart,
    // and the working mesh is still filled.
    EXPECT_FALSE(engine.Run(budget));
    EXPECT_EQ(engine.state, IntersectionsRemain);
    EXPECT_EQ(log, QStringList{"Some intersections could not be removed"});
    EXPECT_FALSE(engine.workingMesh.Faces.empty());
}

TEST(RemeshingEngine, CancelFromAnotherThreadStopsRun)
{
    FuhrmannManager manager(NoRelaxation());
    RecordingObserver observer;
    manager.AddObserver(&observer);
    FuhrmannRemeshing& engine = manager.Engine();
    engine.inputMesh = ToInputMesh(Icosphere(3));
    ASSERT_TRUE(engine.Prepare());
    // The building step starts; a GUI-like thread cancels while the worker waits for it.
    std::mutex mutex;
    std::condition_variable cv;
    bool cancelledFlag = false;
    // Runs inside the engine's notification and holds Run there until the cancel has been
    // delivered. The cancel thus falls at the start of Building every time, not at a moment that
    // depends on thread timing.
    observer.onEvent = [&] {
        if (engine.currentStep != Building)
            return;
        std::thread gui([&] {
            // Must return while the worker is still inside its notification. If this request
            // waited for Run to end, both threads would wait for each other.
            manager.HandleObserverRequest(FuhrmannManager::Cancel, &observer);
            std::lock_guard<std::mutex> lock(mutex);
            cancelledFlag = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // The flag is tested under the mutex, so a cancel that finishes before this wait begins is
        // not missed.
        cv.wait(lock, [&] { return cancelledFlag; });
        lock.unlock();
        gui.join();
    };
    EXPECT_FALSE(engine.Run(20000));
    EXPECT_EQ(engine.state, Canceled);
    EXPECT_EQ(observer.stops, 1);
    // Canceled is final for this engine: neither a new Prepare nor a new Run gets it going again.
    EXPECT_FALSE(engine.Prepare());
    EXPECT_FALSE(engine.Run(100));
    EXPECT_EQ(engine.state, Canceled);
}

namespace {

struct RemeshCase {
    const char* name;
    TriangleSoup soup;
    int budget;
};

// Remeshes once and compares the result with the input. The stride is handed on to
// MaxDistanceToSurface and has no effect on the other checks.
void ExpectGoodRemesh(const TriangleSoup& input, int budget, int stride)
{
    FuhrmannRemeshing engine(NoRelaxation());
    engine.inputMesh = ToInputMesh(input);
    const TopologyCounts before = CountTopology(input);
    ASSERT_TRUE(engine.Prepare());
    ASSERT_TRUE(engine.Run(budget));
    EXPECT_EQ(engine.interiorSampleCount + engine.featureSampleCount, budget);
    const TriangleSoup result = SoupOf(engine.workingMesh);
    ASSERT_FALSE(result.faces.empty());

    // Feeds the result back in as an input mesh, so the checked topology build also rejects edges
    // and vertices that are not manifold.
    RemeshingInputMesh check = ToInputMesh(result);
    EXPECT_TRUE(check.BuildTopology(true));
    const TopologyCounts after = CountTopology(result);
    EXPECT_EQ(after.euler, before.euler);
    EXPECT_EQ(after.boundaryLoops, before.boundaryLoops);

    // Every sample survives; each other vertex is an input vertex that stayed.
    // (A boundary sample may sit exactly on an input vertex, so positions
    // alone cannot tell the two apart.)
    std::set<std::array<float, 3>> inputPositions(input.vertices.begin(), input.vertices.end());
    int atInputPositions = 0;
    for (const auto& p : result.vertices)
        atInputPositions += inputPositions.count(p) ? 1 : 0;
    // Vertices beyond the budget are input vertices that stayed. With a budget of 2000 and 2003
    // result vertices, kept is 3, and at least 3 vertices must match an input position exactly.
    // The match may be larger because of samples that coincide with input vertices, hence an upper
    // limit and not equality.
    const int kept = static_cast<int>(result.vertices.size()) - budget;
    EXPECT_GE(kept, 0);
    EXPECT_LE(kept, atInputPositions);
    // The tolerance scales with the bounding box diagonal, so one factor serves shapes of any
    // size.
    EXPECT_LE(MaxDistanceToSurface(result, input, stride), 1e-5 * BoxDiagonal(input));
}

} // namespace

TEST(RemeshingEngine, RemeshedSurfacesKeepTopologyAndLieOnTheInput)
{
    // Three different topologies: a closed sphere (Euler number 2), a torus (0) and an open cone
    // with a border loop (1).
    const std::vector<std::pair<const char*, TriangleSoup>> shapes = {
        {"icosphere", Icosphere(3)}, {"torus", Torus(24, 12)}, {"cone", OpenCone(24)}};
    for (const auto& shape : shapes)
        for (int budget : {2000, 20000}) {
            SCOPED_TRACE(std::string(shape.first) + " " + std::to_string(budget));
            ExpectGoodRemesh(shape.second, budget, budget > 2000 ? 7 : 1);
        }
}

TEST(RemeshingEngine, RemeshedBunnyKeepsTopologyAndLiesOnTheInput)
{
    const std::string path = cgaldemo::Unpack("data/meshes/bunny00.off");
    ASSERT_FALSE(path.empty()) << "CGAL demo data missing";
    const TriangleSoup bunny = ReadOff(path);
    ASSERT_FALSE(bunny.faces.empty());
    for (int budget : {2000, 20000}) {
        SCOPED_TRACE(budget);
        // The stride grows with the budget: 50 for 2000 and 500 for 20000.
        ExpectGoodRemesh(bunny, budget, budget / 40);
    }
}
