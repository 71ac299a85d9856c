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

    // owner names who installed the callback (null: nobody in particular),
    // so that an owner can later remove only what is still its own.
    void Set(Function function, const void* owner = nullptr)
    {
        std::unique_lock<std::shared_timed_mutex> exclusive(m_lock);
        m_function = std::move(function);
        m_owner = m_function ? owner : nullptr;
    }

    // Empties the slot when owner installed what it holds.
    void ResetIfOwner(const void* owner)
    {
        std::unique_lock<std::shared_timed_mutex> exclusive(m_lock);
        if (owner && m_owner == owner) {
            m_function = nullptr;
            m_owner = nullptr;
        }
    }

    void Call(Args... args) const
    {
        std::shared_lock<std::shared_timed_mutex> shared(m_lock);
        if (m_function)
            m_function(std::forward<Args>(args)...);
    }

private:
    Function m_function;
    const void* m_owner = nullptr;
    mutable std::shared_timed_mutex m_lock;
};

} // namespace canon
