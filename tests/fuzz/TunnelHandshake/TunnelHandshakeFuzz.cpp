// A proxy's answers to the opening of a tunnel from arbitrary bytes: the
// first byte picks SOCKS5 or HTTP CONNECT, credentials or none, and the
// size of the pieces the rest comes in. The handshake opens, fails with an
// error and its text, or waits within its bound; never a crash.
#include "Module/Cloud/Common/TunnelHandshake.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Proxy::TunnelHandshake;
    if (size == 0)
        return 0;
    const auto protocol = data[0] & 1 ? TunnelHandshake::Protocol::socks5 : TunnelHandshake::Protocol::httpConnect;
    const bool credentials = data[0] & 2;
    const size_t piece = 1 + (data[0] >> 2) % 32;
    TunnelHandshake handshake(protocol, QStringLiteral("storage.example"), 443,
                              credentials ? QStringLiteral("user") : QString(),
                              credentials ? QStringLiteral("password") : QString());
    handshake.Greeting();
    QByteArray replies;
    for (size_t at = 1; at < size && handshake.Current() == TunnelHandshake::State::waiting; at += piece)
        handshake.Feed(reinterpret_cast<const char*>(data) + at, static_cast<qint64>(std::min(piece, size - at)), replies);
    if (handshake.Current() == TunnelHandshake::State::failed && handshake.ErrorText().isEmpty())
        std::abort();
    if (replies.size() > 1024)
        std::abort();
    return 0;
}
