/*
 * Answers HTTP or HTTPS requests on a thread of its own, from scripted or computed responses, so
 * that a test can drive a client against a peer it controls. Start puts a PeerListener on that
 * thread; it gathers bytes for each connection, cuts whole requests out of them, logs them through
 * Record, asks Answer for a response and sends it at once, late, in drips or cut short. Script,
 * Requests and AnyOpenFrom meet that thread under m_mutex, while the TLS material is read without
 * the lock and so has to be set before Start. Beside the server stand a URL that refuses, a port
 * that never answers, certificate trust and a gzip helper.
 */
#include "tests/support/LoopbackWebServer.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <zlib.h>

#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmoratest {

namespace {

// How soon a request not answered yet is put to the responder again.
constexpr int kNotYetIntervalMs = 20;

// A file that can't be opened gives an empty array, which UseTls then sees as a null certificate
// or key.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Scripts are looked up by path without the query: "/list?page=2" gives "/list".
QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// Builds the whole answer as one block, so that Send can cut or drip it at any byte, headers
// included. A rawAnswer goes out as it stands, and the other fields that shape the text are then
// ignored.
QByteArray AnswerBytes(const LoopbackWebServer::Response& response)
{
    if (!response.rawAnswer.isEmpty())
        return response.rawAnswer;
    const QByteArray body = response.gzip ? GzipBytes(response.body) : response.body;
    const QByteArray reason = response.reason.isEmpty() ? Reason(response.status) : response.reason;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason + "\r\n";
    answer += "Content-Type: " + response.contentType + "\r\n";
    if (response.gzip)
        answer += "Content-Encoding: gzip\r\n";
    if (response.sendLength) {
        // The length is that of the body as sent, after gzip. A declaredLength of 0 or more
        // replaces it without touching the body: 100 declared over a 40 byte body leaves the
        // client waiting for 60 more.
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : body.size();
        answer += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    if (!response.location.isEmpty())
        answer += "Location: " + response.location + "\r\n";
    for (const QByteArray& line : response.headerLines)
        answer += line + "\r\n";
    // Without a length only the end of the connection marks the end of the body, so the header
    // announces the close that Send then makes.
    if (response.closeAfter || !response.sendLength)
        answer += "Connection: close\r\n";
    return answer + "\r\n" + body;
}

// The bytes themselves, not Qt's shared data: a script replaced on the
// test's thread drops its answers in Qt's own code, where the race
// detector does not see the count that keeps the serving thread's copy.
QByteArray OwnBytes(const QByteArray& bytes)
{
    // A null array stays null; built from pointer and size it would become empty but no longer
    // null.
    return bytes.isNull() ? QByteArray() : QByteArray(bytes.constData(), bytes.size());
}

// Each byte array replaced by its own bytes; the copy and the moves are
// Qt's inline code, which the detector sees.
LoopbackWebServer::Response OwnCopy(const LoopbackWebServer::Response& scripted)
{
    LoopbackWebServer::Response copy = scripted;
    copy.reason = OwnBytes(scripted.reason);
    copy.body = OwnBytes(scripted.body);
    copy.contentType = OwnBytes(scripted.contentType);
    copy.location = OwnBytes(scripted.location);
    copy.rawAnswer = OwnBytes(scripted.rawAnswer);
    copy.headerLines.clear();
    for (const QByteArray& line : scripted.headerLines)
        copy.headerLines.append(OwnBytes(line));
    return copy;
}

} // namespace

// The listening side; it and its sockets live on the server's thread.
class PeerListener : public QTcpServer
{
public:
    // The clock starts with the listener, so receivedMs compares requests of one server with each
    // other and is no time of day.
    explicit PeerListener(LoopbackWebServer* owner) : m_owner(owner) { m_clock.start(); }

protected:
    void incomingConnection(qintptr socketDescriptor) override
    {
        // Connections are numbered in the order they arrive, and the number stays in m_open until
        // Ended removes it. AnyOpenFrom relies on that order.
        const int number = m_owner->m_connections++;
        {
            std::lock_guard<std::mutex> lock(m_owner->m_mutex);
            m_owner->m_open.insert(number);
        }
        QTcpSocket* socket = nullptr;
        if (m_owner->m_tls) {
            auto* tlsSocket = new QSslSocket(this);
            tlsSocket->setLocalCertificate(QSslCertificate(m_owner->m_certificatePem, QSsl::Pem));
            tlsSocket->setPrivateKey(QSslKey(m_owner->m_keyPem, QSsl::Rsa, QSsl::Pem));
            // The server asks for no client certificate.
            tlsSocket->setPeerVerifyMode(QSslSocket::VerifyNone);
            socket = tlsSocket;
        } else {
            socket = new QTcpSocket(this);
        }
        // On failure no disconnected signal will come to clean up, so the socket and its number
        // are dropped here.
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            delete socket;
            Ended(number);
            return;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, number] {
            m_buffers.remove(socket);
            socket->deleteLater();
            Ended(number);
        });
        // Encryption starts once the handlers are connected; readyRead then brings decrypted
        // bytes, so Serve reads both kinds of socket alike.
        if (m_owner->m_tls)
            static_cast<QSslSocket*>(socket)->startServerEncryption();
    }

