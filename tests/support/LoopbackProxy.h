#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmoratest {

// A listening socket on 127.0.0.1 at a free port (port set), or -1.
int ListenOnLoopback(uint16_t& port);

// A proxy on 127.0.0.1 for the network suites and the upload bench: HTTP
// CONNECT (Basic authentication when it has a user) or SOCKS5 (user name
// and password, RFC 1929, when it has a user; no authentication otherwise).
// Qt sends nothing for a loopback address or "localhost" through a proxy,
// so every target is reached on 127.0.0.1 at the port asked for, whatever
// its host name: a suite names its peers "*.proxied.test". Bytes are relayed
// as they come, a thread for each connection, and every connection is
// logged. Plain C++ with no Qt, so the bench can build it alone.
class LoopbackProxy
{
public:
    enum class Protocol { HttpConnect, Socks5 };

    // One client connection as the log keeps it.
    struct Connection
    {
        std::string target;          // "host:port" last asked for; empty when never asked
        std::string user;            // the user name last presented; empty when none
        // HTTP: the last status answered (200 tunnel, 407, 403, 502);
        // SOCKS5: the reply code (0 tunnel), or -1 when the method or the
        // credentials were refused before any request.
        int answer = -2;
        std::vector<int> answers;    // HTTP: every status answered on the connection, in order
        uint16_t upstreamPort = 0;   // the local port toward the target: the peer's view of the client
        uint16_t clientPort = 0;     // the client's own port toward the proxy
        uint64_t bytesUp = 0;        // client to target, through the tunnel
        uint64_t bytesDown = 0;
        bool open = true;            // still served
        // Open when the proxy went away: whatever it last answered (a first
        // 407 challenge, say) was cut short by the going, not a refusal.
        bool cutByGoingAway = false;
        // The client closed (or fell silent) before the proxy answered what
        // it asked, or before it asked anything: the proxy neither tunnelled
        // nor refused it.
        bool leftUnanswered = false;
    };

    explicit LoopbackProxy(Protocol protocol, std::string user = std::string(), std::string password = std::string());
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    bool Start();
    // The proxy goes away: it stops listening (new connections are refused
    // at its port, which stays its own until it is destroyed) and cuts
    // every tunnel. Any thread.
    void Stop();
    // New connections are refused from now on; the tunnels open now go on
    // until Stop. Any thread.
    void StopListening();

    uint16_t Port() const { return m_port; }
    // The proxy's address as curl's --proxy takes it.
    std::string Url() const;

    // Tunnels to hosts ending with suffix are refused: HTTP with the status
    // and reason (and the reason as the body), SOCKS5 with reply 2 (not
    // allowed by the rule set). Call before traffic.
    void Refuse(const std::string& hostSuffix, int status, const std::string& reason);
    // With a user, credentials are asked only for hosts ending with suffix
    // (every host when never called). Call before traffic.
    void AskCredentialsFor(const std::string& hostSuffix);
    // Goes away (as Stop) once this many bytes in all have gone up its
    // tunnels to hosts ending with suffix (every host when empty): a part
    // cut half way. Call before traffic.
    void GoAwayAfter(uint64_t bytesUp, const std::string& hostSuffix = std::string());

    // From now on every tunnel asked for is answered `status` (407: asks
    // for credentials and takes none; anything else: refused), and the
    // tunnels open now are cut: a proxy its operator restarted with a rule
    // that stops the studio. Any thread.
    void TurnAwayFromNow(int status);
    // How many asks have been answered so since: one for each try the
    // studio makes through the turned proxy.
    int TurnedAwayAsks() const { return m_turnedAwayAsks.load(); }

    // Waits until every connection accepted so far has been served to its
    // end, so that the log holds what each came to and not a handshake
    // still being read. False when one is still served after timeoutMs.
    bool WaitUntilServed(int timeoutMs) const;
    std::vector<Connection> Log() const;
    // The log as lines: "CONNECT host:port user=<name> answer=<n> up=<bytes>".
    std::vector<std::string> LogLines() const;
    bool GoneAway() const { return m_gone.load(); }

private:
    void AcceptLoop();
    void Serve(int client, size_t index);
    bool HttpHandshake(int client, size_t index, int& upstream, std::string& early);
    bool SocksHandshake(int client, size_t index, int& upstream);
    void Relay(int client, int upstream, size_t index, const std::string& early, bool counted);
    bool Refused(const std::string& host, int& status, std::string& reason) const;
    bool AsksCredentials(const std::string& host) const;
    int ConnectUpstream(uint16_t port, size_t index);
    void Update(size_t index, const std::function<void(Connection&)>& change);
    void LeftUnanswered(size_t index);
    void Track(int socket);
    void Untrack(int socket);
    void CountUp(uint64_t bytes);
    void Shut();

    const Protocol m_protocol;
    const std::string m_user;
    const std::string m_password;
    struct Refusal
    {
        std::string suffix;
        int status;
        std::string reason;
    };
    std::vector<Refusal> m_refusals;
    std::vector<std::string> m_credentialSuffixes;
    std::atomic<uint64_t> m_goAwayAfter{0};
    std::string m_goAwaySuffix;
    std::atomic<uint64_t> m_upTotal{0};
    std::atomic<int> m_turnAway{0};
    std::atomic<int> m_turnedAwayAsks{0};

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_gone{false};
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_served;
    std::vector<Connection> m_log;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_threads;
};

} // namespace velmoratest
