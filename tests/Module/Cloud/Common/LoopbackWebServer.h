#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <vector>

class QTcpSocket;

namespace velmoratest {

// A small HTTP/1.1 server on 127.0.0.1 standing in for the cloud API, the
// probe site and the update server. It records every request and answers
// each through a responder, which may also hold an answer back, cut it
// short or leave out its length. It lives on the test's thread: the code
// under test runs local event loops, in which it serves.
class LoopbackWebServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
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
    bool Start();

    // "http://127.0.0.1:<port>" followed by path (which starts with "/").
    QString Url(const QString& path = QStringLiteral("/")) const;
    const std::vector<Request>& Requests() const { return m_requests; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void Serve(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const Response& response);

    Responder m_responder;
    std::vector<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// An address on which nothing listens (a port just released).
QString RefusingUrl();

} // namespace velmoratest
