#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"

namespace vexathread {

QtCallbackEvent::QtCallbackEvent(std::unique_ptr<ICallback> callback)
    : QEvent(static_cast<QEvent::Type>(RegisteredEventType())), m_callback(std::move(callback))
{
}

bool TaskCallbackHandler::event(QEvent* event)
{
    // The event type is shared with the import's callback events: only this
    // runner's own events are invoked.
    if (event->type() == RegisteredEventType()) {
        if (auto* callbackEvent = dynamic_cast<QtCallbackEvent*>(event)) {
            if (ICallback* callback = callbackEvent->GetCallback())
                callback->Invoke();
        }
    }
    return QObject::event(event);
}

void PostCallbackEvent(QObject* handler, std::unique_ptr<ICallback> callback)
{
    // The event is Qt's to free once delivered.
    QCoreApplication::postEvent(handler, new QtCallbackEvent(std::move(callback)), Qt::NormalEventPriority);
}

TaskRunner::TaskRunner()
    : m_handler(std::make_unique<TaskCallbackHandler>())
    , m_cancelInfo(std::make_unique<CancelInfo>())
{
}

TaskRunner::~TaskRunner()
{
    Wait();
    m_task.reset();
    m_cancelInfo.reset();
    m_handler.reset();
}

std::unique_ptr<TaskRunner> TaskRunner::Create()
{
    return std::unique_ptr<TaskRunner>(new TaskRunner());
}

void TaskRunner::Wait()
{
    std::lock_guard<std::mutex> lock(m_joinMutex);
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void TaskRunner::Start(std::thread worker)
{
    m_worker = std::move(worker);
}

void WaitTask(TaskRunner* runner)
{
    if (runner)
        runner->Wait();
}

void DestroyTask(std::unique_ptr<TaskRunner>& runner)
{
    runner.reset();
}

} // namespace vexathread
