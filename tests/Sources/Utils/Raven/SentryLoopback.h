#pragma once

#include "tests/support/LoopbackWebServer.h"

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
