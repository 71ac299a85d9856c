#include "widgets/waiting/WaitingDialogService.h"

#include "widgets/waiting/WaitingDialogPresenter.h"

#include <QCoreApplication>
#include <QThread>

#include <vector>

// The presenter's delegate: hands a cancel on to the observers.
class WaitingDialogPresenterDelegate : public IWaitingDialogPresenterDelegate
{
public:
    explicit WaitingDialogPresenterDelegate(WaitingDialogService* service) : m_service(service) {}
    void OnCanceled() override { m_service->NotifyCanceled(); }

private:
    WaitingDialogService* m_service;
};

WaitingDialogService& WaitingDialogService::Instance()
{
    // Never destroyed: workers may still ask while statics are torn down.
    // Its widget part goes with the application (DestroyPresenterAtExit).
    static WaitingDialogService* const service = new WaitingDialogService;
    return *service;
}

WaitingDialogService::WaitingDialogService()
    : m_delegate(std::make_shared<WaitingDialogPresenterDelegate>(this))
{
}

WaitingDialogPresenter* WaitingDialogService::PresenterLocked()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (m_presenter || m_applicationGone || !application)
        return m_presenter;
    m_presenter = new WaitingDialogPresenter(m_delegate);
    // Made on a worker, it moves to the GUI thread, where its queued slots
    // and its dialogs must run.
    if (m_presenter->thread() != application->thread())
        m_presenter->moveToThread(application->thread());
    qAddPostRoutine(&WaitingDialogService::DestroyPresenterAtExit);
    return m_presenter;
}

WaitingDialogPresenter* WaitingDialogService::Presenter()
{
    std::lock_guard<std::mutex> lock(m_presenterMutex);
    return PresenterLocked();
}

// Runs while the application object is being destroyed, on its thread, when
// widgets can still be deleted.
void WaitingDialogService::DestroyPresenterAtExit()
{
    WaitingDialogService& service = Instance();
    WaitingDialogPresenter* presenter = nullptr;
    {
        std::lock_guard<std::mutex> lock(service.m_presenterMutex);
        presenter = std::exchange(service.m_presenter, nullptr);
        service.m_applicationGone = true;
    }
    delete presenter;
}

// The emit happens under the lock, so the presenter cannot be destroyed
// meanwhile; a queued emit only posts an event. The lock also keeps each
// show's count and its posted event together, in one order for all threads.
void WaitingDialogService::ShowDialog()
{
    std::lock_guard<std::mutex> lock(m_presenterMutex);
    if (WaitingDialogPresenter* presenter = PresenterLocked())
        presenter->AskToShow();
}

void WaitingDialogService::HideDialog()
{
    std::lock_guard<std::mutex> lock(m_presenterMutex);
    if (WaitingDialogPresenter* presenter = PresenterLocked())
        emit presenter->SignalHideDialog();
}

void WaitingDialogService::AddObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer)
{
    if (observer.expired())
        return;
    std::lock_guard<std::mutex> lock(m_observerMutex);
    m_observers.remove_if([](const auto& entry) { return entry.expired(); });
    m_observers.push_back(observer);
}

void WaitingDialogService::RemoveObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer)
{
    const std::shared_ptr<IWaitingConnectionInteractorObserver> target = observer.lock();
    std::lock_guard<std::mutex> lock(m_observerMutex);
    m_observers.remove_if([&target](const auto& entry) {
        const auto live = entry.lock();
        return !live || live == target;
    });
}

void WaitingDialogService::NotifyCanceled()
{
    std::vector<std::shared_ptr<IWaitingConnectionInteractorObserver>> live;
    {
        std::lock_guard<std::mutex> lock(m_observerMutex);
        for (auto it = m_observers.begin(); it != m_observers.end();) {
            if (auto observer = it->lock()) {
                live.push_back(std::move(observer));
                ++it;
            } else {
                it = m_observers.erase(it);
            }
        }
    }
    for (const auto& observer : live)
        observer->OnCanceled();
}

void ShowWaitingDialog()
{
    WaitingDialogService::Instance().ShowDialog();
}

void HideWaitingDialog()
{
    WaitingDialogService::Instance().HideDialog();
}

void AddWaitingDialogObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer)
{
    WaitingDialogService::Instance().AddObserver(observer);
}

void RemoveWaitingDialogObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer)
{
    WaitingDialogService::Instance().RemoveObserver(observer);
}
