#pragma once

#include "Sources/Utils/Network/NetListeners.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The listeners one connection raises its events on. Only weak references
// are kept, so a screen that goes away simply stops hearing; its expired
// entry stays until Clear, which the connection calls when it closes.
// Each event walks the list in registration order under the list's mutex,
// so a callback must not register or remove listeners of the same list.
class NetworkListenerList
{
public:
    // An empty pointer is ignored; the same listener may be added twice
    // and then hears every event twice.
    void Add(const std::shared_ptr<INetworkListener>& listener);
    // Drops the first entry of the same object, expired or not.
    void Remove(const std::shared_ptr<INetworkListener>& listener);
    void Clear();
    // Calls the event on every listener still alive, skipping expired ones.
    void ForEach(const std::function<void(INetworkListener&)>& event) const;
    // The live listeners, in registration order.
    std::vector<std::shared_ptr<INetworkListener>> Alive() const;
    // Every entry, expired ones included.
    std::size_t EntryCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::weak_ptr<INetworkListener>> m_entries;
};
