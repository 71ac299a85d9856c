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

// What one connection came to, judged from the proxy's log once the proxy
// has served it to its end (LoopbackProxy::WaitUntilServed): read while a
// handshake is still under way, an ask would look unanswered.
enum class ProxyOutcome
{
    tunnel,    // answered with a tunnel that carried the client's bytes
    unused,    // closed by the client before the proxy answered its ask, or
               // before it sent a byte through the tunnel it got
    challenge, // a first try without credentials answered with the proxy's
               // challenge, which the client takes up on another connection
    refusal,   // the proxy's last answer refused the client
    cut,       // still served when the proxy went away
};

inline ProxyOutcome OutcomeOf(const LoopbackProxy::Connection& c)
{
    if (c.cutByGoingAway)
        return ProxyOutcome::cut;
    const bool tunnelAnswer = c.answer == 200 || c.answer == 0; // HTTP, SOCKS5
    if (tunnelAnswer)
        return c.bytesUp > 0 ? ProxyOutcome::tunnel : ProxyOutcome::unused;
    if (c.leftUnanswered)
        return ProxyOutcome::unused;
    if (c.user.empty() && c.answers == std::vector<int>{407})
        return ProxyOutcome::challenge;
    return ProxyOutcome::refusal;
}

inline const char* OutcomeName(ProxyOutcome outcome)
{
    switch (outcome) {
    case ProxyOutcome::tunnel: return "tunnel";
    case ProxyOutcome::unused: return "unused";
    case ProxyOutcome::challenge: return "challenge";
    case ProxyOutcome::refusal: return "refusal";
    case ProxyOutcome::cut: return "cut";
    }
    return "";
}

} // namespace velmoratest
