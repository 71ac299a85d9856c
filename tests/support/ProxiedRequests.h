#pragma once

#include "tests/support/LoopbackProxy.h"
#include "tests/support/LoopbackWebServer.h"

#include <vector>

namespace velmoratest {

// Whether the peer's request came through one of the proxy's tunnels: the
// peer saw the request from the port the proxy's connection toward it used.
inline bool CameThroughTheProxy(const LoopbackProxy& proxy, const LoopbackWebServer::Request& request)
{
    for (const LoopbackProxy::Connection& c : proxy.Log())
        if (c.upstreamPort != 0 && c.upstreamPort == request.peerPort)
            return true;
    return false;
}

// A connection of Qt's own that carried nothing: opened and closed before
// it asked for a target, or closed after the proxy's first challenge and
// before Qt's try with the credentials (Qt then opens another).
inline bool CarriedNothing(const LoopbackProxy::Connection& c)
{
    const bool unused = c.answer == -2 && c.target.empty();
    const bool challengeOnly = c.user.empty() && c.answers == std::vector<int>{407};
    return unused || challengeOnly;
}

} // namespace velmoratest
