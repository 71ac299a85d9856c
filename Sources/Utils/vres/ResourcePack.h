#pragma once

#include "Sources/Utils/vres/IResourcePack.h"

#include <map>

namespace vres {

class ResourcePack : public IResourcePack
{
public:
    void SetValue(const std::string& key, const std::string& value) override;
    std::string GetValue(const std::string& key) const override;
    std::vector<std::string> Keys() const override;
    std::vector<char> ToBytes() const override;
    bool SaveToFile(const std::string& path) const override;
    bool FromBytes(const std::vector<char>& bytes) override;
    bool LoadFromFile(const std::string& path) override;

private:
    std::map<std::string, std::string> m_pairs;
};

} // namespace vres
