/*
 * Keeps the server's sockets on one thread and gives other threads two ways onto it: a queued call
 * that is dropped while the server is not listening, and a blocking one. Starting and stopping use
 * the blocking call, so the listening socket is created, closed and deleted where it lives. New
 * connections are put to the server first; those it admits have their reads and disconnects passed
 * to it on the same thread.
 */
#include "Sources/Utils/Network/Server/Core/ServerListener.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

ServerListener::ServerListener(quint16 port, Server* server)
    : m_server(server)
    , m_port(port)
{
    moveToThread(&m_thread);
    m_thread.start();
}

ServerListener::~ServerListener()
{
    // Has to come before quit: the listening socket must be deleted on its own thread, and the
    // blocking call needs that thread's event loop still running.
    Run([this] {
        delete m_tcpServer;
        m_tcpServer = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

void ServerListener::Post(std::function<void()> work)
{
    vexathread::PostCall(this, [this, work = std::move(work)] {
        // Tested when the call runs, not when it is posted, so work queued before StopConnection
        // and reached after it is dropped.
        if (m_listening)
            work();
    });
}

void ServerListener::Run(const std::function<void()>& work)
{
    // On the listener thread a blocking call would wait for the very loop it is holding up, so the
    // work runs directly.
    if (QThread::currentThread() == &m_thread) {
        work();
        return;
    }
    vexathread::CallBlocking(this, work);
}

bool ServerListener::StartConnection(QString& error)
{
    bool listening = false;
    Run([&] {
        // The object outlives a stop, so a second start reuses it and the signals are connected
        // only once.
        if (!m_tcpServer) {
            m_tcpServer = new QTcpServer(this);
            connect(m_tcpServer, &QTcpServer::newConnection, this, &ServerListener::SlotNewConnection);
            connect(m_tcpServer, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError code) {
                QString text;
                switch (code) {
                case QAbstractSocket::ConnectionRefusedError: text = QStringLiteral("The connection was refused."); break;
                case QAbstractSocket::RemoteHostClosedError: text = QStringLiteral("The remote host is closed."); break;
                case QAbstractSocket::HostNotFoundError: text = QStringLiteral("The host was not found."); break;
                default: text = m_tcpServer->errorString(); break;
                }
                LogHub::Log(QStringLiteral("Error: ") + text, false);
            });
        }
        listening = m_tcpServer->listen(QHostAddress::Any, m_port);
        if (!listening) {
            error = m_tcpServer->errorString();
            return;
        }
        m_boundPort = m_tcpServer->serverPort();
        m_listening = true;
        NetLog::Instance().Log(0, "Connected");
    });
    return listening;
}

void ServerListener::StopConnection()
{
    Run([this] {
        m_listening = false;
        m_server->CloseAllNodes();
        if (m_tcpServer)
            m_tcpServer->close();
    });
}

void ServerListener::SlotNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied until it
    // returns null.
    while (QTcpSocket* socket = m_tcpServer ? m_tcpServer->nextPendingConnection() : nullptr) {
        // Refused before a byte is read or written and before any node is
        // evicted in its name.
        if (!m_listening || !m_server->Admits(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { m_server->OnReadClient(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { m_server->OnClientDisconnected(socket); });
        m_server->OnNewConnection(socket);
    }
}
