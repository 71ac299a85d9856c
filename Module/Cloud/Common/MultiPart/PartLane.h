#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"

#include <QObject>

#include <memory>

class QThread;

namespace multipart {
namespace internal {

class PartConnections;
class SessionTickets;

// A thread of its own for part PUTs (PartPut). A lane per part in flight
// lets each part's bytes go to the network from a thread of its own; the
// lane keeps its connections (PartConnections) from one part to the next.
// One more lane carries an upload's create and completion requests.
//
// A request that makes no progress for the transfer timeout is aborted,
// as the access manager's own transfer timeout does.
class PartLane
{
public:
    // tickets: the TLS sessions shared with the other lanes of the same
    // upload (null: the lane's own).
    explicit PartLane(int transferTimeoutMs, std::shared_ptr<SessionTickets> tickets = nullptr);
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
    // Lives on the lane's thread; the PUTs in flight and the connections
    // kept between them are its children.
    PartConnections* m_home = nullptr;
    int m_transferTimeoutMs = 0;
    int m_inFlight = 0;
};

} // namespace internal
} // namespace multipart
