#include "widgets/messagebox/GuiThreadCall.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool IsGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

bool RunOnGuiThread(const std::function<void()>& task)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !task)
        return false;
    if (QThread::currentThread() == application->thread()) {
        task();
        return true;
    }
    return vexathread::CallBlocking(application, [&task] { task(); });
}
