/*
 * Defers a call in two steps: the returned function only posts an event to the application, and
 * the guard is tested when that event runs, not when it is posted.
 */
#include "viewmodes/dialogs/GuiThreadCallback.h"

#include <QCoreApplication>
#include <QMetaObject>

std::function<void()> MakeGuiThreadCallback(std::weak_ptr<void> guard, std::function<void()> call)
{
    return [guard = std::move(guard), call = std::move(call)] {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [guard, call] {
                if (guard.lock() && call)
                    call();
            },
            Qt::QueuedConnection);
    };
}
