#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

namespace vstreams {

// Writes the system's binary records field by field: little-endian numbers,
// strings and byte blocks as an unsigned 64-bit count followed by the bytes.
// The first short write sets a sticky failure flag after which nothing more
// is written; owners check Failed() once per record.
class BinaryWriter
{
public:
    explicit BinaryWriter(std::shared_ptr<IStream> stream);

    BinaryWriter& WriteUInt8(uint8_t value);
    BinaryWriter& WriteBool(bool value);
    BinaryWriter& WriteUInt16(uint16_t value);
    BinaryWriter& WriteUInt32(uint32_t value); // also for signed 32-bit values
    BinaryWriter& WriteFloat(float value);
    BinaryWriter& WriteUInt64(uint64_t value); // also for signed 64-bit values
    BinaryWriter& WriteDouble(double value);
    BinaryWriter& WriteString(const std::string& value);
    BinaryWriter& WriteBytes(const std::vector<char>& value);
    BinaryWriter& WriteByteVectors(const std::vector<std::vector<char>>& value);
    // The object's own answer is not consulted.
    BinaryWriter& WriteStreamable(IStreamable& object);
    BinaryWriter& WriteStreamable(const std::shared_ptr<IStreamable>& object);
    int64_t WriteRaw(const char* data, int64_t count);

    int64_t Position();
    // With the flag set nothing moves and the current position is returned.
    int64_t Seek(int64_t position);
    bool Failed() const { return m_failed; }

private:
    void WriteFixed(uint64_t value, int width);
    void WritePayload(const char* data, uint64_t count);

    std::shared_ptr<IStream> m_stream;
    bool m_failed = false;
};

} // namespace vstreams
