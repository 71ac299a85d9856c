/*
 * Keeps weak references to listeners in one vector guarded by one mutex and raises events on those
 * that can still be locked. Add and Remove edit the vector, while ForEach and Alive turn its
 * entries into shared pointers for as long as they are needed. An expired entry is passed over but
 * stays in place and still counts in EntryCount.
 */
#include "Sources/Utils/Network/NetworkListenerList.h"

#include <algorithm>

void NetworkListenerList::Add(const std::shared_ptr<INetworkListener>& listener)
{
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(listener);
}

void NetworkListenerList::Remove(const std::shared_ptr<INetworkListener>& listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compared by owner, so an entry can be matched even once it expired.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const std::weak_ptr<INetworkListener>& weak) {
        // When neither owner orders before the other, both pointers share one control block. The
        // test needs no lock() on the weak pointer.
        return !weak.owner_before(listener) && !listener.owner_before(weak);
    });
    if (found != m_entries.end())
        m_entries.erase(found);
}

void NetworkListenerList::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

void NetworkListenerList::ForEach(const std::function<void(INetworkListener&)>& event) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::weak_ptr<INetworkListener>& weak : m_entries) {
        // The shared pointer made here keeps the listener alive until its callback returns, even
        // if its last other owner lets go meanwhile.
        if (std::shared_ptr<INetworkListener> listener = weak.lock())
            event(*listener);
    }
}

std::vector<std::shared_ptr<INetworkListener>> NetworkListenerList::Alive() const
{
    std::vector<std::shared_ptr<INetworkListener>> alive;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::weak_ptr<INetworkListener>& weak : m_entries) {
        if (std::shared_ptr<INetworkListener> listener = weak.lock())
            alive.push_back(std::move(listener));
    }
    return alive;
}

std::size_t NetworkListenerList::EntryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}
