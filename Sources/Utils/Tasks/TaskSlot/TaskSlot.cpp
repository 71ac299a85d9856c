/*
 * Runs a slot's tasks one after another, each on a fresh thread. StartTask joins the previous
 * worker, then launches one that runs the work and posts the completion to the handler.
 */
#include "Sources/Utils/Tasks/TaskSlot/TaskSlot.h"

namespace vexathread {

Task::Task(std::function<void()> work, std::function<void()> completion)
    : m_work(std::move(work))
    , m_completion(std::make_shared<Completion>())
{
    m_completion->callback = std::move(completion);
    m_future = m_completion->promise.get_future().share();
}

TaskSlot::TaskSlot()
    : handler(std::make_unique<QtCallbackHandler>())
{
}

TaskSlot::~TaskSlot()
{
    // The worker uses the handler through a raw pointer, so it must end before the members are
    // destroyed.
    WaitTask(*this);
}

bool WaitTask(TaskSlot& slot)
{
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.worker.joinable())
        return true;
    // A thread cannot join itself; StartTask called from the work therefore returns false.
    if (slot.worker.get_id() == std::this_thread::get_id())
        return false;
    slot.worker.join();
    slot.worker = std::thread();
    return true;
}

bool StartTask(TaskSlot& slot, std::unique_ptr<Task> task)
{
    if (!task || !WaitTask(slot))
        return false;
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.task = std::move(task);
    slot.cancel = false;
    // Copied so that replacing slot.task leaves a queued completion intact.
    std::function<void()> work = slot.task->m_work;
    std::shared_ptr<Task::Completion> completion = slot.task->m_completion;
    QtCallbackHandler* handler = slot.handler.get();
    slot.worker = std::thread([work, completion, handler] {
        if (work)
            work();
        handler->Post([completion] {
            completion->promise.set_value();
            if (completion->callback)
                completion->callback();
        });
    });
    return true;
}

} // namespace vexathread
