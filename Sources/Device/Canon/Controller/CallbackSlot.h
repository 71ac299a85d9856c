#pragma once

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace canon {

// A callback the owner installs. Calls run under the shared lock, so
// replacing or emptying the slot waits for the calls running in it.
template <typename... Args>
class CallbackSlot
{
public:
    using Function = std::function<void(Args...)>;

    void Set(Function function)
    {
        std::unique_lock<std::shared_timed_mutex> exclusive(m_lock);
        m_function = std::move(function);
    }

    void Call(Args... args) const
    {
        std::shared_lock<std::shared_timed_mutex> shared(m_lock);
        if (m_function)
            m_function(std::forward<Args>(args)...);
    }

private:
    Function m_function;
    mutable std::shared_timed_mutex m_lock;
};

} // namespace canon
