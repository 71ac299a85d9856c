#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vhash {

// A running MD5 over bytes fed in any number of pieces; the data packer
// fingerprints each packed block with it. A digest finishes the hash and
// starts it again empty. One thread at a time.
class IHashMD5Accumulator
{
public:
    virtual void Update(const std::vector<unsigned char>& bytes) = 0;
    virtual void UpdateRaw(const void* data, std::size_t size) = 0;
    // 32 upper-case hexadecimal digits.
    virtual std::string HexDigest() = 0;
    // 24 characters of standard padded Base64, no line break.
    virtual std::string Base64Digest() = 0;

protected:
    // Owners hold the concrete object through the shared pointer made by
    // MakeMD5Accumulator; nobody deletes through the interface.
    ~IHashMD5Accumulator() = default;
};

std::shared_ptr<IHashMD5Accumulator> MakeMD5Accumulator();

} // namespace vhash
