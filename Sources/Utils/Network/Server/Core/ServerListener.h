#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class QTcpServer;
class QTcpSocket;
class Server;

// Every socket of the server lives here, on a thread of its own: the
// listening socket, the admitted nodes, their reading and every packet
// written to them.
class ServerListener : public QObject
{
    Q_OBJECT
public:
    ServerListener(quint16 port, Server* server);
    ~ServerListener() override;

    // Listens on every local address; false with the reason when the port
    // cannot be taken. Waits for the listener thread.
    bool StartConnection(QString& error);
    // Stops listening and closes every node; waits for the thread.
    void StopConnection();
    bool IsListening() const { return m_listening.load(); }
    quint16 Port() const { return m_boundPort.load(); }
    // Runs `work` on the listener thread after what it does now, while
    // listening.
    void Post(std::function<void()> work);
    // Runs `work` on the listener thread and waits for it.
    void Run(const std::function<void()>& work);

private:
    void SlotNewConnection();

    QThread m_thread;
    QTcpServer* m_tcpServer = nullptr;
    Server* m_server;
    quint16 m_port;
    std::atomic<quint16> m_boundPort{0};
    std::atomic<bool> m_listening{false};
};
