#include "Module/Cloud/Common/MultiPart/PartPut.h"

#include "Module/Cloud/Common/MultiPart/PartConnections.h"
#include "Module/Cloud/Common/MultiPart/SessionTickets.h"
#include "Module/Cloud/Common/ProxyFailure.h"
#include "Module/Cloud/Common/TransferLinks.h"
#include "Module/Cloud/Common/TunnelAnswer.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace multipart {
namespace internal {

namespace {

using Proxy::TunnelHandshake;

// The body goes to the socket one piece of this size a turn while less
// than kQueuedBytes wait in its buffer: large enough that the loop turns
// seldom, small enough that a part is never copied whole. A TLS socket
// encrypts and copies all it is handed in a turn before it sends any of
// it, and the wire waits meanwhile: the first piece of a request is small,
// so that the head and the first bytes leave at once, and each later piece
// is encrypted while those before it are on their way.
constexpr int kPieceBytes = 512 * 1024;
constexpr int kFirstPieceBytes = 64 * 1024;
constexpr qint64 kQueuedBytes = 2 * 1024 * 1024;
constexpr int kReadBytes = 64 * 1024;
constexpr int kWatchPeriodMs = 1000;
// The longest a new connection waits for the session of the upload's
// leading one: a leader stalled at its proxy or a server that gives no
// session delays the others no longer than this.
constexpr int kTurnWaitMs = 1000;

qint64 NowMs()
{
    return QDeadlineTimer::current().deadline();
}

bool IsHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int DefaultPort(const QUrl& url)
{
    return IsHttps(url) ? 443 : 80;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// The access manager's codes for a socket's errors. It has none of its own
// for a proxy that refuses the connection, cannot be found or speaks
// wrongly: those are unknown network errors there too (the failure's
// proxy kind tells them apart).
int NetworkErrorOfSocket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError: return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyConnectionClosedError: return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyConnectionTimeoutError: return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::TemporaryError: return QNetworkReply::TemporaryNetworkFailureError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

// A header line of an answer. A name that comes again (whatever its
// case) joins the first one's value as the access manager joins it:
// Set-Cookie's values one a line, others after ", ".
void AddHeader(QHash<QString, QString>& headers, const QString& name, const QString& value)
{
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const bool cookie = name.compare(QLatin1String("Set-Cookie"), Qt::CaseInsensitive) == 0;
        it.value() += (cookie ? QStringLiteral("\n") : QStringLiteral(", ")) + value;
        return;
    }
    headers.insert(name, value);
}

} // namespace

int NetworkErrorOfStatus(int status)
{
    switch (status) {
    case 400: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default:
        if (status > 500)
            return QNetworkReply::UnknownServerError;
        if (status >= 400)
            return QNetworkReply::UnknownContentError;
        return QNetworkReply::NoError;
    }
}

PartPut::PartPut(HttpRequest request, int transferTimeoutMs, Answer answer, QObject* parent,
                 PartConnections* connections)
    : QObject(parent)
    , m_request(std::move(request))
    , m_url(m_request.url, QUrl::TolerantMode)
    , m_answer(std::move(answer))
    , m_connections(connections)
    , m_tickets(connections ? connections->Tickets() : nullptr)
    , m_transferTimeoutMs(transferTimeoutMs)
{
}

PartPut::~PartPut()
{
    if (m_tickets)
        m_tickets->Forget(this);
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool PartPut::CanSend(const HttpRequest& request)
{
    const QUrl url(request.url, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() || !cloudlinks::IsUsableLink(url))
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        if (it.key().isEmpty() || HasLineBreak(it.key()) || HasLineBreak(it.value()) || it.key().contains(QLatin1Char(':')))
            return false;
    return true;
}

QByteArray PartPut::RequestHead(const HttpRequest& request)
{
    const QUrl url(request.url, QUrl::TolerantMode);
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != DefaultPort(url))
        host += ':' + QByteArray::number(url.port());

    QByteArray head = MethodName(request.method).toLatin1() + ' ' + target + " HTTP/1.1\r\nHost: " + host
                      + "\r\nContent-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    bool typed = false;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        typed = typed || it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0;
        head += it.key().toUtf8() + ": " + it.value().toUtf8() + "\r\n";
    }
    if (request.jsonFlag && !typed)
        head += "Content-Type: application/json\r\n";
    // HTTP/1.1 keeps the connection for the next part unless the server
    // says otherwise.
    head += "\r\n";
    return head;
}

