#pragma once

#include "Sources/Utils/Hashing/MD5Accumulator.h"

// MD5 is kept only to fingerprint data, never to protect it; Crypto++ files
// it under its "weak" namespace, which has to be enabled explicitly.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

namespace vhash {

class HashMD5Accumulator final : public IHashMD5Accumulator
{
public:
    void Update(const std::vector<unsigned char>& bytes) override;
    void UpdateRaw(const void* data, std::size_t size) override;
    std::string HexDigest() override;
    std::string Base64Digest() override;

private:
    // Finishes the hash (which restarts it) and returns the 16 digest bytes.
    std::string FinishRaw();

    CryptoPP::Weak1::MD5 m_hash;
};

} // namespace vhash
