/*
 * Serves HTTP over TLS on a loopback port with blocking sockets: one thread accepts, and each
 * connection gets its own thread that answers requests until either side ends it. A connection's
 * handshake is counted as full or resumed only when the connection ends, so the counts are read
 * through a call that waits for the open ones to finish. The mutex guards the sockets, counts and
 * stored bodies that these threads share with the test.
 */
#include "tests/Module/Cloud/Common/MultiPart/TlsSessionPeer.h"

#include "tests/support/LoopbackProxy.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace multiparttest {

TlsSessionPeer::TlsSessionPeer() = default;

// The acceptor is joined first, so no connection can be added while the others are shut down and
// joined.
TlsSessionPeer::~TlsSessionPeer()
{
    m_stopping = true;
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    // Closed only after the join, so the acceptor never calls accept() on a descriptor number that
    // has been given out again.
    if (m_listener >= 0)
        ::close(m_listener);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Wakes a thread blocked in a read or a handshake; the descriptor itself is closed by
        // Serve().
        for (int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    // Joined without the mutex, which each Serve() takes on its way out; holding it here would
    // deadlock.
    for (std::thread& connection : m_connections)
        connection.join();
    SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

bool TlsSessionPeer::Start(const QString& certificateFile, const QString& keyFile)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate_chain_file(context, certificateFile.toLocal8Bit().constData()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(context);
        return false;
    }
    // Kept before the port is opened, so the destructor frees the context even when listening
    // fails.
    m_context = context;
    uint16_t port = 0;
    m_listener = velmoratest::ListenOnLoopback(port);
    if (m_listener < 0)
        return false;
    m_port = port;
    m_acceptor = std::thread([this] { Accept(); });
    return true;
}

void TlsSessionPeer::Accept()
{
    while (!m_stopping) {
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sockets.push_back(socket);
        // Counted before the thread starts, so Ended() cannot see zero while an accepted
        // connection waits to be served.
        ++m_open;
        m_connections.emplace_back([this, socket] { Serve(socket); });
    }
}

void TlsSessionPeer::Serve(int socket)
{
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_context));
    bool usable = ssl && SSL_set_fd(ssl, socket) == 1 && SSL_accept(ssl) == 1;
    const bool handshaken = usable;
    const bool resumed = usable && SSL_session_reused(ssl) == 1;
    QByteArray pending;
    char chunk[1 << 16];
    while (usable) {
        int end;
        // Bytes left from the previous read may already hold a whole head, in which case nothing
        // is read.
        while (usable && (end = pending.indexOf("\r\n\r\n")) < 0) {
            const int n = SSL_read(ssl, chunk, sizeof chunk);
            usable = n > 0;
            if (usable)
                pending.append(chunk, n);
        }
        if (!usable)
            break;
        // Lower-casing makes the header search independent of case, but it covers the target too:
        // bodies are stored under lower-case paths.
        const QByteArray head = pending.left(end).toLower();
        pending.remove(0, end + 4);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const int lengthAt = head.indexOf("\r\ncontent-length:");
        // The search text is 17 characters long, so the value starts at lengthAt + 17; the end is
        // looked for from lengthAt + 2 to pass over the line break the match begins with.
        const int length = lengthAt < 0 ? 0 : head.mid(lengthAt + 17, head.indexOf("\r\n", lengthAt + 2) - lengthAt - 17).trimmed().toInt();
        while (usable && pending.size() < length) {
            const int n = SSL_read(ssl, chunk, sizeof chunk);
            usable = n > 0;
            if (usable)
                pending.append(chunk, n);
        }
        if (!usable || requestLine.size() < 2)
            break;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bodies[requestLine[1]] = pending.left(length);
        }
        pending.remove(0, length);
        // Read once per answer, so the header sent and the end of the loop agree even if the
        // setting changes meanwhile.
        const bool close = m_closeAfterAnswer;
        const QByteArray answer = "HTTP/1.1 200 OK\r\nETag: \"" + QByteArray::number(length) +
                                  "\"\r\nContent-Length: 0\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n";
        usable = SSL_write(ssl, answer.constData(), answer.size()) == answer.size() && !close;
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ERR_clear_error();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken off the list before close(), so the destructor cannot shut down a reused
        // descriptor number.
        for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
            if (*it == socket) {
                m_sockets.erase(it);
                break;
            }
        }
        // A failed handshake adds to neither count.
        m_handshakes.full += handshaken && !resumed ? 1 : 0;
        m_handshakes.resumed += resumed ? 1 : 0;
        --m_open;
    }
    ::close(socket);
}

TlsSessionPeer::Handshakes TlsSessionPeer::Ended()
{
    // Polls every 5 ms for about 10 s, then gives the counts as they stand.
    for (int waited = 0; waited < 10000; waited += 5) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_open == 0)
                return m_handshakes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handshakes;
}

QByteArray TlsSessionPeer::Body(const QByteArray& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_bodies.find(path);
    return it == m_bodies.end() ? QByteArray() : it->second;
}

} // namespace multiparttest
