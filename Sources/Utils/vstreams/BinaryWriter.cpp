#include "Sources/Utils/vstreams/BinaryWriter.h"

#include <cstring>

namespace vstreams {

BinaryWriter::BinaryWriter(std::shared_ptr<IStream> stream)
    : m_stream(std::move(stream))
    , m_failed(!m_stream)
{
}

void BinaryWriter::WriteFixed(uint64_t value, int width)
{
    if (m_failed)
        return;
    char bytes[8];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    if (m_stream->Write(bytes, width) != width)
        m_failed = true;
}

void BinaryWriter::WritePayload(const char* data, uint64_t count)
{
    WriteFixed(count, 8);
    if (m_failed)
        return;
    const int64_t n = static_cast<int64_t>(count);
    // Also for n == 0: streams that refuse empty writes fail the record.
    static const char nothing = 0;
    if (m_stream->Write(n ? data : &nothing, n) != n)
        m_failed = true;
}

BinaryWriter& BinaryWriter::WriteUInt8(uint8_t value)
{
    WriteFixed(value, 1);
    return *this;
}

BinaryWriter& BinaryWriter::WriteBool(bool value)
{
    WriteFixed(value ? 1 : 0, 1);
    return *this;
}

BinaryWriter& BinaryWriter::WriteUInt16(uint16_t value)
{
    WriteFixed(value, 2);
    return *this;
}

BinaryWriter& BinaryWriter::WriteUInt32(uint32_t value)
{
    WriteFixed(value, 4);
    return *this;
}

BinaryWriter& BinaryWriter::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteFixed(bits, 4);
    return *this;
}

BinaryWriter& BinaryWriter::WriteUInt64(uint64_t value)
{
    WriteFixed(value, 8);
    return *this;
}

BinaryWriter& BinaryWriter::WriteDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    WriteFixed(bits, 8);
    return *this;
}

BinaryWriter& BinaryWriter::WriteString(const std::string& value)
{
    WritePayload(value.data(), value.size());
    return *this;
}

BinaryWriter& BinaryWriter::WriteBytes(const std::vector<char>& value)
{
    WritePayload(value.data(), value.size());
    return *this;
}

BinaryWriter& BinaryWriter::WriteByteVectors(const std::vector<std::vector<char>>& value)
{
    WriteFixed(value.size(), 8);
    for (const auto& block : value) {
        if (m_failed)
            break;
        WritePayload(block.data(), block.size());
    }
    return *this;
}

BinaryWriter& BinaryWriter::WriteStreamable(IStreamable& object)
{
    if (!m_failed)
        object.WriteTo(m_stream);
    return *this;
}

BinaryWriter& BinaryWriter::WriteStreamable(const std::shared_ptr<IStreamable>& object)
{
    if (!object) {
        m_failed = true;
        return *this;
    }
    return WriteStreamable(*object);
}

int64_t BinaryWriter::WriteRaw(const char* data, int64_t count)
{
    if (m_failed)
        return 0;
    const int64_t result = m_stream->Write(data, count);
    if (result != count)
        m_failed = true;
    return result;
}

int64_t BinaryWriter::Position()
{
    return m_stream ? m_stream->Position() : -1;
}

int64_t BinaryWriter::Seek(int64_t position)
{
    if (m_failed)
        return Position();
    return m_stream->Seek(position);
}

} // namespace vstreams
