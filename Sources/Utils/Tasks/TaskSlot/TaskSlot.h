#pragma once

#include "Sources/Utils/Tasks/TaskSlot/QtCallbackHandler.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace vexathread {

// One piece of work for a slot's worker thread and its completion, which
// runs on the slot handler's thread after the work has returned: it first
// fulfils the task's future, then calls the completion.
class Task
{
public:
    Task(std::function<void()> work, std::function<void()> completion);
    // Binds an owner's member functions: work on the worker, done on the
    // GUI thread.
    template <class Owner>
    static std::unique_ptr<Task> Bind(Owner* owner, void (Owner::*work)(), void (Owner::*done)())
    {
        return std::make_unique<Task>([owner, work] { (owner->*work)(); }, [owner, done] { (owner->*done)(); });
    }

    // Ready once the completion has started.
    std::shared_future<void> Future() const { return m_future; }

private:
    friend bool StartTask(struct TaskSlot& slot, std::unique_ptr<Task> task);
    struct Completion
    {
        std::promise<void> promise;
        std::function<void()> callback;
    };

    std::function<void()> m_work;
    std::shared_ptr<Completion> m_completion;
    std::shared_future<void> m_future;
};

// The slot an owning object keeps: at most one worker thread, the handler
// its completions run through (made on the constructing thread), a cancel
// flag the work may poll and the current task.
struct TaskSlot
{
    TaskSlot();
    ~TaskSlot();
    TaskSlot(const TaskSlot&) = delete;
    TaskSlot& operator=(const TaskSlot&) = delete;

    std::thread worker;
    std::mutex mutex;
    std::unique_ptr<QtCallbackHandler> handler;
    std::atomic<bool> cancel{false};
    std::unique_ptr<Task> task;
};

// Joins the slot's worker when there is one; afterwards the slot has no
// thread. False, joining nothing, when called from that worker itself.
bool WaitTask(TaskSlot& slot);
// Waits for the previous worker, replaces the current task (the old one is
// destroyed; a completion of it still queued runs on its own), clears the
// cancel flag and starts the work on a new worker thread.
bool StartTask(TaskSlot& slot, std::unique_ptr<Task> task);

} // namespace vexathread
