#pragma once

#include "widgets/waiting/IWaitingConnectionInteractorObserver.h"

#include <list>
#include <memory>
#include <mutex>

class WaitingDialogPresenter;
class WaitingDialogPresenterDelegate;

// The waiting-for-connection service: one process-wide presenter on the GUI
// thread and the cancel observers of the network services. Any thread may
// call the free functions below.
void ShowWaitingDialog();
void HideWaitingDialog();
// Observers are held weakly; an expired one is skipped and dropped.
void AddWaitingDialogObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer);
// Removes every entry that refers to the observer.
void RemoveWaitingDialogObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer);

class WaitingDialogService
{
public:
    // Created on first use, thread-safely. Its presenter is made once an
    // application exists and always lives on the GUI thread, whichever
    // thread asked first; it is destroyed with the application, after
    // which show and hide do nothing.
    static WaitingDialogService& Instance();

    // Null before an application exists and after it has gone.
    WaitingDialogPresenter* Presenter();

    void ShowDialog();
    void HideDialog();
    void AddObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer);
    void RemoveObserver(const std::weak_ptr<IWaitingConnectionInteractorObserver>& observer);
    // Calls OnCanceled of every live observer, in registration order,
    // outside the list's mutex: an observer may add or remove observers,
    // itself included, from its call.
    void NotifyCanceled();

private:
    WaitingDialogService();
    WaitingDialogService(const WaitingDialogService&) = delete;
    WaitingDialogService& operator=(const WaitingDialogService&) = delete;

    // Under m_presenterMutex.
    WaitingDialogPresenter* PresenterLocked();
    static void DestroyPresenterAtExit();

    std::shared_ptr<WaitingDialogPresenterDelegate> m_delegate;
    std::mutex m_presenterMutex;
    WaitingDialogPresenter* m_presenter = nullptr;
    bool m_applicationGone = false;
    std::mutex m_observerMutex;
    std::list<std::weak_ptr<IWaitingConnectionInteractorObserver>> m_observers;
};
