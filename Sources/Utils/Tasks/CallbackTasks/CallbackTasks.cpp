#include "Sources/Utils/Tasks/CallbackTasks/CallbackTasks.h"

#include <QCoreApplication>
#include <QThread>

namespace vexathread {

int RegisteredEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

namespace details {

CallbackEvent::CallbackEvent(std::shared_ptr<ICallback> target)
    : QEvent(static_cast<QEvent::Type>(RegisteredEventType())), callback(std::move(target))
{
}

bool CallbackReceiver::event(QEvent* event)
{
    if (event->type() != RegisteredEventType())
        return QObject::event(event);
    auto* completion = static_cast<CallbackEvent*>(event);
    if (completion->callback)
        completion->callback->Deliver();
    completion->callback.reset();
    return true;
}

} // namespace details

QtCallbackHandler::QtCallbackHandler() : m_receiver(std::make_unique<details::CallbackReceiver>())
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (m_receiver->thread() != app->thread())
            m_receiver->moveToThread(app->thread());
    }
}

QtCallbackHandler::~QtCallbackHandler()
{
    Join();
}

std::unique_ptr<QtCallbackHandler> QtCallbackHandler::Create()
{
    return std::unique_ptr<QtCallbackHandler>(new QtCallbackHandler());
}

void QtCallbackHandler::Join()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_worker.joinable())
            return;
        if (m_worker.get_id() == std::this_thread::get_id())
            return; // a worker cannot wait for itself
        worker = std::move(m_worker);
    }
    worker.join();
}

void QtCallbackHandler::PostCallback(QObject* receiver, std::shared_ptr<details::ICallback> callback)
{
    // The event is Qt's to free once delivered.
    QCoreApplication::postEvent(receiver, new details::CallbackEvent(std::move(callback)));
}

void WaitTask(QtCallbackHandler* runner)
{
    if (runner)
        runner->Join();
}

void DestroyTask(std::unique_ptr<QtCallbackHandler>& runner)
{
    if (!runner)
        return;
    runner->Join();
    // Deleting the receiver drops the completion events still queued for it.
    runner.reset();
}

} // namespace vexathread
