#include "Sources/Utils/Network/Link/ClientListener.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

ClientListener::ClientListener(ServerSearch search, quint16 port, Events events, int attemptMs, int stopPauseMs,
                               QHostAddress local)
    : m_search(std::move(search))
    , m_port(port)
    , m_events(std::move(events))
    , m_attemptMs(attemptMs > 0 ? attemptMs : kAttemptMs)
    , m_stopPauseMs(std::max(0, stopPauseMs))
    , m_local(std::move(local))
{
    // A child, so it moves to the listener's thread with it.
    m_attemptTimer = new QTimer(this);
    m_attemptTimer->setSingleShot(true);
    connect(m_attemptTimer, &QTimer::timeout, this, &ClientListener::OnAttemptOver);
}

ClientListener::~ClientListener()
{
    Close();
}

void ClientListener::Start()
{
    if (m_thread || m_released)
        return;
    m_home = thread();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("ClientListener"));
    moveToThread(m_thread);
    m_thread->start();
    vexathread::PostCall(this, [this] { SlotStartConnection(); });
}

void ClientListener::Run(std::function<void(QTcpSocket*)> write)
{
    vexathread::PostCall(this, [this, write = std::move(write)] { write(m_connected ? m_socket : nullptr); });
}

void ClientListener::Close()
{
    if (!m_thread)
        return;
    Blocking(&ClientListener::SlotStopConnection);
    Blocking(&ClientListener::SlotRelease);
    m_thread->quit();
    // A close from the listener's own thread (a callback that ends the
    // link) cannot join it: the thread is joined by whoever deletes us.
    if (QThread::currentThread() == m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void ClientListener::Blocking(void (ClientListener::*slot)())
{
    if (QThread::currentThread() == thread())
        (this->*slot)();
    else
        vexathread::CallBlocking(this, [this, slot] { (this->*slot)(); });
}

void ClientListener::SlotStartConnection()
{
    if (m_released || m_stopped || m_connected || m_socket)
        return;
    const QString address = m_search.Next();
    // Only dotted IPv4 text is dialled: a mistyped search range must not
    // turn an attempt into a host-name look-up. It still takes its turn.
    if (!ServerSearch::IsDialable(address)) {
        ScheduleAttempt(m_attemptMs);
        return;
    }
    // Parentless, so that a socket awaiting deletion never moves threads
    // with the listener.
    auto* socket = new QTcpSocket;
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_attemptTimer->stop();
        m_connected = true;
        m_linked = true;
        if (m_events.connected)
            m_events.connected(*socket);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_socket && m_events.readyRead)
            m_events.readyRead(*socket);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket != m_socket || !m_connected)
            return;
        m_connected = false;
        if (m_events.disconnected)
            m_events.disconnected();
        // After the client's reset: back to dialling.
        QMetaObject::invokeMethod(this, &ClientListener::SlotReconnect, Qt::QueuedConnection);
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        if (socket == m_socket && !m_connected)
            OnAttemptOver();
    });
    if (!m_local.isNull())
        socket->bind(m_local);
    socket->connectToHost(QHostAddress(address), m_port);
    m_attemptTimer->start(m_attemptMs);
}

void ClientListener::OnAttemptOver()
{
    if (m_connected)
        return;
    // A refused attempt ends at once: the next one keeps the pace of an
    // unanswered one rather than spinning.
    const int elapsed = m_attemptMs - (m_attemptTimer->isActive() ? m_attemptTimer->remainingTime() : 0);
    m_attemptTimer->stop();
    DropSocket();
    ScheduleAttempt(std::max(0, m_attemptMs - elapsed));
}

void ClientListener::ScheduleAttempt(int delayMs)
{
    if (m_released || m_stopped)
        return;
    QTimer::singleShot(delayMs, this, &ClientListener::SlotStartConnection);
}

void ClientListener::DropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    if (m_events.forget)
        m_events.forget(socket);
    // Possibly inside one of its own signals.
    socket->deleteLater();
}

void ClientListener::SlotStopConnection()
{
    m_stopped = true;
    m_attemptTimer->stop();
    if (!m_socket)
        return;
    const bool linked = m_connected.exchange(false);
    m_socket->disconnect(this);
    m_socket->close();
    if (linked && m_stopPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_stopPauseMs));
    DropSocket();
}

void ClientListener::SlotReconnect()
{
    DropSocket();
    ScheduleAttempt(0);
}

void ClientListener::SlotRelease()
{
    m_released = true;
    m_attemptTimer->stop();
    if (m_socket) {
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->disconnectFromHost();
            if (m_socket->state() != QAbstractSocket::UnconnectedState)
                m_socket->waitForDisconnected(30000);
        }
        DropSocket();
    }
    m_connected = false;
    // Back to the client's thread, which deletes us once the thread is
    // joined.
    if (m_home && m_home != thread())
        moveToThread(m_home);
}
