#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace velmoratest {

// What QCoreApplication::exec() does on its way out, for the test mains,
// which never return to the application's event loop after the last case:
// the objects whose deletion was left to that loop go while the application
// object is still whole. Qt's network counts on it: when the first network
// access manager of a process is made on a worker thread, Qt registers the
// clean-up that ends its bearer thread with the application only once the
// main thread has deleted a helper object deleteLater() left to that loop.
// Without it the bearer thread outlives the application object and delivers
// its poll timer's events while ~QCoreApplication clears the application.
inline void DeliverDeferredDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace velmoratest
