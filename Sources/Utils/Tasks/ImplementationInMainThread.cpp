#include "Sources/Utils/Tasks/ImplementationInMainThread.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QCoreApplication>
#include <QThread>

namespace vexathread {

ImplementationInMainThread::ImplementationInMainThread()
    : QObject(nullptr)
{
}

ImplementationInMainThread::~ImplementationInMainThread() = default;

bool ImplementationInMainThread::IsMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void ImplementationInMainThread::OnExecute(const std::shared_ptr<details::ITask>& task)
{
    if (task)
        task->Run();
    std::lock_guard<std::mutex> wait(m_waitLock);
    m_done = true;
    m_doneSignal.notify_one();
}

void ImplementationInMainThread::WaitDone()
{
    std::unique_lock<std::mutex> wait(m_waitLock);
    m_doneSignal.wait(wait, [this] { return m_done.load(); });
}

void ImplementationInMainThread::Dispatch(std::shared_ptr<details::ITask> task)
{
    if (IsMainThread()) {
        OnExecute(task);
        return;
    }
    // The application object lives on the GUI thread for the whole event
    // loop, so the queued call lands there whatever thread made this object.
    // The task's arguments were written on this thread: the call hands them
    // over where the race detector sees it.
    PostCall(QCoreApplication::instance(), [this, task = std::move(task)] { OnExecute(task); });
    WaitDone();
}

} // namespace vexathread
