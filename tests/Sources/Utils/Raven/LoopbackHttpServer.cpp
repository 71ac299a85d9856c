/*
 * Answers HTTP requests on a loopback port from the event loop of the thread that owns the server,
 * so nothing is served while that loop stands still. Each connection gets a plain or TLS socket
 * and its own input buffer; Serve cuts complete requests out of the buffer, records them and
 * writes what the responder returns. UseTls and Start must come before Origin, which reads scheme
 * and port from the current state.
 */
#include "tests/Sources/Utils/Raven/LoopbackHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace velmoratest {

namespace {

// An unreadable file gives an empty array, which leads UseTls to a null certificate or key and a
// false result.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Responder responder)
    : m_responder(responder ? std::move(responder) : [](const Request&) { return Response(); })
{
}

bool LoopbackHttpServer::UseTls(const QString& certificateFile, const QString& keyFile)
{
    m_certificate = QSslCertificate(ReadFile(certificateFile), QSsl::Pem);
    m_key = QSslKey(ReadFile(keyFile), QSsl::Rsa, QSsl::Pem);
    m_tls = !m_certificate.isNull() && !m_key.isNull();
    return m_tls;
}

bool LoopbackHttpServer::Start()
{
    // Port 0 lets the system pick a free one, so servers running side by side don't collide.
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::Origin() const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    return url;
}

void LoopbackHttpServer::incomingConnection(qintptr socketDescriptor)
{
    ++m_connections;
    QTcpSocket* socket = nullptr;
    if (m_tls) {
        auto* tlsSocket = new QSslSocket(this);
        tlsSocket->setLocalCertificate(m_certificate);
        tlsSocket->setPrivateKey(m_key);
        tlsSocket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket = tlsSocket;
    } else {
        socket = new QTcpSocket(this);
    }
    // No signals are connected yet, so the socket can be deleted directly; the connection has been
    // counted all the same.
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
    if (m_tls)
        static_cast<QSslSocket*>(socket)->startServerEncryption();
}

void LoopbackHttpServer::Serve(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // Data may arrive in pieces: until the blank line that ends the headers is there, the
        // bytes stay in the buffer for the next readyRead.
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        // The 4 is the length of the separator: headers ending at 60 with a 10-byte body need 74
        // bytes. A missing or unreadable Content-Length counts as 0.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.push_back(request);

        const Response response = m_responder(request);
        // The request is already recorded, so tests can see one that gets no answer.
        if (response.never)
            continue;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + Reason(response.status) + "\r\n";
        answer += "Content-Type: application/json\r\n";
        answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        if (!response.location.isEmpty())
            answer += "Location: " + response.location + "\r\n";
        answer += "\r\n" + response.body;
        // The socket is the timer's context, so a delayed answer is dropped if the socket is
        // destroyed first.
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket, [socket, answer] { socket->write(answer); });
        else
            socket->write(answer);
    }
}

} // namespace velmoratest
