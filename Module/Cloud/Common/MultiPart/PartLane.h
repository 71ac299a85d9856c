#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;
class QThread;

namespace multipart {
namespace internal {

// A thread of its own with its own access manager, for the part PUTs. Qt
// hands a PUT's bytes from the thread that owns the reply to its network
// thread 16 KiB at a time, one signal each way per piece; one manager for
// every part makes all parts queue on one such pair of threads, which then
// caps the upload far below the network. A lane per part in flight gives
// each its own pair.
//
// A request that makes no progress for the transfer timeout is aborted, as
// the manager's own transfer timeout does; the lane watches it itself,
// because the manager's restarts its timer through a queued call for every
// piece.
class PartLane
{
public:
    explicit PartLane(int transferTimeoutMs);
    // Aborts what is in flight (the replies are never answered) and waits
    // for the lane's thread to end.
    ~PartLane();
    // Starts that ending without waiting, so several lanes end together.
    void Stop();
    PartLane(const PartLane&) = delete;
    PartLane& operator=(const PartLane&) = delete;

    // Sends request on the lane; onReply later runs on receiver's thread
    // with the reply's head and its raw bytes (no filter runs on the lane),
    // unless receiver is gone by then. False when the URL is refused.
    using RawReplyHandler = std::function<void(HttpResponse head, QByteArray bytes)>;
    bool Send(const HttpRequest& request, QObject* receiver, RawReplyHandler onReply);

    int InFlight() const { return m_inFlight; }
    // Counted by the caller, on its own thread, for the choice of a lane.
    void Ended() { --m_inFlight; }

private:
    std::unique_ptr<QThread> m_thread;
    // Lives on the lane's thread; the manager is its child.
    QObject* m_home = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    int m_transferTimeoutMs = 0;
    int m_inFlight = 0;
};

} // namespace internal
} // namespace multipart
