#pragma once

#include "Module/Cloud/Common/MultiPart/MultiPartHttp.h"
#include "Module/Cloud/Common/MultiPart/PartReplyReader.h"
#include "Module/Cloud/Common/TunnelHandshake.h"
#include "Module/Cloud/Common/ProxyFailure.h"

#include <QNetworkProxy>
#include <QObject>
#include <QUrl>

#include <memory>

class QAbstractSocket;
class QSslSocket;
class QTimer;

namespace multipart {
namespace internal {

class PartConnections;
class SessionTickets;

// One part's PUT on a connection of its own, written by the thread it
// lives on. Qt's access manager hands an upload's bytes from the reply's
// thread to its network thread 16 KiB at a time, two thread hops for each
// piece, which caps every part far below what the network carries; here
// the part goes to the socket in large writes from one thread. The answer
// is read by PartReplyReader and told as the access manager tells it: the
// same status, headers, network error codes and texts. The upload's create
// and completion POSTs go the same way.
//
// The socket goes through the application proxy that the access manager's
// requests take (HTTP CONNECT and SOCKS5 with the proxy's credentials;
// direct for this machine's own addresses). The tunnel is opened by this
// socket itself (TunnelHandshake) and TLS starts on it after; Qt's proxy
// layer is taken only for an HTTP proxy that asks for an authentication
// other than Basic. A failure before the proxy's tunnel is open is told
// as the proxy's (HttpResponse's proxy failure and name), with the socket
// errors Qt's proxy layer gives.
//
// With the lane's kept connections (PartConnections), the PUT goes on an
// idle connection to the same origin through the same proxy where one is
// kept, and hands its connection back once the answer leaves it fit for
// the next (HTTP/1.1 keep-alive). A kept connection the server closed
// before any byte of the answer came back is no failure of the part: the
// PUT goes again at once on a new connection, as HTTP allows for a PUT. A
// new TLS connection offers the latest session of the upload's lanes
// (SessionTickets), for which the first connections of an upload wait
// on the one that leads.
//
// A PUT that makes no progress for the transfer timeout is aborted
// (OperationCanceledError), and so is one whose connection is not open
// (the proxy's tunnel and the TLS handshake included) within it, however
// its peer trickles (ProxyTimeoutError while the proxy's tunnel is not
// open). Deleting the object aborts the PUT unanswered.
class PartPut : public QObject
{
public:
    using Answer = std::function<void(HttpResponse head, QByteArray bytes)>;

    // connections: the lane's, on this thread, outliving the PUT; null
    // for a connection of the PUT's own, closed after the answer.
    PartPut(HttpRequest request, int transferTimeoutMs, Answer answer, QObject* parent = nullptr,
            PartConnections* connections = nullptr);
    ~PartPut() override;

    // An address this sender can carry (http or https with a host) and
    // headers without line breaks.
    static bool CanSend(const HttpRequest& request);
    // Connects and sends; the answer comes once, later, from the event loop.
    void Start();

    // The request's head as it goes on the wire.
    static QByteArray RequestHead(const HttpRequest& request);

private:
    // Opens a connection of its own, or takes a kept one.
    void Connect();
    void OpenConnection();
    // The TLS connection, offering ticket when not empty; through a tunnel
    // of its own, the handshake waits for the tunnel (BeginTls).
    void OpenTls(const QByteArray& ticket);
    // The upload's session for the TLS handshake, or a wait (OnTurn) for
    // the leading connection's.
    void TakeTurn();
    void OnTurn();
    // The TLS handshake on the open tunnel of its own, or a new connection.
    void BeginTls(const QByteArray& ticket);
    void OfferTicket(QSslSocket* tls, const QByteArray& ticket);
    // The proxy is one whose tunnel the socket opens itself (not left to
    // Qt's proxy layer).
    bool TakesOwnTunnel() const;
    // socket goes to the proxy in the clear and opens the tunnel itself
    // when TakesOwnTunnel; false otherwise.
    bool ThroughOwnTunnel(QAbstractSocket* socket);
    void OnProxyConnected();
    void FeedTunnel();
    void OnTunnelOpen();
    void Adopt(QAbstractSocket* socket);
    // The connection failed before any byte of the answer: true when it
    // was a kept one, or the first tunnel a proxy cut (networkError
    // RemoteHostClosedError), and the request goes again on a new
    // connection.
    bool ReconnectBeforeAnswer(int networkError);
    void OnConnected();
    // The request's head and body go out.
    void SendRequest();
    void WriteMore();
    void OnReadyRead();
    void OnSocketError();
    void OnClosed();
    void CheckProgress();
    void Answered();
    // atProxy: what the failure is when it comes before the proxy's tunnel.
    void Fail(int networkError, const QString& text, Proxy::Failure atProxy = Proxy::Failure::none);
    void Finish(HttpResponse head, QByteArray bytes);
    void Progressed();

    HttpRequest m_request;
    QUrl m_url;
    Answer m_answer;
    PartConnections* m_connections = nullptr;
    std::shared_ptr<SessionTickets> m_tickets; // the lane's, when kept
    QString m_origin;
    QAbstractSocket* m_socket = nullptr;
    QTimer* m_watch = nullptr;
    PartReplyReader m_reader;
    int m_transferTimeoutMs = 0;
    qint64 m_lastProgressMs = 0;
    qint64 m_openingSinceMs = 0; // while the connection opens (proxy, tunnel, TLS); 0 once open
    QString m_proxyName; // empty when the part goes direct
    QNetworkProxy m_proxy; // the application proxy for m_url
    std::unique_ptr<Proxy::TunnelHandshake> m_handshake; // while the own tunnel opens
    bool m_ownTunnel = false; // this connection opens its tunnel itself
    bool m_qtProxyLayer = false; // the proxy wants what only Qt's layer speaks
    int m_written = 0; // of the body, handed to the socket
    bool m_sending = false;
    bool m_tunnelOpen = false;
    bool m_kept = false; // the connection came from the lane's keeping
    bool m_askedProxyAgain = false; // after the proxy cut the first tunnel unanswered
    bool m_done = false;
    bool m_waitingTurn = false; // for the leading connection's session
    bool m_turnReleased = false; // the answer has begun: no session to wait for
    bool m_leads = false; // its handshake gives the upload's first session
    bool m_sessionCame = false;
    bool m_holdingForSession = false; // the request waits for the session
    qint64 m_tlsStartMs = 0; // when the TLS handshake set out
};

// The network error the access manager gives an HTTP status (0 below 400).
int NetworkErrorOfStatus(int status);

} // namespace internal
} // namespace multipart
