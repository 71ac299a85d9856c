#include "Sources/Utils/Tasks/ImplementationInMainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace vexathread {

ImplementationInMainThread::ImplementationInMainThread()
    : QObject(nullptr)
{
    qRegisterMetaType<std::shared_ptr<details::ITask>>("std::shared_ptr<vexathread::details::ITask>");
    // The application object lives on the GUI thread for the whole event
    // loop, so the queued call lands there whatever thread made this object.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(
            this, &ImplementationInMainThread::ExecuteSignal, application,
            [this](const std::shared_ptr<details::ITask>& task) { OnExecute(task); }, Qt::QueuedConnection);
    }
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
    emit ExecuteSignal(std::move(task));
    WaitDone();
}

} // namespace vexathread
