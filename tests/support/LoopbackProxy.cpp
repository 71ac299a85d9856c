#include "tests/support/LoopbackProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace velmoratest {

namespace {

// A client that says nothing for this long during its handshake is dropped.
constexpr int kHandshakeTimeoutMs = 10000;
// Checked before each further read, so a head without an end can pass this bound by one chunk
// before its connection is dropped.
constexpr size_t kMaxHeadBytes = 16 * 1024;
// More than any client needs to find the right credentials.
constexpr int kMaxAsksPerConnection = 8;
constexpr size_t kRelayBytes = 256 * 1024;

// Some bytes within the handshake time; 0 at the end, -1 on error or silence.
ssize_t ReceiveSome(int socket, char* data, size_t size)
{
    pollfd watched{socket, POLLIN, 0};
    if (::poll(&watched, 1, kHandshakeTimeoutMs) <= 0)
        return -1;
    return ::recv(socket, data, size, 0);
}

// Each read gets the full handshake time anew: the limit is on silence, not on the whole
// handshake. A size of 0 succeeds without touching the socket, which a SOCKS name or password of
// length 0 relies on.
bool ReceiveExactly(int socket, unsigned char* data, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ReceiveSome(socket, reinterpret_cast<char*>(data) + got, size - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

bool SendAll(int socket, const char* data, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        // Without MSG_NOSIGNAL a write to a connection the other side has closed would raise
        // SIGPIPE and could end the whole test process; this way it is a plain -1. A send may also
        // take only some of the bytes, hence the loop.
        const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

bool SendAll(int socket, const std::string& bytes)
{
    return SendAll(socket, bytes.data(), bytes.size());
}

// Whether the client has closed its side (or reset the connection): what
// the proxy would answer now reaches no one who asked.
bool HungUp(int socket)
{
    // Looks without waiting and without reading, so bytes the client has sent ahead stay in the
    // socket. POLLRDHUP has to be asked for, while poll reports POLLHUP and POLLERR in any case. A
    // client that has closed only its sending side counts as gone too.
    pollfd watched{socket, short(POLLRDHUP), 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::string Lower(std::string text)
{
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char above 127 may be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The length check comes first because the subtraction would wrap for a suffix longer than the
    // text. An empty suffix matches every text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Base64 as Basic authentication carries it; empty for anything else.
std::string FromBase64(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const size_t value = alphabet.find(c);
        if (value == std::string::npos)
            return std::string();
        // Only the lowest count bits are still to be written; older ones are shifted out at the
        // top. "QUI=" gives the values 16, 20 and 8: after two of them 12 bits are there and 65
        // (A) goes out, after the third 10 bits and 66 (B), and the 2 left over are dropped at the
        // padding.
        bits = (bits << 6) | uint32_t(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(char((bits >> count) & 0xff));
        }
    }
    return out;
}

// The value of a header of the head (name in lower case), trimmed.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    const std::string lower = Lower(head);
    // Starting the search with the line end keeps the name from matching inside a value or a
    // longer header name. The request line has no line end before it and so is never taken for a
    // header.
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + 3 + name.size();
    const size_t end = head.find("\r\n", start);
    std::string value = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t first = value.find_first_not_of(" \t");
    const size_t last = value.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// "host:port" or "[v6]:port" into its parts; false when malformed.
bool SplitTarget(const std::string& target, std::string& host, uint16_t& port)
{
    // The last colon is the port's, as an IPv6 address has colons of its own: "[::1]:443" gives
    // the host "::1" and port 443. The host may already be changed when false is returned for a
    // bad port.
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == target.size())
        return false;
    host = target.substr(0, colon);
    if (host.size() > 1 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    const unsigned long number = std::strtoul(target.c_str() + colon + 1, &end, 10);
    // Anything after the digits makes the target malformed, as do port 0 and numbers that would
    // not fit in 16 bits.
    if (*end != '\0' || number == 0 || number > 65535)
        return false;
    port = uint16_t(number);
    return true;
}

// extra is placed between the status line and the other headers, so it must be empty or whole
// lines, each with its line end. The stated length lets a client keep the connection for another
// ask after this answer.
std::string Status(int status, const std::string& reason, const std::string& extra, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + ' ' + reason + "\r\n" + extra +
           "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// The zeroed address asks for port 0, so the kernel picks a free one, and getsockname reads back
// which. The caller owns the returned descriptor; port is written only on success.
int ListenOnLoopback(uint16_t& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

LoopbackProxy::LoopbackProxy(Protocol protocol, std::string user, std::string password)
    : m_protocol(protocol)
    , m_user(std::move(user))
    , m_password(std::move(password))
{
}

LoopbackProxy::~LoopbackProxy()
{
    Stop();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool LoopbackProxy::Start()
{
    // Bound to its port by number, not as "any port": the kernel then keeps
    // the port bound once the listening ends (Stop), where a socket bound
    // to port 0 gives its port up at once for another program to take.
    for (int tries = 0; tries < 20 && m_listener < 0; ++tries) {
        uint16_t port = 0;
        const int probe = ListenOnLoopback(port);
        if (probe < 0)
            return false;
        ::close(probe);
        // The probe only found out a free number. Between its close and this bind another program
        // may take the port, so a failed bind starts over with a new probe, up to 20 times.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener, 64) != 0) {
            ::close(listener); // taken meanwhile: another port
            continue;
        }
        m_listener = listener;
        m_port = port;
    }
    if (m_listener < 0)
        return false;
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

// Can be called again, as the destructor does: by then the acceptor is no longer joinable and the
// thread list is empty.
void LoopbackProxy::Stop()
{
    Shut();
    // The acceptor is joined before the list is taken, because it is what adds threads to it; none
    // can be added after the swap.
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.swap(m_threads);
    }
    // Joined without the mutex, since the serving threads need it to log their end and would
    // otherwise never finish.
    for (std::thread& thread : threads)
        thread.join();
    // The port stays bound until the proxy is destroyed: a proxy gone away
    // refuses there, and no other program's listener (another suite run
    // beside this one) takes the port and answers in its place.
}

// Only new clients are refused from here on; the accept loop ends, and tunnels already running go
// on to their own end. Nothing is marked as cut.
void LoopbackProxy::StopListening()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
}

// Joins no thread, so a serving thread can call it through CountUp, where Stop would have it wait
// for itself. A second call keeps the marks of the first.
void LoopbackProxy::Shut()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gone = true;
    for (Connection& c : m_log)
        c.cutByGoingAway = c.cutByGoingAway || c.open;
    // A listening socket shut down stops listening: the port refuses from now on.
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    // Shut down but not closed: the serving thread still uses the descriptor and closes it itself,
    // and the shutdown wakes it from its poll or recv.
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

std::string LoopbackProxy::Url() const
{
    return std::string(m_protocol == Protocol::HttpConnect ? "http" : "socks5h") + "://127.0.0.1:" +
           std::to_string(m_port);
}

void LoopbackProxy::Refuse(const std::string& hostSuffix, int status, const std::string& reason)
{
    m_refusals.push_back({hostSuffix, status, reason});
}

void LoopbackProxy::AskCredentialsFor(const std::string& hostSuffix)
{
    m_credentialSuffixes.push_back(hostSuffix);
}

void LoopbackProxy::TurnAwayFromNow(int status)
{
    // Stored before the sockets are shut, so a client that comes back at once already meets the
    // new status. The listener stays up. Of the two handshakes only the HTTP one looks at this
    // value; 407 makes it ask for credentials on every try, 0 ends the turning away.
    m_turnAway = status;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

void LoopbackProxy::GoAwayAfter(uint64_t bytesUp, const std::string& hostSuffix)
{
    // The suffix is set before the limit, which is what arms the count. A limit of 0 means the
    // proxy never goes away by itself, and an empty suffix counts the bytes of every tunnel.
    m_goAwaySuffix = hostSuffix;
    m_goAwayAfter = bytesUp;
}

bool LoopbackProxy::WaitUntilServed(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_served.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        // With nothing logged yet this is true at once, so a test has to know that its client has
        // connected before it waits here.
        return std::none_of(m_log.begin(), m_log.end(), [](const Connection& c) { return c.open; });
    });
}

std::vector<LoopbackProxy::Connection> LoopbackProxy::Log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

std::vector<std::string> LoopbackProxy::LogLines() const
{
    std::vector<std::string> lines;
    // Works on a copy, so the mutex is not held while the lines are built. One tunnel reads like
    // "CONNECT api.test:443 user= answer=200 up=1200", with " cut" or " unanswered" behind it
    // where they apply.
    for (const Connection& c : Log())
        lines.push_back(std::string(m_protocol == Protocol::HttpConnect ? "CONNECT " : "SOCKS5 ") + c.target +
                        " user=" + c.user + " answer=" + std::to_string(c.answer) + " up=" + std::to_string(c.bytesUp) +
                        (c.cutByGoingAway ? " cut" : "") + (c.leftUnanswered ? " unanswered" : ""));
    return lines;
}

bool LoopbackProxy::Refused(const std::string& host, int& status, std::string& reason) const
{
    // The first rule that fits wins, so a narrow suffix has to be added before a wider one.
    // Without a match status and reason keep the caller's values.
    for (const Refusal& refusal : m_refusals) {
        if (EndsWith(Lower(host), Lower(refusal.suffix))) {
            status = refusal.status;
            reason = refusal.reason;
            return true;
        }
    }
    return false;
}

bool LoopbackProxy::AsksCredentials(const std::string& host) const
{
    // Without a user the proxy never asks. With a user but no suffixes it asks for every host;
    // once a suffix is given, only for hosts that end in one.
    if (m_user.empty())
        return false;
    if (m_credentialSuffixes.empty())
        return true;
    return std::any_of(m_credentialSuffixes.begin(), m_credentialSuffixes.end(),
                       [&host](const std::string& suffix) { return EndsWith(Lower(host), Lower(suffix)); });
}

void LoopbackProxy::Update(size_t index, const std::function<void(Connection&)>& change)
{
    // Entries are reached by index because the log grows while connections are served, and a kept
    // reference could be left dangling. The mutex is held during change, so change must not call
    // anything that takes it again.
    std::lock_guard<std::mutex> lock(m_mutex);
    change(m_log[index]);
}

void LoopbackProxy::LeftUnanswered(size_t index)
{
    Update(index, [](Connection& c) { c.leftUnanswered = true; });
}

void LoopbackProxy::Track(int socket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sockets.push_back(socket);
    // The proxy may have gone away between the connect and this call; Shut then did not see the
    // socket, and the relay would run on after the end.
    if (m_gone)
        ::shutdown(socket, SHUT_RDWR);
}

void LoopbackProxy::Untrack(int socket)
{
    // Has to come before the socket is closed: the number can be handed out again at once, and
    // Shut would then shut a stranger's descriptor.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), socket), m_sockets.end());
}

void LoopbackProxy::CountUp(uint64_t bytes)
{
    // The total runs over all counted tunnels. With a limit of 1000, two tunnels of 600 bytes each
    // reach 1200, and the second one makes the proxy go away for both.
    const uint64_t total = m_upTotal += bytes;
    const uint64_t limit = m_goAwayAfter.load();
    if (limit > 0 && total >= limit && !m_gone)
        Shut();
}

void LoopbackProxy::AcceptLoop()
{
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof(from);
        const int client = ::accept(m_listener, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (client < 0)
            return;
        // Held until the socket and the thread are listed. So either Shut finds this client in the
        // list, or the check below sees that the proxy has gone; a client cannot slip between the
        // two.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_gone) {
            ::close(client);
            return;
        }
        m_log.emplace_back();
        m_log.back().clientPort = ntohs(from.sin_port);
        const size_t index = m_log.size() - 1;
        m_sockets.push_back(client);
        m_threads.emplace_back([this, client, index] { Serve(client, index); });
    }
}

void LoopbackProxy::Serve(int client, size_t index)
{
    int upstream = -1;
    std::string early;
    // early is filled by the HTTP handshake only. A handshake may fail after it has connected
    // upstream, when the client left before the answer, so the closing below looks at the
    // descriptor and not at tunnel.
    const bool tunnel = m_protocol == Protocol::HttpConnect ? HttpHandshake(client, index, upstream, early)
                                                            : SocksHandshake(client, index, upstream);
    if (tunnel) {
        std::string target;
        Update(index, [&target](Connection& c) { target = c.target; });
        std::string host;
        uint16_t port = 0;
        const bool counted = m_goAwaySuffix.empty() ||
                             (SplitTarget(target, host, port) && EndsWith(Lower(host), Lower(m_goAwaySuffix)));
        Relay(client, upstream, index, early, counted);
    }
    if (upstream >= 0) {
        Untrack(upstream);
        ::close(upstream);
    }
    Untrack(client);
    ::close(client);
    // Logged last, after the sockets are closed and the relay has stored its byte counts, so
    // whoever WaitUntilServed lets go reads a finished entry.
    Update(index, [](Connection& c) { c.open = false; });
    m_served.notify_all();
}

// The host asked for is never resolved: a tunnel to api.test:8443 ends at port 8443 of this
// machine, so any host name reaches a test's server. Returns -1 when nothing listens there;
// otherwise the socket is tracked and Serve closes it.
int LoopbackProxy::ConnectUpstream(uint16_t port, size_t index)
{
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    if (upstream < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(upstream);
        return -1;
    }
    const int one = 1;
    ::setsockopt(upstream, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    ::getsockname(upstream, reinterpret_cast<sockaddr*>(&local), &length);
    // The proxy's own port on this connection, which the server sees as its client's, so a
    // server's record can be matched to a log entry.
    Update(index, [&local](Connection& c) { c.upstreamPort = ntohs(local.sin_port); });
    Track(upstream);
    return upstream;
}

bool LoopbackProxy::HttpHandshake(int client, size_t index, int& upstream, std::string& early)
{
    std::string buffer;
    char chunk[4096];
    for (int asked = 0; asked < kMaxAsksPerConnection; ++asked) {
        size_t end;
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > kMaxHeadBytes)
                return false;
            const ssize_t n = ReceiveSome(client, chunk, sizeof chunk);
            if (n <= 0) {
                // Gone before its first ask or half way through one; gone
                // after an answer, it heard that answer.
                if (asked == 0 || !buffer.empty())
                    LeftUnanswered(index);
                return false;
            }
            buffer.append(chunk, size_t(n));
        }
        // Keeps the line end of the last header, as HeaderValue looks for one behind the value.
        // Bytes behind the head stay in buffer, for the next ask or for the tunnel.
        const std::string head = buffer.substr(0, end + 2);
        buffer.erase(0, end + 4);
        const size_t firstSpace = head.find(' ');
        const size_t secondSpace = head.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos) {
            SendAll(client, Status(400, "Bad Request", std::string(), std::string()));
            return false;
        }
        const std::string method = head.substr(0, firstSpace);
        const std::string target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::string host;
        uint16_t port = 0;
        Update(index, [&target](Connection& c) { c.target = target; });
        const auto answer = [this, index, client](int status, const std::string& text) {
            if (HungUp(client)) {
                LeftUnanswered(index);
                return false;
            }
            // Logged before it is sent, so a client that has read the answer already finds it in
            // the log. answer keeps the latest status, answers the whole row of them.
            Update(index, [status](Connection& c) {
                c.answer = status;
                c.answers.push_back(status);
            });
            return SendAll(client, text);
        };
        if (method != "CONNECT" || !SplitTarget(target, host, port)) {
            answer(405, Status(405, "Method Not Allowed", std::string(), std::string()));
            return false;
        }
        std::string user;
        std::string password;
        const std::string authorization = HeaderValue(head, "proxy-authorization");
        if (Lower(authorization.substr(0, 6)) == "basic ") {
            const std::string pair = FromBase64(authorization.substr(6));
            // Split at the first colon, so a password may hold colons: "me:a:b" is user "me" with
            // password "a:b".
            const size_t colon = pair.find(':');
            user = pair.substr(0, colon);
            password = colon == std::string::npos ? std::string() : pair.substr(colon + 1);
        }
        Update(index, [&user](Connection& c) { c.user = user; });
        int status = 0;
        std::string reason;
        const int turnedAway = m_turnAway.load();
        if (turnedAway != 0 && turnedAway != 407) {
            status = turnedAway;
            reason = "Port not allowed";
        }
        if (turnedAway != 0)
            ++m_turnedAwayAsks;
        // A turned-away status comes before the refusal rules. With 407 status is still 0 here, so
        // a refused host gets its refusal and is not asked for credentials.
        if (status != 0 || Refused(host, status, reason)) {
            answer(status, Status(status, reason, "Connection: close\r\n", reason));
            return false;
        }
        if (turnedAway == 407 || (AsksCredentials(host) && (user != m_user || password != m_password))) {
            // The connection stays open for the next try, as HTTP/1.1 keeps it.
            if (!answer(407, Status(407, "Proxy Authentication Required",
                                    "Proxy-Authenticate: Basic realm=\"loopback proxy\"\r\n", std::string())))
                return false;
            continue;
        }
        upstream = ConnectUpstream(port, index);
        if (upstream < 0) {
            answer(502, Status(502, "Bad Gateway", "Connection: close\r\n", std::string()));
            return false;
        }
        // A client may send tunnel bytes without waiting for the 200. They were read along with
        // the head, and the relay has to pass them on first.
        early = buffer;
        return answer(200, "HTTP/1.1 200 Connection established\r\n\r\n");
    }
    return false;
}

bool LoopbackProxy::SocksHandshake(int client, size_t index, int& upstream)
{
    // -1 marks a refusal made before any request was read; it cannot be mistaken for a reply code,
    // which is 0 or more.
    const auto refuse = [this, index] { Update(index, [](Connection& c) { c.answer = -1; }); };
    // Every read of the handshake waits for the rest of an ask (the method
    // choice and the credentials' verdict only lead to the next one).
    const auto receive = [this, index, client](unsigned char* data, size_t size) {
        if (ReceiveExactly(client, data, size))
            return true;
        LeftUnanswered(index);
        return false;
    };
    unsigned char greeting[2];
    if (!receive(greeting, 2) || greeting[0] != 5)
        return false;
    unsigned char methods[255];
    if (!receive(methods, greeting[1]))
        return false;
    // SOCKS settles the credentials before the target is known, so a proxy with a user asks every
    // client and the suffixes for credentials play no part here.
    const unsigned char wanted = m_user.empty() ? 0x00 : 0x02;
    if (std::find(methods, methods + greeting[1], wanted) == methods + greeting[1]) {
        refuse();
        SendAll(client, "\x05\xff", 2);
        return false;
    }
    const char choice[2] = {5, char(wanted)};
    if (!SendAll(client, choice, 2))
        return false;
    if (wanted == 0x02) {
        unsigned char version[2];
        unsigned char name[255];
        unsigned char passwordLength[1];
        unsigned char password[255];
        if (!receive(version, 2) || version[0] != 1 || !receive(name, version[1]) ||
            !receive(passwordLength, 1) || !receive(password, passwordLength[0]))
            return false;
        const std::string user(reinterpret_cast<char*>(name), version[1]);
        const std::string given(reinterpret_cast<char*>(password), passwordLength[0]);
        Update(index, [&user](Connection& c) { c.user = user; });
        if (user != m_user || given != m_password) {
            refuse();
            // The length is given because these answers are bytes, not text: the accepting one
            // ends in a zero byte, which a string made from the literal would lose.
            SendAll(client, "\x01\x01", 2);
            return false;
        }
        if (!SendAll(client, "\x01\x00", 2))
            return false;
    }
    unsigned char request[4];
    if (!receive(request, 4) || request[0] != 5)
        return false;
    std::string host;
    if (request[3] == 1) {
        unsigned char address[4];
        if (!receive(address, 4))
            return false;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, address, text, sizeof text);
        host = text;
    } else if (request[3] == 3) {
        unsigned char length[1];
        unsigned char name[255];
        if (!receive(length, 1) || !receive(name, length[0]))
            return false;
        host.assign(reinterpret_cast<char*>(name), length[0]);
    } else if (request[3] == 4) {
        unsigned char address[16];
        if (!receive(address, 16))
            return false;
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, address, text, sizeof text);
        // The brackets keep the port's colon apart from those of the address, as SplitTarget needs
        // when Serve reads the logged target.
        host = std::string("[") + text + "]";
    } else {
        return false;
    }
    unsigned char portBytes[2];
    if (!receive(portBytes, 2))
        return false;
    // The high byte comes first: 1 and 187 give 256 + 187 = 443.
    const uint16_t port = uint16_t(portBytes[0] << 8 | portBytes[1]);
    Update(index, [&host, port](Connection& c) { c.target = host + ':' + std::to_string(port); });
    const auto reply = [this, index, client](int code, uint16_t boundPort) {
        if (HungUp(client)) {
            LeftUnanswered(index);
            return false;
        }
        Update(index, [code](Connection& c) { c.answer = code; });
        const char bytes[10] = {5, char(code), 0, 1, 127, 0, 0, 1, char(boundPort >> 8), char(boundPort & 0xff)};
        return SendAll(client, bytes, sizeof bytes);
    };
    int status = 0;
    std::string reason;
    // The command is judged only after the address and port are read, so the log names the target
    // of a refused command as well.
    if (request[1] != 1) {
        reply(7, 0); // command not supported
        return false;
    }
    if (Refused(host, status, reason)) {
        reply(2, 0); // not allowed by the rule set
        return false;
    }
    upstream = ConnectUpstream(port, index);
    if (upstream < 0) {
        reply(5, 0); // connection refused
        return false;
    }
    uint16_t bound = 0;
    Update(index, [&bound](Connection& c) { bound = c.upstreamPort; });
    return reply(0, bound);
}

void LoopbackProxy::Relay(int client, int upstream, size_t index, const std::string& early, bool counted)
{
    uint64_t up = 0;
    uint64_t down = 0;
    if (!early.empty()) {
        if (!SendAll(upstream, early))
            return;
        // Counted after the bytes are sent, here and in the loop: the chunk that reaches the limit
        // of GoAwayAfter still gets to the server before the proxy goes away.
        up += early.size();
        if (counted)
            CountUp(early.size());
    }
    std::vector<char> buffer(kRelayBytes);
    bool clientOpen = true;
    bool upstreamOpen = true;
    while (clientOpen || upstreamOpen) {
        pollfd watched[2] = {{client, short(clientOpen ? POLLIN : 0), 0}, {upstream, short(upstreamOpen ? POLLIN : 0), 0}};
        // Waits without a limit, as a tunnel may be quiet for long. Shut and TurnAwayFromNow end
        // the wait by shutting the sockets down.
        if (::poll(watched, 2, -1) < 0)
            break;
        bool failed = false;
        for (int side = 0; side < 2 && !failed; ++side) {
            if (!(watched[side].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const int from = side == 0 ? client : upstream;
            const int to = side == 0 ? upstream : client;
            const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
            if (n < 0) {
                failed = true;
            } else if (n == 0) {
                // One side has said all it will: the other hears the end and may still answer.
                ::shutdown(to, SHUT_WR);
                (side == 0 ? clientOpen : upstreamOpen) = false;
            } else if (!SendAll(to, buffer.data(), size_t(n))) {
                failed = true;
            } else if (side == 0) {
                up += uint64_t(n);
                if (counted)
                    CountUp(uint64_t(n));
            } else {
                down += uint64_t(n);
            }
        }
        if (failed)
            break;
    }
    // The byte counts are stored once, at the end of the relay, so the log does not show them
    // growing while the tunnel is open.
    Update(index, [up, down](Connection& c) {
        c.bytesUp = up;
        c.bytesDown = down;
    });
}

} // namespace velmoratest
