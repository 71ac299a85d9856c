#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vres {

// A small key-value store of byte strings with its own binary form, "VRES":
// the magic, a 64-bit pair count, then every key and value as a Base64 text
// compressed with LZO1X-1, in ascending key order.
class IResourcePack
{
public:
    // Replaces an earlier value of the same key.
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    // Empty when the key is absent.
    virtual std::string GetValue(const std::string& key) const = 0;
    // In byte-wise ascending order.
    virtual std::vector<std::string> Keys() const = 0;
    // Empty on any failure.
    virtual std::vector<char> ToBytes() const = 0;
    virtual bool SaveToFile(const std::string& path) const = 0;
    // Input not starting with "VRES" leaves the pack as it was; a damaged
    // pack keeps the pairs read before the damage.
    virtual bool FromBytes(const std::vector<char>& bytes) = 0;
    virtual bool LoadFromFile(const std::string& path) = 0;

protected:
    ~IResourcePack() = default;
};

std::shared_ptr<IResourcePack> CreateResourcePack();

} // namespace vres
