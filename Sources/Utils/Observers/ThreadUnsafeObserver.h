#pragma once

#include <list>
#include <memory>
#include <vector>

namespace vutil {

// A list of observers of the interface T, held weakly: an observer that has
// been destroyed simply stops receiving calls and nothing has to unregister
// before it dies. Entries are not unique; an observer added twice is called
// twice. Entries whose observer has expired are dropped the next time the
// list is added to, removed from or notified, so a long-lived subject does
// not collect dead entries. No lock: use it from one thread only.
template <class T>
class ThreadUnsafeObserver
{
public:
    using WeakObserver = std::weak_ptr<T>;

    ThreadUnsafeObserver() = default;
    virtual ~ThreadUnsafeObserver() = default;

    // Appends the observer when it is alive; an expired pointer is ignored.
    virtual void Add(WeakObserver observer) { AddTo(m_observers, observer); }
    // Erases the first entry that refers to the same live object.
    virtual void Remove(WeakObserver observer) { RemoveFrom(m_observers, observer); }
    virtual void Clear() { m_observers.clear(); }

    // Calls method(value) on every live observer in list order. The live
    // observers are taken first, so a callback may add, remove or clear
    // entries of this list; the observers present when the call began are
    // the ones notified.
    template <class Arg, class Value>
    void Notify(void (T::*method)(Arg), const Value& value)
    {
        CallEach(TakeLive(m_observers), method, value);
    }

protected:
    using List = std::list<WeakObserver>;
    using LiveObservers = std::vector<std::shared_ptr<T>>;

    static void AddTo(List& list, const WeakObserver& observer)
    {
        if (observer.expired())
            return;
        PruneExpired(list);
        list.push_back(observer);
    }

    static void RemoveFrom(List& list, const WeakObserver& observer)
    {
        const std::shared_ptr<T> target = observer.lock();
        if (!target)
            return;
        for (auto it = list.begin(); it != list.end();) {
            const std::shared_ptr<T> entry = it->lock();
            if (!entry) {
                it = list.erase(it);
                continue;
            }
            if (entry.get() == target.get()) {
                list.erase(it);
                return;
            }
            ++it;
        }
    }

    // Strong references to the live observers in list order; expired
    // entries are erased on the way.
    static LiveObservers TakeLive(List& list)
    {
        LiveObservers live;
        live.reserve(list.size());
        for (auto it = list.begin(); it != list.end();) {
            if (std::shared_ptr<T> entry = it->lock()) {
                live.push_back(std::move(entry));
                ++it;
            } else {
                it = list.erase(it);
            }
        }
        return live;
    }

    // Each strong reference is released right after its own call, so the
    // notification keeps no observer alive longer than it must.
    template <class Arg, class Value>
    static void CallEach(LiveObservers live, void (T::*method)(Arg), const Value& value)
    {
        for (std::shared_ptr<T>& observer : live) {
            ((*observer).*method)(value);
            observer.reset();
        }
    }

    static void PruneExpired(List& list)
    {
        list.remove_if([](const WeakObserver& entry) { return entry.expired(); });
    }

private:
    List m_observers;
};

} // namespace vutil
