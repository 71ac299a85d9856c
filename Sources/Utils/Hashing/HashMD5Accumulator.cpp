#include "Sources/Utils/Hashing/HashMD5Accumulator.h"

#include "Sources/Utils/Hashing/MD5Text.h"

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

std::string HashMD5Accumulator::HexDigest()
{
    return MD5DigestHex(FinishRaw());
}

std::string HashMD5Accumulator::Base64Digest()
{
    return MD5DigestBase64(FinishRaw());
}

} // namespace vhash
