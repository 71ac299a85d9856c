/*
 * Each accepted connection gets its own thread, which wraps the socket in a Connection and answers
 * requests in a loop until one fails or the peer goes away. Bytes read past the end of one request
 * stay in a buffer that belongs to the connection and start the next. Digests, timings, connection
 * counts and the list of open sockets are shared between threads under one mutex, while the byte
 * and PUT totals are atomics. A connection's handshake counts are added only when its thread
 * finishes, so readers of those counts wait for the threads to drain.
 */
#include "bench/Module/Cloud/Common/MultiPart/PutSink.h"
#include "tests/support/LoopbackProxy.h"

#include <QCryptographicHash>

#include <chrono>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace multipartbench {

// A connection's bytes, in the clear or through TLS.
class PutSink::Connection
{
public:
    Connection(int socket, SSL_CTX* tls) : m_socket(socket)
    {
        if (!tls)
            return;
        m_ssl = SSL_new(tls);
        // The handshake runs here, on the connection's own thread, so a slow client doesn't hold
        // up accepting others. OpenSSL keeps its error queue per thread, and it is emptied after a
        // failure so that old entries can't confuse later calls.
        if (!m_ssl || SSL_set_fd(m_ssl, socket) != 1 || SSL_accept(m_ssl) != 1) {
            m_broken = true;
            ERR_clear_error();
        }
    }
    ~Connection()
    {
        if (m_ssl) {
            // OpenSSL forbids SSL_shutdown after a fatal error, so a broken session is freed
            // without the closing alert.
            if (!m_broken)
                SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Usable() const { return !m_broken; }
    bool Tls() const { return m_ssl != nullptr; }
    bool Resumed() const { return m_ssl && !m_broken && SSL_session_reused(m_ssl) == 1; }
    // Some bytes; 0 or less at the end or on an error.
    ssize_t Read(char* data, size_t size)
    {
        if (!m_ssl)
            return ::recv(m_socket, data, size, 0);
        // SSL_read takes an int length, hence the cap.
        const int n = SSL_read(m_ssl, data, int(std::min<size_t>(size, 1 << 30)));
        if (n <= 0)
            m_broken = true;
        return n;
    }
    bool SendAll(const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising
            // SIGPIPE, which would end the process.
            const ssize_t n = m_ssl ? SSL_write(m_ssl, bytes.data() + sent, int(bytes.size() - sent))
                                    : ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

private:
    // Borrowed: Serve closes it after this object is gone.
    int m_socket;
    SSL* m_ssl = nullptr;
    bool m_broken = false;
};

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Each line in extraHeaders must end with its own CRLF, because the blank line that ends the head
// is added right after it.
std::string Answer(int status, const std::string& extraHeaders, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
           "\r\nContent-Type: application/vnd.api+json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           extraHeaders + "\r\n" + body;
}

} // namespace

PutSink::PutSink(JsonRoute route)
    : m_route(std::move(route))
{
}

bool PutSink::UseTls(const std::string& certificateFile, const std::string& keyFile)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(context);
        return false;
    }
    // Stored only once both files have loaded; the destructor frees it after the last connection
    // thread has been joined.
    m_tls = context;
    return true;
}

PutSink::~PutSink()
{
    // The order matters. Shutting down the listener wakes the blocked accept, and joining the
    // acceptor ensures that no further socket or thread is added. Shutting down the sockets then
    // wakes threads blocked in a read. The joins happen without the mutex, since Serve needs it to
    // finish.
    m_stopping = true;
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    if (m_listener >= 0)
        ::close(m_listener);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& connection : m_connections)
        connection.join();
    SSL_CTX_free(static_cast<SSL_CTX*>(m_tls));
}

std::map<std::string, std::string> PutSink::TakeDigests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<std::string, std::string> taken;
    taken.swap(m_digests);
    return taken;
}

bool PutSink::Start()
{
    m_listener = velmoratest::ListenOnLoopback(m_port);
    if (m_listener < 0)
        return false;
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

void PutSink::AcceptLoop()
{
    while (!m_stopping) {
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            return;
        // Sends small answers at once instead of letting Nagle's algorithm hold them back.
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // Held until the thread is stored, so even a connection that ends immediately can't remove
        // its socket or lower m_serving before both are recorded.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sockets.push_back(socket);
        ++m_serving;
        m_connections.emplace_back([this, socket] { Serve(socket); });
    }
}

void PutSink::Serve(int socket)
{
    std::vector<char> chunk(1 << 18);
    std::string pending;
    bool carriedPuts = false;
    bool tls = false;
    bool resumed = false;
    bool served = false;
    {
        // The inner scope ends the TLS session while the socket is still open.
        Connection connection(socket, static_cast<SSL_CTX*>(m_tls));
        tls = connection.Tls() && connection.Usable();
        // Asked before the loop, because the read that ends the connection marks it broken and
        // Resumed() would then return false.
        resumed = connection.Resumed();
        while (connection.Usable() && ServeOne(connection, chunk, pending, carriedPuts))
            served = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Removed before the close, so the destructor can't shut down a descriptor number that the
        // system has since given to something else.
        m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), socket), m_sockets.end());
        if (carriedPuts) {
            ++m_partConnections.connections;
            m_partConnections.fullHandshakes += tls && !resumed ? 1 : 0;
            m_partConnections.resumedHandshakes += resumed ? 1 : 0;
        } else if (served) {
            // A connection that completed no request and carried no PUT, such as one whose
            // handshake failed, is counted nowhere.
            ++m_partConnections.otherConnections;
            m_partConnections.otherFullHandshakes += tls && !resumed ? 1 : 0;
        }
        --m_serving;
    }
    m_ended.notify_all();
    ::close(socket);
}

