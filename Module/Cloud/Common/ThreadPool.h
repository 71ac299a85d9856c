#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace vthread {

namespace FunctionWrapperPrivate {

struct ImplBase
{
    virtual ~ImplBase() = default;
    virtual void call() = 0;
};

template <typename Task>
struct ImplType : ImplBase
{
    explicit ImplType(Task&& task) : task(std::move(task)) {}
    void call() override { task(); }
    Task task;
};

} // namespace FunctionWrapperPrivate

// A move-only task of the pool: a packaged task whose result or exception
// goes to its future.
class FunctionWrapper
{
public:
    explicit FunctionWrapper(std::packaged_task<void()>&& task)
        : m_impl(std::make_unique<FunctionWrapperPrivate::ImplType<std::packaged_task<void()>>>(std::move(task)))
    {
    }
    FunctionWrapper(FunctionWrapper&&) = default;
    FunctionWrapper& operator=(FunctionWrapper&&) = default;
    // A second call reports promise_already_satisfied, a task without a
    // shared state no_state, through std::future_error.
    void operator()() { m_impl->call(); }

private:
    std::unique_ptr<FunctionWrapperPrivate::ImplBase> m_impl;
};

struct ThreadPoolPrivate;

// A fixed number of worker threads running submitted tasks, each with a
// future. Idle workers look for work every millisecond. Tasks submitted from
// one thread start in submission order; with several workers they may end
// in any order.
class ThreadPool
{
public:
    // max(threadCount, 1) workers. Throws std::system_error when no thread
    // can be started (those already started are stopped first).
    explicit ThreadPool(unsigned threadCount);
    // Finishes the running tasks, stops the workers and drops the queued
    // tasks unrun (their futures report a broken promise). Destroyed on one
    // of its own workers, it still stops the others and leaves that worker
    // to end by itself after its task, then throws std::system_error with
    // resource_deadlock_would_occur (which the task's future carries): a
    // worker cannot wait for its own end.
    ~ThreadPool() noexcept(false);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    template <typename Callable>
    std::future<void> Submit(Callable callable)
    {
        std::packaged_task<void()> task(std::move(callable));
        std::future<void> result = task.get_future();
        Push(std::make_shared<FunctionWrapper>(std::move(task)));
        return result;
    }

    // Drops every queued task unrun.
    void Clear();
    std::size_t ThreadCount() const;

private:
    void Push(std::shared_ptr<FunctionWrapper> task);

    // done flag and task queue, shared with the workers.
    std::shared_ptr<ThreadPoolPrivate> d;
    std::vector<std::thread> m_workers;
};

} // namespace vthread
