#include "Module/Cloud/Common/TunnelAnswer.h"

#include "Module/Cloud/Common/TunnelHandshake.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <algorithm>

namespace Proxy {

namespace {

int Left(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
}

} // namespace

QAbstractSocket::SocketError ErrorAtProxy(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QAbstractSocket::ProxyConnectionRefusedError;
    case QAbstractSocket::HostNotFoundError: return QAbstractSocket::ProxyNotFoundError;
    case QAbstractSocket::RemoteHostClosedError: return QAbstractSocket::ProxyConnectionClosedError;
    case QAbstractSocket::SocketTimeoutError: return QAbstractSocket::ProxyConnectionTimeoutError;
    default: return error;
    }
}

Failure FailureOfHandshake(const TunnelHandshake& handshake)
{
    return handshake.AsksForCredentials() ? Failure::credentials : FailureOfTunnel(handshake.Error());
}

Failure AskForTunnel(const QNetworkProxy& proxy, const QString& host, quint16 port, int limitMs)
{
    const bool socks = proxy.type() == QNetworkProxy::Socks5Proxy;
    if (!socks && proxy.type() != QNetworkProxy::HttpProxy)
        return Failure::failed;
    const QDeadlineTimer deadline(std::max(1, limitMs));
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(proxy.hostName(), proxy.port());
    if (!socket.waitForConnected(Left(deadline))) {
        // Still connecting when the time ran out: nothing was heard.
        if (socket.error() == QAbstractSocket::SocketTimeoutError)
            return Failure::failed;
        return FailureOfTunnel(ErrorAtProxy(socket.error()));
    }
    TunnelHandshake handshake(socks ? TunnelHandshake::Protocol::socks5 : TunnelHandshake::Protocol::httpConnect, host,
                              port, proxy.user(), proxy.password());
    socket.write(handshake.Greeting());
    char bytes[512];
    while (handshake.Current() == TunnelHandshake::State::waiting) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(Left(deadline))) {
            if (socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
                return Failure::failed;
            // It closed the connection before its answer was whole.
            return FailureOfTunnel(ErrorAtProxy(socket.error()));
        }
        const qint64 read = socket.read(bytes, sizeof bytes);
        if (read < 0)
            return FailureOfTunnel(ErrorAtProxy(socket.error()));
        QByteArray reply;
        handshake.Feed(bytes, read, reply);
        if (!reply.isEmpty() && handshake.Current() == TunnelHandshake::State::waiting)
            socket.write(reply);
    }
    socket.abort();
    if (handshake.Current() == TunnelHandshake::State::open || handshake.WantsOtherAuthentication())
        return Failure::failed;
    return FailureOfHandshake(handshake);
}

} // namespace Proxy
