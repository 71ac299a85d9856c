#include "Sources/Utils/Hashing/MD5Text.h"

// MD5 is kept only to fingerprint data, never to protect it; Crypto++ files
// it under its "weak" namespace, which has to be enabled explicitly.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>

#include <limits>

namespace vhash {

namespace {

std::string Digest(const void* data, std::uint64_t size)
{
    CryptoPP::Weak1::MD5 hash;
    const auto* bytes = static_cast<const CryptoPP::byte*>(data);
    // One update over the caller's memory, in pieces only where size_t is
    // narrower than the range.
    constexpr std::uint64_t kMaxPiece = std::numeric_limits<std::size_t>::max();
    while (size > 0) {
        const std::uint64_t piece = size < kMaxPiece ? size : kMaxPiece;
        hash.Update(bytes, static_cast<std::size_t>(piece));
        bytes += piece;
        size -= piece;
    }
    std::string digest(CryptoPP::Weak1::MD5::DIGESTSIZE, '\0');
    hash.Final(reinterpret_cast<CryptoPP::byte*>(&digest[0]));
    return digest;
}

} // namespace

// The encoders work on memory only and cannot throw for 16 bytes.
std::string MD5DigestHex(const std::string& digest)
{
    std::string hex;
    CryptoPP::StringSource source(digest, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
    return hex;
}

std::string MD5DigestBase64(const std::string& digest)
{
    std::string text;
    CryptoPP::StringSource source(digest, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text)));
    // The encoder ends its output with a line break that callers never want.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string MD5ToHex(const void* data, std::uint64_t size)
{
    return MD5DigestHex(Digest(data, size));
}

std::string MD5ToBase64(const void* data, std::uint64_t size)
{
    return MD5DigestBase64(Digest(data, size));
}

} // namespace vhash
