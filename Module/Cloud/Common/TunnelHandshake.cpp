#include "Module/Cloud/Common/TunnelHandshake.h"

#include <QHostAddress>
#include <QUrl>

namespace Proxy {

namespace {

constexpr char kSocksVersion = 0x05;
constexpr char kNoAuthentication = 0x00;
constexpr char kUserPassword = 0x02;
constexpr unsigned char kNoAcceptableMethod = 0xff;
constexpr char kConnect = 0x01;
constexpr char kIpv4 = 0x01;
constexpr char kName = 0x03;
constexpr char kIpv6 = 0x04;
constexpr int kMaxSocksField = 255;

// The host as it goes to the proxy: an address as it is, a name in its
// ASCII form (the proxy resolves it).
QByteArray HostBytes(const QString& host)
{
    QHostAddress address;
    if (address.setAddress(host))
        return address.toString().toLatin1();
    return QUrl::toAce(host);
}

// The SOCKS5 reply codes as Qt's SOCKS5 layer tells them (a target the
// rules refuse is "not found" there).
QAbstractSocket::SocketError ErrorOfSocksReply(unsigned char reply, QString& text)
{
    switch (reply) {
    case 0x01: text = QStringLiteral("General SOCKSv5 server failure"); return QAbstractSocket::ProxyConnectionRefusedError;
    case 0x02: text = QStringLiteral("Host not found"); return QAbstractSocket::HostNotFoundError;
    case 0x03: text = QStringLiteral("Network unreachable"); return QAbstractSocket::NetworkError;
    case 0x04: text = QStringLiteral("Host not found"); return QAbstractSocket::HostNotFoundError;
    case 0x05: text = QStringLiteral("Connection refused"); return QAbstractSocket::ConnectionRefusedError;
    case 0x06: text = QStringLiteral("TTL expired"); return QAbstractSocket::NetworkError;
    case 0x07: text = QStringLiteral("SOCKSv5 command not supported"); return QAbstractSocket::UnsupportedSocketOperationError;
    case 0x08: text = QStringLiteral("Address type not supported"); return QAbstractSocket::UnsupportedSocketOperationError;
    default:
        text = QStringLiteral("Unknown SOCKSv5 proxy error code 0x%1").arg(int(reply), 2, 16, QLatin1Char('0'));
        return QAbstractSocket::ProxyProtocolError;
    }
}

// A CONNECT answer's status as Qt's HTTP proxy layer tells it.
QAbstractSocket::SocketError ErrorOfConnectStatus(int status, QString& text)
{
    switch (status) {
    case 403:
    case 405: text = QStringLiteral("Proxy denied connection"); return QAbstractSocket::SocketAccessError;
    case 404: text = QStringLiteral("Host not found"); return QAbstractSocket::HostNotFoundError;
    case 407: text = QStringLiteral("Authentication required"); return QAbstractSocket::ProxyAuthenticationRequiredError;
    case 503: text = QStringLiteral("Connection refused"); return QAbstractSocket::ConnectionRefusedError;
    default: text = QStringLiteral("Error communicating with HTTP proxy"); return QAbstractSocket::ProxyProtocolError;
    }
}

} // namespace

TunnelHandshake::TunnelHandshake(Protocol protocol, const QString& host, quint16 port, const QString& user,
                                 const QString& password)
    : m_protocol(protocol)
    , m_host(host)
    , m_port(port)
    , m_user(user)
    , m_password(password)
    , m_step(protocol == Protocol::socks5 ? Step::socksMethod : Step::httpAnswer)
{
}

QByteArray TunnelHandshake::Greeting()
{
    if (m_protocol == Protocol::socks5) {
        if (m_user.isEmpty())
            return QByteArray("\x05\x01\x00", 3);
        return QByteArray("\x05\x02\x00\x02", 4);
    }
    QByteArray target = HostBytes(m_host);
    if (target.contains(':'))
        target = '[' + target + ']';
    target += ':' + QByteArray::number(m_port);
    QByteArray request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!m_user.isEmpty())
        request += "Proxy-Authorization: Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64() + "\r\n";
    return request + "Proxy-Connection: keep-alive\r\n\r\n";
}

TunnelHandshake::State TunnelHandshake::Feed(const char* data, qint64 size, QByteArray& reply)
{
    if (m_state != State::waiting || size <= 0)
        return m_state;
    if (m_pending.size() + size > kMaxAnswerBytes)
        return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("The proxy's answer is too long"));
    m_pending.append(data, static_cast<int>(size));
    return m_protocol == Protocol::socks5 ? FeedSocks(reply) : FeedHttp();
}

TunnelHandshake::State TunnelHandshake::Fail(QAbstractSocket::SocketError error, const QString& text)
{
    m_state = State::failed;
    m_step = Step::done;
    m_error = error;
    m_errorText = text;
    m_pending.clear();
    return m_state;
}

TunnelHandshake::State TunnelHandshake::FailForCredentials()
{
    m_asksForCredentials = true;
    return Fail(QAbstractSocket::ProxyAuthenticationRequiredError, QStringLiteral("Proxy authentication failed"));
}

