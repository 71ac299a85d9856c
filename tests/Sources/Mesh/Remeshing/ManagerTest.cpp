// The manager's observer list: stops on destruction and cancel, removal of
// every entry, and requests answered from the engine.
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace fuhrmann_remeshing_property;

namespace {

// Appends each callback to a shared string as the observer's name and the event, so one comparison
// checks the calls, their arguments and their order across observers. The log is held by pointer
// and must outlive the observer, which is why each test declares it first.
class LoggingObserver : public IFuhrmannObserver {
public:
    LoggingObserver(std::string name, std::string* log) : m_name(std::move(name)), m_log(log) {}
    void OnEngineEvent(int event) override { *m_log += m_name + ":event" + std::to_string(event) + " "; }
    // std::to_string prints a float with six decimals, so 0.5 is logged as 0.500000.
    void SetOverallProgress(float f) override { *m_log += m_name + ":overall" + std::to_string(f) + " "; }
    void SetStepProgress(float f) override { *m_log += m_name + ":step" + std::to_string(f) + " "; }
    void OnStepStarted(FuhrmannRemeshingAlgorithmStep s) override
    {
        *m_log += m_name + ":started" + std::to_string(s) + " ";
    }
    // The suffix appears only if the engine's flag is already up when Stop arrives. A plain
    // "a:stop" from an attached observer therefore shows that it was stopped before the flag was
    // set.
    void Stop() override
    {
        *m_log += m_name + ":stop" + (manager && manager->Engine().cancelled ? "(cancelled)" : "") + " ";
    }

private:
    std::string m_name;
    std::string* m_log;
};

} // namespace

TEST(RemeshingManager, DestroyedManagerStopsAndDetachesItsObservers)
{
    std::string log;
    LoggingObserver observer("a", &log);
    {
        FuhrmannManager manager;
        EXPECT_EQ(manager.Engine().manager, &manager);
        manager.AddObserver(&observer);
        // A null observer is ignored, so the count below stays at one.
        manager.AddObserver(nullptr);
        EXPECT_EQ(manager.Observers().size(), 1u);
        EXPECT_EQ(observer.manager, &manager);
    }
    EXPECT_EQ(log, "a:stop ");
    // The observer outlives the manager here, so a pointer left in place would dangle.
    EXPECT_EQ(observer.manager, nullptr);
}

TEST(RemeshingManager, ObserverAddedTwiceIsStoppedTwiceAndRemovedWhole)
{
    std::string log;
    FuhrmannManager manager;
    LoggingObserver other("b", &log);
    {
        LoggingObserver twice("a", &log);
        manager.AddObserver(&twice);
        manager.AddObserver(&other);
        manager.AddObserver(&twice);
        // The list is a, b, a, and cancelling stops one entry at a time, so a is stopped twice.
        manager.HandleObserverRequest(FuhrmannManager::Cancel, &twice);
        EXPECT_EQ(log, "a:stop b:stop a:stop ");
        EXPECT_EQ(manager.Engine().state, Canceled);
        EXPECT_TRUE(manager.Engine().cancelled);
    }
    // Destroying the observer must take out both of its entries. One left behind would make the
    // next notification call a dead object.
    ASSERT_EQ(manager.Observers().size(), 1u);
    EXPECT_EQ(manager.Observers()[0], &other);
    log.clear();
    manager.NotifyObservers(0);
    EXPECT_EQ(log, "b:event0 ");
}

TEST(RemeshingManager, RequestsAnswerFromTheEngine)
{
    std::string log;
    FuhrmannManager manager;
    LoggingObserver a("a", &log), b("b", &log);
    manager.AddObserver(&a);
    manager.AddObserver(&b);
    manager.Engine().overallProgress = 0.5f;
    manager.Engine().stepProgress = 0.25f;
    manager.Engine().currentStep = ImprovingGrid;
    // Only the observer that asks gets the answer, so each request adds one entry to the log.
    manager.HandleObserverRequest(FuhrmannManager::OverallProgress, &b);
    manager.HandleObserverRequest(FuhrmannManager::StepProgress, &a);
    manager.HandleObserverRequest(FuhrmannManager::CurrentStep, &b);
    // These request codes have no effect: the log, the flag and the state checked below stay as
    // they were.
    for (int ignored : {4, 5, -1})
        manager.HandleObserverRequest(ignored, &a);
    EXPECT_EQ(log, "b:overall0.500000 a:step0.250000 b:started3 ");
    EXPECT_FALSE(manager.Engine().cancelled);
    // Nothing in this test sets the state, so this is the one a new engine starts with.
    EXPECT_EQ(manager.Engine().state, NonManifoldMesh);
}

TEST(RemeshingManager, CancelStopsObserversInOrderBeforeTheFlag)
{
    std::string log;
    FuhrmannManager manager;
    LoggingObserver a("a", &log), b("b", &log);
    manager.AddObserver(&a);
    manager.AddObserver(&b);
    // The request comes from b, yet a is stopped first: the order is that of adding.
    manager.HandleObserverRequest(FuhrmannManager::Cancel, &b);
    EXPECT_EQ(log, "a:stop b:stop ");
    EXPECT_TRUE(manager.Engine().cancelled);
    EXPECT_EQ(manager.Engine().state, Canceled);
}
