// The tunnel's opening through a proxy, byte for byte: what goes to a SOCKS5
// or HTTP proxy, and how its answers, whole or in single bytes, open the
// tunnel or fail with the socket error Qt's proxy layer gives.
#include "Module/Cloud/Common/TunnelHandshake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Proxy::TunnelHandshake;
using State = TunnelHandshake::State;

// The length comes from the string, so zero bytes inside it survive. For the same reason callers
// give each literal its length: built from a bare pointer, the string would end at the first zero.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

// Feeds the answer whole or a byte at a time; the replies in order.
State FeedAll(TunnelHandshake& handshake, const QByteArray& answer, bool byByte, QByteArray& replies)
{
    // One call has to work through all the bytes it is given, even where they span several steps
    // of the handshake.
    if (!byByte)
        return handshake.Feed(answer.constData(), answer.size(), replies);
    // The state after each byte is ignored and only the last one returned, while anything to be
    // sent gathers in the same `replies`.
    for (char c : answer)
        handshake.Feed(&c, 1, replies);
    return handshake.Current();
}

// Walks the whole exchange: greeting, choice of method, credentials, request, reply. The target
// goes out as a name, so it is the proxy that resolves it. Both ways of feeding must give the same
// bytes, which means that a partial answer is kept between calls.
TEST(TunnelHandshakeSocks5, AskedForCredentialsItSendsThemThenTheNamedTarget)
{
    for (const bool byByte : {false, true}) {
        SCOPED_TRACE(byByte ? "a byte at a time" : "whole");
        TunnelHandshake handshake(TunnelHandshake::Protocol::socks5, QStringLiteral("storage.example"), 443,
                                  QStringLiteral("user"), QStringLiteral("pw"));
        // Holding credentials, it offers two methods, 0 for none and 2 for user name and password;
        // the proxy picks one in its answer.
        EXPECT_EQ(handshake.Greeting(), Bytes(std::string("\x05\x02\x00\x02", 4)));
        QByteArray replies;
        EXPECT_EQ(FeedAll(handshake, Bytes(std::string("\x05\x02", 2)), byByte, replies), State::waiting);
        // Each text is preceded by its length: 4 for "user", 2 for "pw".
        EXPECT_EQ(replies, Bytes(std::string("\x01\x04user\x02pw", 9)));
        // Emptied between steps so that each comparison sees the bytes of one step alone.
        replies.clear();
        EXPECT_EQ(FeedAll(handshake, Bytes(std::string("\x01\x00", 2)), byByte, replies), State::waiting);
        // 0x0f is 15, the length of "storage.example", and 0x01bb is port 443, high byte first: 4
        // + 1 + 15 + 2 = 22 bytes. A hex escape swallows every hex digit after it, so a name that
        // began with a to f would need its literal split there.
        EXPECT_EQ(replies, Bytes(std::string("\x05\x01\x00\x03\x0fstorage.example\x01\xbb", 22)));
        replies.clear();
        // Bound to a name of its own: its length byte says where it ends.
        EXPECT_EQ(FeedAll(handshake, Bytes(std::string("\x05\x00\x00\x03\x02px\x00\x50", 9)), byByte, replies),
                  State::open);
        EXPECT_TRUE(replies.isEmpty());
    }
}

