/*
 * A step takes at most one command from the queue and passes it to the executor, or sleeps when
 * the queue is marked idle.
 */
#include "Sources/Device/Canon/Commands/CommandThread.h"

#include <chrono>
#include <thread>

namespace canon {

CommandThread::CommandThread(std::weak_ptr<CommandQueue> queue)
    : vexathread::IVexaLoopThread<CommandQueue>(std::move(queue))
{
}

CommandThread::~CommandThread() = default;

bool CommandThread::IsCurrent() const { return m_id.load() == std::this_thread::get_id(); }

void CommandThread::Step()
{
    m_id = std::this_thread::get_id();
    // Keeps the queue alive for this step. If this becomes the last reference, the queue's
    // destructor runs on this thread, which IsCurrent recognises by the id stored above.
    const std::shared_ptr<CommandQueue> queue = m_target.lock();
    if (!queue)
        return;
    if (queue->IsIdle()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return;
    }
    std::unique_ptr<ICommand> command = queue->TakeNext();
    if (!command)
        return;
    if (const CommandQueue::Executor executor = queue->CurrentExecutor())
        executor(std::move(command));
}

} // namespace canon