private:
    void Ended(int number)
    {
        std::lock_guard<std::mutex> lock(m_owner->m_mutex);
        m_owner->m_open.erase(number);
    }

    // Runs whenever bytes arrive, which may hold part of a request or several. What is incomplete
    // stays in the buffer and is parsed afresh with the next bytes; the loop goes on until no
    // whole request is left.
    void Serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            LoopbackWebServer::Request request;
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            request.requestLine = lines.value(0);
            if (request.requestLine.endsWith('\r'))
                request.requestLine.chop(1);
            const QList<QByteArray> requestLine = request.requestLine.split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                QByteArray line = lines[i];
                if (line.endsWith('\r'))
                    line.chop(1);
                request.headerLines.append(line);
                const int colon = line.indexOf(':');
                // Names are stored in lower case, so that the lookup of "content-length" below
                // finds any spelling. A line with no colon, or one that starts with it, is kept in
                // headerLines only.
                if (colon > 0)
                    request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            const int length = request.headers.value("content-length", "0").toInt();
            // Waits for the rest of the body. With "POST /a HTTP/1.1" and "Content-Length: 5" the
            // headers end at 35, so 35 + 4 + 5 = 44 bytes are needed; with "hel" arrived there are
            // 42, and it returns. A missing or unreadable length counts as 0.
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            request.raw = buffer.left(headerEnd + 4 + length);
            request.receivedMs = m_clock.elapsed();
            // For a client that comes through LoopbackProxy this is the proxy's own port, the one
            // its log keeps as upstreamPort, so the two logs can be matched.
            request.peerPort = socket->peerPort();
            buffer.remove(0, headerEnd + 4 + length);
            // Logged before it is answered, so a client that holds its answer finds the request in
            // the log. A notYet retry goes through Respond alone and is not logged twice.
            m_owner->Record(request);

            // The answer may be sent much later, from a timer; the QPointer turns null if the
            // socket is deleted meanwhile.
            Respond(QPointer<QTcpSocket>(socket), request);
        }
    }

    // Each call asks Answer anew, so a notYet response uses up one step of a script: notYet,
    // notYet, 200 sends the 200 after about 40 ms. With never, the connection stays open and
    // silent.
    void Respond(QPointer<QTcpSocket> socket, const LoopbackWebServer::Request& request)
    {
        const LoopbackWebServer::Response response = m_owner->Answer(request);
        if (response.never)
            return;
        if (response.notYet) {
            // Asked again while the client still waits; a request whose
            // connection went is never acted on.
            QTimer::singleShot(kNotYetIntervalMs, this, [this, socket, request] {
                if (socket && socket->state() == QAbstractSocket::ConnectedState)
                    Respond(socket, request);
            });
            return;
        }
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, this, [this, socket, response] { Send(socket, response); });
        else
            Send(socket, response);
    }

    void Send(QPointer<QTcpSocket> socket, const LoopbackWebServer::Response& response)
    {
        if (!socket)
            return;
        QByteArray answer = AnswerBytes(response);
        bool cut = false;
        // Counts from the first byte of the status line. Of a 200 byte answer, 50 sends 50 bytes
        // and closes, and 0 closes with nothing sent; 200 or more cuts nothing.
        if (response.closeAfterBytes >= 0 && response.closeAfterBytes < answer.size()) {
            answer.truncate(static_cast<int>(response.closeAfterBytes));
            cut = true;
        }
        const bool close = cut || response.closeAfter || !response.sendLength;
        if (response.dripBytes > 0 && response.dripIntervalMs > 0) {
            Drip(socket, answer, response.dripBytes, response.dripIntervalMs, close);
            return;
        }
        socket->write(answer);
        // disconnectFromHost first lets the written bytes go out, so the client still gets the
        // answer before the close.
        if (close)
            socket->disconnectFromHost();
    }

    // Sends one piece and sets a timer for the next, so the server's thread stays free for other
    // connections. Ten bytes in pieces of 4 go as 4, 4 and 2, and the close, if wanted, follows
    // the last piece without another wait.
    void Drip(QPointer<QTcpSocket> socket, QByteArray rest, int bytes, int intervalMs, bool close)
    {
        if (!socket)
            return;
        socket->write(rest.left(bytes));
        // Pushes the piece out now, so that it is not left to be joined with the next one.
        socket->flush();
        rest.remove(0, bytes);
        if (rest.isEmpty()) {
            if (close)
                socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(intervalMs, this,
                           [this, socket, rest, bytes, intervalMs, close] { Drip(socket, rest, bytes, intervalMs, close); });
    }

    LoopbackWebServer* m_owner;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QElapsedTimer m_clock;
};

