/*
 * Links one owned engine to a list of observers it does not own, with back pointers on both sides
 * so that either may be destroyed first. Events go out to the whole list, while progress requests
 * are answered by calling back the observer that asked.
 */
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"

#include <algorithm>

namespace fuhrmann_remeshing_property {

IFuhrmannObserver::~IFuhrmannObserver()
{
    if (manager)
        manager->RemoveObserver(this);
}

FuhrmannManager::FuhrmannManager(const RemeshingSettings& settings)
    : m_engine(std::make_unique<FuhrmannRemeshing>(settings))
{
    m_engine->manager = this;
}

FuhrmannManager::~FuhrmannManager()
{
    // Copied: an observer's Stop may not touch the list, but be safe anyway.
    const std::vector<IFuhrmannObserver*> observers = m_observers;
    for (IFuhrmannObserver* observer : observers) {
        observer->Stop();
        // Keeps the observer's destructor from calling into a manager that is gone.
        observer->manager = nullptr;
    }
    m_observers.clear();
    m_engine.reset();
}

void FuhrmannManager::AddObserver(IFuhrmannObserver* observer)
{
    if (!observer)
        return;
    m_observers.push_back(observer);
    observer->manager = this;
}

void FuhrmannManager::RemoveObserver(IFuhrmannObserver* observer)
{
    // Drops every entry of a repeatedly added observer; an unknown one changes nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void FuhrmannManager::NotifyObservers(int event)
{
    // Walks the live list, so a handler must not add or remove observers.
    for (IFuhrmannObserver* observer : m_observers)
        observer->OnEngineEvent(event);
}

void FuhrmannManager::HandleObserverRequest(int request, IFuhrmannObserver* observer)
{
    switch (request) {
    case Cancel:
        for (IFuhrmannObserver* o : m_observers)
            o->Stop();
        // Only raises a flag, which the engine's removal rounds test before each round; nothing
        // here waits for the engine to stop.
        m_engine->cancelled.exchange(true);
        m_engine->state.exchange(Canceled);
        break;
    case OverallProgress:
        if (observer)
            observer->SetOverallProgress(m_engine->overallProgress.load());
        break;
    case StepProgress:
        if (observer)
            observer->SetStepProgress(m_engine->stepProgress.load());
        break;
    case CurrentStep:
        if (observer)
            observer->OnStepStarted(static_cast<FuhrmannRemeshingAlgorithmStep>(m_engine->currentStep.load()));
        break;
    default:
        break;
    }
}

} // namespace fuhrmann_remeshing_property
