#pragma once

#include "Sources/Utils/Tasks/Task.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace vexathread {

// Runs one task on the GUI thread and blocks the calling worker until it has
// run; on the GUI thread itself (or without an application object) the task
// runs at once. Made on the caller's stack for one Execute and destroyed
// right after it; concurrent Execute calls on one object run one after the
// other.
//
// A worker must call Execute only while the GUI thread's event loop runs:
// before it starts or after it has ended the worker would wait for ever.
//
// The queued call is delivered through the application object, not through
// this object: the caller destroys this object as soon as Execute returns,
// and Qt's bookkeeping around a slot call must never touch an object that
// another thread may already have destroyed. OnExecute's wake-up of the
// waiter is therefore its last use of this object.
class ImplementationInMainThread : public QObject
{
    Q_OBJECT

public:
    ImplementationInMainThread();
    ~ImplementationInMainThread() override;

    // True without an application object or on the application's thread.
    static bool IsMainThread();

    template <class T>
    T Execute(std::shared_ptr<ITaskWithGet<T>> task)
    {
        std::lock_guard<std::mutex> call(m_callLock);
        Dispatch(task);
        m_done = false;
        T result = task ? task->Get() : T{};
        task.reset();
        return result;
    }

    // Runs the task (when not null), then marks the call done and wakes the
    // waiter.
    void OnExecute(const std::shared_ptr<details::ITask>& task);
    // Waits, holding the wait lock, until the call is marked done.
    void WaitDone();

private:
    // Runs the task directly or through the GUI thread, and waits for it.
    void Dispatch(std::shared_ptr<details::ITask> task);

    std::condition_variable m_doneSignal;
    std::atomic<bool> m_done{false};
    std::mutex m_callLock;
    std::mutex m_waitLock;
};

} // namespace vexathread
