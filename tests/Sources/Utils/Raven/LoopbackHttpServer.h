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

namespace velmoratest {

// A small HTTP/1.1 server on 127.0.0.1 for the error-event client: records
// every request (keep-alive connections carry several) and answers each
// through a responder. With a certificate and key it speaks HTTPS.
class LoopbackHttpServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray body = "{\"id\":\"loopback-event\"}";
        QByteArray location; // a redirect's target when not empty
        bool never = false;  // keeps the client waiting: no answer at all
        int delayMs = 0;     // answers after this time
    };

    using Responder = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(Responder responder = Responder());
    // Serves HTTPS with the certificate and key (PEM).
    bool UseTls(const QString& certificateFile, const QString& keyFile);
    bool Start();

    // "http(s)://127.0.0.1:<port>"
    QUrl Origin() const;
    const std::vector<Request>& Requests() const { return m_requests; }
    int Connections() const { return m_connections; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void Serve(QTcpSocket* socket);

    Responder m_responder;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_tls = false;
    std::vector<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_connections = 0;
};

} // namespace velmoratest
