#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <utility>

namespace velmoratest {

// The error-report service's answer to a stored event.
inline LoopbackWebServer::Response StoredEventAnswer()
{
    LoopbackWebServer::Response response;
    response.body = "{\"id\":\"loopback-event\"}";
    response.contentType = "application/json";
    return response;
}

// A DSN with the tests' keys whose store is the server's, under path (a
// prefix and the project: "/7", "/sub/42").
inline QString LoopbackDsn(const LoopbackWebServer& server, const QString& path = QStringLiteral("/7"))
{
    QUrl dsn = server.Origin();
    dsn.setUserName("0123456789abcdef0123456789abcdef");
    dsn.setPassword("fedcba9876543210fedcba9876543210");
    dsn.setPath(path);
    return dsn.toString();
}

// Whether the server stored an event with the message.
inline bool StoredEventWithMessage(const LoopbackWebServer& server, const QString& message)
{
    for (const auto& request : server.Requests())
        if (QJsonDocument::fromJson(request.body).object()["message"] == message)
            return true;
    return false;
}

// The loopback server answering as the error-report service does, unless a
// test gives its own responder.
class LoopbackHttpServer : public LoopbackWebServer
{
public:
    explicit LoopbackHttpServer(Responder responder = [](const Request&) { return StoredEventAnswer(); })
        : LoopbackWebServer(std::move(responder))
    {
    }
};

} // namespace velmoratest