void PartPut::Start()
{
    if (!CanSend(m_request)) {
        QMetaObject::invokeMethod(
            this, [this] { Fail(QNetworkReply::ProtocolUnknownError, QStringLiteral("Invalid URL")); },
            Qt::QueuedConnection);
        return;
    }
    m_lastProgressMs = NowMs();
    // The sockets take the application proxy as the access manager does.
    m_proxyName = Proxy::ShownNameFor(m_url);
    if (!m_proxyName.isEmpty()) {
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(m_url));
        if (!proxies.isEmpty())
            m_proxy = proxies.front();
    }
    m_origin = PartConnections::OriginOf(m_url.scheme(), m_url.host(), m_url.port(DefaultPort(m_url)), m_proxyName);
    if (m_transferTimeoutMs > 0) {
        m_watch = new QTimer(this);
        m_watch->setInterval(std::max(1, std::min(kWatchPeriodMs, m_transferTimeoutMs / 10)));
        connect(m_watch, &QTimer::timeout, this, &PartPut::CheckProgress);
        m_watch->start();
    }
    Connect();
}

void PartPut::Connect()
{
    QAbstractSocket* kept = m_connections ? m_connections->Take(m_origin) : nullptr;
    if (!kept)
        return OpenConnection();
    m_kept = true;
    // A kept connection's tunnel is open already.
    m_tunnelOpen = true;
    kept->setParent(this);
    Adopt(kept);
    // Sent from the event loop, as a new connection's first bytes are;
    // not if that connection has been given up for a new one by then.
    QMetaObject::invokeMethod(
        this,
        [this, kept] {
            if (m_socket == kept)
                OnConnected();
        },
        Qt::QueuedConnection);
}

void PartPut::OpenConnection()
{
    m_openingSinceMs = NowMs();
    m_kept = false;
    m_tunnelOpen = false;
    m_ownTunnel = false;
    m_handshake.reset();
    if (IsHttps(m_url)) {
        // Through a tunnel of its own, the tunnel opens while the leading
        // connection's session comes: only the TLS handshake waits for it.
        if (TakesOwnTunnel())
            return OpenTls(QByteArray());
        return TakeTurn();
    }
    m_socket = new QTcpSocket(this);
    Adopt(m_socket);
    if (ThroughOwnTunnel(m_socket))
        return;
    connect(m_socket, &QTcpSocket::connected, this, &PartPut::OnConnected);
    // Through Qt's proxy layer, connected means the proxy's tunnel is open:
    // a failure before it is the proxy's.
    connect(m_socket, &QAbstractSocket::connected, this, [this] { m_tunnelOpen = true; });
    m_socket->connectToHost(m_url.host(), static_cast<quint16>(m_url.port(DefaultPort(m_url))));
}

bool PartPut::TakesOwnTunnel() const
{
    const bool known = m_proxy.type() == QNetworkProxy::Socks5Proxy || m_proxy.type() == QNetworkProxy::HttpProxy;
    return !m_proxyName.isEmpty() && known && !m_qtProxyLayer;
}

bool PartPut::ThroughOwnTunnel(QAbstractSocket* socket)
{
    if (!TakesOwnTunnel())
        return false;
    m_ownTunnel = true;
    socket->setProxy(QNetworkProxy::NoProxy);
    connect(socket, &QAbstractSocket::connected, this, &PartPut::OnProxyConnected);
    socket->connectToHost(m_proxy.hostName(), m_proxy.port());
    return true;
}

void PartPut::OnProxyConnected()
{
    if (m_done)
        return;
    Progressed();
    const auto protocol = m_proxy.type() == QNetworkProxy::Socks5Proxy ? TunnelHandshake::Protocol::socks5
                                                                        : TunnelHandshake::Protocol::httpConnect;
    m_handshake = std::make_unique<TunnelHandshake>(protocol, m_url.host(),
                                                    static_cast<quint16>(m_url.port(DefaultPort(m_url))),
                                                    m_proxy.user(), m_proxy.password());
    m_socket->write(m_handshake->Greeting());
}

