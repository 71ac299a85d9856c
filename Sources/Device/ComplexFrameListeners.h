#pragma once

#include <algorithm>
#include <vector>

class IComplexFrameListener;

// The listener list Intel devices keep for their complex frames; callers
// hold the device's own lock around these.
namespace complexframes {

// Appends the listener, or puts it first when append is false (the one that
// was first then goes last).
inline void AddListener(std::vector<IComplexFrameListener*>& listeners, IComplexFrameListener* listener,
                        bool append)
{
    if (!listener)
        return;
    listeners.push_back(listener);
    if (!append)
        std::swap(listeners.front(), listeners.back());
}

// Removes the last entry of the listener; the order of the others may change.
inline void RemoveListener(std::vector<IComplexFrameListener*>& listeners, IComplexFrameListener* listener)
{
    for (size_t i = listeners.size(); i-- > 0;) {
        if (listeners[i] == listener) {
            listeners[i] = listeners.back();
            listeners.pop_back();
            return;
        }
    }
}

} // namespace complexframes
