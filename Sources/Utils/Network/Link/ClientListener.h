#pragma once

#include "Sources/Utils/Network/Link/ServerSearch.h"

#include <QHostAddress>
#include <QObject>

#include <atomic>
#include <functional>

class QTcpSocket;
class QThread;
class QTimer;

// A capture node's socket to its server, on a thread of its own: it dials
// the search's addresses one attempt after another until a server answers,
// hands what arrives to the client and writes what the client queues.
// Every socket operation runs on that thread, so a slow reader or a long
// write never holds up the screens. Made and closed on the client's thread.
class ClientListener : public QObject
{
    Q_OBJECT
public:
    // The client's side of the socket's events, called on the listener's
    // thread. `forget` comes before a socket is deleted, so that nothing
    // keeps reading state of it.
    struct Events
    {
        std::function<void(QTcpSocket&)> connected;
        std::function<void(QTcpSocket&)> readyRead;
        std::function<void()> disconnected;
        std::function<void(QTcpSocket*)> forget;
    };
    static constexpr int kAttemptMs = 30;
    // A connected client that stops waits this long with its socket closed
    // before it lets go, so the server takes in the end of the link before
    // the station may dial again.
    static constexpr int kStopPauseMs = 20000;

    // `attemptMs` bounds one attempt; `stopPauseMs` is the pause of Stop.
    // `local`, when set, is the address the socket dials from (several
    // stations on one machine).
    ClientListener(ServerSearch search, quint16 port, Events events, int attemptMs = kAttemptMs,
                   int stopPauseMs = kStopPauseMs, QHostAddress local = QHostAddress());
    // Closes first when still running.
    ~ClientListener() override;

    // Starts the thread's connect loop.
    void Start();
    // Runs `write` on the listener's thread after what is queued there now,
    // with the socket while the server is connected (null otherwise).
    void Run(std::function<void(QTcpSocket*)> write);
    // Closes the socket (pausing when it was connected), stops dialling and
    // joins the thread. Blocks the caller for that long.
    void Close();

    bool IsConnected() const { return m_connected.load(); }
    bool IsRunning() const { return m_thread != nullptr; }
    // The socket of the current attempt or link; on the listener's thread only.
    QTcpSocket* Socket() const { return m_socket; }
    QThread* Thread() const { return m_thread; }

    // The dotted address of an attempt: the next of the search.
    QString NextAddress() { return m_search.Next(); }

private slots:
    void SlotStartConnection();
    void SlotStopConnection();
    void SlotReconnect();
    void SlotRelease();

private:
    void OnAttemptOver();
    void DropSocket();
    void ScheduleAttempt(int delayMs);
    // Runs `slot` on the listener's thread and waits for it (directly when
    // already there).
    void Blocking(void (ClientListener::*slot)());

    ServerSearch m_search;
    const quint16 m_port;
    const Events m_events;
    const int m_attemptMs;
    const int m_stopPauseMs;
    const QHostAddress m_local;
    QThread* m_thread = nullptr;
    QThread* m_home = nullptr;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_attemptTimer = nullptr;
    std::atomic<bool> m_connected{false};
    // The socket reached the server at least once: only then does Stop pause.
    bool m_linked = false;
    // Set by Stop and Release: no further attempt is scheduled.
    bool m_stopped = false;
    bool m_released = false;
};
