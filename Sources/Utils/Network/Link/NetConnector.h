#pragma once

#include "Sources/Utils/Network/Link/HostLookup.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Connection;

// Makes this station the multi-device server or a client of it, and ends
// the role: the connection goes into the process's holder
// (MultiDeviceConnection), always under its lock. Called on the GUI thread.
class NetConnector
{
public:
    // What the settings ask of a new connection.
    struct Request
    {
        bool server = false;
        int port = 0;
        // A client of one server: its dotted address. Otherwise a client
        // searches the subnet of `searchStart` under `searchMask`.
        bool direct = false;
        QString serverAddress;
        QString searchStart;
        QString searchMask;
        // The server's admitted stations, or the servers a client takes
        // files and custom buffers from ("AllowedPeers").
        QString allowedPeers;
    };
    // Makes and starts a connection; empty when it cannot start.
    using Factory = std::function<std::shared_ptr<Connection>(const Request& request)>;

    // `owner` is the screen that starts the role. Waits `delayMs` first
    // (0: not at all). With "ManualConnection" set, the server's host
    // "ComputerName" is resolved here, once.
    NetConnector(QObject* owner, int delayMs);

    // The server on "Port"; false when a connection exists already (without
    // a word), for "Port" 0 ("Incorrect port") or when the port cannot be
    // taken.
    bool StartServer();
    // A client of the resolved "ComputerName" (manual connection) or of the
    // subnet "IP"/"Mask", on "Port"; false when a connection exists already
    // (without a word), without an address ("Incorrect ip") or for "Port" 0
    // ("Incorrect port"). It connects later, or never.
    bool ConnectClient();
    // Closes and removes every network device (kinds 3, 4, 5, 8, 10), then
    // closes the connection and empties the holder.
    void Disconnect();

    // The first IPv4 address of `host` in dotted form, or empty; the
    // outcome goes to the log.
    static QString ResolveHostAddress(const QString& host);
    QString ServerAddress() const { return m_serverAddress; }

    // Replace how connections are made and host names resolved (empty: the
    // TCP link and the system resolver); for a station without peers.
    static void SetFactory(Factory factory);
    static void SetHostLookup(HostLookup lookup);

private:
    QPointer<QObject> m_owner;
    QString m_serverAddress;
};