void PartPut::FeedTunnel()
{
    char bytes[512];
    QByteArray reply;
    while (m_handshake->Current() == TunnelHandshake::State::waiting && m_socket->bytesAvailable() > 0) {
        const qint64 read = m_socket->read(bytes, sizeof bytes);
        if (read <= 0)
            break;
        m_handshake->Feed(bytes, read, reply);
    }
    if (!reply.isEmpty() && m_handshake->Current() == TunnelHandshake::State::waiting)
        m_socket->write(reply);
    if (m_handshake->Current() == TunnelHandshake::State::open)
        return OnTunnelOpen();
    if (m_handshake->Current() != TunnelHandshake::State::failed)
        return;
    if (m_handshake->WantsOtherAuthentication()) {
        // Digest, NTLM or Negotiate: this PUT goes again through Qt's proxy
        // layer, which speaks them.
        m_qtProxyLayer = true;
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
        return OpenConnection();
    }
    Fail(NetworkErrorOfSocket(m_handshake->Error()), m_handshake->ErrorText(), Proxy::FailureOfHandshake(*m_handshake));
}

void PartPut::OnTunnelOpen()
{
    m_handshake.reset();
    m_tunnelOpen = true;
    Progressed();
    if (!qobject_cast<QSslSocket*>(m_socket))
        return OnConnected();
    TakeTurn();
}

void PartPut::TakeTurn()
{
    QByteArray ticket;
    if (!m_tickets || m_tickets->Turn(m_origin, this, [this] { OnTurn(); }, ticket)) {
        m_leads = m_tickets && ticket.isEmpty();
        return BeginTls(ticket);
    }
    m_waitingTurn = true;
    Progressed();
    const int waitMs = m_transferTimeoutMs > 0 ? std::min(kTurnWaitMs, m_transferTimeoutMs / 2) : kTurnWaitMs;
    QTimer::singleShot(std::max(1, waitMs), this, &PartPut::OnTurn);
}

void PartPut::OnTurn()
{
    if (m_done || !m_waitingTurn)
        return;
    m_waitingTurn = false;
    m_tickets->Forget(this);
    Progressed();
    BeginTls(m_tickets->Ticket(m_origin));
}

void PartPut::BeginTls(const QByteArray& ticket)
{
    m_tlsStartMs = NowMs();
    auto* tls = qobject_cast<QSslSocket*>(m_socket);
    if (!tls || !m_tunnelOpen)
        return OpenTls(ticket);
    // On the tunnel of its own: the certificate is checked for the cloud's
    // name, which the server is told too (SNI), not for the proxy's.
    OfferTicket(tls, ticket);
    tls->setPeerVerifyName(m_url.host());
    tls->startClientEncryption();
}

void PartPut::OfferTicket(QSslSocket* tls, const QByteArray& ticket)
{
    if (!m_tickets || ticket.isEmpty())
        return;
    QSslConfiguration configuration = tls->sslConfiguration();
    configuration.setSessionTicket(ticket);
    tls->setSslConfiguration(configuration);
}

void PartPut::OpenTls(const QByteArray& ticket)
{
    auto* tls = new QSslSocket(this);
    if (m_tickets) {
        // Qt keeps no session unless told to; the server's session comes
        // after the handshake (TLS 1.3) and is shared with the upload's
        // other lanes at once.
        QSslConfiguration configuration = tls->sslConfiguration();
        configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
        tls->setSslConfiguration(configuration);
        OfferTicket(tls, ticket);
        connect(tls, &QSslSocket::newSessionTicketReceived, this, [this, tls] {
            m_tickets->Offer(m_origin, tls->sslConfiguration().sessionTicket());
            m_sessionCame = true;
            if (m_holdingForSession)
                SendRequest();
        });
    }
    m_socket = tls;
    connect(tls, &QSslSocket::encrypted, this, &PartPut::OnConnected);
    Adopt(tls);
    if (ThroughOwnTunnel(tls))
        return;
    // Through Qt's proxy layer, connected means the proxy's tunnel is open:
    // a failure before it is the proxy's.
    connect(tls, &QAbstractSocket::connected, this, [this] { m_tunnelOpen = true; });
    // Errors in the certificate end the handshake (nothing is ignored),
    // which reports SslHandshakeFailedError.
    tls->connectToHostEncrypted(m_url.host(), static_cast<quint16>(m_url.port(DefaultPort(m_url))));
}

