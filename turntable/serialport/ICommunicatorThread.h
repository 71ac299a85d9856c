#pragma once

class QObject;

namespace vserialport {

// Owner of the worker thread that threaded communicators live on.
class ICommunicatorThread
{
public:
    virtual ~ICommunicatorThread() = default;
    virtual void MoveToWorker(QObject* object) = 0;
    virtual void MoveToMainThread(QObject* object) = 0;
    virtual bool Stop() = 0;
};

} // namespace vserialport
