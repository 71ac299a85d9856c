#pragma once

#include "Module/Cloud/Common/ProxyFailure.h"

#include <QAbstractSocket>
#include <QString>

class QNetworkProxy;

namespace Proxy {

class TunnelHandshake;

// A plain socket's error on its way to the proxy, as Qt's proxy layer
// tells it: the proxy, not the cloud, refused, was not found or went.
QAbstractSocket::SocketError ErrorAtProxy(QAbstractSocket::SocketError error);

// How a failed handshake stopped the request, by what the proxy answered:
// credentials when it asked for them (its status line, not the socket
// error, tells a 401 challenge), else as its socket error says.
Failure FailureOfHandshake(const TunnelHandshake& handshake);

// Asks proxy (HTTP CONNECT or SOCKS5, with its user and password) for a
// tunnel to host:port on a connection of this call's own, closed before it
// returns, and tells how the proxy answered: the access manager gives a
// proxy that refuses the port, one that refuses the credentials in a way
// Qt does not read, and one that has gone the same unknown network error,
// and its text is translated. `failed` when the proxy opened the tunnel
// (the failure lay beyond it), asked for a scheme only Qt speaks, or did
// not answer within limitMs. Blocks the calling thread (no event loop
// runs) at most limitMs.
Failure AskForTunnel(const QNetworkProxy& proxy, const QString& host, quint16 port, int limitMs);

} // namespace Proxy