void PartPut::Adopt(QAbstractSocket* socket)
{
    m_socket = socket;
    // Nagle's algorithm holds a request's last small piece until the
    // server has acknowledged what went before, which a server waiting for
    // the rest of the request delays (40 ms and more): off, each piece goes
    // as it is written. A kept connection has it off already.
    connect(socket, &QAbstractSocket::connected, this,
            [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        // Once encrypted, the bytes leave as encrypted bytes: only that
        // signal says the socket's buffer has room again.
        connect(tls, &QSslSocket::encryptedBytesWritten, this, [this] {
            Progressed();
            WriteMore();
        });
    }
    connect(m_socket, &QAbstractSocket::bytesWritten, this, [this] {
        Progressed();
        WriteMore();
    });
    connect(m_socket, &QAbstractSocket::readyRead, this, &PartPut::OnReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &PartPut::OnSocketError);
    connect(m_socket, &QAbstractSocket::disconnected, this, &PartPut::OnClosed);
}

bool PartPut::ReconnectBeforeAnswer(int networkError)
{
    if (m_reader.Started())
        return false;
    // A proxy that is turned or ends cuts the tunnels it carries before it
    // answers anew: the request is asked through it once more, as the
    // access manager asks, so that its own answer (a refusal, or no
    // listener) is what the upload learns, at once and not after a retry's
    // wait behind the waiting dialog.
    const bool cutTunnel = !m_kept && !m_proxyName.isEmpty() && m_tunnelOpen && !m_askedProxyAgain
                        && networkError == QNetworkReply::RemoteHostClosedError;
    if (!m_kept && !cutTunnel)
        return false;
    if (cutTunnel)
        m_askedProxyAgain = true;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    m_written = 0;
    m_sending = false;
    m_reader = PartReplyReader();
    Progressed();
    OpenConnection();
    return true;
}

void PartPut::OnConnected()
{
    if (m_done)
        return;
    m_openingSinceMs = 0;
    Progressed();
    if (m_leads && !m_kept && !m_sessionCame) {
        // The connections waiting on this one want its session, which the
        // server sends one round trip after the handshake; a relay that
        // serves the client's direction first (as microsocks does) would
        // hold it back behind this part's body. The body waits for it, at
        // most about as long again as the handshake took.
        m_holdingForSession = true;
        const qint64 handshakeMs = NowMs() - m_tlsStartMs;
        QTimer::singleShot(static_cast<int>(std::min<qint64>(kTurnWaitMs, std::max<qint64>(2, handshakeMs))), this,
                           [this] {
                               if (m_holdingForSession)
                                   SendRequest();
                           });
        return;
    }
    SendRequest();
}

void PartPut::SendRequest()
{
    m_holdingForSession = false;
    if (m_done || m_sending || !m_socket)
        return;
    m_sending = true;
    m_socket->write(RequestHead(m_request));
    WriteMore();
}

void PartPut::WriteMore()
{
    if (m_done || !m_sending)
        return;
    const QByteArray& body = m_request.body;
    auto* tls = qobject_cast<QSslSocket*>(m_socket);
    const qint64 queued = m_socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
    if (m_written < body.size() && queued < kQueuedBytes) {
        const int piece = std::min(m_written == 0 ? kFirstPieceBytes : kPieceBytes, body.size() - m_written);
        const qint64 taken = m_socket->write(body.constData() + m_written, piece);
        if (taken <= 0)
            return Fail(QNetworkReply::UnknownNetworkError, m_socket->errorString());
        m_written += static_cast<int>(taken);
    }
    if (m_written == body.size())
        m_sending = false;
}

void PartPut::OnReadyRead()
{
    if (m_done)
        return;
    Progressed();
    if (m_handshake)
        return FeedTunnel();
    char bytes[kReadBytes];
    while (m_socket->bytesAvailable() > 0) {
        const qint64 read = m_socket->read(bytes, sizeof bytes);
        if (read <= 0)
            break;
        if (m_reader.Feed(bytes, read) != PartReplyReader::State::Reading)
            break;
    }
    // A TLS 1.3 server sends its session before its answer: a leading
    // connection that has none by now has none to give.
    if (m_tickets && m_reader.Started() && !m_turnReleased) {
        m_turnReleased = true;
        m_tickets->Forget(this);
    }
    if (m_reader.Current() == PartReplyReader::State::Complete)
        Answered();
    else if (m_reader.Current() == PartReplyReader::State::Damaged)
        Fail(QNetworkReply::ProtocolFailure, m_reader.Error());
}

void PartPut::OnSocketError()
{
    if (m_done)
        return;
    QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError)
        return OnClosed();
    if (m_ownTunnel && !m_tunnelOpen)
        error = Proxy::ErrorAtProxy(error);
    Fail(NetworkErrorOfSocket(error), m_socket->errorString(), Proxy::FailureOfTunnel(error));
}

