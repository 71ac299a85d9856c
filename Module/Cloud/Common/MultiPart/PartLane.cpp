#include "Module/Cloud/Common/MultiPart/PartLane.h"

#include "Module/Cloud/Common/MultiPart/PartConnections.h"
#include "Module/Cloud/Common/MultiPart/PartPut.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QThread>

namespace multipart {
namespace internal {

PartLane::PartLane(int transferTimeoutMs, std::shared_ptr<SessionTickets> tickets)
    : m_thread(std::make_unique<QThread>()), m_transferTimeoutMs(transferTimeoutMs)
{
    m_thread->setObjectName(QStringLiteral("Upload part lane"));
    m_home = new PartConnections(std::move(tickets));
    // Made here, used and deleted only on the lane's thread: the PUTs, their
    // sockets and the kept connections are its children.
    m_home->moveToThread(m_thread.get());
    // Deleted on the lane's thread as it ends; deleting a PUT aborts it
    // there, unanswered.
    QObject::connect(m_thread.get(), &QThread::finished, m_home, [home = m_home]() { delete home; },
                     Qt::DirectConnection);
    m_thread->start();
}

PartLane::~PartLane()
{
    m_thread->quit();
    m_thread->wait();
}

void PartLane::Stop()
{
    m_thread->quit();
}

bool PartLane::Send(const HttpRequest& request, QObject* receiver, RawReplyHandler onReply)
{
    // Refused here, on the caller's thread, as the shared sender refuses it.
    if (!PartPut::CanSend(request))
        return false;
    ++m_inFlight;
    PartConnections* home = m_home;
    const int timeoutMs = m_transferTimeoutMs;
    vexathread::PostCall(home, [home, timeoutMs, request, receiver, onReply = std::move(onReply)]() {
        auto answer = [receiver, onReply](HttpResponse head, QByteArray bytes) {
            vexathread::PostCall(receiver,
                                 [onReply, head = std::move(head), bytes = std::move(bytes)]() { onReply(head, bytes); });
        };
        auto* put = new PartPut(request, timeoutMs, std::move(answer), home, home);
        put->Start();
    });
    return true;
}

} // namespace internal
} // namespace multipart
