#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace multiparttest {

// An HTTPS part store on 127.0.0.1 on OpenSSL, as the cloud's storage and
// curl speak it: a TLS 1.3 server that gives session tickets after the
// handshake, and counts the key exchanges made in full and the sessions
// resumed. Every request is answered 200 with the body's length as ETag;
// bodies are kept by path. It may close each connection after its answer,
// so that every part needs a new one.
class TlsSessionPeer
{
public:
    TlsSessionPeer();
    ~TlsSessionPeer();
    TlsSessionPeer(const TlsSessionPeer&) = delete;
    TlsSessionPeer& operator=(const TlsSessionPeer&) = delete;

    // With the certificate and key files (PEM), listening on a free port.
    bool Start(const QString& certificateFile, const QString& keyFile);
    quint16 Port() const { return m_port; }
    void SetCloseAfterEachAnswer(bool close) { m_closeAfterAnswer = close; }

    struct Handshakes
    {
        int full = 0;
        int resumed = 0;
    };
    // Of the connections ended so far (waits up to 10 s for those open).
    Handshakes Ended();
    QByteArray Body(const QByteArray& path);

private:
    void Accept();
    void Serve(int socket);

    void* m_context = nullptr;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_closeAfterAnswer{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<int> m_sockets;
    int m_open = 0;
    Handshakes m_handshakes;
    std::map<QByteArray, QByteArray> m_bodies;
};

} // namespace multiparttest
