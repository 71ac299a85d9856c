#pragma once

#include "Sources/Device/Canon/Commands/ICommand.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace canon {

class CommandThread;

// One camera's pending commands, oldest first, served one at a time by the
// camera's command thread, which hands each to the executor. Enqueueing
// never waits for a running command. Always owned through a shared pointer.
class CommandQueue : public std::enable_shared_from_this<CommandQueue>
{
public:
    // Takes one command and runs it.
    using Executor = std::function<bool(std::unique_ptr<ICommand>)>;

    static std::shared_ptr<CommandQueue> Create();
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // A live-view download (13) is dropped while another one waits.
    void Enqueue(std::unique_ptr<ICommand> command);
    // Makes the thread on the first start and starts it; again, nothing.
    void Start();
    // Stops the thread and drops every pending command unexecuted.
    void Stop();
    void SetExecutor(Executor executor);

    bool IsStarted() const { return m_started.load(); }
    size_t PendingCount() const;
    // The pending commands of one type.
    size_t PendingCountOf(int32_t type) const;

private:
    friend class CommandThread;
    CommandQueue() = default;

    // The thread's side: the next command, or null (marking the queue idle).
    std::unique_ptr<ICommand> TakeNext();
    bool IsIdle() const { return m_idle.load(); }
    Executor CurrentExecutor() const;

    std::unique_ptr<CommandThread> m_thread;
    std::list<std::unique_ptr<ICommand>> m_pending;
    std::mutex m_threadMutex;
    mutable std::mutex m_queueMutex;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_idle{true};
    Executor m_executor;
};

} // namespace canon
