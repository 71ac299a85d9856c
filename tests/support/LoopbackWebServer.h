#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QThread;

namespace velmoratest {

class PeerListener;

// A small HTTP/1.1 server on 127.0.0.1 standing in for the cloud API, the
// probe site, the update server and the error-report service. It runs on a
// thread of its own, so code under test may block its caller's thread (a
// retry loop sleeping, a worker waiting) while it serves.
//
// It keeps every request as received (request line, header lines in order
// and case, body; keep-alive connections carry several) and answers each
// from a script per method and path, else through a responder. An answer
// may be held back, never come, drip out in small pieces, be cut off after
// K bytes, carry exact header lines, a gzip body or raw bytes. With a
// certificate and key it speaks HTTPS.
class LoopbackWebServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray requestLine;               // "GET /x HTTP/1.1"
        QList<QByteArray> headerLines;        // as sent, in order
        QByteArray raw;                       // every byte of the request
        qint64 receivedMs = 0;                // since the server started
        quint16 peerPort = 0;                 // the client's port: a proxy's side of its tunnel
    };

    struct Response
    {
        int status = 200;
        QByteArray reason;                    // the status's usual phrase when empty
        QByteArray body = "ok";
        QByteArray contentType = "text/plain";
        QByteArray location;                  // a redirect's target when not empty
        QList<QByteArray> headerLines;        // further lines, sent as given
        bool gzip = false;                    // body sent gzip-encoded
        bool never = false;                   // no answer at all: the client waits
        int delayMs = 0;                      // answers after this time
        bool sendLength = true;               // without it the body ends at the close
        qint64 declaredLength = -1;           // a Content-Length other than the body's
        bool closeAfter = false;              // closes the connection after the answer
        qint64 closeAfterBytes = -1;          // cuts the connection after K bytes
        int dripBytes = 0;                    // > 0: sends this many bytes ...
        int dripIntervalMs = 0;               // ... every interval
        QByteArray rawAnswer;                 // when set, exactly these bytes
        bool notYet = false;                  // no answer yet: the request is put to the responder
                                              // again a moment later, while its connection lasts
    };

    using Responder = std::function<Response(const Request&)>;

    explicit LoopbackWebServer(Responder responder = Responder());
    virtual ~LoopbackWebServer();
    LoopbackWebServer(const LoopbackWebServer&) = delete;
    LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

    // Serves HTTPS with the certificate and key (PEM files). Call before Start.
    bool UseTls(const QString& certificateFile, const QString& keyFile);
    // HTTPS with the suites' own loopback certificate, which test programs
    // (and only they) trust: see TrustTestCertificate.
    bool UseTestCertificate();
    // HTTPS under "*.proxied.test" (the names a suite reaches through a
    // loopback proxy), with a certificate that test programs trust too.
    bool UseProxiedCertificate();
    bool Start();
    // Listens on another local address, reached under the given host name
    // (a proxy test needs a name Qt does not take for loopback).
    bool Start(const QString& address, const QString& hostName);

    // Answers requests of this method and path (the target without its
    // query) with response, before the responder is asked. Any thread.
    void Script(const QByteArray& method, const QByteArray& path, const Response& response);
    // Answers them with each response in turn; the last one repeats.
    void Script(const QByteArray& method, const QByteArray& path, const std::vector<Response>& responses);

    // "http(s)://127.0.0.1:<port>"
    QUrl Origin() const;
    // The origin followed by path (which starts with "/").
    QString Url(const QString& path = QStringLiteral("/")) const;
    quint16 serverPort() const { return m_port; }

    // Requests received so far. Call from one thread (the test's); the
    // references stay valid for the server's life.
    const std::deque<Request>& Requests() const;
    // Connections accepted so far; each is numbered in that order from 0.
    int Connections() const { return m_connections; }
    // Whether a connection numbered `first` or later is still open. A
    // process that was killed may have sent requests this server has not
    // read yet; once its connections are over, every request of it is in
    // Requests().
    bool AnyOpenFrom(int first) const;

private:
    friend class PeerListener;
    Response Answer(const Request& request);
    void Record(const Request& request);

    struct ScriptEntry
    {
        std::vector<Response> responses;
        size_t next = 0;
    };

    Responder m_responder;
    QByteArray m_certificatePem;
    QByteArray m_keyPem;
    bool m_tls = false;
    quint16 m_port = 0;
    QString m_address = QStringLiteral("127.0.0.1");
    QString m_hostName = QStringLiteral("127.0.0.1");
    std::unique_ptr<QThread> m_thread;
    PeerListener* m_listener = nullptr;

    // A standard mutex, not Qt's: the race detector sees only the former.
    mutable std::mutex m_mutex;
    QMap<QByteArray, ScriptEntry> m_script; // "METHOD path"
    std::vector<Request> m_log;
    mutable std::deque<Request> m_seen;
    std::atomic<int> m_connections{0};
    std::set<int> m_open; // numbers of the connections not yet ended
};

// An address on which nothing listens (a port just released).
QString RefusingUrl();

// A port that accepts connections and never says a word: the kernel
// completes the handshake, nobody reads or answers.
class SilentPort
{
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    quint16 Port() const { return m_port; }
    QString Url(const QString& path = QStringLiteral("/")) const;

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// The suites' loopback certificate and key (PEM files under tests/data).
QString TestCertificateFile();
QString TestKeyFile();
// Adds the suites' certificate to this process's trusted authorities, once.
// Only test programs call it; nothing in the studio ignores TLS errors.
void TrustTestCertificate();
// The certificate of "proxied.test" and "*.proxied.test", and its trust.
QString ProxiedCertificateFile();
QString ProxiedKeyFile();
void TrustProxiedCertificate();
// The names a proxied peer serves under: the API and, for the parts, the storage.
inline QString ProxiedApiHost() { return QStringLiteral("cloud.proxied.test"); }
inline QString ProxiedStorageHost() { return QStringLiteral("storage.proxied.test"); }

// The gzip form of the bytes (as a server sends with Content-Encoding: gzip).
QByteArray GzipBytes(const QByteArray& bytes);

} // namespace velmoratest
