#include "Sources/Utils/vres/ResourcePack.h"

#include "Sources/Utils/vres/PackRecord.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

namespace vres {

namespace {
const char kMagic[4] = {'V', 'R', 'E', 'S'};
} // namespace

void ResourcePack::SetValue(const std::string& key, const std::string& value)
{
    m_pairs[key] = value;
}

std::string ResourcePack::GetValue(const std::string& key) const
{
    const auto found = m_pairs.find(key);
    return found == m_pairs.end() ? std::string() : found->second;
}

std::vector<std::string> ResourcePack::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_pairs.size());
    for (const auto& pair : m_pairs)
        keys.push_back(pair.first);
    return keys;
}

std::vector<char> ResourcePack::ToBytes() const
{
    std::vector<char> bytes;
    auto stream = vstreams::MakeVectorStream(&bytes);
    vstreams::BinaryWriter writer(stream);
    for (char c : kMagic)
        writer.WriteUInt8(static_cast<uint8_t>(c));
    writer.WriteUInt64(m_pairs.size());
    bool recordsOk = true;
    for (const auto& pair : m_pairs) {
        if (!WritePackString(writer, pair.first) || !WritePackString(writer, pair.second)) {
            recordsOk = false;
            break;
        }
    }
    stream->Close();
    if (!recordsOk || writer.Failed())
        return {};
    return bytes;
}

bool ResourcePack::SaveToFile(const std::string& path) const
{
    const std::vector<char> bytes = ToBytes();
    if (bytes.empty())
        return false;
    auto file = vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    if (!file)
        return false;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const bool written = file->Write(bytes.data(), size) == size;
    file->Close();
    // The size on disk shows whether the buffered bytes really arrived.
    return written && vstreams::FileSize(path) == size;
}

bool ResourcePack::FromBytes(const std::vector<char>& bytes)
{
    std::vector<char> copy = bytes;
    vstreams::BinaryReader reader(vstreams::MakeVectorStream(&copy));
    for (char expected : kMagic) {
        uint8_t byte = 0;
        reader.ReadUInt8(byte);
        if (reader.Failed() || static_cast<char>(byte) != expected)
            return false;
    }
    m_pairs.clear();
    uint64_t count = 0;
    reader.ReadUInt64(count);
    // No bound is needed on the count: every pair is read from the stream,
    // so a count beyond the data ends at the first short read.
    for (uint64_t i = 0; i < count && !reader.Failed(); ++i) {
        std::string key;
        std::string value;
        if (!ReadPackString(reader, key) || !ReadPackString(reader, value))
            return false;
        SetValue(key, value);
    }
    return !reader.Failed();
}

bool ResourcePack::LoadFromFile(const std::string& path)
{
    const std::vector<char> bytes = vstreams::ReadFileBytes(path);
    if (bytes.empty())
        return false;
    return FromBytes(bytes);
}

std::shared_ptr<IResourcePack> CreateResourcePack()
{
    return std::make_shared<ResourcePack>();
}

} // namespace vres
