#pragma once

#include "Sources/Utils/Observers/ThreadUnsafeObserver.h"

#include <mutex>

namespace vutil {

// The observer list for subjects shared between threads: any thread may add,
// remove, clear or notify. The list is guarded by a plain mutex, but the
// observers are called after it has been released, so a callback may add,
// remove or clear entries of the same list (even itself) without a deadlock,
// and a slow observer does not hold up other threads' list operations.
// Each observer is kept alive by a strong reference for its own call.
template <class T>
class ThreadSafeObserver : public ThreadUnsafeObserver<T>
{
    using Base = ThreadUnsafeObserver<T>;

public:
    using typename Base::WeakObserver;

    ThreadSafeObserver() = default;
    ~ThreadSafeObserver() override = default;
    ThreadSafeObserver(const ThreadSafeObserver&) = delete;
    ThreadSafeObserver& operator=(const ThreadSafeObserver&) = delete;

    void Add(WeakObserver observer) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Base::AddTo(m_observers, observer);
    }

    void Remove(WeakObserver observer) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Base::RemoveFrom(m_observers, observer);
    }

    void Clear() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observers.clear();
    }

    // Calls method(value) on every observer alive when the call began, in
    // list order, on the calling thread and outside the mutex.
    template <class Arg, class Value>
    void Notify(void (T::*method)(Arg), const Value& value)
    {
        typename Base::LiveObservers live;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            live = Base::TakeLive(m_observers);
        }
        Base::CallEach(std::move(live), method, value);
    }

    // As Notify, for calls that are more than one method with one argument:
    // call(observer) on every observer alive when the call began.
    template <class Call>
    void ForEachLive(Call&& call)
    {
        typename Base::LiveObservers live;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            live = Base::TakeLive(m_observers);
        }
        for (std::shared_ptr<T>& observer : live) {
            call(*observer);
            observer.reset();
        }
    }

private:
    std::mutex m_mutex;
    typename Base::List m_observers;
};

} // namespace vutil
