#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Connection;

// Makes this station the multi-device server or a client of it, and ends
// the role: the connection goes into the process's holder
// (MultiDeviceConnection), always under its lock.
class NetConnector
{
public:
    // How a new connection is made and started: (server?) -> the started
    // connection, or empty when it cannot start.
    using Factory = std::function<std::shared_ptr<Connection>(bool server)>;

    // `owner` is the screen that starts the role; the connection is started
    // `delayMs` after the request (0: at once).
    NetConnector(QObject* owner, int delayMs);

    // The server on Network "Port"; false when a connection exists already
    // or the port cannot be taken.
    bool StartServer();
    // A client of Network "IP" and "Port"; false when a connection exists
    // already or no address is set. It connects later, or never.
    bool ConnectClient();
    // Closes and removes every network device (kinds 3, 4, 5, 8, 10), then
    // closes the connection and empties the holder. Not under the holder's
    // lock: the devices take it.
    void Disconnect();

    // Replaces how connections are made (empty: the TCP link); for a
    // station without peers.
    static void SetFactory(Factory factory);

private:
    bool Install(bool server);

    QPointer<QObject> m_owner;
    int m_delayMs = 0;
};
