#pragma once

#include "Sources/Utils/vpack/MetaInfo.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/MagicSymbols.h"

#include <memory>
#include <string>

namespace vpack {

// Writes and reads one meta-info block: the serializer's name as magic, the
// 20-byte header, then the chunk, subpack, pack and record tables.
class IMetaInfoSerializer : public vstreams::IStreamable
{
public:
    virtual const MetaInfo* GetMetaInfo() const = 0;
};

class MetaInfoSerializerImp : public IMetaInfoSerializer
{
public:
    MetaInfoSerializerImp(const std::string& name, MetaInfo info);

    // Refuses (writes nothing) a meta info that fails validation; false on a
    // short write.
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override;
    // Replaces the held meta info; on false it may be partly overwritten.
    // Every count and length is bounded by the bytes left in the stream
    // before a table grows.
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override;
    const MetaInfo* GetMetaInfo() const override;

private:
    std::shared_ptr<vstreams::IMagicSymbols> m_magic;
    MetaInfo m_info;
};

// For reading, pass the expected name and an empty meta info.
std::unique_ptr<IMetaInfoSerializer> CreateMetaInfoSerializer(const std::string& name, MetaInfo info);

// A stored block is never shorter than this.
constexpr int64_t kMinMetaInfoBlockBytes = 120;

} // namespace vpack
