#include "tests/support/LoopbackWebServer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace velmoratest {

namespace {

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
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

LoopbackWebServer::LoopbackWebServer(Responder responder)
    : m_responder(responder ? std::move(responder) : [](const Request&) { return Response(); })
{
}

bool LoopbackWebServer::UseTls(const QString& certificateFile, const QString& keyFile)
{
    m_certificate = QSslCertificate(ReadFile(certificateFile), QSsl::Pem);
    m_key = QSslKey(ReadFile(keyFile), QSsl::Rsa, QSsl::Pem);
    m_tls = !m_certificate.isNull() && !m_key.isNull();
    return m_tls;
}

bool LoopbackWebServer::Start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackWebServer::Origin() const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    return url;
}

QString LoopbackWebServer::Url(const QString& path) const
{
    return Origin().toString() + path;
}

void LoopbackWebServer::incomingConnection(qintptr socketDescriptor)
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

void LoopbackWebServer::Serve(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.push_back(request);

        const Response response = m_responder(request);
        if (response.never)
            continue;
        if (response.delayMs > 0) {
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(response.delayMs, this, [this, guarded, response] {
                if (guarded)
                    Answer(guarded, response);
            });
        } else {
            Answer(socket, response);
        }
    }
}

void LoopbackWebServer::Answer(QTcpSocket* socket, const Response& response)
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + Reason(response.status) + "\r\n";
    answer += "Content-Type: " + response.contentType + "\r\n";
    if (response.sendLength) {
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
        answer += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    if (!response.location.isEmpty())
        answer += "Location: " + response.location + "\r\n";
    const bool close = response.closeAfter || !response.sendLength;
    if (close)
        answer += "Connection: close\r\n";
    answer += "\r\n" + response.body;
    socket->write(answer);
    if (close)
        socket->disconnectFromHost();
}

QString RefusingUrl()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

} // namespace velmoratest
