#pragma once
// Runs one remeshing engine and fans its step changes out to progress
// observers; observers ask it for cancel and for the engine's progress.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"

#include <memory>
#include <vector>

namespace fuhrmann_remeshing_property {

enum FuhrmannRemeshingAlgorithmStep : int {
    Preprocessing = 0,
    Cleaning = 1,
    Building = 2,
    ImprovingGrid = 3,
    Postprocessing = 4,
    Finished = 5,
};

enum FuhrmannRemeshingErrorType : int {
    NotRun = 0,
    Success = 1,
    EmptyMesh = 2,
    NonManifoldMesh = 3,
    InvalidVertexBudget = 4,
    RemeshingFailed = 5,
    IntersectionsRemain = 6,
    Canceled = 7,
};

class FuhrmannManager;

class IFuhrmannObserver {
public:
    IFuhrmannObserver() = default;
    IFuhrmannObserver(const IFuhrmannObserver&) = delete;
    IFuhrmannObserver& operator=(const IFuhrmannObserver&) = delete;
    // Removes every list entry of this observer from its manager.
    virtual ~IFuhrmannObserver();
    // Event 0: the engine entered a new step.
    virtual void OnEngineEvent(int event) = 0;
    virtual void SetOverallProgress(float) {}
    virtual void SetStepProgress(float) {}
    virtual void Reserved() {}
    virtual void OnStepStarted(FuhrmannRemeshingAlgorithmStep) {}
    // The manager is cancelling or going away: end all own activity.
    virtual void Stop() {}

    FuhrmannManager* manager = nullptr;
};

class FuhrmannManager {
public:
    enum Request : int {
        Cancel = 0,
        OverallProgress = 1,
        StepProgress = 2,
        CurrentStep = 3,
    };

    explicit FuhrmannManager(const RemeshingSettings& settings = RemeshingSettings());
    FuhrmannManager(const FuhrmannManager&) = delete;
    FuhrmannManager& operator=(const FuhrmannManager&) = delete;
    ~FuhrmannManager();

    FuhrmannRemeshing& Engine() { return *m_engine; }
    const std::vector<IFuhrmannObserver*>& Observers() const { return m_observers; }

    void AddObserver(IFuhrmannObserver* observer);
    void RemoveObserver(IFuhrmannObserver* observer);
    void NotifyObservers(int event);
    void HandleObserverRequest(int request, IFuhrmannObserver* observer);

private:
    std::unique_ptr<FuhrmannRemeshing> m_engine;
    std::vector<IFuhrmannObserver*> m_observers;
};

} // namespace fuhrmann_remeshing_property
