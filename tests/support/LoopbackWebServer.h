#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <vector>

class QTcpSocket;

namespace velmoratest {

// A small HTTP/1.1 server on 127.0.0.1 standing in for the cloud API, the
// probe site, the update server and the error-report service. It records
// every request (keep-alive connections carry several) and answers each
// through a responder, which may also hold an answer back, cut it short or
// leave out its length. With a certificate and key it speaks HTTPS. It
// lives on the test's thread: the code under test runs local event loops,
// in which it serves.
class LoopbackWebServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray body = "ok";
        QByteArray contentType = "text/plain";
        QByteArray location;        // a redirect's target when not empty
        bool never = false;         // no answer at all: the client waits
        int delayMs = 0;            // answers after this time
        bool sendLength = true;     // without it the body ends at the close
        qint64 declaredLength = -1; // a Content-Length other than the body's
        bool closeAfter = false;    // closes the connection after the answer
    };

    using Responder = std::function<Response(const Request&)>;

    explicit LoopbackWebServer(Responder responder = Responder());
    // Serves HTTPS with the certificate and key (PEM files).
    bool UseTls(const QString& certificateFile, const QString& keyFile);
    bool Start();

    // "http(s)://127.0.0.1:<port>"
    QUrl Origin() const;
    // The origin followed by path (which starts with "/").
    QString Url(const QString& path = QStringLiteral("/")) const;
    const std::vector<Request>& Requests() const { return m_requests; }
    int Connections() const { return m_connections; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void Serve(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const Response& response);

    Responder m_responder;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_tls = false;
    std::vector<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_connections = 0;
};

// An address on which nothing listens (a port just released).
QString RefusingUrl();

} // namespace velmoratest