// An empty responder is replaced by one that gives a default Response, so Answer can call
// m_responder without testing it.
LoopbackWebServer::LoopbackWebServer(Responder responder)
    : m_responder(responder ? std::move(responder) : [](const Request&) { return Response(); })
{
}

LoopbackWebServer::~LoopbackWebServer()
{
    if (!m_thread)
        return;
    // The listener belongs to the server's thread and has to be closed there, while its event loop
    // still runs; only then may the loop be ended.
    vexathread::CallBlocking(m_listener, [this] { m_listener->close(); });
    m_thread->quit();
    m_thread->wait();
    // Its thread has ended: the listener and its sockets may go from here.
    delete m_listener;
}

// False when either file is unreadable or is not PEM, or the key is not RSA; m_tls is then false
// and the server would speak plain HTTP, so check the result before Start.
bool LoopbackWebServer::UseTls(const QString& certificateFile, const QString& keyFile)
{
    m_certificatePem = ReadFile(certificateFile);
    m_keyPem = ReadFile(keyFile);
    m_tls = !QSslCertificate(m_certificatePem, QSsl::Pem).isNull() && !QSslKey(m_keyPem, QSsl::Rsa, QSsl::Pem).isNull();
    return m_tls;
}

bool LoopbackWebServer::UseTestCertificate()
{
    TrustTestCertificate();
    return UseTls(TestCertificateFile(), TestKeyFile());
}

bool LoopbackWebServer::UseProxiedCertificate()
{
    TrustProxiedCertificate();
    return UseTls(ProxiedCertificateFile(), ProxiedKeyFile());
}

// The address is what the server binds; the host name only goes into the URLs it hands out. They
// can differ when a client reaches the server by name through a proxy.
bool LoopbackWebServer::Start(const QString& address, const QString& hostName)
{
    m_address = address;
    m_hostName = hostName;
    return Start();
}

bool LoopbackWebServer::Start()
{
    // A second call starts nothing: it reports whether the first one got a port, and a changed
    // address has no effect on the socket.
    if (m_thread)
        return m_port != 0;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("LoopbackWebServer"));
    m_thread->start();
    bool listening = false;
    // The listener listens on its own thread, where its sockets must live.
    m_listener = new PeerListener(this);
    m_listener->moveToThread(m_thread.get());
    vexathread::CallBlocking(m_listener, [this, &listening] {
        // Port 0 lets the system choose a free one, so servers running side by side don't collide.
        // The port is read back here, before Url can be of use.
        listening = m_listener->listen(QHostAddress(m_address), 0);
        m_port = m_listener->serverPort();
    });
    return listening;
}