// A host that reads as an IP address is sent in binary under its own address type, 1 with four
// bytes or 4 with sixteen, and not as a name of type 3. For ::1 that is fifteen zero bytes and a
// one, followed by port 80 as 0x0050.
TEST(TunnelHandshakeSocks5, AddressesGoAsAddresses)
{
    struct Case
    {
        QString host;
        std::string request;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("10.1.2.3"), std::string("\x05\x01\x00\x01\x0a\x01\x02\x03\x00\x50", 10)},
        {QStringLiteral("::1"), std::string("\x05\x01\x00\x04", 4) + std::string(15, '\0') + std::string("\x01\x00\x50", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        TunnelHandshake handshake(TunnelHandshake::Protocol::socks5, c.host, 80, QString(), QString());
        // Without credentials only method 0 is offered, so the proxy's choice is followed at once
        // by the request.
        EXPECT_EQ(handshake.Greeting(), Bytes(std::string("\x05\x01\x00", 3)));
        QByteArray replies;
        handshake.Feed("\x05\x00", 2, replies);
        EXPECT_EQ(replies, Bytes(c.request));
    }
}

// Each answer is fed whole, so one that spans two steps also checks that Feed carries on with the
// bytes left over from the first. The refusals of a target stop after four bytes, without the
// bound address: the reply code alone settles them. A complete reply with one byte too many fails
// as well, since nothing may follow it before the tunnel is used.
TEST(TunnelHandshakeSocks5, RefusalsAndNonsenseFailAsQtsProxyLayerSaysThem)
{
    struct Case
    {
        const char* name;
        std::string answer;
        bool credentials;
        QAbstractSocket::SocketError error;
    };
    // Accepts the method without credentials, so that the bytes appended to it are read as the
    // reply to the request.
    const std::string methodNone("\x05\x00", 2);
    const std::vector<Case> cases = {
        {"credentials refused", std::string("\x05\x02\x01\x01", 4), true,
         QAbstractSocket::ProxyAuthenticationRequiredError},
        {"credentials wanted, none held", std::string("\x05\x02", 2), false,
         QAbstractSocket::ProxyAuthenticationRequiredError},
        {"no acceptable method", std::string("\x05\xff", 2), true, QAbstractSocket::ProxyAuthenticationRequiredError},
        {"not SOCKS5", std::string("HTTP/1.1 400 Bad\r\n", 18), false, QAbstractSocket::ProxyProtocolError},
        {"odd method", std::string("\x05\x07", 2), false, QAbstractSocket::ProxyProtocolError},
        {"target not allowed", methodNone + std::string("\x05\x02\x00\x01", 4), false,
         QAbstractSocket::HostNotFoundError},
        {"target refused", methodNone + std::string("\x05\x05\x00\x01", 4), false,
         QAbstractSocket::ConnectionRefusedError},
        {"unknown reply code", methodNone + std::string("\x05\x42\x00\x01", 4), false,
         QAbstractSocket::ProxyProtocolError},
        {"odd address type", methodNone + std::string("\x05\x00\x00\x09\x00", 5), false,
         QAbstractSocket::ProxyProtocolError},
        {"bytes past the reply", methodNone + std::string("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50\x16", 11), false,
         QAbstractSocket::ProxyProtocolError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TunnelHandshake handshake(TunnelHandshake::Protocol::socks5, QStringLiteral("storage.example"), 443,
                                  c.credentials ? QStringLiteral("user") : QString(),
                                  c.credentials ? QStringLiteral("pw") : QString());
        handshake.Greeting();
        QByteArray replies;
        EXPECT_EQ(handshake.Feed(c.answer.data(), qint64(c.answer.size()), replies), State::failed);
        EXPECT_EQ(handshake.Error(), c.error);
        EXPECT_FALSE(handshake.ErrorText().isEmpty());
        // The error text may end up in front of a user or in a log, so it must not repeat the
        // password.
        EXPECT_FALSE(handshake.ErrorText().contains(QLatin1String("pw")));
        // For SOCKS5 the two agree in every row; the HTTP cases below have an answer where they
        // differ.
        EXPECT_EQ(handshake.AsksForCredentials(), c.error == QAbstractSocket::ProxyAuthenticationRequiredError);
    }
}

TEST(TunnelHandshakeHttp, ConnectCarriesBasicCredentialsAndTheTarget)
{
    // An IPv6 host needs brackets to keep its colons apart from the one before the port. The
    // password holds a colon as well, which Basic allows because only the first colon divides user
    // from password.
    TunnelHandshake handshake(TunnelHandshake::Protocol::httpConnect, QStringLiteral("::1"), 8443,
                              QStringLiteral("user"), QStringLiteral("p:w"));
    EXPECT_EQ(handshake.Greeting(), QByteArray("CONNECT [::1]:8443 HTTP/1.1\r\nHost: [::1]:8443\r\n"
                                               "Proxy-Authorization: Basic dXNlcjpwOnc=\r\n"
                                               "Proxy-Connection: keep-alive\r\n\r\n"));
    for (const bool byByte : {false, true}) {
        TunnelHandshake again(TunnelHandshake::Protocol::httpConnect, QStringLiteral("storage.example"), 443,
                              QString(), QString());
        EXPECT_TRUE(again.Greeting().startsWith("CONNECT storage.example:443 HTTP/1.1\r\n"));
        QByteArray replies;
        // Open is reached at the blank line and not at the status line: bytes after the end count
        // as an error, so opening early would fail on the headers still to come. The proxy may
        // answer with HTTP/1.0.
        EXPECT_EQ(FeedAll(again, "HTTP/1.0 200 Connection established\r\nVia: proxy\r\n\r\n", byByte, replies),
                  State::open);
    }
}

TEST(TunnelHandshakeHttp, StatusesFailAsQtsProxyLayerSaysThem)
{
    struct Case
    {
        const char* answer;
        QAbstractSocket::SocketError error;
        // Set where a 407 offers only schemes this handshake cannot speak itself; the error stays
        // the same as for a Basic offer.
        bool otherAuthentication;
        // Kept apart from the error, because a 401 is a protocol error with or without a
        // challenge, yet asks for credentials only when it brings one.
        bool asksForCredentials;
    };
    // Statuses map to socket errors one by one, and 500, which has no meaning of its own here,
    // falls to the protocol error. So do a first line that is not HTTP and a status that is no
    // number. Even a 200 fails when bytes follow its blank line.
    const std::vector<Case> cases = {
        {"HTTP/1.1 403 Forbidden\r\n\r\n", QAbstractSocket::SocketAccessError, false, false},
        {"HTTP/1.1 405 Not Allowed\r\n\r\n", QAbstractSocket::SocketAccessError, false, false},
        {"HTTP/1.1 404 Not Found\r\n\r\n", QAbstractSocket::HostNotFoundError, false, false},
        {"HTTP/1.1 503 Unavailable\r\n\r\n", QAbstractSocket::ConnectionRefusedError, false, false},
        {"HTTP/1.1 500 Trouble\r\n\r\n", QAbstractSocket::ProxyProtocolError, false, false},
        {"HTTP/1.1 407 Auth\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n",
         QAbstractSocket::ProxyAuthenticationRequiredError, false, true},
        // Only Qt's own proxy layer speaks these.
        {"HTTP/1.1 407 Auth\r\nProxy-Authenticate: NTLM\r\nProxy-Authenticate: Negotiate\r\n\r\n",
         QAbstractSocket::ProxyAuthenticationRequiredError, true, true},
        // tinyproxy's answer to CONNECT with a wrong password: a protocol
        // error to Qt, a proxy asking for credentials all the same.
        {"HTTP/1.0 401 Unauthorized\r\nServer: tinyproxy/1.11.1\r\nContent-Type: text/html\r\n"
         "WWW-Authenticate: Basic realm=\"Tinyproxy\"\r\nConnection: close\r\n\r\n<html>",
         QAbstractSocket::ProxyProtocolError, false, true},
        {"HTTP/1.1 401 Unauthorized\r\n\r\n", QAbstractSocket::ProxyProtocolError, false, false},
        {"SSH-2.0-OpenSSH\r\n\r\n", QAbstractSocket::ProxyProtocolError, false, false},
        {"HTTP/1.1 abc Odd\r\n\r\n", QAbstractSocket::ProxyProtocolError, false, false},
        {"HTTP/1.1 200 OK\r\n\r\nearly", QAbstractSocket::ProxyProtocolError, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TunnelHandshake handshake(TunnelHandshake::Protocol::httpConnect, QStringLiteral("storage.example"), 443,
                                  QStringLiteral("user"), QStringLiteral("pw"));
        handshake.Greeting();
        QByteArray replies;
        EXPECT_EQ(handshake.Feed(c.answer, qint64(strlen(c.answer)), replies), State::failed);
        EXPECT_EQ(handshake.Error(), c.error);
        EXPECT_EQ(handshake.WantsOtherAuthentication(), c.otherAuthentication);
        EXPECT_EQ(handshake.AsksForCredentials(), c.asksForCredentials);
    }
    // An answer that never ends is cut at the bound.
    TunnelHandshake endless(TunnelHandshake::Protocol::httpConnect, QStringLiteral("storage.example"), 443,
                            QString(), QString());
    // 24 bytes of text and 1000 of padding make 1024. Repeated, it holds no blank line, so the
    // headers never come to an end.
    const QByteArray line = "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(1000, 'a');
    QByteArray replies;
    State state = State::waiting;
    // Forty rounds offer 40960 bytes, so the bound must lie at or below that for the check to
    // hold. The loop stops with the first state other than waiting, and a handshake without a
    // bound would leave it still waiting.
    for (int i = 0; i < 40 && state == State::waiting; ++i)
        state = endless.Feed(line.constData(), line.size(), replies);
    EXPECT_EQ(state, State::failed);
    EXPECT_EQ(endless.Error(), QAbstractSocket::ProxyProtocolError);
}

} // namespace
