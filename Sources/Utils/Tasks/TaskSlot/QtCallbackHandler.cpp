/*
 * Moves a callback to the thread the handler lives on: Post wraps it in an event, and Qt's event
 * loop there delivers it to event(), which runs it.
 */
#include "Sources/Utils/Tasks/TaskSlot/QtCallbackHandler.h"

#include <QCoreApplication>

namespace vexathread {

int RegisteredEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

QtCallbackEvent::QtCallbackEvent(std::function<void()> callback)
    : QEvent(QEvent::Type(RegisteredEventType()))
    , m_callback(std::move(callback))
{
}

void QtCallbackEvent::Run() const
{
    if (m_callback)
        m_callback();
}

void QtCallbackHandler::Post(std::function<void()> callback)
{
    // Qt takes ownership of a posted event and deletes it after delivery, hence the heap
    // allocation.
    QCoreApplication::postEvent(this, new QtCallbackEvent(std::move(callback)));
}

bool QtCallbackHandler::event(QEvent* event)
{
    if (event->type() == RegisteredEventType()) {
        static_cast<QtCallbackEvent*>(event)->Run();
        return true;
    }
    return QObject::event(event);
}

} // namespace vexathread