void LoopbackWebServer::Script(const QByteArray& method, const QByteArray& path, const Response& response)
{
    Script(method, path, std::vector<Response>{response});
}

// Replaces what was scripted for this method and path and starts again from the first response.
// The path must have no query, since Answer looks it up without one. An empty list hands the
// request to the responder.
void LoopbackWebServer::Script(const QByteArray& method, const QByteArray& path, const std::vector<Response>& responses)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ScriptEntry& entry = m_script[method + ' ' + path];
    entry.responses = responses;
    entry.next = 0;
}

// Runs on the server's thread. A script comes before the responder.
LoopbackWebServer::Response LoopbackWebServer::Answer(const Request& request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_script.find(request.method + ' ' + PathOf(request.target));
        if (found != m_script.end() && !found->responses.empty()) {
            // The last response repeats once the list is used up: with three, five requests get 0,
            // 1, 2, 2, 2.
            const size_t index = std::min(found->next, found->responses.size() - 1);
            ++found->next;
            return OwnCopy(found->responses[index]);
        }
    }
    // Called with the mutex released, so a responder that calls Script does not lock it twice.
    return m_responder(request);
}

void LoopbackWebServer::Record(const Request& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.push_back(request);
}

// Returns a reference the test reads without the lock, so it can't be m_log, which the server's
// thread appends to. New entries are copied to m_seen instead, which grows only in this call: with
// 3 seen and 5 logged, the last 2 are added. A deque keeps references to its elements valid as it
// grows at the end. Call it from one thread, and again to see later requests.
const std::deque<LoopbackWebServer::Request>& LoopbackWebServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = m_seen.size(); i < m_log.size(); ++i)
        m_seen.push_back(m_log[i]);
    return m_seen;
}

// Tells whether a connection numbered first or higher is still open: with 2 and 5 open, true for 3
// and false for 6.
bool LoopbackWebServer::AnyOpenFrom(int first) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open.lower_bound(first) != m_open.end();
}

QUrl LoopbackWebServer::Origin() const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_hostName);
    url.setPort(m_port);
    return url;
}

QString LoopbackWebServer::Url(const QString& path) const
{
    return Origin().toString() + path;
}

// Takes a free port and gives it up again, so that nothing listens there and a connection is
// refused. The port is not reserved afterwards.
QString RefusingUrl()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// Listens but never accepts: the kernel completes the TCP connection from its backlog, so a client
// connects, sends its request and waits for an answer that doesn't come.
SilentPort::SilentPort()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_fd, 64) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(m_fd);
        // Marks the port as unusable, and keeps the destructor from closing the descriptor a
        // second time.
        m_fd = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
}

SilentPort::~SilentPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SilentPort::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}

QString TestCertificateFile()
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/support/loopback-peer-cert.pem");
}

QString TestKeyFile()
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/support/loopback-peer-key.pem");
}

// Adds the certificate to the process-wide default, which sockets take when they are created, so
// call it before the client makes its connections. It extends the current default, so the two
// Trust functions add up; the flag keeps repeated calls from adding the same certificate again.
void TrustTestCertificate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(TestCertificateFile());
        QSslConfiguration::setDefaultConfiguration(configuration);
    });
}

QString ProxiedCertificateFile()
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/support/proxied-peer-cert.pem");
}

QString ProxiedKeyFile()
{
    return QStringLiteral(VELMORA_TEST_DATA_DIR "/support/proxied-peer-key.pem");
}

void TrustProxiedCertificate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(ProxiedCertificateFile());
        QSslConfiguration::setDefaultConfiguration(configuration);
    });
}

// Gives an empty array on failure. Empty input still gives a whole gzip stream, with header and
// trailer.
QByteArray GzipBytes(const QByteArray& bytes)
{
    z_stream stream{};
    // 15 is the largest window, and the added 16 has zlib write a gzip wrapper instead of its own.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // Sized for the worst case, so that the single deflate call with Z_FINISH can write
    // everything.
    QByteArray out(static_cast<int>(deflateBound(&stream, static_cast<uLong>(bytes.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    // Anything but Z_STREAM_END means the stream is incomplete, and a truncated one is not handed
    // out.
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace velmoratest
