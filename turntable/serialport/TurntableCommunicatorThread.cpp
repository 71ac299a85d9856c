#include "turntable/serialport/TurntableCommunicatorThread.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QCoreApplication>

namespace vserialport {

TurntableCommunicatorThread::TurntableCommunicatorThread() : m_anchor(new QObject)
{
    m_anchor->moveToThread(this);
    start(QThread::InheritPriority);
}

TurntableCommunicatorThread::~TurntableCommunicatorThread()
{
    Stop();
    delete m_anchor;
}

void TurntableCommunicatorThread::MoveToWorker(QObject* object)
{
    object->moveToThread(this);
}

void TurntableCommunicatorThread::MoveToMainThread(QObject* object)
{
    if (QCoreApplication::instance())
        object->moveToThread(QCoreApplication::instance()->thread());
}

bool TurntableCommunicatorThread::Stop()
{
    // Events reach the thread in the order they were posted: once this empty
    // call has run, every earlier request has been handled.
    if (isRunning() && QThread::currentThread() != this)
        vexathread::CallBlocking(m_anchor, [] {});
    quit();
    return wait();
}

} // namespace vserialport