void PartPut::OnClosed()
{
    if (m_done)
        return;
    // Whatever is still buffered is part of the answer.
    OnReadyRead();
    if (m_done)
        return;
    if (m_ownTunnel && !m_tunnelOpen)
        return Fail(NetworkErrorOfSocket(QAbstractSocket::ProxyConnectionClosedError),
                    QStringLiteral("Connection to proxy closed prematurely"), Proxy::Failure::gone);
    if (m_reader.Closed() == PartReplyReader::State::Complete)
        return Answered();
    Fail(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"), Proxy::Failure::gone);
}

void PartPut::CheckProgress()
{
    if (m_done)
        return;
    const qint64 now = NowMs();
    // Each byte of a proxy's answer (or of a TLS handshake) is progress:
    // one that trickles its answer would hold the part for as long as its
    // answer's bound lets it, so the opening has the part's limit overall.
    if (m_openingSinceMs > 0 && now - m_openingSinceMs >= m_transferTimeoutMs) {
        if (m_ownTunnel && !m_tunnelOpen)
            return Fail(NetworkErrorOfSocket(QAbstractSocket::ProxyConnectionTimeoutError),
                        QStringLiteral("Proxy connection timed out"), Proxy::Failure::gone);
        return Fail(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"), Proxy::Failure::gone);
    }
    if (now - m_lastProgressMs >= m_transferTimeoutMs)
        Fail(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"), Proxy::Failure::gone);
}

void PartPut::Progressed()
{
    m_lastProgressMs = NowMs();
}

void PartPut::Answered()
{
    HttpResponse head;
    head.statusCode = m_reader.StatusCode();
    for (const auto& header : m_reader.Headers())
        AddHeader(head.headers, QString::fromUtf8(header.first), QString::fromUtf8(header.second));
    head.networkError = NetworkErrorOfStatus(head.statusCode);
    if (head.networkError != 0) {
        const QString reason = QString::fromUtf8(m_reader.Reason());
        head.errorString = cloudlinks::WithoutLinkSecrets(
            QStringLiteral("Error transferring %1 - server replied: %2").arg(m_url.toString(), reason), m_url);
    }
    // Fit for the next part: handed back to the lane before the answer goes.
    if (m_connections && m_reader.KeepsConnection() && m_socket->bytesAvailable() == 0 &&
        m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->disconnect(this);
        m_connections->Keep(m_origin, m_socket);
        m_socket = nullptr;
    }
    Finish(std::move(head), m_reader.Body());
}

void PartPut::Fail(int networkError, const QString& text, Proxy::Failure atProxy)
{
    // The server may end a kept connection as the part set out on it; the
    // watch's timeout is the part's own failure.
    if (!m_done && networkError != QNetworkReply::OperationCanceledError && ReconnectBeforeAnswer(networkError))
        return;
    HttpResponse head;
    head.networkError = networkError;
    head.errorString = cloudlinks::WithoutLinkSecrets(text, m_url);
    // Once the tunnel is open the proxy only carries bytes: what fails then
    // may be the cloud's doing as well as the proxy's.
    if (!m_tunnelOpen && !m_proxyName.isEmpty() && atProxy != Proxy::Failure::none) {
        head.proxyFailure = atProxy;
        head.proxyName = m_proxyName;
    }
    Finish(std::move(head), QByteArray());
}

void PartPut::Finish(HttpResponse head, QByteArray bytes)
{
    if (m_done)
        return;
    m_done = true;
    if (m_tickets)
        m_tickets->Forget(this);
    if (m_watch)
        m_watch->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    if (m_answer)
        m_answer(std::move(head), std::move(bytes));
    deleteLater();
}

} // namespace internal
} // namespace multipart
