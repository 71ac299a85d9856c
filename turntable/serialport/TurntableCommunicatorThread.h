#pragma once

#include "turntable/serialport/ICommunicatorThread.h"

#include <QThread>

namespace vserialport {

// A thread running Qt's standard event loop from construction until Stop or
// destruction; the threaded serial workers live on it. Stop lets the requests
// already sent to the workers (a facade's release among them) run first, so
// released workers close their ports and are deleted instead of lingering.
// Final: it starts itself in its constructor, and the thread's virtual run()
// would race with a derived constructor still setting up the object.
class TurntableCommunicatorThread final : public QThread, public ICommunicatorThread
{
public:
    TurntableCommunicatorThread();
    ~TurntableCommunicatorThread() override;

    void MoveToWorker(QObject* object) override;
    void MoveToMainThread(QObject* object) override;
    bool Stop() override;

private:
    QObject* m_anchor; // lives on this thread: a target for draining its queue
};

} // namespace vserialport