PutSink::PutSpan PutSink::TakePutSpan()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    PutSpan taken = m_putSpan;
    m_putSpan = PutSpan();
    return taken;
}

PutSink::PartConnections PutSink::TakePartConnections()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The sender has closed its connections; their threads here end soon.
    m_ended.wait_for(lock, std::chrono::seconds(10), [this] { return m_serving == 0; });
    PartConnections taken = m_partConnections;
    m_partConnections = PartConnections();
    return taken;
}

bool PutSink::ServeOne(Connection& connection, std::vector<char>& chunk, std::string& pending, bool& carriedPut)
{
    // The header block.
    size_t end;
    // Pending may already hold a whole head left from the previous read, in which case nothing is
    // read.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = connection.Read(chunk.data(), chunk.size());
        if (n <= 0)
            return false;
        pending.append(chunk.data(), size_t(n));
    }
    const std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    const size_t firstSpace = head.find(' ');
    const size_t secondSpace = head.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    const std::string method = head.substr(0, firstSpace);
    std::string path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    path = path.substr(0, path.find('?'));
    const std::string headers = Lower(head);
    uint64_t contentLength = 0;
    const size_t lengthAt = headers.find("\r\ncontent-length:");
    // 17 is the length of the searched text, CRLF and colon included; strtoull skips the space
    // after it. Without the header the body is taken as empty.
    if (lengthAt != std::string::npos)
        contentLength = std::strtoull(headers.c_str() + lengthAt + 17, nullptr, 10);
    // A client that sends this header may hold its body back until the interim answer arrives.
    if (headers.find("\r\nexpect: 100-continue") != std::string::npos &&
        !connection.SendAll("HTTP/1.1 100 Continue\r\n\r\n"))
        return false;

    // The body: PUTs through MD5 only, others kept for the route.
    const bool put = method == "PUT";
    carriedPut = carriedPut || put;
    if (put) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_putSpan.any)
            m_putSpan.firstHead = std::chrono::steady_clock::now();
        m_putSpan.any = true;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    std::string body;
    auto take = [&](const char* data, size_t size) {
        if (put)
            md5.addData(data, int(size));
        else
            body.append(data, size);
    };
    uint64_t left = contentLength;
    // With a length of 10 and 4 bytes pending, 6 are left to read; with 15 pending, 10 are taken
    // and 5 stay for the next request.
    const size_t fromPending = size_t(std::min<uint64_t>(left, pending.size()));
    take(pending.data(), fromPending);
    pending.erase(0, fromPending);
    left -= fromPending;
    while (left > 0) {
        const ssize_t n = connection.Read(chunk.data(), size_t(std::min<uint64_t>(left, chunk.size())));
        if (n <= 0)
            return false;
        take(chunk.data(), size_t(n));
        left -= uint64_t(n);
    }

    if (put) {
        const std::string digest = md5.result().toHex().toStdString();
        {
            // Stored before the answer goes out, so a client that has its answer can rely on the
            // digest being there. A repeated PUT to the same path replaces the earlier one.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_digests[path] = digest;
        }
        m_putBytes += contentLength;
        ++m_putsReceived;
        if (m_stallPuts) {
            // Discards input until the client closes or the destructor shuts the socket down.
            while (connection.Read(chunk.data(), chunk.size()) > 0) {
            }
            return false;
        }
        const bool sent = connection.SendAll(Answer(200, "ETag: \"" + digest + "\"\r\n", std::string()));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_putSpan.lastAnswer = std::chrono::steady_clock::now();
        return sent;
    }
    // Runs on the connection's thread with no lock held, so the callback must cope with parallel
    // calls. An empty result becomes a 404.
    const std::string json = m_route(method, path, body);
    return connection.SendAll(json.empty() ? Answer(404, std::string(), std::string()) : Answer(200, std::string(), json));
}

} // namespace multipartbench
