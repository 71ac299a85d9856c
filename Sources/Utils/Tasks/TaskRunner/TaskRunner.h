#pragma once

#include "Sources/Utils/Tasks/CallbackTasks/CallbackTasks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

// A runner per owning object runs one piece of work at a time on a fresh
// worker thread. The work is a member function of the owner bound to copies
// of its arguments; its result reaches another member function on the thread
// that made the runner, through a posted event. Every start joins the
// previous worker, so one runner's callbacks arrive in the order of its runs.
//
// Starts, task changes, waits and destruction of one runner come from one
// thread at a time; the runner is never waited on from its own worker.
namespace vexathread {

// The cancel flag a work bound to it by reference polls; the runner clears it
// at every start and never interrupts a worker itself.
struct CancelInfo
{
    std::atomic<bool> cancelled{false};
};

class ITask
{
public:
    virtual ~ITask() = default;
};

class ICallback
{
public:
    virtual ~ICallback() = default;
    virtual void Invoke() = 0;
};

// Carries one callback; destroying the event destroys it, invoked or not.
class QtCallbackEvent : public QEvent
{
public:
    explicit QtCallbackEvent(std::unique_ptr<ICallback> callback);
    ICallback* GetCallback() const { return m_callback.get(); }

private:
    std::unique_ptr<ICallback> m_callback;
};

// Receives the callback events of one runner and invokes them.
class TaskCallbackHandler : public QObject
{
public:
    bool event(QEvent* event) override;
};

// Hands the callback to the handler's thread as a posted event.
void PostCallbackEvent(QObject* handler, std::unique_ptr<ICallback> callback);

namespace details {

// The result slot of a callback: R, or an int for work without a result.
template <class R>
using ResultSlot = std::conditional_t<std::is_void<R>::value, int, R>;

template <class R>
class ResultCallback : public ::vexathread::ICallback
{
public:
    ResultCallback() : m_resultFuture(m_resultPromise.get_future()) {}
    void SetResult(ResultSlot<R> result) { m_resultPromise.set_value(std::move(result)); }

protected:
    ResultSlot<R> TakeResult() { return m_resultFuture.get(); }

private:
    std::promise<ResultSlot<R>> m_resultPromise;
    std::future<ResultSlot<R>> m_resultFuture;
};

template <class R, class Target, class F, class... Extra>
class BoundCallback : public ResultCallback<R>
{
public:
    BoundCallback(F function, Target* target, Extra... extra)
        : m_function(function), m_target(target), m_extra(std::move(extra)...)
    {
    }

    void Invoke() override
    {
        auto result = this->TakeResult();
        std::apply(
            [&](Extra&... extra) {
                if constexpr (std::is_void<R>::value) {
                    (void)result;
                    std::invoke(m_function, m_target, extra...);
                } else {
                    std::invoke(m_function, m_target, std::move(result), extra...);
                }
            },
            m_extra);
    }

private:
    F m_function;
    Target* m_target;
    std::tuple<Extra...> m_extra;
};

} // namespace details

class TaskRunner;

// The task a runner holds: work of result R that can be run again and again.
template <class R>
class RunnerTask : public ITask
{
public:
    explicit RunnerTask(TaskRunner* runner) : m_runner(runner) {}

    virtual R Work() = 0;

    // Runs the work on a new worker and calls target->function(result,
    // extra...) on the runner's thread afterwards (no result argument for
    // void work). Waits for the previous worker first; returns once the new
    // one has started.
    template <class Target, class F, class... Extra>
    void Run(F function, Target* target, Extra... extra);
    // The same without a callback: the result is dropped, nothing is posted.
    void Run();

private:
    TaskRunner* m_runner;
};

// The work: the owner's member function bound to copies of the arguments
// (a std::ref argument, such as the runner's cancel info, stays a reference).
// The copies stay in the task and are passed to the work as lvalues.
template <class R, class Owner, class F, class... Args>
class BoundRunnerTask : public RunnerTask<R>
{
public:
    BoundRunnerTask(TaskRunner* runner, F function, Owner* owner, Args... args)
        : RunnerTask<R>(runner), m_function(function), m_owner(owner), m_arguments(std::move(args)...)
    {
    }

    R Work() override
    {
        return std::apply([this](Args&... args) -> R { return std::invoke(m_function, m_owner, args...); }, m_arguments);
    }

private:
    F m_function;
    Owner* m_owner;
    std::tuple<Args...> m_arguments;
};

class TaskRunner
{
public:
    // The handler lives on the calling thread: callbacks are delivered there.
    static std::unique_ptr<TaskRunner> Create();
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Waits for the current worker, then replaces the task (the old one is
    // destroyed after the join) by owner->function bound to the arguments.
    template <class F, class Owner, class... Args>
    auto* SetTask(F function, Owner* owner, Args... args)
    {
        using R = decltype((owner->*function)(std::declval<Args&>()...));
        Wait();
        auto task = std::make_unique<BoundRunnerTask<R, Owner, F, Args...>>(this, function, owner, std::move(args)...);
        auto* raw = task.get();
        m_task = std::move(task);
        return raw;
    }

    CancelInfo& GetCancelInfo() { return *m_cancelInfo; }
    ITask* GetTask() const { return m_task.get(); }

    // Joins the worker when there is one.
    void Wait();

private:
    template <class R>
    friend class RunnerTask;

    TaskRunner();
    void Start(std::thread worker);

    std::thread m_worker;
    std::mutex m_joinMutex;
    std::unique_ptr<TaskCallbackHandler> m_handler;
    std::unique_ptr<CancelInfo> m_cancelInfo;
    std::unique_ptr<ITask> m_task;
};

// Blocks until the runner's current work (and its post) has finished.
void WaitTask(TaskRunner* runner);
// Waits, then destroys the task, the cancel info, the handler (dropping
// callbacks not yet delivered) and the runner.
void DestroyTask(std::unique_ptr<TaskRunner>& runner);

template <class R>
template <class Target, class F, class... Extra>
void RunnerTask<R>::Run(F function, Target* target, Extra... extra)
{
    auto callback =
        std::make_unique<details::BoundCallback<R, Target, F, Extra...>>(function, target, std::move(extra)...);
    m_runner->Wait();
    m_runner->m_cancelInfo->cancelled = false;
    QObject* handler = m_runner->m_handler.get();
    m_runner->Start(std::thread([this, handler, callback = std::move(callback)]() mutable {
        if constexpr (std::is_void<R>::value) {
            Work();
            callback->SetResult(0);
        } else {
            callback->SetResult(Work());
        }
        PostCallbackEvent(handler, std::move(callback));
    }));
}

template <class R>
void RunnerTask<R>::Run()
{
    m_runner->Wait();
    m_runner->m_cancelInfo->cancelled = false;
    m_runner->Start(std::thread([this] { Work(); }));
}

} // namespace vexathread
