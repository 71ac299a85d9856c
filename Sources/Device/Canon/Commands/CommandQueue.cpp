/*
 * Holds commands in a list that callers fill and the command thread drains through TakeNext. One
 * mutex guards the list and the executor, another the thread object, and no method here locks both
 * at once. Commands enqueued before Start wait for the thread, whereas Stop on a started queue
 * discards what is pending.
 */
#include "Sources/Device/Canon/Commands/CommandQueue.h"

#include "Sources/Device/Canon/Commands/CommandThread.h"

#include <thread>

namespace canon {

std::shared_ptr<CommandQueue> CommandQueue::Create()
{
    // Plain new because make_shared cannot reach the private constructor; Start needs the shared
    // owner for weak_from_this.
    return std::shared_ptr<CommandQueue>(new CommandQueue());
}

CommandQueue::~CommandQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        if (m_thread && m_thread->IsCurrent()) {
            // The last reference went in a step of our own thread: that loop
            // cannot join itself, so a helper waits for it and cleans up.
            m_thread->Stop();
            std::thread([thread = std::move(m_thread)]() mutable { thread.reset(); }).detach();
        }
        m_thread.reset();
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_pending.clear();
}

void CommandQueue::Enqueue(std::unique_ptr<ICommand> command)
{
    if (!command)
        return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (command->GetType() == kDownloadLiveViewImage) {
        // Only waiting commands count: while one 13 is being executed and the list is empty, a
        // second is accepted and a third is dropped.
        for (const auto& pending : m_pending) {
            if (pending->GetType() == kDownloadLiveViewImage)
                return;
        }
    }
    m_pending.push_back(std::move(command));
    m_idle = false;
}

void CommandQueue::Start()
{
    if (m_started.load())
        return;
    std::lock_guard<std::mutex> lock(m_threadMutex);
    if (!m_thread)
        m_thread = std::make_unique<CommandThread>(weak_from_this());
    m_thread->Start();
    m_started = true;
}

void CommandQueue::Stop()
{
    if (!m_started.exchange(false))
        return;
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        if (m_thread)
            m_thread->Stop();
    }
    // Declared outside the lock's block so that the dropped commands are destroyed after the queue
    // mutex is free; their destructors may call the SDK.
    std::list<std::unique_ptr<ICommand>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        dropped.swap(m_pending);
    }
}

void CommandQueue::SetExecutor(Executor executor)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_executor = std::move(executor);
}

size_t CommandQueue::PendingCount() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_pending.size();
}

size_t CommandQueue::PendingCountOf(int32_t type) const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    size_t count = 0;
    for (const auto& pending : m_pending)
        count += pending->GetType() == type ? 1 : 0;
    return count;
}

std::unique_ptr<ICommand> CommandQueue::TakeNext()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_pending.empty()) {
        // Set under the same mutex as Enqueue's reset, so a command added at this moment cannot be
        // left behind an idle mark.
        m_idle = true;
        return nullptr;
    }
    std::unique_ptr<ICommand> command = std::move(m_pending.front());
    m_pending.pop_front();
    return command;
}

CommandQueue::Executor CommandQueue::CurrentExecutor() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_executor;
}

} // namespace canon
