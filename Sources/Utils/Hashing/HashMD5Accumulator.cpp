#include "Sources/Utils/Hashing/HashMD5Accumulator.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>

namespace vhash {

std::shared_ptr<IHashMD5Accumulator> MakeMD5Accumulator()
{
    return std::make_shared<HashMD5Accumulator>();
}

void HashMD5Accumulator::Update(const std::vector<unsigned char>& bytes)
{
    UpdateRaw(bytes.data(), bytes.size());
}

void HashMD5Accumulator::UpdateRaw(const void* data, std::size_t size)
{
    if (size == 0)
        return;
    m_hash.Update(static_cast<const CryptoPP::byte*>(data), size);
}

std::string HashMD5Accumulator::FinishRaw()
{
    std::string digest(CryptoPP::Weak1::MD5::DIGESTSIZE, '\0');
    m_hash.Final(reinterpret_cast<CryptoPP::byte*>(&digest[0]));
    return digest;
}

// The encoders below work on memory only and cannot throw for 16 bytes.
std::string HashMD5Accumulator::HexDigest()
{
    const std::string digest = FinishRaw();
    std::string hex;
    CryptoPP::StringSource source(digest, true,
                                  new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
    return hex;
}

std::string HashMD5Accumulator::Base64Digest()
{
    const std::string digest = FinishRaw();
    std::string text;
    CryptoPP::StringSource source(digest, true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text)));
    // The encoder ends its output with a line break that callers never want.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace vhash
