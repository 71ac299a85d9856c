#include "Sources/Utils/vstreams/BinaryReader.h"

#include <cstring>

namespace vstreams {

BinaryReader::BinaryReader(std::shared_ptr<IStream> stream)
    : m_stream(std::move(stream))
    , m_failed(!m_stream)
{
}

bool BinaryReader::ReadFixed(uint64_t& value, int width)
{
    if (m_failed)
        return false;
    unsigned char bytes[8] = {};
    if (m_stream->Read(reinterpret_cast<char*>(bytes), width) != width) {
        m_failed = true;
        return false;
    }
    value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return true;
}

// Reads a count and checks that the stream still holds at least
// count * minimumBytesEach bytes, so a damaged count never becomes a huge
// allocation.
bool BinaryReader::ReadCount(uint64_t& count, uint64_t minimumBytesEach)
{
    if (!ReadFixed(count, 8))
        return false;
    const int64_t size = m_stream->Size();
    const int64_t position = m_stream->Position();
    if (size < 0 || position < 0 || position > size) {
        m_failed = true;
        return false;
    }
    const uint64_t left = static_cast<uint64_t>(size - position);
    if (count > left / minimumBytesEach) {
        m_failed = true;
        return false;
    }
    return true;
}

template <class Container>
void BinaryReader::ReadPayload(Container& value)
{
    uint64_t count = 0;
    if (!ReadCount(count, 1) || count == 0)
        return;
    Container bytes(static_cast<size_t>(count), '\0');
    const int64_t n = static_cast<int64_t>(count);
    if (m_stream->Read(&bytes[0], n) != n) {
        m_failed = true;
        return;
    }
    value = std::move(bytes);
}

BinaryReader& BinaryReader::ReadUInt8(uint8_t& value)
{
    uint64_t v;
    if (ReadFixed(v, 1))
        value = static_cast<uint8_t>(v);
    return *this;
}

BinaryReader& BinaryReader::ReadBool(bool& value)
{
    uint64_t v = 0;
    ReadFixed(v, 1);
    value = v != 0;
    return *this;
}

BinaryReader& BinaryReader::ReadUInt16(uint16_t& value)
{
    uint64_t v;
    if (ReadFixed(v, 2))
        value = static_cast<uint16_t>(v);
    return *this;
}

BinaryReader& BinaryReader::ReadUInt32(uint32_t& value)
{
    uint64_t v;
    if (ReadFixed(v, 4))
        value = static_cast<uint32_t>(v);
    return *this;
}

BinaryReader& BinaryReader::ReadUInt32(int32_t& value)
{
    uint32_t v = 0;
    const bool wasFailed = m_failed;
    ReadUInt32(v);
    if (!m_failed && !wasFailed)
        std::memcpy(&value, &v, 4);
    return *this;
}

BinaryReader& BinaryReader::ReadUInt32(float& value)
{
    uint32_t v = 0;
    const bool wasFailed = m_failed;
    ReadUInt32(v);
    if (!m_failed && !wasFailed)
        std::memcpy(&value, &v, 4);
    return *this;
}

BinaryReader& BinaryReader::ReadUInt64(uint64_t& value)
{
    uint64_t v;
    if (ReadFixed(v, 8))
        value = v;
    return *this;
}

BinaryReader& BinaryReader::ReadUInt64(int64_t& value)
{
    uint64_t v;
    if (ReadFixed(v, 8))
        std::memcpy(&value, &v, 8);
    return *this;
}

BinaryReader& BinaryReader::ReadUInt64(double& value)
{
    uint64_t v;
    if (ReadFixed(v, 8))
        std::memcpy(&value, &v, 8);
    return *this;
}

BinaryReader& BinaryReader::ReadString(std::string& value)
{
    ReadPayload(value);
    return *this;
}

BinaryReader& BinaryReader::ReadBytes(std::vector<char>& value)
{
    ReadPayload(value);
    return *this;
}

BinaryReader& BinaryReader::ReadByteVectors(std::vector<std::vector<char>>& value)
{
    uint64_t count = 0;
    // Every element holds at least its own 8-byte count.
    if (!ReadCount(count, 8) || count == 0)
        return *this;
    value.resize(static_cast<size_t>(count));
    for (auto& block : value) {
        if (m_failed)
            break;
        ReadPayload(block);
    }
    return *this;
}

BinaryReader& BinaryReader::ReadStreamable(IStreamable& object)
{
    if (!m_failed && !object.ReadFrom(m_stream))
        m_failed = true;
    return *this;
}

BinaryReader& BinaryReader::ReadStreamable(const std::shared_ptr<IStreamable>& object)
{
    if (!object) {
        m_failed = true;
        return *this;
    }
    return ReadStreamable(*object);
}

int64_t BinaryReader::ReadRaw(char* data, int64_t count)
{
    if (m_failed)
        return 0;
    const int64_t result = m_stream->Read(data, count);
    if (result != count)
        m_failed = true;
    return result;
}

int64_t BinaryReader::Position()
{
    return m_stream ? m_stream->Position() : -1;
}

int64_t BinaryReader::Seek(int64_t position)
{
    if (m_failed)
        return Position();
    return m_stream->Seek(position);
}

} // namespace vstreams
