#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>

namespace Proxy {

// The opening of a tunnel through a proxy, as bytes only: a SOCKS5
// CONNECT (RFC 1928, with the user name and password of RFC 1929 where the
// proxy asks for them) or an HTTP CONNECT (Basic credentials sent at
// once, as curl sends them). The part's own socket carries the bytes and,
// once the tunnel is open, starts TLS on the same connection: Qt's proxy
// socket layers relay every byte through a second socket of their own and
// copy it twice, which through a proxy cost a fifth of the upload's pace.
//
// What the proxy says is outside input: every length it gives is bounded
// by the bytes that have come, and an answer longer than kMaxAnswerBytes
// is a protocol error. Failures are told as Qt's proxy socket layers tell
// them (the same socket errors), so that the part's failure names the
// proxy as before.
class TunnelHandshake
{
public:
    enum class Protocol
    {
        socks5,
        httpConnect,
    };
    enum class State
    {
        waiting, // for more of the proxy's answer
        open,    // the bytes from now on are the cloud's
        failed,
    };
    static constexpr int kMaxAnswerBytes = 16 * 1024;

    // host: the cloud's, as its address names it (a name goes to the
    // proxy unresolved).
    TunnelHandshake(Protocol protocol, const QString& host, quint16 port, const QString& user,
                    const QString& password);

    // The first bytes for the proxy, once connected to it.
    QByteArray Greeting();
    // The proxy's next bytes; what to send it in reply is appended to
    // reply. Bytes past the end of the proxy's answer are an error: no
    // cloud speaks before its client.
    State Feed(const char* data, qint64 size, QByteArray& reply);
    State Current() const { return m_state; }

    // Why it failed, as a socket through Qt's proxy layer says it.
    QAbstractSocket::SocketError Error() const { return m_error; }
    QString ErrorText() const { return m_errorText; }
    // An HTTP proxy asked for credentials in a scheme other than Basic
    // (Digest, NTLM, Negotiate): Qt's own proxy layer speaks those.
    bool WantsOtherAuthentication() const { return m_otherAuthentication; }
    // The proxy refused for want of the right user name and password, by
    // what it answered: a SOCKS5 proxy took none of them, or an HTTP proxy
    // answered 407, or 401 with a challenge as some proxies answer CONNECT
    // (tinyproxy's is "401 Unauthorized" with "WWW-Authenticate: Basic").
    // Qt's proxy layer tells that 401 as a protocol error (Error()), so the
    // two are told apart here and not by the socket error.
    bool AsksForCredentials() const { return m_asksForCredentials; }

private:
    State Fail(QAbstractSocket::SocketError error, const QString& text);
    State FailForCredentials();
    State FeedSocks(QByteArray& reply);
    State FeedHttp();
    QByteArray SocksConnectRequest() const;

    enum class Step
    {
        socksMethod,
        socksCredentials,
        socksConnect,
        httpAnswer,
        done,
    };
    Protocol m_protocol;
    QString m_host;
    quint16 m_port;
    QString m_user;
    QString m_password;
    Step m_step;
    State m_state = State::waiting;
    QByteArray m_pending;
    QAbstractSocket::SocketError m_error = QAbstractSocket::UnknownSocketError;
    QString m_errorText;
    bool m_otherAuthentication = false;
    bool m_asksForCredentials = false;
};

} // namespace Proxy