QByteArray TunnelHandshake::SocksConnectRequest() const
{
    QByteArray request("\x05\x01\x00", 3);
    QHostAddress address;
    if (address.setAddress(m_host) && address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ip = address.toIPv4Address();
        request += kIpv4;
        for (int shift = 24; shift >= 0; shift -= 8)
            request += char((ip >> shift) & 0xff);
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR ip = address.toIPv6Address();
        request += kIpv6;
        request.append(reinterpret_cast<const char*>(ip.c), 16);
    } else {
        const QByteArray name = HostBytes(m_host);
        request += kName;
        request += char(name.size());
        request += name;
    }
    request += char(m_port >> 8);
    request += char(m_port & 0xff);
    return request;
}

TunnelHandshake::State TunnelHandshake::FeedSocks(QByteArray& reply)
{
    const auto byte = [this](int at) { return static_cast<unsigned char>(m_pending.at(at)); };
    for (;;) {
        switch (m_step) {
        case Step::socksMethod: {
            if (m_pending.size() < 2)
                return m_state;
            if (byte(0) != kSocksVersion)
                return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("SOCKS version 5 protocol error"));
            const unsigned char method = byte(1);
            m_pending.remove(0, 2);
            if (method == kNoAuthentication) {
                m_step = Step::socksConnect;
                if (HostBytes(m_host).size() > kMaxSocksField)
                    return Fail(QAbstractSocket::HostNotFoundError, QStringLiteral("Host not found"));
                reply += SocksConnectRequest();
            } else if (method == kUserPassword && !m_user.isEmpty()) {
                const QByteArray user = m_user.toUtf8();
                const QByteArray password = m_password.toUtf8();
                if (user.size() > kMaxSocksField || password.size() > kMaxSocksField)
                    return FailForCredentials();
                m_step = Step::socksCredentials;
                reply += char(0x01);
                reply += char(user.size());
                reply += user;
                reply += char(password.size());
                reply += password;
            } else if (method == kUserPassword || method == kNoAcceptableMethod) {
                return FailForCredentials();
            } else {
                return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("SOCKS version 5 protocol error"));
            }
            break;
        }
        case Step::socksCredentials:
            if (m_pending.size() < 2)
                return m_state;
            // RFC 1929's version byte is 1; some proxies answer 5: the
            // status alone decides.
            if (byte(1) != 0x00)
                return FailForCredentials();
            m_pending.remove(0, 2);
            if (HostBytes(m_host).size() > kMaxSocksField)
                return Fail(QAbstractSocket::HostNotFoundError, QStringLiteral("Host not found"));
            m_step = Step::socksConnect;
            reply += SocksConnectRequest();
            break;
        case Step::socksConnect: {
            if (m_pending.size() < 2)
                return m_state;
            if (byte(0) != kSocksVersion)
                return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("SOCKS version 5 protocol error"));
            if (byte(1) != 0x00) {
                QString text;
                const QAbstractSocket::SocketError error = ErrorOfSocksReply(byte(1), text);
                return Fail(error, text);
            }
            if (m_pending.size() < 5)
                return m_state;
            int length = 0; // of the whole reply: the bound address and port
            switch (m_pending.at(3)) {
            case kIpv4: length = 4 + 4 + 2; break;
            case kIpv6: length = 4 + 16 + 2; break;
            case kName: length = 4 + 1 + byte(4) + 2; break;
            default: return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("SOCKS version 5 protocol error"));
            }
            if (m_pending.size() < length)
                return m_state;
            if (m_pending.size() > length)
                return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("SOCKS version 5 protocol error"));
            m_pending.clear();
            m_step = Step::done;
            m_state = State::open;
            return m_state;
        }
        default:
            return m_state;
        }
    }
}

TunnelHandshake::State TunnelHandshake::FeedHttp()
{
    const int end = m_pending.indexOf("\r\n\r\n");
    if (end < 0)
        return m_state;
    const QByteArray head = m_pending.left(end);
    const bool more = m_pending.size() > end + 4;
    const int lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> statusLine = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
    bool isNumber = false;
    const int status = statusLine.size() >= 2 ? statusLine.at(1).toInt(&isNumber) : 0;
    if (!statusLine.at(0).startsWith("HTTP/1.") || !isNumber || status < 100 || status > 999)
        return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("Error communicating with HTTP proxy"));
    if (status >= 200 && status < 300) {
        if (more)
            return Fail(QAbstractSocket::ProxyProtocolError, QStringLiteral("Error communicating with HTTP proxy"));
        m_pending.clear();
        m_step = Step::done;
        m_state = State::open;
        return m_state;
    }
    bool challenged = false;
    bool basic = false;
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray lower = line.trimmed().toLower();
        const int name = lower.startsWith("proxy-authenticate:") ? 19 : lower.startsWith("www-authenticate:") ? 17 : 0;
        if (name == 0)
            continue;
        challenged = true;
        basic = basic || lower.mid(name).trimmed().startsWith("basic");
    }
    // Basic was offered with the request: a challenge without it asks for
    // a scheme of its own.
    if (status == 407 && !m_user.isEmpty())
        m_otherAuthentication = challenged && !basic;
    m_asksForCredentials = status == 407 || (status == 401 && challenged);
    QString text;
    const QAbstractSocket::SocketError error = ErrorOfConnectStatus(status, text);
    return Fail(error, text);
}

} // namespace Proxy
