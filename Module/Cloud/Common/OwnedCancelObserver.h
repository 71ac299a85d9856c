#pragma once

#include "Module/Cloud/Common/IWaitingConnectionInteractorObserver.h"

#include <mutex>

// A cancel observer of the waiting-for-connection dialog that cancels its
// owner (Owner::Cancel). The dialog may hold the observer while it tells it,
// after the owner has unregistered it: the owner detaches it first, and a
// cancel reaches the owner only while it is attached.
template <typename Owner>
class OwnedCancelObserver : public IWaitingConnectionInteractorObserver
{
public:
    explicit OwnedCancelObserver(Owner* owner) : m_owner(owner) {}
    void OnCanceled() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_owner)
            m_owner->Cancel();
    }
    void Detach()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_owner = nullptr;
    }

private:
    std::mutex m_mutex;
    Owner* m_owner;
};
