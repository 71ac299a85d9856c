#pragma once

#include <functional>
#include <utility>
#include <vector>

// A list of callbacks of one signature, notified in the order they were
// added. No lock: the owner adds, clears and notifies on one thread.
template <typename Signature>
class ThreadUnsafeFunctionalObserver
{
public:
    using Callback = std::function<Signature>;

    ThreadUnsafeFunctionalObserver() = default;
    ThreadUnsafeFunctionalObserver(const ThreadUnsafeFunctionalObserver&) = default;
    ThreadUnsafeFunctionalObserver& operator=(const ThreadUnsafeFunctionalObserver&) = default;
    virtual ~ThreadUnsafeFunctionalObserver() = default;

    // Appends at the end; an empty callable would only throw when told, so
    // it is not kept.
    virtual void Add(Callback callback)
    {
        if (callback)
            m_callbacks.push_back(std::move(callback));
    }
    virtual void Clear() { m_callbacks.clear(); }

    template <typename... Args>
    void Notify(Args&&... args) const
    {
        // A copy: a callback may add or clear while being told.
        const auto callbacks = m_callbacks;
        for (const Callback& callback : callbacks)
            callback(args...);
    }
    size_t Count() const { return m_callbacks.size(); }

private:
    std::vector<Callback> m_callbacks;
};
